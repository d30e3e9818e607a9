/*
 * Runs the widget tests inside one application object, which outlives their widgets.
 */
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(
      argc, argv, [] {}, [] {});
}
