// This program's operator new and delete: they count what the builds allocate.
#include "tests/support/CountingAllocator.h"
