/*
 * Turns a sprite name into the colours and measures of a surface, then adapts that surface to a
 * pressed or disabled state. SurfaceFor tries the exact names first, then the prefixes, and falls
 * back to a colour hashed from the name, so a lookup cannot fail. InLook works on its own copy of
 * the surface, which leaves the table entries untouched. No state is kept between calls: the
 * tables are constants, and the same name gives the same surface each time.
 */
#include "platform/window/theme.h"

#include <algorithm>
#include <cstdint>

namespace window {
namespace {

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFFC83D has the bytes 255, 200 and 61, which
// become 1.0, about 0.784 and about 0.239.
constexpr widgets::Color Hex(uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

constexpr widgets::Color kNone{0, 0, 0, 0};
constexpr widgets::Color kInk = Hex(0x2B1D3A);  // the pictures' outline colour

// Equal top and bottom with zeros elsewhere make Surface::Flat() true, so the surface counts as
// one plain rectangle. A Backdrop with two different colours does not.
constexpr Surface Plain(widgets::Color c) { return {c, c, kNone, 0, 0, 0, 0}; }
constexpr Surface Backdrop(uint32_t top, uint32_t bottom) { return {Hex(top), Hex(bottom), kNone, 0, 0, 0, 0}; }

struct Entry {
  std::string_view name;
  Surface surface;
};

// {top, bottom, rim, radius, rim width, shadow, gloss}
constexpr Entry kSurfaces[] = {
    {"", {Hex(0x56608A), Hex(0x3C4470), Hex(0x1E2244), 12, 2, 6, 0.15f}},
    {"black", Plain({0, 0, 0, 1})},
    {"dialog_shade", Plain({0.04f, 0.02f, 0.10f, 0.55f})},
    {"button", {Hex(0xFFC83D), Hex(0xF0771C), Hex(0x8A3B0A), 14, 3, 8, 0.35f}},
    {"window_back", {Hex(0x4056A1), Hex(0x232B63), Hex(0x10133A), 22, 4, 18, 0.12f}},
    {"dialog_back", {Hex(0x4F66BA), Hex(0x2C3478), Hex(0x12153A), 20, 4, 18, 0.14f}},
    {"top_back", {Hex(0x28376E, 0.95f), Hex(0x161D44, 0.95f), kNone, 0, 0, 10, 0}},
    {"loby_back", Backdrop(0x2E9BE0, 0x1C3A84)},
    {"timer_back", {Hex(0x232B58, 0.92f), Hex(0x12163A, 0.92f), Hex(0xFFFFFF, 0.35f), kRound, 2, 6, 0.1f}},
    {"status_back", {Hex(0x232B58, 0.92f), Hex(0x12163A, 0.92f), Hex(0xFFFFFF, 0.35f), 18, 2, 10, 0.1f}},
    {"list_back", {Hex(0x1B2248, 0.88f), Hex(0x131836, 0.88f), Hex(0x6A7CD0, 0.8f), 14, 2, 8, 0}},
    {"input_back", {Hex(0x161B3C), Hex(0x262F62), Hex(0x7084E0), 12, 2, 0, 0}},
    {"bar_back", {Hex(0x11152E), Hex(0x2A3160), Hex(0x0A0C1E), kRound, 2, 0, 0}},
    {"bar_fill", {Hex(0xFFE270), Hex(0xF5A020), kNone, kRound, 0, 0, 0.4f}},
    {"hp_fill", {Hex(0xFF7A7A), Hex(0xD0242C), kNone, kRound, 0, 0, 0.4f}},
    {"exp_fill", {Hex(0x86E8FF), Hex(0x2A86FF), kNone, kRound, 0, 0, 0.4f}},
    {"check_back", {Hex(0xF4F6FF), Hex(0xC6CEEA), kInk, 10, 3, 4, 0}},
    {"scroll_thumb", {Hex(0xD4DBF5), Hex(0x8C98C8), kNone, kRound, 0, 0, 0.3f}},
    {"cooldown_fill", {Hex(0x0A0C18, 0.62f), Hex(0x0A0C18, 0.62f), kNone, 14, 0, 0, 0}},
    {"stick_pad", {Hex(0xFFFFFF, 0.20f), Hex(0xFFFFFF, 0.08f), Hex(0xFFFFFF, 0.45f), kRound, 3, 0, 0}},
    {"stick_knob", {Hex(0xF4F6FF), Hex(0xAAB4D8), kInk, kRound, 3, 6, 0.45f}},
    {"highlight", {Hex(0xFFFFFF, 0.22f), Hex(0xFFFFFF, 0.12f), kNone, 14, 0, 0, 0}},
    {"ad_back", Backdrop(0x241447, 0x0B0718)},
    {"ad_close", {Hex(0xFF8A8A), Hex(0xD62839), Hex(0x5A0A14), kRound, 3, 8, 0.35f}},
    {"list_item", {Hex(0x2E3A7A), Hex(0x222B5E), Hex(0x6A7CD0), 8, 2, 0, 0}},
};

// Families by prefix: the start scene's logo stands on a dark backdrop while it loads.
constexpr Entry kPrefixes[] = {
    {"Logo/", Plain(Hex(0x140C26))},
};

// Hashes the name and spends one byte of the hash on each of red, green and blue. The body fades
// to 70% of that colour and the rim is 40% of it, so the three always match.
Surface FromName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Maps a byte to 0.35..0.80: 0 gives 0.35 and 255 gives 0.80, which keeps derived colours away
  // from black and white.
  auto part = [&](int shift) { return 0.35f + 0.45f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
  widgets::Color top{part(0), part(8), part(16), 1};
  widgets::Color bottom{top.r * 0.7f, top.g * 0.7f, top.b * 0.7f, 1};
  return {top, bottom, {top.r * 0.4f, top.g * 0.4f, top.b * 0.4f, 1}, 12, 2, 6, 0.2f};
}

widgets::Color Scaled(widgets::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Brightness y is a weighted sum whose weights add up to 1, then squeezed into 0.35..0.75. White
// gives v = 0.75 and a blue of 0.81, a slightly cool grey. Alpha is kept, so a missing rim stays
// missing.
widgets::Color Grey(widgets::Color c) {
  float y = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  float v = 0.35f + 0.4f * y;
  return {v, v, std::min(1.0f, v * 1.08f), c.a};
}

}  // namespace

Surface SurfaceFor(std::string_view name) {
  for (const Entry& e : kSurfaces)
    if (e.name == name) return e.surface;
  // For a name shorter than the prefix, substr returns the whole name, which then simply fails to
  // match.
  for (const Entry& e : kPrefixes)
    if (name.substr(0, e.name.size()) == e.name) return e.surface;
  return FromName(name);
}

Surface InLook(Surface s, Look look) {
  switch (look) {
    case Look::Normal:
      break;
    case Look::Pressed:
      // Pushed in: darker, lit from below, lying flat on the screen.
      s = {Scaled(s.bottom, 0.85f), Scaled(s.top, 0.85f), s.rim, s.radius, s.rimWidth, 0, s.gloss * 0.3f};
      break;
    case Look::Disabled:
      s = {Grey(s.top), Grey(s.bottom), Grey(s.rim), s.radius, s.rimWidth, s.shadow * 0.5f, 0};
      break;
  }
  return s;
}

}  // namespace window
