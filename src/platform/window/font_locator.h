#pragma once
// Finds the font file the window draws text with: one with Latin, Hangul and kana.
#include <functional>
#include <string>

namespace window {

// The first that exists of: `configured` (a setting), $HORDE_FONT, the usual Debian paths
// of CJK-capable fonts, then what fontconfig (`fc-match`) offers for Korean; empty when
// none. `exists` and `fontconfig` are replaceable for tests.
std::string FindFont(const std::string& configured, const std::function<bool(const std::string&)>& exists = {},
                     const std::function<std::string()>& fontconfig = {});
// The bold face beside a regular one ("...-Regular.ttc" -> "...-Bold.ttc"), or empty.
std::string BoldFontBeside(const std::string& regular, const std::function<bool(const std::string&)>& exists = {});

}  // namespace window
