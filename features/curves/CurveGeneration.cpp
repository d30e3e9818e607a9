/*
 * Drives the dialog that turns calculation results into chart curves. The dialog model builds a
 * frame for each tab that suits the graph; activating a tab fills its frame with points to pick
 * from and a tree of quantities, and saving writes the choice into a new or edited curve,
 * generates its data and sets up the graph. Filling runs in a fixed order: reference curve, point
 * combo, chosen point, filter, tree, quantity. Later steps read the origin and filter that earlier
 * ones leave in the frame. Frames refer to the data container and graph, which must outlive them.
 */
#include "features/curves/CurveGeneration.h"

#include <algorithm>
#include <map>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/curves/CurveDataContainer.h"
#include "features/curves/CurvePoints.h"
#include "features/curves/DataForCurves.h"
#include "features/curves/FourierSpectra.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/reports/ReportCategory.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/ProjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

const std::array<const char*, 5> CurveGenTabCaptions = {"Normal", "PSA", "Amplification", "Fourier", "Arias intensity"};

ENoAvailablePointsInProjectException::ENoAvailablePointsInProjectException()
    : ECurveGenerationException("No suitable points found in the project") {}

namespace {

// Project data type that the spectrum frames store as the x quantity, and the one
// DynamicDataPresent looks for before it searches the points for accelerations.
constexpr std::uint8_t kCgDynamicTime = 3;
constexpr TCurvePointCalcOrigin kCgOrigins[] = {TCurvePointCalcOrigin::cpcoPreCalc,
                                                TCurvePointCalcOrigin::cpcoPostCalc};

bool CgHasAccelerations(const TCurveDataContainer& AData, TCurvePointCalcOrigin AOrigin,
                        const TNodeStressPoint& APoint) {
  // One component with data is enough: a point that has just ctAy still counts.
  for (TContourType c : {TContourType::ctAx, TContourType::ctAy, TContourType::ctAz})
    if (AData.DataPresent(AOrigin, &APoint, c, 0, 0)) return true;
  return false;
}

// Removes the ampersand wherever it stands, so "&Stresses" gives "Stresses". fillCategory compares
// folder names in this stripped form.
std::string CgStripAmpersands(const std::string& AText) {
  std::string text;
  for (char c : AText)
    if (c != '&') text += c;
  return text;
}

// The catalogue's categories (those its items name and their parents) in the order first met.
std::vector<const TReportCategory*> CgCatalogueCategories(const TReportInfoManager_Abstract& ACatalogue) {
  std::vector<const TReportCategory*> categories;
  // Climbs from the item's category to its root. For an item in B, whose parent is A, the list
  // gets B and then A, so a child can stand before its parent; fillCategory sorts by FSortOrder
  // afterwards. The search keeps a category from being listed twice.
  for (std::int32_t i = 0; i < ACatalogue.Count(); ++i)
    for (const TReportCategory* c = ACatalogue.Items(i).FReportCategory; c; c = c->FParent)
      if (std::find(categories.begin(), categories.end(), c) == categories.end()) categories.push_back(c);
  return categories;
}

const TReportCategory* CgFindReportCategoryByDescription(const TReportInfoManager_Abstract& ACatalogue,
                                                         const std::string& ADescription) {
  // The text must match exactly, and the first match wins. A category without an item in it or
  // below it is not found, because the list is built from the items.
  for (const TReportCategory* c : CgCatalogueCategories(ACatalogue))
    if (c->FDescription == ADescription) return c;
  return nullptr;
}

std::string CgFallbackCaption(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin) {
  std::string text = FormatCurvePointIdentification(NSPMPTypeToCurvePointType(APoint.NSPMPType()), APoint.ID());
  // The star tells the two entries apart when the same node is offered from both origins: "Node 12
  // *" is the cpcoPreCalc one.
  if (AOrigin == TCurvePointCalcOrigin::cpcoPreCalc) text += " *";
  return text;
}

// The project's curve point of the point; null without one.
const TCurvePoint* CgFindCurvePoint(TProjectManager* AManager, const TNodeStressPoint& APoint,
                                    TCurvePointCalcOrigin AOrigin) {
  // A null manager, or one of another class, comes out of the cast as null and so leads to "no
  // curve point" instead of a failure.
  auto* vistar = dynamic_cast<TVistarProjectManager*>(AManager);
  TCurvePoints_Virtual* points = vistar ? vistar->CurvePoints() : nullptr;
  return points ? dynamic_cast<const TCurvePoint*>(points->GetPoint(APoint, AOrigin)) : nullptr;
}

// Searches depth first, a node before its children, so the first match in display order is
// returned. The pointer leads into the tree and is invalid once the tree is refilled.
const TCurveQuantityNode* CgFindNode(const TCurveQuantityTree& ATree, const TCurveQuantity& AQuantity) {
  for (const TCurveQuantityNode& node : ATree) {
    if (node.Quantity == AQuantity) return &node;
    if (const TCurveQuantityNode* found = CgFindNode(node.Children, AQuantity)) return found;
  }
  return nullptr;
}

TCurveQuantity CgQuantityOf(const TPointOrigin& AOrigin) {
  return {AOrigin.ContourType(), AOrigin.ProjectDataType(), AOrigin.StateParam()};
}

}  // namespace

const TCurveQuantityNode* FindQuantityNode(const TCurveQuantityTree& ATree, const TCurveQuantity& AQuantity) {
  return CgFindNode(ATree, AQuantity);
}

// The node returned may be a folder that carries no quantity of its own. SelectQuantity must
// therefore cope with both null and an empty quantity.
const TCurveQuantityNode* FirstQuantityNode(const TCurveQuantityTree& ATree) {
  return ATree.empty() ? nullptr : &ATree.front();
}

// Needs two things: dynamic time for at least one origin, and a point with an acceleration
// component. They need not come from the same origin, since the loop visits both whichever of them
// passed the first test.
bool DynamicDataPresent(const TCurveDataContainer& AData) {
  if (!AData.DataPresent(TCurvePointCalcOrigin::cpcoPreCalc, nullptr, TContourType::ctNone, 0, kCgDynamicTime) &&
      !AData.DataPresent(TCurvePointCalcOrigin::cpcoPostCalc, nullptr, TContourType::ctNone, 0, kCgDynamicTime))
    return false;
  for (TCurvePointCalcOrigin origin : kCgOrigins) {
    const TDataForCurves* data = AData.GetDataFor(origin);
    if (!data) continue;
    for (std::int32_t i = 0; i < data->CurvePointCount(); ++i)
      if (CgHasAccelerations(AData, origin, data->CurvePoint(i))) return true;
  }
  return false;
}

