/*
 * Reads a phase's parameters once, in the constructor, and files them in dictionaries that the
 * later lookups only read. Parameters with data are stored under their key together with an
 * iterator over the value; those without data, and the parents of those with data, are registered
 * through AddParentParameter. The static Read functions go through TryGetIterator and take element
 * 0, while GetChildParameterType builds a child's key from the parent it found and reads that.
 */
#include "project/manager/PhaseParameterReader.h"

#include <limits>

#include "core/BobJenkinsHash.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "projectdb/FMDPhaseParameterData.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace phase_parameter_reader {

// Feeds each part's hash in as the start value of the next, so the order type, creator, id is part
// of the result. Both key types share this layout.
std::uint32_t ChainHash(TPhaseParameterType AType, TCreator ACreator, std::uint64_t AId) {
  const auto type = static_cast<std::uint8_t>(AType);
  const auto creator = static_cast<std::uint8_t>(ACreator);
  std::uint32_t hash = HashLittle(&type, sizeof(type), 0);
  hash = HashLittle(&creator, sizeof(creator), hash);
  std::uint8_t id[sizeof(AId)];
  // Lays the id out lowest byte first by shifting, so the hash does not depend on the machine's
  // byte order: 0x0102 becomes 02 01 followed by six zero bytes.
  for (std::size_t i = 0; i < sizeof(AId); ++i) id[i] = static_cast<std::uint8_t>(AId >> (8 * i));
  return HashLittle(id, sizeof(id), hash);
}

}  // namespace phase_parameter_reader

using namespace phase_parameter_reader;

std::uint32_t TPhaseParameterKeyComparer::GetHashCode(const TPhaseParameterKey& AKey) noexcept {
  return ChainHash(AKey.Parameter, AKey.Creator, AKey.ParentId);
}

std::uint32_t TParentParameterKeyComparer::GetHashCode(const TParentParameterKey& AKey) noexcept {
  return ChainHash(AKey.Parameter, AKey.Creator, AKey.Id);
}

TPhaseParameterReader::TPhaseParameterReader(TProjectDBFacade_Abstract* AFacade, TFMOPhase* APhase) : FFacade(AFacade) {
  // Without a facade or phase the dictionaries stay empty, so lookups find nothing and the Read
  // functions give their defaults.
  if (!FFacade || !APhase) return;
  for (TFMOPhaseParameter* parameter : FFacade->EnumeratePhaseParameters(APhase)) {
    if (parameter->ParameterType() == ppNone) continue;
    const TDBId id = TFMOId::Get(parameter);
    // A parameter without data gets no entry in FParameterData, so TryGetIterator answers false
    // for its key.
    if (parameter->DataInterpretation() == diNone) {
      AddParentParameter(parameter->ParameterType(), parameter->Creator(), id);
      continue;
    }
    TParameterData data;
    data.Data = FFacade->CreatePhaseParameterData(parameter);
    // The iterator is made even when the facade returns no data, then over a null source; a stored
    // entry therefore always has a non-null iterator.
    data.Iterator = std::make_unique<TBlobIterator>(data.Data ? data.Data->DataOwningStrategy() : nullptr,
                                                    parameter->DataInterpretation(), dlNone);
    TFMOPhaseParameter* parent = parameter->ParentParameter();
    // A child of the parent with id 42 gets (type, creator, 42), so equal types under different
    // parents stay apart.
    const TPhaseParameterKey key{parameter->ParameterType(), parameter->Creator(),
                                 parent ? TFMOId::Get(parent) : NoParentId};
    FParameterData.Add(key, std::move(data));
    FParameterKeyById.Add(id, key);
    if (parent) {
      // The parent may come before or after its children in the enumeration: whichever is met
      // first registers it, and the other finds the same key.
      const TParentParameterKey parentKey =
          AddParentParameter(parent->ParameterType(), parent->Creator(), key.ParentId);
      // Find cannot answer null here, because the call above has just made sure that the entry
      // exists.
      FChildrenOfParent.Find(parentKey)->push_back(key);
    }
  }
}

// Defined here because the header only forward-declares TBlobIterator, and deleting it through
// unique_ptr needs the complete type.
TPhaseParameterReader::~TPhaseParameterReader() = default;

TParentParameterKey TPhaseParameterReader::AddParentParameter(TPhaseParameterType AType, TCreator ACreator,
                                                              std::uint64_t AId) {
  const TParentParameterKey key{AType, ACreator, AId};
  // Returning early keeps the children already collected and prevents a second entry in the list
  // of the type.
  if (FChildrenOfParent.ContainsKey(key)) return key;
  FChildrenOfParent.Add(key, {});
  FParentParameterKeyById.Add(AId, key);
  if (auto* parents = FParentParameters.Find(AType)) parents->push_back(key);
  else FParentParameters.Add(AType, {key});
  return key;
}

