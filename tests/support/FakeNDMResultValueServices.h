// Result-value services of the database result providers that answer from
// memory: per element GUID a mesh entity, per (mesh entity, variable, global
// index) the stored values; every question and every recorded outcome is kept
// for the test to look at. Installed for the life of the object.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "loaders/resultfiles/NDMResultValueServices.h"
#include "runtime/Exceptions.h"

namespace qvx::test {

class TFakeNDMResultValueServices : public INDMResultValueServices {
public:
  struct TStored {
    std::vector<double> Values;
    std::int32_t ActualSize = 0;
  };
  struct TOutcome {
    std::string Code;  // "NoMappedVariable" or "NoMeshEntityFound"
    std::string Info;
  };

  bool UseDatabase = true;
  bool DatabaseAssigned = true;
  std::vector<TMappedVariableQuery> Queries;
  std::vector<TOutcome> Outcomes;

  TFakeNDMResultValueServices() : FPrevious(SetNDMResultValueServices(this)) {}
  ~TFakeNDMResultValueServices() override { SetNDMResultValueServices(FPrevious); }
  TFakeNDMResultValueServices(const TFakeNDMResultValueServices&) = delete;
  TFakeNDMResultValueServices& operator=(const TFakeNDMResultValueServices&) = delete;

  // The mesh entity of the element with the GUID (an address the providers
  // only pass on, never follow).
  TFMOMeshEntity* AddEntity(const TGUID& AGUID) {
    if (FEntities.size() >= sizeof(FEntityTokens)) throw Exception("TFakeNDMResultValueServices: too many entities");
    auto* entity = reinterpret_cast<TFMOMeshEntity*>(&FEntityTokens[FEntities.size()]);
    FEntities[AGUID.ToBytes()] = entity;
    return entity;
  }
  void Store(TFMOMeshEntity* AEntity, TProjectDB::TResultVariable AVariable, std::int32_t AGlobalIndex,
             std::vector<double> AValues, std::int32_t AActualSize) {
    FStored[{AEntity, AVariable, AGlobalIndex}] = {std::move(AValues), AActualSize};
  }

  bool UseNDMDatabaseForResults() const override { return UseDatabase; }
  void RecordNoMappedVariable() override { Outcomes.push_back({"NoMappedVariable", ""}); }
  void RecordNoMeshEntityFound(const std::string& AInfo) override { Outcomes.push_back({"NoMeshEntityFound", AInfo}); }
  TFMOMeshEntity* FindMeshEntity(const TGUID& AGUID) override {
    if (!DatabaseAssigned) throw Exception("Fatal error: Trying to get result without an assigned database");
    const auto it = FEntities.find(AGUID.ToBytes());
    return it == FEntities.end() ? nullptr : it->second;
  }
  TOptional<std::vector<double>> GetResultDataFor(const TMappedVariableQuery& AQuery,
                                                  std::int32_t& AActualSize) override {
    Queries.push_back(AQuery);
    const auto it = FStored.find({AQuery.MeshEntity, AQuery.MappedVariable.ResultVariable, AQuery.GlobalResultIndex});
    AActualSize = 0;
    if (it == FStored.end()) return {};
    AActualSize = it->second.ActualSize;
    return it->second.Values;
  }

private:
  INDMResultValueServices* FPrevious = nullptr;
  std::map<std::array<std::uint8_t, 16>, TFMOMeshEntity*> FEntities;
  std::map<std::tuple<TFMOMeshEntity*, TProjectDB::TResultVariable, std::int32_t>, TStored> FStored;
  alignas(16) char FEntityTokens[64] = {};
};

}  // namespace qvx::test
