/*
 * Turns the soil model into plot records for a three-dimensional view: the outer faces of visible
 * elements with their material or contour colours, edges and texts. BuildScene drives it: it drops
 * the caches, creates the records, settles the value range and then picks a draw routine by plot
 * type. The face passes share one path, in which CollectOuterSides lists the element sides,
 * FindSidePositions gathers node positions and the DrawSide methods add triangles and lines. They
 * also share state: the outer-side masks, the element states and two memos that hold one element's
 * positions and values. These go stale when visibility, the explode setting, the project or the
 * results change, so they have to be dropped then.
 */
#include "visualization/scene/VisualizationModel3D.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/Prefetch.h"
#include "model/ShapeData.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/EntityStates.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/ContourTriangle.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/FaceLineRuns.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneLoops.h"
#include "visualization/scene/TessikMinMaxCalculator.h"

namespace qvx {
namespace visualization_model_3d {

// The plot types whose soil faces show only the side outlines (something else is drawn on them).
bool IsOutlineOnlyPlotType(TPlotType APlotType) {
  // These are the same twelve types that get their own records after DrawSoilFaces in BuildScene.
  // A type added to one switch needs the other as well, or its records end up on filled faces, or
  // its soil shows bare outlines with nothing on them.
  switch (APlotType) {
    case TPlotType::ptNodeArrows:
    case TPlotType::ptPrincipalDirectionsNoColour:
    case TPlotType::ptGridPrincipalBoxes:
    case TPlotType::ptGridGradientBoxes:
    case TPlotType::ptGridArrows:
    case TPlotType::ptCenterPrincipalDirectionsNoColour:
    case TPlotType::ptGridGradientGlyphs:
    case TPlotType::ptGridDirGlyphs:
    case TPlotType::ptStressPointArrows:
    case TPlotType::ptPrincipalDirections:
    case TPlotType::ptCenterPrincipalDirections:
    case TPlotType::ptGridPrincipalBoxesNoColour: return true;
    default: return false;
  }
}

}  // namespace visualization_model_3d

namespace vm3d = visualization_model_3d;

// --- node data ------------------------------------------------------------------------------

void TNodeData::Add(TSoilElem* ASoilElem, const TQvxPointRec& ANormal) {
  // Raw normals are summed, so a longer normal weighs more in the mean direction. Unit length
  // comes from Normalize, which belongs after the last Add: a later Add would mix a raw normal
  // into a unit vector.
  Normal = Normal + ANormal;
  const TCluster* cluster = ASoilElem->Cluster();
  bool matched = false;
  // One entry is kept per cluster, so that a node on the border of two clusters has a separate
  // normal for either side. Three elements of cluster A and one of cluster B leave two entries,
  // A's holding the sum of three normals. The entry's SoilElem stays the first element added and
  // stands for its cluster.
  for (auto& entry : SoilNodeNormalList)
    if (entry->SoilElem->Cluster() == cluster) {
      entry->Normal = entry->Normal + ANormal;
      matched = true;
    }
  if (!matched) SoilNodeNormalList.push_back(std::make_unique<TSoilNodeNormal>(ASoilElem, ANormal));
}

// Scales the total and the per-cluster sums separately, since the total of unit vectors would
// differ from the unit vector of the total.
void TNodeData::Normalize() {
  Normal.Normalize();
  for (auto& entry : SoilNodeNormalList) entry->Normal.Normalize();
}

// --- the builder ----------------------------------------------------------------------------

TVisualizationModel3D::TVisualizationModel3D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                                             TStateManager* AVisibilityManager)
    : TVisualizationBase(ADisplayManager, AProject, AVisibilityManager),
      FTessikMinMaxCalculator(std::make_unique<TTessikMinMaxCalculator>(DataModel(), VisibilityManager(),
                                                                        &ResultFilter(), DisplayManager())) {}

// Defined here because TTessikMinMaxCalculator is a complete type in this place, which the owning
// pointer needs in order to delete it.
TVisualizationModel3D::~TVisualizationModel3D() = default;

void TVisualizationModel3D::SwitchProject(TVisualizationProject_Abstract* AProject) {
  // The base goes first: DataModel() and ResultFilter(), read just below, have to be those of the
  // new project by then.
  TVisualizationBase::SwitchProject(AProject);
  // The range calculator follows the new data model and the base's new result filter.
  FTessikMinMaxCalculator =
      std::make_unique<TTessikMinMaxCalculator>(DataModel(), VisibilityManager(), &ResultFilter(), DisplayManager());
  // Masks and memo both refer to elements of the former project. The memo compares nothing but the
  // element's address, so a new element that happened to get an old address would be given the old
  // positions.
  InvalidateOuterFaceSides();
  FPositionElem = nullptr;
}

// The cast is unchecked, so this class has to be given a TDisplayManagerModel, although its
// constructor accepts the base type.
TDisplayManagerModel& TVisualizationModel3D::ModelDisplayManager() const {
  return static_cast<TDisplayManagerModel&>(*DisplayManager());
}

TContourType TVisualizationModel3D::LeadingContourType() const {
  return DisplayManager()->DisplayType().GetLeadingContourType();
}

bool TVisualizationModel3D::IsVisible(const TSoilElem* ASoilElem) const {
  return IsSoilElemVisible(VisibilityManager(), ASoilElem);
}

// A null neighbour, as at the edge of the mesh, counts as not solid, which is what makes such a
// side an outer one. A material-point element is not solid either, so faces next to it stay.
bool TVisualizationModel3D::IsSolid(const TSoilElem* ANeighbour) const {
  return ANeighbour && ANeighbour->IsActive() && !ANeighbour->IsMPM() && IsVisible(ANeighbour);
}

// Tells whether a shown structure covers this side. An interface counts just in a connectivity
// plot and when it belongs to this very element; otherwise a side linked to nothing but an
// interface gives false and its face stays.
bool TVisualizationModel3D::IsLinkedStructureShown(TSoilElem* ASoilElem, TModelComponentType ASideType) const {
  TSoilStructureLink& link = DataModel()->SoilStructureLink();
  TStructure* interface = link.GetLinkedInterface(ASoilElem, ASideType);
  TStructure* structure = link.GetLinkedNonInterface(ASoilElem, ASideType);
  if (!interface && !structure) return false;
  const auto* onSoil = dynamic_cast<const TStructureInterface*>(interface);
  // The interface takes the place of the other structure here, so it is the interface's own
  // visibility that decides below.
  if (DisplayManager()->IsConnectivityPlot() && onSoil && onSoil->SoilElem() == ASoilElem) structure = interface;
  return structure && CanShowStructure(structure);
}

