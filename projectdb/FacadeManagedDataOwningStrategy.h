// Blocks of bulk data (BLOBs) of the project database and the tools that read
// them: the data owning strategy (a block with its size, owned or lent), the
// value gatherers (typed reads of one element type), the BLOB iterator (reads by
// the data interpretation the database records) and the BLOB value (a block with
// its shape, as the library binding hands it out).
//
// Blocks are never copied when they are wrapped or read by index; CreateArray
// is the one operation that copies, with a single move.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TDataOwningStrategy : public TObject {
public:
  std::string ClassName() const override { return "TDataOwningStrategy"; }

  // Size of the block in bytes.
  std::uint64_t Size() const { return GetSize(); }
  // The first byte; null when there is no memory.
  void* Data() const { return GetData(); }

  // Element counts (a trailing partial element is not counted).
  std::uint64_t GetByteCount() const { return Size(); }
  std::uint64_t GetBooleanCount() const { return Size(); }
  std::uint64_t GetAnsiCharCount() const { return Size(); }
  std::uint64_t GetWordCount() const { return Size() / 2; }
  std::uint64_t GetCardinalCount() const { return Size() / 4; }
  std::uint64_t GetSingleCount() const { return Size() / 4; }
  std::uint64_t GetUInt64Count() const { return Size() / 8; }
  std::uint64_t GetDoubleCount() const { return Size() / 8; }

  // Element addresses: null without memory or for an index past the elements.
  const char* GetAnsiCharItemPointer(std::uint64_t AIndex) const;
  const double* GetDoubleItemPointer(std::uint64_t AIndex) const;

protected:
  virtual std::uint64_t GetSize() const = 0;
  virtual void* GetData() const = 0;
};

// Typed reads of the elements of one type T from a block. Exists for the
// unsigned integers of 8, 16, 32 and 64 bits, float, double, bool and char.
template <class T>
class TValueGatherer {
public:
  static constexpr std::uint64_t Width = sizeof(T);

  // The only element of a block that holds exactly one; Exception "Expected a
  // blob size of %d, instead found %d." otherwise (a missing block has size 0).
  static T GetValue(const TDataOwningStrategy* ADataOwner) {
    const std::uint64_t size = ADataOwner ? ADataOwner->Size() : 0;
    if (size != Width) throw Exception(Format("Expected a blob size of %d, instead found %d.", {Width, size}));
    return Read(ADataOwner, 0);
  }

  // The element AIndex; Exception "Offset %d is out of the blob range %d"
  // (offset in bytes, size) unless it lies wholly inside the block.
  static T GetValue(const TDataOwningStrategy* ADataOwner, std::int64_t AIndex) {
    const std::uint64_t size = ADataOwner ? ADataOwner->Size() : 0;
    const auto offset = static_cast<std::int64_t>(static_cast<std::uint64_t>(AIndex) * Width);
    if (AIndex < 0 || static_cast<std::uint64_t>(AIndex) >= size / Width)
      throw Exception(Format("Offset %d is out of the blob range %d", {offset, size}));
    return Read(ADataOwner, static_cast<std::uint64_t>(offset));
  }

  // A copy of the whole block; Exception "Data owning strategy has invalid
  // size" when it is no whole number of elements.
  static std::vector<T> CreateArray(const TDataOwningStrategy* ADataOwner) {
    const std::uint64_t size = ADataOwner ? ADataOwner->Size() : 0;
    if (size % Width != 0) throw Exception("Data owning strategy has invalid size");
    std::vector<T> values(size / Width);
    if (size != 0) std::memcpy(values.data(), ADataOwner->Data(), size);
    return values;
  }

private:
  static T Read(const TDataOwningStrategy* ADataOwner, std::uint64_t AOffset) {
    T value{};
    std::memcpy(&value, static_cast<const std::uint8_t*>(ADataOwner->Data()) + AOffset, sizeof(T));
    return value;
  }
};

// Reads the values of a block according to its data interpretation. The type
// check of every read comes first, so a wrong interpretation never touches the
// block. Not owning.
class TBlobIterator {
public:
  // Raises EDivByZero for an interpretation without values (diNone).
  TBlobIterator(const TDataOwningStrategy* ADataOwner, TProjectDB::TDataInterpretation ASourceType,
                TProjectDB::TDataLayout ADataLayout);

  // Unsigned integers of 8, 16, 32 and 64 bits and the parameter and
  // parameter-data table ids; Exception "Expected an unsigned integer type but
  // got type %d" for any other interpretation.
  std::uint64_t ToUnsigned(std::int32_t AIndex) const;
  // diFloat (widened) and diDouble; "Expected a floating point type but got type %d".
  double ToDouble(std::int32_t AIndex) const;
  // diBoolean; "Expected a boolean type but got type %d".
  bool ToBoolean(std::int32_t AIndex) const;
  // The table-id interpretations read as the enumerations they hold.
  TProjectDB::TPhaseParameterType ToPhaseParameterType(std::int32_t AIndex) const;
  TProjectDB::TProjectProperties ToProjectProperties(std::int32_t AIndex) const;
  TProjectDB::TSUFParameterType ToStagedUserFeatureParameter(std::int32_t AIndex) const;
  // diCharacter: the whole block as text in the ANSI code page, blanks and
  // control characters at the ends removed.
  std::string ToString() const;

  // Fills AValues with the values from AIndex on; false (AValues unchanged)
  // when they run past the end.
  bool Get(std::int32_t AIndex, std::vector<std::uint64_t>& AValues) const;
  bool Get(std::int32_t AIndex, std::vector<double>& AValues) const;
  // Get at the read position, which then moves past the values read.
  bool Next(std::vector<std::uint64_t>& AValues);
  bool Next(std::vector<double>& AValues);

  std::int32_t Count() const noexcept { return FCount; }
  std::int32_t Index() const noexcept { return FIndex; }
  TProjectDB::TDataLayout Layout() const noexcept { return FLayout; }
  TProjectDB::TDataInterpretation SourceType() const noexcept { return FSourceType; }

private:
  template <class T>
  T Read(std::int32_t AIndex) const;
  std::uint64_t TableId(std::int32_t AIndex, TProjectDB::TDataInterpretation AExpected, const char* AMessage) const;

  const TDataOwningStrategy* FData = nullptr;
  TProjectDB::TDataInterpretation FSourceType = TProjectDB::diNone;
  TProjectDB::TDataLayout FLayout = TProjectDB::dlNone;
  std::int32_t FCount = 0;
  std::int32_t FIndex = 0;
};

// A block with its shape, as the library binding hands out derived and curve
// results. The block goes with the value: whoever takes the value owns it.
struct TBlobValue {
  TBlobValue() = default;
  TBlobValue(std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy, std::uint64_t AComponentSize,
             TProjectDB::TDataInterpretation ADataInterpretation)
      : FDataOwningStrategy(std::move(ADataOwningStrategy)),
        FComponentSize(AComponentSize),
        FDataInterpretation(ADataInterpretation) {}

  std::unique_ptr<TDataOwningStrategy> FDataOwningStrategy;
  std::uint64_t FComponentSize = 0;
  TProjectDB::TDataInterpretation FDataInterpretation = TProjectDB::diNone;
};

}  // namespace qvx
