#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/VisCoreInit.h"

int main(int argc, char** argv) {
  qvx::test::QtOffscreenApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, qvx::initializeVisCore, qvx::finalizeVisCore);
}