// Without explode the two rules agree: a side is outer when its neighbour is not solid and no
// shown structure covers it. With explode, a solid neighbour in another cluster no longer hides
// the side, as the clusters are drawn apart. The rules then differ in one point: the face rule
// ignores linked structures, while the other rule still drops a side that a shown structure
// covers.
bool TVisualizationModel3D::IsOuterSide(TSoilElem* ASoilElem, TModelComponentType ASideType, TSideRule ARule) const {
  const TSoilElem* neighbour = ASoilElem->GetAdjacentElement(ASideType);
  const bool exploded = DisplayManager()->DoExplode();
  const bool solid = IsSolid(neighbour);
  if (ARule == TSideRule::srFace) {
    if (exploded) return !solid || neighbour->Cluster() != ASoilElem->Cluster();
    return !solid && !IsLinkedStructureShown(ASoilElem, ASideType);
  }
  if (solid && (!exploded || neighbour->Cluster() == ASoilElem->Cluster())) return false;
  return !IsLinkedStructureShown(ASoilElem, ASideType);
}

// Finds an element's place from its one-based number, so number 5 is looked up at index 4. The
// entry there has to be this same element; a null element, a number out of range or another
// element at that place gives -1, and callers then test the element directly.
std::int32_t TVisualizationModel3D::ListPosition(const TSoilElem* ASoilElem) const {
  if (!ASoilElem) return -1;
  const TSoilElemList& list = DataModel()->SoilElementList();
  const std::int32_t index = ASoilElem->GlobalID().AsOneBasedIndex() - 1;
  return index >= 0 && index < list.Count() && list.begin()[index] == ASoilElem ? index : -1;
}

// Fills FElementStates and FOuterFaceSides, both indexed by list position. The states come in a
// first pass because the second one reads those of neighbours anywhere in the list. Within a pass,
// a block writes no entries but those of its own range.
void TVisualizationModel3D::FindOuterFaceSides() {
  const TSoilElemList& list = DataModel()->SoilElementList();
  const auto count = static_cast<std::size_t>(list.Count());
  // Each element's visibility and solidity first, asked once per element
  // rather than once per side that has it for a neighbour.
  FElementStates.assign(count, 0);
  scene_loops::ForBlocksInOrder<int>(
      list.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          const TSoilElem* element = list.begin()[i];  // i lies in the list
          // A missing or hidden element keeps state 0, so it is neither visible nor solid to its
          // neighbours.
          if (!element || !IsVisible(element)) continue;
          std::uint8_t state = kVisibleElement;
          // The solid bit is set on visible elements alone, which makes it the stored form of
          // IsSolid; the two have to be changed together.
          if (element->IsActive() && !element->IsMPM()) state |= kSolidElement;
          FElementStates[static_cast<std::size_t>(i)] = state;
        }
      },
      [](int) {});
  const bool exploded = DisplayManager()->DoExplode();
  // Starts from empty masks, since the loop below can set bits but clears none.
  FOuterFaceSides.assign(count, 0);
  // The neighbours lie anywhere in memory: those of a run of elements are
  // gathered and loaded ahead, so that their reads overlap.
  struct TNeighbour {
    std::int32_t Element;
    std::int32_t Side;
    const TSoilElem* SoilElem;
    std::int32_t At;  // the neighbour's place by its number, checked before use
  };
  const auto items = list.begin();
  const auto listCount = static_cast<std::uint32_t>(list.Count());
  // Runs are cut off at the end of the block: a block from 0 to 100 is handled as 0 to 31, 32 to
  // 63, 64 to 95 and 96 to 99.
  constexpr std::int32_t kRun = 32;
  scene_loops::ForBlocksInOrder<std::vector<TNeighbour>>(
      list.Count(),
      [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TNeighbour>& ARun) {
        for (std::int32_t run = AFrom; run < ATo; run += kRun) {
          ARun.clear();
          for (std::int32_t i = run; i < std::min(ATo, run + kRun); ++i) {
            const TSoilElem* element = list.begin()[i];
            if (!element) continue;
            const TModelComponentSet supported = element->SupportedSideTypes();
            // Sixteen side types fit the 16-bit mask, with bit s standing for side type s.
            // IsOuterFaceSide tests higher types without the mask.
            for (std::int32_t s = 0; s < 16; ++s) {
              const auto side = static_cast<TModelComponentType>(s);
              if (!supported.Contains(side)) continue;
              const TSoilElem* neighbour = element->GetAdjacentElement(side);
              if (neighbour) {
                // Prefetching is a hint and changes no result. The second address lies 64 bytes
                // further on, to bring in more of the element than its first bytes.
                PrefetchForRead(neighbour);
                PrefetchForRead(reinterpret_cast<const char*>(neighbour) + 64);
              }
              ARun.push_back({i, s, neighbour, -1});
            }
          }
          // The neighbours' places by their numbers, with the list entries and
          // states there loaded ahead as well.
          for (TNeighbour& entry : ARun) {
            if (!entry.SoilElem) continue;
            const std::int32_t at = entry.SoilElem->GlobalID().AsOneBasedIndex() - 1;
            // The unsigned compare rejects both ends at once: a place of -1 turns into 4294967295,
            // which is beyond any list count. At then stays -1 and the neighbour is tested
            // directly.
            if (static_cast<std::uint32_t>(at) >= listCount) continue;
            entry.At = at;
            list.PrefetchItem(at);
            PrefetchForRead(&FElementStates[static_cast<std::size_t>(at)]);
          }
          for (const TNeighbour& entry : ARun) {
            TSoilElem* element = items[entry.Element];
            const TSoilElem* neighbour = entry.SoilElem;
            const auto side = static_cast<TModelComponentType>(entry.Side);
            // ListPosition, with the place found above.
            const std::int32_t at = entry.At >= 0 && items[entry.At] == neighbour ? entry.At : -1;
            // A neighbour that is missing or not at its number's place has no usable state, so
            // IsSolid answers for it, with false for null.
            const bool solid =
                at >= 0 ? (FElementStates[static_cast<std::size_t>(at)] & kSolidElement) != 0 : IsSolid(neighbour);
            // The face rule (IsOuterSide), with the neighbour's solidity found before.
            const bool outer = exploded ? !solid || neighbour->Cluster() != element->Cluster()
                                        : !solid && !IsLinkedStructureShown(element, side);
            std::uint16_t& mask = FOuterFaceSides[static_cast<std::size_t>(entry.Element)];
            // Sides 4 and 6 being outer gives 16 + 64 = 80. The mask is built for hidden elements
            // too; callers that care ask for visibility separately.
            if (outer) mask = static_cast<std::uint16_t>(mask | (1u << entry.Side));
          }
        }
      },
      [](std::vector<TNeighbour>&) {});
  // Set last, so that an exception on the way leaves the masks marked as not found and the next
  // request starts again.
  FOuterFaceSidesValid = true;
}

