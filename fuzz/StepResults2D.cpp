// The per-step files of 2D projects read by the 2D step-result loader: the
// first byte of the input chooses which file of the triangle strip's step 5
// the rest replaces (0: the step file data.005, 1: the phase file data.l01,
// 2: the groundwater file data.w01, 3: the flow file data.N01; the others are
// the fixtures' own, which hold every block of the readers). The model is then
// loaded with all results (structures too), with every result group, and the
// step's summary is read. Whatever the bytes, each operation either succeeds or
// reports why, and never raises.
//
// The model, its result buffers and the phase index are made once per
// process, so that an input costs the reading alone: what a load sets that
// steers the next one (call type, step, file numbers) is set anew for every
// input; values read before stay, as after any load.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ProjectFileFuzzing.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result2DLoader.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "model/GenInfo.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/Streams.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/StructureResultFiles2D.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/StepResultFiles2D.h"

namespace step_results_2d_fuzz {

using namespace qvx;

constexpr std::int32_t Step = 5;
constexpr std::int32_t PhaseFile = 1;
constexpr std::size_t FileCount = 4;

struct TProject {
  std::unique_ptr<test::TProjectFolder> Folder;
  fuzz::TReplacedProjectFiles<FileCount> Inputs;  // the step, phase, groundwater and flow files
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;
  TPhaseDataList Phases;
  std::unique_ptr<TPhaseResults> Results;
};

std::string BytesOf(const std::string& AFileName, const test::TBlockFile2DContents& AContents) {
  test::WriteBlockFile(AFileName, AContents);
  return fuzz::FileBytes(AFileName);
}

TProject& Project() {
  static TProject project;
  static const bool made = [](TProject& p) {
    p.Folder = std::make_unique<test::TProjectFolder>(fuzz::TemporaryFolder(), "strip", ptQuelto2DX);
    p.Model = test::CreateDataModel();
    TDataModel& model = *p.Model;
    test::BuildTriangleStripModel(model);
    test::AddStructureKinds2D(model);
    model.GenInfo()->SetNrSideNodes(3);
    model.GenInfo()->SetNrSoilElements(model.SoilElementList().Count());
    model.GenInfo()->SetNrNodes(model.Nodes().Count());
    model.SetShouldReadStructures(true);
    model.SetCallType(TCallType::cltCalculationResults);
    model.SetLoadedResultGroups(TResultGroupSet::All());
    p.Inputs.Files = {test::StepFileName(*p.Folder, Step), test::PhaseFileName(*p.Folder, PhaseFile),
                      test::GroundwaterFileName(*p.Folder, PhaseFile), test::FlowFileName(*p.Folder, PhaseFile)};
    // The files that are not replaced hold every block of the readers.
    test::TBlockFile2DContents step = test::StepFile2DOf(model, Step, PhaseFile);
    test::AddResultBlocks2D(step, model);
    test::TBlockFile2DContents water = test::GroundwaterFile2DOf(model, PhaseFile);
    test::AddGroundwaterBlocks2D(water, model);
    test::TBlockFile2DContents phase = test::PhaseFile2DOf(model, PhaseFile);
    test::AddStructureBlocks2D(step, phase, water, model);
    p.Inputs.Fixtures = {BytesOf(p.Inputs.Files[0], step), BytesOf(p.Inputs.Files[1], phase),
                         BytesOf(p.Inputs.Files[2], water),
                         BytesOf(p.Inputs.Files[3], test::FlowFile2DOf(model, PhaseFile))};
    p.Dir = std::make_unique<TProjectDir>(p.Folder->ProjectFile(), "", omNormal);
    fuzz::AddOneStepPhase(p.Phases, Step);
    p.Results = std::make_unique<TPhaseResults>(&p.Phases, p.Dir.get(), false);
    return true;
  }(project);
  (void)made;
  return project;
}

}  // namespace step_results_2d_fuzz

QVX_FUZZ_TARGET(StepResults2D, AData, ASize) {
  using namespace qvx;
  using namespace step_results_2d_fuzz;
  fuzz::InitializeOnce([] {
    initializeResultFiles();
    Project();
  });
  TProject& project = Project();
  if (!project.Inputs.Replace(AData, ASize)) return 0;

  TDataModel& model = *project.Model;
  model.SetStepNr(Step);
  model.SetLFile(PhaseFile);
  model.SetWFile(PhaseFile);
  model.SetNStep(PhaseFile);

  // The project's folder is resolved once for the input's operations, as a
  // loading task does for its work.
  const TCaseInsensitiveLookupScope lookups;
  // A failed operation always says why.
  {
    TResult2DLoader loader(&model, project.Dir.get());
    if (loader.Load() == loader.HasErrors()) __builtin_trap();
  }
  {
    TResult2DLoader groups(&model, project.Dir.get());
    if (groups.LoadResultGroups(TResultGroupSet::All()) == groups.HasErrors()) __builtin_trap();
  }
  if (TStepResult* step = project.Results->GetStepResults(Step)) {
    TResult2DLoader summary(&model, project.Dir.get());
    if (summary.LoadStepResults(*step) == summary.HasErrors()) __builtin_trap();
  }
  return 0;
}
