#include "core/CoreInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"
#include "ui/shell/qt/ShellQtInit.h"

namespace {

void initialize() {
  qvx::initializeCore();
  qvx::initializeShellQt();
}

void finalize() {
  qvx::finalizeShellQt();
  qvx::finalizeCore();
}

}  // namespace

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initialize, finalize);
}