// Returns the element's outer sides by the face rule, one bit per side type. The first call after
// an invalidation works out the masks of the whole list, so changing visibility without
// InvalidateOuterFaceSides leaves the old answers in force.
std::uint16_t TVisualizationModel3D::OuterFaceSides(TSoilElem* ASoilElem) {
  if (!FOuterFaceSidesValid) FindOuterFaceSides();
  const std::int32_t index = ListPosition(ASoilElem);
  if (index >= 0) return FOuterFaceSides[static_cast<std::size_t>(index)];
  // An element not at its number's place is tested as it comes.
  std::uint16_t mask = 0;
  for (int s = 0; s < 16; ++s) {
    const auto side = static_cast<TModelComponentType>(s);
    if (ASoilElem->SupportsSideType(side) && IsOuterSide(ASoilElem, side, TSideRule::srFace))
      mask = static_cast<std::uint16_t>(mask | (1u << s));
  }
  return mask;
}

// Reads the visibility stored with the masks rather than asking the state manager again. It
// therefore reflects the moment the masks were found, and agrees with them even if the states have
// changed since.
bool TVisualizationModel3D::IsVisibleInBuild(const TSoilElem* ASoilElem) {
  if (!FOuterFaceSidesValid) FindOuterFaceSides();
  const std::int32_t index = ListPosition(ASoilElem);
  return index >= 0 ? (FElementStates[static_cast<std::size_t>(index)] & kVisibleElement) != 0 : IsVisible(ASoilElem);
}

bool TVisualizationModel3D::IsOuterFaceSide(TSoilElem* ASoilElem, TModelComponentType ASideType) {
  const auto s = static_cast<int>(Ord(ASideType));
  // A shift within the mask would give false for these types, so they are worked out directly.
  if (s >= 16) return IsOuterSide(ASoilElem, ASideType, TSideRule::srFace);
  return (OuterFaceSides(ASoilElem) >> s) & 1u;
}

// The list keeps ownership and the plot records get the bare pointer. BuildScene empties the list
// at the start of the next build, so the pointer must not be kept beyond that.
T3DElemSide* TVisualizationModel3D::AddDummyElementSide(TSoilElem* ASoilElem, TModelComponentType ASideType) {
  FDummyElementSides.push_back(T3DElemSide::CreateDummySoilSide(ASoilElem, ASideType));
  return FDummyElementSides.back().get();
}

// Remembers the node positions of one element at a time, as neighbouring faces of a side share
// corners. FPositionKnown holds a bit per local node, so node 3 is bit value 8, and kMaxMemoNodes
// may not exceed 32. The memo notices a change of element but not nodes that have moved, which is
// why FPositionElem is set to null wherever that can happen.
TQvxPointRec TVisualizationModel3D::Position(TSoilElem* ASoilElem, std::int32_t ALocalNode) {
  if (ALocalNode < 0 || ALocalNode >= kMaxMemoNodes)
    return GetSoilNodePosition(ASoilElem, ASoilElem->NodeAt(ALocalNode), DisplayManager()->IsConnectivityPlot());
  if (ASoilElem != FPositionElem) {
    FPositionElem = ASoilElem;
    FPositionKnown = 0;
  }
  const std::uint32_t bit = 1u << ALocalNode;
  if (!(FPositionKnown & bit)) {
    FPositions[static_cast<std::size_t>(ALocalNode)] =
        GetSoilNodePosition(ASoilElem, ASoilElem->NodeAt(ALocalNode), DisplayManager()->IsConnectivityPlot());
    FPositionKnown |= bit;
  }
  return FPositions[static_cast<std::size_t>(ALocalNode)];
}

TColor TVisualizationModel3D::MaterialColor(const TSoilElem* ASoilElem) const {
  TColor color = ASoilElem->MatColor();
  ShadeColor(color, DisplayManager()->ColorScheme());
  return color;
}

// Reads the value through the current smoothing and state-parameter settings. AMissing is set for
// a hidden value and for NaN or infinity, yet the number is returned all the same, so callers have
// to look at the flag before using it.
double TVisualizationModel3D::NodeValue(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                        bool& AMissing) const {
  bool hidden = false;
  const double value = DataModel()->GetSoilNodeContourTypeData(AContourType, ASoilElem, ANode, nullptr,
                                                               DisplayManager()->StateParameterIndex(), 0,
                                                               DisplayManager()->UseSmoothing(), &hidden);
  AMissing = hidden || !std::isfinite(value);
  return value;
}

// Works like Position, with a second bit mask for missing values, so that a missing one is
// remembered and not asked for again. The memo is keyed by element alone, not by contour type or
// settings; the drawing passes therefore reset FValueElem before they start.
double TVisualizationModel3D::LeadingNodeValue(TSoilElem* ASoilElem, std::int32_t ALocalNode, bool& AMissing) {
  if (ALocalNode < 0 || ALocalNode >= kMaxMemoNodes)
    return NodeValue(LeadingContourType(), ASoilElem, ASoilElem->NodeAt(ALocalNode), AMissing);
  if (ASoilElem != FValueElem) {
    FValueElem = ASoilElem;
    FValueKnown = 0;
    FValueMissing = 0;
  }
  const std::uint32_t bit = 1u << ALocalNode;
  if (!(FValueKnown & bit)) {
    bool missing = false;
    FValues[static_cast<std::size_t>(ALocalNode)] =
        NodeValue(LeadingContourType(), ASoilElem, ASoilElem->NodeAt(ALocalNode), missing);
    if (missing) FValueMissing |= bit;
    FValueKnown |= bit;
  }
  AMissing = (FValueMissing & bit) != 0;
  return FValues[static_cast<std::size_t>(ALocalNode)];
}

// Sets the record pointers that the draw methods write to, so it has to run before any of them in
// a build. FIsoPlotRecTris differs from the other triangle records in its third argument.
void TVisualizationModel3D::CreatePlotRecords() {
  TVisualizationBase::CreatePlotRecords();
  TPlotData& plot = *PlotData();
  const TDisplayManager& display = *DisplayManager();
  constexpr auto main = TPlotRecLayer::layerMain;
  FSoilPlotRecTris = plot.AddPlotRecTris(main, display.SoilTransparent(), false, false);
  FSoilPlotRecLines = plot.AddPlotRecLinePieces(main);
  FQualityPlotRecTris = plot.AddPlotRecTris(main, display.ContourTransparent(), false, false);
  FContourShadingPlotRecTris = plot.AddPlotRecTris(main, display.ContourTransparent(), false, false);
  FIsoPlotRecTris = plot.AddPlotRecTris(main, display.ContourTransparent(), true, false);
  FBoxPlotRecTris = plot.AddPlotRecTris(main, display.ContourTransparent(), false, false);
  FIsoPlotRecLinePieces = plot.AddPlotRecLinePieces(main);
}

