// This program's operator new and delete: they count what the vertex merge allocates.
#include "tests/support/CountingAllocator.h"
