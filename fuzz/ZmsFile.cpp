// General and mesh files of 3D projects (.zin, .zms): the input is the general
// file's length as four bytes (little-endian; its highest bit set reads without
// structures), the general file, then the mesh file. Both are read by their
// loaders into a fresh 3D model of a generated mesh (so that fixities and load
// values are read too); when the mesh loads, the structures handed over are built.
// Whatever the bytes, each load either succeeds or reports why, and never raises.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/ZinLoader.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/ModelFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  if (ASize < 4) return 0;
  std::uint32_t header = 0;
  std::memcpy(&header, AData, 4);
  const bool structures = (header & 0x80000000u) == 0;
  const std::uint32_t zinSize = header & 0x7FFFFFFFu;
  AData += 4;
  ASize -= 4;
  if (zinSize > ASize) return 0;
  const std::string zin = fuzz::WriteTemporaryFile("data.zin", AData, zinSize);
  const std::string zms = fuzz::WriteTemporaryFile("data.zms", AData + zinSize, ASize - zinSize);
  {
    const auto model = test::CreateDataModel();
    model->SetIs3D(true);
    model->SetCallType(TCallType::cltGeneratedMesh);
    model->SetShouldReadStructures(structures);
    TZinLoader zinLoader(zin, model.get());
    const bool zinLoaded = zinLoader.Load();
    if (zinLoaded == zinLoader.HasErrors()) __builtin_trap();  // a failed load always says why
    if (!zinLoaded) return 0;
    TZmsLoader zmsLoader(zms, model.get());
    const bool zmsLoaded = zmsLoader.Load();
    if (zmsLoaded == zmsLoader.HasErrors()) __builtin_trap();
    if (!zmsLoaded) return 0;
    try {
      model->InitializeStructuralElements();
    } catch (const Exception&) {  // arrays shorter than their counts promise
    }
  }
  return 0;
}
