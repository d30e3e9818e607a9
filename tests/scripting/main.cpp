#include "platform/os/LargePages.h"
#include "scripting/ScriptingInit.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  // The heap as the program sets it up: blocks of a megabyte or more mapped on
  // their own and few arenas, so that what the server's workers freed goes back
  // to the system as it does in the program.
  qvx::MapLargeHeapBlocksAlways();
  return qvx::test::RunTests(argc, argv, qvx::initializeScripting, qvx::finalizeScripting);
}