void TVisualizationModel3D::BuildScene() {
  // Clears the flag on leaving by return or exception, so a failed build does not leave FInBuild
  // set.
  struct TBuildScope {
    bool& Flag;
    explicit TBuildScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TBuildScope() { Flag = false; }
  } scope(FInBuild);
  TDisplayManager& display = *DisplayManager();
  TDataModel& model = *DataModel();
  PrepareResultData();
  if (PlotOutputSettings()) PlotOutputSettings()->SetDrawAxes(display.FlagManager().IsViewFlagSet(TViewFlag::vfAxes));
  display.SetDeformedResultView(model.CalcInfo() && model.CalcInfo()->UpdatedMesh());
  const TContourType leading = LeadingContourType();
  TLegendData& legend = ModelDisplayManager().LegendData();
  // Switches between modes 0 and 2 as the leading type enters or leaves mesh quality. Any other
  // mode, such as 1, is left as it is.
  if (IsMeshQualityContourType(leading) && legend.ColorMode() == 0) legend.SetColorMode(2);
  else if (!IsMeshQualityContourType(leading) && legend.ColorMode() == 2) legend.SetColorMode(0);
  const TPlotType plotType = display.PlotType();
  legend.SetIsGradient(plotType == TPlotType::ptGradient || plotType == TPlotType::ptGradientWithLines ||
                       plotType == TPlotType::ptSingleIsoArea);
  if (Project()->GetIs3D() && PlotOutputSettings()) PlotOutputSettings()->SetIsCrossSecDisplayed(true);
  // From here on nothing of the last build may be reused: display settings, visibility and node
  // positions can all have changed in between.
  FDummyElementSides.clear();
  InvalidateOuterFaceSides();
  FPositionElem = nullptr;
  CreatePlotRecords();
  PlotData()->AddStressPointCollection(TPlotRecLayer::layerGeo);
  PlotData()->AddNodeCollection(TPlotRecLayer::layerGeo, false);
  // The outer sides, with the elements' visibility the ranges read, are found
  // first (every build asks for them).
  if (model.SoilElementList().Count() > 0) OuterFaceSides(model.SoilElementList().Items(0));
  CalcMinMax();
  if (FScanLine) FScanLine->SetScanLineType(TScanLineType::sltOFF);
  // The plot type may have been switched by the range of a per-element result and set back.
  const TPlotType drawn = display.PlotType();
  if (drawn == TPlotType::ptContourLines || drawn == TPlotType::ptColorContourLines) AddExtremeScanPoints();
  // Switched on for the soil drawing alone and off again right after the switch. While the helper
  // reports caching as enabled, FindSidePositions leaves its work out and Position asks node by
  // node.
  DeformationHelper().EnableSoilElemPositionCaching();
  switch (drawn) {
    case TPlotType::ptContourLines:
    case TPlotType::ptColorContourLines:
    case TPlotType::ptShadings: DrawShadings(); break;
    case TPlotType::ptGradient:
    case TPlotType::ptGradientWithLines: DrawGradients(); break;
    case TPlotType::ptFilterShading: DrawFilterShading(); break;
    case TPlotType::ptIsoAreas:
      // Without a valid range there are no iso areas and no soil under them.
      if (display.LegendData().HasValidRange(false)) DrawIsoAreas();
      break;
    case TPlotType::ptSingleIsoArea: DrawSingleIsoArea(); break;
    case TPlotType::ptShrinkShading:
    case TPlotType::ptShrinkContourLines:
    case TPlotType::ptShrinkColorContourLines: DrawShrink(); break;
    case TPlotType::ptSoilFill: DrawSoilFill(); break;
    case TPlotType::ptNodeLabels: DrawNodeLabels(); break;
    case TPlotType::ptStressPointLabels: DrawStressPointLabels(); break;
    case TPlotType::ptStressPointColoring: DrawStressPointColoring(); break;
    default:
      // Every other plot type draws the soil faces, some with their own records on them.
      DrawSoilFaces();
      // The faces come first and then the records on them. For ptNodeArrows, DrawSoilFaces adds
      // just the outlines and DrawNodeArrows follows; a type not listed here, the default plot,
      // ends with its faces.
      switch (drawn) {
        case TPlotType::ptNodeArrows: DrawNodeArrows(); break;
        case TPlotType::ptPrincipalDirectionsNoColour:
        case TPlotType::ptPrincipalDirections: DrawPrincipalDirections(); break;
        case TPlotType::ptCenterPrincipalDirectionsNoColour:
        case TPlotType::ptCenterPrincipalDirections: DrawCenterPrincipalDirections(); break;
        case TPlotType::ptStressPointArrows: DrawStressPointArrows(); break;
        case TPlotType::ptGridPrincipalBoxes:
        case TPlotType::ptGridPrincipalBoxesNoColour:
        case TPlotType::ptGridGradientBoxes:
        case TPlotType::ptGridArrows:
        case TPlotType::ptGridGradientGlyphs:
        case TPlotType::ptGridDirGlyphs: DrawGridPlot(); break;
        default: break;
      }
      break;
  }
  DeformationHelper().DisableSoilElemPositionCaching();
  BuildNodeList();
  if (display.FlagManager().IsGeometryFlagSet(model_3d_flags::kFixities)) {
    DrawSoilNodeFixities();
    DrawStructureNodeFixities();
    DrawRotationFixities();
  }
  DrawOuterSurfaceNodes();
  DrawStructures();
  const TFlagManager& flags = display.FlagManager();
  if (flags.IsGeometryFlagSet(model_3d_flags::kSeepageBoundary) ||
      flags.IsGeometryFlagSet(model_3d_flags::kClosedBoundary) ||
      flags.IsGeometryFlagSet(model_3d_flags::kHeadBoundary))
    DrawBoundaryConditions();
  DrawOuterStressPoints();
  if (display.DisplayType().HasPlasticPoints()) {
    DrawSoilPlasticPoints();
    DrawStructureStressPoints(TStructureType::fsInterface);
    DrawStructureStressPoints(TStructureType::fsDiscontinuity3D);
  }
  FreeNodeData();
  DrawTriangulatedSurface();
  DrawPhreaticSurface();
  DrawClusterBorderPipes();
  DrawFramesAsPipes();
  DrawModelAxes();
}

