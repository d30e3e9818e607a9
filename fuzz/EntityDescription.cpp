// Entity descriptions (.eNN beside a project): read by the entity model of the
// canonical 3D and plane fixture models, which builds the whole hierarchy over
// them, and walked by a view's state manager. Whatever the bytes, the build
// either gives a hierarchy or raises one of the program's exceptions; it never
// crashes, and a built hierarchy registers every entity it holds.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeProjectDir.h"
#include "tests/support/ModelFixtures.h"

namespace entity_description_fuzz {

using namespace qvx;

void BuildOver(TDataModel& AModel, const IProjectDirFileNames& AProjectDir) {
  TModel model(&AModel, &AProjectDir);
  try {
    TEntity* root = model.Root();
    // Every entity reached from the root is registered.
    std::vector<TEntity*> stack{root};
    std::size_t visits = 0;
    while (!stack.empty() && ++visits < 100000) {
      TEntity* entity = stack.back();
      stack.pop_back();
      if (entity->Idx() < 0 || entity->Idx() >= model.EntityCount()) __builtin_trap();
      if (entity->IsLeaf()) continue;
      for (TEntity* child : entity->Children()) stack.push_back(child);
    }
    TStateManager states;
    states.Initialize(&model);
    states.Visibilities().ToggleState(root, true);
    (void)model.RootName();
  } catch (const Exception&) {}
}

}  // namespace entity_description_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeDataModel(); });
  fuzz::WriteTemporaryFile("project.e00", AData, ASize);
  const test::TFakeProjectDir projectDir(fuzz::TemporaryFolder(), "project");
  {
    const auto model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*model);
    model->SetIs3D(true);
    test::FillStructureTypeLists(*model);
    entity_description_fuzz::BuildOver(*model, projectDir);
  }
  {
    const auto model = test::CreateDataModel();
    test::BuildTriangleStripModel(*model);
    test::FillStructureTypeLists(*model);
    entity_description_fuzz::BuildOver(*model, projectDir);
  }
  return 0;
}
