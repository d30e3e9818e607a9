// Two table trees of the model's parts: the configurations of the rigid bodies
// (one row per rigid-body name, sorted by name: reference position, force,
// moment, displacement and rotation) and the parts that take part in a safety
// calculation (a group per structure type with the entities of its soil
// clusters or structure chains, in the order the safety data lists them).
//
//   TRigidBodyConfigurationsBuilder builder(project);
//   std::unique_ptr<TRootTreeNodeInfo> tree = builder.Build();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/tables/InfoTableBuilder.h"

namespace qvx {

class TEntity;
class TEntityRegistry;

class TRigidBodyConfigurationsBuilder : public TInfoTableBuilder {
public:
  explicit TRigidBodyConfigurationsBuilder(TVisualizationProject_Abstract* AProjectManager);

protected:
  // Name, the reference position, force, moment, displacement and rotation per axis.
  void DefineColumns() override;
  // "Rigid body configurations".
  std::string GetTableDescription() override;
  // A heading row, and under it a row per rigid-body name.
  void FillTable(TRootTreeNodeInfo& ARoot) override;

private:
  TDataModel* FDataModelRef = nullptr;                  // not owned
  const TEntityRegistry* FEntityRegistryRef = nullptr;  // not owned
};

class TSafetyDataInfoBuilder : public TInfoTableBuilder {
public:
  using TInfoTableBuilder::TInfoTableBuilder;
  // The entities of the structure type that take part, duplicates kept: for
  // soil the entities of the participating clusters' first elements (the
  // list's range error for a cluster without elements), for the other types
  // those of the first structure of each participating chain.
  std::vector<TEntity*> GetParticipatingEntities(TStructureType AType) const;

protected:
  void DefineColumns() override;
  // "Safety information".
  std::string GetTableDescription() override;
  // A group per structure type with participating parts; none: the root alone.
  void FillTable(TRootTreeNodeInfo& ARoot) override;
};

}  // namespace qvx
