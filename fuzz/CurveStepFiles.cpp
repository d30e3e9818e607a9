// Calculation step files for curves (.cxx, .cNN, .SSS.cxx): the input is read
// as the single file of all steps, as the file of a phase and as the file of
// one step, over the two tetrahedra, into a fresh curve data with one curve
// point; the per-step load derives through a chain that asks the atomic
// provider's four hooks (the other loads derive nothing, to keep inputs fast).
// Whatever the bytes, each load answers true or false, a failed per-phase or
// per-step load tells the user why, and nothing else leaves the loader.
#include <cmath>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "loaders/resultfiles/CXXLoader.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/ResultFilesInit.h"
#include "platform/os/Prompts.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"

namespace curve_step_files_fuzz {

using namespace qvx;

// Asks the atomic provider as a chain of derived providers would.
class TAskingChain : public IRootDataProviderForCurves {
public:
  explicit TAskingChain(TAtomicCXXDataProvider& AAtomic) : FAtomic(AAtomic) {}
  bool GetScalarData(TContourType AType, double& AValue) override {
    using enum TContourType;
    switch (AType) {
      case ctUtot:
      case ctVtot:
      case ctFlowField:
      case ctXYZ: {
        TQvxPointRec v;
        if (!FAtomic.GetVectorData(AType, v)) return false;
        AValue = v.X + v.Y + v.Z;
        return true;
      }
      case ctSig: {
        TStressRec s;
        if (!FAtomic.GetStressTensorData(AType, s)) return false;
        AValue = s.Sxx;
        return true;
      }
      case ctEps: {
        TStrainRec e;
        if (!FAtomic.GetStrainTensorData(AType, e)) return false;
        AValue = e.Exx;
        return true;
      }
      default: return FAtomic.GetScalarData(AType, AValue);
    }
  }

private:
  TAtomicCXXDataProvider& FAtomic;
};

struct TState {
  std::string Single, Phase, Step;  // where the project's files of each arrangement lie
  std::unique_ptr<test::TProjectFolder> Project;
  std::unique_ptr<TProjectDir> Dir;
  std::unique_ptr<TDataModel> Model;
  std::shared_ptr<THeadlessPromptService> Prompts;
};

TState& State() {
  static TState state;
  return state;
}

}  // namespace curve_step_files_fuzz

QVX_FUZZ_TARGET(CurveStepFiles, AData, ASize) {
  using namespace qvx;
  using namespace curve_step_files_fuzz;
  TState& state = State();
  fuzz::InitializeOnce([&] {
    initializeResultFiles();
    state.Project = std::make_unique<test::TProjectFolder>(fuzz::TemporaryFolder(), "curves");
    state.Dir = std::make_unique<TProjectDir>(state.Project->ProjectFile(), "", omNormal);
    state.Model = test::CreateDataModel();
    test::BuildTwoTetrahedraModel(*state.Model);
    state.Prompts = std::make_shared<THeadlessPromptService>(false);
    SetPromptService(state.Prompts);
    state.Single = state.Dir->CXX();
    state.Phase = state.Dir->GetCNN(0);
    state.Step = state.Dir->GetXXXCXX(0, 1);
  });
  const std::string bytes(reinterpret_cast<const char*>(AData), ASize);
  test::WriteBytesFile(state.Single, bytes);
  test::WriteBytesFile(state.Phase, bytes);
  const std::string step = test::WriteBytesFile(state.Step, bytes);
  state.Prompts->ClearRequests();

  test::TFakeDataForCurves curves(*state.Model);
  curves.AddNode(1);
  TCXXLoader loader(state.Model.get(), state.Dir.get());
  const bool phaseLoaded = loader.LoadPhase(0, 1, 1, curves);
  if (phaseLoaded != state.Prompts->Requests().empty()) __builtin_trap();  // a failure says why, a success nothing
  loader.Load(curves);
  TStepData record = TStepData::Initialized();
  record.GlobalStepNr = 1;
  SetRootDataProviderForCurvesFactory(
      [](TResultData&, TAtomicCXXDataProvider& AAtomic) { return std::make_unique<TAskingChain>(AAtomic); });
  const bool stepLoaded = loader.LoadStep(step, record, curves, true);
  SetRootDataProviderForCurvesFactory(nullptr);
  if (stepLoaded != (state.Prompts->Requests().size() == (phaseLoaded ? 0u : 1u))) __builtin_trap();
  return 0;
}
