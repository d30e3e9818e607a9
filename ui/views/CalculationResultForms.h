// The rules of the two forms that manage calculated results (custom formulas):
// - TCalculationResultsModel: the project's list and the global list side by
//   side, with New, Edit, Delete and the copies between them; the form lists
//   each entry as "description [unit]";
// - TCalculationResultModel: one entry's description, unit, formula and
//   variables, the unit's label in the project's units, the tree of results a
//   variable can be taken from (built from the report catalogue's main menu),
//   and "Test Formula" through the formula engine.
// The Qt forms (ui/views/qt/CalculationResultForms.h) are thin over these.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CalculatedResults.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TDataModel;
class TReportInfoManager_Abstract;

// Edits an entry modally; true when the user pressed OK.
using TCalculationResultEditor = std::function<bool(TCalculatedResult& AEntry)>;

class TCalculationResultsModel {
public:
  enum class TSide : std::uint8_t { Project, Global };

  // Neither list is owned; either may be null (an empty side).
  TCalculationResultsModel(TCalculatedResults* AProjectResults, TCalculatedResults* AGlobalResults);

  TCalculatedResults* List(TSide ASide) const { return ASide == TSide::Project ? FProject : FGlobal; }
  // "description [unit]" per entry.
  std::vector<std::string> Lines(TSide ASide) const;
  // The selected line; -1 for none.
  std::int32_t Selected(TSide ASide) const { return FSelected[index(ASide)]; }
  void Select(TSide ASide, std::int32_t AIndex) { FSelected[index(ASide)] = AIndex; }

  // A new entry "Calculation result n" (n = the list's count + 1) edited by
  // AEditor; on OK enabled and appended (and selected).
  void New(TSide ASide, const TCalculationResultEditor& AEditor);
  // A clone of the selected entry edited; on OK it takes the entry's place.
  void Edit(TSide ASide, const TCalculationResultEditor& AEditor);
  void Delete(TSide ASide);
  // "<<": a clone of the selected global entry appended to the project's list.
  void CopyToProject();
  // ">>": a clone of the selected project entry appended to the global list.
  void CopyToGlobal();
  // Keeps each side's selection after a change: the same line, the first when
  // none was selected, the last when it is beyond the end; -1 for an empty list.
  void Refresh();

private:
  static std::size_t index(TSide ASide) { return ASide == TSide::Project ? 0 : 1; }
  TCalculatedResult* selected(TSide ASide) const;

  TCalculatedResults* FProject;
  TCalculatedResults* FGlobal;
  std::int32_t FSelected[2] = {-1, -1};
};

// A node of the variable tree: a category (ctNone) or a result to use.
struct TFormulaTreeNode {
  std::string Text;
  TContourType ContourType = TContourType::ctNone;
  std::int32_t ParamIndex = 0;
  std::vector<TFormulaTreeNode> Children;
  bool IsCategory() const { return ContourType == TContourType::ctNone; }
};

// What the tree's leaves are chosen for.
struct TFormulaTreeContext {
  TProjectType ProjectType = TProjectType::ptUndefined;
  TProjectMode ProjectMode = TProjectMode::pmFull;
  TTestableCalculationType TestableCalculationType = TTestableCalculationType::tctOther;
  // The soil models of the project; empty: any.
  TSoilModelTypeSet SoilModels;
  bool AxisymmetricOr3D = false;
  // The state parameters of the user-defined soil models (name, number).
  std::vector<std::pair<std::string, std::int32_t>> StateParameters;
  // The names of the calculation parameters (index 0, 1, ...).
  std::vector<std::string> CalcParameters;
  // The hidden toggle VISTAR_FORMULA_EDITOR_EXPERIMENTAL: "Material ID", "X", "Y", "Z" at the top.
  bool Experimental = false;
};

// The context of a loaded data model in a project of that type.
TFormulaTreeContext FormulaTreeContextOf(const TDataModel* ADataModel, TProjectType AProjectType);

// The tree of the catalogue's soil results at nodes and stress points:
// categories as the main menu nests them (an empty one gives no node), items
// as leaves.
std::vector<TFormulaTreeNode> BuildFormulaTree(const TReportInfoManager_Abstract& ACatalogue,
                                               const TFormulaTreeContext& AContext);

class TCalculationResultModel {
public:
  // The units offered for the result.
  static const std::vector<std::string>& UnitTexts();

  // Reads the entry; ADataModel (may be null) gives the project's units.
  TCalculationResultModel(TCalculatedResult& AEntry, const TDataModel* ADataModel);

  std::string Description;
  std::string Unit;
  std::string Formula;
  std::vector<std::pair<TContourType, std::int32_t>> Variables;

  // The unit in the project's units when the text names a quantity type ("F/L^2"), else the text.
  std::string UnitLabel() const;
  // "A = symbol", "B = ..." per variable.
  std::vector<std::string> ValueLines() const;
  // Appends the node's result (nothing for a category).
  void Add(const TFormulaTreeNode& ANode);
  // Removes the variable at AIndex (nothing outside the list).
  void Delete(std::int32_t AIndex);
  // "Result = " and the formula's value with every variable 1; raises
  // EConvertError with the engine's message for a formula it cannot read.
  std::string TestFormula() const;
  // Writes description, unit, formula and variables into the entry.
  void Store();

private:
  TCalculatedResult& FEntry;
  const TDataModel* FDataModel;
};

}  // namespace qvx
