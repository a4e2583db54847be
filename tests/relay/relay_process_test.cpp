// The horde-relay program itself: its command line, its log, the application id it takes
// from the command line or the environment, and a clean stop on a signal.
#include "relay/relay_process.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/enet_connector.h"
#include "relay/relay_clients.h"

namespace relay_test {
namespace {

// The tests run the relay as a child process and judge it by its exit code and its captured
// output. Refused arguments must give exit code 2, a port that cannot be bound 1, and both --help
// and a stop on SIGTERM 0. The parametrized test goes further and drives two network clients
// against the running process, one with the right key and one without.
class RelayProgram : public RelayProgramTest {};

TEST_F(RelayProgram, BadArgumentsExitWithCodeTwoAndSayWhy) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--port"},
      {"--port", "x"},
      {"--port", "70000"},
      {"--port", "1", "--port", "2"},
      {"--port", "0", "--max-users", "-1"},
      {"--port", "0", "--max-users", "4001"},
      {"--port", "0", "--threads", "0"},
      {"--port", "0", "--threads", "65"},
      {"--port", "0", "--threads", "two"},
      {"--port", "0", "--bind", "nowhere"},
      {"--port", "0", "--app-id", ""},
      {"--port", "0", "--region", ""},
      {"--port", "0", "--verbose", "1"},
      {"--port", "0", "extra"},
  };
  for (const auto& args : cases) {
    // The brackets make an empty argument visible in a failure message: {"--app-id", ""} is shown
    // as "[--app-id] []".
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "] ";
    // A key is passed because RelayProcess strips any inherited HORDE_SERVER_KEY; without it a row
    // could fail for want of an application id instead of for its arguments.
    RelayProcess relay(args, "key");
    EXPECT_EQ(relay.WaitForExit(), 2) << shown << relay.Output();
    EXPECT_NE(relay.Output().find("horde-relay: "), std::string::npos) << shown;
  }
  RelayProcess help({"--help"});
  EXPECT_EQ(help.WaitForExit(), 0);
  for (const char* option : {"--port", "--bind", "--region", "--max-users", "--app-id", "--threads"})
    EXPECT_NE(help.Output().find(option), std::string::npos) << option;
}

TEST_F(RelayProgram, APortInUseIsAnErrorOfItsOwn) {
  int taken = socket(AF_INET, SOCK_DGRAM, 0);
  // Zeroed, so sin_port is 0 and bind lets the system choose a free port; getsockname then writes
  // the chosen one back into the same struct.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t size = sizeof address;
  getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
  RelayProcess relay({"--port", std::to_string(ntohs(address.sin_port))}, "key");
  EXPECT_EQ(relay.WaitForExit(), 1);
  EXPECT_NE(relay.Output().find("cannot bind UDP 127.0.0.1:"), std::string::npos) << relay.Output();
  // Held open until the relay has exited, since closing it earlier would free the port.
  close(taken);

  // The network threads of one relay share its port; a second relay may not join them.
  RelayProcess first({"--port", "0", "--threads", "3"}, "key");
  // Waiting for the port also makes sure that the first relay is listening before the second one
  // tries.
  uint16_t port = first.WaitForPort();
  ASSERT_NE(port, 0) << first.Output();
  RelayProcess second({"--port", std::to_string(port), "--threads", "3"}, "key");
  EXPECT_EQ(second.WaitForExit(), 1);
  EXPECT_NE(second.Output().find("cannot bind UDP 127.0.0.1:" + std::to_string(port)), std::string::npos)
      << second.Output();
}

// The application id comes from --app-id, else from HORDE_SERVER_KEY.
struct KeySource {
  std::vector<std::string> args;
  // None leaves HORDE_SERVER_KEY unset for the relay.
  std::optional<std::string> environment;
  std::string expectedSource;
  friend void PrintTo(const KeySource& k, std::ostream* out) { *out << "id from " << k.expectedSource; }
};

// WithParamInterface adds only GetParam; TestWithParam would bring in a second ::testing::Test
// base beside the one from RelayProgramTest.
class RelayProgramKeys : public RelayProgramTest, public ::testing::WithParamInterface<KeySource> {};

TEST_P(RelayProgramKeys, ServesClientsWithTheKeyRefusesOthersAndStopsOnSigterm) {
  std::vector<std::string> args = {"--port", "0", "--region", "eu"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  RelayProcess relay(args, GetParam().environment);
  uint16_t port = relay.WaitForPort();
  ASSERT_NE(port, 0) << relay.Output();
  // The command line row sets both sources, so there this also shows that --app-id wins over the
  // environment.
  EXPECT_NE(relay.Output().find("application id from " + GetParam().expectedSource), std::string::npos);
  EXPECT_EQ(relay.Output().find("right-key"), std::string::npos);  // the id itself is not logged

  RelayClients clients;
  int good = clients.Add(network::MakeRelayConnector(RelaySettings(port)), "right-key");
  int bad = clients.Add(network::MakeRelayConnector(RelaySettings(port)), "wrong-key");
  // The good client is in the room before the bad one connects, which makes them peers 1 and 2 in
  // the log lines expected below.
  ASSERT_TRUE(clients.Join(good, "lobby"));
  ASSERT_TRUE(clients.Client(bad).ConnectUsingSettings());
  ASSERT_TRUE(clients.RunUntil([&] { return !clients.JournalOf(bad).causes.empty(); }));
  EXPECT_EQ(clients.JournalOf(bad).causes, std::vector{network::DisconnectCause::Other});
  // The log comes through a pipe from another process and may trail what the clients already know,
  // hence a wait and not a plain search.
  EXPECT_TRUE(relay.WaitForOutput("join: peer 1 joined room \"lobby\" as actor 1")) << relay.Output();
  EXPECT_TRUE(relay.WaitForOutput("refused: peer 2: invalid application id")) << relay.Output();
  EXPECT_NE(relay.Output().find("connect: peer 1 from 127.0.0.1:"), std::string::npos);

  relay.Signal(SIGTERM);
  EXPECT_EQ(relay.WaitForExit(), 0) << relay.Output();
  EXPECT_NE(relay.Output().find("stopping on SIGTERM"), std::string::npos);
  // The client in the room learns that the relay closed its link.
  ASSERT_TRUE(clients.RunUntil([&] { return !clients.JournalOf(good).causes.empty(); }));
  EXPECT_EQ(clients.JournalOf(good).causes, std::vector{network::DisconnectCause::Other});
}

// Names must be unique within the suite: a third row would also be called "Environment" unless the
// naming function is extended.
INSTANTIATE_TEST_SUITE_P(Sources, RelayProgramKeys,
                         ::testing::Values(KeySource{{"--app-id", "right-key"}, "ignored-key", "--app-id"},
                                           KeySource{{}, "right-key", "HORDE_SERVER_KEY"}),
                         [](const auto& param) { return param.index == 0 ? "CommandLine" : "Environment"; });

}  // namespace
}  // namespace relay_test