// Decides which tabs appear and which one starts active. An empty graph with dynamic data in one
// of the two project types tested below gets five tabs with Normal active; a graph that already
// has a PSA curve gets the PSA tab alone, so new curves keep to the type of the graph.
std::vector<TCurveGenTab> CurveGenerationTabs(const TCurveDataContainer& AData, const TGraph& AGraph,
                                              TCurveGenTab& AActive) {
  std::array<bool, 5> shown{};
  const bool all = AGraph.NrCurves() == 0 && DynamicDataPresent(AData);
  const TGraphType type = AGraph.GraphType();
  AActive = TCurveGenTab::cgtNormal;
  const auto show = [&](TCurveGenTab ATab, bool AShow) {
    if (!AShow) return;
    shown[Ord(ATab)] = true;
    // The last tab shown wins, so the order of the show calls below matters: Normal comes last and
    // is active whenever it is shown.
    AActive = ATab;
  };
  const auto kind = Ord(AGraph.ProjectType());
  // For other project types the four spectrum tabs stay hidden, and the fallback below brings up
  // the normal tab.
  if (kind == 4 || kind == 7) {
    show(TCurveGenTab::cgtFourier, all || type == TGraphType::gtFourierPower || type == TGraphType::gtFourierAmplitude);
    show(TCurveGenTab::cgtPSA, all || type == TGraphType::gtPSA || type == TGraphType::gtDRF);
    show(TCurveGenTab::cgtAmplification, all || type == TGraphType::gtAmplification);
    show(TCurveGenTab::cgtArias, all || type == TGraphType::gtArias);
  }
  // Normal also steps in when nothing else was shown, so the returned list is never empty.
  show(TCurveGenTab::cgtNormal, all || std::none_of(shown.begin(), shown.end(), [](bool s) { return s; }));
  std::vector<TCurveGenTab> tabs;
  // The result follows the numeric order of the enum, not the order of the show calls.
  for (std::size_t t = 0; t < shown.size(); ++t)
    if (shown[t]) tabs.push_back(static_cast<TCurveGenTab>(t));
  return tabs;
}

// Holds the callback that lets the user choose phases. It is a local static, created on first use
// and shared by the callers, who can set it through the returned reference. While it is empty,
// ResetCurvePhases asks nobody.
TShowCurveGenPhases& CurveGenerationPhasesDialog() {
  static TShowCurveGenPhases dialog;
  return dialog;
}

// Starts from a curve with its phases switched off, then enables the project's current phase if
// that is dynamic. With phases 1, 2 and 3 and the project at a dynamic phase 2, just phase 2 ends
// up enabled. Without a manager, a matching phase or a dynamic one, the choice goes to the dialog
// callback.
void ResetCurvePhases(TGraph& AGraph, TCurve& ACurve, TProjectManager* AProjectManager) {
  TPhase* current = nullptr;
  for (const std::unique_ptr<TPhase>& phase : ACurve.Phases()) {
    phase->Enabled = false;
    if (AProjectManager && phase->PhaseNr == AProjectManager->PhaseNr()) current = phase.get();
  }
  if (current && current->IsDyn) current->Enabled = true;
  else if (const TShowCurveGenPhases& dialog = CurveGenerationPhasesDialog()) dialog(AGraph, ACurve);
  // Comes last, once the set of enabled phases is settled.
  ACurve.RecalcTimeStep();
}

// --- the frames -------------------------------------------------------------------------------------

TCurveGenFrameModel::TCurveGenFrameModel(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo)
    : FData(AData),
      FGraph(AGraph),
      FCurveNo(ACurveNo),
      FCurve(ACurveNo >= 1 && ACurveNo <= AGraph.NrCurves() ? AGraph.Curves[ACurveNo - 1].get() : nullptr) {}

TCurveGenFrameModel::~TCurveGenFrameModel() = default;

// A manager given to the frame goes before the graph's own. The result can be null, and callers in
// this file check for that or pass it on to code that does.
TProjectManager* TCurveGenFrameModel::ProjectManager() const {
  return FProjectManager ? FProjectManager : FGraph.ProjectManager();
}

// Gives the curve whose settings prefill the frame: the one being edited, else the graph's last
// curve as a pattern for a new one. Null means that the frame starts from its defaults.
TCurve* TCurveGenFrameModel::ReferenceCurve(bool AOwnDataOnly) const {
  if (FCurve) return FCurve;
  if (FGraph.Curves.empty()) return nullptr;
  TCurve* last = FGraph.Curves.back().get();
  if (AOwnDataOnly) {
    // A pattern from another project's data is refused, as is one offered while FData itself is
    // external, because its points need not exist in the data at hand. A curve being edited has
    // already been returned and skips this test.
    const TCurveDataOrigin origin = last->DataOrigin();
    if ((origin != TCurveDataOrigin::cdoCXX && origin != TCurveDataOrigin::cdoVistar) || FData.External())
      return nullptr;
  }
  return last;
}

// Appends to the combo without clearing it, so points of both origins can be collected in one
// list. The entries keep pointers to the points in the data, which must therefore stay alive as
// long as the combo.
void TCurveGenFrameModel::AddPointsToCombo(TCurveGenPointCombo& ACombo, TCurvePointCalcOrigin AOrigin,
                                           bool AOnlyDynamic) const {
  const TDataForCurves* data = FData.GetDataFor(AOrigin);
  if (!data) return;
  TProjectManager* manager = ProjectManager();
  // The graph's own data model goes before the manager's. If neither exists, info stays null and
  // the captions below are formatted with the factor 1.0 instead of the presentation units.
  TDataModel* model = FGraph.DataModel() ? FGraph.DataModel() : manager ? manager->DataModel() : nullptr;
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  for (std::int32_t i = 0; i < data->CurvePointCount(); ++i) {
    const TNodeStressPoint& point = data->CurvePoint(i);
    if (AOnlyDynamic && !CgHasAccelerations(FData, AOrigin, point)) continue;
    // A point of the data that the project's curve points lack keeps a plain caption ("Node 12").
    const TCurvePoint* curvePoint = CgFindCurvePoint(manager, point, AOrigin);
    std::string text = !curvePoint ? CgFallbackCaption(point, AOrigin)
                       : info
                           ? GetCurvePointCaptionWithCoordinates(*curvePoint, info->PresentationSystemOfUnits(), *info)
                           : GetCurvePointCaptionWithCoordinates(*curvePoint, 1.0);
    ACombo.Entries.push_back({std::move(text), &point, AOrigin});
  }
}

// AOrigins is a bit mask: 1 offers cpcoPreCalc points, 2 offers cpcoPostCalc points, and 3 offers
// both, the former first. Points without accelerations are left out. If nothing remains an
// exception is thrown, so callers can rely on a selected entry afterwards.
void TCurveGenFrameModel::FillPointCombo(const TNodeStressPoint* APoint, std::uint8_t AOrigins,
                                         TCurveGenPointCombo& ACombo) {
  ACombo = {};
  if (AOrigins & 1) AddPointsToCombo(ACombo, TCurvePointCalcOrigin::cpcoPreCalc, true);
  if (AOrigins & 2) AddPointsToCombo(ACombo, TCurvePointCalcOrigin::cpcoPostCalc, true);
  if (ACombo.Entries.empty()) throw ENoAvailablePointsInProjectException();
  SelectComboPoint(ACombo, APoint);
}

