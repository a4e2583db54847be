/*
 * Finds a font file by trying the configured path, HORDE_FONT, a fixed list of system paths and
 * then fontconfig. The first one that exists wins, and an empty string means that none was found.
 * The caller can replace the existence check and the fontconfig query, so the search can run
 * without the disk or a child process.
 */
#include "platform/window/font_locator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace window {
namespace {

constexpr const char* kDebianFonts[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",        "/usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Latin only: better than boxes
};

bool FileExists(const std::string& path) {
  // The error_code overload makes a failed lookup return false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// fc-match's answer for a sans font that covers Korean; a fixed command, no outside input.
std::string AskFontconfig() {
  // The format prints the bare path without a newline, so the result needs no trimming.
  FILE* pipe = popen("fc-match -f '%{file}' 'sans:lang=ko' 2>/dev/null", "r");
  if (!pipe) return {};
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

}  // namespace

std::string FindFont(const std::string& configured, const std::function<bool(const std::string&)>& existsFn,
                     const std::function<std::string()>& fontconfig) {
  auto exists = existsFn ? existsFn : FileExists;
  if (!configured.empty() && exists(configured)) return configured;
  // An unset or empty variable, or one naming no file, falls through to the next source.
  if (const char* env = std::getenv("HORDE_FONT"); env && *env && exists(env)) return env;
  for (const char* path : kDebianFonts)
    if (exists(path)) return path;
  // Reached only when nothing above matched, as the default starts a process.
  std::string asked = fontconfig ? fontconfig() : AskFontconfig();
  return !asked.empty() && exists(asked) ? asked : std::string();
}

std::string BoldFontBeside(const std::string& regular, const std::function<bool(const std::string&)>& existsFn) {
  auto exists = existsFn ? existsFn : FileExists;
  // Swaps the last "Regular" in the path: NotoSansCJK-Regular.ttc gives NotoSansCJK-Bold.ttc,
  // while DejaVuSans.ttf has no such part and yields an empty string.
  size_t at = regular.rfind("Regular");
  if (at == std::string::npos) return {};
  std::string bold = regular;
  bold.replace(at, 7, "Bold");
  return exists(bold) ? bold : std::string();
}

}  // namespace window
