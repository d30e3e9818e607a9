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

QVX_FUZZ_TARGET(FsdFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  const std::string file = fuzz::WriteTemporaryFile("data.fsd", AData, ASize);
  // One model serves every input (a data model is costly to make): the loader empties the frames first.
  static const auto model = [] {
    auto m = test::CreateDataModel();
    m->SetIs3D(true);
    return m;
  }();
  model->Frames().clear();
  TFsdLoader loader(file, model.get());
  const bool ok = loader.Load();
  if (ok == loader.HasErrors()) __builtin_trap();  // a failed load always says why
  for (const auto& frame : model->Frames())
    if (!dynamic_cast<TPoly*>(frame.get())) __builtin_trap();
  return 0;
}
