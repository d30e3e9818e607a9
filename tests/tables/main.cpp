/*
 * Runs the table tests between the analysis module's initialization and finalization.
 */
#include "features/analysis/AnalysisInit.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  return qvx::test::RunTests(argc, argv, qvx::initializeAnalysis, qvx::finalizeAnalysis);
}
