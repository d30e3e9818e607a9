/*
 * Builds the plot records of a 2D soil model: faces, shadings, contour lines, outlines, cluster
 * borders and material texts. BuildScene prepares results, range and records, then calls the
 * drawers in order; DrawSoil picks the drawers for the plot type and gives them to
 * RunElementFrame. That runs them over the shown elements, either straight through or in blocks on
 * several threads whose private records MergeElementRecords joins in element order. Shading comes
 * before outlines and cluster borders, because those reuse its vertices. Element sides are made up
 * front, or on demand for shadings.
 */
#include "visualization/scene/VisualizationModel2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/Box.h"
#include "core/Math3D.h"
#include "core/Poly.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/ShapeData.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SafetyData.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxIPScalars.h"
#include "runtime/CheckedMath.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/SharedVertices.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "core/QvxTasks.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/VisualizationModel2DRecords.h"

namespace qvx {
namespace visualization_model_2d {

// The line width of the borders of clusters with soil.
constexpr double kSoilClusterBorderWidth = 2.0;

// Each of red, green and blue of the colour (system colours resolved) times 0.9, rounded.
TColor DarkenedColor(TColor AColor) {
  // System colours are resolved to channels first, since scaling their coded value would be
  // meaningless. In the usual rounding mode a channel of 200 becomes 180, and 255 gives 229.5,
  // which rounds to the even 230.
  std::int32_t rgb[3] = {0, 0, 0};
  TIPColor::ColorToRGB(AColor, rgb[0], rgb[1], rgb[2]);
  for (std::int32_t& channel : rgb) channel = static_cast<std::int32_t>(std::nearbyint(0.9 * channel));
  return TIPColor::RGBToColor(rgb[0], rgb[1], rgb[2]);
}

// The position of local node AIndex; ERangeError for an index the element does not have.
const TQvxPointRec& At(std::span<const TQvxPointRec> APositions, std::int32_t AIndex) {
  // The sign is tested before the cast; a negative index cast to an unsigned size would turn into
  // a huge number. Local node numbers from the shape data pass through here before they reach the
  // positions.
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= APositions.size()) RaiseRangeError();
  return APositions[static_cast<std::size_t>(AIndex)];
}

namespace {
// The outline points an element files pieces between (none below two).
int OutlinePoints(const TSoilElem* ASoilElem) {
  // An element without shape data, or with fewer than two outline points, gets an empty row. Such
  // elements still keep their place in the tables, so row numbers equal indices into the list of
  // shown elements.
  const TShapeData* shape = ASoilElem->ShapeData();
  return shape && shape->NrOutSideContour() >= 2 ? shape->NrOutSideContour() : 0;
}
}  // namespace

// Builds two tables: for each shown element the node numbers along its outline, and for each node
// number the elements that touch it. DrawnBefore uses the second to find neighbours and the first
// to compare sides. AShown is a span over the caller's array, which has to stay unchanged for as
// long as this object is asked.
TSharedOutlines::TSharedOutlines(std::span<TSoilElem* const> AShown) : FShown(AShown) {
  const auto count = static_cast<std::int32_t>(AShown.size());
  // Row e runs from FFirst[e] up to but not including FFirst[e + 1]. Elements with 3 and 6 outline
  // points give 0, 3, 9, so the last entry is also the total.
  FFirst.assign(AShown.size() + 1, 0);
  for (std::size_t e = 0; e < AShown.size(); ++e) FFirst[e + 1] = CheckedAdd(FFirst[e], OutlinePoints(AShown[e]));
  if (FFirst.back() == 0) return;
  FNodes.resize(static_cast<std::size_t>(FFirst.back()));
  FLocal.resize(FNodes.size());
  // Each element's row on its own; 0 for a point without node.
  std::vector<std::int32_t> highest(AShown.size(), 0);
  // Each pass writes only the slots of its own element in FNodes, FLocal and highest, which is why
  // no lock is needed. The loop bounds passed in include ALast.
  TQvxTaskController::ExecuteThreadedLoopNoProgress(
      "Scene outlines",
      [&](int AFirst, int ALast) {
        for (int e = AFirst; e <= ALast; ++e) {
          const TSoilElem* element = AShown[static_cast<std::size_t>(e)];
          const TShapeData* shape = element->ShapeData();
          auto at = static_cast<std::size_t>(FFirst[static_cast<std::size_t>(e)]);
          const auto end = static_cast<std::size_t>(FFirst[static_cast<std::size_t>(e) + 1]);
          std::int32_t& high = highest[static_cast<std::size_t>(e)];
          for (int k = 0; at < end; ++k, ++at) {
            const std::int32_t local = shape->GetOutsideCountour(k);
            // Zero stands for no usable node: a local number outside the element, a missing node
            // or a negative number all end up as 0. Zeros are left out of the node index and never
            // match in DrawnBefore, so such pieces are drawn in any case.
            std::int32_t number = 0;
            if (local >= 0 && local < element->NodeCount())
              if (const TNode node = element->Node(local)) number = std::max(node.ID(), 0);
            FNodes[at] = number;
            FLocal[at] = local;
            high = std::max(high, number);
          }
        }
      },
      count, 4096);
  // The index below has one slot per node number up to this one, so the highest number decides its
  // size. With 100 outline points the limit is 4 * 100 + 1024 = 1424; a top number of 1425 leaves
  // the index unbuilt and every piece is drawn.
  const std::int32_t top = highest.empty() ? 0 : *std::max_element(highest.begin(), highest.end());
  // Numbers far beyond the count of outline points would leave the index mostly empty: no sharing then.
  if (static_cast<std::size_t>(top) > 4 * FNodes.size() + 1024) return;
  FNodeFirst.assign(static_cast<std::size_t>(top) + 2, 0);
  // Counts are stored one slot further on, so that the running sum turns them into row starts.
  // Outlines 1, 2, 3 and 2, 4, 3 give the counts 0, 0, 1, 2, 2, 1 and then the starts 0, 0, 1, 3,
  // 5, 6: node 3 owns entries 3 and 4.
  for (const std::int32_t number : FNodes)
    if (number > 0) ++FNodeFirst[static_cast<std::size_t>(number) + 1];
  for (std::size_t n = 1; n < FNodeFirst.size(); ++n) FNodeFirst[n] += FNodeFirst[n - 1];
  FElements.resize(static_cast<std::size_t>(FNodeFirst.back()));
  // A moving copy of the row starts, one write position per node number; FNodeFirst itself must
  // stay as it is for the lookups.
  std::vector<std::int32_t> next(FNodeFirst.begin(), FNodeFirst.end() - 1);
  // Elements are entered in rising order, so each node's row is sorted. DrawnBefore depends on
  // this when it stops at the first element that is not earlier than its own.
  for (std::int32_t e = 0; e < count; ++e)
    for (auto k = static_cast<std::size_t>(FFirst[static_cast<std::size_t>(e)]);
         k < static_cast<std::size_t>(FFirst[static_cast<std::size_t>(e) + 1]); ++k)
      if (FNodes[k] > 0) FElements[static_cast<std::size_t>(next[static_cast<std::size_t>(FNodes[k])]++)] = e;
}

// Tells whether an earlier shown element has the same outline piece at the same places. The answer
// comes from tables and positions alone, not from what has been filed, so blocks on different
// threads reach the same result as one pass. It requires that every shown element goes through
// DrawElementContour; otherwise a piece could be left out that nobody drew.
bool TSharedOutlines::DrawnBefore(std::int32_t AShown, std::int32_t APoint, std::span<const TQvxPointRec> APositions,
                                  TVisualizationModel2D& AScene, bool AConnectivity) const {
  if (Empty()) return false;
  const auto row = [this](std::int32_t AElement) {
    const auto first = static_cast<std::size_t>(FFirst[static_cast<std::size_t>(AElement)]);
    return std::pair{first, static_cast<std::size_t>(FFirst[static_cast<std::size_t>(AElement) + 1]) - first};
  };
  const auto [first, points] = row(AShown);
  if (points < 2 || static_cast<std::size_t>(APoint) >= points) return false;
  const std::size_t from = first + static_cast<std::size_t>(APoint);
  // The modulo closes the outline: with three points, piece 2 runs from point 2 back to point 0.
  // DrawElementContour numbers its pieces in the same way, and the two must agree.
  const std::size_t to = first + (static_cast<std::size_t>(APoint) + 1) % points;
  const std::int32_t a = FNodes[from], b = FNodes[to];
  // Without two different real nodes a piece cannot be recognised in another element, so it counts
  // as not drawn.
  if (a <= 0 || b <= 0 || a == b) return false;
  const TQvxPointRec& pa = At(APositions, FLocal[from]);
  const TQvxPointRec& pb = At(APositions, FLocal[to]);
  // The elements at the end with fewer of them (a side's middle node has two at most).
  const auto na = static_cast<std::size_t>(a), nb = static_cast<std::size_t>(b);
  const std::size_t n = FNodeFirst[na + 1] - FNodeFirst[na] <= FNodeFirst[nb + 1] - FNodeFirst[nb] ? na : nb;
  for (auto i = static_cast<std::size_t>(FNodeFirst[n]); i < static_cast<std::size_t>(FNodeFirst[n + 1]); ++i) {
    const std::int32_t other = FElements[i];
    // Rows are sorted, so nothing earlier follows. The break also leaves out the element itself,
    // which would otherwise match its own piece and lose it.
    if (other >= AShown) break;
    const auto [otherFirst, otherPoints] = row(other);
    for (std::size_t j = 0; j < otherPoints; ++j) {
      const std::size_t x = otherFirst + j, y = otherFirst + (j + 1) % otherPoints;
      // Neighbours usually run through a common side in opposite directions, so both directions
      // are accepted. For piece 3-2 against an outline 1, 2, 3 the reverse test matches at the
      // pair 2-3.
      const bool forward = FNodes[x] == a && FNodes[y] == b;
      if (!forward && !(FNodes[x] == b && FNodes[y] == a)) continue;
      // The same nodes may lie elsewhere in the other element (connectivity offset, exploded clusters).
      TSoilElem* element = FShown[static_cast<std::size_t>(other)];
      // The choice between x and y puts the other element's position of node a against pa and that
      // of node b against pb, whichever way its outline runs. The comparison below is exact:
      // positions that differ by rounding count as different and the piece is drawn twice.
      const TQvxPointRec qa =
          AScene.GetSoilNodePosition(element, element->Node(FLocal[forward ? x : y]), AConnectivity);
      const TQvxPointRec qb =
          AScene.GetSoilNodePosition(element, element->Node(FLocal[forward ? y : x]), AConnectivity);
      if (qa == pa && qb == pb) return true;
    }
  }
  return false;
}

// Switches the deformation helper's soil-position cache on for a scope.
class TSoilPositionCaching {
public:
  // Switching on in the constructor and off in the destructor ties the cache to a scope, so it is
  // switched off on an early return or an exception too. Copying is disabled because a second
  // object would switch it off too soon.
  explicit TSoilPositionCaching(TDeformationHelper& AHelper) : FHelper(AHelper) {
    FHelper.EnableSoilElemPositionCaching();
  }
  ~TSoilPositionCaching() { FHelper.DisableSoilElemPositionCaching(); }
  TSoilPositionCaching(const TSoilPositionCaching&) = delete;
  TSoilPositionCaching& operator=(const TSoilPositionCaching&) = delete;

private:
  TDeformationHelper& FHelper;
};

}  // namespace visualization_model_2d

