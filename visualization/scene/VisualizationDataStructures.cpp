/*
 * Holds the view data of a chosen set of structures: their indices and kinds, the scene builder
 * and display manager that draw them, and the title, description, filters and stored form around
 * them. Create settles the kinds, then constructs the base, then fills the indices; initialising
 * hands the indices to the 2D or 3D scene. Titles, discharge, plastic states and the structure and
 * stress point filters start from ShownStructures, which turns indices into the model's
 * structures. The filters write their verdicts into the visibility manager through two shared
 * loops, while the node filters go to view_filters.
 */
#include "visualization/scene/VisualizationDataStructures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <utility>

#include "visualization/core/StringDrawingUtil.h"
#include "core/Box.h"

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructurePlate2D.h"
#include "project/manager/SelectionManager.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/SceneServices.h"
#include "visualization/scene/StructureWaterFlow.h"
#include "visualization/scene/ViewFilterRuns.h"
#include "visualization/scene/VisualizationStructures.h"
#include "visualization/scene/VisualizationStructures2D.h"

namespace qvx {

namespace visualization_data_structures {

constexpr const char* kStructuresElement = "Structures";
constexpr const char* kStructureElement = "StrId";
// The search over every kind of point (nodes and stress points).
constexpr std::int32_t kAllPointKinds = 0;
// The per-element forces of embedded structures and pile rows (ctEmbeddedStructureT1 .. the envelope of ct2DM).
constexpr int kFirstPerElementForce = 742;
// Both ends count, so the 11 values 742 to 752 pass and 753 does not. The test uses the numeric
// values of TContourType, so inserting or renumbering types in that stretch changes which titles
// carry the suffix.
constexpr int kLastPerElementForce = 752;

// The line structures of 2D projects whose forces may be given per structural element.
constexpr TModelComponentSet kPerElementStructures{
    TModelComponentType::esNodeToNodeAnchor, TModelComponentType::esAnchorGroutBody,
    TModelComponentType::esEmbeddedPileRow, TModelComponentType::esCable2D};

// Types that lie apart in the enumeration are listed by name, the contiguous run is tested by
// number after the switch. A new type outside the run needs its own case here, otherwise
// DetermineTitleSuffix leaves it without the suffix.
bool IsPerStructuralElementForce(TContourType AType) {
  switch (AType) {
    case TContourType::ctLinearStructureN:
    case TContourType::ct2DAnchorForce:
    case TContourType::ct2DAnchorForceMin:
    case TContourType::ct2DAnchorForceMax:
    case TContourType::ctTskinMax:
    case TContourType::ctTskinRel:
    case TContourType::ctTSBond:
    case TContourType::ctTSBondRel:
    case TContourType::ctTSBondMax:
    case TContourType::ctTNBond: return true;
    default: break;
  }
  const int index = static_cast<int>(AType);
  return index >= kFirstPerElementForce && index <= kLastPerElementForce;
}

// The kinds whose structures water flows through.
constexpr TModelComponentSet kDischargeKinds{TModelComponentType::esInterface, TModelComponentType::esDiscontinuity2D,
                                             TModelComponentType::esDiscontinuity3D};

// This list and kDischargeKinds describe the same three kinds in two enumerations, and
// GetDischargeStructures consults both. A kind added to only one of them never contributes to the
// discharge.
bool IsDischargeStructure(TStructureType AType) {
  return AType == TStructureType::fsInterface || AType == TStructureType::fsDiscontinuity2D ||
         AType == TStructureType::fsDiscontinuity3D;
}

// Puts AText into the third line when that is empty (after trimming when
// ATrimmed), else into the fourth.
void PutIntoTitle(TTitleLines& ALines, const std::string& AText, bool ATrimmed) {
  // The two modes differ for a third line of blanks alone: trimmed it counts as empty and is
  // replaced, untrimmed it counts as used and AText goes to the fourth line.
  const bool thirdEmpty = ATrimmed ? Trim(std::string_view(ALines[2])).empty() : ALines[2].empty();
  ALines[thirdEmpty ? 2 : 3] = AText;
}

}  // namespace visualization_data_structures

namespace vds = visualization_data_structures;

// The caller owns the result. The constructor is protected, so the object is made with a plain new
// in this member; std::make_unique could not reach it.
std::unique_ptr<TVisualizationDataStructures> TVisualizationDataStructures::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    TModelComponentSet AStructureTypes, const TQvxIntegerList* AStructureIndices) {
  std::unique_ptr<TVisualizationDataStructures> view(new TVisualizationDataStructures(AProjectManager));
  // The kinds first: the display manager and the scene builder are made for them.
  view->FStructureTypes = AStructureTypes;
  // Empty kinds are replaced by those of the selected elements. Without a project or selection
  // they stay empty, and then the search by kind in FillStructureIndicesFromSelection matches
  // nothing.
  if (view->FStructureTypes.Empty() && AProjectManager)
    if (const TSelectionManager* selection = AProjectManager->GetSelectionManager())
      view->FStructureTypes = selection->GetSelectedElementTypes();
  view->Construct(ADisplayManager, nullptr);
  // A given list is taken as it is, even when empty; only a null pointer asks for the selection.
  // CreateEmpty and CreateEmptyClone both rely on that difference.
  if (AStructureIndices) view->FStructureIndices.AddIdList(*AStructureIndices);
  else view->FillStructureIndicesFromSelection();
  return view;
}

