#pragma once
// The local rules of a nickname: its length in UTF-16 units, the markup brackets it may not
// hold and the profanity check. None of them asks the registry.
#include <cstddef>
#include <string>

namespace nickname {

constexpr size_t kMinUnits = 3;
constexpr size_t kMaxUnits = 14;

// The length in UTF-16 units; a malformed byte counts as one unit.
size_t Units(const std::string& name);
// "[" or "]" would make the name markup in labels; malformed UTF-8 would reach the registry
// and every other player as it is. Both are refused.
bool HasForbiddenText(const std::string& name);
// The profanity filter's contains-check with the hub's LangManager.BWL languages (none when
// there is no hub: the filter then answers clean).
bool IsProfane(const std::string& name);

}  // namespace nickname
