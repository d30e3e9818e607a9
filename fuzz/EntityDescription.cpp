// Entity descriptions (.eNN beside a project): read by the entity model of the
// canonical 3D and plane fixture models, which builds the whole hierarchy over
// them, and walked by a view's state manager. Whatever the bytes, the build
// either gives a hierarchy or raises one of the program's exceptions; it never
// crashes, a built hierarchy registers every entity it holds, and the fixture
// models (built once per process) come out of every input as they went in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Enum.h"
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

// What the entity model must leave as it found it in the data model it reads:
// the mesh's and the structures' counts, the lists by structure type, the
// clusters, the dimension, the phase and the step.
std::vector<std::int64_t> Fingerprint(TDataModel& AModel) {
  std::vector<std::int64_t> values{AModel.Is3D(),
                                   AModel.PhaseNr(),
                                   AModel.StepNr(),
                                   AModel.Nodes().Count(),
                                   AModel.SoilElementList().Count(),
                                   AModel.StressPoints().Count(),
                                   AModel.StructureList().Count(),
                                   AModel.Clusters().Count()};
  for (std::size_t type = 0; type < EnumCount<TStructureType>(); ++type)
    values.push_back(AModel.GetStructureTypeList(static_cast<TStructureType>(type)).Count());
  for (const TStructure* structure : AModel.StructureList()) values.push_back(structure->NrStressPoints());
  return values;
}

// A fixture data model, built once: the entity model only reads the data model
// it is built over (its entities are adapters, its registry and states are its
// own), so every input meets the model as if it ran alone. The fingerprint
// checks that after each build.
struct TFixtureModel {
  std::unique_ptr<TDataModel> Model;
  std::vector<std::int64_t> Built;

  explicit TFixtureModel(std::unique_ptr<TDataModel> AModel) : Model(std::move(AModel)), Built(Fingerprint(*Model)) {}
  void BuildOver(const IProjectDirFileNames& AProjectDir) {
    entity_description_fuzz::BuildOver(*Model, AProjectDir);
    if (Fingerprint(*Model) != Built) __builtin_trap();
  }
};

std::unique_ptr<TDataModel> Tetrahedra() {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  model->SetIs3D(true);
  test::FillStructureTypeLists(*model);
  return model;
}

std::unique_ptr<TDataModel> Strip() {
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model);
  test::FillStructureTypeLists(*model);
  return model;
}

std::vector<TFixtureModel>& FixtureModels() {
  static std::vector<TFixtureModel> models = [] {
    std::vector<TFixtureModel> both;
    both.emplace_back(Tetrahedra());
    both.emplace_back(Strip());
    return both;
  }();
  return models;
}

}  // namespace entity_description_fuzz

QVX_FUZZ_TARGET(EntityDescription, AData, ASize) {
  using namespace qvx;
  using namespace entity_description_fuzz;
  fuzz::InitializeOnce([] {
    initializeDataModel();
    FixtureModels();
  });
  fuzz::WriteTemporaryFile("project.e00", AData, ASize);
  const test::TFakeProjectDir projectDir(fuzz::TemporaryFolder(), "project");
  for (TFixtureModel& fixture : FixtureModels()) fixture.BuildOver(projectDir);
  return 0;
}