std::unique_ptr<TVisualizationDataStructures> TVisualizationDataStructures::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  // The address of an empty list, not null, keeps the structures of the current selection out of
  // the new view. The kinds are passed empty, so Create may still take those of the selection;
  // LoadFromXML replaces them with the stored ones.
  static const TQvxIntegerList none;
  return Create(AProjectManager, nullptr, {}, &none);
}

// Works in two stages: the structures of the selected elements first, and only if these give no
// index, a pass over the whole structure list by kind.
void TVisualizationDataStructures::FillStructureIndicesFromSelection() {
  const TVisualizationProject_Abstract* project = ProjectManager();
  // Selected elements that belong to no structure are passed over. Whatever structure a selected
  // element does have is taken without comparing it with FStructureTypes.
  if (const TSelectionManager* selection = project ? project->GetSelectionManager() : nullptr)
    for (const T3DElemSide* side : selection->Elements())
      if (side && side->Structure()) FStructureIndices.Add(side->Structure()->GlobalID());
  // One index found above is enough to stop, so a partial selection is not widened to all
  // structures of its kinds. The pass by kind also needs a data model to walk through.
  if (FStructureIndices.Count() > 0 || !DataModel()) return;
  const TStructureList& structures = DataModel()->StructureList();
  // The structure's own type is translated into a model component before the comparison, because
  // the view's kinds are kept as components. Structures are added in the order of the model's
  // list.
  for (std::int32_t i = 0; i < structures.Count(); ++i) {
    const TStructure* structure = structures.Items(i);
    if (structure && FStructureTypes.Contains(StructureTypeToModelComponent(structure->StructureType())))
      FStructureIndices.Add(structure->GlobalID());
  }
}

// --- Factory operations -------------------------------------------------------------------------

void TVisualizationDataStructures::CreateVisualization() {
  // Only a model that reports 3D selects the 3D builder, so a project without a model gets the 2D
  // one. HandStructuresToScene and CanDisplayScanline find the builder's class by cast; a further
  // builder class would need a branch in the former.
  TDataModel* model = DataModel();
  if (model && model->Is3D())
    SetVisualization(std::make_unique<TVisualizationStructures>(DisplayManager(), ProjectManager(),
                                                                &VisibilityManager(), FStructureTypes));
  else
    SetVisualization(std::make_unique<TVisualizationStructures2D>(DisplayManager(), ProjectManager(),
                                                                  &VisibilityManager(), FStructureTypes));
}

std::unique_ptr<TDisplayManager> TVisualizationDataStructures::CreateDisplayManager(
    const TDisplayManager* ADisplayManager, const TReportInformation* ADisplayType) {
  // The kinds go into the display manager as well as staying in this view. That second copy is
  // what LoadFromXML reads back once a stored view has been loaded.
  return TDisplayManager::Create<TDisplayManagerStructures>(
      ADisplayType, ADisplayManager,
      TDisplayManager::FillDisplayManProjectData(*ProjectManager(), TCrossSectionType::cstNone), FStructureTypes);
}

