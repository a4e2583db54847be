#pragma once
// A local stand-in for the nickname registry: a cpp-httplib server on a free loopback port
// answering rq.php like the real one, with switches for the answers a test needs.
#include <httplib.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace nickname_test {

class FakeRegistry {
 public:
  struct Call {
    std::string type, name, body;
  };

  FakeRegistry();
  ~FakeRegistry();
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void Take(const std::string& name);
  bool Holds(const std::string& name) const;
  std::vector<Call> Calls() const;
  // Every answer becomes this status (0: normal answers).
  void FailWith(int status);
  // The check answers this text as it is (empty optional: "exist" or "free").
  void AnswerCheckWith(std::string text);
  // Someone else registers each name between its check and its add.
  void LoseRaces();
  // Every add answers this status and text and registers nothing (status 0: normal answers).
  void AnswerAddWith(int status, std::string text);

 private:
  void Handle(const httplib::Request& req, httplib::Response& res);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::set<std::string> names_;
  std::vector<Call> calls_;
  int failStatus_ = 0;
  bool overrideCheck_ = false;
  std::string checkText_;
  bool loseRaces_ = false;
  int addStatus_ = 0;
  std::string addText_;
};

}  // namespace nickname_test
