#include "tests/support/TestMain.h"
#include "visualization/rendering/RenderInit.h"

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, qvx::initializeRender, qvx::finalizeRender); }
