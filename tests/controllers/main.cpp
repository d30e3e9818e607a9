/*
 * Runs the controller tests through the shared runner, passing it the controllers' initialize and
 * finalize functions.
 */
#include "tests/support/TestMain.h"
#include "ui/explorer/ControllersInit.h"

int main(int argc, char** argv) {
  return qvx::test::RunTests(argc, argv, qvx::initializeControllers, qvx::finalizeControllers);
}
