// Keyed access to the BLOB-stored parameter values of the project database:
// the phase parameters of one staged user feature in one phase, the parameters
// of one material and the properties of one project. Each reader indexes the
// facade's BLOB data objects by key when it is made and hands out iterators
// that read them in place; the facade owns the data, the readers keep it alive
// while they live.
//
// Every parameter's BLOB is checked when its iterator is made: it must hold a
// whole number of values of its interpretation and, for a staged-feature
// parameter with a component size, exactly the values its layout asks for, so
// that a damaged database is reported by name and never read past its end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Guid.h"
#include "runtime/Dictionary.h"
#include "runtime/Object.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TDBFacadeManagedData;
class TFMOMaterial;
class TFMOPhase;
class TFMOProject;
class TFMOStagedUserFeature;
class TProjectDBFacade_Abstract;

// The position GetNodalDataOffset gives when there is none.
inline constexpr std::uint64_t NodalDataOffsetNotFound = ~std::uint64_t{0};

struct TSUFParameterKey {
  TProjectDB::TSUFParameterType Parameter = TProjectDB::ptNone;
  TProjectDB::TDataLayout Layout = TProjectDB::dlNone;
  TProjectDB::TCreator Creator = TProjectDB::crNone;
  bool operator==(const TSUFParameterKey&) const = default;
};

struct TSUFParameterKeyHash {
  std::size_t operator()(const TSUFParameterKey& AKey) const noexcept {
    return static_cast<std::size_t>(AKey.Parameter) | (static_cast<std::size_t>(AKey.Layout) << 8) |
           (static_cast<std::size_t>(AKey.Creator) << 16);
  }
};

// An iterator that reads nothing: no data owner, count 0.
TBlobIterator EmptyBlobIterator(TProjectDB::TDataLayout ALayout = TProjectDB::dlNone);

// The iterator over a parameter's block: empty for an interpretation without
// values (diNone). Raises Exception "<AContext> holds %d bytes, which is no
// whole number of values of %d bytes." or, when AExpectedCount is not
// negative, "<AContext> holds %d values where its layout %s asks for %d.".
TBlobIterator MakeParameterIterator(const TDataOwningStrategy* AData, TProjectDB::TDataInterpretation AInterpretation,
                                    TProjectDB::TDataLayout ALayout, std::int64_t AExpectedCount,
                                    const std::string& AContext);

// The position within AValues of the first value of node ANodeNr of component
// AElementNr, over a node list of AComponentCount components of
// ANodesPerComponent nodes each (ANodes, read as unsigned); NodalDataOffsetNotFound
// when there is none (see TSUFPhaseParameterReader::GetNodalDataOffset).
std::uint64_t FindNodalDataOffset(const TBlobIterator& ANodes, std::uint64_t AComponentCount,
                                  std::uint64_t ANodesPerComponent, const TBlobIterator& AValues,
                                  std::int32_t AElementNr, std::int32_t ANodeNr);

class TSUFPhaseParameterReader : public TObject {
public:
  // The reader of the first staged user feature with identification AGUID, in
  // APhase. Without such a feature or without its state in the phase the reader
  // is not valid and empty. A second parameter of one key raises EListError
  // "Duplicates not allowed: ..." naming the feature and the key; a BLOB that
  // does not hold the parameter's values raises Exception naming the feature,
  // the parameter type and the phase. The facade must outlive the reader.
  TSUFPhaseParameterReader(const TGUID& AGUID, TProjectDBFacade_Abstract* AFacade, TFMOPhase* APhase);
  // The same over the parameters of the listed types only: the others count as
  // absent and their BLOBs are not read (for callers that ask one value of many features).
  TSUFPhaseParameterReader(const TGUID& AGUID, TProjectDBFacade_Abstract* AFacade, TFMOPhase* APhase,
                           std::initializer_list<TProjectDB::TSUFParameterType> AParameterTypes);
  ~TSUFPhaseParameterReader() override;
  TSUFPhaseParameterReader(const TSUFPhaseParameterReader&) = delete;
  TSUFPhaseParameterReader& operator=(const TSUFPhaseParameterReader&) = delete;
  std::string ClassName() const override { return "TSUFPhaseParameterReader"; }

