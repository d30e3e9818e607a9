// The menus the report catalogue fills: the entry tree lives in the
// visualization core (visualization/core/MenuEntry.h), where the windows that
// implement it can reach it.
#pragma once

#include "visualization/core/MenuEntry.h"
