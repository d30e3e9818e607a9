// What the centre-line import dialog shows and returns: one checkable line per
// offered centre line, each carrying its data object, with "Select all" and
// "Deselect all". The dialog (a Qt form) binds it; the import fills and reads it.
#pragma once

#include <string>
#include <vector>

namespace qvx {

class TSFCenterLineCylindricalObject;

class TImportCenterLinesModel {
public:
  static constexpr const char* kCaption = "Select centerlines to import";
  static constexpr const char* kPrompt = "Select for which volumes the centerlines need to be imported";

  // Appends a line in the order of the calls.
  void Add(const std::string& ADescription, TSFCenterLineCylindricalObject* AObject, bool AIsSelected);
  // The check mark of the line that carries the object; false for one never added.
  bool IsSelected(const TSFCenterLineCylindricalObject* AObject) const;
  void SelectAll();
  void DeselectAll();

  int Count() const { return static_cast<int>(FLines.size()); }
  const std::string& Description(int AIndex) const { return FLines.at(static_cast<std::size_t>(AIndex)).Description; }
  TSFCenterLineCylindricalObject* Object(int AIndex) const {
    return FLines.at(static_cast<std::size_t>(AIndex)).Object;
  }
  bool Checked(int AIndex) const { return FLines.at(static_cast<std::size_t>(AIndex)).Checked; }
  void SetChecked(int AIndex, bool AValue) { FLines.at(static_cast<std::size_t>(AIndex)).Checked = AValue; }

private:
  struct TLine {
    std::string Description;
    TSFCenterLineCylindricalObject* Object = nullptr;
    bool Checked = false;
  };
  std::vector<TLine> FLines;
};

}  // namespace qvx
