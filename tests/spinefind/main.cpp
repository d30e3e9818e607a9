/*
 * Hands the command line to RunTests and returns its result as the exit code.
 */
#include "tests/support/TestMain.h"

int main(int argc, char** argv) { return qvx::test::RunTests(argc, argv, nullptr, nullptr); }
