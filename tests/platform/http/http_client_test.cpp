// The HTTP client against real local servers.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "local_server.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "support/temp_dir.h"

namespace {

using http_test::LocalServer;
using Clock = std::chrono::steady_clock;

// Pumps until the request completes or the wall-clock limit passes.
bool Await(http::Client& client, const http::Request& request, double seconds = 5) {
  // steady_clock never jumps when the system time is changed, so the limit is real elapsed time.
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!request.Done() && Clock::now() < end) {
    client.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Done is read once more, so a request that completes in the last Pump counts even if the
  // deadline has passed by then.
  return request.Done();
}

class HttpClient : public ::testing::Test {
 protected:
  HttpClient() {
    // The answer is the name parameter as the server decoded it, so comparing it with the sent
    // text tests the client's encoding. The body and content type are kept for the test to read
    // once the request is done.
    server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      lastBody = req.body;
      lastContentType = req.get_header_value("Content-Type");
      res.set_content(req.get_param_value("name"), "text/plain");
    });
    server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo?name=x"); });
    server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
      // 4096 bytes is four times the 1024-byte cap that the oversized case sets.
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
  }

  // Members go in reverse order: the client first, then local, which stops and joins the server
  // thread, and only then the strings and the server that this thread uses. Moving local above
  // them would let a handler write to a destroyed string.
  httplib::Server server;
  std::string lastBody, lastContentType;
  LocalServer local{server};
  http::Client client;
};

TEST_F(HttpClient, PostsTheFormAndReadsTheAnswer) {
  // The second argument is the request body, not the method; lastBody is compared with it below.
  auto request = client.PostForm(local.Url("/echo?name=abc"), "POST");
  ASSERT_TRUE(Await(client, *request));
  EXPECT_FALSE(request->NetworkError()) << request->ErrorText();
  EXPECT_FALSE(request->HttpError());
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Text(), "abc");
  EXPECT_EQ(lastBody, "POST");
  EXPECT_EQ(lastContentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClient, ErrorStatusIsAnHttpErrorWithItsText) {
  auto failed = client.PostForm(local.Url("/fail"), "POST");
  // Both requests are in flight together, so pumping for the first also moves the second along.
  // Had the redirect been followed, /echo would have answered 200 with "x" instead of the 302
  // expected here.
  auto moved = client.PostForm(local.Url("/moved"), "POST");  // redirects are not followed
  ASSERT_TRUE(Await(client, *failed));
  ASSERT_TRUE(Await(client, *moved));
  EXPECT_TRUE(failed->HttpError());
  EXPECT_FALSE(failed->NetworkError());
  EXPECT_EQ(failed->Status(), 500);
  EXPECT_EQ(failed->Text(), "broken");
  EXPECT_TRUE(moved->HttpError());
  EXPECT_EQ(moved->Status(), 302);
}