// Selects the entry that equals APoint and has the origin in FOrigin. With Node 5 and Node 12 from
// cpcoPreCalc followed by Node 12 from cpcoPostCalc, and FOrigin at cpcoPostCalc, Node 12 gives
// index 2. FOrigin must thus be set before the call.
void TCurveGenFrameModel::SelectComboPoint(TCurveGenPointCombo& ACombo, const TNodeStressPoint* APoint) const {
  ACombo.ItemIndex = ACombo.Entries.empty() ? -1 : 0;
  if (!APoint) return;
  // Entry 0 is already the default, so the search can start at 1. Without a match the first entry
  // stays selected.
  for (std::size_t i = 1; i < ACombo.Entries.size(); ++i) {
    const TCurveGenPointEntry& entry = ACombo.Entries[i];
    if (entry.Point && entry.Origin == FOrigin && entry.Point->IsEqualTo(*APoint)) {
      ACombo.ItemIndex = static_cast<std::int32_t>(i);
      return;
    }
  }
}

// Carries the selected entry over to the origin. FOrigin moves along with the point, because the
// tree filling that follows asks for data of that origin. An entry without a point clears the
// point but leaves FOrigin as it was.
void TCurveGenFrameModel::TakePointFromCombo(const TCurveGenPointCombo& ACombo, TPointOrigin& AOrigin) {
  const TCurveGenPointEntry* entry = ACombo.Selected();
  if (entry && entry->Point) {
    AOrigin.SetNSP(entry->Point);
    FOrigin = entry->Origin;
  } else {
    AOrigin.SetNSP(nullptr);
  }
}

void TCurveGenFrameModel::PrepareFilter(TAxes AAxis, const TNodeStressPoint* APoint) {
  const std::int32_t curves = FGraph.NrCurves();
  // Filtering matters when other curves share the axes. Editing the single curve of a graph leaves
  // the choice free; editing one of two, or adding a second to one, does not.
  FMustFilter = (FCurve && curves > 1) || (!FCurve && curves >= 1);
  // Called before GroupX and GroupY are read, so that the filter uses the groups of the graph as
  // it is now.
  FGraph.GetGroups();
  FFilterGroup = AAxis == TAxes::XAxis ? FGraph.GroupX : FGraph.GroupY;
  FFilterPoint = APoint;
}

// Adds the quantities of one category as leaves and tells whether something was added. It first
// picks the suitable catalogue items, then sorts them, then turns them into nodes. Subcategories
// are left to fillCategory.
bool TCurveGenFrameModel::fillLeaves(TCurveQuantityTree& AParent, const TReportCategory* ACategory,
                                     const TNodeStressPoint* APoint, std::set<TContourType>& AContourTypes) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return false;
  TProjectManager* manager = ProjectManager();
  // With extra results on, the checks tied to the point and project below are skipped. More items
  // can then share a contour type, which is why AContourTypes is consulted in this mode.
  const bool extra = GetHiddenSetting("VISTAR_NDM_CURVES_SHOW_EXTRA_RESULTS") && manager && manager->IsNDMEnabled();
  std::vector<const TReportInformation*> items;
  for (std::int32_t i = 0; i < catalogue->Count(); ++i) {
    const TReportInformation& item = catalogue->Items(i);
    if (item.FReportCategory != ACategory) continue;
    if (!item.FCrossSectionModeSet.Contains(TCrossSectionType::cstNone) || !item.IsImage() || item.HasVector() ||
        item.HasPlasticPoints())
      continue;
    const TContourType lead = item.GetLeadingContourType();
    if (IsPrincipalDirectionContourType(lead)) continue;
    if (!extra && APoint) {
      const TNSPMPType kind = APoint->NSPMPType();
      // Nodes, stress points and soil material points count as soil without asking the point for
      // its structure type; the other kinds are judged by their own.
      const TStructureType structure = kind == TNSPMPType::nspmpNode || kind == TNSPMPType::nspmpStressPoint ||
                                               kind == TNSPMPType::nspmpSoilMaterialPoint
                                           ? TStructureType::fsSoil
                                           : APoint->StructureType();
      if (!item.FStructureTypeSet.Contains(structure)) continue;
      if (!item.FCallTypeSet.Contains(TCallType::cltCalculationResults) &&
          !item.FCallTypeSet.Contains(TCallType::cltPreviewIntermediateResults))
        continue;
      if (!item.FProjectTypeSet.Contains(FGraph.ProjectType())) continue;
      // Without a manager this check lets the item pass, whereas the axisymmetry check below drops
      // an item that depends on it.
      if (manager && !item.FProjectModeSet.Contains(manager->ProjectMode())) continue;
      if (!item.FIsStepDependent || !item.FNSPMPTypeSet.Contains(kind)) continue;
      if (item.FIsAxissymetricDependent &&
          !(manager && (manager->AnalysisType() == TAnalysisType::atAxisymmetric || manager->Is3D())))
        continue;
    }
    // Keeps what has data for the current origin and filter point and is not vetoed by the frame.
    // The normal frame uses the veto to hold an axis to one group of quantities.
    if (!FData.DataPresent(FOrigin, FFilterPoint, lead, 0, 0) || IsExcluded(lead, 0)) continue;
    items.push_back(&item);
  }
  // Items with the same sort order stay in catalogue order, because the sort is stable.
  std::stable_sort(items.begin(), items.end(), [](const TReportInformation* A, const TReportInformation* B) {
    return A->FSortOrder < B->FSortOrder;
  });
  bool added = false;
  for (const TReportInformation* item : items) {
    const TContourType lead = item->GetLeadingContourType();
    // One catalogue item becomes a leaf for each state parameter known for the point. The
    // parameter's Index orders the leaves and is stored as StateParam, which tells apart
    // quantities that share this contour type. Without a point or matching data the item adds
    // nothing.
    if (lead == TContourType::ctStateParameter) {
      const auto* data = dynamic_cast<const TDataForCurvesOf<TDataForCurves>*>(FData.VistarData());
      const TStateParametersForAllPhases::TNames* names =
          data && APoint ? data->StateParametersForAllPhases().Find(*APoint) : nullptr;
      if (!names) continue;
      std::vector<const TStateParameterRec*> sorted;
      for (const auto& [name, parameter] : *names) sorted.push_back(&parameter);
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const TStateParameterRec* A, const TStateParameterRec* B) { return A->Index < B->Index; });
      for (const TStateParameterRec* parameter : sorted) {
        AParent.push_back({parameter->Name, {lead, 0, parameter->Index}, {}});
        added = true;
      }
    } else if (lead == TContourType::ctCalcParameter) {
      // Here too one item expands into several leaves. The running number is kept as StateParam,
      // so the third parameter gets the quantity {ctCalcParameter, 0, 2}.
      TDataModel* model = FGraph.DataModel();
      if (!model && manager) model = manager->DataModel();
      if (!model) continue;
      for (std::int32_t j = 0; j < model->MaxNumberCalcParameters(); ++j) {
        std::string name, quantityText;
        TQuantityType_DataModel quantity{};
        model->GetCalcParameterData(j, name, quantityText, quantity);
        AParent.push_back({name, {lead, 0, j}, {}});
        added = true;
      }
    } else {
      // The set is passed through the whole recursion, so in this mode a contour type appears once
      // in a tree even if several categories list it.
      if (extra && AContourTypes.contains(lead)) continue;
      AContourTypes.insert(lead);
      AParent.push_back({item->MenuTextWithUnits(), {lead, 0, 0}, {}});
      added = true;
    }
  }
  return added;
}

