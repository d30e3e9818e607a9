// This program's operator new and delete: they count what the vertex merge, the k-d tree and the curves data
// allocate.
#include "tests/support/CountingAllocator.h"
