// The names under which contour types are printed and read back: the texts of
// TConvenientEnum<TContourType>, which knows no names of the enumeration by
// itself. Every contour type has one name of its own (the load components
// included, which share one identifier text in the contour-type table), vacant
// ordinals are named ctUnused<value>, and a few values have none and print as
// "(unknown)". Declared once at start (initializeResults) and kept for the run.
//
// The rows are generated from ContourTypeNames.txt by
// tools/results/generate_contour_type_names.py.
#pragma once

#include <span>
#include <string_view>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

struct TContourTypeNameRow {
  TContourType ContourType = TContourType::ctUndefined;
  std::string_view Name;
};

// Every named contour type, in ascending order of value.
std::span<const TContourTypeNameRow> ContourTypeNameRows();

// Declares the name of every row with TConvenientEnum<TContourType> (the name
// as written and in lower case read back to the value).
void DeclareContourTypeNames();

}  // namespace qvx
