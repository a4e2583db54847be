#pragma once
// The registry file of older versions of horde-nickd (--data FILE): one UTF-8 name a line,
// each line ended by "\n". Its names are taken into the database once.
#include <optional>
#include <string>
#include <vector>

#include "nickd/registry.h"

namespace nickd {

// The names of the file; none (with `error`) when it cannot be read or holds a line that is
// no acceptable name. A missing file holds no names.
std::optional<std::vector<std::string>> ReadTextRegistry(const std::string& path, std::string* error);
// The names of such a file's text; none (with `error`, naming the file as `path`) when a line
// is no acceptable name.
std::optional<std::vector<std::string>> ParseTextRegistry(const std::string& text, const std::string& path,
                                                          std::string* error);

// Takes the file's names into `registry` unless that file was taken in before. The number
// of names taken in (0 when none or done before); none (with `error`) on failure, the
// file then left alone.
std::optional<size_t> ImportTextRegistry(Registry& registry, const std::string& path, std::string* error);

// The SQLite file that keeps the registry of a --data FILE given without --db: FILE with
// the extension ".sqlite" in place of its own (added, when FILE has that one already).
std::string DatabaseBeside(const std::string& textFile);

}  // namespace nickd
