#include "features/analysis/AnalysisInit.h"
#include "tests/support/QtWidgetsApplication.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  qvx::test::QtWidgetsApplication application(argc, argv);
  // The dialogs keep their placements in the registry: never the user's own here.
  qvx::test::ScopedRegistry registry;
  return qvx::test::RunTests(argc, argv, qvx::initializeAnalysis, qvx::finalizeAnalysis);
}