namespace vm2d = visualization_model_2d;

TVisualizationModel2D::TVisualizationModel2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                                             TStateManager* AVisibilityManager)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager) {}

TVisualizationModel2D::~TVisualizationModel2D() = default;

TContourType TVisualizationModel2D::LeadingContourType() const {
  return DisplayManager()->DisplayType().GetLeadingContourType();
}

// The common test for what is drawn. A null element is refused here, so the loops over element
// lists can pass their entries without a check of their own.
bool TVisualizationModel2D::IsShownElement(const TSoilElem* ASoilElem) const {
  return ASoilElem && ASoilElem->IsActive() && IsSoilElemVisible(VisibilityManager(), ASoilElem);
}

namespace visualization_model_2d {

// A group whose visibility is off has no visible member (a group is off only when all its members are).
bool IsGroupHidden(TStateManager* AVisibilityManager, TEntity* (TModel::*AGroup)() const) {
  // Only a definite off counts as hidden. A missing manager, model or group, or a mixed state,
  // gives false, and the caller then has to look at the single members.
  const TModel* model = AVisibilityManager ? AVisibilityManager->Model() : nullptr;
  TEntity* group = model ? (model->*AGroup)() : nullptr;
  return group && AVisibilityManager->Visibilities().GetTriState(group) == TTriState::sFalse;
}

}  // namespace visualization_model_2d

bool TVisualizationModel2D::AllNodesHidden() const {
  return vm2d::IsGroupHidden(VisibilityManager(), &TModel::NodesEntity);
}

bool TVisualizationModel2D::AllStressPointsHidden() const {
  return vm2d::IsGroupHidden(VisibilityManager(), &TModel::StressPointsEntity);
}

bool TVisualizationModel2D::IsResultFiltered(const TSoilElem* ASoilElem) const {
  return ResultFilter().IsResultFiltered(LeadingContourType(), *ASoilElem);
}

TColor TVisualizationModel2D::MaterialColor(const TSoilElem* ASoilElem) const {
  TColor color = ASoilElem->MatColor();
  ShadeColor(color, DisplayManager()->ColorScheme());
  return color;
}

// The separate colour for elements outside the safety calculation appears only in the connectivity
// plot; every other plot shows these elements in their material colour.
TColor TVisualizationModel2D::FaceColor(const TSoilElem* ASoilElem) const {
  if (DisplayManager()->IsConnectivityPlot() && IsInactiveSafetySoilElement(ASoilElem))
    return Project()->GetColorManager().GetColor(clSafetyNonParticipating);
  return MaterialColor(ASoilElem);
}

// The side is copied into FDummyElementSides and its address is handed out to plot records, so the
// container must never move its entries while it grows. The addresses hold until the next
// BuildScene clears the list.
T3DElemSide* TVisualizationModel2D::CreateDummyElementSide(TSoilElem* ASoilElem) {
  const std::unique_ptr<T3DElemSide> side = T3DElemSide::CreateDummySoilSide(ASoilElem, kDummySideType);
  // Drawers may ask for sides from several threads, so the list is locked. The side itself is made
  // before the lock is taken, which keeps the locked stretch short.
  const std::lock_guard lock(FDummyElementSidesLock);
  return &FDummyElementSides.emplace_back(*side);
}

