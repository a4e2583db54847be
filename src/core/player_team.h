#pragma once
// The side of a player or avatar.
enum class PlayerTeam { None = 0, Human = 1, Zombie = 2, Dead = 3 };
