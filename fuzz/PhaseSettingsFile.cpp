// Phase settings files (.SF4, .sNN) read by their loader into a fresh model.
// Whatever the bytes, the load either succeeds or reports why, never raises,
// and the solver read is always one the program knows.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/SF4Loader.h"
#include "model/CalcInfo.h"
#include "model/datamodel/DataModelInit.h"
#include "runtime/Enum.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(PhaseSettingsFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  const std::string file = fuzz::WriteTemporaryFile("data.SF4", AData, ASize);
  // One model serves every input (a data model is costly to make): the loader
  // only overwrites values of the calculation information.
  static const auto model = test::CreateDataModel();
  TSF4Loader loader(file, model.get());
  const bool ok = loader.Load();
  if (ok == loader.HasErrors()) __builtin_trap();  // a failed load always says why
  if (static_cast<std::size_t>(model->CalcInfo()->SolverType()) >= EnumCount<TSolverType>()) __builtin_trap();
  return 0;
}
