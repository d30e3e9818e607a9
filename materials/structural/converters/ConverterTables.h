// What the soil and the structural converter policy groups share of their
// tables: a group's table of rows (the row type, with its rule kinds, is each
// side's own), the groups of a list of tables, and the one-line description
// of every row (group | property | block index | rule argument | scope) that
// the tests compare with the transcribed tables.
#pragma once

#include <cmath>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "materials/framework/bindings/MaterialXBindingTypes.h"

namespace qvx {

class TMaterialXConverterPolicyGroup;

template <class TRow>
struct TConverterGroupTable {
  std::string_view Name;
  const TMaterialXConverterPolicyGroup* Group;
  std::span<const TRow> Rows;
};

// The groups of the tables, in their order.
template <class TRow>
std::vector<const TMaterialXConverterPolicyGroup*> ConverterPolicyGroupsOf(
    const std::vector<TConverterGroupTable<TRow>>& ATables) {
  std::vector<const TMaterialXConverterPolicyGroup*> result;
  for (const auto& table : ATables) result.push_back(table.Group);
  return result;
}

// One line a row, table after table. A whole argument of the rule kind ABooleanFromDouble keeps its ".0".
template <class TRow>
std::vector<std::string> DescribeConverterTables(const std::vector<TConverterGroupTable<TRow>>& ATables,
                                                 std::span<const std::string_view> ARuleNames,
                                                 std::span<const std::string_view> AScopeNames,
                                                 decltype(TRow::Rule) ABooleanFromDouble) {
  std::vector<std::string> lines;
  for (const auto& table : ATables)
    for (const TRow& row : table.Rows) {
      const std::string block = row.Index == 0 ? "none" : DataTypeIdentifier(row.Block);
      std::ostringstream out;
      out << row.Argument;
      std::string argument = out.str();
      if (row.Rule == ABooleanFromDouble && row.Argument == std::floor(row.Argument)) argument += ".0";
      lines.push_back(std::string(table.Name) + " | " + std::string(row.Property) + " | " + block + " " +
                      std::to_string(row.Index) + " | " + std::string(ARuleNames[row.Rule]) + " " + argument + " | " +
                      std::string(AScopeNames[row.Scope]));
    }
  return lines;
}

}  // namespace qvx