// Lists the sides to draw for a pass. Soil faces go cluster by cluster over the active clusters,
// the other passes straight through the element list. Drawing itself happens later, from the
// returned list.
std::vector<TVisualizationModel3D::TOuterSide> TVisualizationModel3D::CollectOuterSides(TPass APass) {
  TDataModel& model = *DataModel();
  const TDisplayManager& display = *DisplayManager();
  const bool connectivity = display.IsConnectivityPlot();
  const bool meshQuality = IsMeshQualityContourType(LeadingContourType());
  const TSideRule rule = APass == TPass::psGradients ? TSideRule::srGradient : TSideRule::srFace;
  const TSoilElemList& list = model.SoilElementList();
  // The elements' visibility is read from what the outer sides found, and those are found now.
  if (list.Count() > 0) OuterFaceSides(list.Items(0));
  std::vector<TOuterSide> result;
  auto visit = [&](TSoilElem* AElement, std::vector<TOuterSide>& ABlock) {
    if (!AElement || !IsVisibleInBuild(AElement)) return;
    // Soil faces take material-point and inactive elements too. The other passes need active ones,
    // and accept a material-point element just for shadings of a mesh-quality result, never for
    // gradients.
    if (APass != TPass::psSoilFaces &&
        (!AElement->IsActive() || (AElement->IsMPM() && (APass == TPass::psGradients || !meshQuality))))
      return;
    if (rule == TSideRule::srFace) {
      const std::uint16_t mask = OuterFaceSides(AElement);
      // Bits 4 to 12 are the side types drawn as faces; a mask of 80 adds sides 4 and 6. Bits
      // outside that range are passed over.
      for (int s = 4; s <= 12; ++s)
        if ((mask >> s) & 1u) ABlock.push_back({AElement, static_cast<TModelComponentType>(s)});
      return;
    }
    // The masks hold the face rule, which gives other answers than the gradient rule in an
    // exploded view, so gradients test their sides one by one.
    const TModelComponentSet supported = AElement->SupportedSideTypes();
    for (int s = 4; s <= 12; ++s) {
      const auto side = static_cast<TModelComponentType>(s);
      if (supported.Contains(side) && IsOuterSide(AElement, side, rule)) ABlock.push_back({AElement, side});
    }
  };
  auto merge = [&](std::vector<TOuterSide>& ABlock) { result.insert(result.end(), ABlock.begin(), ABlock.end()); };
  if (APass == TPass::psSoilFaces) {
    // Cluster by cluster; a material-point element ends its cluster (not in
    // connectivity plots and mesh-quality results).
    for (TCluster* cluster : model.Clusters())
      if (cluster->IsActive())
        scene_loops::ForElementsUntil<std::vector<TOuterSide>>(
            cluster->SoilElemList(),
            [&](const TSoilElem* AElement) { return AElement && !connectivity && AElement->IsMPM() && !meshQuality; },
            visit, merge);
  } else {
    scene_loops::ForBlocksInOrder<std::vector<TOuterSide>>(
        list.Count(),
        [&](std::int32_t AFrom, std::int32_t ATo, std::vector<TOuterSide>& ABlock) {
          for (std::int32_t i = AFrom; i < ATo; ++i) visit(list.ItemAt(i), ABlock);
        },
        merge);
  }
  return result;
}

// Works out the node positions for a list of sides ahead of drawing. Starts holds running totals
// with one extra entry at the end: elements of 4, 8 and 4 nodes give 0, 4, 12, 16, so side 1 owns
// positions 4 to 11. An element with several outer sides is stored once for each of them.
TVisualizationModel3D::TSidePositions TVisualizationModel3D::FindSidePositions(const std::vector<TOuterSide>& ASides) {
  TSidePositions result;
  // An empty result is valid: UseSidePositions then returns at once and Position finds the nodes
  // on demand.
  if (DisplayManager()->DoExplode() || DeformationHelper().IsCachingEnabled()) return result;
  result.Starts.reserve(ASides.size() + 1);
  std::uint32_t start = 0;
  for (const TOuterSide& outer : ASides) {
    result.Starts.push_back(start);
    // Capped at what the memo can hold; Position works out nodes beyond it directly.
    start += static_cast<std::uint32_t>(std::clamp(outer.SoilElem->NodeCount(), 0, kMaxMemoNodes));
  }
  result.Starts.push_back(start);
  result.Positions.resize(start);
  const bool connectivity = DisplayManager()->IsConnectivityPlot();
  scene_loops::ForBlocksInOrder<int>(
      static_cast<std::int32_t>(ASides.size()),
      [&](std::int32_t AFrom, std::int32_t ATo, int&) {
        for (std::int32_t i = AFrom; i < ATo; ++i) {
          TSoilElem* element = ASides[static_cast<std::size_t>(i)].SoilElem;
          const std::uint32_t first = result.Starts[static_cast<std::size_t>(i)];
          // Taken from Starts rather than from the element, so the capped count is the same as
          // when the space was laid out.
          const std::uint32_t count = result.Starts[static_cast<std::size_t>(i) + 1] - first;
          for (std::uint32_t k = 0; k < count; ++k)
            result.Positions[first + k] =
                GetSoilNodePosition(element, element->NodeAt(static_cast<std::int32_t>(k)), connectivity);
        }
      },
      [](int) {});
  return result;
}

// Loads one side's positions into the memo behind Position, so the DrawSide methods need not know
// where they came from. APositions has to come from the same list of sides, since ASide is an
// index into it.
void TVisualizationModel3D::UseSidePositions(const TSidePositions& APositions, std::size_t ASide,
                                             TSoilElem* ASoilElem) {
  if (ASide + 1 >= APositions.Starts.size()) return;
  const std::uint32_t first = APositions.Starts[ASide];
  const std::uint32_t count = APositions.Starts[ASide + 1] - first;
  FPositionElem = ASoilElem;
  // Marks the first count nodes as known, so 10 nodes give 1023. A shift by 32 is undefined for a
  // 32-bit value, hence the separate case for a full word.
  FPositionKnown = count >= 32 ? ~0u : (1u << count) - 1u;
  std::copy_n(APositions.Positions.begin() + first, count, FPositions.begin());
}

