#include "project/ProjectEnvironmentDefinitions.h"
#include "tests/support/TestMain.h"

int main(int argc, char** argv) {
  return qvx::test::RunTests(argc, argv, qvx::InitializeProjectEnvironmentTexts, [] {});
}
