#pragma once
// The local rules of a nickname: the registry's own rule of which texts can be a name (length
// in UTF-16 units, forbidden characters; see names/nickname_text.h) and the profanity check.
// None of them asks the registry.
#include <string>

#include "names/nickname_text.h"

namespace nickname {

using nickname_text::HasForbiddenText;
using nickname_text::kMaxUnits;
using nickname_text::kMinUnits;
using nickname_text::Units;

// The profanity filter's contains-check with the hub's LangManager.BWL languages (none when
// there is no hub: the filter then answers clean).
bool IsProfane(const std::string& name);

}  // namespace nickname
