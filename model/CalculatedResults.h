// User-defined calculated results: results computed by a formula over other
// results. Each has a description, a dimension text ("F/L^2"), the formula text
// and the results its formula uses. The program keeps one global list, read at
// start from GlobalCalcDB.XML in the user's application-data folder and written
// back by the calculated-results dialog; a loaded model keeps a list of its own.
// Evaluating the formulas is the model's business: here they are only stored.
//
// The feature is active only with the hidden setting FORMULA_EDITOR: without it
// a list loads empty and is never saved.
//
// The file (UTF-8, indented):
//   <CalculatedResults>
//     <CalculatedResult>
//       <Description>..</Description> <Units>F/L^2</Units> <Formula>A*B</Formula>
//       <Variables>
//         <Variable><ContourType>12</ContourType><Index>0</Index></Variable>
//       </Variables>
//     </CalculatedResult>
//   </CalculatedResults>
// The Enabled flag is not stored.
#pragma once

#include <memory>
#include <string>

#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "model/ContourTypeList.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TCalculatedResult : public TObject {
public:
  TCalculatedResult() = default;
  TCalculatedResult(const TCalculatedResult&) = delete;
  TCalculatedResult& operator=(const TCalculatedResult&) = delete;

  std::string ClassName() const override { return "TCalculatedResult"; }

  // The same texts and flag, with copies of the variables.
  std::unique_ptr<TCalculatedResult> Clone() const;

  // Reads the first "Description", "Units" and "Formula" child elements of ARoot
  // (an absent one leaves its field as it is); then appends one variable per
  // child element of the first "Variables" child, whatever its name: ctNone and
  // index 0, replaced by the integers of its "ContourType" and "Index" children
  // where present. A value that is no integer, or a number that is no contour
  // type, keeps the default.
  void LoadFromXML(const pugi::xml_node& ARoot);
  // Adds a "CalculatedResult" element with the layout above under ARoot.
  void SaveToXML(pugi::xml_node& ARoot) const;

  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& AValue) { FDescription = AValue; }
  // The dimension text of the result.
  const std::string& QuantityType() const { return FQuantityType; }
  void SetQuantityType(const std::string& AValue) { FQuantityType = AValue; }
  const std::string& Formula() const { return FFormula; }
  void SetFormula(const std::string& AValue) { FFormula = AValue; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  // The results the formula uses, in the order the formula names them.
  TExtendedContourTypeList& Variables() { return FVariables; }
  const TExtendedContourTypeList& Variables() const { return FVariables; }

private:
  TExtendedContourTypeList FVariables;
  std::string FDescription;
  std::string FQuantityType;
  std::string FFormula;
  bool FEnabled = false;
};

// Owns its results.
class TCalculatedResults : public TObjectList<TCalculatedResult> {
public:
  TCalculatedResults() = default;

  // <roaming application data>/Quelto/Vistar/GlobalCalcDB.XML, creating the
  // folders when missing; the executable's folder takes the place of the
  // application-data folders when the system names none.
  static std::string GetGlobalFilename();

  // Empties the list, then, with FORMULA_EDITOR on and the file present, appends
  // one result per child element of the document's root (whatever its name). A
  // file that cannot be read or is no well-formed XML leaves the list empty; no
  // error leaves.
  void LoadFromFile(const std::string& AFilename);
  // With FORMULA_EDITOR on, writes the list (replacing the file only once the new
  // one is complete). Failures are swallowed; the result says whether the file
  // was written.
  bool SaveToFile(const std::string& AFilename) const;
};

// The program's list (null before InitializeCalculatedResults and after
// FinalizeCalculatedResults).
TCalculatedResults* GlobalCalculatedResults();

// Unit start: creates the global list and, with FORMULA_EDITOR on, loads it from
// GetGlobalFilename. Unit end: frees it.
void InitializeCalculatedResults();
void FinalizeCalculatedResults();

}  // namespace qvx
