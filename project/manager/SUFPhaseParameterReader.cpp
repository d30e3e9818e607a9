/*
 * Loads parameter values from the project database into tables that are looked up by type, and
 * hands them out as typed iterators over the stored bytes. Three readers cover staged user
 * features in a phase, materials and project properties; each fills its table in the constructor
 * and answers later queries from it. Every block passes through MakeParameterIterator, which
 * rejects sizes that do not fit. Each entry keeps the data object next to its iterator, because
 * the iterator reads from it. The node list of a mesh entity is the exception to early loading: it
 * is read at the first request for a nodal offset.
 */
#include "project/manager/SUFPhaseParameterReader.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "projectdb/FMDMaterialParameterData.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDProjectPropertiesData.h"
#include "projectdb/FMDSUFParameterData.h"
#include "projectdb/FMOMaterialParameter.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOProjectProperties.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeatureParameter.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace suf_phase_parameter_reader {

// An ordinal beyond the list of identifiers is given as its number, so an error message can still
// name an unknown stored value: 9 in a list of five gives "9".
template <DatabaseEnum E>
std::string IdentifierOf(E AValue) {
  const auto ordinal = static_cast<std::size_t>(AValue);
  const auto identifiers = IdentifiersOf(AValue);
  if (ordinal < identifiers.size()) return std::string(identifiers[ordinal]);
  return std::to_string(ordinal);
}

// A product of stored counts, saturated: a count that no block can hold
// (INT64_MAX) when it does not fit.
std::int64_t CountProduct(std::initializer_list<std::uint64_t> AFactors) {
  std::uint64_t product = 1;
  for (const std::uint64_t factor : AFactors)
    if (__builtin_mul_overflow(product, factor, &product)) return std::numeric_limits<std::int64_t>::max();
  // A product can fit 64 unsigned bits and still be too large for the signed result: 2^62 × 2 =
  // 2^63 would turn negative, and a negative count means that nothing is to be checked.
  return product > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
             ? std::numeric_limits<std::int64_t>::max()
             : static_cast<std::int64_t>(product);
}

// The values a staged-feature parameter of that layout and component size
// must have on the entity; -1 when the layout fixes no count.
std::int64_t ExpectedValueCount(const TFMOStagedUserFeaturePhaseParameter& AParameter,
                                const TFMOStagedUserFeature& AFeature) {
  const std::uint64_t componentSize = AParameter.ComponentSize();
  if (componentSize == 0) return -1;
  const TFMOMeshEntity* entity = AFeature.MeshEntity();
  // With a component size of 6 on an entity of 10 components with 15 nodes each, the counts are 6
  // for the mesh entity, 60 per element and 900 per node.
  switch (AParameter.DataLayout()) {
    case dlMeshEntity: return CountProduct({componentSize});
    case dlElement: return entity ? CountProduct({componentSize, entity->ComponentCount()}) : -1;
    case dlNodal: {
      const TFMOMeshComponentType* type = entity ? entity->MeshComponentType() : nullptr;
      if (!type) return -1;
      return CountProduct({componentSize, entity->ComponentCount(), type->NodeCount()});
    }
    default: return -1;
  }
}

}  // namespace suf_phase_parameter_reader

using namespace suf_phase_parameter_reader;

TBlobIterator EmptyBlobIterator(TDataLayout ALayout) { return TBlobIterator(nullptr, diUnsignedInt64, ALayout); }

// Builds the iterator after two checks: the block must hold whole values, and their number must
// match AExpectedCount unless that is negative. AContext opens the message of either exception, so
// it should name the item being read.
TBlobIterator MakeParameterIterator(const TDataOwningStrategy* AData, TDataInterpretation AInterpretation,
                                    TDataLayout ALayout, std::int64_t AExpectedCount, const std::string& AContext) {
  const std::uint64_t width = GetDataInterpretationSize(AInterpretation);
  // An interpretation without a width gives an empty iterator and skips both checks; going on
  // would divide by zero in the remainder below.
  if (width == 0) return EmptyBlobIterator(ALayout);
  // Missing data counts as zero bytes, which passes the whole-number test. For values of 8 bytes,
  // 24 bytes pass and 20 raise, since 4 are left over.
  const std::uint64_t size = AData ? AData->Size() : 0;
  if (size % width != 0)
    throw Exception(
        Format("%s holds %d bytes, which is no whole number of values of %d bytes.", {AContext, size, width}));
  TBlobIterator iterator(AData, AInterpretation, ALayout);
  if (AExpectedCount >= 0 && iterator.Count() != AExpectedCount)
    throw Exception(Format("%s holds %d values where its layout %s asks for %d.",
                           {AContext, iterator.Count(), IdentifierOf(ALayout), AExpectedCount}));
  return iterator;
}

