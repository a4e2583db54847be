/*
 * Sends the registry's two requests and reads their answers. EndpointUrl gives the address,
 * SendCheck or SendAdd returns a pending request, Answered waits for it, and Read or
 * ReadRegistration turns it into an Answer. Reading before the wait is over gives Failed.
 */
#include "profile/nickname_registry.h"

#include <string_view>

#include "platform/settings.h"

namespace nickname {
namespace {

constexpr const char* kForm = "POST";
constexpr const char* kWhiteSpace = " \t\r\n\v\f";

Pending Send(const std::string& endpoint, const char* type, const std::string& name) {
  http::Client* client = http::Current();
  if (!client) return nullptr;
  // Encoded, so that a name holding '&' or '=' stays one value instead of starting another
  // parameter.
  return client->PostForm(endpoint + "?type=" + type + "&name=" + http::EncodeQueryValue(name), kForm);
}

}  // namespace

std::string EndpointUrl() {
  std::string host = settings::Current().Get(kHostSetting);
  if (host.empty()) return {};
  if (host.back() != '/') host += '/';
  return host + kEndpointScript;
}

Pending SendCheck(const std::string& endpoint, const std::string& name) { return Send(endpoint, "check", name); }
Pending SendAdd(const std::string& endpoint, const std::string& name) { return Send(endpoint, "add", name); }

engine::detail::WaitAwaiter Answered(Pending request) {
  // The lambda holds its own shared pointer, which keeps the request alive during the wait.
  return engine::WaitUntil([request] { return !request || request->Done(); });
}

namespace {

bool Answered(const http::Request* request) {
  return request && request->Done() && !request->NetworkError() && !request->HttpError();
}

std::string_view Trimmed(std::string_view text) {
  size_t a = text.find_first_not_of(kWhiteSpace);
  if (a == std::string_view::npos) return {};
  size_t b = text.find_last_not_of(kWhiteSpace);
  // For " ok" followed by a line feed, a is 1 and b is 2, so 2 characters remain.
  return text.substr(a, b - a + 1);
}

}  // namespace

Answer Read(const http::Request* request) {
  if (!Answered(request)) return Answer::Failed;
  return ReadText(request->Text());
}

Answer ReadText(std::string_view text) { return Trimmed(text) == "exist" ? Answer::Taken : Answer::Free; }

// Stricter than Read: an unknown text counts as Free for a check but as Failed here.
Answer ReadRegistration(const http::Request* request) {
  if (!Answered(request)) return Answer::Failed;
  std::string_view text = Trimmed(request->Text());
  if (text == "ok") return Answer::Registered;
  return text == "exist" ? Answer::Taken : Answer::Failed;
}

}  // namespace nickname
