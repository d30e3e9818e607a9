/*
 * Builds a constant table of contour-type names from generated rows and passes each to the
 * enumeration's text converter.
 */
#include "results/ContourTypeNames.h"

#include <string>

#include "core/ConvenientEnum.h"

namespace qvx {

namespace contour_type_names {

// The trailing comma belongs to the macro, so the included rows form a plain initializer list.
#define QVX_CONTOUR_TYPE_NAME(AValue, AName) TContourTypeNameRow{static_cast<TContourType>(AValue), AName},
constexpr TContourTypeNameRow Rows[] = {
#include "results/ContourTypeNamesRows.inc"
};
#undef QVX_CONTOUR_TYPE_NAME

}  // namespace contour_type_names

std::span<const TContourTypeNameRow> ContourTypeNameRows() { return contour_type_names::Rows; }

void DeclareContourTypeNames() {
  for (const TContourTypeNameRow& row : ContourTypeNameRows())
    TConvenientEnum<TContourType>::DeclareStringValue(row.ContourType, std::string(row.Name));
}

}  // namespace qvx
