#pragma once
// The line format of the animation content: one statement a line, blank-separated words in
// the classic locale, blank lines and '#' lines skipped. A statement reader returns why it
// refuses the line, or "" when it takes it.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace animation::content {

using StatementReader = std::function<std::string(const std::string& word, std::istringstream& rest)>;

// False (logged as "animation/<file>, line N: why") at the first refused line; line 0 is the
// file as a whole (a check after the last line).
bool ReadStatements(std::string_view text, const std::string& file, const StatementReader& read);
bool Refuse(const std::string& file, int line, const std::string& why);

// The keyword, then a value of the type; false when the words are not that.
bool Keyword(std::istringstream& in, const char* word);
bool Number(std::istringstream& in, const char* word, float& out);
bool Vector(std::istringstream& in, const char* word, engine::Vec3& out);
bool NothingLeft(std::istringstream& in);

}  // namespace animation::content