TEST_F(HttpClient, UnreachableSilentOversizedAndMalformedAreNetworkErrors) {
  http_test::SilentListener silent;
  http::Options quick;
  // Only the silent listener should use up this whole limit. Even if all five cases did, 5 x 300
  // ms is 1.5 s, still inside the 3 s checked at the end.
  quick.totalTimeoutMs = 300;
  quick.maxAnswerBytes = 1024;
  http::Client impatient(quick);
  struct Case {
    const char* what;
    std::string url;
  } cases[] = {
      {"connection refused", "http://127.0.0.1:" + std::to_string(http_test::ClosedPort()) + "/rq.php"},
      {"no answer in time", "http://127.0.0.1:" + std::to_string(silent.Port()) + "/rq.php"},
      {"answer over the cap", local.Url("/big")},
      {"not a URL", "::"},
      {"a protocol other than http", "file:///etc/hostname"},
  };
  auto start = Clock::now();
  for (const Case& c : cases) {
    auto request = impatient.PostForm(c.url, "POST");
    ASSERT_TRUE(Await(impatient, *request)) << c.what;
    EXPECT_TRUE(request->NetworkError()) << c.what;
    EXPECT_FALSE(request->HttpError()) << c.what;
    // Status stays 0 even for /big, where the server did answer with 200: an answer over the cap
    // is reported as no answer at all.
    EXPECT_EQ(request->Status(), 0) << c.what;
    EXPECT_FALSE(request->ErrorText().empty()) << c.what;
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST_F(HttpClient, QuittingEndsPendingTransfersAsNetworkErrors) {
  http_test::SilentListener silent;
  auto request = client.PostForm("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", "POST");
  // One Pump gives the transfer a chance to get going; the listener never replies, so it is still
  // pending when OnQuit runs. Done must then hold at once, as nothing pumps the client afterwards.
  client.Pump();
  engine::World world;
  client.OnQuit(world);
  EXPECT_TRUE(request->Done());
  EXPECT_TRUE(request->NetworkError());
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpTls, SelfSignedCertificateIsRefusedUnlessTrusted) {
  testing_support::TempDir dir;
  http_test::SelfSignedCertificate cert(dir.path().string());
  // The certificate files must exist before this line, because the server loads them in its
  // constructor.
  httplib::SSLServer server(cert.certFile.c_str(), cert.keyFile.c_str());
  server.Post("/rq.php",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("free", "text/plain"); });
  LocalServer local(server);

  http::Client strict;
  auto refused = strict.PostForm(local.Url("/rq.php"), "POST");
  ASSERT_TRUE(Await(strict, *refused));
  // A failed TLS handshake yields no HTTP status, so it belongs with the network errors.
  EXPECT_TRUE(refused->NetworkError());

  http::Options trusting;
  // A self-signed certificate is its own issuer, so the same file serves as the CA that vouches
  // for it.
  trusting.caFile = cert.certFile;
  http::Client trusted(trusting);
  auto answered = trusted.PostForm(local.Url("/rq.php"), "POST");
  ASSERT_TRUE(Await(trusted, *answered));
  EXPECT_FALSE(answered->NetworkError()) << answered->ErrorText();
  EXPECT_EQ(answered->Text(), "free");
}

// Encoding: exact bytes for the characters that matter, then a round trip through the
// server's own query decoding.
TEST(HttpQuery, EncodesEveryByteButTheUnreservedOnes) {
  EXPECT_EQ(http::EncodeQueryValue("Az09-._~"), "Az09-._~");
  // A space must become %20 and a plus %2B: form-style decoding reads a bare + as a space, so
  // "d+e" would come back as "d e".
  EXPECT_EQ(http::EncodeQueryValue("a b&c=d+e#f%g/h?"), "a%20b%26c%3Dd%2Be%23f%25g%2Fh%3F");
  // Encoding works on UTF-8 bytes, not characters: this one letter is the three bytes ED 95 9C.
  EXPECT_EQ(http::EncodeQueryValue("한"), "%ED%95%9C");
  EXPECT_EQ(http::EncodeQueryValue("カ"), "%E3%82%AB");
  EXPECT_EQ(http::EncodeQueryValue(""), "");
}

TEST_F(HttpClient, QueryValuesRoundTripThroughTheServer) {
  const char* names[] = {"닉네임한글", "ニックネーム", "かなカナ漢字", "two words", "a&b=c",
                         "x+y",        "#tag",         "100%",         "~._-",      "mixé 한 カ"};
  for (const char* name : names) {
    // Only the value is encoded, since the ? and & of the URL itself must stay separators. Left
    // raw, "a&b=c" would reach the server as name "a" plus a second parameter b.
    auto request = client.PostForm(local.Url("/echo?type=check&name=" + http::EncodeQueryValue(name)), "POST");
    ASSERT_TRUE(Await(client, *request)) << name;
    EXPECT_EQ(request->Text(), name);
  }
}

// As a world service: pumped at the start of each frame, resuming a waiting routine.
class WaitsForAnswer : public engine::Component {
 public:
  std::string url;
  std::string answer;
  bool finished = false;
  void Start() override { StartRoutine(Run()); }
  engine::Routine Run() {
    auto request = http::Current()->PostForm(url, "POST");
    // A named awaiter: g++ 12 destroys a capturing lambda written inside co_await twice.
    auto answered = engine::WaitUntil([request] { return request->Done(); });
    co_await answered;
    answer = request->Text();
    finished = true;
  }
};

TEST_F(HttpClient, WorldServiceResumesTheWaitingRoutine) {
  engine::World world;
  engine::World::Scope scope(world);
  world.AddService<http::Client>();
  ASSERT_NE(http::Current(), nullptr);
  auto& waiter = world.CreateObject("Waiter").AddComponent<WaitsForAnswer>();
  // The url is filled in after AddComponent but before the first Step, so the test relies on Start
  // not running until a frame is stepped.
  waiter.url = local.Url("/echo?name=" + http::EncodeQueryValue("좀비"));
  auto end = Clock::now() + std::chrono::seconds(5);
  // Nothing here calls Pump: Step alone has to drive the client and resume the routine. The loop
  // watches finished, not answer, because an empty answer would look like no answer.
  while (!waiter.finished && Clock::now() < end) {
    world.Step(engine::World::kHeadlessFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(waiter.finished);
  EXPECT_EQ(waiter.answer, "좀비");
}

}  // namespace
