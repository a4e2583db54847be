/*
 * Turns the command line into an Options value and holds the help text. The arguments are read
 * once from left to right, and an option that takes a value consumes the next argument too. The
 * first bad argument ends the parse with a message and no options; a repeated option overwrites
 * its earlier value.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {
// Succeeds only if the whole text is a number that fits the type: "12" passes, while "12x", an
// empty text and an overflowing number fail.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

const char* Usage() {
  return "usage: horde [options]\n"
         "  --headless        run without a window, on a simulated clock\n"
         "  --seconds N       stop after N simulated seconds, as fast as the CPU allows; such a run\n"
         "                    plays offline (a clock racing ahead cannot keep time with a server)\n"
         "  --seed S          seed of the random generator (a whole number), for repeatable runs;\n"
         "                    without it every start draws a new one (logged at start-up)\n"
         "  --profile DIR     keep settings and the profile in DIR instead of $XDG_DATA_HOME/horde\n"
         "  --lang ko|en|ja   the device language (default: from LC_ALL, LC_MESSAGES or LANG)\n"
         "  --settings FILE   deployment settings to use instead of assets/settings.cfg\n"
         "  --autoplay        play unattended as a user would: choose a nickname, press Start\n"
         "                    and play round after round (a survivor picks up, throws and\n"
         "                    heals); each phase and result is logged\n"
         "  --help            this text\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Steps the loop's index past the value it returns. When there is none it sets the error
    // itself, so callers write their own message only if a value was present. A following option
    // is taken as the value too.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later still fails the whole line.
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      auto v = value();
      double s = 0;
      // The finite check is needed because from_chars also reads "inf" and "nan". Zero is accepted
      // and ends a run before its first frame.
      if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s < 0) {
        if (v) error = "--seconds takes a number of seconds, not \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      auto v = value();
      uint64_t seed = 0;
      // The type is unsigned, so a minus sign is refused rather than wrapped round to a large
      // seed.
      if (!v || !ParseNumber(*v, seed)) {
        if (v) error = "--seed takes a whole number, not \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--profile") {
      auto v = value();
      if (!v || v->empty()) {
        if (v) error = "--profile takes a folder";
        return std::nullopt;
      }
      o.profileDir = *v;
    } else if (a == "--lang") {
      auto v = value();
      if (!v || (*v != "ko" && *v != "en" && *v != "ja")) {
        if (v) error = "--lang takes ko, en or ja, not \"" + std::string(*v) + "\"";
        return std::nullopt;
      }
      o.language = *v;
    } else if (a == "--settings") {
      auto v = value();
      if (!v) return std::nullopt;
      o.settingsFile = *v;
    } else {
      error = "unknown option \"" + std::string(a) + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
