// Entries of the result-variable mapping table for expectations, and their
// printing in failure messages.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"

namespace qvx {

inline void PrintTo(const TMappedVariable& AEntry, std::ostream* AStream) {
  *AStream << (AEntry.Operation == TMappedVariableOperation::mvoComputeLength ? "length " : "copy ") << AEntry.Offset
           << ".." << (AEntry.Offset + AEntry.Size - 1) << " of " << AEntry.ExpectedComponentSize << " "
           << TProjectDB::GetResultVariableName(AEntry.ResultVariable);
}

namespace test {

// The components AOffset .. AOffset + ASize - 1 of a variable of AExpected components, as they are.
constexpr TMappedVariable CopyOf(TProjectDB::TResultVariable AVariable, std::uint64_t ASize, std::uint64_t AOffset,
                                 std::uint64_t AExpected) {
  return {AVariable, ASize, AOffset, AExpected, TMappedVariableOperation::mvoSimpleCopy};
}
// The length of a whole vector of ASize components.
constexpr TMappedVariable LengthOf(TProjectDB::TResultVariable AVariable, std::uint64_t ASize) {
  return {AVariable, ASize, 0, ASize, TMappedVariableOperation::mvoComputeLength};
}

// A lookup and the entries it must give.
struct TMappedVariablesCase {
  std::string Name;
  TContourType ContourType;
  TStructureType StructureType;
  bool Is3D;
  TOptional<std::int32_t> Count;
  std::vector<TMappedVariable> Expected;
  friend void PrintTo(const TMappedVariablesCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }
};

inline std::vector<TMappedVariable> AsVector(const TMappedVariableArray& AArray) {
  return {AArray.begin(), AArray.end()};
}

}  // namespace test
}  // namespace qvx