void TVisualizationModel3D::DrawSoilFaces() {
  const TDisplayManager& display = *DisplayManager();
  // Plastic points are drawn on the soil as well, so their display leaves the faces unfilled just
  // as the listed plot types do.
  const bool outlineOnly = vm3d::IsOutlineOnlyPlotType(display.PlotType()) || display.DisplayType().HasPlasticPoints();
  const std::vector<TOuterSide> sides = CollectOuterSides(TPass::psSoilFaces);
  const TSidePositions positions = FindSidePositions(sides);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const TOuterSide& outer = sides[i];
    UseSidePositions(positions, i, outer.SoilElem);
    T3DElemSide* side = AddDummyElementSide(outer.SoilElem, outer.Side);
    // Material-point elements get edges, outline and text but no filled face.
    if (outer.SoilElem->IsMPM()) {
      DrawSideInsideEdges(outer.SoilElem, side, outer.Side);
      DrawSideContour(outer.SoilElem, side, outer.Side);
      DrawSideMaterialText(outer.SoilElem, side, outer.Side);
    } else if (outlineOnly) {
      DrawSideContour(outer.SoilElem, side, outer.Side);
    } else {
      DrawSideMaterialFace(outer.SoilElem, side, outer.Side);
      DrawSideInsideEdges(outer.SoilElem, side, outer.Side);
      DrawSideContour(outer.SoilElem, side, outer.Side);
      DrawSideMaterialText(outer.SoilElem, side, outer.Side);
    }
  }
}

void TVisualizationModel3D::DrawSideMaterialFace(TSoilElem* ASoilElem, T3DElemSide* ASide,
                                                 TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  if (!shape || !DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) return;
  // A connectivity plot of a safety calculation greys the elements that take no part in it.
  const TColor color = IsInactiveSafetySoilElement(ASoilElem) && DisplayManager()->IsConnectivityPlot()
                           ? Project()->GetColorManager().GetColor(clSafetyNonParticipating)
                           : MaterialColor(ASoilElem);
  // Adds one triangle per face of the side, all in the element's single colour and tied to the
  // same side record.
  for (int f = 0; f < shape->NrFaces(); ++f)
    FSoilPlotRecTris->AddTri(Position(ASoilElem, shape->GetFaceNode(f, 0)),
                             Position(ASoilElem, shape->GetFaceNode(f, 1)),
                             Position(ASoilElem, shape->GetFaceNode(f, 2)), color, ASide);
}

// Adds a side's edges and outline through a grouper instead of straight to the common record. The
// grouper picks the line list from the outline's points, so those are gathered first, in
// FSideOutline, which is reused from side to side.
void TVisualizationModel3D::DrawSideLines(TFaceLineGrouper& AGrouper, TSoilElem* ASoilElem, T3DElemSide* ASide,
                                          TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  if (!shape) return;
  FSideOutline.clear();
  for (int i = 0; i < shape->NrOutSideContour(); ++i)
    FSideOutline.push_back(Position(ASoilElem, shape->GetOutsideCountour(i)));
  // Takes the pointer back on return and on exception, so lines of a later pass do not go to a
  // list of this grouper.
  struct TLinesScope {
    TPlotRecLinePieces*& Lines;
    ~TLinesScope() { Lines = nullptr; }
  } scope{FSideLines};
  FSideLines = &AGrouper.Side(FSideOutline);
  DrawSideInsideEdges(ASoilElem, ASide, ASideType);
  DrawSideContour(ASoilElem, ASide, ASideType);
}

void TVisualizationModel3D::DrawSideContour(TSoilElem* ASoilElem, T3DElemSide* ASide, TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  if (!shape || !DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kElementContours)) return;
  const TColor color = Project()->GetColorManager().GetColor(clSoilContour);
  const int count = shape->NrOutSideContour();
  if (count < 2) return;
  // Joins consecutive outline nodes, so 7 entries give 6 lines. No line runs from the last entry
  // back to the first; an outline is closed when its node list ends on the node it began with.
  TQvxPointRec previous = Position(ASoilElem, shape->GetOutsideCountour(0));
  for (int i = 1; i < count; ++i) {
    const TQvxPointRec next = Position(ASoilElem, shape->GetOutsideCountour(i));
    SideLines().AddLine(previous, next, color, ASide);
    previous = next;
  }
}

void TVisualizationModel3D::DrawSideInsideEdges(TSoilElem* ASoilElem, T3DElemSide* ASide,
                                                TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  const TFlagManager& flags = DisplayManager()->FlagManager();
  // These edges need both flags: with the materials hidden they are left out even if the
  // deformation contours are on.
  if (!shape || !flags.IsGeometryFlagSet(geometry_flags::kMaterials) ||
      !flags.IsGeometryFlagSet(geometry_flags::kElementDeformationContours))
    return;
  const TColor color = DarkenColor(MaterialColor(ASoilElem));
  // All three edges of an inside face are added, so an edge shared by two inside faces is added
  // twice.
  for (int i = 0; i < shape->NrInsideFaces(); ++i) {
    const int face = shape->GetInsideFaces(i);
    const TQvxPointRec p0 = Position(ASoilElem, shape->GetFaceNode(face, 0));
    const TQvxPointRec p1 = Position(ASoilElem, shape->GetFaceNode(face, 1));
    const TQvxPointRec p2 = Position(ASoilElem, shape->GetFaceNode(face, 2));
    SideLines().AddLine(p0, p1, color, ASide);
    SideLines().AddLine(p1, p2, color, ASide);
    SideLines().AddLine(p2, p0, color, ASide);
  }
}

// Picks the area that the text has to fit. Mesh plots and curved elements use the last small
// triangle of the side; otherwise a side with 6 node indices offers its whole triangle and one
// with 8 its quadrilateral. Sides with another number of indices get no text.
void TVisualizationModel3D::DrawSideMaterialText(TSoilElem* ASoilElem, T3DElemSide* ASide,
                                                 TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  const TDisplayManager& display = *DisplayManager();
  const TMaterialInfoText text = display.GetMaterialInfoText();
  if (!shape || !display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials) ||
      text == TMaterialInfoText::mitNone)
    return;
  constexpr auto main = TPlotRecLayer::layerMain;
  const bool meshPlot = display.IsConnectivityPlot() || display.IsDeformedMesh();
  if (meshPlot || ASoilElem->IsCurved()) {
    const int face = shape->NrFaces() - 1;
    // A side without faces gives -1 here and has no triangle to write on.
    if (face < 0) return;
    PlotData()->AddTriAreaText(Position(ASoilElem, shape->GetFaceNode(face, 0)),
                               Position(ASoilElem, shape->GetFaceNode(face, 2)),
                               Position(ASoilElem, shape->GetFaceNode(face, 1)), main, ASide, text, false);
  } else if (shape->NrNodeIndices() == 6) {
    PlotData()->AddTriAreaText(Position(ASoilElem, shape->GetNodeIndices(0)),
                               Position(ASoilElem, shape->GetNodeIndices(2)),
                               Position(ASoilElem, shape->GetNodeIndices(1)), main, ASide, text, false);
  } else if (shape->NrNodeIndices() == 8) {
    PlotData()->AddQuadAreaText(Position(ASoilElem, shape->GetNodeIndices(0)),
                                Position(ASoilElem, shape->GetNodeIndices(1)),
                                Position(ASoilElem, shape->GetNodeIndices(2)),
                                Position(ASoilElem, shape->GetNodeIndices(3)), main, ASide, text, false);
  }
}

