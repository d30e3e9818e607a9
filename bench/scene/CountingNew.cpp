// This program's operator new and delete: they count what a scene build retains.
#include "tests/support/CountingAllocator.h"
