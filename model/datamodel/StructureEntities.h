// Structure entities: the chain entities that the description names by kind
// ("Beam", "PositiveInterface", ...) and a chain identifier ("ref", or the
// structure GUID in "uid" with the project database), whose children are the
// structural elements of that chain; connections and rigid bodies; the adapter
// of every structural element of the data model; and the groups the model
// makes itself for structures the description never names (prescribed
// displacements, fixities, rotation fixities, water loads).
#pragma once

#include <cstdint>
#include <string>

#include "model/datamodel/EntityDescription.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TLeafEntity;
class TStructureChainEntity;

// One structural object of the description: a chain of elements.
class TStructureChainEntity : public TJSONEntity {
public:
  using TJSONEntity::TJSONEntity;
  // Those of the first element; null for a leaf.
  TQvxMaterial_Virtual* Material() override;
  TQvxMaterialX_Virtual* MaterialX() override;
  // The "ref" of the description, read once per build.
  virtual std::string GetChainID();

protected:
  // The elements of the kind's structure type whose chain matches, in list order.
  void CreateChildren() override;

private:
  static constexpr const char* kUnreadChainID = "-2147483647";
  std::string FCachedChainID = kUnreadChainID;
};

// A connection of two structural objects: its described children (references
// to the two chains) give way to the connection element that joins them.
class TConnectionEntity : public TJSONEntity {
public:
  using TJSONEntity::TJSONEntity;
  // EArgumentOutOfRangeException when the entity, its first or its last child has no children.
  void PostProcessChildren() override;
};

// A rigid body: its elements of the chain "ref", then its described children.
class TStructureRigidBodyEntity : public TJSONEntity {
public:
  using TJSONEntity::TJSONEntity;

protected:
  void CreateChildren() override;
};

// The entity of one structural element.
class TStructureEntityAdapter : public TEntityFields<TEntityAdapter<TStructure>> {
public:
  TStructureEntityAdapter(TStructure* AAdaptee, TSharedEntityData* ASharedData)
      : TEntityFields<TEntityAdapter<TStructure>>(ASharedData), FAdaptee(AAdaptee) {}
  TStructure* Adaptee() const override { return FAdaptee; }

  // The structure type's name and the ID ("Plate 3").
  std::string Description() override;
  std::string Caption() override;
  std::string Ref() override;
  TQvxMaterial_Virtual* Material() override;
  TQvxMaterialX_Virtual* MaterialX() override;
  bool IsActive() override;

protected:
  std::string CreateName() override;
  std::string CreateEntityType() override { return "Structural-element"; }

private:
  TStructure* FAdaptee;
};

// A water load: named by its nodes and counter, its states outlive rebuilds,
// and it finds its previous index through the soil side it lies on.
class TWaterLoadEntityAdapter : public TStructureEntityAdapter {
public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  void UpdateIdxInPreviousPhase() override;
  bool HasPhaseDependentState() const override { return false; }
  std::string GetUniqueStringIdentification() override { return Name(); }

protected:
  // "WaterLoad", the node IDs and the counter, joined by "-".
  std::string CreateName() override;
};

// A 3D connection: finds its previous index by the chains it joins.
class TStructureConnectionEntityAdapter : public TStructureEntityAdapter {
public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  void UpdateIdxInPreviousPhase() override;
  std::string Description() override;
};

// A prescribed displacement: finds its previous index by its first node.
class TStructurePrescribedDisplEntityAdapter : public TStructureEntityAdapter {
public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  void UpdateIdxInPreviousPhase() override;
};

class TStructureConnection2DAdapter : public TStructureEntityAdapter {
public:
  using TStructureEntityAdapter::TStructureEntityAdapter;
  std::string Description() override;
};

// One marker class per structure kind.
#define QVX_STRUCTURE_ADAPTER_MARKER(Name)                  \
  class Name : public TStructureEntityAdapter {             \
  public:                                                   \
    using TStructureEntityAdapter::TStructureEntityAdapter; \
  }
QVX_STRUCTURE_ADAPTER_MARKER(TStructureWellEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureDrainEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureBeamEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureEmbeddedPileRowEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructurePlateEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructurePlate2DEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureEmbeddedPileEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureVolumePileEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureFixedAnchor3DEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureNodeToNodeAnchorEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureFixedAnchorEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureAnchorGroutBodyEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureGeoGridEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureGeoTextile2DEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureLoadEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureInterfaceEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureRigidBodyEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureAddedMassEntityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureDiscontinuityAdapter2D);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureDiscontinuityAdapter3D);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureCableEntityAdapter2D);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureCableEntityAdapter3D);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureFixityAdapter);
QVX_STRUCTURE_ADAPTER_MARKER(TStructureRotationFixityAdapter);
#undef QVX_STRUCTURE_ADAPTER_MARKER

