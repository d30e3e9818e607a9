/*
 * Turns commands and filters on the model view into state changes in its visibility manager: soil
 * elements and structures go into Visibilities(), stress points into FilterStates(). The soil and
 * stress-point filters share two templates that do the bracket, the cast, the new selection and
 * the walk, so each method supplies just a verdict per object. GetFilters binds filter objects to
 * these methods by member pointer, and the methods read the display's contour type again when they
 * run. The functions for open views and selected stress points are kept here and passed on
 * whenever a scene builder is made.
 */
#include "visualization/scene/VisualizationDataModel.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <utility>

#include "visualization/core/StringDrawingUtil.h"
#include "core/Box.h"
#include "core/NumberFormat.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/StructureGroups.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewFilters.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneServices.h"
#include "visualization/scene/ViewFilterRuns.h"
#include "visualization/scene/VisualizationModel2D.h"
#include "visualization/scene/VisualizationModel3D.h"

namespace qvx {

namespace visualization_data_model {

using view_filters::FilterAs;
using view_filters::InUpdate;
using view_filters::NewSelectionState;
using view_filters::Skips;
using view_filters::VerdictOf;

// The search over every kind of point (nodes and stress points).
constexpr std::int32_t kAllPointKinds = 0;

// One cluster: the same cluster object, or both without one.
bool SameCluster(const TSoilElem* A, const TSoilElem* B) { return A->Cluster() == B->Cluster(); }

// One cluster group: clusters of the same identifier, or both without a cluster.
bool SameClusterGroup(const TSoilElem* A, const TSoilElem* B) {
  // Reached with at least one null cluster, so the comparison is true just when both are null.
  // ClusterID() is then asked only of elements that have a cluster.
  if (!A->Cluster() || !B->Cluster()) return A->Cluster() == B->Cluster();
  return A->ClusterID() == B->ClusterID();
}

bool HoldsNode(const TSoilElem& AElement, const TNode& ANode) {
  for (std::int32_t i = 0; i < AElement.NodeCount(); ++i)
    if (AElement.Node(i) == ANode) return true;
  return false;
}

}  // namespace visualization_data_model

namespace vdm = visualization_data_model;

// --- Factory operations -------------------------------------------------------------------------

void TVisualizationDataModel::CreateVisualization() {
  // Without a data model the 2D builder is made.
  TDataModel* model = DataModel();
  if (model && model->Is3D())
    SetVisualization(std::make_unique<TVisualizationModel3D>(DisplayManager(), ProjectManager(), &VisibilityManager()));
  else
    SetVisualization(std::make_unique<TVisualizationModel2D>(DisplayManager(), ProjectManager(), &VisibilityManager()));
  // The new builder has not received the stored functions yet; without this call they would be
  // lost each time the builder is replaced.
  PassOpenViewsAndSelection();
}

void TVisualizationDataModel::SetOpenViews(TOpenViewsFunction AValue) {
  FOpenViews = std::move(AValue);
  PassOpenViewsAndSelection();
}

void TVisualizationDataModel::SetSelectedStressPoints(TSelectedStressPointsFunction AValue) {
  FSelectedStressPoints = std::move(AValue);
  PassOpenViewsAndSelection();
}

// If there is no scene builder, both casts yield null and nothing is passed. The fields still hold
// the functions, and CreateVisualization calls this again, so the setters may run before or after
// the builder is made.
void TVisualizationDataModel::PassOpenViewsAndSelection() {
  if (auto* scene3D = dynamic_cast<TVisualizationModel3D*>(Visualization())) {
    scene3D->SetOpenViews(FOpenViews);
    scene3D->SetSelectedStressPoints(FSelectedStressPoints);
  } else if (auto* scene2D = dynamic_cast<TVisualizationModel2D*>(Visualization())) {
    // The 2D builder takes the open views only; the selected stress points matter to the 3D plot
    // alone.
    scene2D->SetOpenViews(FOpenViews);
  }
}

std::unique_ptr<TDisplayManager> TVisualizationDataModel::CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                                               const TReportInformation* ADisplayType) {
  const TReportInformation* displayType = ADisplayType;
  // Without a catalogue the display type stays null and is passed on as null.
  if (!displayType)
    if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
      displayType = catalogue->NamedItem(TNamedReportItem::nriConnectivityPlot);
  return TDisplayManager::Create<TDisplayManagerModel>(
      displayType, ADisplayManager,
      TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone));
}

