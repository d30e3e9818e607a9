/*
 * Reads and writes formula results as XML and holds the program's global list of them. Loading
 * parses the whole document, then lets each result fill itself from its own element; saving builds
 * a document from the results and reaches the target through a temporary file. Both ask for the
 * hidden setting on each call. The global list is owned here, and other code gets only a plain
 * pointer to it.
 */
#include "model/CalculatedResults.h"

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "platform/os/ProcessInfo.h"

namespace qvx {

namespace calculated_results_detail {

constexpr const char* FormulaEditorToggle = "FORMULA_EDITOR";

bool FormulaEditorOn() { return GetHiddenSetting(FormulaEditorToggle); }

// The text of the first child element ANode named AName; false when there is none.
bool ReadChildText(const pugi::xml_node& ANode, const char* AName, std::string& AValue) {
  const pugi::xml_node child = ANode.child(AName);
  if (!child) return false;
  // An element that is present but empty still counts: get() yields an empty string, which
  // replaces the old value.
  AValue = child.text().get();
  return true;
}

// The integer of the first child element named AName; false when there is none
// or its text is no integer.
bool ReadChildInteger(const pugi::xml_node& ANode, const char* AName, std::int32_t& AValue) {
  const pugi::xml_node child = ANode.child(AName);
  if (!child) return false;
  return TryStrToInt(Trim(std::string_view(child.text().get())), AValue);
}

void AddTextChild(pugi::xml_node& AParent, const char* AName, const std::string& AValue) {
  // pugixml escapes markup characters when it writes, so a formula with a less-than sign can be
  // passed as it stands and reads back unchanged.
  AParent.append_child(AName).text().set(AValue.c_str());
}

}  // namespace calculated_results_detail

// ---------------------------------------------------------------------------
// TCalculatedResult

std::unique_ptr<TCalculatedResult> TCalculatedResult::Clone() const {
  // Copy construction is deleted, so the copy is made field by field; a field added to the class
  // must be added here too, or clones keep its default.
  auto result = std::make_unique<TCalculatedResult>();
  result->FDescription = FDescription;
  result->FQuantityType = FQuantityType;
  result->FFormula = FFormula;
  result->FEnabled = FEnabled;
  result->FVariables.Assign(&FVariables);
  return result;
}

void TCalculatedResult::LoadFromXML(const pugi::xml_node& ARoot) {
  using namespace calculated_results_detail;
  ReadChildText(ARoot, "Description", FDescription);
  ReadChildText(ARoot, "Units", FQuantityType);
  ReadChildText(ARoot, "Formula", FFormula);
  const pugi::xml_node variables = ARoot.child("Variables");
  if (!variables) return;
  for (const pugi::xml_node& node : variables.children()) {
    // Stray text between the elements is a child node as well; without this test it would add a
    // variable of its own.
    if (node.type() != pugi::node_element) continue;
    auto variable = std::make_unique<TExtendedContourType>(TContourType::ctNone, 0);
    // Shared by both reads below and used only after a successful one, so a contour type of 12
    // followed by a missing index still leaves the index at 0.
    std::int32_t value = 0;
    // A number outside the contour types would stand for no result at all.
    if (ReadChildInteger(node, "ContourType", value) && value >= 0 &&
        static_cast<std::size_t>(value) < ContourTypeCount)
      variable->ContourType = static_cast<TContourType>(value);
    if (ReadChildInteger(node, "Index", value)) variable->ParamIndex = value;
    FVariables.Add(std::move(variable));
  }
}

void TCalculatedResult::SaveToXML(pugi::xml_node& ARoot) const {
  using namespace calculated_results_detail;
  pugi::xml_node node = ARoot.append_child("CalculatedResult");
  AddTextChild(node, "Description", FDescription);
  AddTextChild(node, "Units", FQuantityType);
  AddTextChild(node, "Formula", FFormula);
  // Written even when there are no variables; such an empty element loads as an empty list.
  pugi::xml_node variables = node.append_child("Variables");
  for (const TExtendedContourType* variable : FVariables) {
    if (!variable) continue;
    pugi::xml_node item = variables.append_child("Variable");
    AddTextChild(item, "ContourType", IntToStr(static_cast<int>(variable->ContourType)));
    AddTextChild(item, "Index", IntToStr(variable->ParamIndex));
  }
}

// ---------------------------------------------------------------------------
// TCalculatedResults

std::string TCalculatedResults::GetGlobalFilename() {
  std::string folder = GetSpecialFolderPath(CSIDL_APPDATA);
  if (!folder.empty()) {
    // Appended without a separator, so the folder text has to end in one already; the same holds
    // for the executable's folder below.
    folder += "Quelto/Vistar/";
    std::error_code ec;
    // A failure ends up in ec and is ignored: the name is returned all the same.
    std::filesystem::create_directories(folder, ec);
  } else {
    folder = GetExecutableFolder();
  }
  return folder + "GlobalCalcDB.XML";
}

void TCalculatedResults::LoadFromFile(const std::string& AFilename) {
  // Comes before every early return, so entries from an earlier load do not survive one that finds
  // nothing.
  Clear();
  if (!calculated_results_detail::FormulaEditorOn()) return;
  try {
    std::error_code ec;
    if (AFilename.empty() || !std::filesystem::is_regular_file(AFilename, ec)) return;
    pugi::xml_document document;
    if (!document.load_file(AFilename.c_str(), pugi::parse_default, pugi::encoding_auto)) return;
    const pugi::xml_node root = document.document_element();
    for (const pugi::xml_node& node : root.children()) {
      if (node.type() != pugi::node_element) continue;
      auto result = std::make_unique<TCalculatedResult>();
      result->LoadFromXML(node);
      Add(std::move(result));
    }
  } catch (...) {
    // An unreadable file counts as no file.
    Clear();
  }
}

bool TCalculatedResults::SaveToFile(const std::string& AFilename) const {
  if (!calculated_results_detail::FormulaEditorOn() || AFilename.empty()) return false;
  // Declared outside the try block so that the handler can remove a half-written file too. For
  // "a.XML" the name is "a.XML.tmp".
  const std::string temporary = AFilename + ".tmp";
  try {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    // Has to agree with the encoding passed to save_file below, since readers may rely on it to
    // decode the bytes.
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("CalculatedResults");
    for (const TCalculatedResult* result : *this)
      if (result) result->SaveToXML(root);
    // Written beside the file and moved over it, so a failed save leaves the
    // old file whole.
    if (!document.save_file(temporary.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8)) {
      std::remove(temporary.c_str());
      return false;
    }
    std::error_code ec;
    // Both names lie in the same folder, so this replaces the directory entry instead of copying
    // contents.
    std::filesystem::rename(temporary, AFilename, ec);
    if (ec) {
      std::remove(temporary.c_str());
      return false;
    }
    return true;
  } catch (...) {
    std::remove(temporary.c_str());
    return false;
  }
}

// ---------------------------------------------------------------------------

namespace calculated_results_detail {
std::unique_ptr<TCalculatedResults>& GlobalList() {
  static std::unique_ptr<TCalculatedResults> list;
  return list;
}
}  // namespace calculated_results_detail

TCalculatedResults* GlobalCalculatedResults() { return calculated_results_detail::GlobalList().get(); }

void InitializeCalculatedResults() {
  auto& list = calculated_results_detail::GlobalList();
  // Deletes a list from an earlier call, so a pointer taken from GlobalCalculatedResults must not
  // be kept across this one.
  list = std::make_unique<TCalculatedResults>();
  // Without the setting the list stays empty: no need to name (and create) the folder.
  if (calculated_results_detail::FormulaEditorOn()) list->LoadFromFile(TCalculatedResults::GetGlobalFilename());
}

void FinalizeCalculatedResults() { calculated_results_detail::GlobalList().reset(); }

}  // namespace qvx
