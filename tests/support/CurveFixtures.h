// Curves as charts hold them, over the steps of the sample projects: three
// phases of 1, 2 and 3 steps (numbered over the project from 0: 0, then 1-2,
// then 3-5; the last phase dynamic), one data point per step, X the step
// number (a project quantity), Y ux of node 1 and Z uy of stress point 1 of
// the model given.
//
//   std::unique_ptr<TCurve> curve = test::MakeSampleCurve(*model);
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "features/curves/Curve.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"

namespace qvx::test {

// The phase of each of the six steps.
inline constexpr std::array<std::int32_t, 6> SampleCurvePhases{0, 1, 1, 2, 2, 2};

// Values six significant digits hold exactly.
inline double SampleCurveY(std::int32_t AStep) { return 0.0015 * (AStep + 1); }
inline double SampleCurveZ(std::int32_t AStep) { return -0.25 * AStep; }

inline std::unique_ptr<TCurve> MakeSampleCurve(TDataModel& AModel) {
  auto curve = std::make_unique<TCurve>(nullptr, TAxes::XAxis);
  curve->Initialize();
  const char* names[] = {"Initial phase", "Excavation", "Earthquake"};
  for (std::int32_t i = 0; i < 3; ++i) {
    auto phase = std::make_unique<TPhase>();
    phase->PhaseNr = i;
    phase->ParentPhaseNr = i - 1;
    phase->PhaseTimeStepInSeconds = i == 2 ? 0.01 : 0.0;
    phase->Enabled = true;
    phase->IsDyn = i == 2;
    phase->Name = names[i];
    curve->Phases().push_back(std::move(phase));
  }
  for (std::int32_t step = 0; step < 6; ++step)
    curve->Points.push_back(TPointRec{{static_cast<double>(step), SampleCurveY(step), SampleCurveZ(step)},
                                      step - 1,
                                      SampleCurvePhases[static_cast<std::size_t>(step)],
                                      step});
  curve->SetNumSteps(6);
  curve->SetNumActiveSteps(6);
  curve->PointX().SetContourType(TContourType::ctNone);
  curve->PointX().SetProjectDataType(1);
  const TNodeStressPoint node(TPointVariant(AModel.Nodes().Get(1)));
  curve->PointY().SetNSP(&node);
  curve->PointY().SetContourType(TContourType::ctUx);
  const TNodeStressPoint stressPoint(TPointVariant(AModel.StressPoints().Get(1)));
  curve->PointZ().SetNSP(&stressPoint);
  curve->PointZ().SetContourType(TContourType::ctUy);
  curve->SetCurveTitle("Crest ü");
  curve->SetProjectPath("/projects/box.q3d");
  curve->SetDataOrigin(TCurveDataOrigin::cdoVistar);
  curve->SetCurveNo(2);
  curve->DisplayOptions().MarkerStyle = TPointShape::psDiamond;
  curve->DisplayOptions().LineColor = 0x00FF00;
  curve->DisplayOptions().SetInterval(2);
  curve->TimeStep = 1.0;
  curve->Smoothing = true;
  curve->SmoothingSize = 3;
  return curve;
}

}  // namespace qvx::test
