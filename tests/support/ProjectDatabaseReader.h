// Reads a whole project database through the gateway, as a facade would: every
// walk from the projects down, every BLOB, the derived results and variable
// lists of every entity at every step. Returns the number of rows and BLOBs
// read; failures raise as the gateway raises them.
#pragma once

#include <cstdint>
#include <vector>

#include "projectdb/SQLiteApi_Abstract.h"

namespace qvx::test {

// AFingerprint: when given, a hash of every byte of every block read, in the order read, and of the count of rows
// and blocks: two files that read alike have the same.
inline std::uint64_t ReadWholeProjectDatabase(TSQLiteApi_Abstract& AApi, std::uint64_t* AFingerprint = nullptr) {
  using namespace TProjectDB;
  std::uint64_t items = 0;
  volatile std::uint8_t touched = 0;
  std::uint64_t hash = 14695981039346656037ull;
  // A block is counted and its first and last bytes read (a block shorter than it claims shows under ASan).
  auto blob = [&](const TSQLiteApi_Abstract::TStrategy& AStrategy) {
    ++items;
    if (!AStrategy || AStrategy->Size() == 0) return;
    const auto* bytes = static_cast<const std::uint8_t*>(AStrategy->Data());
    touched = static_cast<std::uint8_t>(touched ^ bytes[0] ^ bytes[AStrategy->Size() - 1]);
    if (AFingerprint)
      for (std::uint64_t i = 0; i < AStrategy->Size(); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  std::vector<TDBId> projects;
  AApi.EnumerateProjects([&](TDBId AId, const TGUID&) { projects.push_back(AId); });
  for (const TDBId project : projects) {
    AApi.EnumerateProjectProperties(
        project, [&](TDBId AId, std::uint64_t, TDBId, TDBId) { blob(AApi.CreateProjectPropertiesDataBLOB(AId)); });
    std::vector<TDBId> steps;
    std::vector<TDBId> phases;
    AApi.EnumeratePhases(project, [&](TDBId AId, std::int32_t, const std::string&, TDBId, TDBId) {
      phases.push_back(AId);
      for (const TDBId type : {ToDatabaseId(phtPreview), ToDatabaseId(phtInitialCondition)})
        AApi.EnumerateAuxiliaryPhases(AId, type, [&](TDBId AAuxiliary, std::int32_t, const std::string&, TDBId, TDBId) {
          phases.push_back(AAuxiliary);
        });
    });
    for (const TDBId phase : phases) {
      AApi.EnumerateSteps(phase, [&](TDBId AId, std::int32_t) { steps.push_back(AId); });
      AApi.EnumeratePhaseParameters(phase, [&](TDBId AId, TDBId, TDBId, TDBId, std::uint64_t, TDBId) {
        blob(AApi.CreatePhaseParameterDataBLOB(AId));
      });
      AApi.EnumerateStagedUserFeaturesOfPhase(
          project, phase, [&](TDBId AFeature, const std::string&, const TGUID&, TDBId, TDBId) {
            TDBId state = NullDBId;
            AApi.GetStagedUserFeaturePhaseStateID(phase, AFeature, state);
            TGUID material;
            bool enabled = false;
            AApi.GetStagedUserFeaturePhaseState(phase, AFeature, material, enabled);
            AApi.EnumerateSUFPhaseParameters(state, [&](TDBId AId, TDBId, TDBId, std::uint64_t, TDBId, TDBId, TDBId) {
              blob(AApi.CreateSUFPhaseParameterDataBLOB(AId));
            });
          });
    }
    AApi.EnumerateMaterials(
        static_cast<std::int64_t>(project), [&](TDBId AId, const std::string&, const TGUID&, std::uint64_t, TDBId) {
          ++items;
          AApi.EnumerateChildMaterials(static_cast<std::int64_t>(AId),
                                       [&](TDBId, const std::string&, const TGUID&, std::uint64_t, TDBId) { ++items; });
          AApi.EnumerateMaterialParameters(AId, [&](std::uint64_t, TDBId, TDBId, TDBId AData) {
            blob(AApi.CreateMaterialParameterDataBLOB(AData));
          });
        });
    std::vector<TDBId> entities;
    AApi.EnumerateMeshes(project, [&](TDBId AMesh, std::int32_t, std::int32_t) {
      blob(AApi.CreateNodeCoordinatesBLOB(AMesh));
      AApi.EnumerateMeshEntities(
          AMesh, [&](TDBId AId, const std::string&, TDBId, TDBId AType, TDBId AApplication, std::uint64_t) {
            entities.push_back(AId);
            std::string description;
            TDBId elementType = 0, method = 0;
            AApi.GetMeshComponentType(AType, description, elementType, method);
            blob(AApi.CreateMeshEntityComponentBLOB(AId));
            if (AApplication == ToDatabaseId(appFullElement)) blob(AApi.GetUniqueNodesOfMeshEntity(AId));
            for (TDBId link = 1; link < ValueCount<TInterconnectivityType>(); ++link)
              AApi.EnumerateConnectedMeshEntities(AId, link, [&](TDBId) { ++items; });
            AApi.EnumerateStagedUserFeaturesOfMeshEntity(
                project, AId, [&](TDBId AFeature, const std::string&, const TGUID&, TDBId, TDBId) {
                  AApi.EnumerateSUFGlobalParameters(
                      AFeature, [&](TDBId AParameter, TDBId, TDBId, std::uint64_t, TDBId, TDBId, TDBId) {
                        blob(AApi.CreateSUFGlobalParameterDataBLOB(AParameter));
                      });
                });
          });
      AApi.EnumerateStagedUserFeaturesOfMesh(AMesh,
                                             [&](TDBId, const std::string&, const TGUID&, TDBId, TDBId) { ++items; });
    });
    for (const TDBId step : steps) {
      AApi.EnumerateStepMeshEntityResults(
          step, [&](TDBId AId, std::uint64_t, TDBId, TDBId AEntity, TDBId AVariable, TDBId ALayout, TDBId) {
            blob(AApi.CreateMeshEntityResultBLOB(AId));
            TDBId resultId = NullDBId;
            auto derived =
                AApi.CreateDerivedResult(AVariable, AEntity, step, ALayout, 1, true, false, true, true, resultId);
            if (derived.HasValue()) blob(derived.GetValue().FDataOwningStrategy);
          });
      AApi.EnumerateStepMeshlessResults(
          step, [&](TDBId AId, std::uint64_t, TDBId, TDBId, TDBId) { blob(AApi.CreateMeshlessResultBLOB(AId)); });
      for (const TDBId entity : entities) {
        items += AApi.GetStoredVariablesOnMeshEntity(entity, step).size();
        items += AApi.GetAvailableVariablesOnMeshEntity(entity, step).size();
      }
    }
  }
  if (AFingerprint) *AFingerprint = (hash ^ items) * 1099511628211ull;
  return items;
}

}  // namespace qvx::test
