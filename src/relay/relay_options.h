/*
 * Turns the arguments of horde-relay into one checked Options value, or into an error text that
 * main prints before it exits with code 2. ParseOptions walks the arguments as pairs of name and
 * value and hands each pair to ApplyOption, which checks and stores it with the help of PlainText,
 * ParseCount or network::ParsePort. An application id or thread count left unset is filled in by
 * main.cpp, which also uses PlainText on an id taken from the settings.
 */
#pragma once
// The command line of horde-relay. Header-only: the program is built from main.cpp alone.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/enet_address.h"

namespace relay {

// After a successful ParseOptions, port is set unless help is, so main must look at help before it
// reads *port.
struct Options {
  std::string bindAddress = "127.0.0.1";
  std::optional<uint16_t> port;      // required; 0: any free port
  std::string region = "kr";         // reported to clients when they connect
  int maxUsers = 0;                  // concurrent users; 0: no limit
  std::optional<std::string> appId;  // else HORDE_SERVER_KEY, else the development settings
  std::optional<int> threads;        // ENet hosts (network threads at most); else one per core, at most 8
  int maxMemoryMib = 256;            // what all rooms' cached creations may take, decoded
  bool help = false;
};

constexpr int kMaxUsersLimit = 4000;   // ENet's peer table holds 4095 links
constexpr size_t kMaxTextBytes = 255;  // region and application id travel as names
constexpr int kMaxThreads = 64;
// The limit is 2^40 bytes, which is why main.cpp widens the count to size_t before shifting it by
// 20; an int would overflow from 2048 MiB on.
constexpr int kMaxMemoryMib = 1 << 20;

// The limits and defaults are spelled out in this text, so a change to a constant above or to a
// default in Options has to be repeated here.
inline const char* Usage() {
  return "usage: horde-relay --port P [--bind ADDR] [--region CODE] [--max-users N] [--app-id ID]\n"
         "                   [--threads N] [--max-memory MIB]\n"
         "Serves the rooms of online play over ENet/UDP.\n"
         "  --port P        UDP port to listen on (0: any free port; the log says which)\n"
         "  --bind ADDR     IPv4 address to bind (default 127.0.0.1, loopback only)\n"
         "  --region CODE   region code reported to clients (default kr)\n"
         "  --max-users N   concurrent users, 0 to 4000 (default 0: no limit)\n"
         "  --app-id ID     the application id clients must present; default: the variable\n"
         "                  HORDE_SERVER_KEY, else server_key of the development settings\n"
         "                  (assets/settings.cfg)\n"
         "  --threads N     ENet hosts sharing the port, 1 to 64 (default: one per core, at\n"
         "                  most 8), served by as many network threads as the peers need,\n"
         "                  up to one a host; the rooms run on one more\n"
         "  --max-memory MIB  memory the rooms' cached creations may take in all, 1 to\n"
         "                  1048576 MiB (default 256); one address takes at most a sixteenth\n"
         "  --help          this text\n"
         "Stops cleanly on SIGINT or SIGTERM. Exit codes: 0 stopped, 1 cannot serve, 2 bad arguments.\n";
}

inline bool PlainText(const std::string& text) {
  if (text.empty() || text.size() > kMaxTextBytes) return false;
  // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xE3 would be negative,
  // count as below 0x20 and be refused. Spaces pass; control bytes and DEL do not.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

inline std::optional<int> ParseCount(const std::string& text, int most) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x" stops before the end, "-1" parses but is below 0,
  // "99999999999" does not fit an int, and "+5" fails because from_chars takes no plus sign.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > most)
    return std::nullopt;
  return value;
}

// Applies one option with its value; false (and `error`) when the value is unfit.
inline bool ApplyOption(Options& o, const std::string& name, const std::string& value, std::string& error) {
  // The error must come in empty, since it alone decides the result below. A refused text value is
  // already stored by then, but ParseOptions drops the whole Options on false.
  if (name == "--port") {
    o.port = network::ParsePort(value);
    if (!o.port) error = "--port needs a number from 0 to 65535, not \"" + value + "\"";
  } else if (name == "--bind") {
    o.bindAddress = value;
    if (!PlainText(value)) error = "--bind needs an IPv4 address";
  } else if (name == "--region") {
    o.region = value;
    if (!PlainText(value)) error = "--region needs a code of 1 to 255 printable bytes";
  } else if (name == "--max-users") {
    auto n = ParseCount(value, kMaxUsersLimit);
    if (n)
      o.maxUsers = *n;
    else
      error = "--max-users needs a number from 0 to " + std::to_string(kMaxUsersLimit) + ", not \"" + value + "\"";
  } else if (name == "--threads") {
    auto n = ParseCount(value, kMaxThreads);
    if (n && *n > 0)
      o.threads = *n;
    else
      error = "--threads needs a number from 1 to " + std::to_string(kMaxThreads) + ", not \"" + value + "\"";
  } else if (name == "--max-memory") {
    auto n = ParseCount(value, kMaxMemoryMib);
    if (n && *n > 0)
      o.maxMemoryMib = *n;
    else
      error = "--max-memory needs a number from 1 to " + std::to_string(kMaxMemoryMib) + ", not \"" + value + "\"";
  } else if (name == "--app-id") {
    o.appId = value;
    if (!PlainText(value)) error = "--app-id needs an id of 1 to 255 printable bytes";
  } else {
    error = "unknown option " + name;
  }
  return error.empty();
}

inline std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::vector<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Help ends the parse at once, so --port may be missing and later arguments go unread; a
    // mistake in an earlier argument is still reported first.
    if (name == "--help" || name == "-h") {
      o.help = true;
      return o;
    }
    if (name.rfind("--", 0) != 0) {
      error = "unexpected argument \"" + name + "\"";
      return std::nullopt;
    }
    for (const auto& s : seen)
      if (s == name) {
        error = name + " given twice";
        return std::nullopt;
      }
    seen.push_back(name);
    if (i + 1 >= args.size()) {
      // ApplyOption is not reached without a value, so its names are listed again to tell a
      // missing value from an unknown option. A new option has to be added in both places.
      error = (name == "--port" || name == "--bind" || name == "--region" || name == "--max-users" ||
               name == "--app-id" || name == "--threads" || name == "--max-memory")
                  ? name + " needs a value"
                  : "unknown option " + name;
      return std::nullopt;
    }
    // The next argument is the value whatever it looks like: "--app-id --help" sets the id to
    // "--help".
    if (!ApplyOption(o, name, args[++i], error)) return std::nullopt;
  }
  if (!o.port) {
    error = "--port is required";
    return std::nullopt;
  }
  return o;
}

}  // namespace relay
