// horde-nickd: the game's nickname registry over HTTP.
//   horde-nickd --port P --data FILE [--host ADDRESS] [--max-names N]
// Listens on 127.0.0.1 unless told otherwise; port 0 picks a free one. Prints
// "horde-nickd: listening on HOST:PORT" once it serves; SIGINT or SIGTERM stop it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "nickd/endpoint.h"
#include "nickd/registry.h"

namespace {

struct Arguments {
  std::string host = "127.0.0.1";
  long port = -1;
  std::string data;
  long maxNames = 100000;
};

bool ReadNumber(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool Parse(int argc, char** argv, Arguments* a) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (flag == "--port") {
      if (!ReadNumber(value, 0, 65535, &a->port)) return false;
    } else if (flag == "--data") {
      a->data = value;
    } else if (flag == "--host") {
      a->host = value;
    } else if (flag == "--max-names") {
      if (!ReadNumber(value, 1, 10000000, &a->maxNames)) return false;
    } else {
      return false;
    }
  }
  return a->port >= 0 && !a->data.empty();
}

// Stops the server from a thread of its own, so that no signal handler touches it.
std::thread StopOnSignal(httplib::Server& server, sigset_t signals) {
  return std::thread([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, &args)) {
    std::fprintf(stderr, "usage: horde-nickd --port P --data FILE [--host ADDRESS] [--max-names N]\n");
    return 2;
  }
  nickd::Registry registry(args.data, static_cast<size_t>(args.maxNames));
  std::string error;
  if (!registry.Load(&error)) {
    std::fprintf(stderr, "horde-nickd: %s\n", error.c_str());
    return 1;
  }

  // Every thread started from here on inherits the blocked signals; only sigwait takes them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  httplib::Server server;
  nickd::ServeEndpoint(server, registry);
  int port = args.port == 0 ? server.bind_to_any_port(args.host)
                            : (server.bind_to_port(args.host, static_cast<int>(args.port)) ? static_cast<int>(args.port) : -1);
  if (port <= 0) {
    std::fprintf(stderr, "horde-nickd: cannot listen on %s:%ld\n", args.host.c_str(), args.port);
    return 1;
  }
  std::thread stopper = StopOnSignal(server, signals);
  std::printf("horde-nickd: listening on %s:%d (%zu names)\n", args.host.c_str(), port, registry.Size());
  std::fflush(stdout);
  bool served = server.listen_after_bind();
  // A listen that ended on its own leaves the stopper waiting: wake it.
  if (!served) kill(getpid(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}
