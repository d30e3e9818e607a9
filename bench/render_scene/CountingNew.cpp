// This program's operator new and delete: they count what the renderers retain.
#include "tests/support/CountingAllocator.h"
