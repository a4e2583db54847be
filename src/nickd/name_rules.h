#pragma once
// Which names the registry takes.
#include <string_view>

namespace nickd {

// A name the registry accepts: valid UTF-8 of 3 to 14 UTF-16 units, without control or line
// separator characters (older registries kept one name a line) and without "[" or "]".
bool IsAcceptableName(std::string_view name);

}  // namespace nickd
