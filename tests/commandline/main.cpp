#include "commands/CommandsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/TestMain.h"
#include "ui/commandline/CommandLineInit.h"

namespace {

void initialize() {
  qvx::initializeProjMgr();
  qvx::initializeCommands();
  qvx::initializeCommandLine();
}

void finalize() {
  qvx::finalizeCommandLine();
  qvx::finalizeCommands();
  qvx::finalizeProjMgr();
}

}  // namespace

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, initialize, finalize); }
