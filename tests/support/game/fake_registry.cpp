/*
 * Runs an HTTP server on a thread of its own and answers name queries from a set in memory. The
 * test thread sets switches and reads the call log while the server thread runs Handle, so both
 * sides take the same mutex. In Handle a forced failure status comes first, then a check is
 * answered, and a request of another type counts as an add.
 */
#include "support/game/fake_registry.h"

#include <chrono>
#include <stdexcept>

namespace nickname_test {

FakeRegistry::FakeRegistry() {
  server_.Post("/rq.php", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
  // One request a connection, so that stopping never waits for an idle client connection.
  server_.set_keep_alive_max_count(1);
  // Bound before the thread starts, so Host() already has the real port when the constructor
  // returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() is lost on a server not yet running, so wait for it to run.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeRegistry::~FakeRegistry() {
  // Makes listen_after_bind return; without it the join would wait forever.
  server_.stop();
  thread_.join();
}

void FakeRegistry::Take(const std::string& name) {
  std::lock_guard lock(mutex_);
  names_.insert(name);
}
bool FakeRegistry::Holds(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return names_.count(name) != 0;
}
std::vector<FakeRegistry::Call> FakeRegistry::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}
void FakeRegistry::FailWith(int status) {
  std::lock_guard lock(mutex_);
  failStatus_ = status;
}
void FakeRegistry::AnswerCheckWith(std::string text) {
  std::lock_guard lock(mutex_);
  overrideCheck_ = true;
  checkText_ = std::move(text);
}
void FakeRegistry::LoseRaces() {
  std::lock_guard lock(mutex_);
  loseRaces_ = true;
}

void FakeRegistry::AnswerAddWith(int status, std::string text) {
  std::lock_guard lock(mutex_);
  addStatus_ = status;
  addText_ = std::move(text);
}

void FakeRegistry::Handle(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard lock(mutex_);
  Call call{req.get_param_value("type"), req.get_param_value("name"), req.body};
  // Logged before the switches are looked at, so requests that get a forced failure show in
  // Calls() too.
  calls_.push_back(call);
  if (failStatus_) {
    res.status = failStatus_;
    return res.set_content("exist", "text/plain");  // an error page's text is never read
  }
  if (call.type == "check") {
    if (overrideCheck_) return res.set_content(checkText_, "text/plain");
    return res.set_content(names_.count(call.name) ? "exist" : "free", "text/plain");
  }
  if (addStatus_) {
    res.status = addStatus_;
    return res.set_content(addText_, "text/plain");
  }
  // The insert below then finds a duplicate, so the add answers "exist" although the check said
  // "free".
  if (loseRaces_) names_.insert(call.name);
  bool added = names_.insert(call.name).second;
  res.set_content(added ? "ok" : "exist", "text/plain");
}

}  // namespace nickname_test
