// Input block files (.inp): read by the input file loader into a fresh data
// model. Whatever the bytes, the load either succeeds or reports why, and
// never raises.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/INPLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(InputFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  const std::string file = fuzz::WriteTemporaryFile("project.inp", AData, ASize);
  for (const bool is3D : {false, true}) {
    const auto model = test::CreateDataModel();
    model->SetIs3D(is3D);
    TINPLoader loader(file, model.get());
    const bool ok = loader.Load();
    if (ok == loader.HasErrors()) __builtin_trap();  // a failed load always says why
  }
  return 0;
}
