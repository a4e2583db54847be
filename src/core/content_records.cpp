/*
 * Reads content records by passing the text and the caller's reader to the platform's statement
 * reader, then logs the refusal if there is one. The field helpers take words from the record's
 * stream in order, each continuing where the last one stopped.
 */
#include "core/content_records.h"

#include "platform/content_lines.h"

namespace content {

bool Refuse(const char* file, int line, const std::string& why) {
  engine::LogError(file, ", line ", line, ": ", why);
  return false;
}

bool ReadRecords(std::string_view text, const char* file, const RecordReader& read) {
  auto refused = content_lines::ReadStatements(text, read);
  // No refusal means the whole text was read.
  if (!refused) return true;
  // The bare marker is replaced by a message quoting the refused text.
  if (refused->why == kUnreadable) refused->why = "unreadable line \"" + refused->text + "\"";
  return Refuse(file, refused->line, refused->why);
}

// On failure v may already be partly overwritten, so callers should not use it then.
bool ReadVec3(std::istringstream& in, engine::Vec3& v) { return static_cast<bool>(in >> v.x >> v.y >> v.z); }

bool Expect(std::istringstream& in, const char* word) {
  std::string got;
  return in >> got && got == word;
}

bool ReadVec3(std::istringstream& in, const char* word, engine::Vec3& v) { return Expect(in, word) && ReadVec3(in, v); }

bool ReadFlag(std::istringstream& in, const char* word, bool& flag) {
  int v = 0;
  if (!(Expect(in, word) && in >> v) || (v != 0 && v != 1)) return false;
  flag = v == 1;
  return true;
}

bool AtEnd(std::istringstream& in) {
  // A word that is found is consumed, so this check belongs after the last field.
  std::string rest;
  return !(in >> rest);
}

}  // namespace content
