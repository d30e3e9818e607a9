#include "commands/CommandsInit.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/TestMain.h"
#include "ui/commandline/CommandLineInit.h"

namespace {

void initialize() {
  qvx::initializeProjMgr();
  qvx::initializeCommands();
  qvx::initializeCommandLine();
  // The material lists join the lists autocompletion offers.
  qvx::initializeMaterialFramework();
}

void finalize() {
  qvx::finalizeMaterialFramework();
  qvx::finalizeCommandLine();
  qvx::finalizeCommands();
  qvx::finalizeProjMgr();
}

}  // namespace

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, initialize, finalize); }
