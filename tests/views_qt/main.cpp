#include <unistd.h>

#include <string>

#include "project/manager/ProjMgrInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  // A channel for the input program's requests of this test program alone.
  qputenv("QVX_INPUT_SERVER", ("qvx-test-input-" + std::to_string(getpid())).c_str());
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, qvx::initializeProjMgr, qvx::finalizeProjMgr);
}