// The clone receives this view's kinds and the address of its index list, so it covers the same
// structures whatever is selected when it is made. A view without structures gives a clone without
// structures.
std::unique_ptr<TVisualizationData> TVisualizationDataStructures::CreateEmptyClone() const {
  return Create(ProjectManager(), DisplayManager(), FStructureTypes, &FStructureIndices);
}

void TVisualizationDataStructures::DoInitialize() { HandStructuresToScene(); }
void TVisualizationDataStructures::DoReInitialize() { HandStructuresToScene(); }

// Hands over the complete index list, on the first initialisation and on every later one alike, so
// a list changed in between takes effect at the next re-initialisation. With no builder of either
// class both casts give null and nothing happens.
void TVisualizationDataStructures::HandStructuresToScene() {
  if (auto* scene3D = dynamic_cast<TVisualizationStructures*>(Visualization()))
    scene3D->CreateElementsFromStructureIndices(FStructureIndices);
  else if (auto* scene2D = dynamic_cast<TVisualizationStructures2D*>(Visualization()))
    scene2D->CreateElementsFromStructureIndices(FStructureIndices);
}

// A 2D builder or a missing one makes the cast null, which answers false without asking the scene.
bool TVisualizationDataStructures::CanDisplayScanline() const {
  const auto* scene3D = dynamic_cast<const TVisualizationStructures*>(Visualization());
  return scene3D && scene3D->CanDisplayScanline();
}

// Looks every index up afresh, so the result follows the present index list and model; fetch it
// once per operation instead of inside a loop. The pointers stay the model's property. Order and
// repeated indices are kept, and an entry may be null, which is why the loops over this result
// test each pointer.
std::vector<TStructure*> TVisualizationDataStructures::ShownStructures() const {
  std::vector<TStructure*> shown;
  if (!DataModel()) return shown;
  const TStructureList& structures = DataModel()->StructureList();
  for (std::int32_t i = 0; i < FStructureIndices.Count(); ++i) shown.push_back(structures.Items(FStructureIndices[i]));
  return shown;
}

std::vector<const TStructure*> TVisualizationDataStructures::GetDischargeStructures() const {
  std::vector<const TStructure*> structures;
  // The kinds decide before any structure is looked up. A view opened for plates alone gives an
  // empty result here even if one of its indices names an interface.
  if ((FStructureTypes & vds::kDischargeKinds).Empty()) return structures;
  for (const TStructure* structure : ShownStructures())
    if (structure && vds::IsDischargeStructure(structure->StructureType())) structures.push_back(structure);
  return structures;
}

double TVisualizationDataStructures::GetTotalDischarge() const {
  const std::vector<const TStructure*> structures = GetDischargeStructures();
  // This return also covers a missing data model: ShownStructures is empty then, so the model
  // pointer used below is never null.
  if (structures.empty()) return 0;
  TDataModel* model = DataModel();
  if (model->Is3D()) return IntegrateWaterFlowOverFaces(structures);
  // A model without general information is integrated as not axisymmetric, that is, without the
  // weighting by radius.
  const bool axisymmetric = model->GenInfo() && model->GenInfo()->AnalysisType() == TAnalysisType::atAxisymmetric;
  return IntegrateWaterFlowAlongSegments(structures, axisymmetric);
}

// --- Stored form --------------------------------------------------------------------------------

void TVisualizationDataStructures::SaveToXML(pugi::xml_node& ARoot) const {
  TVisualizationData::SaveToXML(ARoot);
  // The element is written for an empty list too, then without children. The indices are written
  // in the order they are held, which LoadFromXML restores.
  pugi::xml_node structures = AddXmlElement(ARoot, vds::kStructuresElement);
  for (std::int32_t i = 0; i < FStructureIndices.Count(); ++i)
    WriteXmlInteger(structures, vds::kStructureElement, FStructureIndices[i]);
}