// Answers the index of a node's first value, counted in values rather than bytes. Take two
// components of three nodes with the list 4, 5, 6, 5, 6, 7 and 12 values, hence two per node: node
// 6 of element 1 stands at position 4, so its offset is 8.
std::uint64_t FindNodalDataOffset(const TBlobIterator& ANodes, std::uint64_t AComponentCount,
                                  std::uint64_t ANodesPerComponent, const TBlobIterator& AValues,
                                  std::int32_t AElementNr, std::int32_t ANodeNr) {
  // Negative numbers raise, while numbers that are merely too large or absent are answered with
  // NodalDataOffsetNotFound.
  if (AElementNr < 0 || ANodeNr < 0) throw ERangeError("Range check error");
  const auto nodeCount = static_cast<std::uint64_t>(ANodes.Count());
  if (nodeCount == 0) return NodalDataOffsetNotFound;
  const auto element = static_cast<std::uint64_t>(AElementNr);
  if (element >= AComponentCount) return NodalDataOffsetNotFound;
  std::int64_t position = -1;
  // A first position past the list (however large the counts) finds nothing.
  if (ANodesPerComponent > 0 && element <= (nodeCount - 1) / ANodesPerComponent) {
    const std::uint64_t first = element * ANodesPerComponent;
    // Capping the step at nodeCount keeps the sum from wrapping around, and the outer minimum
    // shortens a last block that the list cuts off.
    const std::uint64_t last = std::min(nodeCount, first + std::min(ANodesPerComponent, nodeCount));
    // The search stays within the element's own block because neighbouring elements can share a
    // node number; the first match counts.
    for (std::uint64_t p = first; p < last; ++p)
      if (ANodes.ToUnsigned(static_cast<std::int32_t>(p)) == static_cast<std::uint64_t>(ANodeNr)) {
        position = static_cast<std::int64_t>(p);
        break;
      }
  }
  const auto valuesPerNode = static_cast<std::uint64_t>(AValues.Count()) / nodeCount;
  // The values must divide evenly among the nodes: 13 values for 6 nodes give 2 each, and 2 × 6 is
  // not 13, so no offset is valid.
  if (static_cast<std::uint64_t>(AValues.Count()) != valuesPerNode * nodeCount) return NodalDataOffsetNotFound;
  if (position < 0) return NodalDataOffsetNotFound;
  return static_cast<std::uint64_t>(position) * valuesPerNode;
}

TSUFPhaseParameterReader::TSUFPhaseParameterReader(const TGUID& AGUID, TProjectDBFacade_Abstract* AFacade,
                                                   TFMOPhase* APhase)
    : FFacade(AFacade) {
  // An empty list of types means no filter, so all parameters other than ptNone are read.
  ReadParameters(AGUID, APhase, {});
}

TSUFPhaseParameterReader::TSUFPhaseParameterReader(const TGUID& AGUID, TProjectDBFacade_Abstract* AFacade,
                                                   TFMOPhase* APhase,
                                                   std::initializer_list<TSUFParameterType> AParameterTypes)
    : FFacade(AFacade) {
  ReadParameters(AGUID, APhase, AParameterTypes);
}

