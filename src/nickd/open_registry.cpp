/*
 * Picks the kind of connection from the parsed URL, then gives it to a Registry whose tables are
 * made before the caller receives it.
 */
#include "nickd/open_registry.h"

#include "nickd/database_url.h"
#include "nickd/postgres_connection.h"
#include "nickd/sqlite_connection.h"

namespace nickd {

std::unique_ptr<Registry> OpenRegistry(const std::string& url, size_t maxNames, std::string* error) {
  DatabaseUrl where = ParseDatabaseUrl(url);
  std::unique_ptr<Connection> connection;
  if (where.kind == DatabaseUrl::Kind::Postgres)
    connection = PostgresConnection::Open(where.target, error);
  else
    connection = SqliteConnection::Open(where.target, error);
  if (!connection) return nullptr;
  auto registry = std::make_unique<Registry>(std::move(connection), maxNames);
  // On failure the registry is destroyed here, and the connection it owns goes too.
  if (!registry->Open(error)) return nullptr;
  return registry;
}

}  // namespace nickd
