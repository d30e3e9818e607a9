/*
 * Runs the Qt canvas tests, handing the runner paired setup and teardown functions.
 */
#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/core/qt/QtImageCanvas.h"

namespace {

void initializeUnits() {
  qvx::initializeVisCore();
  qvx::initializeVisCoreQt();
}

void finalizeUnits() {
  // Reverse order of initializeUnits: the Qt part goes first.
  qvx::finalizeVisCoreQt();
  qvx::finalizeVisCore();
}

}  // namespace

int main(int argc, char** argv) {
  // Declared before the run because Qt fonts need a living application object.
  qvx::test::QtOffscreenApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initializeUnits, finalizeUnits);
}