void TSUFPhaseParameterReader::ReadParameters(const TGUID& AGUID, TFMOPhase* APhase,
                                              std::initializer_list<TSUFParameterType> AParameterTypes) {
  if (!FFacade) return;
  // The first feature the facade lists for the GUID is used; further ones are ignored.
  for (TFMOStagedUserFeature* feature : FFacade->EnumerateStagedUserFeatures(AGUID)) {
    FStagedUserFeature = feature;
    break;
  }
  if (!FStagedUserFeature) return;
  TFMOStagedUserFeaturePhaseState* state = FFacade->PhaseStateForStagedUserFeature(FStagedUserFeature, APhase);
  if (!state) return;
  // Set as soon as the phase state is found, so a state without parameters is valid too. The
  // returns above leave the table empty, and lookups then yield defaults.
  FIsValid = true;
  FIsEnabled = state->IsEnabled();
  // The number serves the error messages; -1 stands for a null phase.
  const std::int32_t phaseNumber = APhase ? APhase->Number() : -1;
  for (TFMOStagedUserFeaturePhaseParameter* parameter : FFacade->EnumerateSUFPhaseParameters(state)) {
    if (parameter->ParameterType() == ptNone) continue;
    // Filtering comes before the data is created, so a damaged parameter of an unwanted type
    // cannot make the read fail.
    if (AParameterTypes.size() != 0 &&
        std::find(AParameterTypes.begin(), AParameterTypes.end(), parameter->ParameterType()) == AParameterTypes.end())
      continue;
    const std::string context =
        Format("Parameter %s of staged user feature \"%s\" in phase %d",
               {IdentifierOf(parameter->ParameterType()), FStagedUserFeature->Name(), phaseNumber});
    std::shared_ptr<TFMDSUFPhaseParameterData> data;
    try {
      data = FFacade->CreateSUFParameterData(parameter);
    } catch (Exception& e) {
      // The database library's own refusals name only a status code; say which parameter it refused.
      e.SetMessage(context + ": " + e.Message());
      // The exception was caught by reference, so this passes on the same object, with its
      // original type and the extended message.
      throw;
    }
    TBlobIterator iterator =
        MakeParameterIterator(data ? data->DataOwningStrategy() : nullptr, parameter->DataInterpretation(),
                              parameter->DataLayout(), ExpectedValueCount(*parameter, *FStagedUserFeature), context);
    // The creator is part of the key, which lets an input value and a kernel value of the same
    // type and layout stand side by side.
    const TSUFParameterKey key{parameter->ParameterType(), parameter->DataLayout(), parameter->Creator()};
    if (FParameterData.ContainsKey(key))
      throw EListError(
          Format("Duplicates not allowed: staged user feature \"%s\" holds parameter %s (layout %s, "
                 "creator %s) twice in phase %d",
                 {FStagedUserFeature->Name(), IdentifierOf(key.Parameter), IdentifierOf(key.Layout),
                  IdentifierOf(key.Creator), phaseNumber}));
    // Moving the shared pointer leaves the data object where it is, so the iterator built from it
    // above stays valid.
    FParameterData.Add(key, TEntry{std::move(data), iterator});
  }
}

TSUFPhaseParameterReader::~TSUFPhaseParameterReader() = default;

const TSUFPhaseParameterReader::TEntry* TSUFPhaseParameterReader::Find(TSUFParameterType AParameterType,
                                                                       TDataLayout ADataLayout) const {
  // A value made by the kernel takes precedence over the input value of the same type and layout.
  if (const TEntry* entry = FParameterData.Find(TSUFParameterKey{AParameterType, ADataLayout, crKernel})) return entry;
  return FParameterData.Find(TSUFParameterKey{AParameterType, ADataLayout, crInput});
}

bool TSUFPhaseParameterReader::TryGetIterator(TSUFParameterType AParameterType, TDataLayout ADataLayout,
                                              TBlobIterator& AIterator) const {
  if (const TEntry* entry = Find(AParameterType, ADataLayout)) {
    // The copy still reads from the data held by the entry, so use it while the reader lives.
    AIterator = entry->Iterator;
    return true;
  }
  // A miss overwrites the caller's iterator, so no earlier parameter's values remain in it.
  AIterator = EmptyBlobIterator();
  return false;
}

bool TSUFPhaseParameterReader::HasParameter(TSUFParameterType AParameterType, TDataLayout ADataLayout) const {
  return Find(AParameterType, ADataLayout) != nullptr;
}

// Looks at the mesh-entity layout alone and takes the first value. The default covers a missing
// parameter; one that is present but stored in another layout counts as missing.
double TSUFPhaseParameterReader::ReadDouble(TSUFParameterType AParameterType, double ADefault) const {
  const TEntry* entry = Find(AParameterType, dlMeshEntity);
  return entry ? entry->Iterator.ToDouble(0) : ADefault;
}

bool TSUFPhaseParameterReader::ReadBoolean(TSUFParameterType AParameterType, bool ADefault) const {
  const TEntry* entry = Find(AParameterType, dlMeshEntity);
  return entry ? entry->Iterator.ToBoolean(0) : ADefault;
}

std::uint64_t TSUFPhaseParameterReader::ReadUnsigned(TSUFParameterType AParameterType, std::uint64_t ADefault) const {
  const TEntry* entry = Find(AParameterType, dlMeshEntity);
  return entry ? entry->Iterator.ToUnsigned(0) : ADefault;
}

