// The per-step files of 3D projects read by the 3D step-result loader: the first
// byte of the input chooses which file of the two tetrahedra's step 5 the rest
// replaces (0: the step file data.005, 1: the phase file data.l01, 2: the
// groundwater file data.w01; the others are the fixtures' own). A fresh model
// is then loaded with all results (structures too), with every result group,
// and the step's summary is read. Whatever the bytes, each operation either
// succeeds or reports why, and never raises.
#include <array>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/PhaseDataList.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles.h"

namespace step_results_3d_fuzz {

using namespace qvx;

constexpr std::int32_t Step = 5;
constexpr std::int32_t PhaseFile = 1;

// A fresh model as the mesh loaders leave it, with the counts the result buffers are sized from.
std::unique_ptr<TDataModel> NewModel() {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  model->GenInfo()->SetNrSoilElements(model->SoilElementList().Count());
  model->GenInfo()->SetNrNodes(model->Nodes().Count());
  model->SetCallType(TCallType::cltCalculationResults);
  model->SetStepNr(Step);
  model->SetLFile(PhaseFile);
  model->SetWFile(PhaseFile);
  model->SetShouldReadStructures(true);
  return model;
}

struct TProject {
  std::unique_ptr<test::TProjectFolder> Folder;
  std::array<std::string, 3> Files;     // step, phase and groundwater file names
  std::array<test::TBlockFileContents, 3> Fixtures;
  std::unique_ptr<TProjectDir> Dir;
};

TProject& Project() {
  static TProject project = [] {
    TProject p;
    p.Folder = std::make_unique<test::TProjectFolder>(fuzz::TemporaryFolder(), "dam");
    const auto model = NewModel();
    p.Files = {test::StepFileName(*p.Folder, Step), test::PhaseFileName(*p.Folder, PhaseFile),
               test::GroundwaterFileName(*p.Folder, PhaseFile)};
    p.Fixtures = {test::StepFile3DOf(*model, Step, PhaseFile), test::PhaseFile3DOf(*model, PhaseFile),
                  test::GroundwaterFile3DOf(*model, PhaseFile)};
    p.Dir = std::make_unique<TProjectDir>(p.Folder->ProjectFile(), "", omNormal);
    return p;
  }();
  return project;
}

}  // namespace step_results_3d_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  using namespace step_results_3d_fuzz;
  fuzz::InitializeOnce([] {
    initializeResultFiles();
    Project();
  });
  if (ASize < 1) return 0;
  TProject& project = Project();
  const std::size_t replaced = AData[0] % 3;
  for (std::size_t i = 0; i < 3; ++i)
    if (i == replaced)
      test::WriteBytesFile(project.Files[i], std::string_view(reinterpret_cast<const char*>(AData + 1), ASize - 1));
    else
      test::WriteBlockFile(project.Files[i], project.Fixtures[i]);

  const auto model = NewModel();
  // The plate's nodes take part in a tunnel contraction.
  for (const TStructure* s : model->StructureList())
    if (s->StructureType() == TStructureType::fsPlate)
      for (std::int32_t i = 0; i < s->Nodes().Count(); ++i) model->ContractionNodes().push_back(s->Nodes().Items(i).ID());
  const TResultGroupSet everyGroup = TResultGroupSet::All();
  model->SetLoadedResultGroups(everyGroup);

  // A failed operation always says why.
  TResult3DLoader loader(model.get(), project.Dir.get());
  if (loader.Load() == loader.HasErrors()) __builtin_trap();
  TResult3DLoader groups(model.get(), project.Dir.get());
  if (groups.LoadResultGroups(everyGroup) == groups.HasErrors()) __builtin_trap();
  TResult3DLoader settings(model.get(), project.Dir.get());
  settings.LoadPhaseSettings();

  TPhaseDataList phases;
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(1);
  phase->SetFirstStepNr(Step);
  phase->SetLastStepNr(Step);
  phase->SetHasResults(true);
  phases.Add(phase);
  TPhaseResults results(&phases, project.Dir.get(), false);
  if (TStepResult* step = results.GetStepResults(Step)) {
    TResult3DLoader summary(model.get(), project.Dir.get());
    if (summary.LoadStepResults(*step) == summary.HasErrors()) __builtin_trap();
  }
  return 0;
}
