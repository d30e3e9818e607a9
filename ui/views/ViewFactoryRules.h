// The choices of the view factory that need no windows: which model view a
// project's call type gets (the display manager it starts from, its default
// report item), whether the input program's camera can be applied, and which
// mouse tools each kind of view offers, in their order.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/IOCommunicationData.h"

namespace qvx {

// The report items a model view starts with (their catalogue IDs).
inline constexpr std::int32_t kConnectivityPlotReportID = 278;
inline constexpr std::int32_t kDeformedMeshItemReportID = 235;
inline constexpr std::int32_t kSteadyStatePorePressuresReportID = 128;
inline constexpr std::int32_t kGroundwaterHeadReportID = 129;

struct TModelViewChoice {
  // False for results for curves: no view is made.
  bool CreateView = true;
  // The view list's active display manager is the new view's start; else the data makes its own.
  bool UseActiveDisplayManager = false;
  // The new display manager's node selection is switched off (selecting nodes and stress points).
  bool ClearNodeSelection = false;
  std::int32_t DefaultReportID = kConnectivityPlotReportID;
};

// The model view of a call type: generated meshes (1, 9) and node selection
// (2) show the connectivity plot, the water preview (3) and the 2D staged
// construction preview (4) the steady state pore pressures, the 3D preview and
// results (5, 10, 11) the deformed mesh from the active display manager (the
// groundwater head for 2D flow-only results); results for curves (6) make no
// view. Exception "Unexpected CallType: %d" for every other call type.
TModelViewChoice ChooseModelView(TCallType ACallType, bool AIs3D, bool AFlowOnly);

// A camera of the input program the view can take: finite points, a finite
// field of view above 0 and an up vector that is not zero.
bool IsUsableLinkCamera(const T3DCamera& ACamera);
// A viewport of finite corners.
bool IsUsableLinkViewPort(const T2DViewPort& AViewPort);
TQvxPointRec ToPointRec(const TCommPoint& APoint);

// The structural elements whose selection opens a structures view: every
// structural element kind but the fixed-end anchor of a node.
inline constexpr TModelComponentSet SelectableStructuralElements =
    StructuralElementKinds - TModelComponentSet{TModelComponentType::esFixedNodeAnchor};

// The kinds of view by their sets of tools, in the order in which a view's
// kind is tested (a kind derived from another comes before it).
enum class TManipulatorSetKind : std::uint8_t {
  mskCrossSection,
  mskCSStructures,
  mskForces,
  mskStructuralForces,
  mskModel,
  mskStructures,
};

// The mouse tools of the views.
enum class TManipulatorTool : std::uint8_t {
  mtReset,
  mtRotate,
  mtPan,
  mtPan2D,
  mtZoomWindow,
  mtZoomOut,
  mtZoomReset,
  mtStructureSelection,
  mtStructureSelectRect,
  mtPartialGeometry,
  mtSoilSelectRect,
  mtScanline,
  mtDistanceMes,
  mtHint,
  mtIRuler,
  mtAutomaticCenterLine,
  mtImportCenterLines,
  mtCenterLine,
  mtEditRadii,
  // The node and stress-point selector of "Select for curves" (views of calculated results).
  mtNodeStressPointSelector,
  // Model views of results: a cut drawn in the picture (3D: a vertical plane; 2D: a line), and in 3D a line
  // cut through two picked points.
  mtCrossSectionDraw,
  mtCrossSectionPick,
};
inline constexpr std::size_t kManipulatorToolCount = 22;

// What a view's set of tools depends on.
struct TManipulatorSetInputs {
  TManipulatorSetKind Kind = TManipulatorSetKind::mskModel;
  bool Is3D = true;
  bool IsMPM = false;
  TCallType CallType = TCallType::cltCalculationResults;
  // Cross-section views: a 2D or a 3D line section (they get the interval ruler).
  bool CrossSectionWithRuler = false;
  // Structures views: the data shows plates, interfaces, geogrids, added masses or 3D discontinuities.
  bool StructuresWithSurfaces = false;
  // Structural-forces views.
  bool InterpreterBusy = false;
  bool Is3DStructuralForcesView = false;
  bool IsSoilStructureForcesView = false;
};

// The tools of the view in the order of its list; the first is its default tool.
std::vector<TManipulatorTool> ManipulatorSetTools(const TManipulatorSetInputs& AInputs);

}  // namespace qvx
