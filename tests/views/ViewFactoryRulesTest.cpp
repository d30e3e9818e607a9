// Which model view a call type gets, when the input program's camera is
// taken, and which mouse tools each kind of view offers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "ui/views/ViewFactoryRules.h"

namespace qvx {
namespace view_factory_rules_test {

// One row of the table: the first three fields go into ChooseModelView, while Item and Active are
// the expected default report and the expected use of the active display manager.
struct TChoiceCase {
  TCallType CallType;
  bool Is3D;
  bool FlowOnly;
  std::int32_t Item;
  bool Active;
};

// Dimension and flow-only matter for some call types only. A preview opens the deformed mesh in 3D
// but steady-state pore pressures in 2D, and flow-only results open the groundwater head in 2D
// while in 3D the flag changes nothing.
TEST(ViewFactoryRulesTest, EachCallTypeOpensItsDefaultItem) {
  const std::vector<TChoiceCase> cases = {
      {TCallType::cltGeneratedMesh, true, false, kConnectivityPlotReportID, false},
      // 9 as 1
      {TCallType::cltGeneratedMeshUnnamed, false, false, kConnectivityPlotReportID, false},
      {TCallType::cltMeshPointSelection, true, false, kConnectivityPlotReportID, false},
      {TCallType::cltWaterPreview, true, false, kSteadyStatePorePressuresReportID, false},
      {TCallType::cltPreview, true, false, kDeformedMeshItemReportID, true},
      {TCallType::cltPreview, false, false, kSteadyStatePorePressuresReportID, false},
      {TCallType::cltCalculationResults, true, false, kDeformedMeshItemReportID, true},
      // Flow only counts in 2D.
      {TCallType::cltCalculationResults, true, true, kDeformedMeshItemReportID, true},
      {TCallType::cltCalculationResults, false, false, kDeformedMeshItemReportID, true},
      {TCallType::cltCalculationResults, false, true, kGroundwaterHeadReportID, true},
      // 10 as 5
      {TCallType::cltProjectFile, false, true, kGroundwaterHeadReportID, true},
      {TCallType::cltPreviewIntermediateResults, true, false, kDeformedMeshItemReportID, true},
  };
  for (const TChoiceCase& c : cases) {
    const TModelViewChoice choice = ChooseModelView(c.CallType, c.Is3D, c.FlowOnly);
    // Names the failing row by number and dimension. The flow-only flag is not part of the label,
    // so the rows that differ only in it print alike.
    const std::string what = std::to_string(static_cast<int>(c.CallType)) + (c.Is3D ? " 3D" : " 2D");
    EXPECT_TRUE(choice.CreateView) << what;
    EXPECT_EQ(choice.DefaultReportID, c.Item) << what;
    EXPECT_EQ(choice.UseActiveDisplayManager, c.Active) << what;
    // Not a column of the table: among these rows the node selection is cleared for mesh point
    // selection alone.
    EXPECT_EQ(choice.ClearNodeSelection, c.CallType == TCallType::cltMeshPointSelection) << what;
  }
  // Curve results are a known call type that needs no model view, so the choice says no instead of
  // raising.
  EXPECT_FALSE(ChooseModelView(TCallType::cltCurveResults, true, false).CreateView);
}

TEST(ViewFactoryRulesTest, CallTypesWithoutAViewRaiseWithTheirNumber) {
  // Covers 0, numbers between and beyond the handled call types, and one far outside; each must
  // raise and not fall back to some default view.
  for (const int callType : {0, 7, 8, 12, 200}) {
    try {
      ChooseModelView(static_cast<TCallType>(callType), true, false);
      // Reached only if nothing was thrown; without it a call type that quietly got a view would
      // pass.
      ADD_FAILURE() << callType << " made a view";
    } catch (const Exception& E) {
      // The number appears in the message in decimal, for example "Unexpected CallType: 12".
      EXPECT_EQ(std::string(E.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

TEST(ViewFactoryRulesTest, OnlyAFiniteCameraWithAFieldOfViewAndAnUpVectorIsTaken) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A camera that passes. Each later check starts again from this copy and spoils one field, so a
  // refusal can be traced to that field.
  T3DCamera good;
  good.CameraPos = {10, 10, 10};
  good.ViewUpVector = {0, 0, 1};
  good.FieldOfView = 30;
  EXPECT_TRUE(IsUsableLinkCamera(good));
  T3DCamera camera = good;
  camera.CameraPos.Y = nan;
  EXPECT_FALSE(IsUsableLinkCamera(camera));
  camera = good;
  camera.LookAtPoint.Z = inf;
  EXPECT_FALSE(IsUsableLinkCamera(camera));
  // Zero, negative and not-a-number are all refused. A comparison with NaN is false, so a rule
  // written as "refuse if at most zero" would let the last one through.
  for (const double fov : {0.0, -5.0, nan}) {
    camera = good;
    camera.FieldOfView = fov;
    EXPECT_FALSE(IsUsableLinkCamera(camera)) << fov;
  }
  camera = good;
  // The components are finite, but a vector of zero length gives no direction for up.
  camera.ViewUpVector = {0, 0, 0};
  EXPECT_FALSE(IsUsableLinkCamera(camera));
  // The top left corner has the larger Y, 5 against 0, so Y grows upwards in an accepted view
  // port.
  T2DViewPort viewport{{0, 5, 0}, {10, 0, 0}};
  EXPECT_TRUE(IsUsableLinkViewPort(viewport));
  viewport.BottomRight.X = nan;
  EXPECT_FALSE(IsUsableLinkViewPort(viewport));
}

using enum TManipulatorTool;

// Name labels a failure, Inputs describe the view, and Tools is the exact expected list.
struct TSetCase {
  const char* Name;
  TManipulatorSetInputs Inputs;
  std::vector<TManipulatorTool> Tools;
};

// Sets the three inputs that each case needs; all others keep the defaults of the struct, and the
// special cases below switch on single flags. Results are the default call type because they offer
// the fullest set of tools in a model view.
TManipulatorSetInputs Inputs(TManipulatorSetKind AKind, bool AIs3D,
                             TCallType ACallType = TCallType::cltCalculationResults) {
  TManipulatorSetInputs inputs;
  inputs.Kind = AKind;
  inputs.Is3D = AIs3D;
  inputs.CallType = ACallType;
  return inputs;
}

TEST(ViewFactoryRulesTest, EachKindOfViewGetsItsToolsInOrder) {
  using K = TManipulatorSetKind;
  // A material-point project loses the two structure selection tools; the rest of the 3D model
  // view's list stays in the same order.
  TManipulatorSetInputs mpm = Inputs(K::mskModel, true);
  mpm.IsMPM = true;
  TManipulatorSetInputs section2D = Inputs(K::mskCrossSection, false);
  // The ruler flag is what adds mtIRuler at the end; the vertical cross section in the table
  // leaves it off and has no ruler.
  section2D.CrossSectionWithRuler = true;
  TManipulatorSetInputs structuresSurfaces = Inputs(K::mskStructures, true);
  structuresSurfaces.StructuresWithSurfaces = true;
  TManipulatorSetInputs structures2D = Inputs(K::mskStructures, false);
  // Same flag as in the 3D variant, but the scan line needs both surfaces and 3D, so this list has
  // no mtScanline.
  structures2D.StructuresWithSurfaces = true;
  TManipulatorSetInputs forces3D = Inputs(K::mskStructuralForces, true);
  forces3D.Is3DStructuralForcesView = true;
  // Copies the 3D forces inputs, so the busy flag is the single difference; it takes away
  // mtImportCenterLines and nothing else.
  TManipulatorSetInputs busy = forces3D;
  busy.InterpreterBusy = true;
  TManipulatorSetInputs soilForces = Inputs(K::mskStructuralForces, true);
  soilForces.IsSoilStructureForcesView = true;
  // Each list opens with reset, the moving tools and the three zoom tools. A 3D view has mtRotate
  // and mtPan where a 2D one has mtPan2D, except that structures of a cross section rotate
  // although Is3D is false. Call types change model views further: the node and stress point
  // selector comes with results only, and cuts are drawn for results and project files but not for
  // previews or node selection.
  const std::vector<TSetCase> cases = {
      {"3D model view",
       Inputs(K::mskModel, true),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtDistanceMes, mtHint, mtNodeStressPointSelector, mtCrossSectionDraw,
        mtCrossSectionPick}},
      {"2D model view of results",
       Inputs(K::mskModel, false),
       {mtReset, mtPan2D, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtScanline, mtDistanceMes, mtHint, mtNodeStressPointSelector,
        mtCrossSectionDraw}},
      {"3D model view of a project file draws cuts",
       Inputs(K::mskModel, true, TCallType::cltProjectFile),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtDistanceMes, mtHint, mtCrossSectionDraw, mtCrossSectionPick}},
      {"3D model view of a preview draws no cuts",
       Inputs(K::mskModel, true, TCallType::cltPreview),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtDistanceMes, mtHint}},
      {"2D model view of node selection",
       Inputs(K::mskModel, false, TCallType::cltMeshPointSelection),
       {mtReset, mtPan2D, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtDistanceMes, mtHint}},
      {"model view of a material-point project",
       mpm,
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtPartialGeometry, mtSoilSelectRect,
        mtDistanceMes, mtHint, mtNodeStressPointSelector, mtCrossSectionDraw, mtCrossSectionPick}},
      {"vertical cross section",
       Inputs(K::mskCrossSection, true),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtScanline, mtHint}},
      {"2D cross section",
       section2D,
       {mtReset, mtPan2D, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect, mtScanline,
        mtHint, mtIRuler}},
      {"structures in a 2D cross section turn in 3D",
       Inputs(K::mskCSStructures, false),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtHint, mtIRuler}},
      {"forces view",
       Inputs(K::mskForces, true),
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtPartialGeometry, mtSoilSelectRect, mtDistanceMes}},
      {"3D structures with plates",
       structuresSurfaces,
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect,
        mtScanline, mtHint, mtIRuler, mtNodeStressPointSelector}},
      {"2D structures never scan",
       structures2D,
       {mtReset, mtPan2D, mtZoomWindow, mtZoomOut, mtZoomReset, mtStructureSelection, mtStructureSelectRect, mtHint,
        mtIRuler, mtNodeStressPointSelector}},
      {"3D structural forces",
       forces3D,
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtAutomaticCenterLine, mtImportCenterLines}},
      {"structural forces while the interpreter runs",
       busy,
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtAutomaticCenterLine}},
      {"soil-structure forces",
       soilForces,
       {mtReset, mtRotate, mtPan, mtZoomWindow, mtZoomOut, mtZoomReset, mtAutomaticCenterLine, mtCenterLine,
        mtEditRadii}},
  };
  // Comparing whole vectors checks order as well as content, so a tool that is added, dropped or
  // moved fails the case.
  for (const TSetCase& c : cases) EXPECT_EQ(ManipulatorSetTools(c.Inputs), c.Tools) << c.Name;
}

}  // namespace view_factory_rules_test
}  // namespace qvx
