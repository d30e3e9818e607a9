// The reference table of the derived-parameter formulas (reference/derived_formulas.tsv,
// written by derived_formulas.py): one row per case, the formula's name first, then its
// inputs and expected results as numbers.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::test {

// The rows of one formula, as numbers (lines starting with '#' are comments).
inline std::vector<std::vector<double>> ReferenceRows(const std::string& AFormula) {
  std::ifstream file(QVX_MATFRAMEWORK_REFERENCE_TABLE);
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, field;
    std::getline(fields, name, '\t');
    if (name != AFormula) continue;
    std::vector<double> row;
    while (std::getline(fields, field, '\t')) row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace qvx::test
