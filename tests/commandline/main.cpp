/*
 * Runs the tests between setting up and tearing down the units they use: RunTests receives both
 * functions, and finalize takes the units down in the reverse of initialize's order, so a later
 * one ends before those set up earlier.
 */
#include "commands/CommandsInit.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/AutoCompleteNamespace.h"
#include "tests/support/TestMain.h"
#include "ui/commandline/CommandLineInit.h"

namespace {

void initialize() {
  qvx::initializeProjMgr();
  qvx::initializeCommands();
  qvx::initializeCommandLine();
  // The material lists join the lists autocompletion offers.
  qvx::test::initializeAutoCompleteNamespaceUnits();
}

void finalize() {
  qvx::test::finalizeAutoCompleteNamespaceUnits();
  qvx::finalizeCommandLine();
  qvx::finalizeCommands();
  qvx::finalizeProjMgr();
}

}  // namespace

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, initialize, finalize); }
