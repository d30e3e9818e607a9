// Charts for tests: one chart of every graph type, each with two curves over
// the sample's three phases (MakeSampleCurve), settings that differ from the
// defaults, and a cross-section curves chart whose state holds a step with a
// ring, a T-joint and a reversed pair (arranged). SampleChartList puts all of
// them on disk in a list that counts as loaded.
//
//   TGraphList list(model.get(), TProjectType::ptQuelto3DComplete);
//   test::FillSampleChartList(list, *model);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/paths/CsCurvesConnection.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "runtime/Enum.h"
#include "tests/support/CsCurveFixtures.h"
#include "tests/support/CurveFixtures.h"

namespace qvx::test {

// A preview picture of a few bytes, different per chart.
inline std::vector<std::uint8_t> SamplePreview(std::int32_t AChart) {
  const std::string svg = "<svg n=\"" + std::to_string(AChart) + "\"/>";
  return {svg.begin(), svg.end()};
}

// Settings of every kind away from their defaults (the chart's own number AChart).
inline void SetSampleSettings(TGraph& AGraph, std::int32_t AChart) {
  TGraphSettingsFlags& f = AGraph.SettingsFlags;
  f.XLin = false;
  f.YAutoScale = false;
  f.XMin = -1.5;
  f.XMax = 12.25;
  f.YMin = 0.001;
  f.YMax = 1.5e7;
  f.VerGrid = false;
  f.Orthonormal = true;
  f.YFlip = true;
  f.GridStyle = 3;
  f.GridCol = 0x808080;
  f.XAxis = 1;
  f.YAxis = 2;
  f.SpecType = TSpecType::stPeriod;
  f.Is3D = true;
  f.LegendWidth = 120;
  f.ChartNo = AChart;
  f.IsAriasCurveInPercentage = true;
  f.GeneralInfoFlags.Model = 1;
  f.GeneralInfoFlags.Elements = 2;
  f.GeneralInfoFlags.XAccel = 0.25;
  f.GeneralInfoFlags.YAccel = -9.81;
  f.GeneralInfoFlags.DynLoadSystem = 3;
  f.GeneralInfoFlags.unLength = 1;
  f.GeneralInfoFlags.unForce = 2;
  f.GeneralInfoFlags.unTime = 3;
  TGraphSettingsStrings& s = AGraph.SettingsStrings;
  s.ChartTitle = "Chart " + std::to_string(AChart);
  s.XLabel = "Step";
  s.YLabel = "u_x# ü";
  s.XUnit = "-";
  s.YUnit = "m";
  s.GeneralInfoStrings = {"User", "Company", "Title", "Comments", "m", "kN", "day", "K", "t", "kJ", "kW"};
  AGraph.ShowLegend = false;
  AGraph.ShowLegendInChart = true;
  AGraph.LegendPosX = 0.25;
  AGraph.LegendPosY = 0.75;
  AGraph.PSAEndTime = 4.5;
}

// Two sample curves added to AGraph the way the chart hands them out.
inline void AddSampleCurves(TGraph& AGraph, TDataModel& AModel) {
  for (int i = 0; i < 2; ++i) {
    TCurve& curve = AGraph.AddCurve();
    std::unique_ptr<TCurve> sample = MakeSampleCurve(AModel);
    curve.Points = sample->Points;
    curve.SetNumSteps(sample->NumSteps());
    curve.SetNumActiveSteps(sample->NumActiveSteps());
    for (const auto& phase : sample->Phases()) curve.Phases().push_back(std::make_unique<TPhase>(*phase));
    curve.PointX().Assign(sample->PointX());
    curve.PointY().Assign(sample->PointY());
    curve.PointZ().Assign(sample->PointZ());
    curve.SetDataOrigin(TCurveDataOrigin::cdoVistar);
  }
}

// The arranged ring, T-joint and reversed pair as one step of a cross-section chart.
inline void FillSampleCsCurves(TGraph& AGraph) {
  auto* state = static_cast<TCsCurveGraphState*>(AGraph.SpecificGraphTypeState(TGraphType::gtCrossSectionCurves));
  state->SetLineVariableMode(TLineVariableMode::lvmAngle);
  TCrossSectionCurvesData& data = state->CrossSectionCurvesData();
  data.CrossSectionGeometries = CsCurvesRingTJointReversedPair();
  ArrangeCrossSectionCurvePaths(data.CrossSectionGeometries);
  data.StepNames = {"Phase 1 step 3 ü"};
  data.FContourType = TContourType::ctUtot;
}

// One chart of every graph type, numbered 1 to 8, on disk, with previews; the
// list counts as loaded (reading a missing file).
inline void FillSampleChartList(TGraphList& AList, TDataModel& AModel) {
  AList.Load("/nonexistent/charts.gxl", "/nonexistent/charts.gpv");
  std::int32_t chart = 0;
  for (std::size_t ordinal = 0; ordinal < EnumCount<TGraphType>(); ++ordinal) {
    const auto type = static_cast<TGraphType>(ordinal);
    TGraph& graph = AList.AddNewGraph();
    ++chart;
    AddSampleCurves(graph, AModel);
    SetSampleSettings(graph, chart);
    graph.SetGraphType(type);
    if (type == TGraphType::gtCrossSectionCurves) FillSampleCsCurves(graph);
    const std::vector<std::uint8_t> preview = SamplePreview(chart);
    graph.OnCreatePreview = [preview] { return preview; };
    graph.Save();
  }
}

// A curve of ten points over two phases: phase 1 ("Initial [Start]") holds
// points 0 to 7 in a chain, phase 2 ("Excavation [Dig]") holds 8 and 9, and 8
// continues from point 5. Point k lies at (k, 10 k); its step number is 100 + k.
// X is a project quantity, Y the displacement u_x.
inline void FillPhaseJoinCurve(TCurve& ACurve, bool AFirstPhaseEnabled = true) {
  ACurve.Phases().clear();
  const char* names[] = {"Initial [Start]", "Excavation [Dig]"};
  for (std::int32_t i = 0; i < 2; ++i) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = i + 1;
    phase->ParentPhaseNr = i;
    phase->Enabled = i == 1 || AFirstPhaseEnabled;
    phase->Name = names[i];
    ACurve.Phases().push_back(std::move(phase));
  }
  ACurve.Points.clear();
  for (std::int32_t k = 0; k < 10; ++k) {
    const std::int32_t previous = k == 8 ? 5 : k - 1;
    ACurve.Points.push_back(TPointRec{{static_cast<double>(k), 10.0 * k, 0.0}, previous, k < 8 ? 1 : 2, 100 + k});
  }
  ACurve.SetNumSteps(10);
  ACurve.SetNumActiveSteps(10);
  ACurve.SetCurveTitle("Joined | curve");
  ACurve.TimeStep = 0.0;
  ACurve.PointX().SetContourType(TContourType::ctNone);
  ACurve.PointX().SetProjectDataType(2);
  ACurve.PointY().SetContourType(TContourType::ctUx);
}

}  // namespace qvx::test
