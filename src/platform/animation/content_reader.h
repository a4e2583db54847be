#pragma once
// Reading the animation content in the line format of platform/content_lines.h, with the
// refusals logged under the file's name.
#include <sstream>
#include <string>
#include <string_view>

#include "platform/content_lines.h"
#include "platform/engine.h"

namespace animation::content {

using content_lines::StatementReader;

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
