#include "materials/views/editors/IPEditors.h"
#include "objects/ObjectsInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"
#include "ui/explorer/ControllersInit.h"

namespace {
// The object layer's value readers (substitute values compare through them),
// the explorer's controllers and accessors (the model tree), then the views.
void initializeUnits() {
  qvx::initializeObjects();
  qvx::initializeControllers();
  qvx::initializeMaterialViews();
}
void finalizeUnits() {
  qvx::finalizeMaterialViews();
  qvx::finalizeControllers();
  qvx::finalizeObjects();
}
}  // namespace

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initializeUnits, finalizeUnits);
}
