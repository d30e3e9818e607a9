/*
 * Gives checked access to the elements of a raw data block. The strategy half turns an index into
 * an address inside the block. The iterator half fixes an element type and a count when it is
 * made, and its conversions to numbers, flags and ids then go through one range-checked read. The
 * bulk reads build on the single-value conversions, and a read position moves on only after a bulk
 * read has succeeded.
 */
#include "projectdb/FacadeManagedDataOwningStrategy.h"

#include "runtime/AsciiText.h"
#include "runtime/CodePage.h"

namespace qvx {

using namespace TProjectDB;

// The returned pointer leads into the block itself, so it lasts no longer than the block. Nothing
// marks the end of the text there: a caller reading on must stay within GetAnsiCharCount.
const char* TDataOwningStrategy::GetAnsiCharItemPointer(std::uint64_t AIndex) const {
  const void* data = Data();
  if (!data || AIndex >= GetAnsiCharCount()) return nullptr;
  return static_cast<const char*>(data) + AIndex;
}

const double* TDataOwningStrategy::GetDoubleItemPointer(std::uint64_t AIndex) const {
  const void* data = Data();
  // The count is rounded down, so a returned address has a full double behind it: a block of 20
  // bytes has two doubles, and index 2 gives null although 4 bytes remain.
  if (!data || AIndex >= GetDoubleCount()) return nullptr;
  return reinterpret_cast<const double*>(static_cast<const std::uint8_t*>(data) + AIndex * sizeof(double));
}

namespace blob_iterator {

std::int32_t Ordinal(TDataInterpretation AType) { return static_cast<std::int32_t>(AType); }

}  // namespace blob_iterator

TBlobIterator::TBlobIterator(const TDataOwningStrategy* ADataOwner, TDataInterpretation ASourceType,
                             TDataLayout ADataLayout)
    : FData(ADataOwner), FSourceType(ASourceType), FLayout(ADataLayout) {
  // The width must be tested before the division below. It depends on the interpretation alone, so
  // an interpretation without values is refused even for a missing block.
  const std::uint64_t width = GetDataInterpretationSize(ASourceType);
  if (width == 0) throw EDivByZero("Division by zero");
  // A missing block counts as 0 bytes and gives an iterator without elements. A trailing partial
  // element is dropped: 20 bytes at a width of 8 give 2.
  const std::uint64_t count = (ADataOwner ? ADataOwner->Size() : 0) / width;
  // The count is a 32-bit value: a block of more elements cannot be walked.
  if (count > 0x7FFFFFFFu) throw ERangeError("Range check error");
  FCount = static_cast<std::int32_t>(count);
}

// Common end of the typed reads. T must be as wide as the source type, because FCount was computed
// from the width of that type while the address uses sizeof(T); callers therefore check
// FSourceType first.
template <class T>
T TBlobIterator::Read(std::int32_t AIndex) const {
  // The message reports bytes, not elements: index 5 in a block of five 8-byte values reads as
  // offset 40 in a range of 40.
  if (AIndex < 0 || AIndex >= FCount || !FData)
    throw ERangeError(
        Format("Offset %d is out of the blob range %d",
               {static_cast<std::int64_t>(AIndex) * static_cast<std::int64_t>(sizeof(T)), FData ? FData->Size() : 0}));
  T value{};
  // Copying the bytes makes the read independent of the block's alignment.
  std::memcpy(&value, static_cast<const std::uint8_t*>(FData->Data()) + static_cast<std::size_t>(AIndex) * sizeof(T),
              sizeof(T));
  return value;
}

// Narrower values are widened without sign. The table ids listed here are read as plain 64-bit
// numbers; an id type that is not listed ends in the exception.
std::uint64_t TBlobIterator::ToUnsigned(std::int32_t AIndex) const {
  switch (FSourceType) {
    case diUnsignedInt8: return Read<std::uint8_t>(AIndex);
    case diUnsignedInt16: return Read<std::uint16_t>(AIndex);
    case diUnsignedInt32: return Read<std::uint32_t>(AIndex);
    case diUnsignedInt64:
    case diPhaseParameterTableID:
    case diStagedUserFeatureParameterTableID:
    case diPhaseParameterDataTableID: return Read<std::uint64_t>(AIndex);
    default:
      throw Exception(
          Format("Expected an unsigned integer type but got type %d", {blob_iterator::Ordinal(FSourceType)}));
  }
}

double TBlobIterator::ToDouble(std::int32_t AIndex) const {
  if (FSourceType == diFloat) return Read<float>(AIndex);
  if (FSourceType == diDouble) return Read<double>(AIndex);
  throw Exception(Format("Expected a floating point type but got type %d", {blob_iterator::Ordinal(FSourceType)}));
}

bool TBlobIterator::ToBoolean(std::int32_t AIndex) const {
  if (FSourceType != diBoolean)
    throw Exception(Format("Expected a boolean type but got type %d", {blob_iterator::Ordinal(FSourceType)}));
  return Read<std::uint8_t>(AIndex) != 0;
}

// AMessage needs one %d, which receives the ordinal of the type actually found. The check stands
// before the read, so a mismatch is reported as such even when the index is out of range too.
std::uint64_t TBlobIterator::TableId(std::int32_t AIndex, TDataInterpretation AExpected, const char* AMessage) const {
  if (FSourceType != AExpected) throw Exception(Format(AMessage, {blob_iterator::Ordinal(FSourceType)}));
  return Read<std::uint64_t>(AIndex);
}

TPhaseParameterType TBlobIterator::ToPhaseParameterType(std::int32_t AIndex) const {
  return FromDatabaseId<TPhaseParameterType>(
      TableId(AIndex, diPhaseParameterTableID, "Expected a TPhaseParameterType but got type %d"));
}

TProjectProperties TBlobIterator::ToProjectProperties(std::int32_t AIndex) const {
  return FromDatabaseId<TProjectProperties>(
      TableId(AIndex, diProjectPropertiesTableID, "Expected a TProjectProperties but got type %d"));
}

TSUFParameterType TBlobIterator::ToStagedUserFeatureParameter(std::int32_t AIndex) const {
  return FromDatabaseId<TSUFParameterType>(
      TableId(AIndex, diStagedUserFeatureParameterTableID, "Expected a TSUFParameterType but got type %d"));
}

std::string TBlobIterator::ToString() const {
  if (FSourceType != diCharacter)
    throw Exception(Format("Expected a charater type but got type %d", {blob_iterator::Ordinal(FSourceType)}));
  if (!FData || !FData->Data() || FData->Size() == 0) return {};
  // The length comes from the block, so the text needs no terminating zero. Trimming works on the
  // stored bytes, before they are converted to UTF-8.
  const std::string_view bytes(static_cast<const char*>(FData->Data()), FData->Size());
  return AnsiToUtf8(Trim(bytes));
}

bool TBlobIterator::Get(std::int32_t AIndex, std::vector<std::uint64_t>& AValues) const {
  const auto n = static_cast<std::int64_t>(AValues.size());
  // The size of AValues is the number of values wanted. The sum is taken in 64 bits, so it cannot
  // wrap: with 10 elements, 3 values from index 8 give 11 and are refused before anything is
  // written.
  if (static_cast<std::int64_t>(AIndex) + n > FCount) return false;
  for (std::int64_t i = 0; i < n; ++i)
    AValues[static_cast<std::size_t>(i)] = ToUnsigned(static_cast<std::int32_t>(AIndex + i));
  return true;
}

bool TBlobIterator::Get(std::int32_t AIndex, std::vector<double>& AValues) const {
  const auto n = static_cast<std::int64_t>(AValues.size());
  if (static_cast<std::int64_t>(AIndex) + n > FCount) return false;
  for (std::int64_t i = 0; i < n; ++i)
    AValues[static_cast<std::size_t>(i)] = ToDouble(static_cast<std::int32_t>(AIndex + i));
  return true;
}

bool TBlobIterator::Next(std::vector<std::uint64_t>& AValues) {
  // A refused read leaves the position alone, so the rest can still be fetched with a shorter
  // vector: of 10 values read in fours, the third call fails at position 8, and a vector of 2 then
  // succeeds.
  if (!Get(FIndex, AValues)) return false;
  FIndex += static_cast<std::int32_t>(AValues.size());
  return true;
}

bool TBlobIterator::Next(std::vector<double>& AValues) {
  if (!Get(FIndex, AValues)) return false;
  FIndex += static_cast<std::int32_t>(AValues.size());
  return true;
}

}  // namespace qvx
