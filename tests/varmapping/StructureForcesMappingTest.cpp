// The structure-force contour types of the result-file loaders against the full
// mapping table: the program checks them at start, and a gap must fail here
// rather than stop the program for a user.
#include <gtest/gtest.h>

#include "loaders/resultfiles/ResultFilesInit.h"
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"

using namespace qvx;

namespace structure_forces_mapping_test {

TEST(StructureForcesMapping, EveryRegisteredPairIsMapped) {
  initializeResultFiles();
  EXPECT_NO_THROW(TStructureForcesContourTypeRegistry::CheckMappedContourTypes());
  EXPECT_EQ(
      TStructureForcesContourTypeRegistry::GetContourType(TStructureForcesResultType::rtN, TStructureType::fsBeam),
      TContourType::ct3DAnchorForce);
  finalizeResultFiles();
}

}  // namespace structure_forces_mapping_test