void TVisualizationDataStructures::LoadFromXML(const pugi::xml_node& ARoot) {
  // Every index is read before anything changes: a malformed one leaves the view as it was.
  TQvxIntegerList indices;
  for (const pugi::xml_node& structures : ARoot.children(vds::kStructuresElement))
    for (const pugi::xml_node& index : structures.children(vds::kStructureElement))
      indices.Add(XmlElementAsInteger(index));
  // The base loads after the indices have been parsed and before the kinds are taken, since its
  // load is what brings the display manager to the stored state. Until then the manager holds the
  // kinds the view was created with.
  TVisualizationData::LoadFromXML(ARoot);
  FStructureTypes = DisplayManager()->StructureTypes();
  // Clearing first makes the stored indices replace the former ones instead of joining them. They
  // are not compared with the structure list here; an index outside it comes to light in
  // ShownStructures.
  FStructureIndices.Clear();
  FStructureIndices.AddIdList(indices);
}

// --- Texts --------------------------------------------------------------------------------------

std::string TVisualizationDataStructures::GetStructureNames() const {
  std::string names;
  // Walks the enumeration and not the set, which gives the names a fixed order however the set was
  // put together. The separator is added only once a name is present, so one kind gives just its
  // name and no kinds give an empty text.
  for (std::size_t i = 0; i < EnumCount<TModelComponentType>(); ++i) {
    const auto kind = static_cast<TModelComponentType>(i);
    if (!FStructureTypes.Contains(kind)) continue;
    if (!names.empty()) names += ", ";
    names += TranslateText(ModelComponentNames()[kind]);
  }
  return names;
}

// Compares the tunnel number of each shown 2D plate with that of the first one found. Plates of
// tunnels 2 and 2 give a text, 2 and 3 give none, and 0 and 0 give none because a number must be
// positive. Structures of other types neither add to the text nor prevent it.
std::string TVisualizationDataStructures::ContractionText() const {
  const TStructurePlate2D* first = nullptr;
  for (const TStructure* structure : ShownStructures()) {
    if (!structure || structure->StructureType() != TStructureType::fsPlate2D) continue;
    const auto* plate = dynamic_cast<const TStructurePlate2D*>(structure);
    if (!plate) continue;
    if (!first) first = plate;
    else if (plate->TunnelID() != first->TunnelID()) return {};
  }
  if (!first || first->TunnelID() <= 0) return {};
  // The values are read from the first plate alone and stand for the whole tunnel; this holds only
  // because the loop has made sure that all plates share one tunnel number. The doubled percent
  // sign in the pattern prints a single one.
  return Format(TranslateText("Realised contraction increment %s%%"),
                {FloatToFormattedText(first->RealizedContraction(), kContractionDigits)}) +
         " - " +
         Format(TranslateText("Total realised contraction %s%%"),
                {FloatToFormattedText(first->TotalContraction(), kContractionDigits)});
}

TTitleLines TVisualizationDataStructures::DetermineTitleText() const {
  TTitleLines lines = TVisualizationData::DetermineTitleText();
  const std::string contraction = ContractionText();
  // The contraction is placed before the discharge. If the base leaves the third line empty, the
  // contraction takes it and a discharge text then goes to the fourth; swapping the two blocks
  // would swap the lines.
  if (!contraction.empty()) vds::PutIntoTitle(lines, contraction, true);
  TDataModel* model = DataModel();
  // The tests on kinds and contour type come before GetTotalDischarge, which integrates over the
  // shown structures. Views of other quantities therefore never pay for the integration when their
  // title is asked for.
  if (model && model->GenInfo() && !(FStructureTypes & vds::kDischargeKinds).Empty() &&
      IsFluxContourType(DisplayManager()->DisplayType().GetLeadingContourType())) {
    const TGenInfo& info = *model->GenInfo();
    // The integral is converted to the presentation units first, so that the number agrees with
    // the unit text that QuantityTypeToString adds behind it.
    const double discharge = info.GetPresentationValueFor(GetTotalDischarge(), info.PresentationSystemOfUnits(),
                                                          TContourType::ctTotalDischarge, -1);
    vds::PutIntoTitle(lines,
                      Format(TranslateText("Total discharge is %s %s"),
                             {FloatToFormattedText(discharge, kDischargeDigits),
                              info.QuantityTypeToString(TQuantityType_DataModel::qtdmTotalDischarge)}),
                      false);
  }
  return lines;
}

