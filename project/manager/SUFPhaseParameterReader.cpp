#include "project/manager/SUFPhaseParameterReader.h"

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

template <DatabaseEnum E>
std::string IdentifierOf(E AValue) {
  const auto ordinal = static_cast<std::size_t>(AValue);
  const auto identifiers = IdentifiersOf(AValue);
  if (ordinal < identifiers.size()) return std::string(identifiers[ordinal]);
  return std::to_string(ordinal);
}

// An iterator over the data, or an empty one for an interpretation without
// values (diNone) or without data. AContext names the parameter in the error
// raised for a block that is no whole number of values.
TBlobIterator MakeIterator(const TDataOwningStrategy* AData, TDataInterpretation AInterpretation, TDataLayout ALayout,
                           const std::string& AContext) {
  const std::uint64_t width = GetDataInterpretationSize(AInterpretation);
  if (width == 0) return EmptyBlobIterator(ALayout);
  const std::uint64_t size = AData ? AData->Size() : 0;
  if (size % width != 0)
    throw Exception(
        Format("%s holds %d bytes, which is no whole number of values of %d bytes.", {AContext, size, width}));
  return TBlobIterator(AData, AInterpretation, ALayout);
}

// The values a staged-feature parameter of that layout and component size
// must have on the entity; -1 when the layout fixes no count.
std::int64_t ExpectedValueCount(const TFMOStagedUserFeaturePhaseParameter& AParameter,
                                const TFMOStagedUserFeature& AFeature) {
  const std::uint64_t componentSize = AParameter.ComponentSize();
  if (componentSize == 0) return -1;
  const TFMOMeshEntity* entity = AFeature.MeshEntity();
  switch (AParameter.DataLayout()) {
    case dlMeshEntity: return static_cast<std::int64_t>(componentSize);
    case dlElement: return entity ? static_cast<std::int64_t>(componentSize * entity->ComponentCount()) : -1;
    case dlNodal: {
      const TFMOMeshComponentType* type = entity ? entity->MeshComponentType() : nullptr;
      if (!type) return -1;
      return static_cast<std::int64_t>(componentSize * entity->ComponentCount() * type->NodeCount());
    }
    default: return -1;
  }
}

}  // namespace suf_phase_parameter_reader

using namespace suf_phase_parameter_reader;

TBlobIterator EmptyBlobIterator(TDataLayout ALayout) { return TBlobIterator(nullptr, diUnsignedInt64, ALayout); }

TSUFPhaseParameterReader::TSUFPhaseParameterReader(const TGUID& AGUID, TProjectDBFacade_Abstract* AFacade,
                                                   TFMOPhase* APhase)
    : FFacade(AFacade) {
  if (!FFacade) return;
  for (TFMOStagedUserFeature* feature : FFacade->EnumerateStagedUserFeatures(AGUID)) {
    FStagedUserFeature = feature;
    break;
  }
  if (!FStagedUserFeature) return;
  TFMOStagedUserFeaturePhaseState* state = FFacade->PhaseStateForStagedUserFeature(FStagedUserFeature, APhase);
  if (!state) return;
  FIsValid = true;
  FIsEnabled = state->IsEnabled();
  const std::int32_t phaseNumber = APhase ? APhase->Number() : -1;
  for (TFMOStagedUserFeaturePhaseParameter* parameter : FFacade->EnumerateSUFPhaseParameters(state)) {
    if (parameter->ParameterType() == ptNone) continue;
    const std::string context =
        Format("Parameter %s of staged user feature \"%s\" in phase %d",
               {IdentifierOf(parameter->ParameterType()), FStagedUserFeature->Name(), phaseNumber});
    std::shared_ptr<TFMDSUFPhaseParameterData> data = FFacade->CreateSUFParameterData(parameter);
    TBlobIterator iterator = MakeIterator(data ? data->DataOwningStrategy() : nullptr, parameter->DataInterpretation(),
                                          parameter->DataLayout(), context);
    const std::int64_t expected = ExpectedValueCount(*parameter, *FStagedUserFeature);
    if (expected >= 0 && GetDataInterpretationSize(parameter->DataInterpretation()) != 0 &&
        iterator.Count() != expected)
      throw Exception(Format("%s holds %d values where its layout %s asks for %d.",
                             {context, iterator.Count(), IdentifierOf(parameter->DataLayout()), expected}));
    const TSUFParameterKey key{parameter->ParameterType(), parameter->DataLayout(), parameter->Creator()};
    if (FParameterData.ContainsKey(key))
      throw EListError(
          Format("Duplicates not allowed: staged user feature \"%s\" holds parameter %s (layout %s, "
                 "creator %s) twice in phase %d",
                 {FStagedUserFeature->Name(), IdentifierOf(key.Parameter), IdentifierOf(key.Layout),
                  IdentifierOf(key.Creator), phaseNumber}));
    FParameterData.Add(key, TEntry{std::move(data), iterator});
  }
}

