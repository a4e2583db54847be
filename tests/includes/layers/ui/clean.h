#pragma once
// Down the order and within the area: nothing to refuse.
#include <string>

#include "core/base.h"
#include "names/nickname_text.h"
#include "platform/network.h"
#include "ui/planted_up.h"
#include "local.h"
