#pragma once
// A horde-nickd on a fresh SQLite file of its own, and its answers to direct queries.
#include <memory>
#include <string>

#include "support/nickd_process.h"
#include "support/temp_dir.h"

namespace nickname_test {

class LocalNickd {
 public:
  // Starts it; Running() tells whether it came up.
  LocalNickd();
  bool Running() { return nickd_.Port() > 0; }
  std::string Host() { return nickd_.Host(); }
  std::string Output() { return nickd_.Process().Output(); }
  // Its answer to rq.php with the type ("check" or "add") and the name: "free", "exist",
  // "ok", "invalid", ...; "no answer" when it did not answer.
  std::string Ask(const std::string& type, const std::string& name);

 private:
  testing_support::TempDir dir_;
  testing_support::NickdProcess nickd_;
};

}  // namespace nickname_test
