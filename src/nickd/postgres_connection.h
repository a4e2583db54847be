#pragma once
// The registry in a PostgreSQL database, reached through a connection URL; several
// horde-nickd processes may share it. A lost connection is made again at the next statement.
#include <memory>
#include <string>

#include "nickd/connection.h"

typedef struct pg_conn PGconn;

namespace nickd {

class PostgresConnection : public Connection {
 public:
  // None (with `error`, free of the password) when the server cannot be reached.
  static std::unique_ptr<PostgresConnection> Open(const std::string& url, std::string* error);
  ~PostgresConnection() override;

  std::optional<StatementResult> Run(const std::string& sql, const std::vector<Parameter>& params) override;
  std::string Error() const override { return error_; }
  const Dialect& Sql() const override;

 private:
  PostgresConnection(PGconn* connection, std::string url) : connection_(connection), url_(std::move(url)) {}
  bool Usable();
  bool Reconnect();
  void Fail();

  PGconn* connection_;
  std::string url_;
  std::string error_;
  // Whether the last statement left no transaction open.
  bool idle_ = true;
};

}  // namespace nickd
