// The geometry of the autocompletion pop-up without a widget: its size from its
// rows, and one row's parts (the typed part of the name in bold, the rest of
// the name, the information text in angle brackets at the right edge), with the
// longer of name and information shortened to "... " when the row is too
// narrow. Widths come from the caller's font measure.
//
//   const TAutoCompleteRowLayout row = LayoutAutoCompleteRow(0, 300, "Phase_1", "Phase", "ph", measure);
//   // row.Head "Ph" (as the name has it), row.Tail "ase_1", row.Tag "<Phase>"
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qvx {

// The width of a text in pixels, in the plain or the bold face.
struct TAutoCompleteMeasure {
  std::function<int(const std::string&)> Plain;
  std::function<int(const std::string&)> Bold;
  // The ten digits are equally wide in the plain face: names that differ only
  // in their digits ("Plate_12", "Plate_47") are then measured once.
  bool DigitsShareWidth = false;
};

struct TAutoCompletePopupSize {
  int Width = 0;
  int Height = 0;
};

// Widest name + widest "<info>" + "   ... ", within 150 to 500 pixels; rows x
// row height + 20, within 75 to 150 pixels. Each distinct text is measured
// once, and measuring stops when the widest pop-up is reached.
TAutoCompletePopupSize AutoCompletePopupSize(const std::vector<std::string>& ANames,
                                             const std::vector<std::string>& AInfos, int ARowHeight,
                                             const TAutoCompleteMeasure& AMeasure);

// The text's first characters followed by "... ", cut at the last place whose
// removed tail is at least AExcess wider than the ellipsis; unchanged when no
// cut does that. Cuts fall between whole UTF-8 characters.
std::string ShortenToWidth(int AExcess, const std::string& AText, const TAutoCompleteMeasure& AMeasure);

struct TAutoCompleteRowLayout {
  std::string Head;  // the typed part, bold and black; may be empty
  std::string Tail;  // the rest of the name, navy
  std::string Tag;   // "<info>", grey; empty without information
  int HeadX = 0;
  int TailX = 0;
  int TagX = 0;
};

// One row between ALeft and ARight.
TAutoCompleteRowLayout LayoutAutoCompleteRow(int ALeft, int ARight, const std::string& AName, const std::string& AInfo,
                                             const std::string& AFixedText, const TAutoCompleteMeasure& AMeasure);

}  // namespace qvx
