#pragma once
// Tests that run once against each database: an SQLite file in a temporary folder, and a
// database of this program's own PostgreSQL server.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace nickd_test {

enum class Backend { Sqlite, Postgres };

std::string BackendName(const testing::TestParamInfo<Backend>& info);

class BackendTest : public testing::TestWithParam<Backend> {
 protected:
  // Skips the PostgreSQL run only when the server is not installed; a server that is
  // installed but does not start fails the test.
  void SetUp() override;
  // A new, empty registry location; `password` goes into a PostgreSQL URL.
  std::string NewLocation(const std::string& password = {});

  testing_support::TempDir dir;
  std::string location;  // made by SetUp
};

#define INSTANTIATE_FOR_EACH_BACKEND(suite) \
  INSTANTIATE_TEST_SUITE_P(Databases, suite, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName)

}  // namespace nickd_test