T3DElemSide* TVisualizationModel2D::KeptSide(const TElementRecords& ARecords, TSoilElem* ASoilElem,
                                             T3DElemSide* ASide) {
  return ARecords.SidesOnDemand ? CreateDummyElementSide(ASoilElem) : ASide;
}

T3DElemSide* vm2d::TShadingSides::SideOf(const void* AKey) {
  const std::lock_guard lock(FLock);
  // Looks up and inserts in one step, so a side is made at the first request for an element and
  // the same one is returned afterwards. The lock is held until the side is filled in; another
  // thread cannot see the entry before that.
  auto [at, made] = FSides.try_emplace(AKey);
  // The key is the element a stand-in side was made for.
  if (made)
    at->second = *T3DElemSide::CreateDummySoilSide(const_cast<TSoilElem*>(static_cast<const TSoilElem*>(AKey)), FSide);
  return &at->second;
}

std::size_t TVisualizationModel2D::ShadingSidesMade() const { return FShadingSides ? FShadingSides->MadeCount() : 0; }

std::size_t vm2d::TShadingSides::MadeCount() const {
  const std::lock_guard lock(FLock);
  return FSides.size();
}

TQvxPointRec TVisualizationModel2D::GetAnnotationOffset(const TPlotAnnotation&, const TQvxPointRec&) {
  return {0, 0, 0};
}

// The length of APositions decides how many nodes are read, so the caller sizes it to the
// element's node count. The result is indexed by local node number, as the face and outline tables
// of the shape data expect.
void TVisualizationModel2D::ElementPositions(TSoilElem* ASoilElem, bool AUseConnectivityOffset,
                                             std::span<TQvxPointRec> APositions) {
  for (std::size_t i = 0; i < APositions.size(); ++i)
    APositions[i] =
        GetSoilNodePosition(ASoilElem, ASoilElem->Node(static_cast<std::int32_t>(i)), AUseConnectivityOffset);
}

// Keeps the positions of the last element in the records, so the face, contour and outline drawers
// of one element compute them once. The span is overwritten when the same records move on to
// another element; do not hold it longer. Each block has its own records, so threads do not share
// this memory.
std::span<const TQvxPointRec> TVisualizationModel2D::DrawnPositions(TElementRecords& ARecords, TSoilElem* ASoilElem) {
  if (ARecords.PositionsOf != ASoilElem) {
    ARecords.Positions.resize(static_cast<std::size_t>(ASoilElem->NodeCount()));
    ElementPositions(ASoilElem, DisplayManager()->IsConnectivityPlot(), ARecords.Positions);
    ARecords.PositionsOf = ASoilElem;
  }
  return ARecords.Positions;
}

// The positions without the connectivity offset. Outside the connectivity plot they equal the
// drawn ones and that store is used; only in that plot is a second set kept.
std::span<const TQvxPointRec> TVisualizationModel2D::PlainPositions(TElementRecords& ARecords, TSoilElem* ASoilElem) {
  if (!DisplayManager()->IsConnectivityPlot()) return DrawnPositions(ARecords, ASoilElem);
  if (ARecords.PlainPositionsOf != ASoilElem) {
    ARecords.PlainPositions.resize(static_cast<std::size_t>(ASoilElem->NodeCount()));
    ElementPositions(ASoilElem, false, ARecords.PlainPositions);
    ARecords.PlainPositionsOf = ASoilElem;
  }
  return ARecords.PlainPositions;
}

// Same scheme as DrawnPositions: computed once per element and valid until these records turn to
// another element.
std::span<const double> TVisualizationModel2D::NodeValues(TElementRecords& ARecords, TSoilElem* ASoilElem) const {
  if (ARecords.ValuesOf != ASoilElem) {
    ARecords.Values.resize(static_cast<std::size_t>(ASoilElem->NodeCount()));
    ElementNodeValues(ASoilElem, ARecords.Values);
    ARecords.ValuesOf = ASoilElem;
  }
  return ARecords.Values;
}

void TVisualizationModel2D::ElementNodeValues(TSoilElem* ASoilElem, std::span<double> AValues) const {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const TContourType leading = LeadingContourType();
  for (std::size_t i = 0; i < AValues.size(); ++i) {
    bool hidden = false;
    const double value =
        model.GetSoilNodeContourTypeData(leading, ASoilElem, ASoilElem->Node(static_cast<std::int32_t>(i)), nullptr,
                                         display.StateParameterIndex(), 0, display.UseSmoothing(), &hidden);
    // A hidden value becomes NaN, so that it cannot be mistaken for a result and code reading the
    // values can recognise the gap. NaN is unequal to everything, itself included, so test with
    // std::isnan.
    AValues[i] = hidden ? NAN : value;
  }
}

// --- records and the build ------------------------------------------------------------------

void TVisualizationModel2D::CreatePlotRecords() {
  TVisualizationBase::CreatePlotRecords();
  TPlotData& plot = *PlotData();
  const TDisplayManager& display = *DisplayManager();
  constexpr auto main = TPlotRecLayer::layerMain;
  FSoilPlotRecTris = plot.AddPlotRecTris(main, display.SoilTransparent(), true, true);
  FSoilPlotRecTris->SetNormal({0, 0, -1});
  auto shadings = std::make_unique<TPlotRecIndexedTris>(display.ContourTransparent(), true);
  shadings->SetNormal({0, 0, -1});
  // The plain pointer is taken before the record moves into the plot data's list. From then on the
  // list owns the record, and this member is valid only as long as that record stays there.
  FContourShadingPlotRecTris = shadings.get();
  plot.GetPlotElementList(main).Add(std::move(shadings));
  FSoilDefContourRecLines = plot.AddPlotRecLinePieces(main);
  // The element outlines take the shading's vertices where they end exactly at its corners.
  auto outlines = std::make_unique<TPlotRecIndexedLinePieces>();
  // The link has to be set before pieces are added, since pieces are matched with the shading's
  // vertices as they come in. The shading must therefore be complete before the first outline is
  // filed.
  outlines->DrawOn(*FContourShadingPlotRecTris);
  FSoilContourRecLines = outlines.get();
  plot.GetPlotElementList(main).Add(std::move(outlines));
  FIsoPlotRecLinePieces = plot.AddPlotRecLinePieces(main);
}