// Builds the tree below ACategory by recursion, where null stands for the root. A category's
// subcategories are added before its own leaves. The result tells whether something was added, and
// the caller uses it to drop empty folders.
bool TCurveGenFrameModel::fillCategory(TCurveQuantityTree& AParent, const TReportCategory* ACategory,
                                       const TNodeStressPoint* APoint, std::set<TContourType>& AContourTypes) {
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return false;
  std::vector<const TReportCategory*> children;
  for (const TReportCategory* c : CgCatalogueCategories(*catalogue))
    if (c->FParent == ACategory) children.push_back(c);
  std::stable_sort(children.begin(), children.end(),
                   [](const TReportCategory* A, const TReportCategory* B) { return A->FSortOrder < B->FSortOrder; });
  bool any = false;
  for (const TReportCategory* category : children) {
    // Some categories get no folder, and their content goes straight into AParent: those that
    // spawn no child menu, and top categories that are not main menu items.
    const bool toTop = !ACategory && !category->FIsMainMenuItem;
    if (toTop || !category->FIsChildMenuSpawner) {
      const bool added = fillCategory(AParent, category, APoint, AContourTypes);
      // fillLeaves stands first because || stops at the first true value; placed after added, it
      // would be skipped whenever a subcategory had already added something.
      any = fillLeaves(AParent, category, APoint, AContourTypes) || added || any;
      continue;
    }
    // Categories whose stripped texts are equal share one folder. A quantity leaf with the same
    // text is not mistaken for a folder, since the test asks for a node without a quantity.
    const std::string name = CgStripAmpersands(category->FMenuText);
    auto folder = std::find_if(AParent.begin(), AParent.end(), [&](const TCurveQuantityNode& ANode) {
      return ANode.Text == name && !ANode.Quantity.IsQuantity();
    });
    const bool created = folder == AParent.end();
    // The position is kept as an index because the push_back below can reallocate AParent and
    // invalidate the iterator.
    std::size_t index = created ? AParent.size() : static_cast<std::size_t>(folder - AParent.begin());
    if (created) AParent.push_back({name, {}, {}});
    // The folder's children are filled in a list of their own, so that no reference into AParent is kept.
    TCurveQuantityTree children2 = std::move(AParent[index].Children);
    bool added = fillCategory(children2, category, APoint, AContourTypes);
    added = fillLeaves(children2, category, APoint, AContourTypes) || added;
    AParent[index].Children = std::move(children2);
    // Removes a folder that was made here and stayed empty. One that existed before is kept, as it
    // may hold content from another category.
    if (created && !added) AParent.erase(AParent.begin() + static_cast<std::ptrdiff_t>(index));
    any = any || added;
  }
  return any;
}

void TCurveGenFrameModel::FillPointTree(TCurveQuantityTree& ATree, const TNodeStressPoint* APoint) {
  ATree.clear();
  // A fresh set per fill confines the once-per-tree rule of fillLeaves to this tree.
  std::set<TContourType> contourTypes;
  fillCategory(ATree, nullptr, APoint, contourTypes);
}

// Lists the project quantities by group, 1 to 4, and by type number within a group. A group with
// one available type becomes a plain leaf, one with several becomes a folder: types 2 and 5 in one
// group would give a folder with two leaves. Groups without data leave no trace.
void TCurveGenFrameModel::FillProjectDataTree(TCurveQuantityTree& ATree) {
  ATree.clear();
  for (std::uint8_t group = 1; group <= 4; ++group) {
    std::vector<std::uint8_t> types;
    for (std::uint8_t d = 0; d < ProjectDataTypeCount; ++d)
      if (Ord(TGraph::GetCurveDataGroup(TContourType::ctNone, d)) == group &&
          FData.DataPresent(FOrigin, FFilterPoint, TContourType::ctNone, 0, d) && !IsExcluded(TContourType::ctNone, d))
        types.push_back(d);
    if (types.empty()) continue;
    const auto node = [](std::uint8_t d) {
      return TCurveQuantityNode{ProjectDataTypeName(d), {TContourType::ctNone, d, 0}, {}};
    };
    if (types.size() == 1) {
      ATree.push_back(node(types.front()));
      continue;
    }
    TCurveQuantityNode folder{CurveDataGroupName(group), {}, {}};
    for (std::uint8_t d : types) folder.Children.push_back(node(d));
    ATree.push_back(std::move(folder));
  }
}

// Makes a root for each description found in the catalogue and fills it with the leaves of that
// category, without going into subcategories. Unknown descriptions are skipped, while a known
// category without usable items still shows as an empty root.
void TCurveGenFrameModel::FillCategoryTree(TCurveQuantityTree& ATree, const std::vector<const char*>& ADescriptions,
                                           const TNodeStressPoint* APoint) {
  ATree.clear();
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  if (!catalogue) return;
  for (const char* description : ADescriptions) {
    const TReportCategory* category = CgFindReportCategoryByDescription(*catalogue, description);
    if (!category) continue;
    // The set starts anew for each root, so a contour type listed under one root can appear again
    // under another.
    std::set<TContourType> contourTypes;
    TCurveQuantityNode root{category->FDescription, {}, {}};
    fillLeaves(root.Children, category, APoint, contourTypes);
    ATree.push_back(std::move(root));
  }
}

// Keeps the origin's quantity if the refilled tree still offers it, else moves to the first node.
// Tree and origin are updated together, so what is shown as selected is also what gets saved.
void TCurveGenFrameModel::SelectQuantity(TCurveGenQuantityTree& ATree, TPointOrigin* AOrigin) {
  const TCurveQuantityNode* node = AOrigin ? CgFindNode(ATree.Nodes, CgQuantityOf(*AOrigin)) : nullptr;
  if (!node) node = FirstQuantityNode(ATree.Nodes);
  ATree.Selected = node ? node->Quantity : TCurveQuantity{};
  if (!AOrigin) return;
  // With an empty tree the origin is cleared to ctNone and 0. The normal frame's CanSave reads
  // this pair as "nothing chosen".
  if (!node) {
    AOrigin->SetContourType(TContourType::ctNone);
    AOrigin->SetProjectDataType(0);
    return;
  }
  AOrigin->SetContourType(node->Quantity.ContourType);
  AOrigin->SetProjectDataType(node->Quantity.ProjectDataType);
  AOrigin->SetStateParam(node->Quantity.StateParam);
}

