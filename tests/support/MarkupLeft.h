// The codes of the program's text markup left in a text a user reads (a menu
// item's accessible name, a caption, a file name): "#" (a group's end), "\"
// (an escape) or "*10" (a power of ten as written, no "×"); empty when none is.
//
//   EXPECT_EQ(test::MarkupLeft(action->text()), "");
#pragma once

#include <QString>

#include <string>

namespace qvx::test {

inline std::string MarkupLeft(const QString& AText) {
  if (AText.contains('#')) return "#";
  if (AText.contains('\\')) return "\\";
  if (AText.contains("*10")) return "*10";
  return {};
}

}  // namespace qvx::test