// The clone gets the same project and this view's display manager to start from. Neither stored
// function is passed on here, so they have to be set on the clone separately.
std::unique_ptr<TVisualizationData> TVisualizationDataModel::CreateEmptyClone() const {
  return Create<TVisualizationDataModel>(ProjectManager(), DisplayManager(), nullptr);
}

// --- Commands -----------------------------------------------------------------------------------

void TVisualizationDataModel::AddAdjacentSoilElement(TSoilElem* AElement, TModelComponentType ASideType) {
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    // The membership test comes before any call on AElement, so an element of another model is
    // never asked about its sides. The return leaves only the lambda; the update bracket still
    // closes.
    if (!AElement || !DataModel() || DataModel()->SoilElementList().IndexOf(AElement) < 0) return;
    // Asked first, so that GetAdjacentElement is called only for a side the element has.
    if (!AElement->SupportsSideType(ASideType)) return;
    if (TSoilElem* neighbour = AElement->GetAdjacentElement(ASideType)) states.Visibilities().SetState(neighbour, true);
  });
}

// FilterSoilElements calls this inside its own bracket for a new selection, so BeginUpdate and
// EndUpdate pairs nest there.
void TVisualizationDataModel::CompleteSoilSelection(bool AVisible) {
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    if (!DataModel()) return;
    for (const TSoilElem* element : DataModel()->SoilElementList())
      if (element) states.Visibilities().SetState(element, AVisible);
  });
}

void TVisualizationDataModel::DeleteStructure(TStructure* AStructure) {
  if (AStructure) VisibilityManager().Visibilities().SetState(AStructure, false);
}

void TVisualizationDataModel::DeleteStructureGroup(TStructureGroup* AGroup) {
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    if (!AGroup) return;
    for (const TStructure* structure : AGroup->StructureList())
      if (structure) states.Visibilities().SetState(structure, false);
  });
}

void TVisualizationDataModel::DeleteSoilElement(TSoilElem* AElement) {
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    if (AElement) states.Visibilities().SetState(AElement, false);
  });
}

void TVisualizationDataModel::DeleteSoilElementCluster(TSoilElem* AElement) {
  // SameCluster dereferences both elements, so null has to leave before the walk. Here the return
  // comes before the bracket, so a null element opens no update at all.
  if (!AElement || !DataModel()) return;
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    for (const TSoilElem* element : DataModel()->SoilElementList())
      if (element && vdm::SameCluster(element, AElement)) states.Visibilities().SetState(element, false);
  });
}

// Compares identifiers instead of cluster objects: if two distinct clusters both have identifier
// 5, both are hidden, whereas DeleteSoilElementCluster hides only the one AElement belongs to. For
// an element without a cluster the two commands hide the same elements.
void TVisualizationDataModel::DeleteSoilElementClusterGroup(TSoilElem* AElement) {
  if (!AElement || !DataModel()) return;
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    for (const TSoilElem* element : DataModel()->SoilElementList())
      if (element && vdm::SameClusterGroup(element, AElement)) states.Visibilities().SetState(element, false);
  });
}

// Works in two passes, first hiding the whole cluster and then showing the kept elements. The
// order matters, since hiding last would undo the showing. AElement and its neighbours of the same
// cluster end up visible even if they were hidden before; elements of other clusters keep their
// state.
void TVisualizationDataModel::DeleteSoilElementClusterException(TSoilElem* AElement) {
  if (!AElement || !DataModel()) return;
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    const TSoilElemList& elements = DataModel()->SoilElementList();
    for (const TSoilElem* element : elements)
      if (element && vdm::SameCluster(element, AElement)) states.Visibilities().SetState(element, false);
    // A set, so a neighbour reached across more than one side counts once and the second pass
    // needs just one lookup per element.
    std::unordered_set<const TSoilElem*> kept{AElement};
    // Both bounds are included, so the side values 4 to 12 are tried, and those the element does
    // not support are passed over.
    for (std::uint8_t side = kFirstSoilSide; side <= kLastSoilSide; ++side) {
      const auto sideType = static_cast<TModelComponentType>(side);
      if (!AElement->SupportsSideType(sideType)) continue;
      const TSoilElem* neighbour = AElement->GetAdjacentElement(sideType);
      // A neighbour of another cluster is left out, as the second pass would otherwise show an
      // element this command should not touch.
      if (neighbour && vdm::SameCluster(neighbour, AElement)) kept.insert(neighbour);
    }
    // Walks the model's list and not the set, so the states change in model order and only for
    // elements of this model.
    for (const TSoilElem* element : elements)
      if (kept.contains(element)) states.Visibilities().SetState(element, true);
  });
}

