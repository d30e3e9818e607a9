#include "results/varmapping/MappingTable.h"

namespace qvx {

namespace mapping_table {

#define QVX_MAPPING_ROW(AContourType, AStructureType, ADimension, AVariable, ASize, AOffset, AExpected, AOperation) \
  TMappingRow{                                                                                                      \
      TContourType::AContourType, TStructureType::AStructureType, ADimension,                                       \
      TMappedVariable(TProjectDB::AVariable, ASize, AOffset, AExpected, TMappedVariableOperation::AOperation)},
constexpr TMappingRow Rows[] = {
#include "results/varmapping/MappingTableRows.inc"
};
#undef QVX_MAPPING_ROW

}  // namespace mapping_table

std::span<const TMappingRow> MappingTableRows() { return mapping_table::Rows; }

}  // namespace qvx
