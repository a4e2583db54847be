#pragma once
// The result of a round, as the master decides it and the end phase carries it.

enum class EndType { TimeOver = 0, ZombieWin = 1, HumanWin = 2, NoPlayers = 3, None = 4 };

// "TimeOver", "ZombieWin", ...; "None" for any code outside the table.
const char* EndTypeName(int code);
