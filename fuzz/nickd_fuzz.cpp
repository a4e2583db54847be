// The registry's request parameters as horde-nickd reads them: the query text of a POST to
// "/rq.php" parsed as the HTTP server parses it, then answered. Every answer is one of the
// documented ones; a name is taken only when it is acceptable, and once "ok" it is "exist".
#include <httplib.h>

#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "names/nickname_text.h"
#include "nickd/endpoint.h"
#include "nickd/registry.h"
#include "nickd/sqlite_connection.h"

namespace {

// A small registry, so that the fuzzer also meets a full one.
constexpr size_t kMaxNames = 64;

nickd::Registry& MemoryRegistry() {
  static nickd::Registry* registry = [] {
    std::string error;
    auto connection = nickd::SqliteConnection::Open(":memory:", &error);
    fuzzing::Check(connection != nullptr, "an in-memory database opens");
    auto* r = new nickd::Registry(std::move(connection), kMaxNames);
    fuzzing::Check(r->Open(&error), "the registry's tables are made");
    return r;
  }();
  return *registry;
}

httplib::Response Ask(const httplib::Params& params) {
  httplib::Request req;
  req.method = "POST";
  req.path = "/rq.php";
  req.params = params;
  httplib::Response res;
  nickd::AnswerRequest(MemoryRegistry(), req, res);
  return res;
}

bool Documented(const httplib::Response& res) {
  const std::pair<int, const char*> answers[] = {{200, "exist"},   {200, "free"},  {200, "ok"},
                                                 {400, "invalid"}, {500, "error"}, {507, "full"}};
  for (auto [status, body] : answers)
    if (res.status == status && res.body == body) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), size);
  httplib::Params params;
  httplib::detail::parse_query_text(query, params);
  httplib::Response res = Ask(params);
  fuzzing::Check(Documented(res), "every answer is a documented one");
  if (res.status != 200) return 0;
  const std::string name = params.find("name")->second;
  fuzzing::Check(nickname_text::IsAcceptable(name), "only acceptable names are answered");
  if (res.body == "ok" || res.body == "exist") {
    httplib::Response check = Ask({{"type", "check"}, {"name", name}});
    fuzzing::Check(check.status == 200 && check.body == "exist", "a taken name is reported taken");
  }
  return 0;
}
