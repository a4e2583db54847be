#pragma once
// The registry in one SQLite file: write-ahead logging, full sync at each commit (an answered
// registration survives a crash or a power cut), and a busy timeout so that several processes
// may open the same file.
#include <map>
#include <memory>
#include <string>

#include "nickd/connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nickd {

class SqliteConnection : public Connection {
 public:
  // None (with `error`) when the file cannot be opened as a database.
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string* error);
  ~SqliteConnection() override;

  std::optional<StatementResult> Run(const std::string& sql, const std::vector<Parameter>& params) override;
  std::string Error() const override { return error_; }
  const Dialect& Sql() const override;

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  // Run, tried again while another connection holds the lock, up to the busy time-out.
  bool RunWaiting(const char* sql);
  sqlite3_stmt* Prepared(const std::string& sql);
  bool Bind(sqlite3_stmt* statement, const std::vector<Parameter>& params);
  bool Fail();

  sqlite3* db_;
  int failedCode_ = 0;  // the primary result code of the last failure
  std::map<std::string, sqlite3_stmt*> statements_;
  std::string error_;
};

}  // namespace nickd
