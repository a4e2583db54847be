/*
 * Turns a client's round log into RoundStory values and finds the first difference between two
 * clients' lists. Rounds starts a story at each layout line and files the phase and avatar lines
 * that follow under it. Disagreement compares two such lists by position, so round k of one client
 * is held against round k of the other. Lines are recognised by their prefix alone, so a change in
 * the log's wording changes what counts as a round, a phase or an avatar.
 */
#include "scenarios/loss/round_story.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace scenario {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool IsPhase(const std::string& line) {
  // "wait" and "ready" must be the whole line; play and end lines carry details after the prefix,
  // which stay in the story and so take part in the comparison.
  return line == "wait" || line == "ready" || StartsWith(line, "play: ") || StartsWith(line, "end ");
}

bool IsAvatarMade(const std::string& line) {
  for (const char* side : {"avatar zombie ", "avatar survivor "})
    for (const char* kind : {"bot ", "player "})
      if (StartsWith(line, std::string(side) + kind)) return true;
  return false;
}

std::string Print(const RoundStory& story) {
  std::ostringstream out;
  PrintTo(story, &out);
  return out.str();
}

}  // namespace

bool RoundStory::Has(const std::string& phasePrefix) const {
  return std::any_of(phases.begin(), phases.end(), [&](const std::string& p) { return StartsWith(p, phasePrefix); });
}

void PrintTo(const RoundStory& story, std::ostream* out) {
  *out << "{" << story.layout.substr(0, 40) << (story.layout.size() > 40 ? "..." : "") << " |";
  for (const auto& p : story.phases) *out << " " << p << ";";
  *out << " " << story.avatars.size() << " avatars}";
}

std::vector<RoundStory> Rounds(const std::vector<RoundLine>& lines) {
  std::vector<RoundStory> rounds;
  for (const RoundLine& line : lines) {
    if (StartsWith(line.text, "layout ")) {
      rounds.push_back({line.text, {}, {}});
      continue;
    }
    // Also keeps back() below from being called on an empty vector.
    if (rounds.empty()) continue;
    RoundStory& round = rounds.back();
    if (IsPhase(line.text))
      round.phases.push_back(line.text);
    else if (IsAvatarMade(line.text))
      round.avatars.insert(line.text);
  }
  return rounds;
}

std::string Disagreement(const std::vector<RoundStory>& reference, const std::vector<RoundStory>& other, size_t whole) {
  std::ostringstream out;
  for (size_t k = 0; k < whole; ++k) {
    // A whole round must be present on both sides, so a list that is too short is itself a
    // difference.
    if (k >= reference.size() || k >= other.size()) {
      out << "round " << k << " missing: " << reference.size() << " and " << other.size() << " rounds seen";
      return out.str();
    }
    if (!(reference[k] == other[k])) {
      out << "round " << k << ": " << Print(reference[k]) << " against " << Print(other[k]);
      return out.str();
    }
  }
  // Only rounds that both lists hold are compared here. Avatars are left out, as a round still
  // running may not show the same set on both sides yet.
  for (size_t k = whole; k < std::min(reference.size(), other.size()); ++k) {
    const auto& a = reference[k].phases;
    const auto& b = other[k].phases;
    // With phases {wait, ready} against {wait, ready, play: ...}, n is 2 and the first two agree,
    // so the rounds count as alike.
    size_t n = std::min(a.size(), b.size());
    if (reference[k].layout != other[k].layout || !std::equal(a.begin(), a.begin() + static_cast<long>(n), b.begin())) {
      out << "round " << k << " (partly seen): " << Print(reference[k]) << " against " << Print(other[k]);
      return out.str();
    }
  }
  return "";
}

}  // namespace scenario