void TVisualizationDataModel::DeleteSoilElementExceptNode(std::int32_t ANodeID) {
  if (!DataModel()) return;
  TStateManager& states = VisibilityManager();
  vdm::InUpdate(states, [&] {
    // The node at position ID - 1 when it bears the number, else the first that does.
    const TNode node = DataModel()->Nodes().Get(ANodeID);
    TStateAccessor& visibilities = states.Visibilities();
    const TEntityRegistry& registry = states.Registry();
    for (const TSoilElem* element : DataModel()->SoilElementList()) {
      if (!element) continue;
      // When no node has the number, node is null and visible is false for every element, so the
      // whole soil is hidden.
      const bool visible = node && vdm::HoldsNode(*element, node);
      // The element's entity once, for the test and the change.
      TEntity* entity = registry.GetInternalEntity(element);
      // Only elements whose state differs are written. A visible element that holds the node is
      // left alone, and one that does not hold it is hidden.
      if (visibilities.GetState(entity) != visible) visibilities.SetState(entity, visible, false);
    }
  });
}

// --- Queries -------------------------------------------------------------------------------------

std::unique_ptr<TSoilElemList> TVisualizationDataModel::GetVisibleSoilElements(bool AIncludeInactive) const {
  // Null stands for a missing model as well as for an empty result, so callers need one check and
  // never get an empty list.
  if (!DataModel()) return nullptr;
  TStateAccessor& visibilities = VisibilityManager().Visibilities();
  auto result = std::make_unique<TSoilElemList>(false);
  for (TSoilElem* element : DataModel()->SoilElementList()) {
    if (!element || element->IsFiltered()) continue;
    const TCluster* cluster = element->Cluster();
    // With AIncludeInactive true neither part is tested, so elements of clusters without soil pass
    // too. With false both must hold: an inactive element in a soil cluster is dropped, and so is
    // an active one in a cluster without soil. The null test has to precede HasSoil().
    if (!AIncludeInactive && !((!cluster || cluster->HasSoil()) && element->IsActive())) continue;
    if (visibilities.GetState(element)) result->Add(element);
  }
  if (result->Count() == 0) return nullptr;
  return result;
}

std::string TVisualizationDataModel::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string title = DisplayManager()->GetTitle();
  // Chosen by the text and not by the project, so an empty phase step gives "a, b" and not "a, ,
  // b".
  if (phaseStep.empty()) return Format("%s, %s", {callType, title});
  return Format("%s, %s, %s", {callType, phaseStep, title});
}

std::unique_ptr<TNodeStressPointList> TVisualizationDataModel::GetClosestNodesAndStressPoints(
    const TQvxPointRec& APoint) {
  // The local shared pointer keeps the search object alive for the whole call, even if the
  // installed one is replaced meanwhile.
  const std::shared_ptr<TNodeAndStressPointSearch_Abstract> search = GetNodeAndStressPointSearch();
  if (!search || !DataModel()) return nullptr;
  const TClosestPointSearchCriteria criteria(APoint);
  return search->FindNodesAndStressPoints(*DataModel(), criteria, vdm::kAllPointKinds);
}

// --- Filters ------------------------------------------------------------------------------------

