#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  // Projects open with the framework's material file, as the program opens them.
  qvx::SetHiddenSetting("USE_LEGACY_MATERIALS", false);
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, qvx::initializeUnits, qvx::finalizeUnits);
}
