#pragma once
// What a client saw of each round, from its round log: the stage, the phases with their
// results and the avatars made. Within a phase, avatars of different owners may arrive in
// another order on another client, so they are kept as a set. (A death is logged by the
// avatar's owner only, so deaths are not part of it.)
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "scenarios/game_room.h"

namespace scenario {

struct RoundStory {
  std::string layout;                  // the stage's layout line; a round starts with its stage
  std::vector<std::string> phases;     // "wait", "ready", "play: ...", "end ..."
  std::multiset<std::string> avatars;  // "avatar zombie bot <name>", "avatar survivor player <name>"
  friend bool operator==(const RoundStory&, const RoundStory&) = default;

  bool Has(const std::string& phasePrefix) const;
  bool Ended() const { return Has("end "); }
};
void PrintTo(const RoundStory& story, std::ostream* out);

// The rounds of a client's log; lines before its first stage are not part of any.
std::vector<RoundStory> Rounds(const std::vector<RoundLine>& lines);

// Empty when `other` saw what `reference` saw: the first `whole` rounds alike in every part,
// and of the rounds after them the phases of the shorter a beginning of the longer's (a
// client that left, or that stopped a moment before the other). Otherwise what differs.
std::string Disagreement(const std::vector<RoundStory>& reference, const std::vector<RoundStory>& other, size_t whole);

}  // namespace scenario
