#pragma once
// The records of the game's content files of assets/ (stage pieces, character looks), in the
// line format of platform/content_lines.h. docs/content.md describes each file's records.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace content {

// Reads one record: its first word and the rest of the line. Returns why the line is refused,
// kUnreadable when it is simply not a record of the file, or "" when it is taken.
using RecordReader = std::function<std::string(const std::string& word, std::istringstream& rest)>;
inline const std::string kUnreadable = "unreadable";

// Reads every record of `text` in order. At the first refused line it logs
// "<file>, line N: <why>" and returns false.
bool ReadRecords(std::string_view text, const char* file, const RecordReader& read);
// Logs "<file>, line N: <why>" (line 0: the file as a whole) and returns false.
bool Refuse(const char* file, int line, const std::string& why);

// Field readers: each false when the next words are not what it reads.
bool ReadVec3(std::istringstream& in, engine::Vec3& v);
// The keyword `word`, then what follows it.
bool Expect(std::istringstream& in, const char* word);
bool ReadVec3(std::istringstream& in, const char* word, engine::Vec3& v);
// The keyword `word`, then 0 or 1.
bool ReadFlag(std::istringstream& in, const char* word, bool& flag);
// Nothing left on the line.
bool AtEnd(std::istringstream& in);

}  // namespace content