// A finite value of ctPlasticPoint is the sign of a plastic state; NaN and infinity count as none.
// The search ends at the first hit, but a view without plastic points costs a visit to every
// stress point of every shown structure.
bool TVisualizationDataStructures::HoldsPlasticStates() const {
  TDataModel* model = DataModel();
  if (!model) return false;
  for (TStructure* structure : ShownStructures())
    for (std::int32_t i = 0; structure && i < structure->NrStressPoints(); ++i)
      if (TStressPoint* point = structure->GetStressPoints(i);
          point && std::isfinite(model->GetStructureStressPointContourTypeData(TContourType::ctPlasticPoint, structure,
                                                                               point, nullptr)))
        return true;
  return false;
}

std::string TVisualizationDataStructures::DetermineTitleSuffix() const {
  std::string suffix = TVisualizationData::DetermineTitleSuffix();
  // The kinds need only overlap with kPerElementStructures, not lie within it: a 2D view of plates
  // and anchors together gets the suffix for a listed force. The test for the data model comes
  // first because Is3D is asked of it.
  if (DataModel() && !DataModel()->Is3D() && !(FStructureTypes & vds::kPerElementStructures).Empty() &&
      vds::IsPerStructuralElementForce(DisplayManager()->DisplayType().GetLeadingContourType()))
    suffix += " " + TranslateText("per structural element");
  return suffix;
}

std::string TVisualizationDataStructures::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string title = DisplayManager()->GetTitle();
  // The phase part has its own pattern when it is empty; with the longer pattern two separators
  // would stand next to each other.
  if (phaseStep.empty()) return Format("%s, %s, %s", {callType, GetStructureNames(), title});
  return Format("%s, %s, %s, %s", {callType, GetStructureNames(), phaseStep, title});
}

// The caller owns the returned list. The shared pointer keeps the search object alive until the
// call is over, even if another one is installed meanwhile.
std::unique_ptr<TNodeStressPointList> TVisualizationDataStructures::GetClosestNodesAndStressPoints(
    const TQvxPointRec& APoint) {
  const std::shared_ptr<TNodeAndStressPointSearch_Abstract> search = GetNodeAndStressPointSearch();
  if (!search || !DataModel()) return nullptr;
  const TClosestPointSearchCriteria criteria(APoint);
  return search->FindNodesAndStressPoints(*DataModel(), criteria, vds::kAllPointKinds);
}

}  // namespace qvx

// --- Filters ------------------------------------------------------------------------------------