// Takes over a choice made in the tree. A quantity the tree does not contain clears the selection
// instead of being stored, so the origin cannot name something that is not on offer. A wrong tree
// number raises an exception from at().
void TCurveGenFrameModel::ChooseQuantity(std::int32_t ATree, const TCurveQuantity& AQuantity) {
  TCurveGenQuantityTree& tree = FTrees.at(ATree);
  TPointOrigin& origin = TreeOrigin(ATree);
  if (CgFindNode(tree.Nodes, AQuantity)) {
    tree.Selected = AQuantity;
    origin.SetContourType(AQuantity.ContourType);
    origin.SetProjectDataType(AQuantity.ProjectDataType);
    origin.SetStateParam(AQuantity.StateParam);
  } else {
    tree.Selected = {};
    origin.SetContourType(TContourType::ctNone);
    origin.SetProjectDataType(0);
  }
  Notify();
}

// Reports whether saving is possible right now, so it belongs at the end of a change, after the
// origins are updated. ActivateTab connects it to the OK state.
void TCurveGenFrameModel::Notify() const {
  if (OnChange) OnChange(CanSave());
}

// Combines two yes/no facts, calculation origin and external data, into one of four curve origins.
// External data under cpcoPreCalc gives cdoOtherCXX, for example, and stores the directory of that
// project with the curve.
void TCurveGenFrameModel::SetDataOrigin(TCurve& ACurve, TCurvePointCalcOrigin AOrigin) const {
  const bool pre = AOrigin == TCurvePointCalcOrigin::cpcoPreCalc;
  if (FData.External()) {
    ACurve.SetDataOrigin(pre ? TCurveDataOrigin::cdoOtherCXX : TCurveDataOrigin::cdoOtherVistar);
    ACurve.SetProjectPath(FData.ProjectDir());
  } else {
    ACurve.SetDataOrigin(pre ? TCurveDataOrigin::cdoCXX : TCurveDataOrigin::cdoVistar);
    // Clears a path left from earlier: an edited curve may have used another project's data
    // before.
    ACurve.SetProjectPath("");
  }
}

void TCurveGenFrameModel::SetTitleFromPoints(TCurve& ACurve, const TNodeStressPoint* APoint1,
                                             TCurvePointCalcOrigin AOrigin1, const TNodeStressPoint* APoint2,
                                             TCurvePointCalcOrigin AOrigin2) const {
  // An edited curve keeps its title, which the user may have changed.
  if (FCurve) return;
  const auto caption = [this](const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin) {
    const TCurvePoint* curvePoint = CgFindCurvePoint(ProjectManager(), APoint, AOrigin);
    return curvePoint ? GetCurvePointCaption(*curvePoint) : CgFallbackCaption(APoint, AOrigin);
  };
  // Two points are joined by a slash, as in "Node 12/Node 5 *". Without a point the title is left
  // alone.
  if (APoint1 && APoint2) ACurve.SetCurveTitle(caption(*APoint1, AOrigin1) + "/" + caption(*APoint2, AOrigin2));
  else if (APoint1) ACurve.SetCurveTitle(caption(*APoint1, AOrigin1));
  else if (APoint2) ACurve.SetCurveTitle(caption(*APoint2, AOrigin2));
}

// A new curve joins the graph at once, before it has data. Without FCurve a second call would add
// a second curve, so a save calls this once and leaves clean-up after a failure to
// CgGenerateOrDrop.
TCurve& TCurveGenFrameModel::CurveToSave() { return FCurve ? *FCurve : FGraph.AddCurve(); }

namespace {

// Generates the curve; a new curve whose generation fails leaves the chart again.
void CgGenerateOrDrop(const TCurveDataContainer& AData, TGraph& AGraph, TCurve& ACurve, bool ANew) {
  try {
    AData.Generate(AGraph, ACurve);
  } catch (...) {
    // The curve is removed if it is new and still last in the graph. An edited curve stays in the
    // graph even if its generation fails.
    if (ANew && !AGraph.Curves.empty() && AGraph.Curves.back().get() == &ACurve)
      AGraph.DeleteCurve(AGraph.NrCurves() - 1);
    // The exception must go on to the caller, whose reference to a new curve is invalid after the
    // deletion above and must not be used by the steps that follow.
    throw;
  }
}

}  // namespace

// --- normal -------------------------------------------------------------------------------------------

bool TCurveGenNormalModel::IsExcluded(TContourType AContourType, std::uint8_t AProjectDataType) const {
  // When other curves share the axis, a quantity of another group is hidden: with group 2 already
  // on the y axis, one of group 3 is not offered for y.
  return FMustFilter && TGraph::GetCurveDataGroup(AContourType, AProjectDataType) != FFilterGroup;
}

void TCurveGenNormalModel::fillDataPointsCombo(TCurveGenPointCombo& ACombo, TDataPointOrigin AOffer,
                                               const TNodeStressPoint* APoint) {
  ACombo = {};
  // The entry for project data has no point and stands first, so SelectComboPoint falls back to it
  // when no point matches. This combo is therefore never empty and needs no exception, unlike the
  // one from FillPointCombo.
  ACombo.Entries.push_back({TranslateText("Project"), nullptr, TCurvePointCalcOrigin::cpcoPostCalc});
  // dpoVistar and dpoCXX each suppress the points of the other origin; another offer lets both in.
  // Points without accelerations are welcome here, hence the false.
  if (AOffer != TDataPointOrigin::dpoVistar) AddPointsToCombo(ACombo, TCurvePointCalcOrigin::cpcoPreCalc, false);
  if (AOffer != TDataPointOrigin::dpoCXX) AddPointsToCombo(ACombo, TCurvePointCalcOrigin::cpcoPostCalc, false);
  SelectComboPoint(ACombo, APoint);
}

// The frame has a single FOrigin for both axes. Once x refers to a point, y may offer points of
// that same origin alone; with project data on x, y is free to choose from both.
TDataPointOrigin TCurveGenNormalModel::yOffer() const {
  if (!FPointX.NSP()) return TDataPointOrigin::dpoAll;
  return FOrigin == TCurvePointCalcOrigin::cpcoPostCalc ? TDataPointOrigin::dpoVistar : TDataPointOrigin::dpoCXX;
}

void TCurveGenNormalModel::fillAxis(std::int32_t AAxis) {
  TPointOrigin& origin = AAxis == 0 ? FPointX : FPointY;
  // Must precede the filling, because both kinds of tree read the filter point and group set here.
  PrepareFilter(AAxis == 0 ? TAxes::XAxis : TAxes::YAxis, origin.NSP());
  if (origin.NSP()) FillPointTree(FTrees[AAxis].Nodes, origin.NSP());
  else FillProjectDataTree(FTrees[AAxis].Nodes);
  SelectQuantity(FTrees[AAxis], &origin);
}

