#include "nickd/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string_view>

#include "nickd/database_url.h"

namespace nickd {
namespace {

// Names are UTF-8 whatever the server's default; the notices of tables that exist already
// ("... already exists, skipping") are no news.
bool Prepare(PGconn* connection) {
  if (PQstatus(connection) != CONNECTION_OK || PQsetClientEncoding(connection, "UTF8") != 0) return false;
  PGresult* set = PQexec(connection, "SET client_min_messages = warning");
  bool ok = PQresultStatus(set) == PGRES_COMMAND_OK;
  PQclear(set);
  return ok;
}

// A failure of the connection rather than of the statement: found by libpq itself (no
// SQLSTATE), a connection exception (class 08) or the server shutting down (57P).
bool LostConnection(PGconn* connection, const PGresult* answer) {
  if (PQstatus(connection) != CONNECTION_OK) return true;
  if (PQresultStatus(answer) != PGRES_FATAL_ERROR) return false;
  const char* state = PQresultErrorField(answer, PG_DIAG_SQLSTATE);
  return !state || std::string_view(state).starts_with("08") || std::string_view(state).starts_with("57P");
}

}  // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& url, std::string* error) {
  PGconn* raw = PQconnectdb(url.c_str());
  if (!raw) {
    *error = "out of memory";
    return nullptr;
  }
  std::unique_ptr<PostgresConnection> connection(new PostgresConnection(raw, url));
  if (!Prepare(raw)) {
    connection->Fail();
    *error = "cannot connect to " + MaskPassword(url) + ": " + connection->Error();
    return nullptr;
  }
  return connection;
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

const Dialect& PostgresConnection::Sql() const {
  // The lock on the row of the count makes writers wait for one another; tables are made
  // under a lock of the transaction so that processes starting together do not race.
  static const Dialect dialect{"BEGIN", " FOR UPDATE", "SELECT pg_advisory_xact_lock(7562100)"};
  return dialect;
}

void PostgresConnection::Fail() { error_ = RedactPassword(PQerrorMessage(connection_), url_); }

bool PostgresConnection::Usable() {
  if (PQstatus(connection_) == CONNECTION_OK) return true;
  // A new connection would run the rest of a transaction outside it: fail this statement;
  // the rollback that follows connects again.
  if (!idle_) {
    idle_ = true;
    error_ = "the connection to the database was lost inside a transaction";
    return false;
  }
  return Reconnect();
}

bool PostgresConnection::Reconnect() {
  PQreset(connection_);
  if (Prepare(connection_)) return true;
  Fail();
  return false;
}

std::optional<StatementResult> PostgresConnection::Run(const std::string& sql, const std::vector<Parameter>& params) {
  if (!Usable()) return std::nullopt;
  std::vector<std::string> texts;
  for (const Parameter& p : params)
    texts.push_back(std::holds_alternative<long long>(p) ? std::to_string(std::get<long long>(p))
                                                         : std::get<std::string>(p));
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& t : texts) {
    values.push_back(t.c_str());
    lengths.push_back(static_cast<int>(t.size()));
  }
  auto exec = [&] {
    return PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                        lengths.data(), nullptr, 0);
  };
  bool wasIdle = idle_;
  PGresult* answer = exec();
  // A connection found dead outside a transaction (the server restarted, say) is made again
  // and the statement sent once more: outside a transaction the registry only begins one
  // or reads, which no lost answer can have half done.
  if (wasIdle && LostConnection(connection_, answer)) {
    PQclear(answer);
    if (!Reconnect()) return std::nullopt;
    answer = exec();
  }
  ExecStatusType status = PQresultStatus(answer);
  // A lost connection took its transaction with it; the caller's rollback connects again.
  idle_ = LostConnection(connection_, answer) || PQtransactionStatus(connection_) == PQTRANS_IDLE;
  std::optional<StatementResult> result;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    result.emplace();
    result->changedRows = std::atoll(PQcmdTuples(answer));
    if (status == PGRES_TUPLES_OK && PQntuples(answer) > 0 && PQnfields(answer) > 0 && !PQgetisnull(answer, 0, 0))
      result->firstValue = std::atoll(PQgetvalue(answer, 0, 0));
  } else {
    error_ = RedactPassword(answer ? PQresultErrorMessage(answer) : PQerrorMessage(connection_), url_);
  }
  PQclear(answer);
  return result;
}

}  // namespace nickd