std::uint64_t TSUFPhaseParameterReader::GetNodalDataOffset(const TBlobIterator& AIterator, std::int32_t AElementNr,
                                                           std::int32_t ANodeNr) {
  // Checked here as well, so a negative number raises before the node list is read and even when
  // there is no entity.
  if (AElementNr < 0 || ANodeNr < 0) throw ERangeError("Range check error");
  TFMOMeshEntity* entity = FStagedUserFeature ? FStagedUserFeature->MeshEntity() : nullptr;
  if (!FNodesInitialized) {
    // Set before the read, so the node list is requested at most once per reader, even if that
    // request raises.
    FNodesInitialized = true;
    if (entity && FFacade) {
      std::shared_ptr<TFMDMeshEntityComponentData> data = FFacade->GetMeshEntityComponentData(entity);
      // The expected count of -1 leaves the length open; a list that is too short shows up later
      // as an offset not found.
      FNodes = MakeParameterIterator(data ? data->DataOwningStrategy() : nullptr, diUnsignedInt64, dlNodal, -1,
                                     Format("The node list of mesh entity \"%s\"", {entity->Name()}));
      // Keeps the bytes behind FNodes alive for later calls.
      FNodeData = std::move(data);
    }
  }
  if (!entity) return NodalDataOffsetNotFound;
  const TFMOMeshComponentType* type = entity->MeshComponentType();
  // A missing component type passes 0 nodes per component, which FindNodalDataOffset answers with
  // not found.
  return FindNodalDataOffset(FNodes, entity->ComponentCount(), type ? type->NodeCount() : 0, AIterator, AElementNr,
                             ANodeNr);
}

// Reads all parameters of the material at once; a null facade or material leaves the table empty,
// so each lookup misses.
TMaterialParameterReader::TMaterialParameterReader(TProjectDBFacade_Abstract* AFacade, TFMOMaterial* AMaterial)
    : FFacade(AFacade) {
  if (!FFacade || !AMaterial) return;
  for (TFMOMaterialParameter* parameter : FFacade->EnumerateMaterialParameters(AMaterial)) {
    if (parameter->ParameterType() == mptNone) continue;
    std::shared_ptr<TFMDMaterialParameterData> data = FFacade->CreateMaterialParameterData(parameter);
    // Material parameters have no layout that fixes a count, so the whole-number test is the one
    // that applies.
    TBlobIterator iterator =
        MakeParameterIterator(data ? data->DataOwningStrategy() : nullptr, parameter->DataInterpretation(), dlNone, -1,
                              Format("Material parameter %s", {IdentifierOf(parameter->ParameterType())}));
    // A repeated type replaces the earlier entry, whereas the staged-feature reader raises on a
    // duplicate key.
    FParameterData.AddOrSetValue(parameter->ParameterType(), TEntry{std::move(data), iterator});
  }
}

TMaterialParameterReader::~TMaterialParameterReader() = default;

bool TMaterialParameterReader::TryGetIterator(TMaterialParameterType AParameterKey, TBlobIterator& AIterator) const {
  if (const TEntry* entry = FParameterData.Find(AParameterKey)) {
    AIterator = entry->Iterator;
    return true;
  }
  AIterator = EmptyBlobIterator();
  return false;
}

// Works like the material reader: prNone is skipped, a block with a partial value raises, and the
// last property of a type wins.
TProjectPropertiesDataReader::TProjectPropertiesDataReader(TProjectDBFacade_Abstract* AFacade, TFMOProject* AProject)
    : FFacade(AFacade) {
  if (!FFacade || !AProject) return;
  for (TFMOProjectProperties* property : FFacade->EnumerateProjectProperties(AProject)) {
    if (property->ParameterType() == prNone) continue;
    std::shared_ptr<TFMDProjectPropertiesData> data = FFacade->CreateProjectPropertiesData(property);
    TBlobIterator iterator =
        MakeParameterIterator(data ? data->DataOwningStrategy() : nullptr, property->DataInterpretation(), dlNone, -1,
                              Format("Project property %s", {IdentifierOf(property->ParameterType())}));
    FParameterData.AddOrSetValue(property->ParameterType(), TEntry{std::move(data), iterator});
  }
}

TProjectPropertiesDataReader::~TProjectPropertiesDataReader() = default;

bool TProjectPropertiesDataReader::TryGetIterator(TProjectProperties AParameterKey, TBlobIterator& AIterator) const {
  if (const TEntry* entry = FParameterData.Find(AParameterKey)) {
    AIterator = entry->Iterator;
    return true;
  }
  // Callers that ignore the result still get an empty iterator instead of stale values.
  AIterator = EmptyBlobIterator();
  return false;
}

}  // namespace qvx