bool TPhaseParameterReader::TryGetIterator(TPhaseParameterType AParameterType, const TBlobIterator*& AIterator) const {
  return TryGetIterator(TPhaseParameterKey{AParameterType, crKernel, NoParentId}, AIterator) ||
         TryGetIterator(TPhaseParameterKey{AParameterType, crInput, NoParentId}, AIterator);
}

// On a miss AIterator is left untouched. On a hit it points to an iterator owned by this reader,
// valid only as long as the reader lives.
bool TPhaseParameterReader::TryGetIterator(const TPhaseParameterKey& AParameterKey,
                                           const TBlobIterator*& AIterator) const {
  const TParameterData* data = FParameterData.Find(AParameterKey);
  if (!data) return false;
  AIterator = data->Iterator.get();
  return true;
}

const std::vector<TParentParameterKey>* TPhaseParameterReader::GetParentParameters(
    TPhaseParameterType AParameterType) const {
  return FParentParameters.Find(AParameterType);
}

TOptional<TParentParameterKey> TPhaseParameterReader::GetParentParameter(TPhaseParameterType AParameterType) const {
  const std::vector<TParentParameterKey>* parents = GetParentParameters(AParameterType);
  if (!parents) return TEmpty{};
  // A list is created with its first key and never shrinks, so any size other than 1 means two or
  // more parents.
  if (parents->size() != 1)
    throw Exception(
        Format("Multiple parent parameters found for %s", {std::to_string(static_cast<int>(AParameterType))}));
  return parents->front();
}

TOptional<TPhaseParameterType> TPhaseParameterReader::GetChildParameterType(TPhaseParameterType AParentType,
                                                                            TPhaseParameterType AChildType) const {
  const TOptional<TParentParameterKey> parent = GetParentParameter(AParentType);
  if (!parent.HasValue()) return TEmpty{};
  // The child is looked up with its parent's creator, so a child written by another creator counts
  // as having no value.
  const TPhaseParameterKey key{AChildType, parent.GetValue().Creator, parent.GetValue().Id};
  // Only the low byte is kept as the type: a stored 0x105 gives type 5.
  return static_cast<TPhaseParameterType>(static_cast<std::uint8_t>(ReadUnsignedParameter(key, *this) & 0xFF));
}

bool TPhaseParameterReader::ReadBooleanParameter(const TPhaseParameterKey& AKey, const TPhaseParameterReader& AReader) {
  const TBlobIterator* iterator = nullptr;
  return AReader.TryGetIterator(AKey, iterator) && iterator->ToBoolean(0);
}

std::uint64_t TPhaseParameterReader::ReadUnsignedParameter(const TPhaseParameterKey& AKey,
                                                           const TPhaseParameterReader& AReader) {
  const TBlobIterator* iterator = nullptr;
  return AReader.TryGetIterator(AKey, iterator) ? iterator->ToUnsigned(0) : 0;
}

namespace phase_parameter_reader {

std::int32_t ToInteger(const TBlobIterator* AIterator) {
  if (!AIterator) return 0;
  const std::uint64_t value = AIterator->ToUnsigned(0);
  // The comparison is made in 64 bits, before narrowing: 2147483647 passes and 2147483648 raises.
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw EInvalidCast("Invalid class typecast");
  return static_cast<std::int32_t>(value);
}

}  // namespace phase_parameter_reader

std::int32_t TPhaseParameterReader::ReadIntegerParameter(const TPhaseParameterKey& AKey,
                                                         const TPhaseParameterReader& AReader) {
  const TBlobIterator* iterator = nullptr;
  return AReader.TryGetIterator(AKey, iterator) ? ToInteger(iterator) : 0;
}

// Unlike the overload with a key, this finds only parameters without parent, the kernel's value
// before the input program's.
std::int32_t TPhaseParameterReader::ReadIntegerParameter(TPhaseParameterType AParameterType,
                                                         const TPhaseParameterReader& AReader) {
  const TBlobIterator* iterator = nullptr;
  return AReader.TryGetIterator(AParameterType, iterator) ? ToInteger(iterator) : 0;
}

double TPhaseParameterReader::ReadDoubleParameter(const TPhaseParameterKey& AKey,
                                                  const TPhaseParameterReader& AReader) {
  const TBlobIterator* iterator = nullptr;
  return AReader.TryGetIterator(AKey, iterator) ? iterator->ToDouble(0) : 0.0;
}

}  // namespace qvx
