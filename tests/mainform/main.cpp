#include <unistd.h>

#include <string>

#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  // A channel for the input program's requests of this test program alone.
  qputenv("QVX_INPUT_SERVER", ("qvx-test-input-" + std::to_string(getpid())).c_str());
  // Projects open with the framework's material file, as the program opens them; a test that reads the
  // classic file switches USE_LEGACY_MATERIALS on for its case.
  qvx::SetHiddenSetting("USE_LEGACY_MATERIALS", false);
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, qvx::initializeUnits, qvx::finalizeUnits);
}