// Rebuilds the complete scene; the steps depend on each other. Results come first because type and
// range rest on them, then the records are created, then the range is computed, which may change
// the plot type, and only then is anything drawn.
void TVisualizationModel2D::BuildScene() {
  using enum TPlotType;
  TDisplayManager& display = *DisplayManager();
  TDataModel& model = *DataModel();
  PrepareResultData();
  const TContourType leading = LeadingContourType();
  TLegendData& legend = display.LegendData();
  // Colour mode 2 goes with the mesh quality types: mode 0 becomes 2 when such a type is shown,
  // and 2 returns to 0 when another type follows. Other modes are left alone. The legend belongs
  // to the display manager, so the change lasts beyond this build.
  if (IsMeshQualityContourType(leading) && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!IsMeshQualityContourType(leading) && legend.ColorMode() == 2) legend.SetColorMode(0);
  const TPlotType shown = display.PlotType();
  legend.SetIsGradient(shown == ptGradient || shown == ptGradientWithLines || shown == ptSingleIsoArea);
  if (PlotOutputSettings()) PlotOutputSettings()->SetIsCrossSecDisplayed(true);
  display.SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  // Ends the life of all sides handed out by the previous build. Pointers to them must not be used
  // from here on; the drawers below make new ones.
  FDummyElementSides.clear();
  FShadingSides.reset();
  CreatePlotRecords();
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerAboveStructures);
  PlotData()->AddNodeCollection(TPlotRecLayer::layerAboveStructures, true);
  // Has to run before the plot type is read again below and before any contour is drawn.
  CalcMinMax();
  if (FScanLine) FScanLine->SetScanLineType(TScanLineType::sltOFF);
  // The range may have turned the plot type into a soil fill.
  const TPlotType drawn = display.PlotType();
  if (drawn == ptContourLines || drawn == ptColorContourLines || drawn == ptIsoAreas) AddExtremeScanPoints();
  // The soil goes first: DrawClusterContours then finds the shading and outline vertices it can
  // share. Called earlier, it would find a store without them and the borders would keep vertices
  // of their own.
  DrawSoil();
  DrawWorstQualityMarker();
  DrawClusterContours(TPlotRecLayer::layerGeo);
  DrawLevelLine(geometry_flags::kPhreaticLevel, &TDataModel::PhreaticLine, clPhreaticLevelContour);
  DrawLevelLine(model_2d_flags::kFrostSurface, &TDataModel::FrostLine, clFrostLine);
  DrawLoads();
  DrawBoundaryConditions();
  DrawStructures();
  DrawNodes();
  DrawSoilNodeArrows();
  DrawStructureNodes();
  DrawStructureNodeArrows();
  DrawStressPoints();
  DrawModelAxes();
}

// Chooses the drawers for the plot type. Within each element the face is filed first and lines,
// arrows or colours after it. Every choice includes DrawElementContour, which the removal of
// double outline pieces counts on. A new plot type without a case is drawn as the bare mesh.
void TVisualizationModel2D::DrawSoil() {
  using enum TPlotType;
  vm2d::TSoilPositionCaching caching(DeformationHelper());
  switch (DisplayManager()->PlotType()) {
    case ptContourLines:
    case ptColorContourLines:
    case ptIsoAreas:
      RunElementFrame(TContourerKind::ckContourLines, true,
                      [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawFrameFace(ARecords, AElement, ASide);
                        DrawElementContourLines(ARecords, AElement, ASide);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                      });
      break;
    case ptShadings:
    case ptFilterShading:
    case ptGradient:
    case ptGradientWithLines: {
      // The number of sides is set before the run because ContourTrisOfBlock copies it into each
      // block's record; changed later, the blocks and the shared record would disagree.
      const bool gradient =
          DisplayManager()->PlotType() == ptGradient || DisplayManager()->PlotType() == ptGradientWithLines;
      // The gradient's faces show one side, the shading's both.
      FContourShadingPlotRecTris->SetTwoSided(!gradient);
      RunElementFrame(gradient ? TContourerKind::ckGradients : TContourerKind::ckShadings, true,
                      [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawElementShading(ARecords, AElement, ASide);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                      });
      break;
    }
    case ptPrincipalDirectionsNoColour:
    case ptPrincipalDirections:
    case ptCenterPrincipalDirectionsNoColour:
    case ptCenterPrincipalDirections: {
      const bool centre = DisplayManager()->PlotType() == ptCenterPrincipalDirectionsNoColour ||
                          DisplayManager()->PlotType() == ptCenterPrincipalDirections;
      // The run is not threaded: the direction drawers get only the element and no block records,
      // so what they file does not go through the merge. The same holds for the stress point
      // colours and arrows below.
      RunElementFrame(TContourerKind::ckNone, false,
                      [this, centre](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawFrameFace(ARecords, AElement, ASide);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                        // Returns after face and outlines have been filed, so a filtered element
                        // stays visible in the mesh and lacks only its directions.
                        if (IsResultFiltered(AElement)) return;
                        if (centre) DrawElementCentrePrincipalDirections(AElement);
                        else DrawElementStressPointPrincipalDirections(AElement);
                      });
      break;
    }
    case ptStressPointColoring:
      RunElementFrame(TContourerKind::ckNone, false,
                      [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawFrameFace(ARecords, AElement, ASide);
                        DrawElementStressPointColours(AElement);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                      });
      break;
    case ptSoilFill:
      RunElementFrame(TContourerKind::ckNone, true,
                      [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawFrameFace(ARecords, AElement, ASide);
                        DrawElementSoilFill(ARecords, AElement, ASide);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                      });
      break;
    case ptStressPointArrows:
      RunElementFrame(TContourerKind::ckNone, false,
                      [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                        DrawFrameFace(ARecords, AElement, ASide);
                        DrawElementDeformationContour(ARecords, AElement);
                        DrawElementContour(ARecords, AElement);
                        DrawElementStressPointArrows(AElement);
                      });
      break;
    case ptNodeLabels:
      DrawMesh();
      DrawNodeLabels();
      break;
    case ptStressPointLabels:
      DrawMesh();
      DrawStressPointLabels();
      break;
    case ptGridPrincipalBoxes:
    case ptGridPrincipalBoxesNoColour:
    case ptGridGradientBoxes:
    case ptGridArrows:
    case ptGridGradientGlyphs:
    case ptGridDirGlyphs:
      DrawMesh();
      DrawGridPlot();
      break;
    default:
      // Every other plot type is the mesh alone.
      DrawMesh();
      break;
  }
  // Plastic points come on top of whichever plot was drawn above and after it, first those of the
  // soil, then those of interfaces and 2D discontinuities.
  if (DisplayManager()->DisplayType().HasPlasticPoints()) {
    DrawSoilPlasticPoints();
    const bool connectivity = DisplayManager()->IsConnectivityPlot();
    DrawStructureTypePlasticPoints(TStructureType::fsInterface, connectivity);
    DrawStructureTypePlasticPoints(TStructureType::fsDiscontinuity2D, connectivity);
  }
}

// Points a contourer at the records of one block. It keeps plain pointers into ARecords, so it
// must be dropped before those records are freed or moved; RunElementFrame resets it at the end of
// each block.
void TVisualizationModel2D::ConfigureContourer(TContourTriangle& AContourer, TContourerKind AKind,
                                               TElementRecords& ARecords) {
  AContourer.SetLayer(TPlotRecLayer::layerMain);
  AContourer.SetTransparent(DisplayManager()->ContourTransparent());
  AContourer.SetPlotRecTris(ARecords.ContourTris);
  AContourer.SetPlotRecLinePieces(ARecords.IsoLines);
  AContourer.SetDoubleSided(AKind != TContourerKind::ckGradients);
  if (AKind == TContourerKind::ckContourLines) {
    // Offered to the scan line when the records are merged, in element order.
    std::vector<vm2d::TScanLineSegment>* segments = &ARecords.ScanLineSegments;
    // Capturing the address of the block's own list lets threads collect segments without touching
    // the scan line. The order of the list is the order of the elements within the block.
    AContourer.SetOnCheckScanLine(
        [segments](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& N, std::int32_t AIso) {
          segments->push_back({A, B, N, AIso});
        });
  }
}

