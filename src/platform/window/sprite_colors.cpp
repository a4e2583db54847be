/*
 * Turns a sprite name into a fixed colour in three steps: an exact table, a table of prefixes, and
 * last a colour computed from a hash of the name. The first match wins, so an exact entry
 * overrides its family. The lookup keeps no state, and a name gives the same colour at each call.
 */
#include "platform/window/sprite_colors.h"

#include <cstdint>

namespace window {
namespace {

// In kExact the name must match as a whole; in kPrefix it is only the beginning of the sprite
// name.
struct Entry {
  std::string_view name;
  widgets::Color color;
};

// Exact names first.
constexpr Entry kExact[] = {
    {"black", {0, 0, 0, 1}},
    {"button", {0.22f, 0.42f, 0.70f, 1}},
    {"window_back", {0.11f, 0.13f, 0.19f, 1}},
    {"dialog_back", {0.17f, 0.20f, 0.29f, 1}},
    {"dialog_shade", {0, 0, 0, 0.45f}},
    {"top_back", {0.07f, 0.09f, 0.13f, 1}},
    {"loby_back", {0.12f, 0.14f, 0.20f, 1}},
    {"timer_back", {0.07f, 0.09f, 0.13f, 1}},
    {"status_back", {0.07f, 0.09f, 0.13f, 1}},
    {"bar_back", {0.18f, 0.19f, 0.22f, 1}},
    {"input_back", {0.24f, 0.26f, 0.32f, 1}},
    {"check_back", {0.32f, 0.34f, 0.40f, 1}},
    {"check", {0.35f, 0.85f, 0.42f, 1}},
    {"exp_fill", {0.30f, 0.70f, 1.00f, 1}},
    {"hp_fill", {0.85f, 0.22f, 0.20f, 1}},
    {"bar_fill", {0.95f, 0.75f, 0.20f, 1}},
    {"scroll_thumb", {0.60f, 0.62f, 0.70f, 1}},
    {"coin", {1.00f, 0.80f, 0.10f, 1}},
    {"spinner", {0.90f, 0.90f, 0.90f, 1}},
    {"icon_zombie", {0.42f, 0.72f, 0.30f, 1}},
    {"icon_human", {0.92f, 0.76f, 0.56f, 1}},
    {"icon_sound", {0.80f, 0.82f, 0.92f, 1}},
    {"icon_music", {0.80f, 0.82f, 0.92f, 1}},
    {"stick_pad", {0.20f, 0.22f, 0.28f, 0.6f}},
    {"stick_knob", {0.70f, 0.74f, 0.85f, 0.9f}},
    {"cooldown_fill", {0.05f, 0.06f, 0.08f, 0.6f}},
    {"", {0.34f, 0.37f, 0.45f, 1}},
};

// Then families by prefix.
constexpr Entry kPrefix[] = {
    {"loby_button_", {0.20f, 0.48f, 0.66f, 1}},
    {"server", {0.28f, 0.38f, 0.55f, 1}},
    {"channel", {0.28f, 0.38f, 0.55f, 1}},
    {"shop_", {0.56f, 0.40f, 0.24f, 1}},
    {"Logo/", {0.05f, 0.05f, 0.07f, 1}},
};

widgets::Color FromName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Maps one byte of the hash to 0.25 to 0.60, so no channel is near black or white; a byte of 51
  // gives 0.25 + 0.35 * 0.2 = 0.32.
  auto part = [&](int shift) { return 0.25f + 0.35f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
  return {part(0), part(8), part(16), 1};
}

}  // namespace

widgets::Color SpriteBaseColor(std::string_view name) {
  for (const Entry& e : kExact)
    if (e.name == name) return e.color;
  // Table order decides between prefixes, so a longer prefix must stand before a shorter one that
  // it begins with.
  for (const Entry& e : kPrefix)
    if (name.substr(0, e.name.size()) == e.name) return e.color;
  return FromName(name);
}

}  // namespace window