TSUFPhaseParameterReader::~TSUFPhaseParameterReader() = default;

const TSUFPhaseParameterReader::TEntry* TSUFPhaseParameterReader::Find(TSUFParameterType AParameterType,
                                                                       TDataLayout ADataLayout) const {
  if (const TEntry* entry = FParameterData.Find(TSUFParameterKey{AParameterType, ADataLayout, crKernel})) return entry;
  return FParameterData.Find(TSUFParameterKey{AParameterType, ADataLayout, crInput});
}

bool TSUFPhaseParameterReader::TryGetIterator(TSUFParameterType AParameterType, TDataLayout ADataLayout,
                                              TBlobIterator& AIterator) const {
  if (const TEntry* entry = Find(AParameterType, ADataLayout)) {
    AIterator = entry->Iterator;
    return true;
  }
  AIterator = EmptyBlobIterator();
  return false;
}

bool TSUFPhaseParameterReader::HasParameter(TSUFParameterType AParameterType, TDataLayout ADataLayout) const {
  return Find(AParameterType, ADataLayout) != nullptr;
}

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
  if (AElementNr < 0 || ANodeNr < 0) throw ERangeError("Range check error");
  TFMOMeshEntity* entity = FStagedUserFeature ? FStagedUserFeature->MeshEntity() : nullptr;
  if (!FNodesInitialized) {
    FNodesInitialized = true;
    if (entity && FFacade) {
      std::shared_ptr<TFMDMeshEntityComponentData> data = FFacade->GetMeshEntityComponentData(entity);
      FNodes = MakeIterator(data ? data->DataOwningStrategy() : nullptr, diUnsignedInt64, dlNodal,
                            Format("The node list of mesh entity \"%s\"", {entity->Name()}));
      FNodeData = std::move(data);
    }
  }
  const std::int64_t nodeCount = FNodes.Count();
  if (!entity || nodeCount == 0) return NodalDataOffsetNotFound;
  const TFMOMeshComponentType* type = entity->MeshComponentType();
  const std::int64_t perComponent = type ? static_cast<std::int64_t>(type->NodeCount()) : 0;
  if (static_cast<std::uint64_t>(AElementNr) >= entity->ComponentCount()) return NodalDataOffsetNotFound;
  std::int64_t position = -1;
  const std::int64_t first = static_cast<std::int64_t>(AElementNr) * perComponent;
  for (std::int64_t p = first; p < first + perComponent && p < nodeCount; ++p)
    if (FNodes.ToUnsigned(static_cast<std::int32_t>(p)) == static_cast<std::uint64_t>(ANodeNr)) {
      position = p;
      break;
    }
  const std::int64_t valuesPerNode = AIterator.Count() / nodeCount;
  if (AIterator.Count() != valuesPerNode * nodeCount) return NodalDataOffsetNotFound;
  if (position < 0) return NodalDataOffsetNotFound;
  return static_cast<std::uint64_t>(position * valuesPerNode);
}

TMaterialParameterReader::TMaterialParameterReader(TProjectDBFacade_Abstract* AFacade, TFMOMaterial* AMaterial)
    : FFacade(AFacade) {
  if (!FFacade || !AMaterial) return;
  for (TFMOMaterialParameter* parameter : FFacade->EnumerateMaterialParameters(AMaterial)) {
    if (parameter->ParameterType() == mptNone) continue;
    std::shared_ptr<TFMDMaterialParameterData> data = FFacade->CreateMaterialParameterData(parameter);
    TBlobIterator iterator =
        MakeIterator(data ? data->DataOwningStrategy() : nullptr, parameter->DataInterpretation(), dlNone,
                     Format("Material parameter %s", {IdentifierOf(parameter->ParameterType())}));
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

TProjectPropertiesDataReader::TProjectPropertiesDataReader(TProjectDBFacade_Abstract* AFacade, TFMOProject* AProject)
    : FFacade(AFacade) {
  if (!FFacade || !AProject) return;
  for (TFMOProjectProperties* property : FFacade->EnumerateProjectProperties(AProject)) {
    if (property->ParameterType() == prNone) continue;
    std::shared_ptr<TFMDProjectPropertiesData> data = FFacade->CreateProjectPropertiesData(property);
    TBlobIterator iterator =
        MakeIterator(data ? data->DataOwningStrategy() : nullptr, property->DataInterpretation(), dlNone,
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
  AIterator = EmptyBlobIterator();
  return false;
}

}  // namespace qvx
