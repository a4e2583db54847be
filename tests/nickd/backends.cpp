#include "backends.h"

#include "support/postgres_server.h"

namespace nickd_test {

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

void BackendTest::SetUp() {
  if (GetParam() == Backend::Postgres && testing_support::PostgresServer::Programs().empty())
    GTEST_SKIP() << "PostgreSQL's server programs are not installed (scripts/setup installs them): "
                    "the PostgreSQL run of this test is skipped";
  location = NewLocation();
}

std::string BackendTest::NewLocation(const std::string& password) {
  static int files = 0;
  if (GetParam() == Backend::Sqlite) return dir.File("registry" + std::to_string(++files) + ".sqlite");
  return testing_support::PostgresServer::Shared().NewDatabase(password);
}

}  // namespace nickd_test
