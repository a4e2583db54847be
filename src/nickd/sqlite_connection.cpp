#include "nickd/sqlite_connection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace nickd {
namespace {

// How long a statement waits for another process's write before it fails.
constexpr int kBusyTimeoutMs = 10000;

const char* const kPragmas[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = FULL",
};

}  // namespace

// Switching a new file to WAL needs the whole file for a moment; SQLite answers "locked" at
// once, without waiting, when another process is doing the same, so the set-up waits here.
bool SqliteConnection::RunWaiting(const char* sql) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (!Run(sql, {})) {
    // Run zeroes failedCode_ at its start, so a code seen here belongs to this attempt and not to
    // an earlier one.
    bool busy = failedCode_ == SQLITE_BUSY || failedCode_ == SQLITE_LOCKED;
    if (!busy || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands out a handle even when opening fails, and it must still be closed. The
    // message is copied first because it belongs to the handle; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the object owns the handle, so the early return below closes it through the
  // destructor.
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  for (const char* pragma : kPragmas) {
    if (!connection->RunWaiting(pragma)) {
      *error = "cannot use " + path + " as a database: " + connection->Error();
      return nullptr;
    }
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized ones.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

const Dialect& SqliteConnection::Sql() const {
  // An immediate transaction takes the write lock at once, waiting out other writers.
  static const Dialect dialect{"BEGIN IMMEDIATE", "", ""};
  return dialect;
}

// Returns false so that callers can pass the failure on in one step. The mask reduces an extended
// code to its primary one: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5 (SQLITE_BUSY).
bool SqliteConnection::Fail() {
  // Taken at once: the reset and clear that follow a failed step overwrite the code.
  failedCode_ = sqlite3_errcode(db_) & 0xff;
  error_ = sqlite3_errmsg(db_);
  return false;
}

// Statements are keyed by their exact text and kept until the connection closes, so varying values
// belong in parameters; written into the SQL, each would add an entry.
sqlite3_stmt* SqliteConnection::Prepared(const std::string& sql) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    Fail();
    return nullptr;
  }
  statements_[sql] = statement;
  return statement;
}

bool SqliteConnection::Bind(sqlite3_stmt* statement, const std::vector<Parameter>& params) {
  if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size())) {
    error_ = "wrong number of parameters";
    return false;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // Looked up by name because SQLite numbers named parameters by first appearance: in "b = $2
    // AND a = $1", $2 has index 1. A name used twice counts once.
    int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
    if (index == 0) {
      error_ = "parameter $" + std::to_string(i + 1) + " is not in the statement";
      return false;
    }
    int rc = std::holds_alternative<long long>(params[i])
                 ? sqlite3_bind_int64(statement, index, std::get<long long>(params[i]))
                 : sqlite3_bind_text(statement, index, std::get<std::string>(params[i]).data(),
                                     static_cast<int>(std::get<std::string>(params[i]).size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return Fail();
  }
  return true;
}

std::optional<StatementResult> SqliteConnection::Run(const std::string& sql, const std::vector<Parameter>& params) {
  failedCode_ = 0;
  sqlite3_stmt* statement = Prepared(sql);
  if (!statement) return std::nullopt;
  StatementResult result;
  bool ok = Bind(statement, params);
  for (int rc = ok ? sqlite3_step(statement) : SQLITE_DONE; ok && rc != SQLITE_DONE; rc = sqlite3_step(statement)) {
    if (rc != SQLITE_ROW) {
      ok = Fail();
    } else if (!result.firstValue && sqlite3_column_count(statement) > 0) {
      result.firstValue = sqlite3_column_int64(statement, 0);
    }
  }
  // sqlite3_changes still reports the last write after a read, so a read-only statement must not
  // take its count.
  if (ok && !sqlite3_stmt_readonly(statement)) result.changedRows = sqlite3_changes(db_);
  // This also runs after a failed bind or step, since the cached statement will be used again; one
  // left unreset could keep its lock and would refuse new bindings.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (!ok) return std::nullopt;
  return result;
}

}  // namespace nickd
