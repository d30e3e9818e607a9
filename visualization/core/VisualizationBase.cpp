/*
 * Runs the paint cycle shared by the scene builders and keeps the state that spans paints.
 * Invalidate gathers change bits and asks for a repaint; DrawPlot then lets prepare turn those
 * bits into plot records, and render draws them and clears the bits. The project, display manager,
 * data model, plot data, plot world and renderer are held as plain pointers, so their owners must
 * keep them alive while they are set here. The result filter, the dummy structure sides, the
 * deformation helper and the extra items are owned. Construction must be followed by Initialize,
 * and a project switch by another Initialize, before the scene matches the model.
 */
#include "visualization/core/VisualizationBase.h"

#include <utility>

#include "runtime/Exceptions.h"

#include "core/Box.h"
#include "core/MulticastEvent.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/TessikResultTypeMapper.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/MPMRendererWrapper.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/ScaleFactorManager.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewVisibility.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {
namespace {

using enum TStructureType;
using enum TVisChangeModes;

// The structure types whose records lead a pick back to the structure.
constexpr TStructureTypeSet kTypesWithSide{fsBeam,
                                           fsPlate,
                                           fsPlate2D,
                                           fsFloor,
                                           fsPointSupport,
                                           fsInterface,
                                           fsGeoGrid,
                                           fsGeoGrid2D,
                                           fsEmbeddedPile,
                                           fsVolumePile,
                                           fsFixedAnchor,
                                           fsNodeToNodeAnchor,
                                           fsAnchorGroutBody,
                                           fsDrain,
                                           fsSurfaceDrain,
                                           fsWell,
                                           fsHingePoint,
                                           fsEmbeddedPileRow,
                                           fsAddedMass,
                                           fsDiscontinuity2D,
                                           fsDiscontinuity3D,
                                           fsCable2D,
                                           fsNodeFixity,
                                           fsNodeRotationFixity,
                                           fsCable3D};

// Polygon offsets of structure surfaces: interfaces and discontinuities lie
// nearer than the plates they coincide with.
constexpr std::int32_t kStructurePolygonOffset = 2;
constexpr std::int32_t kInterfacePolygonOffset = 1;

// What the material-point renderer is asked for: the whole tensor, and the
// component counts of vector and tensor results.
constexpr std::uint32_t kWholeTensor = 4;
constexpr TTessikResultDataSize kVectorComponents = 3;
constexpr TTessikResultDataSize kTensorComponents = 9;

// One request serves all scene builders. Being a function-local static, it is created at first use
// and so does not depend on the order in which other statics are initialised. It starts empty, and
// calling an empty std::function throws, hence the test in Invalidate.
TVisualizationBase::TRepaintRequest& repaintRequest() {
  static TVisualizationBase::TRepaintRequest request;
  return request;
}

}  // namespace

// Replaces the previous request; an empty function turns repaint requests off, while the change
// bits still add up.
void TVisualizationBase::SetRepaintRequest(TRepaintRequest ARequest) { repaintRequest() = std::move(ARequest); }

// The rules hold a plain pointer to the view, so the filter must not outlive it. The data model
// passed as the first argument, by contrast, is fixed when the filter is made, which is why
// SwitchProject makes a new one.
std::unique_ptr<TResultFilter> CreateResultFilter(TVisualizationBase& AVisualization) {
  // The project, display manager and data model are read at each test, so
  // the rules follow a project switch and later changes of the view.
  TVisualizationBase* view = &AVisualization;
  // A view without a project counts as not being a material-point project, so the safety rules
  // still apply to it.
  auto materialPoints = [view] { return view->Project() && view->Project()->GetIsMPM(); };
  return std::make_unique<TResultFilter>(
      AVisualization.DataModel(),
      [view, materialPoints](const TSoilElem& ASoilElem) {
        return !materialPoints() && view->IsInactiveSafetySoilElement(&ASoilElem);
      },
      [view, materialPoints](const TStructure& AStructure) {
        return !materialPoints() && view->IsInactiveSafetyStructure(&AStructure);
      });
}

