// This program's operator new and delete: they count what the plot records allocate.
#include "tests/support/CountingAllocator.h"