// Loads a face's three corners, position and value, into the contourer. It stops at the first
// corner without a value, leaving later corners as the previous face set them, so after false the
// contourer must not generate anything.
bool TVisualizationModel3D::FillFace(TContourTriangle& AContourer, TSoilElem* ASoilElem, const TShapeData& AShape,
                                     std::int32_t AFace) {
  for (int c = 0; c < 3; ++c) {
    const int local = AShape.GetFaceNode(AFace, c);
    const TQvxPointRec position = Position(ASoilElem, local);
    TDataPoint& point = AContourer.DataPoint(c);
    point.SetX(position.X);
    point.SetY(position.Y);
    point.SetZ(position.Z);
    bool missing = false;
    point.SetValue(LeadingNodeValue(ASoilElem, local, missing));
    if (missing) return false;
  }
  return true;
}

// Checks the corners of all faces before anything of the side is drawn. The values stay in the
// memo, so FillFace reads them again at little cost.
bool TVisualizationModel3D::SideHasValues(TSoilElem* ASoilElem, const TShapeData& AShape) {
  for (int f = 0; f < AShape.NrFaces(); ++f)
    for (int c = 0; c < 3; ++c) {
      bool missing = false;
      LeadingNodeValue(ASoilElem, AShape.GetFaceNode(f, c), missing);
      if (missing) return false;
    }
  return true;
}

void TVisualizationModel3D::DrawSideContourFaces(TContourTriangle& AContourer, TSoilElem* ASoilElem, T3DElemSide* ASide,
                                                 TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  if (!shape) return;
  const TDisplayManager& display = *DisplayManager();
  const TPlotType plotType = display.PlotType();
  // A face corner without a value makes the whole side a material face, as a
  // result-filtered element is drawn: a value made up for it would colour it falsely.
  if (!display.LegendData().HasValidRange(true) || ResultFilter().IsResultFiltered(LeadingContourType(), *ASoilElem) ||
      !SideHasValues(ASoilElem, *shape)) {
    DrawSideMaterialFace(ASoilElem, ASide, ASideType);
    return;
  }
  // Contour lines leave the area between them open, so the material face goes beneath them.
  if (plotType == TPlotType::ptContourLines || plotType == TPlotType::ptColorContourLines)
    DrawSideMaterialFace(ASoilElem, ASide, ASideType);
  if (!display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) return;
  const TColor material = MaterialColor(ASoilElem);
  for (int f = 0; f < shape->NrFaces(); ++f) {
    // The result can be ignored here, because SideHasValues has already found a value for each
    // corner.
    FillFace(AContourer, ASoilElem, *shape, f);
    switch (plotType) {
      case TPlotType::ptContourLines: AContourer.GenerateContourLines(ASide, PlotData()); break;
      case TPlotType::ptColorContourLines: AContourer.GenerateColorContourLines(ASide, PlotData()); break;
      case TPlotType::ptShadings:
      case TPlotType::ptGradient:
      case TPlotType::ptGradientWithLines:
      case TPlotType::ptFilterShading: AContourer.GenerateContourFaces(ASide, PlotData(), material); break;
      default: break;
    }
  }
}

// Adds iso lines face by face. Unlike DrawSideContourFaces, which gives up the whole side, a
// missing value costs just the faces that touch that corner: with one such face out of four, the
// other three still get their lines.
void TVisualizationModel3D::DrawSideIsoLines(TContourTriangle& AContourer, TSoilElem* ASoilElem, T3DElemSide* ASide,
                                             TModelComponentType ASideType) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  const TDisplayManager& display = *DisplayManager();
  if (!shape || !display.LegendData().HasValidRange(false) ||
      ResultFilter().IsResultFiltered(LeadingContourType(), *ASoilElem) ||
      !display.FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials))
    return;
  for (int f = 0; f < shape->NrFaces(); ++f)
    if (FillFace(AContourer, ASoilElem, *shape, f)) AContourer.GenerateIsoLine(ASide, PlotData());
}

// Draws contour lines, colour contour lines and shadings, and the filter shading through
// DrawFilterShading. The plot type is not looked at here; DrawSideContourFaces chooses by it for
// each face.
void TVisualizationModel3D::DrawShadings() {
  FValueElem = nullptr;  // the values may have changed since the last pass
  TContourTriangle contourer(DisplayManager(), &Project()->GetColorManager());
  // The callback captures this object and lives in the local contourer, so it does not outlast the
  // call.
  contourer.SetOnCheckScanLine([this](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& N,
                                      std::int32_t AIso) { CheckScanLine(A, B, N, AIso); });
  contourer.SetLayer(TPlotRecLayer::layerMain);
  contourer.SetDoubleSided(false);
  contourer.SetTransparent(DisplayManager()->ContourTransparent());
  contourer.SetPlotRecTris(FContourShadingPlotRecTris);
  contourer.SetPlotRecLinePieces(FIsoPlotRecLinePieces);
  const std::vector<TOuterSide> sides = CollectOuterSides(TPass::psShadings);
  const TSidePositions positions = FindSidePositions(sides);
  TFaceLineGrouper lines(*FSoilPlotRecLines);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const TOuterSide& outer = sides[i];
    // Comes before the draw calls of the turn, which all read positions through the memo.
    UseSidePositions(positions, i, outer.SoilElem);
    T3DElemSide* side = AddDummyElementSide(outer.SoilElem, outer.Side);
    DrawSideContourFaces(contourer, outer.SoilElem, side, outer.Side);
    DrawSideLines(lines, outer.SoilElem, side, outer.Side);
    DrawSideMaterialText(outer.SoilElem, side, outer.Side);
  }
  // Follows the last side, as each turn of the loop still asks the grouper for a line list.
  lines.Finish();
}

