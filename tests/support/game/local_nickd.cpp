/*
 * Starts a registry process on a database in a temporary directory and sends it single queries.
 */
#include "support/game/local_nickd.h"

#include <httplib.h>

#include "platform/http.h"

namespace nickname_test {

// dir_ is declared before nickd_, so the directory outlives the process using it.
LocalNickd::LocalNickd() : nickd_({"--db", dir_.File("names.sqlite")}) {}

std::string LocalNickd::Ask(const std::string& type, const std::string& name) {
  httplib::Client client("127.0.0.1", nickd_.Port());
  std::string query = "/rq.php?type=" + type + "&name=" + http::EncodeQueryValue(name);
  auto res = client.Post(query.c_str(), "POST", "application/x-www-form-urlencoded");
  return res ? res->body : "no answer";
}

}  // namespace nickname_test
