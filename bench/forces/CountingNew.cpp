// This program's operator new and delete: they count what the diagram items keep.
#include "tests/support/CountingAllocator.h"
