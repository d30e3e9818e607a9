// A stand-in for the project-database library that exports every entry point
// the program binds except nextGlobalResult, for the binding's loading tests.
// The entry points do nothing: binding fails before any is called.
#include "platform/tabulon/TabulonEntryPoints.h"

// The left-out name is exported under another name, which nobody looks for.
#define nextGlobalResult stand_in_left_out_nextGlobalResult

#define STAND_IN_ENTRY(name) \
  extern "C" __attribute__((visibility("default"))) void name() {}
TABULON_ENTRY_POINTS(STAND_IN_ENTRY)
