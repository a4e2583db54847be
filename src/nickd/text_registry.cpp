/*
 * Reads a text file of names, one per line, and hands them to the registry as a single import.
 * ImportTextRegistry goes through ReadTextRegistry and ParseTextRegistry, so one unacceptable line
 * stops the import before the registry is touched.
 */
#include "nickd/text_registry.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "names/nickname_text.h"

namespace nickd {

std::optional<std::vector<std::string>> ReadTextRegistry(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Asked only after opening failed, to tell a missing file, which is an empty registry, from
    // one that exists but cannot be opened.
    if (!std::filesystem::exists(path)) return std::vector<std::string>{};
    *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  return ParseTextRegistry(text.str(), path, error);
}

std::optional<std::vector<std::string>> ParseTextRegistry(const std::string& text, const std::string& path,
                                                          std::string* error) {
  std::vector<std::string> names;
  std::istringstream in(text);
  std::string line;
  // Counts from 1 for the error message. A last line without "\n" is read like the others.
  for (size_t number = 1; std::getline(in, line); ++number) {
    if (!nickname_text::IsAcceptable(line)) {
      *error = path + " line " + std::to_string(number) + " holds no acceptable name";
      return std::nullopt;
    }
    names.push_back(line);
  }
  return names;
}

std::optional<size_t> ImportTextRegistry(Registry& registry, const std::string& path, std::string* error) {
  // Returns before the registry is called, so a missing file is not recorded as imported and can
  // still be taken in later.
  if (!std::filesystem::exists(path)) return 0;
  std::optional<std::vector<std::string>> names = ReadTextRegistry(path, error);
  if (!names) return std::nullopt;
  // Named by where it lies, so that another working directory does not take it in again.
  std::error_code ignored;
  // On an error this overload returns an empty path instead of throwing; the path as given then
  // serves as the name.
  std::string source = std::filesystem::weakly_canonical(path, ignored).string();
  switch (registry.Import(source.empty() ? path : source, *names)) {
    case Registry::ImportResult::Imported:
      return names->size();
    case Registry::ImportResult::AlreadyImported:
      return 0;
    case Registry::ImportResult::StoreFailed:
      break;
  }
  *error = "cannot take the names of " + path + " into the database";
  return std::nullopt;
}

std::string DatabaseBeside(const std::string& textFile) {
  std::filesystem::path database(textFile);
  // "names.txt" and "names" both give "names.sqlite", while "names.sqlite" gives
  // "names.sqlite.sqlite", so the database never takes the text file's own path.
  if (database.extension() == ".sqlite") return textFile + ".sqlite";
  return database.replace_extension(".sqlite").string();
}

}  // namespace nickd
