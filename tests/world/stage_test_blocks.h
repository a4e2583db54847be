#pragma once
// Small stage pieces for the tests, in the content file's format: piece 1 is 10 wide with a
// way down, piece 2 is 8 wide with its plate 0.25 up and no way down, piece 0 the roof.
#include <string>

#include "platform/engine.h"
#include "world/stage_resources.h"

inline constexpr const char* kTestPieces = R"(
# test pieces
piece 0 0
part Left -5 0.5 0
part Right 5 0.5 0
part DownFloor 0 0.5 0
end
piece 0 1
part Left -5 0 0
part Right 5 0 0
part DownFloor 1 0 0
box DownFloor Land Untagged 0 -0.25 0 2 0.5 4
part Down 1 0 0
box Down Default Obj_Ladder 0 -1.5 0 1 3 1 trigger
spawn 2 0.5 0
end
piece 0 2
part Left -4 0.25 0
part Right 4 0.25 0
part DownFloor 0 0.25 0
end
ladder 0
part Ladder 0 0 0
end
)";

// Every piece 1 to 50 of type 0 like the documented layout example: anchors at x -5 and 5, plates at 0;
// odd pieces have a way down.
inline std::string UniformTestPieces() {
  std::string text = "piece 0 0\npart Left -5 0.5 0\npart Right 5 0.5 0\npart DownFloor 0 0.5 0\nend\n";
  for (int n = 1; n < 51; ++n) {
    text += "piece 0 " + std::to_string(n) + "\npart Left -5 0 0\npart Right 5 0 0\npart DownFloor 0 0 0\n";
    if (n % 2) text += "part Down 0 0 0\n";
    text += "end\n";
  }
  return text;
}
