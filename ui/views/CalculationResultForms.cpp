/*
 * Keeps the selections of a project list and a global list of calculated results, edits a single
 * result, and builds the tree its formula variables are picked from. The list operations end in
 * Refresh, which brings both selected indexes back into range. For the tree, FormulaTreeContextOf
 * gathers what the data model offers, BuildFormulaTree lets the catalogue fill a menu, and Walk
 * turns that menu recursively into categories and the leaves that pass IsFormulaItem. A picked
 * leaf becomes a pair of contour type and parameter index in TCalculationResultModel, whose edits
 * stay in its own fields until Store writes them to the entry.
 */
#include "ui/views/CalculationResultForms.h"

#include <algorithm>
#include <cmath>

#include "core/HiddenSettings.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/FormulaEvaluator.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/MemoryMenuEntry.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

namespace calculation_result_forms {

// Drops every ampersand, doubled ones included, so "&Stresses" and "Stresses" count as the same
// category when Walk compares texts.
std::string WithoutAmpersands(std::string AText) {
  AText.erase(std::remove(AText.begin(), AText.end(), '&'), AText.end());
  return AText;
}

// The item can give a variable of a formula over soil results.
bool IsFormulaItem(const TReportInformation& AItem, const TFormulaTreeContext& AContext) {
  if (!AItem.IsImage() || !AItem.FIsStepDependent || AItem.HasVector() || AItem.HasPlasticPoints()) return false;
  if (!AItem.FStructureTypeSet.Contains(TStructureType::fsSoil)) return false;
  if (!AItem.FCrossSectionModeSet.Contains(TCrossSectionType::cstNone)) return false;
  if (!AItem.FCallTypeSet.Contains(static_cast<TCallType>(5)) &&
      !AItem.FCallTypeSet.Contains(static_cast<TCallType>(11)))
    return false;
  if (!AItem.FProjectTypeSet.Contains(AContext.ProjectType) || !AItem.FProjectModeSet.Contains(AContext.ProjectMode) ||
      !AItem.FTestableCalculationTypeSet.Contains(AContext.TestableCalculationType))
    return false;
  // An empty set of soil models means no restriction; otherwise one model in common with the item
  // is enough.
  if (!AContext.SoilModels.Empty() && (AItem.FSoilModelSet & AContext.SoilModels).Empty()) return false;
  if (!AItem.FNSPMPTypeSet.Contains(TNSPMPType::nspmpNode) &&
      !AItem.FNSPMPTypeSet.Contains(TNSPMPType::nspmpStressPoint))
    return false;
  // Walk gives category nodes the type ctNone, so an item without a leading contour type must not
  // become a leaf.
  const TContourType leading = AItem.GetLeadingContourType();
  if (leading == TContourType::ctNone || IsPrincipalDirectionContourType(leading)) return false;
  if (AItem.FIsAxissymetricDependent && !AContext.AxisymmetricOr3D) return false;
  return true;
}

// One menu item can give several leaves, or none: a state or calculation parameter item expands to
// one leaf per parameter in the context. The number kept for a state parameter is the one the
// context supplies, whereas for a calculation parameter it is the position in the list, so two
// parameters get 0 and 1. Other types need no number and get 0.
void AddLeaves(const TReportInformation& AItem, const TFormulaTreeContext& AContext,
               std::vector<TFormulaTreeNode>& ANodes) {
  const TContourType leading = AItem.GetLeadingContourType();
  if (leading == TContourType::ctStateParameter) {
    for (const auto& [name, number] : AContext.StateParameters) ANodes.push_back({name, leading, number, {}});
  } else if (leading == TContourType::ctCalcParameter) {
    for (std::size_t i = 0; i < AContext.CalcParameters.size(); ++i)
      ANodes.push_back({AContext.CalcParameters[i], leading, static_cast<std::int32_t>(i), {}});
  } else {
    ANodes.push_back({AItem.MenuTextWithUnits(), leading, 0, {}});
  }
}

// Appends to ANodes what one menu level yields, in menu order. Items are filtered and become
// leaves at this level; entries that have report data but no report information are treated as
// categories and walked in turn.
void Walk(const TMenuEntry& AMenu, const TFormulaTreeContext& AContext, std::vector<TFormulaTreeNode>& ANodes) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    const TMenuEntry& entry = AMenu.Items(i);
    const TReportMenuData* data = entry.ReportData();
    if (!data || entry.Caption() == "-") continue;
    if (data->ReportInformation) {
      if (IsFormulaItem(*data->ReportInformation, AContext)) AddLeaves(*data->ReportInformation, AContext, ANodes);
      continue;
    }
    // A category with a submenu of its own: a node (one of the same text is used again).
    const std::string text = WithoutAmpersands(entry.Caption());
    auto it = std::find_if(ANodes.begin(), ANodes.end(),
                           [&](const TFormulaTreeNode& ANode) { return ANode.IsCategory() && ANode.Text == text; });
    const bool made = it == ANodes.end();
    if (made) {
      ANodes.push_back({text, TContourType::ctNone, 0, {}});
      it = ANodes.end() - 1;
    }
    const std::size_t at = static_cast<std::size_t>(it - ANodes.begin());
    // The children found so far are taken out, extended and put back, so a second menu of the same
    // text adds to the existing category instead of replacing its content.
    std::vector<TFormulaTreeNode> children = std::move(ANodes[at].Children);
    Walk(entry, AContext, children);
    ANodes[at].Children = std::move(children);
    // A new category whose items were all rejected is removed again. As this runs after the
    // recursion, a category that held only empty categories disappears too.
    if (made && ANodes[at].Children.empty()) ANodes.erase(ANodes.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

// Falls back to the type's identifier when it has no caption; the translation is applied to
// whichever was chosen.
std::string ContourSymbol(TContourType AType) {
  std::string symbol = ContourTypeCaptions()[AType];
  if (symbol.empty()) symbol = std::string(ContourTypeIdentifiers()[AType]);
  return TranslateText(symbol);
}

}  // namespace calculation_result_forms

using namespace calculation_result_forms;

// --- the list form ------------------------------------------------------------------------------

TCalculationResultsModel::TCalculationResultsModel(TCalculatedResults* AProjectResults,
                                                   TCalculatedResults* AGlobalResults)
    : FProject(AProjectResults), FGlobal(AGlobalResults) {
  Refresh();
}

std::vector<std::string> TCalculationResultsModel::Lines(TSide ASide) const {
  std::vector<std::string> lines;
  if (const TCalculatedResults* list = List(ASide))
    for (const TCalculatedResult* entry : *list)
      lines.push_back(entry->Description() + " [" + entry->QuantityType() + "]");
  return lines;
}

// Restores the rule that the selection is -1 for a missing or empty list and otherwise lies in 0
// to count - 1. With index 2 selected of three entries, deleting that entry leaves a count of 2
// and the selection moves to 1. After deleting an entry further up, the index stays and names the
// entry that followed.
void TCalculationResultsModel::Refresh() {
  for (TSide side : {TSide::Project, TSide::Global}) {
    const std::int32_t count = List(side) ? List(side)->Count() : 0;
    std::int32_t& selected = FSelected[index(side)];
    if (count == 0) selected = -1;
    else if (selected < 0) selected = 0;
    else if (selected >= count) selected = count - 1;
  }
}

TCalculatedResult* TCalculationResultsModel::selected(TSide ASide) const {
  const TCalculatedResults* list = List(ASide);
  const std::int32_t i = Selected(ASide);
  return list && i >= 0 && i < list->Count() ? list->Items(i) : nullptr;
}

// The editor works on an entry that is not yet in the list, so a refused or missing editor leaves
// the list unchanged. The proposed number is the count plus one: with two entries the text ends in
// 3.
void TCalculationResultsModel::New(TSide ASide, const TCalculationResultEditor& AEditor) {
  TCalculatedResults* list = List(ASide);
  if (!list) return;
  auto entry = std::make_unique<TCalculatedResult>();
  entry->SetDescription(TranslateText("Calculation result") + " " + std::to_string(list->Count() + 1));
  if (AEditor && AEditor(*entry)) {
    entry->SetEnabled(true);
    list->Add(std::move(entry));
    Select(ASide, list->Count() - 1);
  }
  Refresh();
}

// The editor gets a clone, so refusing leaves the stored entry as it was. On acceptance the clone
// takes the old entry's place at the same index, which keeps the order and the selection; entry
// must not be used once Delete has run.
void TCalculationResultsModel::Edit(TSide ASide, const TCalculationResultEditor& AEditor) {
  const TCalculatedResult* entry = selected(ASide);
  if (!entry || !AEditor) return;
  std::unique_ptr<TCalculatedResult> clone = entry->Clone();
  if (AEditor(*clone)) {
    TCalculatedResults* list = List(ASide);
    const std::int32_t at = Selected(ASide);
    list->Delete(at);
    list->Insert(at, clone.release());
  }
  Refresh();
}

void TCalculationResultsModel::Delete(TSide ASide) {
  if (!selected(ASide)) return;
  List(ASide)->Delete(Selected(ASide));
  Refresh();
}

// Appends a clone, so the two lists never share an entry and later edits in one do not show in the
// other.
void TCalculationResultsModel::CopyToProject() {
  const TCalculatedResult* entry = selected(TSide::Global);
  if (!entry || !FProject) return;
  FProject->Add(entry->Clone());
  Refresh();
}

void TCalculationResultsModel::CopyToGlobal() {
  const TCalculatedResult* entry = selected(TSide::Project);
  if (!entry || !FGlobal) return;
  FGlobal->Add(entry->Clone());
  Refresh();
}

// --- the entry form -----------------------------------------------------------------------------

TFormulaTreeContext FormulaTreeContextOf(const TDataModel* ADataModel, TProjectType AProjectType) {
  // Without a data model only the project type and the experimental setting are filled in; the
  // other members keep their defaults.
  TFormulaTreeContext context;
  context.ProjectType = AProjectType;
  context.Experimental = GetHiddenSetting("VISTAR_FORMULA_EDITOR_EXPERIMENTAL");
  if (!ADataModel) return context;
  const TGenInfo* info = ADataModel->GenInfo();
  context.AxisymmetricOr3D = ADataModel->Is3D() || (info && info->AnalysisType() == TAnalysisType::atAxisymmetric);
  if (const TCalcInfo* calc = ADataModel->CalcInfo()) context.TestableCalculationType = calc->TestableCalculationType();
  if (info && info->StateParamInfoGetter()) {
    for (std::int32_t i = 0; i < ADataModel->TotalUDSMStateParameterCount(); ++i) {
      TStateParameterRec parameter;
      TQuantityType_DataModel quantity{};
      info->StateParamInfoGetter()(i, parameter, quantity);
      // The parameter's own Index is stored, not the loop counter, and travels through the leaf
      // into the variable's ParamIndex.
      context.StateParameters.emplace_back(parameter.Name, parameter.Index);
    }
  }
  for (std::int32_t i = 0; i < ADataModel->MaxNumberCalcParameters(); ++i) {
    std::string name, unit;
    TQuantityType_DataModel quantity{};
    ADataModel->GetCalcParameterData(i, name, unit, quantity);
    // Every name is added, whatever its content, because AddLeaves uses the position in this list
    // as the parameter's index.
    context.CalcParameters.push_back(name);
  }
  return context;
}

std::vector<TFormulaTreeNode> BuildFormulaTree(const TReportInfoManager_Abstract& ACatalogue,
                                               const TFormulaTreeContext& AContext) {
  TMemoryMenuEntry menu;
  ACatalogue.UpdateMainMenu(menu, {});
  std::vector<TFormulaTreeNode> nodes;
  Walk(menu, AContext, nodes);
  if (AContext.Experimental) {
    nodes.push_back({TranslateText("Material ID"), TContourType::ctMaterialIndex, 0, {}});
    nodes.push_back({"X", static_cast<TContourType>(1), 0, {}});
    nodes.push_back({"Y", static_cast<TContourType>(2), 0, {}});
    nodes.push_back({"Z", static_cast<TContourType>(3), 0, {}});
  }
  return nodes;
}

const std::vector<std::string>& TCalculationResultModel::UnitTexts() {
  static const std::vector<std::string> texts{"L", "L^2", "L^3",  "L/s", "L/s^2", "L/T", "L^3/T/L", "s",   "T",
                                              "F", "FL",  "FL/L", "F/L", "F/L^2", "%",   "TEMP",    "DEG", "kJ"};
  return texts;
}

TCalculationResultModel::TCalculationResultModel(TCalculatedResult& AEntry, const TDataModel* ADataModel)
    : Description(AEntry.Description()),
      Unit(AEntry.QuantityType()),
      Formula(AEntry.Formula()),
      FEntry(AEntry),
      FDataModel(ADataModel) {
  for (const TExtendedContourType* variable : AEntry.Variables())
    Variables.emplace_back(variable->ContourType, variable->ParamIndex);
}

// Unit keeps the stored text; only the label goes through the model's general information. An
// unrecognised text, or a missing data model or information, shows the stored text itself.
std::string TCalculationResultModel::UnitLabel() const {
  const TQuantityType_DataModel type = TGenInfo::GetQuantityTypeFromString(Unit);
  const TGenInfo* info = FDataModel ? FDataModel->GenInfo() : nullptr;
  if (type == TQuantityType_DataModel::qtdmUndefined || !info) return Unit;
  return info->QuantityTypeToString(type);
}

std::vector<std::string> TCalculationResultModel::ValueLines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < Variables.size(); ++i)
    lines.push_back(FormulaVariableName(static_cast<std::int32_t>(i)) + " = " + ContourSymbol(Variables[i].first));
  return lines;
}