// A block's triangles take transparency and sidedness from the shared shading record, so that
// joining them later does not change how they are drawn.
std::unique_ptr<TPlotRecTris> TVisualizationModel2D::ContourTrisOfBlock() const {
  return std::make_unique<TPlotRecTris>(FContourShadingPlotRecTris->GetIsTransparent(),
                                        FContourShadingPlotRecTris->TwoSided(), true);
}

// Runs ADrawer over all shown elements and leaves the results in the shared records. A drawer
// should file through ARecords; one that writes anywhere else may only be used with AThreaded
// false. Both paths file in the order of the element list, so the scene does not depend on the
// number of threads.
void TVisualizationModel2D::RunElementFrame(TContourerKind AContourer, bool AThreaded, const TElementDrawer& ADrawer) {
  const TSoilElemList& list = DataModel()->SoilElementList();
  struct TShown {
    TSoilElem* SoilElem;
    T3DElemSide* Side;
  };
  // The shading bands of many elements keep keys and make a side only when a
  // pick asks for it; every other record keeps sides made up front.
  const bool onDemand = AContourer == TContourerKind::ckShadings || AContourer == TContourerKind::ckGradients;
  if (onDemand) {
    // One source serves the shared record and all blocks, so an element has a single side however
    // many triangles name it. Its lock makes that work for requests from several threads.
    FShadingSides = std::make_shared<vm2d::TShadingSides>(kDummySideType);
    FContourShadingPlotRecTris->SetSideSource(FShadingSides);
  }
  std::vector<TShown> shown;
  // The place in this list is the element's number for everything that follows: block limits,
  // ARecords.Shown and the rows of TSharedOutlines. Sides made up front are made here, before any
  // thread starts.
  for (TSoilElem* element : list)
    if (IsShownElement(element)) shown.push_back({element, onDemand ? nullptr : CreateDummyElementSide(element)});
  // Declared before outlines and filled before it is built, because the outline tables go on
  // reading this array. Changing the vector afterwards would leave them with a stale view.
  std::vector<TSoilElem*> shownElements;
  std::unique_ptr<vm2d::TSharedOutlines> outlines;
  if (DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kElementContours)) {
    shownElements.reserve(shown.size());
    for (const TShown& s : shown) shownElements.push_back(s.SoilElem);
    outlines = std::make_unique<vm2d::TSharedOutlines>(shownElements);
  }
  auto makeContourer = [&](TElementRecords& ARecords) {
    if (AContourer == TContourerKind::ckNone) return;
    // Every set of records gets its own contourer, since it is tied to that set's output. Runs
    // without contours leave the pointer empty, so their drawers must not use it.
    ARecords.Contourer = std::make_unique<TContourTriangle>(DisplayManager(), &Project()->GetColorManager());
    ConfigureContourer(*ARecords.Contourer, AContourer, ARecords);
  };
  auto draw = [&](TElementRecords& ARecords, std::int32_t AFrom, std::int32_t ATo) {
    // The outline tables are shared by all blocks and only read. The pointer is null when element
    // contours are switched off.
    ARecords.Outlines = outlines.get();
    ARecords.SidesOnDemand = onDemand;
    for (std::int32_t i = AFrom; i < ATo; ++i) {
      ARecords.Shown = i;
      TSoilElem* element = shown[static_cast<std::size_t>(i)].SoilElem;
      T3DElemSide* side = shown[static_cast<std::size_t>(i)].Side;
      if (onDemand) side = &ARecords.StandIns.emplace_back(*T3DElemSide::CreateDummySoilSide(element, kDummySideType));
      ADrawer(ARecords, element, side);
    }
  };
  // The position cache of some kinds of project is the helper's own: one thread then.
  if (!AThreaded || DeformationHelper().IsCachingEnabled()) {
    std::vector<TElementRecords> records(1);
    TElementRecords& shared = records.front();
    // Soil faces, deformation lines and iso lines go straight into the shared records here; only
    // contour triangles and outlines take a detour through records of their own.
    shared.SoilTris = FSoilPlotRecTris;
    // The contour triangles and outline pieces are filed as triangles and line
    // pieces first, then with their corners and ends shared.
    shared.OwnContourTris = ContourTrisOfBlock();
    shared.ContourTris = shared.OwnContourTris.get();
    shared.DefContourLines = FSoilDefContourRecLines;
    shared.OwnContourLines = std::make_unique<TPlotRecLinePieces>();
    shared.ContourLines = shared.OwnContourLines.get();
    shared.IsoLines = FIsoPlotRecLinePieces;
    makeContourer(shared);
    draw(shared, 0, static_cast<std::int32_t>(shown.size()));
    // The shading is converted before the outlines, whose ends are looked up among its vertices.
    // Each temporary record is released at once, before the next conversion needs memory.
    FContourShadingPlotRecTris->AddTris(*shared.OwnContourTris);
    shared.OwnContourTris.reset();
    FSoilContourRecLines->AddPieces(*shared.OwnContourLines);
    shared.OwnContourLines.reset();
    shared.StandIns.clear();
    FitRecordsToCount();
    for (const vm2d::TScanLineSegment& s : shared.ScanLineSegments) CheckScanLine(s.A, s.B, s.Normal, s.Iso);
  } else {
    std::vector<TElementRecords> blocks;
    // The first function fills a block on some thread; the second receives the finished blocks in
    // order and keeps them for the merge.
    scene_loops::ForBlocksInOrder<TElementRecords>(
        static_cast<std::int32_t>(shown.size()),
        [&](std::int32_t AFrom, std::int32_t ATo, TElementRecords& ABlock) {
          auto tris = [](const TPlotRecTris& AShared) {
            return std::make_unique<TPlotRecTris>(AShared.GetIsTransparent(), AShared.TwoSided(), AShared.OneNormal());
          };
          ABlock.OwnSoilTris = tris(*FSoilPlotRecTris);
          ABlock.OwnContourTris = ContourTrisOfBlock();
          ABlock.OwnDefContourLines = std::make_unique<TPlotRecLinePieces>();
          ABlock.OwnContourLines = std::make_unique<TPlotRecLinePieces>();
          ABlock.OwnIsoLines = std::make_unique<TPlotRecLinePieces>();
          // Room for what the block's elements file at least once each (their
          // faces and outlines), so that the records seldom grow.
          std::int64_t faces = 0, outline = 0;
          for (std::int32_t i = AFrom; i < ATo; ++i)
            if (const TShapeData* shape = shown[static_cast<std::size_t>(i)].SoilElem->ShapeData()) {
              faces += shape->NrFaces();
              outline += shape->NrOutSideContour();
            }
          // The sums are 64 bits wide and are cut to 1 << 28 (268435456) before the cast, so a
          // huge block cannot turn into a negative capacity. This is only advance room; the
          // records can still grow beyond it. For shadings 4096 faces ask for 4096 + 256 = 4352
          // triangles.
          const auto room = [](std::int64_t ACount) {
            return static_cast<std::int32_t>(std::min<std::int64_t>(ACount, 1 << 28));
          };
          // Bands crossing a face cut it into more triangles: a little more room for those.
          if (AContourer == TContourerKind::ckShadings || AContourer == TContourerKind::ckGradients)
            ABlock.OwnContourTris->SetCapacity(std::max(ABlock.OwnContourTris->Capacity(), room(faces + faces / 16)));
          else ABlock.OwnSoilTris->SetCapacity(std::max(ABlock.OwnSoilTris->Capacity(), room(faces)));
          if (DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kElementContours))
            ABlock.OwnContourLines->SetCapacity(std::max(ABlock.OwnContourLines->Capacity(), room(outline)));
          // The drawers see only these plain pointers, which lead to the shared records in the
          // other path and to the block's own ones here. Moving the block later does not disturb
          // them, as the records themselves stay in place on the heap.
          ABlock.SoilTris = ABlock.OwnSoilTris.get();
          ABlock.ContourTris = ABlock.OwnContourTris.get();
          ABlock.DefContourLines = ABlock.OwnDefContourLines.get();
          ABlock.ContourLines = ABlock.OwnContourLines.get();
          ABlock.IsoLines = ABlock.OwnIsoLines.get();
          makeContourer(ABlock);
          draw(ABlock, AFrom, ATo);
          // The contourer holds pointers to the contour triangles and to the segment list inside
          // this block. It goes before the former are released and before the block is moved.
          ABlock.Contourer.reset();
          // Corners are shared within the block while still on its own thread, which leaves the
          // merge with little more than copying. The side source is set before the triangles are
          // added, so their sides can be kept as keys.
          ABlock.OwnIndexedContourTris = std::make_unique<TPlotRecIndexedTris>(
              FContourShadingPlotRecTris->GetIsTransparent(), FContourShadingPlotRecTris->TwoSided());
          ABlock.OwnIndexedContourTris->SetSideSource(FContourShadingPlotRecTris->SideSource());
          ABlock.OwnIndexedContourTris->AddTris(*ABlock.OwnContourTris);
          ABlock.OwnContourTris.reset();
          ABlock.OwnOutlines = std::make_unique<TPlotRecIndexedLinePieces>();
          // The outlines are linked to this block's shading, not to the shared one. Their vertex
          // numbers are therefore local to the block, and the merge shifts them.
          ABlock.OwnOutlines->DrawOn(*ABlock.OwnIndexedContourTris);
          ABlock.OwnOutlines->AddPieces(*ABlock.OwnContourLines);
          ABlock.OwnContourLines.reset();
          ABlock.StandIns.clear();
        },
        [&](TElementRecords& ABlock) { blocks.push_back(std::move(ABlock)); });
    MergeElementRecords(blocks);
  }
  // Runs once after either path, on the calling thread, because it files straight into the plot
  // data.
  DrawMaterialTexts();
}

