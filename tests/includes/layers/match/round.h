#pragma once
#include "ui/clean.h"
