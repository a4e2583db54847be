#pragma once
// Where the registry is kept, as given with --db: a postgresql:// (or postgres://) connection
// URL, or else the path of an SQLite file. A URL may hold a password: logs show it only
// through the masking helpers here.
#include <string>
#include <vector>

namespace nickd {

struct DatabaseUrl {
  enum class Kind { Sqlite, Postgres };
  Kind kind;
  std::string target;  // the file path, or the URL as given
};

DatabaseUrl ParseDatabaseUrl(const std::string& text);

// The URL with each password in it (in the user part or a "password" query parameter)
// replaced by "***".
std::string MaskPassword(const std::string& url);

// `text` (a database's error message, say) with each password of `url` replaced by "***",
// in its written form and its percent-decoded form.
std::string RedactPassword(std::string text, const std::string& url);

}  // namespace nickd
