#include "commands/CommandsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "scripting/ScriptingInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/TestMain.h"
#include "ui/commandline/CommandLineInit.h"
#include "ui/commandline/qt/CommandLineQtInit.h"

namespace {

void initialize() {
  qvx::initializeProjMgr();
  qvx::initializeCommands();
  qvx::initializeCommandLine();
  qvx::initializeCommandLineQt();
  qvx::initializeScripting();
}

void finalize() {
  qvx::finalizeScripting();
  qvx::finalizeCommandLineQt();
  qvx::finalizeCommandLine();
  qvx::finalizeCommands();
  qvx::finalizeProjMgr();
}

}  // namespace

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  return qvx::test::RunTests(argc, argv, initialize, finalize);
}
