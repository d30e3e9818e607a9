// The borders of plane soil clusters read from a project database: the data
// model's border builder over the project-database facade, the element
// topology of the facade's toolbox and the entities' component data.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "model/datamodel/ClusterBordersDatabase.h"

namespace qvx {

class TCluster;
class TFMDMeshEntityComponentData;
class TFMOMeshEntity;
class TProjectDBFacade_Abstract;

// Yields the component data (element connectivity) of a mesh entity.
using TCreateMeshEntityData =
    std::function<std::shared_ptr<TFMDMeshEntityComponentData>(TProjectDBFacade_Abstract&, TFMOMeshEntity*)>;

// The component data the facade holds for the entity, or new ones.
std::shared_ptr<TFMDMeshEntityComponentData> GetMeshEntityComponentData(TProjectDBFacade_Abstract& AFacade,
                                                                        TFMOMeshEntity* AMeshEntity);

class TProjectDBClusterBorderDatabase : public TClusterBorderDatabase {
public:
  // The facade is not owned; ACreateMeshEntityData is held for the object's life.
  explicit TProjectDBClusterBorderDatabase(TProjectDBFacade_Abstract& AFacade,
                                           TCreateMeshEntityData ACreateMeshEntityData = GetMeshEntityComponentData);
  ~TProjectDBClusterBorderDatabase() override;
  TProjectDBClusterBorderDatabase(const TProjectDBClusterBorderDatabase&) = delete;
  TProjectDBClusterBorderDatabase& operator=(const TProjectDBClusterBorderDatabase&) = delete;

  // The entity as this object hands it out (made on first request).
  TMeshEntity& Entity(TFMOMeshEntity* AMeshEntity);

  std::vector<TMeshEntity*> EnumerateConnectedMeshEntitiesOfTarget(TMeshEntity& AMeshEntity,
                                                                   std::int32_t AConnectionType) override;
  std::int32_t GetDimensionOfElementType(std::int32_t AElementType) override;
  std::int32_t GetNodeCount(std::int32_t AElementType) override;
  std::vector<double> GetLocalElementNodeCoordinates(std::int32_t AElementType) override;
  std::unique_ptr<TConnectivityIterator> CreateConnectivityIterator(TMeshEntity& AMeshEntity) override;

private:
  class TEntity;
  TProjectDBFacade_Abstract& FFacade;
  TCreateMeshEntityData FCreateMeshEntityData;
  std::unordered_map<const TFMOMeshEntity*, std::unique_ptr<TEntity>> FEntities;
};

// Builds the border of the cluster of a plane model from the one-dimensional
// entities connected to AMeshEntity and appends it to the cluster's
// connectivity (TClusterBorderBuilder::AddClusterBorder).
void AddClusterBorder(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AMeshEntity,
                      const TCreateMeshEntityData& ACreateMeshEntityData, TCluster& ACluster);

}  // namespace qvx