std::unique_ptr<TFilterList> TVisualizationDataModel::GetFilters() {
  // The list is returned empty, never null, when no filter applies.
  auto filters = std::make_unique<TFilterList>();
  TDisplayManager& display = *DisplayManager();
  const TReportInformation& displayType = display.DisplayType();
  if (view_filters::OffersNoFilters(displayType)) return filters;
  const TContourType contourType = displayType.GetLeadingContourType();
  TDataModel* model = DataModel();

  using TApply = void (TVisualizationDataModel::*)(TObject&);
  // Wraps a member function as a callback that holds this view's raw pointer, so the filters in
  // the returned list must not be applied after the view is gone. The member pointer is captured
  // by value and outlives this call.
  const auto applied = [this](TApply AApply) { return [this, AApply](TObject& AFilter) { (this->*AApply)(AFilter); }; };
  // This helper and addValue dereference the model, so they may be called only after the null
  // check below.
  const auto addCoordinates = [&](TFilterWholeOne AWholeOrOne, TApply AApply) {
    // The dimension comes from the project, not from the model; without a project the filter is
    // made for 2D.
    const bool is3D = ProjectManager() && ProjectManager()->GetIs3D();
    filters->push_back(
        std::make_unique<TFilter>(view_filters::MakeCoordinatesFilter(*model, is3D, AWholeOrOne), applied(AApply)));
  };
  const auto addValue = [&](TFilterWholeOne AWholeOrOne, TApply AApply) {
    filters->push_back(std::make_unique<TFilter>(
        view_filters::MakeValueFilter(*model, display, contourType, AWholeOrOne), applied(AApply)));
  };
  using enum TFilterWholeOne;
  using P = TVisualizationDataModel;
  if (!model) return filters;

  // Tested before the plot type, so a mesh quality display gets these two filters whichever plot
  // is shown.
  if (IsMeshQualityContourType(contourType)) {
    addCoordinates(fwoWhole, &P::FilterSoilElementsByCoordinates);
    addValue(fwoWhole, &P::FilterSoilElementsByElementValue);
    return filters;
  }
  const TPlotType plotType = display.PlotType();
  // Both conditions must hold. The same two plots with another contour type reach the switch
  // below, where the stress points are filtered by a single value and not by the range of a
  // vector.
  if (IsPrincipalDirectionContourType(contourType) &&
      (plotType == TPlotType::ptPrincipalDirectionsNoColour || plotType == TPlotType::ptPrincipalDirections)) {
    addCoordinates(fwoNoQuestion, &P::FilterStressPointsByCoordinates);
    addValue(fwoWhole, &P::FilterStressPointsByVector);
    return filters;
  }
  // Within this switch, fwoWhole goes with methods that test an extent (a box or a minimum and
  // maximum), fwoNoQuestion with those that test one coordinate or one value per object. A new
  // case should keep the option and the method matched.
  switch (plotType) {
    case TPlotType::ptNone: addCoordinates(fwoWhole, &P::FilterSoilElementsByCoordinates); break;
    case TPlotType::ptNodeArrows:
    case TPlotType::ptNodeLabels:
      addCoordinates(fwoNoQuestion, &P::FilterNodesByCoordinates);
      addValue(fwoNoQuestion, &P::FilterNodesByValue);
      break;
    case TPlotType::ptContourLines:
    case TPlotType::ptColorContourLines:
    case TPlotType::ptShadings:
    case TPlotType::ptIsoAreas:
    case TPlotType::ptShrinkShading:
    case TPlotType::ptSoilFill:
      addCoordinates(fwoWhole, &P::FilterSoilElementsByCoordinates);
      // A per-element contour type has one value for the element; the others are read at its nodes
      // and tested as a range.
      if (IsPerElementContourType(contourType)) addValue(fwoNoQuestion, &P::FilterSoilElementsByElementValue);
      else addValue(fwoWhole, &P::FilterSoilElementsByNodeValues);
      break;
    case TPlotType::ptPrincipalDirectionsNoColour:
    case TPlotType::ptStressPointColoring:
    case TPlotType::ptStressPointLabels:
    case TPlotType::ptStressPointArrows:
    case TPlotType::ptPrincipalDirections:
      addCoordinates(fwoNoQuestion, &P::FilterStressPointsByCoordinates);
      addValue(fwoNoQuestion, &P::FilterStressPointsByValue);
      break;
    default: break;
  }
  return filters;
}