namespace qvx {

// Each entry joins a filter object with the method of this view that applies it. The functions
// capture this view's address, so the list must not be used after the view is gone. An unlisted
// plot type gives an empty list, not null.
std::unique_ptr<TFilterList> TVisualizationDataStructures::GetFilters() {
  auto filters = std::make_unique<TFilterList>();
  TDisplayManager& display = *DisplayManager();
  const TReportInformation& displayType = display.DisplayType();
  TDataModel* model = DataModel();
  if (!model || view_filters::OffersNoFilters(displayType)) return filters;
  const TContourType contourType = displayType.GetLeadingContourType();

  using TApply = void (TVisualizationDataStructures::*)(TObject&);
  // Binds a member function to this view. The filter object arrives only when the filter is
  // applied and must be of the class the method expects, so a coordinates filter must be paired
  // with a ByCoordinates method and a value filter with a ByValue one.
  const auto applied = [this](TApply AApply) { return [this, AApply](TObject& AFilter) { (this->*AApply)(AFilter); }; };
  const auto addCoordinates = [&](TFilterWholeOne AWholeOrOne, TApply AApply) {
    filters->push_back(std::make_unique<TFilter>(
        view_filters::MakeCoordinatesFilter(*model, model->Is3D(), AWholeOrOne), applied(AApply)));
  };
  const auto addValue = [&](TFilterWholeOne AWholeOrOne, TApply AApply) {
    filters->push_back(std::make_unique<TFilter>(
        view_filters::MakeValueFilter(*model, display, contourType, AWholeOrOne), applied(AApply)));
  };
  using enum TFilterWholeOne;
  using P = TVisualizationDataStructures;
  // The plot type decides what is filtered: nodes for the node plots, stress points for the stress
  // point and principal direction plots, structures for the rest. Structures take fwoWhole
  // coordinates filters, nodes and stress points fwoNoQuestion ones. Without a plotted result
  // (ptNone) there is no value filter.
  switch (display.PlotType()) {
    case TPlotType::ptNone: addCoordinates(fwoWhole, &P::FilterStructuresByCoordinates); break;
    case TPlotType::ptNodeArrows:
    case TPlotType::ptNodeLabels:
      addCoordinates(fwoNoQuestion, &P::FilterNodesByCoordinates);
      addValue(fwoNoQuestion, &P::FilterNodesByValue);
      break;
    case TPlotType::ptContourLines:
    case TPlotType::ptColorContourLines:
    case TPlotType::ptShadings:
    case TPlotType::ptIsoAreas:
    case TPlotType::ptDeformationsPlane:
    case TPlotType::ptDistributionPlane:
    case TPlotType::ptDeformation:
    case TPlotType::ptDistribution:
    case TPlotType::ptDistributionOpen:
    case TPlotType::ptShrinkShading:
    case TPlotType::ptSoilFill:
    case TPlotType::ptDistributionEnvelope:
    case TPlotType::ptDistributionEnvelopeOpen:
    case TPlotType::ptDistributionColor:
      addCoordinates(fwoWhole, &P::FilterStructuresByCoordinates);
      // A per-element quantity has one value per structure, so it is tested by itself; other
      // quantities vary over the nodes and are tested as a range. The choice of filter kind and
      // the choice of method have to go together.
      if (IsPerElementContourType(contourType)) addValue(fwoNoQuestion, &P::FilterStructuresBySingleValue);
      else addValue(fwoWhole, &P::FilterStructuresByValueRange);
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

namespace visualization_data_structures {

// The scheme of the filters over the shown structures' visibilities.
template <class TFilterKind, class TTest>
void FilterStructures(TStateManager& AStates, const std::vector<TStructure*>& AShown, TObject& AFilterObject,
                      TTest&& ATest) {
  // All state changes of one filter run are made inside a single InUpdate of the state manager.
  // The filter object is cast before the first change, so an object of the wrong class leaves the
  // states untouched.
  view_filters::InUpdate(AStates, [&] {
    const TFilterKind& filter = view_filters::FilterAs<TFilterKind>(AFilterObject);
    TStateAccessor& visibilities = AStates.Visibilities();
    // Every shown structure gets the start state before the first one is tested. The loop below
    // then reads these fresh states and not what an earlier filter left behind.
    if (filter.StartPos() == TFilterStartPos::fspNewSelection)
      for (const TStructure* structure : AShown)
        if (structure) visibilities.SetState(structure, view_filters::NewSelectionState(filter));
    for (TStructure* structure : AShown) {
      if (!structure) continue;
      const bool state = visibilities.GetState(structure);
      if (view_filters::Skips(filter, state)) continue;
      // A test has three outcomes: true, false, or no verdict, which leaves the structure as it
      // is. A verdict equal to the present state is not written, so SetState runs only for real
      // changes.
      const std::optional<bool> verdict = ATest(filter, *structure);
      if (verdict && *verdict != state) visibilities.SetState(structure, *verdict);
    }
  });
}

// The scheme of the filters over the filter states of the shown structures' stress points.
template <class TFilterKind, class TTest>
void FilterStressPoints(TStateManager& AStates, const std::vector<TStructure*>& AShown, TObject& AFilterObject,
                        TTest&& ATest) {
  view_filters::InUpdate(AStates, [&] {
    const TFilterKind& filter = view_filters::FilterAs<TFilterKind>(AFilterObject);
    TStateAccessor& filterStates = AStates.FilterStates();
    // Both passes use this one walk, which keeps the start states and the tests on exactly the
    // same points. Null structures and null points are skipped here, so the work functions can
    // take references.
    const auto eachPoint = [&](auto&& AWork) {
      for (TStructure* structure : AShown) {
        if (!structure) continue;
        for (std::int32_t i = 0; i < structure->NrStressPoints(); ++i)
          if (TStressPoint* point = structure->GetStressPoints(i)) AWork(*structure, *point);
      }
    };
    if (filter.StartPos() == TFilterStartPos::fspNewSelection)
      eachPoint([&](TStructure&, TStressPoint& APoint) {
        filterStates.SetState(&APoint, view_filters::NewSelectionState(filter));
      });
    eachPoint([&](TStructure& AStructure, TStressPoint& APoint) {
      const bool state = filterStates.GetState(&APoint);
      // This return leaves the function for one point only; the walk goes on with the next, as a
      // continue would.
      if (view_filters::Skips(filter, state)) return;
      const std::optional<bool> verdict = ATest(filter, AStructure, APoint);
      if (verdict && *verdict != state) filterStates.SetState(&APoint, *verdict);
    });
  });
}

}  // namespace visualization_data_structures

void TVisualizationDataStructures::FilterStructuresByCoordinates(TObject& AFilter) {
  vds::FilterStructures<TCoordinatesFilter>(
      VisibilityManager(), ShownStructures(), AFilter,
      [](const TCoordinatesFilter& AFilter, const TStructure& AStructure) -> std::optional<bool> {
        // The structure is judged by one box around all its nodes, at their stored coordinates. A
        // bent or slanting structure can thus have a box that reaches well beyond the structure
        // itself.
        TBox box;
        for (const TNode& node : AStructure.Nodes())
          if (node) box.ExpandToContain(node.Coord());
        return AFilter.FilterCoordinates(box);
      });
}

void TVisualizationDataStructures::FilterStructuresByValueRange(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  TDataModel* model = DataModel();
  vds::FilterStructures<TValueFilter>(VisibilityManager(), ShownStructures(), AFilter,
                                      [&](const TValueFilter& AFilter, TStructure& AStructure) -> std::optional<bool> {
                                        // The start values lie far outside real results, so the
                                        // first finite value replaces both. Node values 3, -1 and
                                        // 7 give the range -1 to 7. Had no value been found, the
                                        // reversed range 1e100 to -1e100 would reach the filter;
                                        // anyValue prevents that.
                                        double minimum = 1e100, maximum = -1e100;
                                        bool anyValue = false;
                                        for (const TNode& node : AStructure.Nodes()) {
                                          if (!node) continue;
                                          bool missing = false;
                                          const double value = model->GetStructureNodeContourTypeData(
                                              contourType, &AStructure, node, true, &missing);
                                          // A node without a value is left out and the others
                                          // still count, so one missing result does not exempt the
                                          // structure from the filter.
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

void TVisualizationDataStructures::FilterStructuresBySingleValue(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  TDataModel* model = DataModel();
  vds::FilterStructures<TValueFilter>(
      VisibilityManager(), ShownStructures(), AFilter, [&](const TValueFilter& AFilter, TStructure& AStructure) {
        bool missing = false;
        const double value = model->GetStructureContourTypeData(contourType, &AStructure, &missing);
        // The missing flag goes along with the value, so VerdictOf can tell a value that could not
        // be read from a result to be tested.
        return view_filters::VerdictOf(AFilter, value, missing);
      });
}

void TVisualizationDataStructures::FilterNodesByCoordinates(TObject& AFilter) {
  view_filters::FilterNodesByCoordinates(VisibilityManager(), DataModel(), AFilter);
}

void TVisualizationDataStructures::FilterNodesByValue(TObject& AFilter) {
  view_filters::FilterNodesByValue(VisibilityManager(), DataModel(), *DisplayManager(), AFilter);
}

void TVisualizationDataStructures::FilterStressPointsByCoordinates(TObject& AFilter) {
  vds::FilterStressPoints<TCoordinatesFilter>(
      VisibilityManager(), ShownStructures(), AFilter,
      [](const TCoordinatesFilter& AFilter, const TStructure&, const TStressPoint& APoint) -> std::optional<bool> {
        // Each point is tested by its own position, so one filter can split the points of a single
        // structure.
        return AFilter.FilterCoordinate(APoint.Coord());
      });
}

void TVisualizationDataStructures::FilterStressPointsByValue(TObject& AFilter) {
  const TContourType contourType = DisplayManager()->DisplayType().GetLeadingContourType();
  TDataModel* model = DataModel();
  vds::FilterStressPoints<TValueFilter>(VisibilityManager(), ShownStructures(), AFilter,
                                        [&](const TValueFilter& AFilter, TStructure& AStructure, TStressPoint& APoint) {
                                          bool missing = false;
                                          const double value = model->GetStructureStressPointContourTypeData(
                                              contourType, &AStructure, &APoint, &missing);
                                          return view_filters::VerdictOf(AFilter, value, missing);
                                        });
}

}  // namespace qvx
