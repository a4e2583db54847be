#pragma once
// The nickname registry of horde-nickd: the set of taken names, kept in a database. Each
// registration is one check-and-insert statement inside one transaction, so that two
// requests, of one process or of several sharing the database, never both get one name.
// Safe to use from the server's worker threads.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "nickd/connection.h"

namespace nickd {

class Registry {
 public:
  enum class AddResult { Added, Taken, Full, StoreFailed };
  enum class ImportResult { Imported, AlreadyImported, StoreFailed };

  // At most `maxNames` names are taken by Add.
  Registry(std::unique_ptr<Connection> connection, size_t maxNames);
  // Makes the tables when they are missing; false (with `error`) when that fails.
  bool Open(std::string* error);

  // None when the database could not answer.
  std::optional<bool> Contains(const std::string& name);
  // The name is taken only once the transaction holding it has committed.
  AddResult Add(const std::string& name);
  std::optional<size_t> Size();
  // Takes in the names of an older registry, all or none, once for each `source`: a source
  // already taken in is not read again. Names already taken are kept once; the limit of
  // Add does not apply, so that no name registered before is lost.
  ImportResult Import(const std::string& source, const std::vector<std::string>& names);

 private:
  std::optional<StatementResult> Run(const std::string& sql, const std::vector<Parameter>& params = {});
  bool RunAll(const std::vector<std::string>& statements);
  bool Commit();
  void Rollback();
  void Report(const std::string& what);

  std::unique_ptr<Connection> connection_;
  size_t maxNames_;
  std::mutex mutex_;
};

}  // namespace nickd