namespace visualization_data_model {

// The scheme of every filter over soil elements: the update bracket, the cast,
// the new selection, the walk in model order past the objects the filter may
// not switch, and the verdict (none: the element stays as it is).
template <class TFilterKind, class TTest>
void FilterSoilElements(TVisualizationDataModel& AView, TObject& AFilterObject, TTest&& ATest) {
  TStateManager& states = AView.VisibilityManager();
  InUpdate(states, [&] {
    const TFilterKind& filter = FilterAs<TFilterKind>(AFilterObject);
    // Comes after the cast, so a filter object of the wrong class raises before any state changes.
    // An enabling filter starts with everything hidden, the others with everything visible; were
    // it the other way round, Skips would pass over every element.
    if (filter.StartPos() == TFilterStartPos::fspNewSelection) AView.CompleteSoilSelection(NewSelectionState(filter));
    if (!AView.DataModel()) return;
    TStateAccessor& visibilities = states.Visibilities();
    const TEntityRegistry& registry = states.Registry();
    for (TSoilElem* element : AView.DataModel()->SoilElementList()) {
      if (!element) continue;
      TEntity* entity = registry.GetInternalEntity(element);
      // Read after the new selection, so the verdict is compared with the state the selection has
      // just set.
      const bool state = visibilities.GetState(entity);
      // Comes before ATest, so no value is read from the model for an element the filter may not
      // switch.
      if (Skips(filter, state)) continue;
      const std::optional<bool> verdict = ATest(filter, *element);
      if (verdict && *verdict != state) visibilities.SetState(entity, *verdict, false);
    }
  });
}

// Follows the scheme of FilterSoilElements, but writes filter states instead of visibilities.
// ATest also gets the element, because the model's stress-point queries take it together with the
// point.
template <class TFilterKind, class TTest>
void FilterStressPoints(TVisualizationDataModel& AView, TObject& AFilterObject, TTest&& ATest) {
  TStateManager& states = AView.VisibilityManager();
  InUpdate(states, [&] {
    const TFilterKind& filter = FilterAs<TFilterKind>(AFilterObject);
    if (filter.StartPos() == TFilterStartPos::fspNewSelection)
      states.FilterStates().SetStateByClass<TStressPointEntityAdapter>(NewSelectionState(filter));
    // Stands after the new selection, which is set for the whole class of stress points and so
    // takes effect without a model too.
    if (!AView.DataModel()) return;
    TStateAccessor& filterStates = states.FilterStates();
    for (TSoilElem* element : AView.DataModel()->SoilElementList()) {
      if (!element) continue;
      for (std::int32_t i = 0; i < element->NrStressPoints(); ++i) {
        TStressPoint* point = element->GetStressPoint(i);
        if (!point) continue;
        const bool state = filterStates.GetState(point);
        if (Skips(filter, state)) continue;
        const std::optional<bool> verdict = ATest(filter, *element, *point);
        if (verdict && *verdict != state) filterStates.SetState(point, *verdict);
      }
    }
  });
}

}  // namespace visualization_data_model

void TVisualizationDataModel::FilterSoilElementsByCoordinates(TObject& AFilter) {
  vdm::FilterSoilElements<TCoordinatesFilter>(
      *this, AFilter, [](const TCoordinatesFilter& AFilter, const TSoilElem& AElement) -> std::optional<bool> {
        // The box grows by each node present and is tested as a whole, not node by node. A
        // triangle with nodes (0,0), (2,0) and (0,2) is judged by the square from 0 to 2 in both
        // directions, which includes the corner (2,2) outside the triangle.
        TBox box;
        for (std::int32_t i = 0; i < AElement.NodeCount(); ++i)
          if (const TNode node = AElement.Node(i)) box.ExpandToContain(node.Coord());
        return AFilter.FilterCoordinates(box);
      });
}

void TVisualizationDataModel::FilterSoilElementsByElementValue(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  // Not checked for null here: the lambda runs only during the walk, which FilterSoilElements
  // starts only with a data model. The other value filters below rely on the same order.
  TDataModel* model = DataModel();
  vdm::FilterSoilElements<TValueFilter>(*this, AFilter, [&](const TValueFilter& AFilter, TSoilElem& AElement) {
    bool missing = false;
    const double value = model->GetSoilContourTypeData(contourType, &AElement, &missing);
    return vdm::VerdictOf(AFilter, value, missing);
  });
}

