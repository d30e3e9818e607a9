// The entry of the result-variable mapping tables: which stored database
// variable gives a quantity, which of its components and how they become the
// value. The result-variable registry of the result-file loaders builds its own
// entries from it, and the mapping table of contour types (results/varmapping)
// holds them per contour type, structure type and dimension.
//
// The loaders' tables check their declarations against the contour-type mapping
// table at start, through HasMappedVariableFor below: the mapping table's target
// installs its query when it initialises. Until then every pair counts as
// unmapped.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/tabulon/ProjectDBVocabulary.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

// How the components taken from each stored value become the delivered value:
// as they are (one component a scalar, several a vector or tensor), or their
// Euclidean length as one scalar.
#define QVX_MAPPED_VARIABLE_OPERATION(X) X(mvoSimpleCopy) X(mvoComputeLength)
QVX_ENUM(TMappedVariableOperation, std::uint8_t, QVX_MAPPED_VARIABLE_OPERATION)

struct TMappedVariable {
  TProjectDB::TResultVariable ResultVariable = TProjectDB::rvNone;  // the database variable to read
  std::uint64_t Size = 0;                                           // consecutive components taken from each value
  std::uint64_t Offset = 0;                                         // index of the first component taken
  // Components each value of the variable holds in the database; 0 where the
  // count is not fixed. Travels with the entry; lookups do not use it.
  std::uint64_t ExpectedComponentSize = 0;
  TMappedVariableOperation Operation = TMappedVariableOperation::mvoSimpleCopy;

  constexpr TMappedVariable() = default;
  constexpr TMappedVariable(TProjectDB::TResultVariable AResultVariable, std::uint64_t ASize, std::uint64_t AOffset,
                            TMappedVariableOperation AOperation)
      : ResultVariable(AResultVariable), Size(ASize), Offset(AOffset), Operation(AOperation) {}
  constexpr TMappedVariable(TProjectDB::TResultVariable AResultVariable, std::uint64_t ASize, std::uint64_t AOffset,
                            std::uint64_t AExpectedComponentSize, TMappedVariableOperation AOperation)
      : ResultVariable(AResultVariable),
        Size(ASize),
        Offset(AOffset),
        ExpectedComponentSize(AExpectedComponentSize),
        Operation(AOperation) {}

  friend constexpr bool operator==(const TMappedVariable&, const TMappedVariable&) = default;
};

// Whether the contour-type mapping table has an entry for the pair in 2D or 3D.
using THasMappedVariableForQuery = bool (*)(TContourType AContourType, TStructureType AStructureType);

namespace mapped_variable {
// Written once at start (and cleared at the end), read from any thread.
inline std::atomic<THasMappedVariableForQuery>& InstalledQuery() {
  static std::atomic<THasMappedVariableForQuery> query{nullptr};
  return query;
}
}  // namespace mapped_variable

// Installs (or, with nullptr, removes) the mapping table's query.
inline void SetHasMappedVariableForQuery(THasMappedVariableForQuery AQuery) {
  mapped_variable::InstalledQuery().store(AQuery, std::memory_order_release);
}

// True when the mapping table has an entry for the contour type on that
// structure type in either dimension; false while no table is installed.
inline bool HasMappedVariableFor(TContourType AContourType, TStructureType AStructureType) {
  const THasMappedVariableForQuery query = mapped_variable::InstalledQuery().load(std::memory_order_acquire);
  return query != nullptr && query(AContourType, AStructureType);
}

}  // namespace qvx
