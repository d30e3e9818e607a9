// Proxies that make the entity hierarchy available to the command language and
// the property views, which work on named observable objects: a proxy of one
// entity (object type "Entity") hands out proxies of the entity's children by
// index; collection proxies over the data model's nodes, stress points and soil
// elements (object type "EntityCollection") hand out proxies of the entity of
// any node, stress point or soil element by index. Proxies of soil clusters,
// structure chains, structures and soil elements publish their material as the
// read-only property "Material".
//
// Proxies are objects of the project's object manager, named after their
// entity (see EntityObjectName). A proxy owns the proxies it created and frees
// them with itself; a child proxy that another proxy made first under the same
// name is shared, not owned. A proxy holds its entity by reference: when the
// entity model rebuilds its hierarchy, the proxies are made anew.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/QvxPtr.h"
#include "objects/QvxObservableObject.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TEntity;
class TEntityProxy;
class TStructure;

// The object name of an entity: its description; a description ending in a
// blank and an integer is numbered under its first parent (blanks become "_",
// prefixed with the parent's object name and "_"; without a parent, no
// prefix); any other is written in Pascal case. A result that is no valid
// object name is made one.
std::string EntityObjectName(TEntity* AEntity);

class TEntityProxyBase : public TQvxObservableObject {
  QVX_METACLASS(TEntityProxyBase, TQvxObservableObject)

public:
  // The base has no items.
  virtual std::int32_t Count() { return 0; }
  // The proxy of the item at AIndex; null outside 0 .. Count - 1.
  virtual TEntityProxy* GetEntity(std::int32_t AIndex) { return nullptr; }
};

class TEntityProxy : public TEntityProxyBase {
  QVX_METACLASS(TEntityProxy, TEntityProxyBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Entity"; }

  // A proxy of AEntity in AObjectManager: its identity is the entity's name
  // when that is a GUID (with or without braces), and its name the entity's object name.
  static QvxPtr<TEntityProxy> Create(TQvxObjectManager* AObjectManager, TEntity* AEntity);

  TEntity* Entity() const { return FEntity; }
  // The number of the entity's children.
  std::int32_t Count() override;
  // The proxy of the child at AIndex: the one made before for that index; else
  // an object of the manager already named like the child (shared, not
  // remembered; EInvalidCast when it is no entity proxy); else a new plain
  // proxy, made inside an undo snapshot and owned by this one.
  TEntityProxy* GetEntity(std::int32_t AIndex) override;
  // The structures below the entity (of one type), as the registry lists them.
  std::vector<TStructure*> CreateStructureList() const;
  std::vector<TStructure*> CreateStructureListOfType(TStructureType AStructureType) const;
  TStructureType StructureType() const;

protected:
  void _Destroy() override;
  // Stores the entity, takes its identity and name.
  virtual void AssignEntity(TEntity* AEntity);

private:
  TEntity* FEntity = nullptr;
  std::map<std::int32_t, QvxPtr<TEntityProxy>> FCreatedProxies;
};

// The common class of the classic materials (ALegacy) or of the framework's, which the property "Material"
// of the proxies below holds; the material subsystem's start gives them (null: the property holds none).
void SetEntityMaterialClass(bool ALegacy, const TQvxObjectClass* AClass);

// A proxy with the read-only property "Material": the entity's classic
// material with the hidden setting USE_LEGACY_MATERIALS on, else its framework material.
class TEntityProxyWithMaterial : public TEntityProxy {
  QVX_METACLASS(TEntityProxyWithMaterial, TEntityProxy)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // A proxy with the material property when the entity's exact class is a soil
  // cluster, a structure chain, a structure or a soil element; else a plain one.
  static QvxPtr<TEntityProxy> CreateWithOrWithoutMaterial(TQvxObjectManager* AObjectManager, TEntity* AEntity);

  // The object the property holds; null when the material is no object of the object model.
  TQvxObject* MaterialObject();

protected:
  void AssignEntity(TEntity* AEntity) override;
};

// The proxies of the entities of one of the data model's lists, by position.
class TEntityCollectionProxy : public TEntityProxyBase {
  QVX_METACLASS(TEntityCollectionProxy, TEntityProxyBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EntityCollection"; }

  TEntity* Entity() const { return FEntity; }
  TDataModel* DataModel() const { return FDataModel; }
  // The proxy of the entity at AIndex: the one made before for that index, else
  // a new one (with the material property where the entity has one), made
  // inside an undo snapshot and owned by this one.
  TEntityProxy* GetEntity(std::int32_t AIndex) override;
  // The registry's entity of the list's item AIndex (the base has none).
  virtual TEntity* GetEntityByIndex(std::int32_t AIndex) { return nullptr; }

  // Keeps the group entity and the data model (not owned); the Create of each kind calls it.
  // The object copy of the base stays reachable beside it.
  using TEntityProxyBase::Assign;
  void Assign(TEntity* AEntityCollection, TDataModel* ADataModel);

protected:
  void _Destroy() override;

  TEntity* FEntity = nullptr;
  TDataModel* FDataModel = nullptr;

private:
  std::map<std::int32_t, QvxPtr<TEntityProxy>> FCreatedProxies;
};

// Over the data model's nodes.
class TEntityNodesProxy : public TEntityCollectionProxy {
  QVX_METACLASS(TEntityNodesProxy, TEntityCollectionProxy)

public:
  static QvxPtr<TEntityNodesProxy> Create(TQvxObjectManager* AObjectManager, TEntity* AEntityCollection,
                                          TDataModel* ADataModel);
  std::int32_t Count() override;
  TEntity* GetEntityByIndex(std::int32_t AIndex) override;
};

// Over the soil's stress points (those of the data model's stress-point list).
class TEntityStressPointsProxy : public TEntityCollectionProxy {
  QVX_METACLASS(TEntityStressPointsProxy, TEntityCollectionProxy)

public:
  static QvxPtr<TEntityStressPointsProxy> Create(TQvxObjectManager* AObjectManager, TEntity* AEntityCollection,
                                                 TDataModel* ADataModel);
  std::int32_t Count() override;
  TEntity* GetEntityByIndex(std::int32_t AIndex) override;
};

// Over the data model's soil elements.
class TEntitySoilElementsProxy : public TEntityCollectionProxy {
  QVX_METACLASS(TEntitySoilElementsProxy, TEntityCollectionProxy)

public:
  static QvxPtr<TEntitySoilElementsProxy> Create(TQvxObjectManager* AObjectManager, TEntity* AEntityCollection,
                                                 TDataModel* ADataModel);
  std::int32_t Count() override;
  TEntity* GetEntityByIndex(std::int32_t AIndex) override;
};

}  // namespace qvx
