// Block files (input, mesh, material and result files), binary or text form:
// opened in each cache mode and walked whole (every block, value and string);
// a file that opens is saved in the binary form and must read back the same.
// Opened again as the files of calculated results are, refusing the values no
// calculation writes: the check of every value and the walk raise the refusal
// (or another clear error), and a file the check passes is walked without one.
#include <string>

#include "core/CoreInit.h"
#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "loaders/BlockFile.h"
#include "tests/support/BlockFiles.h"

QVX_FUZZ_TARGET(BlockFile, AData, ASize) {
  using namespace qvx;
  using namespace qvx::test;
  fuzz::InitializeOnce([] { initializeCore(); });
  const std::string path = fuzz::WriteTemporaryFile("input.bin", AData, ASize);
  const TCacheMode modes[] = {cmInMemory, cmCacheOnDemand, cmNoCache};
  for (const TCacheMode mode : modes) {
    try {
      TBinaryFile file(path, mode, imIndexOnDemand);
      WalkBlocks(file.Blocks());
      if (mode != cmInMemory) continue;
      const std::string copy = fuzz::TemporaryFolder() + "copy.bin";
      file.SaveAsBinary(copy, true);
      TBinaryFile again(copy, cmInMemory, imFullIndex);
      if (!SameBlocks(file.Blocks(), again.Blocks())) __builtin_trap();  // what is written reads back the same
    } catch (const Exception&) {}
    try {
      TBinaryFile judged(path, mode, imIndexOnDemand);
      judged.RefuseValuesNoWriterMakes();
      judged.CheckFloatValues();
      WalkBlocks(judged.Blocks());
    } catch (const Exception&) {}
  }
  return 0;
}
