// What the soil and the structural converter policy groups share of their
// tables: the registration of a group's rows, a group's table of rows (the row
// type, with its rule kinds, is each side's own), the groups of a list of
// tables, and the one-line description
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
#include "materials/framework/bindings/MaterialXConverterPolicyGroup.h"
#include "materials/structural/converters/MaterialXConverterPolicyGroupFunctions.h"

namespace qvx {

// Registers with the group the rule ARuleOf makes of every row; a row of 2D (Only2D) or 3D (Only3D) models
// alone holds only there.
template <class TRow, std::size_t N>
void RegisterConverterRows(const TMaterialXConverterPolicyGroup& AGroup, const TRow (&ARows)[N],
                           TConversionRuleProc (*ARuleOf)(const TRow&)) {
  using F = TMaterialXConverterPolicyGroupFunctions;
  using TScope = decltype(TRow::Scope);
  for (const TRow& row : ARows) {
    TConversionRuleProc rule = ARuleOf(row);
    if (row.Scope == TScope::Only2D) rule = F::Get2DSpecificConversionRuleProc(rule);
    if (row.Scope == TScope::Only3D) rule = F::Get3DSpecificConversionRuleProc(rule);
    AGroup.RegisterConversionRule(rule);
  }
}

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