// AProject may be null; the data model is then null too and the model centre is not computed.
// DoInitialize is not called here because a descendant's override cannot be reached from a base
// constructor; the owner calls Initialize once the object is complete.
TVisualizationBase::TVisualizationBase(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                                       TStateManager* AVisibilityManager)
    : FProject(AProject),
      FDisplayManager(ADisplayManager),
      FDataModel(AProject ? AProject->GetDataModel() : nullptr),
      FVisibilityManager(AVisibilityManager),
      FPhreaticElementSide(T3DElemSide::CreatePhreaticSide()),
      FClusterBorderElementSide(T3DElemSide::CreateClusterBorderSide()) {
  TMulticastEventManager::Register(this);
  if (FDataModel) FModelCenter = FDataModel->GeometryBounds().CenterPoint().AsQvxPointRec();
  // The helper and the filter are made last, since both take the view itself and the filter reads
  // its data model at once. The helper's source functions dereference the display manager and the
  // data model, so positions may be asked for only when both are set.
  FDeformationHelper = std::make_unique<TDeformationHelper>(*this);
  FResultFilter = CreateResultFilter(*this);
}

TVisualizationBase::~TVisualizationBase() {
  // Done first, so that the handler capturing this view is off the renderer before any member
  // goes.
  SetRenderer(nullptr);
  FResultFilter.reset();
  FDummyStructures.clear();
  FDeformationHelper.reset();
  FVisualizationItems.Clear();
  TMulticastEventManager::Unregister(this);
}

void TVisualizationBase::Initialize() {
  // The sides come before DoInitialize, so that a descendant can already look them up with
  // GetDummyStructure.
  updateDummyStructures();
  DoInitialize();
  Invalidate({vcmAllChanged});
}

// Even an empty set marks the view as invalidated, which makes the next prepare look for camera,
// zoom and display-setting changes. The extra items are marked only for vcmAllChanged; a narrower
// bit leaves them as they are.
void TVisualizationBase::Invalidate(TVisChangeModesSet AChanges) {
  FVisualizationChanged |= AChanges;
  if (AChanges.Contains(vcmAllChanged))
    for (TVisualizationItem* item : FVisualizationItems) item->Invalidate();
  FInvalidated = true;
  // Comes last, so that a handler that paints at once finds the bits and the flag already set.
  if (repaintRequest()) repaintRequest()();
}

// When nothing was invalidated, prepare returns at once and render simply draws the existing
// records again. If prepare throws, render is skipped, so the change bits survive along with the
// invalidated flag.
void TVisualizationBase::DrawPlot() {
  if (!FRenderer) return;
  prepare();
  render();
}

