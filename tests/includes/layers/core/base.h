#pragma once
// The bottom area includes only itself and the platform.
#include "core/other.h"
#include "platform/engine.h"