void TVisualizationDataModel::FilterSoilElementsByNodeValues(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  const std::int32_t stateIndex = DisplayManager()->StateParameterIndex();
  TDataModel* model = DataModel();
  vdm::FilterSoilElements<TValueFilter>(
      *this, AFilter, [&](const TValueFilter& AFilter, TSoilElem& AElement) -> std::optional<bool> {
        // The limits start inverted, so the first usable value replaces both. Node values 3, 7 and
        // a missing one give the range 3 to 7; anyValue tells such a range from the untouched
        // start values.
        double minimum = 1e100, maximum = -1e100;
        bool anyValue = false;
        for (std::int32_t i = 0; i < AElement.NodeCount(); ++i) {
          const TNode node = AElement.Node(i);
          if (!node) continue;
          bool missing = false;
          const double value =
              model->GetSoilNodeContourTypeData(contourType, &AElement, node, nullptr, stateIndex, 0, true, &missing);
          // Not-a-number and infinite values are dropped like missing ones, since a single
          // infinity would stretch the range without limit.
          if (missing || !std::isfinite(value)) continue;
          minimum = std::min(minimum, value);
          maximum = std::max(maximum, value);
          anyValue = true;
        }
        // Without a usable value there is nothing to test.
        if (!anyValue) return std::nullopt;
        return AFilter.FilterValues(minimum, maximum);
      });
}

void TVisualizationDataModel::FilterNodesByCoordinates(TObject& AFilter) {
  view_filters::FilterNodesByCoordinates(VisibilityManager(), DataModel(), AFilter);
}

void TVisualizationDataModel::FilterNodesByValue(TObject& AFilter) {
  view_filters::FilterNodesByValue(VisibilityManager(), DataModel(), *DisplayManager(), AFilter);
}

void TVisualizationDataModel::FilterStressPointsByCoordinates(TObject& AFilter) {
  vdm::FilterStressPoints<TCoordinatesFilter>(
      *this, AFilter,
      [](const TCoordinatesFilter& AFilter, const TSoilElem&, const TStressPoint& APoint) -> std::optional<bool> {
        // A stress point is a single position, so it is tested directly, without a box.
        return AFilter.FilterCoordinate(APoint.Coord());
      });
}

void TVisualizationDataModel::FilterStressPointsByValue(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  // Read once before the walk, so every point is judged at the same state index.
  const std::int32_t stateIndex = DisplayManager()->StateParameterIndex();
  TDataModel* model = DataModel();
  vdm::FilterStressPoints<TValueFilter>(
      *this, AFilter, [&](const TValueFilter& AFilter, TSoilElem& AElement, TStressPoint& APoint) {
        bool missing = false;
        const double value =
            model->GetSoilStressPointContourTypeData(contourType, &AElement, &APoint, stateIndex, 0, &missing);
        return vdm::VerdictOf(AFilter, value, missing);
      });
}

void TVisualizationDataModel::FilterStressPointsByVector(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  const std::int32_t stateIndex = DisplayManager()->StateParameterIndex();
  TDataModel* model = DataModel();
  vdm::FilterStressPoints<TValueFilter>(
      *this, AFilter,
      [&](const TValueFilter& AFilter, TSoilElem& AElement, TStressPoint& APoint) -> std::optional<bool> {
        const std::optional<TQvxPointRec> vector =
            model->GetSoilStressPointContourTypeVector(contourType, &AElement, &APoint, stateIndex, 0);
        // A point without a vector keeps its state, as a missing value does in the filter by
        // value.
        if (!vector) return std::nullopt;
        // The three components are ordered by signed value, not by size: (-120, -80, -95) gives
        // the range -120 to -80. Which component holds which extreme does not matter.
        const double smallest = std::min({vector->X, vector->Y, vector->Z});
        const double largest = std::max({vector->X, vector->Y, vector->Z});
        return AFilter.FilterValues(smallest, largest);
      });
}

}  // namespace qvx
