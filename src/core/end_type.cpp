/*
 * Turns a round's result code into a fixed name; 4 and unknown codes such as -1 both give "None",
 * never null.
 */
#include "core/end_type.h"

const char* EndTypeName(int code) {
  switch (code) {
    case static_cast<int>(EndType::TimeOver):
      return "TimeOver";
    case static_cast<int>(EndType::ZombieWin):
      return "ZombieWin";
    case static_cast<int>(EndType::HumanWin):
      return "HumanWin";
    case static_cast<int>(EndType::NoPlayers):
      return "NoPlayers";
    default:
      return "None";
  }
}
