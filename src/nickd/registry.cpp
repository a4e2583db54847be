/*
 * Keeps the set of names and a stored count of them in step, through SQL sent over one connection.
 * Public calls hold the mutex from first statement to last, so transactions of different threads
 * never mix on that connection; the private helpers rely on it being held. Writers begin a
 * transaction, change names and count together, then commit or roll back. Open has to succeed
 * first, since the other calls use its tables.
 */
#include "nickd/registry.h"

#include <cstdio>

namespace nickd {
namespace {

// Order matters: the count is seeded from nicknames, so both tables must exist by then. An
// existing count row is left alone. "WHERE true" keeps SQLite from reading ON CONFLICT as the ON
// of a join.
const char* const kCreateTables[] = {
    "CREATE TABLE IF NOT EXISTS nicknames (name TEXT NOT NULL UNIQUE)",
    // The number of names, kept beside them so that the limit costs no count of the table.
    "CREATE TABLE IF NOT EXISTS nickname_count (only_row INTEGER PRIMARY KEY CHECK (only_row = 1), "
    "names BIGINT NOT NULL)",
    "INSERT INTO nickname_count (only_row, names) SELECT 1, count(*) FROM nicknames WHERE true "
    "ON CONFLICT (only_row) DO NOTHING",
    // The older registries already taken in, so that each is read once.
    "CREATE TABLE IF NOT EXISTS nickname_imports (source TEXT PRIMARY KEY, names BIGINT NOT NULL)",
};

const char* const kCountNames = "SELECT count(*) FROM nicknames WHERE name = $1";
const char* const kInsertName = "INSERT INTO nicknames (name) VALUES ($1) ON CONFLICT (name) DO NOTHING";

// The check and the insert in one statement: the name goes in only when it is not there and
// the registry is below its limit.
std::string AddWithinLimit(const Dialect& sql) {
  // With a limit of 100, a stored count of 99 lets the name in; at 100 the SELECT yields no row
  // and nothing changes.
  return std::string("INSERT INTO nicknames (name) SELECT CAST($1 AS TEXT) WHERE (SELECT names FROM nickname_count") +
         sql.lockRow + ") < $2 ON CONFLICT (name) DO NOTHING";
}

}  // namespace

Registry::Registry(std::unique_ptr<Connection> connection, size_t maxNames)
    : connection_(std::move(connection)), maxNames_(maxNames) {}

std::optional<StatementResult> Registry::Run(const std::string& sql, const std::vector<Parameter>& params) {
  std::optional<StatementResult> result = connection_->Run(sql, params);
  if (!result) Report(connection_->Error());
  return result;
}

bool Registry::RunAll(const std::vector<std::string>& statements) {
  for (const std::string& statement : statements)
    if (!Run(statement)) return false;
  return true;
}

bool Registry::Commit() {
  if (Run("COMMIT")) return true;
  Rollback();
  return false;
}

// Bypasses Run, so a failed rollback is not reported; it may be called when no transaction is open
// any more.
void Registry::Rollback() { connection_->Run("ROLLBACK", {}); }

void Registry::Report(const std::string& what) { std::fprintf(stderr, "horde-nickd: database: %s\n", what.c_str()); }

bool Registry::Open(std::string* error) {
  std::lock_guard lock(mutex_);
  const Dialect& sql = connection_->Sql();
  std::vector<std::string> statements = {sql.beginWrite};
  // Follows the begin because PostgreSQL's advisory lock lasts as long as the transaction; an
  // empty schemaLock adds no statement.
  if (*sql.schemaLock) statements.emplace_back(sql.schemaLock);
  statements.insert(statements.end(), std::begin(kCreateTables), std::end(kCreateTables));
  if (RunAll(statements) && Commit()) return true;
  *error = "cannot make the registry's tables: " + connection_->Error();
  Rollback();
  return false;
}

std::optional<bool> Registry::Contains(const std::string& name) {
  std::lock_guard lock(mutex_);
  std::optional<StatementResult> found = Run(kCountNames, {name});
  if (!found) return std::nullopt;
  return found->firstValue.value_or(0) > 0;
}

std::optional<size_t> Registry::Size() {
  std::lock_guard lock(mutex_);
  std::optional<StatementResult> count = Run("SELECT names FROM nickname_count");
  if (!count || !count->firstValue) return std::nullopt;
  return static_cast<size_t>(*count->firstValue);
}

Registry::AddResult Registry::Add(const std::string& name) {
  std::lock_guard lock(mutex_);
  const Dialect& sql = connection_->Sql();
  if (!Run(sql.beginWrite)) return AddResult::StoreFailed;
  std::optional<StatementResult> added = Run(AddWithinLimit(sql), {name, static_cast<long long>(maxNames_)});
  if (added && added->changedRows == 1) {
    if (Run("UPDATE nickname_count SET names = names + 1") && Commit()) return AddResult::Added;
    // Needed when the UPDATE fails; after a failed Commit it merely repeats the rollback.
    Rollback();
    return AddResult::StoreFailed;
  }
  // Nothing went in: the name was there already, or the registry is full.
  std::optional<StatementResult> found = added ? Run(kCountNames, {name}) : std::nullopt;
  Rollback();
  if (!found) return AddResult::StoreFailed;
  // At the limit, a name already present still answers Taken, not Full.
  return found->firstValue.value_or(0) > 0 ? AddResult::Taken : AddResult::Full;
}

Registry::ImportResult Registry::Import(const std::string& source, const std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  if (!Run(connection_->Sql().beginWrite)) return ImportResult::StoreFailed;
  auto fail = [this] {
    Rollback();
    return ImportResult::StoreFailed;
  };
  // Recording the source first, in the same transaction, makes a repeat stop before any name is
  // inserted, while a later failure also undoes the record, so the import can be tried again.
  std::optional<StatementResult> recorded =
      Run("INSERT INTO nickname_imports (source, names) VALUES ($1, $2) ON CONFLICT (source) DO NOTHING",
          {source, static_cast<long long>(names.size())});
  if (!recorded) return fail();
  if (recorded->changedRows == 0) {
    Rollback();
    return ImportResult::AlreadyImported;
  }
  long long added = 0;
  for (const std::string& name : names) {
    std::optional<StatementResult> inserted = Run(kInsertName, {name});
    if (!inserted) return fail();
    // A name already present adds 0: of three names with one taken, the count grows by 2.
    added += inserted->changedRows;
  }
  if (!Run("UPDATE nickname_count SET names = names + $1", {added}) || !Commit()) return fail();
  return ImportResult::Imported;
}

}  // namespace nickd
