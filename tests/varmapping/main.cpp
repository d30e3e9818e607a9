#include "projectdb/ProjectDBInit.h"
#include "results/varmapping/VarMappingInit.h"
#include "tests/support/TestMain.h"

namespace {
// The mapping table under test, and the project-database layer that reads the
// stored results some tests apply it to.
void InitializeUnits() {
  qvx::initializeVarMapping();
  qvx::initializeProjectDB();
}
void FinalizeUnits() {
  qvx::finalizeProjectDB();
  qvx::finalizeVarMapping();
}
}  // namespace

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, InitializeUnits, FinalizeUnits); }
