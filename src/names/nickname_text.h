#pragma once
// Which texts can be a nickname: the one rule of the game's local check and of the registry
// (horde-nickd), so that the game never accepts a name the registry would refuse.
#include <cstddef>
#include <string_view>

namespace nickname_text {

constexpr size_t kMinUnits = 3;
constexpr size_t kMaxUnits = 14;

// The length in UTF-16 units; a malformed byte counts as one unit.
size_t Units(std::string_view name);
// What no nickname may hold: "[" or "]" (markup in every label that shows it), control and
// line separator characters (older registries kept one name a line), format characters such
// as the zero-width ones (invisible, they make look-alike names), and malformed UTF-8 (it
// would reach the registry and every other player as it is); nor may a name be nothing but
// white space. True also for the empty name.
bool HasForbiddenText(std::string_view name);
// A name of kMinUnits to kMaxUnits units with nothing forbidden in it.
bool IsAcceptable(std::string_view name);

}  // namespace nickname_text