void TCurveGenNormalModel::FillFrame() {
  FCombos.assign(2, {});
  FTrees.assign(2, {});
  TDataPointOrigin offer = TDataPointOrigin::dpoAll;
  if (TCurve* reference = ReferenceCurve(true)) {
    FOrigin = DataOriginToCalcOrigin(reference->DataOrigin());
    FPointX.Assign(reference->PointX());
    FPointY.Assign(reference->PointY());
    InvertX = reference->InvX;
    InvertY = reference->InvY;
    // Project data type 0 means that x shows a quantity of a point, so y is tied to the same
    // origin, as in yOffer.
    if (reference->PointX().ProjectDataType() == 0)
      offer = FOrigin == TCurvePointCalcOrigin::cpcoPostCalc ? TDataPointOrigin::dpoVistar : TDataPointOrigin::dpoCXX;
  } else {
    for (TPointOrigin* origin : {&FPointX, &FPointY}) {
      origin->SetNSP(nullptr);
      origin->SetContourType(TContourType::ctNone);
      // Without a reference both axes start on project data type 1 with no point.
      origin->SetProjectDataType(1);
      origin->SetStateParam(0);
    }
  }
  // X is settled before y: taking its point can change FOrigin, which the search for the y point
  // compares against.
  fillDataPointsCombo(FCombos[0], TDataPointOrigin::dpoAll, FPointX.NSP());
  TakePointFromCombo(FCombos[0], FPointX);
  fillAxis(0);
  // The copy serves as the search key, so the search does not depend on what FPointY refers to
  // while the combo is rebuilt.
  const std::unique_ptr<TNodeStressPoint> yPoint = FPointY.NSP() ? FPointY.NSP()->Clone() : nullptr;
  fillDataPointsCombo(FCombos[1], offer, yPoint.get());
  TakePointFromCombo(FCombos[1], FPointY);
  fillAxis(1);
  Notify();
}

// A new x point can change the origin, so the y combo and tree are rebuilt too. If x moves to a
// cpcoPreCalc point, a y point from cpcoPostCalc survives just when an equal point exists in
// cpcoPreCalc; otherwise y falls back to project data. A new y point leaves x alone.
void TCurveGenNormalModel::ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) {
  TCurveGenPointCombo& combo = FCombos.at(ACombo);
  // Checked before the index is stored, so a bad index leaves the combo unchanged.
  if (AItemIndex < 0 || AItemIndex >= static_cast<std::int32_t>(combo.Entries.size())) RaiseRangeError();
  combo.ItemIndex = AItemIndex;
  TakePointFromCombo(combo, ACombo == 0 ? FPointX : FPointY);
  if (ACombo == 0) {
    const std::unique_ptr<TNodeStressPoint> yPoint = FPointY.NSP() ? FPointY.NSP()->Clone() : nullptr;
    fillDataPointsCombo(FCombos[1], yOffer(), yPoint.get());
    TakePointFromCombo(FCombos[1], FPointY);
    fillAxis(1);
  }
  fillAxis(ACombo);
  Notify();
}

bool TCurveGenNormalModel::CanSave() const {
  const auto none = [](const TPointOrigin& AOrigin) {
    return AOrigin.ContourType() == TContourType::ctNone && AOrigin.ProjectDataType() == 0;
  };
  // Both axes need a quantity. Either a contour type or a non-zero project data type will do.
  return !none(FPointX) && !none(FPointY);
}

void TCurveGenNormalModel::SaveChanges() {
  const bool isNew = FCurve == nullptr;
  TCurve& curve = CurveToSave();
  SetDataOrigin(curve, FOrigin);
  SetTitleFromPoints(curve, FPointX.NSP(), FOrigin, FPointY.NSP(), FOrigin);
  curve.InvX = InvertX;
  curve.InvY = InvertY;
  curve.PointX().Assign(FPointX);
  curve.PointY().Assign(FPointY);
  // Title, origins and flags are written first, because generation works from the curve.
  CgGenerateOrDrop(FData, FGraph, curve, isNew);
  // Comes after generation, which supplies the values to be inverted.
  curve.InvertValues(InvertX, InvertY);
  FGraph.SetChanged(true);
}

// --- one point ------------------------------------------------------------------------------------------

bool TCurveGenSinglePointModel::CanSave() const { return CgQuantityOf(FPointY).IsQuantity(); }

// Second half of FillFrame for the frames with one point. The caller must first have put the
// wanted point, quantity and FOrigin in place, since the combo search and the tree selection start
// from them. Throws if no point has accelerations.
void TCurveGenSinglePointModel::fillFromPoint() {
  FCombos.assign(1, {});
  FTrees.assign(1, {});
  const std::unique_ptr<TNodeStressPoint> point = FPointY.NSP() ? FPointY.NSP()->Clone() : nullptr;
  FillPointCombo(point.get(), 3, FCombos[0]);
  TakePointFromCombo(FCombos[0], FPointY);
  PrepareFilter(TAxes::YAxis, FPointY.NSP());
  fillTree();
  SelectQuantity(FTrees[0], &FPointY);
  Notify();
}

void TCurveGenSinglePointModel::ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) {
  TCurveGenPointCombo& combo = FCombos.at(ACombo);
  if (AItemIndex < 0 || AItemIndex >= static_cast<std::int32_t>(combo.Entries.size())) RaiseRangeError();
  combo.ItemIndex = AItemIndex;
  TakePointFromCombo(combo, FPointY);
  PrepareFilter(TAxes::YAxis, FPointY.NSP());
  fillTree();
  // The previous quantity stays selected if the tree of the new point still offers it.
  SelectQuantity(FTrees[0], &FPointY);
  Notify();
}

// Fixes x to dynamic time, so that generation yields the history of the chosen quantity over time.
void TCurveGenSinglePointModel::saveOrigins(TCurve& ACurve) const {
  ACurve.PointX().SetContourType(TContourType::ctNone);
  ACurve.PointX().SetProjectDataType(kCgDynamicTime);
  ACurve.PointY().SetNSP(FPointY.NSP());
  ACurve.PointY().SetContourType(FPointY.ContourType());
}

namespace {

// The reference curve's Y point and contour type into AOrigin, else no point and ADefault.
void CgStartFrom(const TCurve* AReference, TPointOrigin& AOrigin, TContourType ADefault) {
  AOrigin.SetNSP(AReference ? AReference->PointY().NSP() : nullptr);
  AOrigin.SetContourType(AReference ? AReference->PointY().ContourType() : ADefault);
  // With type 0 the origin stands for a quantity of a point, not for project data.
  AOrigin.SetProjectDataType(0);
  AOrigin.SetStateParam(0);
}

}  // namespace

// The text is a lookup key that must match the catalogue's description exactly. Without a match
// the tree stays empty and there is no quantity to save.
void TCurveGenPSAModel::fillTree() { FillCategoryTree(FTrees[0].Nodes, {"Accelerations (in 'g')"}, FPointY.NSP()); }

