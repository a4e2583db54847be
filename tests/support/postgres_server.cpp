/*
 * Creates a throwaway PostgreSQL cluster, starts and stops it through pg_ctl, and hands out fresh
 * databases in it. The constructor finds the programs, gives the folder to the right user, picks a
 * port, runs initdb and starts the server, in that order. Failures on the way throw with the
 * program's output, while the destructor swallows them.
 */
#include "support/postgres_server.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support/child_process.h"

namespace testing_support {
namespace {

constexpr const char* kOwner = "nobody";
constexpr double kCommandSeconds = 60;

// A loopback port nobody listens on now; it names the server's socket file.
int FreePort() {
  // The socket is bound only to learn a free number and closed again. The server itself opens no
  // TCP port.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) close(fd);
  if (port == 0) throw std::runtime_error("no free port");
  return port;
}

std::string Runuser() {
  for (const char* path : {"/usr/sbin/runuser", "/sbin/runuser"})
    if (std::filesystem::exists(path)) return path;
  throw std::runtime_error("runuser is missing: cannot start PostgreSQL as an unprivileged user");
}

}  // namespace

std::string PostgresServer::Programs() {
  namespace fs = std::filesystem;
  // With the error code, a missing folder gives an empty loop and so an empty result instead of an
  // exception.
  std::error_code error;
  std::string best;
  for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
    fs::path bin = version.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
  }
  return best;
}

PostgresServer& PostgresServer::Shared() {
  // Built on the first call and destroyed at program exit, which stops the server. If the
  // constructor throws, the next call tries again.
  static std::unique_ptr<PostgresServer> server = std::make_unique<PostgresServer>();
  return *server;
}

void PostgresServer::RunAsOwner(const std::string& program, const std::vector<std::string>& args) {
  std::string binary = programs_ + "/" + program;
  Finished done = geteuid() == 0 ? [&] {
    // The "--" ends runuser's own options, so that those of the program, such as -D, reach it
    // untouched.
    std::vector<std::string> wrapped = {"-u", kOwner, "--", binary};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return RunToEnd(Runuser(), wrapped, kCommandSeconds, dir_.path().string());
  }()
                                 : RunToEnd(binary, args, kCommandSeconds, dir_.path().string());
  if (done.exitCode != 0) throw std::runtime_error(program + " failed:\n" + done.output);
}

PostgresServer::PostgresServer(bool syncToDisk) : programs_(Programs()), syncToDisk_(syncToDisk) {
  if (programs_.empty()) throw std::runtime_error("PostgreSQL's server programs are not installed");
  if (geteuid() == 0) {
    passwd* owner = getpwnam(kOwner);
    if (!owner) throw std::runtime_error(std::string("no user ") + kOwner + " to run PostgreSQL as");
    // Must come before initdb, which runs as this owner and creates the data folder inside.
    if (chown(dir_.path().c_str(), owner->pw_uid, owner->pw_gid) != 0) throw std::runtime_error("chown failed");
  }
  port_ = FreePort();
  // Trust authentication is why a password in a connection URL is accepted without being checked.
  RunAsOwner("initdb", {"-D", dir_.File("data"), "-U", kUser, "--auth=trust", "-E", "UTF8", "--locale=C", "--no-sync"});
  Start();
}

void PostgresServer::Start() {
  // Sockets only, in the folder.
  std::string options =
      "-k " + dir_.path().string() + " -p " + std::to_string(port_) + " -c listen_addresses='' -c max_connections=40";
  if (!syncToDisk_) options += " -c fsync=off -c full_page_writes=off";
  // With -w the call returns once the server accepts connections, so a database can be made right
  // after. The 30 second limit lies below kCommandSeconds, so pg_ctl gives up first and reports
  // why.
  RunAsOwner("pg_ctl",
             {"-D", dir_.File("data"), "-l", dir_.File("server.log"), "-o", options, "-w", "-t", "30", "start"});
  running_ = true;
}

void PostgresServer::Stop() {
  // Cleared before the command, so that the destructor does not repeat a stop that threw.
  running_ = false;
  // Immediate mode skips the shutdown checkpoint, so the next start goes through crash recovery.
  RunAsOwner("pg_ctl", {"-D", dir_.File("data"), "-m", "immediate", "-w", "stop"});
}

void PostgresServer::Restart() {
  Stop();
  Start();
}

PostgresServer::~PostgresServer() {
  if (!running_) return;
  try {
    Stop();
  } catch (const std::exception&) {
    // Removing the folder below makes a server left running stop by itself.
  }
}

std::string PostgresServer::NewDatabase(const std::string& password) {
  // The counter keeps names apart within one server: registry1, registry2 and so on.
  std::string name = "registry" + std::to_string(++databases_);
  Finished made =
      RunToEnd(programs_ + "/createdb", {"-h", dir_.path().string(), "-p", std::to_string(port_), "-U", kUser, name},
               kCommandSeconds);
  if (made.exitCode != 0) throw std::runtime_error("createdb failed:\n" + made.output);
  std::string user = kUser;
  if (!password.empty()) user += ":" + password;
  return "postgresql://" + user + "@/" + name + "?host=" + dir_.path().string() + "&port=" + std::to_string(port_);
}

}  // namespace testing_support
