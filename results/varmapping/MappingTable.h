// The rows of the result-variable mapping table, generated from the compact
// description beside them (MappingTable.txt, SharedIdentifiers.txt) by
// tools/varmapping/generate_mapping_table.py into MappingTableRows.inc: one row
// per entry, the rows of a key together and in the order in which its entries
// are tried.
#pragma once

#include <span>

#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"

namespace qvx {

std::span<const TMappingRow> MappingTableRows();

}  // namespace qvx