void TCurveGenPSAModel::FillFrame() {
  TCurve* reference = ReferenceCurve(false);
  if (reference) FOrigin = DataOriginToCalcOrigin(reference->DataOrigin());
  CgStartFrom(reference, FPointY, TContourType::ctAgx);
  InvertY = reference && reference->InvY;
  // The frame works in percent while the curve stores a fraction: 0.05 is shown as 5, and
  // SaveChanges divides by 100 again.
  Zeta = reference ? reference->Zeta() * 100 : 5.0;
  EndTime = reference ? FGraph.PSAEndTime : 10.0;
  fillFromPoint();
}

void TCurveGenPSAModel::SaveChanges() {
  const bool isNew = FCurve == nullptr;
  TCurve& curve = CurveToSave();
  SetDataOrigin(curve, FOrigin);
  SetTitleFromPoints(curve, FPointY.NSP(), FOrigin, nullptr, FOrigin);
  curve.InvX = false;
  curve.InvY = InvertY;
  curve.PointX().SetProjectDataType(kCgDynamicTime);
  curve.PointY().SetNSP(FPointY.NSP());
  curve.PointY().SetContourType(FPointY.ContourType());
  curve.SetZeta(Zeta / 100);
  // The end time belongs to the graph, so a change made for one curve also applies to the value
  // the next curve starts from.
  FGraph.PSAEndTime = EndTime;
  CgGenerateOrDrop(FData, FGraph, curve, isNew);
  // Phases and time step are settled after generation and before the spectrum is filled from the
  // curve.
  ResetCurvePhases(FGraph, curve, ProjectManager());
  curve.InvertValues(false, InvertY);
  // A graph of type gtDRF keeps its type and labels. Other graphs become PSA graphs and get the
  // matching labels.
  if (FGraph.GraphType() == TGraphType::gtDRF) {
    curve.FillDRFData(FGraph.PSAEndTime);
  } else {
    curve.FillPSAData(FGraph.PSAEndTime);
    FGraph.SettingsStrings.XLabel = TranslateText("Period (s)");
    FGraph.SettingsStrings.YLabel = TranslateText("PSA ('g')");
    FGraph.SetGraphType(TGraphType::gtPSA);
  }
  FGraph.SetChanged(true);
}

void TCurveGenFourierModel::fillTree() {
  FillCategoryTree(FTrees[0].Nodes, {"Accelerations", "Velocities", "Total displacements"}, FPointY.NSP());
}

void TCurveGenFourierModel::FillFrame() {
  TCurve* reference = ReferenceCurve(false);
  if (reference) {
    FOrigin = DataOriginToCalcOrigin(reference->DataOrigin());
    // The reference curve lends its spectrum kind through the graph's type, so a graph of another
    // type cannot be continued here. ActivateTab does not catch this exception; it goes on to its
    // caller.
    const TGraphType type = FGraph.GraphType();
    if (type != TGraphType::gtFourierPower && type != TGraphType::gtFourierAmplitude)
      throw ECurveGenerationException(
          Format("Graph type %d is not a Fourier spectrum type", {static_cast<std::int32_t>(Ord(type))}));
    PowerSpectrum = type == TGraphType::gtFourierPower;
    // Filling sets exactly one of the two flags.
    AmplitudeSpectrum = !PowerSpectrum;
  } else {
    PowerSpectrum = false;
    AmplitudeSpectrum = true;
  }
  // A new curve presets no quantity: the tree's first node is chosen.
  CgStartFrom(reference, FPointY, TContourType::ctUndefined);
  fillFromPoint();
}

void TCurveGenFourierModel::SaveChanges() {
  // Checked before CurveToSave, so a refused save does not leave a new curve in the graph.
  if (!PowerSpectrum && !AmplitudeSpectrum)
    throw ECurveGenerationException("Fatal error: unknown Fourior spectrum type is selected");
  const bool isNew = FCurve == nullptr;
  TCurve& curve = CurveToSave();
  SetDataOrigin(curve, FOrigin);
  SetTitleFromPoints(curve, FPointY.NSP(), FOrigin, nullptr, FOrigin);
  saveOrigins(curve);
  CgGenerateOrDrop(FData, FGraph, curve, isNew);
  ResetCurvePhases(FGraph, curve, ProjectManager());
  // If both flags are set, amplitude wins, here and in the graph type below.
  curve.FillFourierData(TSpecType::stFreq,
                        AmplitudeSpectrum ? TFourierSpectrum::fsAmplitude : TFourierSpectrum::fsPower);
  FGraph.SetGraphType(AmplitudeSpectrum ? TGraphType::gtFourierAmplitude : TGraphType::gtFourierPower);
  FGraph.SettingsFlags.SpecType = TSpecType::stFreq;
  // The labels are asked from the graph itself, so its type and spectrum setting have to be in
  // place first.
  FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  FGraph.SetChanged(true);
}

void TCurveGenAriasModel::fillTree() { FillCategoryTree(FTrees[0].Nodes, {"Accelerations"}, FPointY.NSP()); }

void TCurveGenAriasModel::FillFrame() {
  TCurve* reference = ReferenceCurve(false);
  if (reference) FOrigin = DataOriginToCalcOrigin(reference->DataOrigin());
  // A new curve starts on ctAx; if the tree lacks it, SelectQuantity moves to the first node.
  CgStartFrom(reference, FPointY, TContourType::ctAx);
  fillFromPoint();
}

void TCurveGenAriasModel::SaveChanges() {
  const bool isNew = FCurve == nullptr;
  TCurve& curve = CurveToSave();
  SetDataOrigin(curve, FOrigin);
  SetTitleFromPoints(curve, FPointY.NSP(), FOrigin, nullptr, FOrigin);
  saveOrigins(curve);
  CgGenerateOrDrop(FData, FGraph, curve, isNew);
  ResetCurvePhases(FGraph, curve, ProjectManager());
  // Set before the labels, which the graph describes itself.
  FGraph.SetGraphType(TGraphType::gtArias);
  FGraph.SettingsStrings.XLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::XAxis);
  FGraph.SettingsStrings.YLabel = FGraph.GetAxesDescriptionWithUnits(TAxes::YAxis);
  FGraph.SetChanged(true);
}

// --- amplification ------------------------------------------------------------------------------------

bool TCurveGenAmplificationModel::CanSave() const { return CgQuantityOf(FPointZ).IsQuantity(); }

// Does its own filtering and selection, because here the tree depends on the bottom point,
// FPointZ. The contour type chosen there is saved for the top point too.
void TCurveGenAmplificationModel::fillTree() {
  PrepareFilter(TAxes::YAxis, FPointZ.NSP());
  FillCategoryTree(FTrees[0].Nodes, {"Accelerations"}, FPointZ.NSP());
  SelectQuantity(FTrees[0], &FPointZ);
}

