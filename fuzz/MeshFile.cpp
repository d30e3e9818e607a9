// Mesh block files (.msh): read by the mesh file loader into a fresh data
// model whose general information is that of the fixtures' plane strip (the
// model the seeds were written from), once with structures and once without.
// Whatever the bytes, the load either succeeds or reports why, and never raises.
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/MshLoader.h"
#include "model/datamodel/DataModelInit.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/ModelFixtures.h"

QVX_FUZZ_TARGET(MeshFile, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  static const test::TMeshFileContents counts = [] {
    const auto strip = test::CreateDataModel();
    test::BuildTriangleStripModel(*strip);
    return test::MeshFileOf(*strip);
  }();
  const std::string file = fuzz::WriteTemporaryFile("project.msh", AData, ASize);
  for (const bool structures : {true, false}) {
    const auto model = test::CreateDataModel();
    test::SetMeshCounts(*model, counts);
    model->SetShouldReadStructures(structures);
    TMshLoader loader(file, model.get());
    const bool ok = loader.Load();
    if (ok == loader.HasErrors()) __builtin_trap();  // a failed load always says why
  }
  return 0;
}