// Joins the blocks in three steps: add up the sizes and reserve, give each block its place in
// every shared record, then copy. Only the copying is threaded; growing a record while another
// thread writes to it would move the memory under it. Each block must still own its finished
// records.
void TVisualizationModel2D::MergeElementRecords(std::span<TElementRecords> ABlocks) {
  // Each shared record grows once, to exactly what it will hold; every block
  // then copies its records into its own part of them, the blocks side by side.
  struct TPlace {
    // Where a block's part begins in each shared record. The pairs hold the position among the
    // pieces or triangles first and the position among the vertices second.
    std::int32_t SoilTris = 0, DefContourLines = 0, IsoLines = 0;
    std::pair<std::int32_t, std::int32_t> Outlines, ContourTris;
  };
  std::vector<TPlace> places(ABlocks.size());
  // Room for all blocks at once: growing block by block would copy what is
  // there again for every block.
  TPlace total;
  for (const TElementRecords& block : ABlocks) {
    // The counts are 32-bit numbers, and a sum over all blocks can exceed them even when each
    // block is small; hence the checked addition.
    total.SoilTris = CheckedAdd(total.SoilTris, block.OwnSoilTris->Count());
    total.ContourTris.first = CheckedAdd(total.ContourTris.first, block.OwnIndexedContourTris->Count());
    total.ContourTris.second = CheckedAdd(total.ContourTris.second, block.OwnIndexedContourTris->VertexCount());
    total.DefContourLines = CheckedAdd(total.DefContourLines, block.OwnDefContourLines->Count());
    total.IsoLines = CheckedAdd(total.IsoLines, block.OwnIsoLines->Count());
    total.Outlines.first = CheckedAdd(total.Outlines.first, block.OwnOutlines->Count());
    total.Outlines.second = CheckedAdd(total.Outlines.second, block.OwnOutlines->OwnVertexCount());
  }
  // Grows only: a record with enough room is left alone. What the record already holds is counted
  // in, so existing entries keep their place.
  auto reserve = [](auto& ARecord, std::int32_t AMore) {
    const std::int32_t needed = CheckedAdd(ARecord.Count(), AMore);
    if (needed > ARecord.Capacity()) ARecord.SetCapacity(needed);
  };
  reserve(*FSoilPlotRecTris, total.SoilTris);
  FContourShadingPlotRecTris->Reserve(CheckedAdd(FContourShadingPlotRecTris->VertexCount(), total.ContourTris.second),
                                      CheckedAdd(FContourShadingPlotRecTris->Count(), total.ContourTris.first));
  reserve(*FSoilDefContourRecLines, total.DefContourLines);
  reserve(*FIsoPlotRecLinePieces, total.IsoLines);
  // The outlines' own vertices follow all of the shading's: the shading's parts go in first.
  for (std::size_t b = 0; b < ABlocks.size(); ++b)
    places[b].ContourTris = FContourShadingPlotRecTris->Extend(*ABlocks[b].OwnIndexedContourTris);
  FSoilContourRecLines->Reserve(CheckedAdd(FSoilContourRecLines->OwnVertexCount(), total.Outlines.second),
                                CheckedAdd(FSoilContourRecLines->Count(), total.Outlines.first));
  for (std::size_t b = 0; b < ABlocks.size(); ++b) {
    TElementRecords& block = ABlocks[b];
    // The places follow each other in block order. Blocks of 300, 200 and 50 soil triangles in an
    // empty record begin at 0, 300 and 500. This loop must stay in one thread and in order, as it
    // fixes the drawing order.
    places[b].SoilTris = FSoilPlotRecTris->ExtendTris(*block.OwnSoilTris);
    places[b].DefContourLines = FSoilDefContourRecLines->ExtendLines(*block.OwnDefContourLines);
    places[b].IsoLines = FIsoPlotRecLinePieces->ExtendLines(*block.OwnIsoLines);
    places[b].Outlines = FSoilContourRecLines->Extend(*block.OwnOutlines);
  }
  // Writes only into the part reserved for block b, so several blocks can be copied at the same
  // time without a lock.
  auto copy = [&](std::size_t b) {
    TElementRecords& block = ABlocks[b];
    const TPlace& place = places[b];
    FSoilPlotRecTris->CopyTrisFrom(*block.OwnSoilTris, place.SoilTris);
    FContourShadingPlotRecTris->CopyFrom(*block.OwnIndexedContourTris, place.ContourTris.first,
                                         place.ContourTris.second);
    FSoilDefContourRecLines->CopyLinesFrom(*block.OwnDefContourLines, place.DefContourLines);
    // The last argument is where the block's shading vertices begin in the shared record. Outline
    // ends that refer to shading vertices are numbered within the block and need this shift to
    // reach the right ones.
    FSoilContourRecLines->CopyFrom(*block.OwnOutlines, place.Outlines.first, place.Outlines.second,
                                   place.ContourTris.second);
    FIsoPlotRecLinePieces->CopyLinesFrom(*block.OwnIsoLines, place.IsoLines);
    // Each block frees its records as soon as they are copied, instead of all of them waiting for
    // the last one. This comes after the outline copy, whose pieces are linked to the block's
    // shading.
    block.OwnSoilTris.reset();
    block.OwnIndexedContourTris.reset();
    block.OwnDefContourLines.reset();
    block.OwnOutlines.reset();
    block.OwnIsoLines.reset();
  };
  // A single block is copied directly, without starting a threaded loop for it.
  if (ABlocks.size() == 1) {
    copy(0);
  } else {
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Scene records",
        [&](int AFirst, int ALast) {
          for (int b = AFirst; b <= ALast; ++b) copy(static_cast<std::size_t>(b));
        },
        static_cast<int>(ABlocks.size()), 1, tppNormal);
  }
  FitRecordsToCount();
  // The scan line gets its segments here, on one thread, block after block and thus in element
  // order. Which segment is offered first does not depend on which thread finished first.
  for (TElementRecords& block : ABlocks)
    for (const vm2d::TScanLineSegment& s : block.ScanLineSegments) CheckScanLine(s.A, s.B, s.Normal, s.Iso);
}

