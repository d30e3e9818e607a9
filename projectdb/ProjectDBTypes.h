// The vocabulary of the project-database layer: the enumerations of the
// project database (their ordinals are the stored ids), the byte widths of
// stored values and the display texts, shared with the database library
// (platform/tabulon/ProjectDBVocabulary.h); here they also become enumerations
// of the program, with names and counts (EnumName, EnumCount). Also the
// identifiers of database rows.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"
#include "platform/tabulon/ProjectDBVocabulary.h"

namespace qvx {

// Identifier of a database row, as the database library hands it out.
using TDBId = std::uint64_t;
// No row, no parent; passed to a create operation: "choose an identifier".
inline constexpr TDBId NullDBId = 0xFFFFFFFFFFFFFFFFull;
// Identifiers from here on belong to objects that exist only in memory (the
// null identifier aside): they have no database row yet.
inline constexpr TDBId FirstInMemoryDBId = 0x8000000000000000ull;

namespace TProjectDB {

// Makes every enumeration of the vocabulary a QvxEnum.
template <DatabaseEnum E>
constexpr EnumDescriptor qvxEnumDescriptor(E value) {
  const auto identifiers = IdentifiersOf(value);
  return {TypeNameOf(value), identifiers.data(), identifiers.size()};
}

}  // namespace TProjectDB

}  // namespace qvx