void TVisualizationBase::prepare() {
  if (!FInvalidated || !FProject || !FDisplayManager) return;
  if (FPlotWorld && FPlotWorld->Changed()) FVisualizationChanged.Include(vcmCameraChanged);
  if (FPlotWorld && FPlotWorld->ZoomChanged()) FVisualizationChanged.Include(vcmZoomChanged);
  if (FDisplayManager->ChangedDisplaySettings()) FVisualizationChanged.Include(vcmAllChanged);
  // A fixed copy taken after the camera, zoom and display settings have added their bits, so that
  // every step of this pass decides on the same set.
  const TVisChangeModesSet changes = FVisualizationChanged;
  FRenderer->Prepare(changes);

  bool renewBounds = false;
  if (changes.Contains(vcmAllChanged)) {
    updateDummyStructures();
    // Annotations follow BuildScene because the scene starts from cleared plot data; drawn
    // earlier, they would be lost.
    BuildScene();
    DrawPlotAnnotations();
    renewBounds = true;
  }
  const TOpenGLRenderSettings* settings = FRenderer->RenderSettings();
  // A renderer without settings counts as normal quality. At another quality the cross sections,
  // selection, highlights and material-point steps are left out of this pass.
  const bool normalQuality = !settings || settings->Quality() == TRenderQuality::rqNormal;
  if (normalQuality) {
    const bool all = changes.Contains(vcmAllChanged);
    if (all || changes.Contains(vcmCrossSectionChanged)) DrawCrossSections();
    if (all || changes.Contains(vcmSelectionChanged)) DrawSelection();
    if (all || changes.Contains(vcmInteractionChanged)) DrawHighlights();
    if (FDataModel && FDataModel->IsMPM()) {
      if (all) prepareMPMResults();
      if (all || changes.Contains(vcmInteractionChanged)) updateVisibleMPMClusters();
    }
  }
  for (TVisualizationItem* item : FVisualizationItems) {
    // Asked before VisualizeData, which may settle the change. One changed item is enough to renew
    // the bounds, even when the scene itself was not rebuilt.
    if (item->IsChanged()) renewBounds = true;
    item->VisualizeData();
  }
  // The batches are filled: the room they kept for more goes before they are drawn.
  if (PlotData()) PlotData()->ReleaseSpareRoom();
  // Follows the item loop, since the box covers the items' records as well. The box is a temporary
  // that is freed at the end of this statement.
  if (renewBounds && FPlotWorld) FPlotWorld->SetBoundingBox(*CreatePlotBoundingBox());
  if (FPlotWorld && FDataModel) FPlotWorld->SetMeshDiag(FDataModel->MeshDiag());
  if (FOnDrawInteractive) FOnDrawInteractive();
  if (FOnDrawPanels) FOnDrawPanels();
  FInvalidated = false;
}

// Chooses what the renderer reads per material point. For a tensor plot the leading contour type
// is split into the tensor it belongs to and the component wanted, and 9 values are looked up; a
// vector plot looks up 3 values under the leading type itself, and other kinds look up 1.
void TVisualizationBase::prepareMPMResults() {
  const TMPMRenderPlotType kind = MPMPlotTypeOf(FDisplayManager->PlotType());
  const TContourType leading = FDisplayManager->DisplayType().GetLeadingContourType();
  TContourType contourType = leading;
  std::uint32_t tensorMode = kWholeTensor;
  if (kind == TMPMRenderPlotType::mpmrptTensor) {
    contourType = TensorContourTypeOf(leading);
    tensorMode = TensorComponentOf(leading);
  }
  const TTessikResultDataSize size = kind == TMPMRenderPlotType::mpmrptVector   ? kVectorComponents
                                     : kind == TMPMRenderPlotType::mpmrptTensor ? kTensorComponents
                                                                                : 1;
  std::uintptr_t resultIndex = 0;
  TResultData* results = FDataModel->ResultData();
  // Without result data, or without a matching result, the kind sent below becomes mpmrptNoResult,
  // so the index is not taken for a real result.
  const bool found = results && results->GetTessikResultIdx_MaterialPoint(contourType, size, resultIndex);
  double legendMin = 0, legendMax = 0;
  const TColorMap colorMap = FDisplayManager->LegendData().GetMPMColorMap(legendMin, legendMax);
  const double scaleFactor = FDisplayManager->ScaleFactors().GetScaleFactor(FDisplayManager->GetScaleGroup());
  FRenderer->SetMPMParameters(static_cast<std::int32_t>(resultIndex),
                              static_cast<std::int32_t>(found ? kind : TMPMRenderPlotType::mpmrptNoResult),
                              static_cast<std::int32_t>(tensorMode), colorMap, legendMin, legendMax, scaleFactor);
}

