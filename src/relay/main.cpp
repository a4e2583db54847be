// horde-relay: the room server of online play. It hosts the room service on an ENet/UDP
// socket and drives it with the wall clock; it is the one program besides the game's front
// end that reads the system clock.
#include <signal.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/net/enet_server.h"
#include "platform/settings.h"
#include "relay/relay_options.h"

namespace {

// The rooms' time-outs (seconds long) run at least this often; what the network threads
// receive wakes the service at once.
constexpr int kPollIntervalMs = 50;

// One operator's log line on stderr, stamped with the UTC wall-clock time.
void LogLine(const std::string& line) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::ostringstream out;
  out << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << ms << "Z " << line
      << '\n';
  std::cerr << out.str() << std::flush;
}

// The application id clients must present, and where it came from (never the id itself:
// it is not for the log).
struct AppId {
  std::string value;
  std::string source;
};

std::optional<AppId> FindAppId(const relay::Options& options) {
  if (options.appId) return AppId{*options.appId, "--app-id"};
  settings::Settings development;
  development.LoadFile(std::string(HORDE_ASSET_DIR) + "/settings.cfg");
  auto key = development.Find("server_key");
  if (!key || !relay::PlainText(*key)) return std::nullopt;
  return AppId{*key,
               std::getenv(settings::EnvName("server_key").c_str()) ? "HORDE_SERVER_KEY" : "the development settings"};
}

// SIGINT and SIGTERM are blocked and collected by polling, so no handler and no flag is needed.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

int PendingStopSignal(const sigset_t& set) {
  timespec none{0, 0};
  int signal = sigtimedwait(&set, nullptr, &none);
  return signal > 0 ? signal : 0;
}

int Serve(const relay::Options& options, const AppId& appId) {
  sigset_t stop = StopSignals();
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  auto start = std::chrono::steady_clock::now();
  auto clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  network::EnetServer::Config config;
  config.bindAddress = options.bindAddress;
  config.port = *options.port;
  config.service.appId = appId.value;
  config.service.region = options.region;
  config.service.maxUsers = options.maxUsers;
  config.service.creationMemory = static_cast<size_t>(options.maxMemoryMib) << 20;
  config.service.creationMemoryPerAddress = config.service.creationMemory / 16;
  config.threads = options.threads.value_or(network::DefaultNetworkThreads());
  network::EnetServer server(config, clock, LogLine);

  std::ostringstream started;
  started << "listening on " << options.bindAddress << ':' << server.Port() << " (UDP), region " << options.region
          << ", max users " << (options.maxUsers ? std::to_string(options.maxUsers) : "unlimited")
          << ", application id from " << appId.source;
  LogLine(started.str());

  int signal = 0;
  while ((signal = PendingStopSignal(stop)) == 0) server.Poll(kPollIntervalMs);
  LogLine(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ", closing " +
          std::to_string(server.LinkCount()) + " links");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = relay::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "horde-relay: " << error << "\n(horde-relay --help lists the options)\n";
    return 2;
  }
  if (options->help) {
    std::cout << relay::Usage();
    return 0;
  }
  auto appId = FindAppId(*options);
  if (!appId) {
    std::cerr << "horde-relay: no application id: give --app-id or set HORDE_SERVER_KEY\n";
    return 2;
  }
  try {
    return Serve(*options, *appId);
  } catch (const std::invalid_argument& e) {
    std::cerr << "horde-relay: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "horde-relay: " << e.what() << "\n";
    return 1;
  }
}
