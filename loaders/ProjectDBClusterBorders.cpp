/*
 * Presents the project database facade as the database interface that the cluster border builder
 * reads from. Each mesh entity is wrapped once and the wrapper kept in a map, so the references
 * and pointers handed to the builder stay valid as long as the adapter lives. When the builder
 * passes a wrapper back, it is cast down again to reach the database entity. Element and
 * connection types cross the interface as the database's integer codes and are converted on the
 * way. AddClusterBorder sets up such an adapter for one call and drops it, wrappers included, on
 * return.
 */
#include "loaders/ProjectDBClusterBorders.h"

#include <algorithm>
#include <limits>

#include "model/datamodel/ClusterBorders.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

// The border builder's connection codes are the database's.
static_assert(static_cast<std::int32_t>(ToDatabaseId(icOutwardFaceOf)) ==
              TClusterBorderDatabase::BorderAlongConnection);
static_assert(static_cast<std::int32_t>(ToDatabaseId(icInwardFaceOf)) ==
              TClusterBorderDatabase::BorderAgainstConnection);

namespace project_db_cluster_borders {

TMeshElementType ElementTypeOf(std::int32_t AElementType) { return FromDatabaseId<TMeshElementType>(AElementType); }

// Walks the component data: the connectivity of one element per step.
class TComponentDataIterator : public TClusterBorderDatabase::TConnectivityIterator {
public:
  // FIterator is initialised from FData, not from AData, which is empty after the move; this
  // relies on FData being declared first. Without data the iterator gets a null strategy.
  explicit TComponentDataIterator(std::shared_ptr<TFMDMeshEntityComponentData> AData)
      : FData(std::move(AData)), FIterator(FData ? FData->DataOwningStrategy() : nullptr, diUnsignedInt64, dlNodal) {}
  bool Next(std::vector<std::uint64_t>& ANodeIDs) override { return FIterator.Next(ANodeIDs); }

private:
  std::shared_ptr<TFMDMeshEntityComponentData> FData;  // held while it is walked
  TBlobIterator FIterator;
};

}  // namespace project_db_cluster_borders

using namespace project_db_cluster_borders;

class TProjectDBClusterBorderDatabase::TEntity : public TClusterBorderDatabase::TMeshEntity {
public:
  explicit TEntity(TFMOMeshEntity* AEntity) : FEntity(AEntity) {}
  std::string Name() const override { return FEntity->Name(); }
  std::int32_t ElementType() const override {
    const TFMOMeshComponentType* type = FEntity->MeshComponentType();
    // An entity without a component type reports code 0 here and no nodes in NodeCount.
    return type ? static_cast<std::int32_t>(ToDatabaseId(type->MeshElementType())) : 0;
  }
  std::int32_t NodeCount() const override {
    const TFMOMeshComponentType* type = FEntity->MeshComponentType();
    if (!type) return 0;
    // Clamped in 64 bits before the cast, so that a count above the int32 range does not turn
    // negative.
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(type->NodeCount(), std::numeric_limits<std::int32_t>::max()));
  }
  TFMOMeshEntity* Entity() const { return FEntity; }

private:
  TFMOMeshEntity* FEntity;
};

std::shared_ptr<TFMDMeshEntityComponentData> GetMeshEntityComponentData(TProjectDBFacade_Abstract& AFacade,
                                                                        TFMOMeshEntity* AMeshEntity) {
  return AFacade.GetMeshEntityComponentData(AMeshEntity);
}

TProjectDBClusterBorderDatabase::TProjectDBClusterBorderDatabase(TProjectDBFacade_Abstract& AFacade,
                                                                 TCreateMeshEntityData ACreateMeshEntityData)
    : FFacade(AFacade), FCreateMeshEntityData(std::move(ACreateMeshEntityData)) {}

// Defined here, where TEntity is complete, because destroying the map deletes the entities.
TProjectDBClusterBorderDatabase::~TProjectDBClusterBorderDatabase() = default;

TClusterBorderDatabase::TMeshEntity& TProjectDBClusterBorderDatabase::Entity(TFMOMeshEntity* AMeshEntity) {
  // The lookup inserts a null pointer for a new key, which the next line fills. The wrapper lives
  // on the heap, so its address survives a rehash of the map.
  std::unique_ptr<TEntity>& entity = FEntities[AMeshEntity];
  if (!entity) entity = std::make_unique<TEntity>(AMeshEntity);
  return *entity;
}

std::vector<TClusterBorderDatabase::TMeshEntity*>
TProjectDBClusterBorderDatabase::EnumerateConnectedMeshEntitiesOfTarget(TMeshEntity& AMeshEntity,
                                                                        std::int32_t AConnectionType) {
  // The cast is unchecked: AMeshEntity must be a wrapper that Entity() handed out. The same holds
  // in CreateConnectivityIterator.
  TFMOMeshEntity* target = static_cast<TEntity&>(AMeshEntity).Entity();
  std::vector<TMeshEntity*> entities;
  for (TFMOMeshEntity* entity :
       FFacade.EnumerateConnectedMeshEntitiesOfTarget(target, FromDatabaseId<TInterconnectivityType>(AConnectionType)))
    entities.push_back(&Entity(entity));
  return entities;
}

std::int32_t TProjectDBClusterBorderDatabase::GetDimensionOfElementType(std::int32_t AElementType) {
  return TFEToolboxUtils::GetDimensionOfElementType(ElementTypeOf(AElementType));
}

std::int32_t TProjectDBClusterBorderDatabase::GetNodeCount(std::int32_t AElementType) {
  return static_cast<std::int32_t>(TFEToolboxUtils::GetNodeCount(ElementTypeOf(AElementType)));
}

std::vector<double> TProjectDBClusterBorderDatabase::GetLocalElementNodeCoordinates(std::int32_t AElementType) {
  return TFEToolboxUtils::GetLocalElementNodeCoordinates(ElementTypeOf(AElementType));
}

std::unique_ptr<TClusterBorderDatabase::TConnectivityIterator>
TProjectDBClusterBorderDatabase::CreateConnectivityIterator(TMeshEntity& AMeshEntity) {
  // The function given at construction decides where the connectivity comes from; the iterator
  // shares ownership of what it returns.
  return std::make_unique<TComponentDataIterator>(
      FCreateMeshEntityData(FFacade, static_cast<TEntity&>(AMeshEntity).Entity()));
}

void AddClusterBorder(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AMeshEntity,
                      const TCreateMeshEntityData& ACreateMeshEntityData, TCluster& ACluster) {
  // Must outlive the builder call, since it owns the wrappers the builder works with.
  TProjectDBClusterBorderDatabase database(AFacade, ACreateMeshEntityData);
  TClusterBorderBuilder::AddClusterBorder(database, database.Entity(AMeshEntity), ACluster);
}

}  // namespace qvx
