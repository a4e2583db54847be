// horde-nickd: the game's nickname registry over HTTP.
//   horde-nickd --port P (--db URL | --data FILE | both) [--host ADDRESS] [--max-names N]
// --db is the path of an SQLite file or a postgresql:// URL (several processes may serve one
// PostgreSQL registry, or one SQLite file on one machine). --data names the text file of
// older versions: its names are taken into the database once; without --db the database is
// the SQLite file beside it (see DatabaseBeside). Listens on 127.0.0.1 unless told otherwise;
// port 0 picks a free one. Prints "horde-nickd: listening on HOST:PORT" once it serves;
// SIGINT or SIGTERM stop it.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "nickd/database_url.h"
#include "nickd/endpoint.h"
#include "nickd/open_registry.h"
#include "nickd/text_registry.h"

namespace {

struct Arguments {
  std::string host = "127.0.0.1";
  long port = -1;
  std::string data;
  std::string db;
  long maxNames = 10000000;
};

bool ReadNumber(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// False with `error` naming the argument that was wrong.
bool Parse(int argc, char** argv, Arguments* a, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag != "--port" && flag != "--data" && flag != "--db" && flag != "--host" && flag != "--max-names") {
      *error = flag + ": no such argument";
      return false;
    }
    if (i + 1 >= argc) {
      *error = flag + " needs a value";
      return false;
    }
    const char* value = argv[++i];
    if (flag == "--port") {
      if (!ReadNumber(value, 0, 65535, &a->port)) {
        *error = "--port takes a port number from 0 to 65535, not \"" + std::string(value) + "\"";
        return false;
      }
    } else if (flag == "--data") {
      a->data = value;
    } else if (flag == "--db") {
      a->db = value;
    } else if (flag == "--host") {
      a->host = value;
    } else if (!ReadNumber(value, 1, 10000000, &a->maxNames)) {
      *error = "--max-names takes a number from 1 to 10000000, not \"" + std::string(value) + "\"";
      return false;
    }
  }
  // The text file is the names to take in: one that is not there is a mistake, not an empty list.
  std::error_code ec;
  if (!a->data.empty() && !std::filesystem::is_regular_file(a->data, ec)) {
    *error = "--data " + a->data + ": no such file";
    return false;
  }
  if (a->db.empty() && !a->data.empty()) a->db = nickd::DatabaseBeside(a->data);
  if (a->port < 0) {
    *error = "--port is missing";
    return false;
  }
  if (a->db.empty()) {
    *error = "--db or --data is missing";
    return false;
  }
  return true;
}

// The registry with the names of the text file taken in; none (after a message) on failure.
std::unique_ptr<nickd::Registry> OpenWithOlderNames(const Arguments& args) {
  std::string error;
  std::unique_ptr<nickd::Registry> registry = nickd::OpenRegistry(args.db, static_cast<size_t>(args.maxNames), &error);
  if (!registry) {
    std::fprintf(stderr, "horde-nickd: %s\n", error.c_str());
    return nullptr;
  }
  std::printf("horde-nickd: registry in %s\n", nickd::MaskPassword(args.db).c_str());
  if (args.data.empty()) return registry;
  std::optional<size_t> imported = nickd::ImportTextRegistry(*registry, args.data, &error);
  if (!imported) {
    std::fprintf(stderr, "horde-nickd: %s\n", error.c_str());
    return nullptr;
  }
  if (*imported) std::printf("horde-nickd: took in %zu names of %s\n", *imported, args.data.c_str());
  return registry;
}

// Stops the server from a thread of its own, so that no signal handler touches it.
std::thread StopOnSignal(nickd::GuardedServer& server, sigset_t signals) {
  return std::thread([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (std::string error; !Parse(argc, argv, &args, &error)) {
    std::fprintf(stderr, "horde-nickd: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: horde-nickd --port P (--db SQLITE_FILE|postgresql://URL | --data FILE | both) "
                 "[--host ADDRESS] [--max-names N]\n");
    return 2;
  }
  std::unique_ptr<nickd::Registry> registry = OpenWithOlderNames(args);
  if (!registry) return 1;

  // Every thread started from here on inherits the blocked signals; only sigwait takes them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  nickd::GuardedServer server(nickd::EndpointLimits());
  nickd::ServeEndpoint(server.Routes(), *registry);
  int port = server.Bind(args.host, static_cast<int>(args.port));
  if (port <= 0) {
    std::fprintf(stderr, "horde-nickd: cannot listen on %s:%ld\n", args.host.c_str(), args.port);
    return 1;
  }
  std::thread stopper = StopOnSignal(server, signals);
  std::optional<size_t> names = registry->Size();
  std::printf("horde-nickd: listening on %s:%d (%zu names)\n", args.host.c_str(), port, names.value_or(0));
  std::fflush(stdout);
  bool served = server.Serve();
  // A listen that ended on its own leaves the stopper waiting: wake it.
  if (!served) kill(getpid(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}
