// The phase selection of a curve: the listed phases, the clipboard text and
// the rules of spectrum charts (dynamic, contiguous, one time step), which
// leave the curve unchanged when they refuse the marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/curves/PhaseSelection.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace phase_selection_test {

using enum TGraphType;

// One row of a phase table, filled by position: {2, 1, 0.01, true, true} is phase 2 after phase 1,
// step 0.01, enabled and dynamic. Swapping the two integers or the two flags still compiles, so
// keep the field order.
struct TPhaseSpec {
  std::int32_t Nr;
  std::int32_t Parent;
  double TimeStep;
  bool Enabled;
  bool IsDyn;
};

// A chart of the type whose one curve has the phases, named "Phase <nr>".
struct PhaseChart {
  TGraph Graph{nullptr, TProjectType::ptQuelto3DComplete};
  TCurve* Curve = nullptr;
  PhaseChart(TGraphType AType, const std::vector<TPhaseSpec>& APhases) {
    Graph.SetGraphType(AType);
    Curve = &Graph.AddCurve();
    for (const TPhaseSpec& spec : APhases) {
      auto phase = std::make_unique<TPhase>();
      phase->PhaseNr = spec.Nr;
      phase->ParentPhaseNr = spec.Parent;
      phase->PhaseTimeStepInSeconds = spec.TimeStep;
      phase->Enabled = spec.Enabled;
      phase->IsDyn = spec.IsDyn;
      phase->Name = "Phase " + std::to_string(spec.Nr);
      Curve->Phases().push_back(std::move(phase));
    }
  }
  // Reads the flags from the curve itself, in curve order and with the unlisted phases, so a test
  // sees what Accept really wrote.
  std::vector<bool> Enabled() const {
    std::vector<bool> enabled;
    for (const auto& phase : Curve->Phases()) enabled.push_back(phase->Enabled);
    return enabled;
  }
};

TEST(PhaseSelection, ListsThePhasesWithANumberAndCopiesThemAsText) {
  PhaseChart chart(gtNormal, {{0, -1, 0, true, false}, {-1, 0, 0, true, false}, {1, 0, 0, false, false}});
  TPhaseSelectionModel model(chart.Graph, 0);
  model.Fill();
  ASSERT_EQ(model.Lines().size(), 2u);
  EXPECT_EQ(model.Lines()[1].Name, "Phase 1");
  // Each line is the mark as 1 or 0, a tab, the name and a CR LF.
  EXPECT_EQ(model.ClipboardText(), "1\tPhase 0\r\n0\tPhase 1\r\n");
  model.SelectAll();
  EXPECT_EQ(model.ClipboardText(), "1\tPhase 0\r\n1\tPhase 1\r\n");
  // The marks go to the listed phases in order; the unlisted entry keeps its flag.
  model.DeselectAll();
  model.SetChecked(1, true);
  EXPECT_EQ(model.Accept(), "");
  EXPECT_TRUE(model.PhasesChanged());
  EXPECT_EQ(chart.Enabled(), (std::vector<bool>{false, true, true}));
  // The same marks again change nothing.
  EXPECT_EQ(model.Accept(), "");
  // The answer concerns the latest Accept only; the change made by the first one no longer counts.
  EXPECT_FALSE(model.PhasesChanged());
  // The bound is the two listed lines, not the three phases of the curve.
  EXPECT_THROW(model.SetChecked(2, true), ERangeError);
  EXPECT_THROW(TPhaseSelectionModel(chart.Graph, 1), EListError);
  PhaseChart none(gtNormal, {});
  TPhaseSelectionModel empty(none.Graph, *none.Curve);
  empty.Fill();
  // Without phases the text is still one line break, not an empty string.
  EXPECT_EQ(empty.ClipboardText(), "\r\n");
}

TEST(PhaseSelection, SpectrumChartsNeedDynamicContiguousPhasesOfOneTimeStep) {
  struct TCase {
    const char* Name;
    TGraphType Type;
    std::vector<TPhaseSpec> Phases;
    std::string Expected;
  };
  const std::string dynamic = "The selected phases should be dynamic";
  const std::string contiguous = "The selected phases should be contiguous";
  const std::string timeStep = "The selected phases should have the same time step";
  // Only enabled phases are judged: with 3 disabled, 4 follows 2 but has parent 3, so the chain
  // breaks, while steps of 0.01 and 0.02 pass when both phases are off. Steps are compared with a
  // tolerance, as a difference of 1e-13 passes.
  const std::vector<TCase> cases = {
      {"Arias takes static phases", gtArias, {{1, 0, 0, true, false}, {2, 1, 0, true, false}}, ""},
      {"DRF takes static phases", gtDRF, {{1, 0, 0, true, false}}, ""},
      {"PSA refuses a static phase", gtPSA, {{1, 0, 0.01, true, false}}, dynamic},
      {"phase 4's parent is 3, not 2",
       gtFourierPower,
       {{2, 1, 0.01, true, true}, {3, 2, 0.01, false, true}, {4, 3, 0.01, true, true}},
       contiguous},
      {"steps within 1e-13", gtAmplification, {{1, 0, 0.01, true, true}, {2, 1, 0.01 + 1e-13, true, true}}, ""},
      {"0.01 against 0.02", gtFourierAmplitude, {{1, 0, 0.01, true, true}, {2, 1, 0.02, true, true}}, timeStep},
      {"none enabled", gtPSA, {{1, 0, 0.01, false, false}, {2, 1, 0.02, false, false}}, ""},
      {"the unlisted entries count too", gtPSA, {{-1, 0, 0.01, true, false}}, dynamic},
  };
  for (const TCase& c : cases) {
    PhaseChart chart(c.Type, c.Phases);
    // The check reads the flags on the curve directly, without a selection model, which is why an
    // entry numbered -1 can be refused here.
    EXPECT_EQ(CheckPhaseSelection(*chart.Curve, c.Type), c.Expected) << c.Name;
  }
}

TEST(PhaseSelection, ARefusedSelectionLeavesTheCurveAndUncheckingAllIsAccepted) {
  // Both phases are dynamic and 2 follows 1, so the time step is the only rule that enabling phase
  // 2 can break.
  PhaseChart chart(gtPSA, {{1, 0, 0.01, true, true}, {2, 1, 0.02, false, true}});
  TPhaseSelectionModel model(chart.Graph, *chart.Curve);
  model.Fill();
  model.SetChecked(1, true);
  EXPECT_EQ(model.Accept(), "The selected phases should have the same time step");
  EXPECT_FALSE(model.PhasesChanged());
  EXPECT_EQ(chart.Enabled(), (std::vector<bool>{true, false}));
  // Clears phase 1 as well, and an empty selection breaks no rule even on a spectrum chart, so
  // this time the marks reach the curve.
  model.DeselectAll();
  EXPECT_EQ(model.Accept(), "");
  EXPECT_EQ(chart.Enabled(), (std::vector<bool>{false, false}));
}

}  // namespace phase_selection_test
}  // namespace qvx