// Runs like DrawShadings, but takes its sides by the gradient rule, which leaves out
// material-point elements. It sets no scan-line callback, and adds iso lines for
// ptGradientWithLines.
void TVisualizationModel3D::DrawGradients() {
  FValueElem = nullptr;  // the values may have changed since the last pass
  TContourTriangle contourer(DisplayManager(), &Project()->GetColorManager());
  contourer.SetLayer(TPlotRecLayer::layerMain);
  contourer.SetDoubleSided(false);
  contourer.SetTransparent(DisplayManager()->ContourTransparent());
  contourer.SetPlotRecTris(FContourShadingPlotRecTris);
  contourer.SetPlotRecLinePieces(FIsoPlotRecLinePieces);
  const bool withLines = DisplayManager()->PlotType() == TPlotType::ptGradientWithLines;
  const std::vector<TOuterSide> sides = CollectOuterSides(TPass::psGradients);
  const TSidePositions positions = FindSidePositions(sides);
  TFaceLineGrouper lines(*FSoilPlotRecLines);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const TOuterSide& outer = sides[i];
    UseSidePositions(positions, i, outer.SoilElem);
    T3DElemSide* side = AddDummyElementSide(outer.SoilElem, outer.Side);
    DrawSideContourFaces(contourer, outer.SoilElem, side, outer.Side);
    if (withLines) DrawSideIsoLines(contourer, outer.SoilElem, side, outer.Side);
    DrawSideLines(lines, outer.SoilElem, side, outer.Side);
    DrawSideMaterialText(outer.SoilElem, side, outer.Side);
  }
  lines.Finish();
}

// Hides elements above the iso value for the length of one shading pass. The caller's visibility
// is copied first and put back on both ways out, so later build steps and the user's own settings
// do not see the filter. Without a state manager there is nothing to filter with and the plain
// shading is drawn.
void TVisualizationModel3D::DrawFilterShading() {
  TStateManager* states = VisibilityManager();
  if (!states) {
    DrawShadings();
    return;
  }
  TStateManager saved;
  saved.Assign(*states);
  try {
    ApplyIsoValueFilter();
    // BuildScene found the masks with the unfiltered visibility. Dropping them lets sides that now
    // face a hidden element become outer, so the cut shows closed faces instead of holes.
    InvalidateOuterFaceSides();
    DrawShadings();
  } catch (...) {
    states->Assign(saved);
    InvalidateOuterFaceSides();
    throw;
  }
  states->Assign(saved);
  // The masks now describe the filtered view; later steps in the build would otherwise read those.
  InvalidateOuterFaceSides();
}

// Keeps elements whose value is at most the iso value: with an iso value of 100, elements at 80
// and 100 stay and one at 120 is hidden. The changes are made in the state manager itself, so the
// caller has to save and restore it.
void TVisualizationModel3D::ApplyIsoValueFilter() {
  TStateManager& states = *VisibilityManager();
  const TContourType leading = LeadingContourType();
  const double iso = DisplayManager()->LegendData().IsoValue();
  states.BeginUpdate();
  try {
    for (TSoilElem* element : DataModel()->SoilElementList()) {
      // Elements that are already hidden are passed over, since SetState below could otherwise
      // make them visible again.
      if (!element || element->IsFiltered() || !element->IsActive() || !IsVisible(element)) continue;
      bool hidden = false;
      const double value = DataModel()->GetSoilContourTypeData(leading, element, &hidden);
      // An element without a usable value keeps its visibility, rather than being hidden by a
      // comparison with NaN, which is false.
      if (hidden || !std::isfinite(value)) continue;
      states.Visibilities().SetState(element, value <= iso);
    }
  } catch (...) {
    // Closes the update begun above before passing the exception on, so BeginUpdate is not left
    // without its end.
    states.EndUpdate(false);
    throw;
  }
  states.EndUpdate(false);
}

void TVisualizationModel3D::DrawTriangulatedSurface() {
  const TMshTriangulatedSurface& triangles = DataModel()->TriangleArray();
  if (triangles.empty()) return;
  const TNodeList& nodes = DataModel()->Nodes();
  const TColor surface = Project()->GetColorManager().GetColor(clModelSurface);
  const TColor contour = Project()->GetColorManager().GetColor(clStructureContour);
  // Three consecutive entries make a triangle. Testing i + 2 keeps the reads within the array: of
  // 7 entries, two triangles are drawn and the last entry is left over.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const TNode a = nodes.Get(triangles[i]);
    const TNode b = nodes.Get(triangles[i + 1]);
    const TNode c = nodes.Get(triangles[i + 2]);
    // A triangle with an unknown node is skipped as a whole, edges included.
    if (!a || !b || !c) continue;
    PlotData()->AddTriangle(a.Coord(), b.Coord(), c.Coord(), surface, TPlotRecLayer::layerMain, nullptr, false, true);
    // Each triangle adds its own three edges, so an edge shared by two of them is added twice.
    PlotData()->AddLine(a.Coord(), b.Coord(), contour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
    PlotData()->AddLine(b.Coord(), c.Coord(), contour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
    PlotData()->AddLine(c.Coord(), a.Coord(), contour, TPenStyle::psSolid, 0, TPlotRecLayer::layerMain);
  }
}

void TVisualizationModel3D::DrawCrossSections() {
  // Without a callback that supplies the open views there is nothing to add.
  if (!FOpenViews) return;
  for (TVisualizationDataView* view : FOpenViews())
    if (view) view->CrossSectionToPlotData(*PlotData());
}

// Marks the element's outer sides within types 4 to 12. It calls IsOuterSide instead of reading
// the masks, so the choice follows the visibility and explode setting of this moment and not those
// of the last build.
void TVisualizationModel3D::DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {
  if (!ASoilElem) return;
  const TModelComponentSet supported = ASoilElem->SupportedSideTypes();
  for (int s = 4; s <= 12; ++s) {
    const auto side = static_cast<TModelComponentType>(s);
    if (supported.Contains(side) && IsOuterSide(ASoilElem, side, TSideRule::srFace))
      DrawSelectedSoilElementSide(ASoilElem, side, ALayer, AColor);  // the selection's records, not the build's
  }
}

void TVisualizationModel3D::DrawSelectedSoilElementSide(TSoilElem* ASoilElem, TModelComponentType ASideType,
                                                        TPlotRecLayer ALayer, TColor AColor) {
  const TShapeData* shape = ASoilElem->GetSideShapeData(ASideType);
  if (!shape || !DisplayManager()->FlagManager().IsGeometryFlagSet(geometry_flags::kMaterials)) return;
  // Reset for each side; within the side the memo still spares the corners that its faces share.
  FPositionElem = nullptr;  // outside a build the view may have moved the nodes
  for (int f = 0; f < shape->NrFaces(); ++f)
    PlotData()->AddSelectedTriangle(Position(ASoilElem, shape->GetFaceNode(f, 0)),
                                    Position(ASoilElem, shape->GetFaceNode(f, 1)),
                                    Position(ASoilElem, shape->GetFaceNode(f, 2)), false, true, ALayer, AColor);
}

}  // namespace qvx