  bool IsValid() const { return FIsValid; }
  bool IsEnabled() const { return FIsEnabled; }
  TFMOStagedUserFeature* StagedUserFeature() const { return FStagedUserFeature; }

  // The kernel's value of the type and layout, else the input program's; false
  // and an empty iterator when neither is there.
  bool TryGetIterator(TProjectDB::TSUFParameterType AParameterType, TProjectDB::TDataLayout ADataLayout,
                      TBlobIterator& AIterator) const;
  bool HasParameter(TProjectDB::TSUFParameterType AParameterType, TProjectDB::TDataLayout ADataLayout) const;

  // The position within AIterator's values of the first value of node ANodeNr
  // of component AElementNr of the feature's mesh entity; NodalDataOffsetNotFound
  // when the node is not one of the component's, the component does not exist,
  // the entity has no node data, or the values are not the same number per node.
  // ERangeError for a negative argument.
  std::uint64_t GetNodalDataOffset(const TBlobIterator& AIterator, std::int32_t AElementNr, std::int32_t ANodeNr);

  // Helpers for scalar parameters (layout dlMeshEntity, value 0): the value, or
  // the default when the parameter is absent.
  double ReadDouble(TProjectDB::TSUFParameterType AParameterType, double ADefault = 0.0) const;
  bool ReadBoolean(TProjectDB::TSUFParameterType AParameterType, bool ADefault = false) const;
  std::uint64_t ReadUnsigned(TProjectDB::TSUFParameterType AParameterType, std::uint64_t ADefault) const;

private:
  struct TEntry {
    std::shared_ptr<TDBFacadeManagedData> Data;
    TBlobIterator Iterator;
  };
  const TEntry* Find(TProjectDB::TSUFParameterType AParameterType, TProjectDB::TDataLayout ADataLayout) const;
  // Reads the parameters of the types in AParameterTypes, or all of them when it is empty.
  void ReadParameters(const TGUID& AGUID, TFMOPhase* APhase,
                      std::initializer_list<TProjectDB::TSUFParameterType> AParameterTypes);

  TDictionary<TSUFParameterKey, TEntry, TSUFParameterKeyHash> FParameterData;
  bool FIsValid = false;
  bool FIsEnabled = false;
  TFMOStagedUserFeature* FStagedUserFeature = nullptr;
  std::shared_ptr<TDBFacadeManagedData> FNodeData;
  TBlobIterator FNodes = EmptyBlobIterator(TProjectDB::dlNodal);
  bool FNodesInitialized = false;
  TProjectDBFacade_Abstract* FFacade = nullptr;
};

class TMaterialParameterReader : public TObject {
public:
  // The later of two parameters of one type replaces the earlier.
  TMaterialParameterReader(TProjectDBFacade_Abstract* AFacade, TFMOMaterial* AMaterial);
  ~TMaterialParameterReader() override;
  std::string ClassName() const override { return "TMaterialParameterReader"; }
  bool TryGetIterator(TProjectDB::TMaterialParameterType AParameterKey, TBlobIterator& AIterator) const;

private:
  struct TEntry {
    std::shared_ptr<TDBFacadeManagedData> Data;
    TBlobIterator Iterator;
  };
  TProjectDBFacade_Abstract* FFacade = nullptr;
  TDictionary<TProjectDB::TMaterialParameterType, TEntry> FParameterData;
};

class TProjectPropertiesDataReader : public TObject {
public:
  // The later of two properties of one type replaces the earlier.
  TProjectPropertiesDataReader(TProjectDBFacade_Abstract* AFacade, TFMOProject* AProject);
  ~TProjectPropertiesDataReader() override;
  std::string ClassName() const override { return "TProjectPropertiesDataReader"; }
  bool TryGetIterator(TProjectDB::TProjectProperties AParameterKey, TBlobIterator& AIterator) const;

private:
  struct TEntry {
    std::shared_ptr<TDBFacadeManagedData> Data;
    TBlobIterator Iterator;
  };
  TProjectDBFacade_Abstract* FFacade = nullptr;
  TDictionary<TProjectDB::TProjectProperties, TEntry> FParameterData;
};

}  // namespace qvx
