// Property tables of model objects for the command line and remote scripting:
// "tabulate" writes a tab-separated table (a header "Object" and one column per
// property, then one row per object), "filter" picks objects by position or by
// filter expression and "count" counts them. The commands belong to
// tabulatehelper; their answer is text.
//
//   tabulate tabulatehelper Plates "Thickness Weight"        // two columns
//   tabulate tabulatehelper Plates "" "Thickness < 0.5"      // every property, thin plates
//   filter tabulatehelper Plates 5 3                        // the sixth to the eighth
//
// A row of properties whose values come as keyed pairs spans several lines: the
// object's name alone, then one line per key ("  key:" and the columns). Tabs
// inside values are written as blanks, so the table stays a table.
//
// Objects with values per phase (staged features) get staged tables: their row
// spans one line per phase of the model ("  <phase>:" and the values the
// object has in that phase), read without making any phase's values.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "commands/OAQvxBase.h"
#include "commands/QvxComplexCommandParameters.h"
#include "runtime/Exceptions.h"
#include "ui/commandline/SyntacticSugarHelpers.h"

namespace qvx {

// A property served by an accessor that cannot give its value pairs.
QVX_DECLARE_EXCEPTION(ETabulateError, Exception);

class TTabulateTool_Virtual {
public:
  // One column's (key, text) pairs, in order.
  using TPairs = std::vector<std::pair<std::string, std::string>>;

  // The objects are not owned; AColumns: names separated by blanks (none: every
  // property the objects have).
  TTabulateTool_Virtual(std::vector<TQvxObject*> AObjects, std::string AColumns)
      : FObjects(std::move(AObjects)), FSubObjectsFilter(std::move(AColumns)) {}
  virtual ~TTabulateTool_Virtual() = default;

  virtual bool AllowMultiLineRows() const { return true; }
  // Appends the names of the object's columns that are not among ASeen yet
  // (compared without regard to case).
  virtual void AddWantedSubObjects(TQvxObject* AObject, std::unordered_set<std::string>& ASeen,
                                   std::vector<std::string>& AColumns) const = 0;

  // The table text, CR LF between lines; "<<none>>" without objects.
  // ETabulateError for a property whose accessor gives no value pairs.
  std::string Tabulate() const;

protected:
  std::vector<std::string> Columns() const;
  // The object's value pairs of the column: through the property's accessor;
  // "N/A" when the object has no such member.
  virtual TPairs ColumnPairs(TQvxObject* AObject, const std::string& AColumn) const;
  std::string RowText(TQvxObject* AObject, const std::vector<std::string>& AColumns) const;

  std::vector<TQvxObject*> FObjects;
  std::string FSubObjectsFilter;
};

class TTabulateTool : public TTabulateTool_Virtual {
public:
  using TTabulateTool_Virtual::TTabulateTool_Virtual;
  // The published properties of an observable object in order, then its extra
  // properties, each by its master's name.
  void AddWantedSubObjects(TQvxObject* AObject, std::unordered_set<std::string>& ASeen,
                           std::vector<std::string>& AColumns) const override;
};

// The staged tables: a staged feature's columns are the published properties of
// its values, its keys the phases of the model in list order (a phase without
// values of its own shows those it inherits). A feature whose phases are not
// known yet (no phase holds values) shows its own properties as other objects
// do; other objects of the list are tabulated as TTabulateTool does.
class TStagedTabulateTool : public TTabulateTool {
public:
  using TTabulateTool::TTabulateTool;
  void AddWantedSubObjects(TQvxObject* AObject, std::unordered_set<std::string>& ASeen,
                           std::vector<std::string>& AColumns) const override;

protected:
  TPairs ColumnPairs(TQvxObject* AObject, const std::string& AColumn) const override;
};

// ---------------------------------------------------------------------------
// Parameter kinds

// An object that has no values per phase and is no list of such objects.
class TComParTabulateObject : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObject, TComParOrIPQvxObject)
public:
  static bool IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject);
};

// A listable whose list holds at least one object with values per phase (left
// to the staged tabulation).
class TComParStagedTabulateListable : public TComParOrIPListlike {
  QVX_COMMAND_PARAMETER_CLASS(TComParStagedTabulateListable, TComParOrIPListlike)
public:
  static bool IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject);
  static std::string GetObjectTypeName(const TObjectSelf&) { return "StagedFeatureListable'"; }
};

class TComParTabulateObjectSequenceNoFilter : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObjectSequenceNoFilter, TComParSequence)
public:
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) {
    return &TComParTabulateObject::StaticClassType();
  }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

class TComParTabulateObjectSequenceWithTextFilter : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObjectSequenceWithTextFilter, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

class TComParTabulateObjectSequenceWithTextFilterAndConditions : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObjectSequenceWithTextFilterAndConditions, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

// A staged listable, then the column list (and conditions).
class TComParStagedTabulateListableWithTextFilter : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParStagedTabulateListableWithTextFilter, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

class TComParStagedTabulateListableWithTextFilterAndConditions : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParStagedTabulateListableWithTextFilterAndConditions, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

class TComParTabulateObjectSequenceWithPosition : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObjectSequenceWithPosition, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

class TComParTabulateObjectSequenceWithPositionAndLength : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParTabulateObjectSequenceWithPositionAndLength, TComParCompound)
public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
};

// ---------------------------------------------------------------------------
// The accessor

class TOATabulateTool_Virtual : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOATabulateTool_Virtual, TOAQvxObject)
public:
  explicit TOATabulateTool_Virtual(TConstructKey AKey) : TOAQvxObject(AKey) {}

  // The objects the leading parameters name (one listable: its observable
  // items), and in ANext the index of the first parameter after them.
  static std::vector<TQvxObject*> GetObjectsFromParameters(const TCommandParameterList* AParameters, int& ANext);
  // The objects the parameters from AFirst select: all; by position (and
  // length); or those any filter of the text matches.
  static std::vector<TQvxObject*> ComFilter_GetList(const std::vector<TQvxObject*>& AObjects,
                                                    const TCommandParameterList* AParameters, int AFirst);
  // Both steps.
  static std::vector<TQvxObject*> GetFilteredObjectsFromParameters(const TCommandParameterList* AParameters);

  void ComTabulate(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);
  // Neither changes anything: a prediction answers as the run would.
  void ComFilter(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);
  void ComCount(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  // One pattern per kind of AClasses, each of the kind alone, added to the named
  // command of the list. Exception "Command should have been added before trying
  // to add command signature patterns!" when the list has no such command.
  void AddCommandParametersFromArray(TQvxCommandList& AList, const std::string& ACommandName,
                                     std::initializer_list<TCommandParameterClassRef> AClasses,
                                     const TCommandClassMethodWithPrediction& ARunner) const;
};

class TOATabulateTool : public TOATabulateTool_Virtual {
  QVX_ASSOCIATION_CLASS(TOATabulateTool, TOATabulateTool_Virtual)
public:
  explicit TOATabulateTool(TConstructKey AKey) : TOATabulateTool_Virtual(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TTabulateHelper::StaticClassType(); }
};

}  // namespace qvx
