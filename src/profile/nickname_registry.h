#pragma once
// The client side of the nickname registry: POST requests (form body "POST") to the endpoint
// script rq.php under the host of the setting "nickname_host", with the query
// "?type=check&name=" or "?type=add&name=" and the name percent-encoded as UTF-8.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/http.h"

namespace nickname {

constexpr const char* kHostSetting = "nickname_host";
constexpr const char* kEndpointScript = "rq.php";

using Pending = std::shared_ptr<const http::Request>;

// The endpoint's URL from the current world's settings ("" when the host is not set).
std::string EndpointUrl();
// Null when the world has no HTTP client (it reads as a failed request).
Pending SendCheck(const std::string& endpoint, const std::string& name);
Pending SendAdd(const std::string& endpoint, const std::string& name);
// Waits until the request is answered (at once for a null one).
engine::detail::WaitAwaiter Answered(Pending request);

enum class Answer { Failed, Taken, Free, Registered };
// The check's answer: Failed on a network or HTTP error; else the answer of its text.
Answer Read(const http::Request* request);
// Taken when the text without the white space around it is exactly "exist", else Free.
Answer ReadText(std::string_view text);
// The add's answer: Registered only for the registry's success text "ok", Taken for "exist",
// Failed for anything else (an error status, another text, no answer).
Answer ReadRegistration(const http::Request* request);

}  // namespace nickname
