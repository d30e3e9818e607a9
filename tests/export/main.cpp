#include "projectdb/ProjectDBInit.h"
#include "results/varmapping/VarMappingInit.h"
#include "tests/support/TestMain.h"

namespace {
// The units of result arrays come from the result-variable mapping table.
void initialize() {
  qvx::initializeProjectDB();
  qvx::initializeVarMapping();
}
void finalize() {
  qvx::finalizeVarMapping();
  qvx::finalizeProjectDB();
}
}  // namespace

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, initialize, finalize); }
