#include "apps/headless/HeadlessPicture.h"
#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  // Projects open with the framework's material file, as the program opens them; a test
  // that reads the classic file switches USE_LEGACY_MATERIALS on for its case.
  // Pictures are painted with Qt without a display, as the program paints them.
  qvx::THeadlessGui gui;
  return qvx::test::RunTests(argc, argv, qvx::initializeUnits, qvx::finalizeUnits);
}
