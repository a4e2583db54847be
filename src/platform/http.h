#pragma once
// HTTP requests for the game, pumped by the frame loop.
//
//   auto request = http::Current()->PostForm(url + "?name=" + http::EncodeQueryValue(name), "POST");
//   co_await engine::WaitUntil([request] { return request->Done(); });
//   if (!request->NetworkError() && !request->HttpError()) Use(request->Text());
//
// The client is a world service: every frame (OnFrameBegin) it moves its transfers on without
// blocking and completes the finished ones, so a routine waiting on Done() resumes on the main
// thread in the same frame. Transfers keep TLS certificate and host checks on, follow no
// redirects, speak only http and https, and give up after a connect and a total time-out.
// An answer longer than the cap is cut off and reported as a network error.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/world.h"

namespace http {

// A value for a URL query, percent-encoded as UTF-8 bytes: every byte but the unreserved
// characters A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex), so a space is %20 and "+",
// "&", "=", "#" reach the server as themselves.
std::string EncodeQueryValue(std::string_view utf8);

struct Options {
  long connectTimeoutMs = 5000;  // to reach the server
  long totalTimeoutMs = 10000;   // for the whole transfer
  size_t maxAnswerBytes = 64 * 1024;
  // Trusted certificate authorities (a PEM file); empty: the system's.
  std::string caFile;
};

// One request. Filled by the client; read-only for the game.
class Request {
 public:
  bool Done() const { return done_; }
  // The answer's body (what arrived, when the transfer failed part-way).
  const std::string& Text() const { return text_; }
  // No answer came: the server could not be reached, the transfer failed or timed out, the
  // answer was too long, or the client went away first.
  bool NetworkError() const { return networkError_; }
  // An answer came with a status outside 200-299.
  bool HttpError() const { return done_ && !networkError_ && (status_ < 200 || status_ > 299); }
  // The HTTP status; 0 without an answer.
  long Status() const { return status_; }
  // Why a network error happened, for logs.
  const std::string& ErrorText() const { return errorText_; }

 private:
  friend class Client;
  bool done_ = false;
  bool networkError_ = false;
  long status_ = 0;
  std::string text_;
  std::string errorText_;
};

class Client : public engine::Service {
 public:
  explicit Client(Options options = {});
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Posts `form` as an application/x-www-form-urlencoded body. Never throws for a bad URL or
  // a refused transfer: the request then completes as a network error on the next pump.
  std::shared_ptr<const Request> PostForm(const std::string& url, const std::string& form);
  // Moves the transfers on and completes the finished ones; never blocks.
  void Pump();
  // Transfers not yet completed.
  size_t Pending() const;
  // Pumps until no transfer is left, blocking (each ends by its time-out at the latest).
  void AwaitAll();
  // On a simulated clock, a frame begins only once every transfer started before it has
  // completed, so each answer arrives on the frame after its request, however long it took.
  void SetAnswersAwaited(bool on) { awaitAnswers_ = on; }

  void OnFrameBegin(engine::World&) override {
    if (awaitAnswers_)
      AwaitAll();
    else
      Pump();
  }
  // Ends every transfer; their requests complete as network errors.
  void OnQuit(engine::World&) override;

 private:
  struct Impl;
  // Completes a request (Request lets only this class write it).
  static void Finish(Request& r, bool networkError, long status, std::string body, std::string errorText);
  std::unique_ptr<Impl> impl_;
  bool awaitAnswers_ = false;
};

// The current world's HTTP client, or null when it has none.
Client* Current();

}  // namespace http