void TVisualizationBase::updateVisibleMPMClusters() {
  // The clusters whose first element is a visible material-point element; in
  // connectivity and mesh-quality plots its first stress point must be visible too.
  const bool pointsCount = FDisplayManager->IsConnectivityPlot() ||
                           IsMeshQualityContourType(FDisplayManager->DisplayType().GetLeadingContourType());
  std::vector<std::int32_t> clusters;
  for (TCluster* cluster : FDataModel->Clusters()) {
    // An empty cluster has no first element to judge by, so it is skipped before the list is
    // indexed.
    if (cluster->SoilElemList().Count() == 0) continue;
    TSoilElem* first = cluster->SoilElemList()[0];
    if (!first->IsMPM() || !IsSoilElemVisible(FVisibilityManager, first)) continue;
    if (pointsCount && !IsStressPointVisible(FVisibilityManager, first->GetStressPoint(0))) continue;
    clusters.push_back(cluster->ID());
  }
  // Both calls are made even when no cluster passed the tests; the empty list replaces the one
  // from an earlier paint, which would otherwise stay in force.
  FRenderer->SetMPMClusterList(&FDataModel->Clusters());
  FRenderer->SetVisibleClustersForMPMRenderer(clusters);
}

void TVisualizationBase::render() {
  FRenderer->Render();
  // Cleared only after Render returns, so bits of a failed drawing stay and are joined by those of
  // the next Invalidate.
  FVisualizationChanged = {};
  if (FDisplayManager) FDisplayManager->SetChangedDisplaySettings(false);
}

// A null project is allowed: the data model becomes null and prepare does nothing until a project
// is set again.
void TVisualizationBase::SwitchProject(TVisualizationProject_Abstract* AProject) {
  FProject = AProject;
  FDataModel = AProject ? AProject->GetDataModel() : nullptr;
  // Comparing the structure lists is not enough to notice a switch: two empty lists are equal, and
  // a new structure may lie at the address of a freed one. The flag forces the rebuild.
  FDummyStructuresStale = true;
  // The filter's own rules (rigid bodies, materials) read the data model it was made over.
  FResultFilter = CreateResultFilter(*this);
}

// Passing null detaches the view. If the renderer was destroyed first, its event has already set
// FRenderer to null, so no handler is removed from a dead object.
void TVisualizationBase::SetRenderer(TRenderer_Abstract* ARenderer) {
  // The handler must not outlive this scene builder nor stay on a renderer it no longer uses.
  if (FRenderer && FRendererDestroyed) FRenderer->OnDestroyed().RemoveHandler(FRendererDestroyed);
  FRendererDestroyed = nullptr;
  FRenderer = ARenderer;
  if (!ARenderer) return;
  FRendererDestroyed = TMulticastEventNoArgs::MakeAnonymousHandler([this] { FRenderer = nullptr; });
  ARenderer->OnDestroyed().AddHandler(FRendererDestroyed);
}

// The view takes ownership; the returned pointer stays valid until the item is removed or the view
// is destroyed.
TVisualizationItem* TVisualizationBase::AddVisualizationItem(std::unique_ptr<TVisualizationItem> AItem) {
  TVisualizationItem* item = AItem.get();
  FVisualizationItems.Add(std::move(AItem));
  return item;
}

void TVisualizationBase::RemoveVisualizationItem(TVisualizationItem* AItem) {
  // The renderer lets go of its data first, because Delete frees the item and the pointer could no
  // longer be used as its key.
  if (FRenderer) FRenderer->FreeRenderer(AItem);
  const int index = FVisualizationItems.IndexOf(AItem);
  if (index >= 0) FVisualizationItems.Delete(index);
}

std::unique_ptr<TBox> TVisualizationBase::CreatePlotBoundingBox() const {
  auto box = std::make_unique<TBox>();
  if (FPlotData)
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      for (const TPlotRec* record : FPlotData->GetPlotElementList(static_cast<TPlotRecLayer>(layer)))
        record->ExpandBoundingBox(*box);
  for (const TVisualizationItem* item : FVisualizationItems)
    for (const TPlotRec* record : item->PlotRecs()) record->ExpandBoundingBox(*box);
  // A scene holding the single point (5, 5, 5) has diagonal 0 and grows to (4, 4, 4)–(6, 6, 6), so
  // the camera gets a volume to fit. An empty box is left alone, as it has no corners to widen
  // from.
  if (!box->IsEmpty() && box->Diagonal() < PointLikeBoxDiagonal) {
    const TQvxPointRec one{1, 1, 1};
    const TQvxPointRec low = box->Min().AsQvxPointRec() - one;
    const TQvxPointRec high = box->Max().AsQvxPointRec() + one;
    box->ExpandToContain(low);
    box->ExpandToContain(high);
  }
  return box;
}

