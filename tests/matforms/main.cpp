#include "apps/units/Units.h"
#include "materials/views/qt/MaterialViewsQt.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"

namespace {

void initialize() {
  qvx::initializeUnits();
  qvx::initializeMaterialViewsQt();
}

void finalize() {
  qvx::finalizeMaterialViewsQt();
  qvx::finalizeUnits();
}

}  // namespace

int main(int argc, char** argv) {
  // Projects open with the framework's material file; a test that reads the classic file switches
  // USE_LEGACY_MATERIALS on for its case.
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initialize, finalize);
}