void TVisualizationModel2D::FitRecordsToCount() {
  // A capacity of exactly the count also drops the spare room of colour and side runs.
  const auto fit = [](auto& ARecord) {
    // An empty record keeps its capacity. For the others the reserved room, such as the sixteenth
    // added for shadings, is given back once the final count is known.
    if (ARecord.Count() > 0) ARecord.SetCapacity(ARecord.Count());
  };
  fit(*FSoilPlotRecTris);
  FContourShadingPlotRecTris->FitToCount();
  fit(*FSoilDefContourRecLines);
  FSoilContourRecLines->FitToCount();
  fit(*FIsoPlotRecLinePieces);
}

// --- the mesh ------------------------------------------------------------------------------

void TVisualizationModel2D::DrawMesh() {
  RunElementFrame(TContourerKind::ckNone, true,
                  [this](TElementRecords& ARecords, TSoilElem* AElement, T3DElemSide* ASide) {
                    DrawFrameFace(ARecords, AElement, ASide);
                    DrawElementDeformationContour(ARecords, AElement);
                    DrawElementContour(ARecords, AElement);
                  });
}

// Files every face triangle of the element in one colour. An element without shape data has no
// faces and is left out.
void TVisualizationModel2D::DrawMaterialElement(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide) {
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape) return;
  const std::span<const TQvxPointRec> positions = DrawnPositions(ARecords, ASoilElem);
  const TColor color = FaceColor(ASoilElem);
  for (int f = 0; f < shape->NrFaces(); ++f)
    ARecords.SoilTris->AddTri(vm2d::At(positions, shape->GetFaceNode(f, 0)),
                              vm2d::At(positions, shape->GetFaceNode(f, 1)),
                              vm2d::At(positions, shape->GetFaceNode(f, 2)), color, ASide);
}

void TVisualizationModel2D::DrawFrameFace(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide) {
  if (DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials))
    DrawMaterialElement(ARecords, ASoilElem, ASide);
}

// Files the outline as pieces between neighbouring points: with three points 0-1, 1-2 and 2-0. The
// numbering of points and pieces has to match the rows of TSharedOutlines, which are read from the
// same outline table of the shape data.
void TVisualizationModel2D::DrawElementContour(TElementRecords& ARecords, TSoilElem* ASoilElem) {
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape || !DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kElementContours)) return;
  const int count = shape->NrOutSideContour();
  if (count < 2) return;
  const std::span<const TQvxPointRec> positions = DrawnPositions(ARecords, ASoilElem);
  const TColor color = Project()->GetColorManager().GetColor(clSoilContour);
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  // Closed: the last point joins the first. A piece an earlier element filed
  // at the same places is not filed again: it would draw the same pixels.
  for (int i = 0; i < count; ++i)
    if (!ARecords.Outlines || !ARecords.Outlines->DrawnBefore(ARecords.Shown, i, positions, *this, connectivity))
      ARecords.ContourLines->AddLine(vm2d::At(positions, shape->GetOutsideCountour(i)),
                                     vm2d::At(positions, shape->GetOutsideCountour((i + 1) % count)), color, nullptr);
}

void TVisualizationModel2D::DrawElementDeformationContour(TElementRecords& ARecords, TSoilElem* ASoilElem) {
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape || !DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kElementDeformationContours)) return;
  const std::span<const TQvxPointRec> positions = DrawnPositions(ARecords, ASoilElem);
  const TColor color = vm2d::DarkenedColor(MaterialColor(ASoilElem));
  // Draws all three sides of each inside face. A side that two of these faces have in common is
  // filed twice; unlike the outlines, these lines are not compared with each other.
  for (int i = 0; i < shape->NrInsideFaces(); ++i) {
    const int face = shape->GetInsideFaces(i);
    const TQvxPointRec& p0 = vm2d::At(positions, shape->GetFaceNode(face, 0));
    const TQvxPointRec& p1 = vm2d::At(positions, shape->GetFaceNode(face, 1));
    const TQvxPointRec& p2 = vm2d::At(positions, shape->GetFaceNode(face, 2));
    ARecords.DefContourLines->AddLine(p0, p1, color, nullptr);
    ARecords.DefContourLines->AddLine(p1, p2, color, nullptr);
    ARecords.DefContourLines->AddLine(p2, p0, color, nullptr);
  }
}

void TVisualizationModel2D::DrawMaterialTexts() {
  // Without a text to show, no carrier (and no side) is needed.
  if (DisplayManager()->GetMaterialInfoText() == TMaterialInfoText::mitNone) return;
  const TFlagManager& flags = DisplayManager()->FlagManager();
  // The grouping flag has no effect alone; one of the three numberings must be on with it.
  // Otherwise every shown element carries its own text.
  const bool perCluster = flags.IsGeometryFlagSet(model_2d_flags::kGroupNumbering) &&
                          (flags.IsGeometryFlagSet(model_2d_flags::kMaterialNumbers) ||
                           flags.IsGeometryFlagSet(model_2d_flags::kClusterNumbers) ||
                           flags.IsGeometryFlagSet(model_2d_flags::kClusterSubClusterNumbers));
  if (!perCluster) {
    for (TSoilElem* element : DataModel()->SoilElementList())
      if (IsShownElement(element)) DrawElementMaterialText(element, CreateDummyElementSide(element));
    return;
  }
  // Per cluster the shown element whose first three corners hold the largest inscribed circle.
  for (TCluster* cluster : DataModel()->Clusters()) {
    TSoilElem* carrier = nullptr;
    double largest = 0;
    for (TSoilElem* element : cluster->SoilElemList()) {
      // The text is placed in the triangle of the first three nodes, so an element with fewer
      // cannot carry it. A cluster without a suitable shown element gets no text.
      if (!IsShownElement(element) || element->NodeCount() < 3) continue;
      const double radius =
          TMath3D::InnerRadius(element->Node(0).Coord(), element->Node(1).Coord(), element->Node(2).Coord());
      // The first suitable element is taken whatever its radius, so a cluster of flat triangles
      // with radius 0 still gets a carrier. Later ones must be strictly larger, which leaves the
      // first in the lead when two are equal.
      if (!carrier || radius > largest) {
        carrier = element;
        largest = radius;
      }
    }
    if (carrier) DrawElementMaterialText(carrier, CreateDummyElementSide(carrier));
  }
}

