#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/scene/SceneInit.h"

namespace {

// Plot pictures are painted by the visualization core's Qt side.
void initializeUnits() {
  qvx::initializeScene();
  qvx::initializeVisCoreQt();
}

void finalizeUnits() {
  qvx::finalizeVisCoreQt();
  qvx::finalizeScene();
}

}  // namespace

int main(int argc, char** argv) {
  qvx::test::QtOffscreenApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initializeUnits, finalizeUnits);
}