// Offers bottom points of the top point's origin alone, through mask 2 or 1. FOrigin is set first
// because the search for the old bottom point compares against it. The top point itself qualifies
// for the list, so the combo does not come out empty.
void TCurveGenAmplificationModel::fillBottom() {
  const std::unique_ptr<TNodeStressPoint> bottom = FPointZ.NSP() ? FPointZ.NSP()->Clone() : nullptr;
  FOrigin = FTopOrigin;
  FillPointCombo(bottom.get(), FTopOrigin == TCurvePointCalcOrigin::cpcoPostCalc ? 2 : 1, FCombos[1]);
  TakePointFromCombo(FCombos[1], FPointZ);
}

void TCurveGenAmplificationModel::FillFrame() {
  FCombos.assign(2, {});
  FTrees.assign(1, {});
  TCurve* reference = ReferenceCurve(false);
  if (reference) FOrigin = DataOriginToCalcOrigin(reference->DataOrigin());
  const std::unique_ptr<TNodeStressPoint> top =
      reference && reference->PointY().NSP() ? reference->PointY().NSP()->Clone() : nullptr;
  FPointZ.SetNSP(reference ? reference->PointZ().NSP() : nullptr);
  // The quantity is read from the reference's y point although it is kept in FPointZ, as
  // SaveChanges gives both points the same contour type.
  FPointZ.SetContourType(reference ? reference->PointY().ContourType() : TContourType::ctAx);
  FPointZ.SetProjectDataType(0);
  FillPointCombo(top.get(), 3, FCombos[0]);
  // There is a selected entry here, because FillPointCombo throws when it finds no point.
  const TCurveGenPointEntry* entry = FCombos[0].Selected();
  FTop = entry->Point;
  FTopOrigin = entry->Origin;
  fillBottom();
  fillTree();
  Notify();
}

void TCurveGenAmplificationModel::ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) {
  TCurveGenPointCombo& combo = FCombos.at(ACombo);
  if (AItemIndex < 0 || AItemIndex >= static_cast<std::int32_t>(combo.Entries.size())) RaiseRangeError();
  combo.ItemIndex = AItemIndex;
  // A new top point may bring a new origin, so the bottom combo is rebuilt; the old bottom point
  // is kept if that origin still offers it. A new bottom point leaves the top untouched.
  if (ACombo == 0) {
    FTop = combo.Entries[AItemIndex].Point;
    FTopOrigin = combo.Entries[AItemIndex].Origin;
    fillBottom();
  } else {
    TakePointFromCombo(combo, FPointZ);
  }
  fillTree();
  Notify();
}

void TCurveGenAmplificationModel::SaveChanges() {
  const bool isNew = FCurve == nullptr;
  TCurve& curve = CurveToSave();
  SetDataOrigin(curve, FTopOrigin);
  SetTitleFromPoints(curve, FTop, FTopOrigin, FPointZ.NSP(), FTopOrigin);
  curve.InvX = curve.InvY = false;
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(kCgDynamicTime);
  curve.PointY().SetNSP(FTop);
  curve.PointY().SetContourType(FPointZ.ContourType());
  curve.PointZ().SetNSP(FPointZ.NSP());
  curve.PointZ().SetContourType(FPointZ.ContourType());
  // A new curve switches the graph to a frequency axis, while an edited one keeps the graph's
  // setting, which the fill below reads.
  if (isNew) FGraph.SettingsFlags.SpecType = TSpecType::stFreq;
  CgGenerateOrDrop(FData, FGraph, curve, isNew);
  ResetCurvePhases(FGraph, curve, ProjectManager());
  FGraph.SetGraphType(TGraphType::gtAmplification);
  curve.FillAmplificationData(FGraph.SettingsFlags.SpecType);
  FGraph.SettingsStrings.XLabel = TranslateText("Frequency [Hz]");
  FGraph.SettingsStrings.YLabel = TranslateText("Amplification");
  FGraph.SetChanged(true);
}

// --- the dialog -------------------------------------------------------------------------------------------

TCurveGenerationModel::TCurveGenerationModel(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                                             TProjectManager* AProjectManager) {
  // Frames are built for the tabs found here, and the other slots stay null. The frames are not
  // filled yet, so ActivateTab must run before Save, also for the tab that is active from the
  // start.
  FTabs = CurveGenerationTabs(AData, AGraph, FActiveTab);
  for (TCurveGenTab tab : FTabs) {
    std::unique_ptr<TCurveGenFrameModel> frame;
    switch (tab) {
      case TCurveGenTab::cgtNormal: frame = std::make_unique<TCurveGenNormalModel>(AData, AGraph, ACurveNo); break;
      case TCurveGenTab::cgtPSA: frame = std::make_unique<TCurveGenPSAModel>(AData, AGraph, ACurveNo); break;
      case TCurveGenTab::cgtAmplification:
        frame = std::make_unique<TCurveGenAmplificationModel>(AData, AGraph, ACurveNo);
        break;
      case TCurveGenTab::cgtFourier: frame = std::make_unique<TCurveGenFourierModel>(AData, AGraph, ACurveNo); break;
      case TCurveGenTab::cgtArias: frame = std::make_unique<TCurveGenAriasModel>(AData, AGraph, ACurveNo); break;
    }
    // Without a manager from the caller, the frames fall back to the graph's.
    if (AProjectManager) frame->SetProjectManager(AProjectManager);
    FFrames[Ord(tab)] = std::move(frame);
  }
}

TCurveGenerationModel::~TCurveGenerationModel() = default;

bool TCurveGenerationModel::TabShown(TCurveGenTab ATab) const { return FFrames[Ord(ATab)] != nullptr; }

// Switches to a tab and refills its frame, which discards unsaved choices made there. Returns a
// translated message if the project has no suitable points, else an empty text.
std::string TCurveGenerationModel::ActivateTab(TCurveGenTab ATab) {
  FCloseAtOnce = false;
  const auto setOk = [this](bool AEnabled) {
    FOkEnabled = AEnabled;
    if (OnOkEnabledChanged) OnOkEnabledChanged();
  };
  setOk(false);
  // Detaches the old frame, so that a late change in it cannot switch OK for the new one.
  if (TCurveGenFrameModel* previous = ActiveFrame()) previous->OnChange = nullptr;
  TCurveGenFrameModel* frame = Frame(ATab);
  // A tab without a frame leaves FActiveTab as it was and OK disabled.
  if (!frame) return {};
  FActiveTab = ATab;
  // Connected before filling, because the Notify at the end of FillFrame is what enables OK.
  frame->OnChange = setOk;
  try {
    frame->FillFrame();
  } catch (const ENoAvailablePointsInProjectException& e) {
    // With a single tab there is nothing else to switch to, so the dialog is flagged to close;
    // with more tabs the user can pick another. OK stays disabled, as the exception comes before
    // Notify.
    FCloseAtOnce = FTabs.size() == 1;
    return TranslateText(e.Message());
  }
  return {};
}

void TCurveGenerationModel::Save() {
  // Exceptions from saving go on to the caller. Without an active frame nothing happens.
  if (TCurveGenFrameModel* frame = ActiveFrame()) frame->SaveChanges();
}

}  // namespace qvx