void TVisualizationModel2D::DrawElementMaterialText(TSoilElem* ASoilElem, T3DElemSide* ASide) {
  const TMaterialInfoText text = DisplayManager()->GetMaterialInfoText();
  if (text == TMaterialInfoText::mitNone || ASoilElem->NodeCount() < 3) return;
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  // The text follows the drawn positions, including the connectivity offset, whereas the carrier
  // was chosen by the stored coordinates.
  PlotData()->AddTriAreaText(GetSoilNodePosition(ASoilElem, ASoilElem->Node(0), connectivity),
                             GetSoilNodePosition(ASoilElem, ASoilElem->Node(1), connectivity),
                             GetSoilNodePosition(ASoilElem, ASoilElem->Node(2), connectivity), TPlotRecLayer::layerMain,
                             ASide, text, false);
}

// --- cluster borders, model contour, cross sections, selection ------------------------------

void TVisualizationModel2D::DrawClusterContours(TPlotRecLayer ALayer) {
  if (!DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kClusterContours)) return;
  TDataModel& model = *DataModel();
  const TNodeList& nodes = model.Nodes();
  // Stays 0 without general information, and the test for doubled nodes below is then active.
  const std::int32_t sideNodes = model.GenInfo() ? model.GenInfo()->NrSideNodes() : 0;
  const TColor color = Project()->GetColorManager().GetColor(clClusterContour);
  // First the clusters without soil (dashed), then those with soil (solid),
  // each pass one batch of lines, filed with its first line. Lines ending
  // exactly at vertices of the shading or the outlines index those.
  std::shared_ptr<shared_vertices::TVertexStore> store;
  // Without a shading record there is no vertex store; the borders are then drawn with their own
  // coordinates.
  if (FContourShadingPlotRecTris) store = FContourShadingPlotRecTris->VertexStore();
  std::unique_ptr<shared_vertices::TPlaceTable> places;
  for (const bool withSoil : {false, true}) {
    // The batch is made by the first line, so a pass that finds no border adds no empty record to
    // the layer.
    TPlotRecLineBatch* batch = nullptr;
    auto addLine = [&](const TQvxPointRec& AStart, const TQvxPointRec& AEnd) {
      if (!batch) {
        auto made = std::make_unique<TPlotRecLineBatch>(color, withSoil ? TPenStyle::psSolid : TPenStyle::psDash,
                                                        withSoil ? vm2d::kSoilClusterBorderWidth : 0.0,
                                                        ClusterBorderElementSide());
        batch = made.get();
        PlotData()->GetPlotElementList(ALayer).Add(std::move(made));
      }
      batch->AddLine(AStart, AEnd);
    };
    for (const TCluster* cluster : model.Clusters()) {
      if (cluster->HasSoil() != withSoil) continue;
      const std::vector<std::int32_t>& c = cluster->GetConnectivity();
      const auto count = static_cast<std::int32_t>(c.size());
      auto at = [&](std::int32_t j) { return c[static_cast<std::size_t>(j)]; };
      for (std::int32_t j = 0; j + 1 < count; ++j) {
        // Two equal neighbours form a piece without length. The connectivity can hold such doubled
        // numbers, and the next test uses them as marks.
        if (at(j) == at(j + 1)) continue;
        // Leaves out the piece between two doubled nodes. In 4, 4, 9, 9 the pieces 4-4 and 9-9 are
        // dropped as equal, and 4-9 at j = 1 is dropped here because both its ends are doubled.
        // The limits on j keep the look to either side within the list.
        if (sideNodes != 2 && j > 0 && at(j) == at(j - 1) && j < count - 2 && at(j + 1) == at(j + 2)) continue;
        if (at(j) <= 0 || at(j + 1) <= 0) continue;
        const TNode a = nodes.Get(at(j));
        const TNode b = nodes.Get(at(j + 1));
        if (!a || !b) continue;
        if (withSoil) {
          addLine(a.Coord(), b.Coord());
        } else {
          // Dashed lines run from the higher node number to the lower. Two clusters that share a
          // border may list it in opposite directions; with one direction their dashes fall on
          // each other instead of filling the gaps.
          const bool aFirst = a.ID() > b.ID();
          addLine(aFirst ? a.Coord() : b.Coord(), aFirst ? b.Coord() : a.Coord());
        }
      }
    }
    if (!batch) continue;
    batch->FitToCount();
    if (!store) continue;
    // Built at most once and used by both passes, and only if there is a border to index. It
    // covers the shading's vertices and the outlines' own ones, so the store must have its final
    // content by now.
    if (!places)
      places = std::make_unique<shared_vertices::TPlaceTable>(store->Values.data(),
                                                              CheckedAdd(store->HostCount, store->GuestCount), true);
    batch->IndexVertices(store, *places);
  }
}

void TVisualizationModel2D::DrawModelContour() {
  if (!DisplayManager()->FlagManager().IsViewFlagSet(TViewFlag::vfModelContour)) return;
  const TBox& bounds = DataModel()->GeometryBounds();
  // A model without extent in x or y has no rectangle to draw. The exact comparison suits bounds
  // that are equal because both come from the same coordinate.
  if (bounds.MinX() == bounds.MaxX() || bounds.MinY() == bounds.MaxY()) return;
  TPoly poly;
  poly.Add({bounds.MinX(), bounds.MinY(), bounds.MinZ()});
  poly.Add({bounds.MinX(), bounds.MaxY(), bounds.MinZ()});
  poly.Add({bounds.MaxX(), bounds.MaxY(), bounds.MinZ()});
  poly.Add({bounds.MaxX(), bounds.MinY(), bounds.MinZ()});
  PlotData()->AddPolyLine(poly, Project()->GetColorManager().GetColor(clContourAxis), TPenStyle::psDot,
                          TPlotRecLayer::layerGeo);
}

void TVisualizationModel2D::DrawCrossSections() {
  // The list of open views comes from a function that may not have been set, and single entries
  // may be null; both are passed over.
  if (!FOpenViews) return;
  for (TVisualizationDataView* view : FOpenViews())
    if (view) view->CrossSectionToPlotData(*PlotData());
}

// Files the element's faces again in the selection colour, at the same drawn positions as the
// mesh, so that both coincide in the connectivity plot as well. Elements that are hidden or
// inactive are not marked even when selected.
void TVisualizationModel2D::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {
  if (!IsShownElement(ASoilElem)) return;
  const TShapeData* shape = ASoilElem->ShapeData();
  if (!shape) return;
  // Uses a buffer of its own, since this runs outside RunElementFrame and has no element records
  // whose stored positions it could use.
  std::vector<TQvxPointRec> positions(static_cast<std::size_t>(ASoilElem->NodeCount()));
  ElementPositions(ASoilElem, DisplayManager()->IsConnectivityPlot(), positions);
  for (int f = 0; f < shape->NrFaces(); ++f)
    PlotData()->AddSelectedTriangle(vm2d::At(positions, shape->GetFaceNode(f, 0)),
                                    vm2d::At(positions, shape->GetFaceNode(f, 1)),
                                    vm2d::At(positions, shape->GetFaceNode(f, 2)), false, true, ALayer, AColor);
}

}  // namespace qvx
