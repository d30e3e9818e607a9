/*
 * Keeps the dialog's lines in one vector in the order they were added; lookups go by object
 * address, and the bulk marks walk the whole list.
 */
#include "features/forces/ImportCenterLinesModel.h"

namespace qvx {

void TImportCenterLinesModel::Add(const std::string& ADescription, TSFCenterLineCylindricalObject* AObject,
                                  bool AIsSelected) {
  FLines.push_back({ADescription, AObject, AIsSelected});
}

// An object added twice answers with its first line's mark.
bool TImportCenterLinesModel::IsSelected(const TSFCenterLineCylindricalObject* AObject) const {
  for (const TLine& line : FLines)
    if (line.Object == AObject) return line.Checked;
  return false;
}

void TImportCenterLinesModel::SelectAll() {
  for (TLine& line : FLines) line.Checked = true;
}

void TImportCenterLinesModel::DeselectAll() {
  for (TLine& line : FLines) line.Checked = false;
}

}  // namespace qvx
