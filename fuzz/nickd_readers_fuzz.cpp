// What horde-nickd reads from its command line: the --db location and the --data text file
// of older versions. The first byte picks one, the rest is its text.
//   --db     an SQLite path or a PostgreSQL URL; a URL with a password is masked, and a
//            message that quotes it is redacted
//   --data   one acceptable name a line: read whole, or refused naming a line
#include <cstdint>
#include <string>

#include "fuzz_world.h"
#include "names/nickname_text.h"
#include "nickd/database_url.h"
#include "nickd/text_registry.h"

namespace {

using fuzzing::Check;

void DatabaseUrl(const std::string& text) {
  const nickd::DatabaseUrl where = nickd::ParseDatabaseUrl(text);
  if (where.kind == nickd::DatabaseUrl::Kind::Sqlite) {
    Check(where.target == text, "a path is taken as it is");
    return;
  }
  // A URL that masking leaves alone holds no password, and a message quoting it is left alone.
  const std::string message = "could not connect to " + text;
  if (nickd::MaskPassword(text) == text)
    Check(nickd::RedactPassword(message, text) == message, "nothing is redacted where there is no password");
  else
    Check(nickd::RedactPassword(text, text) != text, "a URL with a password is redacted in a message");
}

void TextRegistry(const std::string& text) {
  std::string error;
  auto names = nickd::ParseTextRegistry(text, "fuzz.txt", &error);
  if (!names) {
    Check(error.find("fuzz.txt line ") == 0, "a refusal names the line");
    return;
  }
  std::string again;
  for (const std::string& name : *names) {
    Check(nickname_text::IsAcceptable(name), "only acceptable names are read");
    again += name + "\n";
  }
  Check(again == text || again == text + "\n", "the names are the file's lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    DatabaseUrl(text);
  else
    TextRegistry(text);
  return 0;
}
