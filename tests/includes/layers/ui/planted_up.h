#pragma once
// Up the order, directly and by climbing out of the folder.
#include "match/round.h"
#include "../match/round.h"
