// The per-step files of 3D projects read by the 3D step-result loader: the first
// byte of the input chooses which file of the two tetrahedra's step 5 the rest
// replaces (0: the step file data.005, 1: the phase file data.l01, 2: the
// groundwater file data.w01; the others are the fixtures' own, with every
// structure block). The model holds the two tetrahedra's structures and one of
// every further structure kind; it is then loaded with all results (structures too), with every result group, its
// phase settings are read and the step's summary. Whatever the bytes, each
// operation either succeeds or reports why, and never raises.
//
// The model, its result buffers (prepared for every group) and the phase index
// are made once per process, so that an input costs the reading alone: what a
// load sets that steers the next one (call type, step, file numbers) is set
// anew for every input; values read before stay, as after any load. The phase
// settings and the step's summary read the step file alone: they are read for
// inputs that replace the step file, since for the others they would only read
// the fixture's step file again. Identifier blocks made once and messages
// recorded per input keep an input's allocations and frees balanced (see
// ObjectFuzzing.h).
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "fuzz/support/ProjectFileFuzzing.h"
#include "runtime/Streams.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles.h"
#include "tests/support/StructureResultFiles.h"

namespace step_results_3d_fuzz {

using namespace qvx;

constexpr std::int32_t Step = 5;
constexpr std::int32_t PhaseFile = 1;
constexpr std::size_t FileCount = 3;

struct TProject {
  std::unique_ptr<test::TProjectFolder> Folder;
  fuzz::TReplacedProjectFiles<FileCount> Inputs;  // the step, phase and groundwater files
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;
  TPhaseDataList Phases;
  std::unique_ptr<TPhaseResults> Results;
};

std::string BytesOf(const std::string& AFileName, const test::TBlockFileContents& AContents) {
  test::WriteBlockFile(AFileName, AContents);
  return fuzz::FileBytes(AFileName);
}

TProject& Project() {
  static TProject project;
  static const bool made = [](TProject& p) {
    p.Folder = std::make_unique<test::TProjectFolder>(fuzz::TemporaryFolder(), "dam");
    p.Model = test::CreateDataModel();
    TDataModel& model = *p.Model;
    test::BuildTwoTetrahedraModel(model);
    test::AddStructureKinds3D(model);
    // The counts the result buffers are sized from, as the general file gives them.
    model.GenInfo()->SetNrSoilElements(model.SoilElementList().Count());
    model.GenInfo()->SetNrNodes(model.Nodes().Count());
    model.SetShouldReadStructures(true);
    model.SetCallType(TCallType::cltCalculationResults);
    model.SetLoadedResultGroups(TResultGroupSet::All());
    // Room for the state-parameter counts of the soil materials.
    model.ResetStateParameterCounts();
    // The plate's nodes take part in a tunnel contraction.
    for (const TStructure* s : model.StructureList())
      if (s->StructureType() == TStructureType::fsPlate)
        for (std::int32_t i = 0; i < s->Nodes().Count(); ++i)
          model.ContractionNodes().push_back(s->Nodes().Items(i).ID());
    p.Inputs.Files = {test::StepFileName(*p.Folder, Step), test::PhaseFileName(*p.Folder, PhaseFile),
                      test::GroundwaterFileName(*p.Folder, PhaseFile)};
    // Every block the readers take, so that a replaced file meets the others' full contents.
    test::TStructureFiles files{test::StepFile3DOf(model, Step, PhaseFile), test::PhaseFile3DOf(model, PhaseFile),
                                test::GroundwaterFile3DOf(model, PhaseFile)};
    test::AddResultBlocks3D(files.Step, model);
    test::AddGroundwaterBlocks3D(files.Water, model);
    test::AddStructureBlocks3D(files, model);
    p.Inputs.Fixtures = {BytesOf(p.Inputs.Files[0], files.Step), BytesOf(p.Inputs.Files[1], files.Phase),
                         BytesOf(p.Inputs.Files[2], files.Water)};
    p.Dir = std::make_unique<TProjectDir>(p.Folder->ProjectFile(), "", omNormal);
    fuzz::AddOneStepPhase(p.Phases, Step);
    p.Results = std::make_unique<TPhaseResults>(&p.Phases, p.Dir.get(), false);
    return true;
  }(project);
  (void)made;
  return project;
}

}  // namespace step_results_3d_fuzz

QVX_FUZZ_TARGET(StepResults3D, AData, ASize) {
  using namespace qvx;
  using namespace step_results_3d_fuzz;
  fuzz::InitializeOnce([] {
    initializeResultFiles();
    fuzz::AllocateIdentifierBlocks();
    Project();
  });
  TProject& project = Project();
  if (!project.Inputs.Replace(AData, ASize)) return 0;

  // The messages a load shows are recorded for this input alone.
  const test::ScopedPrompts prompts;
  TDataModel& model = *project.Model;
  model.SetStepNr(Step);
  model.SetLFile(PhaseFile);
  model.SetWFile(PhaseFile);

  // A failed operation always says why.
  {
    TResult3DLoader loader(&model, project.Dir.get());
    if (loader.Load() == loader.HasErrors()) __builtin_trap();
  }
  {
    TResult3DLoader groups(&model, project.Dir.get());
    if (groups.LoadResultGroups(TResultGroupSet::All()) == groups.HasErrors()) __builtin_trap();
  }
  if (project.Inputs.Replaced == 0) {
    TResult3DLoader settings(&model, project.Dir.get());
    settings.LoadPhaseSettings();
  }
  if (TStepResult* step = project.Inputs.Replaced == 0 ? project.Results->GetStepResults(Step) : nullptr) {
    TResult3DLoader summary(&model, project.Dir.get());
    if (summary.LoadStepResults(*step) == summary.HasErrors()) __builtin_trap();
  }
  // The prescribed displacements a load makes belong to its step, as when the model moves to another step.
  model.GetStructureTypeList(TStructureType::fsPrediscDispl).Clear();
  model.StructureList().RemoveFromList(TStructureType::fsPrediscDispl);
  model.ResultData()->EmbeddedPileFootDataList().Clear();
  return 0;
}
