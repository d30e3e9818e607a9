// TPhaseParameterReader: the parameters of one calculation phase of a project
// database, read once through the facade and looked up by type, by key and by
// parent. Parameters form a two-level tree: a parent without data (say
// ppDeformationCalculationData) groups children with data (say
// ppDeformationCalculationType, whose value is itself a parameter type). A key
// is (type, creator, the parent's database id or NoParentId); a parent's key is
// (type, creator, its own id).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Optional.h"
#include "runtime/Dictionary.h"
#include "runtime/Object.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TBlobIterator;
class TFMDPhaseParameterData;
class TFMOPhase;
class TProjectDBFacade_Abstract;

// The parent id of a parameter without parent (all bits set).
inline constexpr std::uint64_t NoParentId = ~std::uint64_t{0};

struct TPhaseParameterKey {
  TProjectDB::TPhaseParameterType Parameter = TProjectDB::ppNone;
  TProjectDB::TCreator Creator = TProjectDB::crNone;
  std::uint64_t ParentId = NoParentId;
  bool operator==(const TPhaseParameterKey&) const = default;
};

struct TParentParameterKey {
  TProjectDB::TPhaseParameterType Parameter = TProjectDB::ppNone;
  TProjectDB::TCreator Creator = TProjectDB::crNone;
  std::uint64_t Id = 0;
  bool operator==(const TParentParameterKey&) const = default;
};

// Equality of all three fields; the hash is Bob Jenkins' lookup3 chained over
// the parameter (1 byte, initial value 0), the creator (1 byte) and the id (8
// bytes), each with the hash so far as initial value.
struct TPhaseParameterKeyComparer {
  std::size_t operator()(const TPhaseParameterKey& AKey) const noexcept { return GetHashCode(AKey); }
  bool operator()(const TPhaseParameterKey& A, const TPhaseParameterKey& B) const noexcept { return A == B; }
  static std::uint32_t GetHashCode(const TPhaseParameterKey& AKey) noexcept;
};
struct TParentParameterKeyComparer {
  std::size_t operator()(const TParentParameterKey& AKey) const noexcept { return GetHashCode(AKey); }
  bool operator()(const TParentParameterKey& A, const TParentParameterKey& B) const noexcept { return A == B; }
  static std::uint32_t GetHashCode(const TParentParameterKey& AKey) noexcept;
};

class TPhaseParameterReader : public TObject {
public:
  // Reads the phase's parameters, in the facade's order: a parameter of type
  // ppNone is skipped, one without data interpretation is a parent, every other
  // one gets its data. A second parameter of an equal key, or an id read twice,
  // raises the dictionary's duplicate error. The facade must outlive the reader.
  TPhaseParameterReader(TProjectDBFacade_Abstract* AFacade, TFMOPhase* APhase);
  ~TPhaseParameterReader() override;
  TPhaseParameterReader(const TPhaseParameterReader&) = delete;
  TPhaseParameterReader& operator=(const TPhaseParameterReader&) = delete;

  std::string ClassName() const override { return "TPhaseParameterReader"; }

  // The value of a parameter without parent: the kernel's, else the input
  // program's (other creators are not found this way).
  bool TryGetIterator(TProjectDB::TPhaseParameterType AParameterType, const TBlobIterator*& AIterator) const;
  // The value of exactly that key.
  bool TryGetIterator(const TPhaseParameterKey& AParameterKey, const TBlobIterator*& AIterator) const;
  // The parent keys of a type (the reader's list), or null when it has none.
  const std::vector<TParentParameterKey>* GetParentParameters(TProjectDB::TPhaseParameterType AParameterType) const;
  // The single parent of a type; empty without one. Raises Exception "Multiple
  // parent parameters found for %s" (the type's ordinal) for more than one.
  TOptional<TParentParameterKey> GetParentParameter(TProjectDB::TPhaseParameterType AParameterType) const;
  // The parameter type held as the value of the child AChildType of the
  // parent of type AParentType: empty without that parent, ppNone when the
  // child has no value.
  TOptional<TProjectDB::TPhaseParameterType> GetChildParameterType(TProjectDB::TPhaseParameterType AParentType,
                                                                   TProjectDB::TPhaseParameterType AChildType) const;

  // Element 0 of the value; the default (false, 0, 0.0, 0) without one. A value
  // of another kind raises the blob iterator's error; an unsigned value outside
  // the integer range raises EInvalidCast "Invalid class typecast".
  static bool ReadBooleanParameter(const TPhaseParameterKey& AKey, const TPhaseParameterReader& AReader);
  static std::int32_t ReadIntegerParameter(const TPhaseParameterKey& AKey, const TPhaseParameterReader& AReader);
  static std::int32_t ReadIntegerParameter(TProjectDB::TPhaseParameterType AParameterType,
                                           const TPhaseParameterReader& AReader);
  static double ReadDoubleParameter(const TPhaseParameterKey& AKey, const TPhaseParameterReader& AReader);
  static std::uint64_t ReadUnsignedParameter(const TPhaseParameterKey& AKey, const TPhaseParameterReader& AReader);

private:
  // The data of a parameter, kept alive as long as its iterator.
  struct TParameterData {
    std::shared_ptr<TFMDPhaseParameterData> Data;
    std::unique_ptr<TBlobIterator> Iterator;
  };
  struct TTypeHash {
    std::size_t operator()(TProjectDB::TPhaseParameterType AType) const noexcept {
      return static_cast<std::size_t>(AType);
    }
  };

  // Registers a parent (once) and answers its key.
  TParentParameterKey AddParentParameter(TProjectDB::TPhaseParameterType AType, TProjectDB::TCreator ACreator,
                                         std::uint64_t AId);

  TProjectDBFacade_Abstract* FFacade = nullptr;
  TDictionary<TPhaseParameterKey, TParameterData, TPhaseParameterKeyComparer, TPhaseParameterKeyComparer>
      FParameterData;
  TDictionary<TParentParameterKey, std::vector<TPhaseParameterKey>, TParentParameterKeyComparer,
              TParentParameterKeyComparer>
      FChildrenOfParent;
  TDictionary<std::uint64_t, TPhaseParameterKey> FParameterKeyById;
  TDictionary<std::uint64_t, TParentParameterKey> FParentParameterKeyById;
  TDictionary<TProjectDB::TPhaseParameterType, std::vector<TParentParameterKey>, TTypeHash> FParentParameters;
};

}  // namespace qvx
