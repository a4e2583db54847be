/*
 * Turns a web request into one registry lookup or insertion and maps the outcome to a status and a
 * short text. Parameters are checked before the registry is touched, so a bad name costs no
 * database work.
 */
#include "nickd/endpoint.h"

#include <optional>
#include <string>

#include "names/nickname_text.h"

namespace nickd {
namespace {

// The single value of a parameter; false when it is absent or given more than once.
bool OneValue(const httplib::Request& req, const char* key, std::string* value) {
  // A repeated parameter, such as type=check&type=add, is refused instead of one value being
  // picked.
  if (req.get_param_value_count(key) != 1) return false;
  *value = req.get_param_value(key);
  return true;
}

void Answer(httplib::Response& res, int status, const char* text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace

void AnswerRequest(Registry& registry, const httplib::Request& req, httplib::Response& res) {
  std::string type, name;
  if (!OneValue(req, "type", &type) || !OneValue(req, "name", &name) || !nickname_text::IsAcceptable(name))
    return Answer(res, 400, "invalid");
  if (type == "check") {
    std::optional<bool> taken = registry.Contains(name);
    // No value means the read failed; answering "free" here would offer a name that may be taken.
    if (!taken) return Answer(res, 500, "error");
    return Answer(res, 200, *taken ? "exist" : "free");
  }
  if (type != "add") return Answer(res, 400, "invalid");
  switch (registry.Add(name)) {
    case Registry::AddResult::Added:
      return Answer(res, 200, "ok");
    case Registry::AddResult::Taken:
      return Answer(res, 200, "exist");
    case Registry::AddResult::Full:
      return Answer(res, 507, "full");
    case Registry::AddResult::StoreFailed:
      return Answer(res, 500, "error");
  }
}

ServerLimits EndpointLimits() {
  ServerLimits limits;
  limits.maxBodyBytes = kMaxBodyBytes;
  return limits;
}

void ServeEndpoint(httplib::Server& server, Registry& registry) {
  server.set_payload_max_length(kMaxBodyBytes);
  // The handler keeps a reference, so the registry must outlive the server's use of this route.
  server.Post("/rq.php",
              [&registry](const httplib::Request& req, httplib::Response& res) { AnswerRequest(registry, req, res); });
}

}  // namespace nickd
