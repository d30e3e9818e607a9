// Formatted texts (superscripts, subscripts and Greek letters in the program's
// markup, visualization/core/StringDrawingUtil.h) as the rich text that chart
// titles and axis titles show.
#pragma once

#include <string>
#include <string_view>

namespace qvx::chart {

// "^" and "_" groups become <sup> and <sub>, "@" makes the next run Greek, "#"
// closes the innermost group, "\" takes the next character literally; "&",
// "<" and ">" are escaped. Groups still open at the end are closed.
std::string FormattedTextToHtml(std::string_view AText);

}  // namespace qvx::chart
