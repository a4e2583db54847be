#pragma once
// One connection to the database that keeps the registry. Statements are SQL text with the
// placeholders $1, $2, ... and their values bound separately, never spliced into the text.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nickd {

using Parameter = std::variant<std::string, long long>;

struct StatementResult {
  long long changedRows = 0;
  // The first column of the first row returned, when the statement returned one.
  std::optional<long long> firstValue;
};

// What differs between the databases in the statements the registry runs.
struct Dialect {
  // Opens a transaction that writes; it waits for other writers rather than failing later.
  const char* beginWrite;
  // Appended to a SELECT of a row about to change, to hold it until the commit.
  const char* lockRow;
  // Run after beginWrite while the tables are made, so that processes starting together
  // do not race; empty when beginWrite already serialises them.
  const char* schemaLock;
};

class Connection {
 public:
  virtual ~Connection() = default;
  // None on failure, with Error() telling why. A failure inside a transaction is followed
  // by a rollback before anything else.
  virtual std::optional<StatementResult> Run(const std::string& sql, const std::vector<Parameter>& params = {}) = 0;
  virtual std::string Error() const = 0;
  virtual const Dialect& Sql() const = 0;
};

}  // namespace nickd