// Gathers the current list as pointers and compares it, order included, with the list the sides
// were built from. A mere reordering therefore rebuilds too, which is needed because each side
// carries its structure's position.
void TVisualizationBase::updateDummyStructures() {
  std::vector<const TStructure*> structures;
  if (FDataModel)
    for (const TStructure* structure : FDataModel->StructureList()) structures.push_back(structure);
  // A switched project or any change of the list rebuilds: sides must never
  // point at structures of another list.
  if (!FDummyStructuresStale && structures == FDummyStructuresOf) return;
  FDummyStructures.clear();
  FDummyStructureIndex.clear();
  for (std::size_t i = 0; i < structures.size(); ++i) {
    TStructure* structure = const_cast<TStructure*>(structures[i]);
    // A type without a side still gets a null entry, so that positions in FDummyStructures stay
    // equal to positions in the structure list.
    FDummyStructures.push_back(
        kTypesWithSide.Contains(structure->StructureType())
            ? T3DElemSide::CreateDummyStructuralElementSide(structure, static_cast<std::int32_t>(i))
            : nullptr);
    FDummyStructureIndex.emplace(structure, i);
  }
  FDummyStructuresOf = std::move(structures);
  FDummyStructuresStale = false;
}

// The sides belong to the view and are replaced when the list changes, so a pointer from here must
// not be kept across a rebuild.
T3DElemSide* TVisualizationBase::GetDummyStructure(const TStructure* AStructure) const {
  const auto it = FDummyStructureIndex.find(AStructure);
  return it == FDummyStructureIndex.end() ? nullptr : FDummyStructures[it->second].get();
}

// Requires plot data to be set. It stores only plain pointers to records the plot data made, so it
// must run again each time the plot data is cleared. Array slots of types that are not plane
// structures are not touched.
void TVisualizationBase::CreatePlotRecords() {
  for (std::size_t i = 0; i < EnumCount<TStructureType>(); ++i) {
    const auto type = static_cast<TStructureType>(i);
    if (!PlaneStructureTypes.Contains(type)) continue;
    TPlotRecTris* tris = FPlotData->AddPlotRecTris(TPlotRecLayer::layerStructures, false, true, false);
    tris->SetUsePolygonOffset(true);
    // Interfaces and discontinuities get 1, the other plane types 2; the smaller offset pushes
    // them back less, so they win over a plate in the same plane instead of flickering with it.
    tris->SetPolygonOffsetValue(type == fsInterface || type == fsDiscontinuity3D ? kInterfacePolygonOffset
                                                                                 : kStructurePolygonOffset);
    FStructRecTris[Ord(type)] = tris;
    FStructRecLines[Ord(type)] = FPlotData->AddPlotRecLinePieces(TPlotRecLayer::layerStructures);
  }
  FPhreaticTris = FPlotData->AddPlotRecTris(TPlotRecLayer::layerAboveStructures, true, true, false);
  FPhreaticTris->SetIsDepthLeading(false);
  FPhreaticLines = FPlotData->AddPlotRecLinePieces(TPlotRecLayer::layerAboveStructures);
  FPhreaticLines->SetElemSide(FPhreaticElementSide.get());
  FPrincipalDirectionsLines = FPlotData->AddPlotRecLinePieces(TPlotRecLayer::layerGeo);
  FDeformationResultTris = FPlotData->AddPlotRecTris(TPlotRecLayer::layerGeo, false, true, false);
  FDeformationResultLines = FPlotData->AddPlotRecLinePieces(TPlotRecLayer::layerGeo);
  FScanLine = FPlotData->AddScanline(TPlotRecLayer::layerScanLine);
}

