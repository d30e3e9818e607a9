// The main of every test executable: runs the GoogleTest cases between the
// initialisation and the finalisation of the target under test.
#pragma once

namespace qvx::test {

using UnitFunction = void (*)();

int RunTests(int argc, char** argv, UnitFunction initialize, UnitFunction finalize);

}  // namespace qvx::test
