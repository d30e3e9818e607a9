/*
 * Hands the visualization core's start and finish functions to the shared test runner.
 */
#include "tests/support/TestMain.h"
#include "visualization/core/VisCoreInit.h"

int main(int argc, char** argv) {
  return qvx::test::RunTests(argc, argv, qvx::initializeVisCore, qvx::finalizeVisCore);
}
