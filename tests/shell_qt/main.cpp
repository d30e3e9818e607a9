#include "storage/StorageInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"
#include "ui/shell/qt/ShellQtInit.h"

namespace {

// The storage (the dialogs remember their defaults in settings files), then the shell.
void initialize() {
  qvx::initializeStorage();
  qvx::initializeShellQt();
}

void finalize() {
  qvx::finalizeShellQt();
  qvx::finalizeStorage();
}

}  // namespace

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initialize, finalize);
}
