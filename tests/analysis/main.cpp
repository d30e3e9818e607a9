/*
 * Starts the shared test runner with the scene's initialize and finalize functions.
 */
#include "tests/support/TestMain.h"
#include "visualization/scene/SceneInit.h"

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, qvx::initializeScene, qvx::finalizeScene); }
