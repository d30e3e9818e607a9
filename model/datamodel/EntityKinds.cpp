#include "model/datamodel/EntityKinds.h"

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Guid.h"

namespace qvx {

namespace entity_kinds {

std::string Decimal(std::int64_t AValue) { return std::to_string(AValue); }

// "Unknown cluster " and the name, as the run-time library's general exception.
[[noreturn]] void RaiseUnknownCluster(const std::string& AName) { throw Exception("Unknown cluster " + AName); }

std::int32_t ClusterCount(TDataModel* ADataModel) { return ADataModel->Clusters().Count(); }

}  // namespace entity_kinds

using namespace entity_kinds;

// --- soil clusters --------------------------------------------------------------------------------------

std::int32_t TSoilClusterEntity::SoilClusterIndex() {
  TDataModel* model = SharedData()->DataModel();
  if (GetHiddenSetting("USE_NEW_KERNEL") || GetHiddenSetting("MPM_MODE")) {
    const std::string volume = GetParentDescription(this);
    std::int32_t index = -1;
    if (auto mesh = model->TessikMesh()) {
      const std::u16string name = Utf8ToUtf16(volume);
      if (!VistarSucceeded(mesh->GetVolumeIndexByName(name.c_str(), index))) index = -1;
    }
    if (index < 0) RaiseUnknownCluster(volume);
    return index;
  }
  if (model->IsNDMEnabled()) {
    const std::int32_t index = model->Clusters().GetClusterIDByNDM_GUID(StringToGUID(Name())) - 1;
    if (index < 0) RaiseUnknownCluster(Name());
    return index;
  }
  return StrToInt(Ref()) - 1;
}

TCluster* TSoilClusterEntity::ClusterOrNull() {
  const std::int32_t id = SoilClusterID();
  TDataModel* model = SharedData()->DataModel();
  if (id <= 0 || id > ClusterCount(model)) return nullptr;
  return model->Clusters().GetClusterByID(id);
}

TQvxMaterial_Virtual* TSoilClusterEntity::Material() {
  return SharedData()->DataModel()->Clusters().GetClusterByID(SoilClusterID())->Material();
}

TQvxMaterialX_Virtual* TSoilClusterEntity::MaterialX() {
  return SharedData()->DataModel()->Clusters().GetClusterByID(SoilClusterID())->MaterialX();
}

void TSoilClusterEntity::CreateChildren() {
  TDataModel* model = SharedData()->DataModel();
  TCluster* cluster = nullptr;
  if (model->IsNDMEnabled()) cluster = model->Clusters().GetClusterByNDM_GUID(StringToGUID(Name()));
  if (!cluster) cluster = ClusterOrNull();
  if (!cluster) return;
  TEntityRegistry& registry = SharedData()->EntityRegistry();
  const TSoilElemList& elements = cluster->SoilElemList();
  // The elements of a cluster are mostly a run of the model's: the children are then that run of the store,
  // their parents given without their leaves' objects.
  TLeafEntityStore& store = registry.SoilElementStore();
  const std::int32_t count = elements.Count();
  const std::int32_t first = count > 0 ? elements.Items(0)->GlobalID().AsZeroBasedIndex() : 0;
  bool run = count > 0 && ChildList().Count() == 0 && first >= 0 && first <= store.Count() - count;
  for (std::int32_t i = 0; run && i < count; ++i) run = elements.Items(i)->GlobalID().AsZeroBasedIndex() == first + i;
  if (run) {
    ChildList().SetRange(&store, first, count);
    store.AddParentToRange(this, first, count);
    return;
  }
  for (TSoilElem* element : elements) AddChild(registry.GetInternalEntity(element));
}

const TEntityList& TSoilClusterEntity::ChildrenForModelExplorer() {
  TCluster* cluster = ClusterOrNull();
  if (cluster && cluster->SoilElemList().Count() > 0 && cluster->SoilElemList().Items(0)->IsMPM())
    return EmptyEntityList();
  return Children();
}

// --- soil elements, nodes, stress points -------------------------------------------------------------------

bool TSoilElemEntityAdapter::IsActiveAt(const TLeafEntityStore& AStore, std::int32_t APosition) {
  return AStore.SharedData()->DataModel()->SoilElementList().Items(APosition)->IsActive();
}

TSoilElem* TSoilElemEntityAdapter::Adaptee() const {
  return SharedData()->DataModel()->SoilElementList().Items(Position());
}
std::string TSoilElemEntityAdapter::Caption() { return TranslateText("Soil element") + " " + Ref(); }
std::string TSoilElemEntityAdapter::Ref() { return Decimal(Adaptee()->GlobalID().AsOneBasedIndex()); }
bool TSoilElemEntityAdapter::IsActive() { return Adaptee()->IsActive(); }

TQvxMaterial_Virtual* TSoilElemEntityAdapter::Material() {
  TCluster* cluster = Adaptee()->Cluster();
  return cluster ? cluster->Material() : nullptr;
}

TQvxMaterialX_Virtual* TSoilElemEntityAdapter::MaterialX() {
  TCluster* cluster = Adaptee()->Cluster();
  return cluster ? cluster->MaterialX() : nullptr;
}

TNode TNodeEntityAdapter::Adaptee() const { return SharedData()->DataModel()->Nodes().Items(Position()); }
std::string TNodeEntityAdapter::Caption() { return TranslateText("Node") + " " + Ref(); }
std::string TNodeEntityAdapter::Ref() { return Decimal(Adaptee().ID()); }

TStressPoint* TStressPointEntityAdapter::Adaptee() const {
  return SharedData()->DataModel()->StressPoints().Items(Position());
}
std::string TStressPointEntityAdapter::Caption() { return TranslateText("Stress point") + " " + Ref(); }
std::string TStressPointEntityAdapter::Ref() { return Decimal(Adaptee()->ID()); }

TStressPoint* TStructureStressPointEntityAdapter::Adaptee() const {
  return Store()->StructurePoints()[static_cast<std::size_t>(Position())].second;
}
TStructure* TStructureStressPointEntityAdapter::Structure() const {
  return Store()->StructurePoints()[static_cast<std::size_t>(Position())].first;
}
std::string TStructureStressPointEntityAdapter::Description() {
  return TranslateText("Structure stress point") + " " + Ref();
}
std::string TStructureStressPointEntityAdapter::CreateName() {
  return "Structure stress point-" + Decimal(Structure()->GlobalID()) + "-" + Ref();
}

// --- groups -----------------------------------------------------------------------------------------------

std::string TNodeGroupEntity::Caption() { return TranslateText("Nodes"); }

void TNodeGroupEntity::CreateChildren() {
  TLeafEntityStore& store = SharedData()->EntityRegistry().NodeStore();
  const std::int32_t count = SharedData()->DataModel()->Nodes().Count();
  ChildList().SetRange(&store, 0, count);
  store.AddParentToFirst(this, count);
}

std::string TStressPointGroupEntity::Caption() { return TranslateText("Stress points"); }

void TStressPointGroupEntity::CreateChildren() {
  TEntityRegistry& registry = SharedData()->EntityRegistry();
  TLeafEntityStore& soil = registry.StressPointStore();
  const std::int32_t count = SharedData()->DataModel()->StressPoints().Count();
  ChildList().SetRange(&soil, 0, count);
  soil.AddParentToFirst(this, count);
  for (TStructure* structure : SharedData()->DataModel()->StructureList())
    for (TStructureStressPoint* point : structure->StressPoints()) AddChild(registry.GetInternalEntity(point));
}

std::string TMaterialGroupEntity::Caption() { return TranslateText("Materials"); }

void TMaterialGroupEntity::CreateChildren() {
  TDataModel* model = SharedData()->DataModel();
  if (UseLegacyMaterials()) {
    if (TQvxMaterialList_Virtual* list = model->MaterialList())
      for (std::int32_t i = 0; i < list->Count(); ++i)
        AddChild(SharedData()->New<TMaterialEntityAdapter>(list->GetMaterial(i), SharedData()));
    return;
  }
  if (TQvxMaterialXList_Virtual* list = model->MaterialXList())
    for (std::int32_t i = 0; i < list->Count(); ++i)
      AddChild(SharedData()->New<TMaterialXEntityAdapter>(list->GetMaterialX(i), SharedData()));
}

// --- materials ----------------------------------------------------------------------------------------------

template <class T>
std::string TMaterialEntityAdapter_Virtual<T>::Caption() {
  return TranslateText("Material") + " " + this->Ref();
}

template class TMaterialEntityAdapter_Virtual<TQvxMaterial_Virtual>;
template class TMaterialEntityAdapter_Virtual<TQvxMaterialX_Virtual>;

std::string TMaterialEntityAdapter::Ref() { return Adaptee()->Name(); }
std::string TMaterialEntityAdapter::CreateName() { return Adaptee()->GetMaterialTypeName() + "-" + Adaptee()->Name(); }

void TMaterialEntityAdapter::PostProcessChildren() {
  if (const auto* users = SharedData()->EntityRegistry().GetEntitiesForMaterial(Adaptee()))
    for (TEntity* user : std::vector<TEntity*>(*users)) AddChild(user);
}

std::string TMaterialXEntityAdapter::Ref() { return Adaptee()->Name(); }
std::string TMaterialXEntityAdapter::CreateName() {
  return Adaptee()->GetMaterialXTypeName() + "-" + Adaptee()->Name();
}

void TMaterialXEntityAdapter::PostProcessChildren() {
  if (const auto* users = SharedData()->EntityRegistry().GetEntitiesForMaterialX(Adaptee()))
    for (TEntity* user : std::vector<TEntity*>(*users)) AddChild(user);
}

// --- material points ---------------------------------------------------------------------------------------------

std::string TMPMClusterGroupEntity::Description() { return TranslateText("Clusters with material points"); }

void TMPMClusterGroupEntity::PostProcessChildren() {
  TEntityCollection::PostProcessChildren();
  auto mesh = SharedData()->DataModel()->TessikMesh();
  if (!mesh) return;
  std::vector<TSoilClusterEntity*> clusters;
  SharedData()->EntityRegistry().ForEachEntityOfClass<TSoilClusterEntity>(
      [&](TSoilClusterEntity* AEntity) { clusters.push_back(AEntity); });
  for (TSoilClusterEntity* cluster : clusters) {
    std::uint64_t count = 0;
    const std::int32_t index = cluster->SoilClusterIndex();
    if (index >= 0 && VistarSucceeded(mesh->GetClusterMaterialPointCount(static_cast<std::uint64_t>(index), count)) &&
        count != 0)
      AddChild(cluster);
  }
}

}  // namespace qvx
