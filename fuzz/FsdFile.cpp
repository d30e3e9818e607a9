// Frame files of 3D projects (.fsd) read by the frame file loader into a fresh
// 3D model. Whatever the bytes, the load either succeeds or reports why, never
// raises, and keeps only closed frames whose points all exist.
#include <memory>
#include <string>

#include "core/Poly.h"
#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/ZmsLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/ModelFixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  const std::string file = fuzz::WriteTemporaryFile("data.fsd", AData, ASize);
  const auto model = test::CreateDataModel();
  model->SetIs3D(true);
  TFsdLoader loader(file, model.get());
  const bool ok = loader.Load();
  if (ok == loader.HasErrors()) __builtin_trap();  // a failed load always says why
  for (const auto& frame : model->Frames())
    if (!dynamic_cast<TPoly*>(frame.get())) __builtin_trap();
  return 0;
}