void TVisualizationBase::PrepareResultData() {
  if (!FProject || !FDisplayManager) return;
  const TReportInformation& displayType = FDisplayManager->DisplayType();
  if (displayType.GetLeadingContourType() == TContourType::ctCalcParameter && FDataModel) {
    // The array is kept in a named variable because the span only refers to it and must stay valid
    // during the call.
    const TContourTypeArray types = FDataModel->GetCalcContourTypes(FDisplayManager->StateParameterIndex());
    FProject->PrepareResultData(std::span<const TContourType>(types.data(), types.size()));
    return;
  }
  const auto& types = displayType.GetContourTypes();
  FProject->PrepareResultData(std::span<const TContourType>(types.data(), types.size()));
}

// The conditions run from cheap null guards to the participation test, so a missing model, display
// manager or calculation info means "not inactive" and the element stays shown. The same holds for
// any calculation that is not a safety one.
bool TVisualizationBase::IsInactiveSafetySoilElement(const TSoilElem* ASoilElem) const {
  return FDataModel && FDisplayManager && FDataModel->CalcInfo() && FDataModel->CalcInfo()->IsSafety() &&
         !FDisplayManager->ShouldShowInactiveSafetyClusters() && !FDataModel->SafetyData().IsParticipating(ASoilElem);
}

bool TVisualizationBase::IsInactiveSafetyStructure(const TStructure* AStructure) const {
  return FDataModel && FDisplayManager && FDataModel->CalcInfo() && FDataModel->CalcInfo()->IsSafety() &&
         !FDisplayManager->ShouldShowInactiveSafetyClusters() && !FDataModel->SafetyData().IsParticipating(AStructure);
}

// Descendants have to override these. One that does not still compiles, and the call throws only
// at run time.
void TVisualizationBase::CalcMinMax() { throw EAbstractError("Abstract Error"); }
void TVisualizationBase::ProcessHitData(THitData&) { throw EAbstractError("Abstract Error"); }

void TVisualizationBase::UndeformedSoilPointFactors(THitData& AHitData) {
  const TSoilElem& element = *AHitData.SoilElem;
  // The second attempt, with the fourth argument true, is made only when the first fails on a
  // curved element. Its outcome is not reported to the caller.
  if (!element.GetPointFactors(AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta, false, false) &&
      element.IsCurved())
    element.GetPointFactors(AHitData.Location, AHitData.Xi, AHitData.Eta, AHitData.Zeta, true, false);
}
double TVisualizationBase::GetHitDataContourTypeValues(TContourType, std::int32_t, const THitData&) {
  throw EAbstractError("Abstract Error");
}

// The position queries pass through the one deformation helper, so nodes, stress points and
// structures are placed by the same rules.
TQvxPointRec TVisualizationBase::GetSoilNodePosition(TSoilElem* ASoilElem, const TNode& ANode,
                                                     bool AUseConnectivityOffset) {
  return FDeformationHelper->GetSoilNodePosition(ASoilElem, ANode, AUseConnectivityOffset);
}
TQvxPointRec TVisualizationBase::GetSoilStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const {
  return FDeformationHelper->GetSoilStressPointPosition(ASoilElem, AStressPoint);
}
TQvxPointRec TVisualizationBase::GetStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const {
  return FDeformationHelper->GetStressPointPosition(ASoilElem, AStressPoint);
}
TQvxPointRec TVisualizationBase::GetStructureNodePosition(TStructure* AStructure, const TNode& ANode,
                                                          bool AUseConnectivityOffset) const {
  return FDeformationHelper->GetStructureNodePosition(AStructure, ANode, AUseConnectivityOffset);
}

}  // namespace qvx