// Makes the adapter of a structure (the class reference of the adapter table).
using TStructureEntityAdapterClass = TStructureEntityAdapter* (*)(TStructure* AStructure,
                                                                  TSharedEntityData* ASharedData);

class TStructureEntityRegistry {
public:
  // The adapter class of the most derived registered class of the structure;
  // TStructureEntityAdapter when none is registered.
  static TStructureEntityAdapterClass GetStructureEntityAdapterClass(const TStructure* AStructure);
  // The structure type of the entity's kind, with "2D"/"3D" appended to the
  // names that depend on the model's dimension; fsNone when unknown.
  static TStructureType GetStructureType(TEntity* AEntity);
};

class TStructureEntityTools {
public:
  // With the project database the structure's GUID text equals the entity's
  // Name; otherwise the decimal ChainNo equals AChainID.
  static bool IsMatched(TEntity* AEntity, const std::string& AChainID, const TStructure* AStructure);
};

// Registers the structure kinds with the entity type registry.
void RegisterStructureEntityTypes();
// For every structure of the data model, in list order, its adapter, registered.
void CreateStructureEntityAdapters(TSharedEntityData* ASharedData);

// --- groups made by the model --------------------------------------------------------------------------

// The chains of one structure type, one per chain number (or structure GUID).
class TStructureGroupEntity : public TEntityCollection {
public:
  TStructureGroupEntity(TEntityCollection* AParent, TStructureType AStructureType, std::string AStructureEntityType,
                        std::string ADescription);
  // A new group of class T under AParent; null when the data model has no structure of that type.
  template <class T = TStructureGroupEntity>
  static T* CreateIfNonEmpty(TEntityCollection* AParent, TStructureType AStructureType,
                             const std::string& AStructureEntityType, const std::string& ADescription);

  std::string Description() override { return FDescription; }
  TStructureType StructureType() const { return FStructureType; }
  const std::string& StructureEntityType() const { return FStructureEntityType; }

protected:
  void CreateChildren() override;

private:
  static bool hasStructures(TEntityCollection* AParent, TStructureType AStructureType);

  TStructureType FStructureType;
  std::string FStructureEntityType;
  std::string FDescription;
};

class TWaterloadGroupEntity : public TStructureGroupEntity {
public:
  using TStructureGroupEntity::TStructureGroupEntity;
};

// A chain the model makes itself, with stored texts in place of JSON.
class TStructureChainEntityLegacy : public TStructureChainEntity {
public:
  TStructureChainEntityLegacy(std::string AName, std::string ACaption, std::string ADescription, std::string ARef,
                              std::string AType, TSharedEntityData* ASharedData);
  std::string Description() override { return FDescription; }
  std::string Caption() override { return FCaption; }
  std::string Ref() override { return FRef; }
  std::string GetChainID() override { return FRef; }

protected:
  std::string CreateName() override { return FName; }
  std::string CreateEntityType() override { return FType; }

private:
  std::string FName;
  std::string FDescription;
  std::string FCaption;
  std::string FRef;
  std::string FType;
};

template <class T>
T* TStructureGroupEntity::CreateIfNonEmpty(TEntityCollection* AParent, TStructureType AStructureType,
                                           const std::string& AStructureEntityType, const std::string& ADescription) {
  if (!hasStructures(AParent, AStructureType)) return nullptr;
  return AParent->SharedData()->New<T>(AParent, AStructureType, AStructureEntityType, ADescription);
}

// "Prescribed displacements", "Fixities" and "Rotation fixities" under ARoot,
// each only when the data model has structures of its type.
void AddPrescribedDisplacementAndFixityGroups(TEntityCollection* ARoot);
// "Water loads" under AParent, null without water loads.
TWaterloadGroupEntity* CreateWaterLoadGroup(TEntityCollection* AParent);
// The leaf "Reaction forces" under AParent with the toggle VISTAR_REACTION_FORCES
// on and prescribed displacements in the model; else null.
TLeafEntity* CreateReactionForcesEntity(TEntityCollection* AParent);

}  // namespace qvx
