#pragma once
// Opens the registry kept at a --db location (see database_url.h), its tables made.
#include <cstddef>
#include <memory>
#include <string>

#include "nickd/registry.h"

namespace nickd {

// None (with `error`, free of any password) when the database cannot be reached or set up.
std::unique_ptr<Registry> OpenRegistry(const std::string& url, size_t maxNames, std::string* error);

}  // namespace nickd