void TCalculationResultModel::Add(const TFormulaTreeNode& ANode) {
  if (ANode.IsCategory()) return;
  Variables.emplace_back(ANode.ContourType, ANode.ParamIndex);
}

// An index out of range is ignored. The variables behind the removed one move up a place and are
// then listed under the preceding name, since names follow from position; Formula is not touched.
void TCalculationResultModel::Delete(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(Variables.size())) return;
  Variables.erase(Variables.begin() + AIndex);
}

// Tries the formula with as many variables as are listed and throws EConvertError with the
// evaluator's message when it is not valid. A formula that adds its two variables evaluates to 2.
std::string TCalculationResultModel::TestFormula() const {
  const auto count = static_cast<std::int32_t>(Variables.size());
  TFormulaEvaluator evaluator(Formula, count);
  if (!evaluator.Valid()) throw EConvertError(evaluator.Error());
  // Every variable is 1, also beyond the fourth.
  const std::vector<double> ones(static_cast<std::size_t>(count), 1.0);
  return "Result = " + FloatToStr(evaluator.Evaluate(ones));
}

void TCalculationResultModel::Store() {
  FEntry.SetDescription(Description);
  FEntry.SetQuantityType(Unit);
  FEntry.SetFormula(Formula);
  // The old variables go first, so storing twice does not double them. They are added in list
  // order, which the names of the formula's variables depend on.
  FEntry.Variables().Clear();
  for (const auto& [type, index] : Variables)
    FEntry.Variables().Add(std::make_unique<TExtendedContourType>(type, index));
}

}  // namespace qvx
