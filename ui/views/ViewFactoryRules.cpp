/*
 * Decides, from plain inputs and without touching a window, how a view starts and what it offers.
 * ChooseModelView maps a call type to a start configuration, the link checks test camera and
 * viewport data before use, and ManipulatorSetTools builds a tool list in two stages: first the
 * tools common to the kinds of view, then those of one kind. The functions keep no state, and the
 * order of the returned tools is part of the result.
 */
#include "ui/views/ViewFactoryRules.h"

#include <cmath>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

TModelViewChoice ChooseModelView(TCallType ACallType, bool AIs3D, bool AFlowOnly) {
  TModelViewChoice choice;
  switch (ACallType) {
    // Breaking without a change keeps the defaults of TModelViewChoice: a view is made, with the
    // connectivity plot and without the active display manager.
    case TCallType::cltGeneratedMesh:
    case TCallType::cltGeneratedMeshUnnamed: break;
    case TCallType::cltMeshPointSelection: choice.ClearNodeSelection = true; break;
    case TCallType::cltWaterPreview: choice.DefaultReportID = kSteadyStatePorePressuresReportID; break;
    case TCallType::cltPreview:
      if (AIs3D) {
        choice.UseActiveDisplayManager = true;
        choice.DefaultReportID = kDeformedMeshItemReportID;
      } else {
        choice.DefaultReportID = kSteadyStatePorePressuresReportID;
      }
      break;
    case TCallType::cltCalculationResults:
    case TCallType::cltProjectFile:
    case TCallType::cltPreviewIntermediateResults:
      choice.UseActiveDisplayManager = true;
      // The groundwater head is for 2D flow-only projects; the flow flag has no effect in 3D.
      choice.DefaultReportID = !AIs3D && AFlowOnly ? kGroundwaterHeadReportID : kDeformedMeshItemReportID;
      break;
    case TCallType::cltCurveResults: choice.CreateView = false; break;
    default: throw Exception(Format("Unexpected CallType: %d", {static_cast<int>(ACallType)}));
  }
  return choice;
}

namespace view_factory_rules {

bool IsFinite(const TCommPoint& APoint) {
  return std::isfinite(APoint.X) && std::isfinite(APoint.Y) && std::isfinite(APoint.Z);
}

}  // namespace view_factory_rules

bool IsUsableLinkCamera(const T3DCamera& ACamera) {
  using view_factory_rules::IsFinite;
  // An up vector of zero length gives the camera no upright direction, and a field of view of 0
  // shows nothing. NaN and infinite values fail the finiteness tests.
  const TCommPoint& up = ACamera.ViewUpVector;
  return IsFinite(ACamera.CameraPos) && IsFinite(ACamera.LookAtPoint) && IsFinite(up) &&
         std::isfinite(ACamera.FieldOfView) && ACamera.FieldOfView > 0 && !(up.X == 0 && up.Y == 0 && up.Z == 0);
}

bool IsUsableLinkViewPort(const T2DViewPort& AViewPort) {
  return view_factory_rules::IsFinite(AViewPort.TopLeft) && view_factory_rules::IsFinite(AViewPort.BottomRight);
}

TQvxPointRec ToPointRec(const TCommPoint& APoint) { return {APoint.X, APoint.Y, APoint.Z}; }

std::vector<TManipulatorTool> ManipulatorSetTools(const TManipulatorSetInputs& AInputs) {
  using enum TManipulatorTool;
  // Reset stands first because the first tool is the view's default.
  std::vector<TManipulatorTool> tools{mtReset};
  const TManipulatorSetKind kind = AInputs.Kind;
  // The structures in a cross section always turn in 3D.
  if (AInputs.Is3D || kind == TManipulatorSetKind::mskCSStructures) tools.insert(tools.end(), {mtRotate, mtPan});
  else tools.push_back(mtPan2D);
  tools.insert(tools.end(), {mtZoomWindow, mtZoomOut, mtZoomReset});
  const auto selection = [&] {
    // Used by each kind but the structural forces; it adds nothing in MPM projects.
    if (!AInputs.IsMPM) tools.insert(tools.end(), {mtStructureSelection, mtStructureSelectRect});
  };
  const TCallType callType = AInputs.CallType;
  const auto oneOf = [callType](std::initializer_list<TCallType> ACallTypes) {
    for (const TCallType c : ACallTypes)
      if (c == callType) return true;
    return false;
  };
  // Curves are of calculated results: their points are picked in views of them.
  const bool results = oneOf({TCallType::cltCalculationResults, TCallType::cltPreviewIntermediateResults});
  switch (kind) {
    case TManipulatorSetKind::mskCrossSection:
      selection();
      // A 2D section with ruler outside MPM thus gets reset, 2D pan, three zoom tools, two
      // selection tools, scan line, hint and interval ruler, ten in all.
      tools.insert(tools.end(), {mtScanline, mtHint});
      if (AInputs.CrossSectionWithRuler) tools.push_back(mtIRuler);
      break;
    case TManipulatorSetKind::mskCSStructures:
      selection();
      tools.insert(tools.end(), {mtHint, mtIRuler});
      break;
    case TManipulatorSetKind::mskForces:
      selection();
      tools.insert(tools.end(), {mtPartialGeometry, mtSoilSelectRect, mtDistanceMes});
      break;
    case TManipulatorSetKind::mskModel:
      selection();
      tools.insert(tools.end(), {mtPartialGeometry, mtSoilSelectRect});
      // In model views the scan line is for 2D; the structures views below offer it only in 3D and
      // only where surfaces are shown.
      if (!AInputs.Is3D && oneOf({TCallType::cltWaterPreview, TCallType::cltPreview, TCallType::cltCalculationResults,
                                  TCallType::cltPreviewIntermediateResults}))
        tools.push_back(mtScanline);
      tools.insert(tools.end(), {mtDistanceMes, mtHint});
      if (results) tools.push_back(mtNodeStressPointSelector);
      // Cuts are of calculated results.
      if (oneOf({TCallType::cltCalculationResults, TCallType::cltProjectFile})) {
        tools.push_back(mtCrossSectionDraw);
        if (AInputs.Is3D) tools.push_back(mtCrossSectionPick);
      }
      break;
    case TManipulatorSetKind::mskStructures:
      selection();
      if (AInputs.Is3D && AInputs.StructuresWithSurfaces &&
          oneOf({TCallType::cltGeneratedMesh, TCallType::cltWaterPreview, TCallType::cltPreview,
                 TCallType::cltCalculationResults, TCallType::cltGeneratedMeshUnnamed,
                 TCallType::cltPreviewIntermediateResults}))
        tools.push_back(mtScanline);
      tools.insert(tools.end(), {mtHint, mtIRuler});
      if (results) tools.push_back(mtNodeStressPointSelector);
      break;
    case TManipulatorSetKind::mskStructuralForces:
      tools.push_back(mtAutomaticCenterLine);
      // While the interpreter is busy the list ends here, with the automatic centre line as the
      // only tool special to this kind.
      if (AInputs.InterpreterBusy) break;
      if (AInputs.Is3DStructuralForcesView) tools.push_back(mtImportCenterLines);
      if (AInputs.IsSoilStructureForcesView) tools.insert(tools.end(), {mtCenterLine, mtEditRadii});
      break;
  }
  return tools;
}

}  // namespace qvx
