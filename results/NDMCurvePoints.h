// Curve points stored in the project database: the nodes and stress points
// whose values the user follows over the steps. Each is a one-component mesh
// entity of its own (application appPartialNodal or appPartialIntegrationPoint)
// that is part of the element entity it lies in, directly or through a partial
// element entity. Points chosen before the calculation carry the creator
// crInput, points chosen after it crVistar.
//
// TNDMCurvePointCreator turns a stored entity into a TNDMCurvePoint, the
// reader collects every stored point of one origin, the writer stores a point
// (one transaction per point) and the remover deletes stored points. A stored
// point that cannot be placed (no element entity above it, an element or node
// index beyond the element data) is skipped and named in the creator's report;
// the component data are never read past their end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Exceptions.h"
#include "platform/os/Guid.h"
#include "projectdb/ProjectDBTypes.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TFMDMeshEntityComponentData;
class TFMOMeshEntity;
class TProjectDBFacade_Abstract;
class TSoilElem;
class TStressPoint;
class TStructure;

// Writing to or deleting from a database that was opened read-only.
QVX_DECLARE_EXCEPTION(EReadOnlyProjectDatabase, Exception);

enum class TReadCurvePointsStrategy : std::uint8_t { rcpsAll, rcpsOnlyLegacyCompatibleCurvePoints };

// crInput for cpcoPreCalc, crVistar for cpcoPostCalc; Exception
// "Invalid TCurvePointCalcOrigin." for anything else.
TProjectDB::TCreator CurvePointOriginToCreator(TCurvePointCalcOrigin AOrigin);

class TNDMCurvePoint {
public:
  TNDMCurvePoint(std::string ADescriptiveCaption, TFMOMeshEntity* AParentMeshEntity, const TGUID& AParentGUID,
                 TProjectDB::TApplication AApplicationType, std::int32_t AGlobalNodeID, std::int32_t ALocalComponentID,
                 std::int32_t ALocalNodeID, TCurvePointCalcOrigin AOrigin,
                 TProjectDB::TMeshStructureType AStructureType);

  // "name [identification]".
  const std::string& DescriptiveCaption() const { return FDescriptiveCaption; }
  // The caption up to the first "[", trimmed; the whole caption without "[".
  std::string Name() const;
  // The text between the first "[" and the last "]" (or the end), trimmed; empty without "[".
  std::string Identification() const;
  // The entity of whole elements the point lies in (not owned).
  TFMOMeshEntity* ParentMeshEntity() const { return FParentMeshEntity; }
  // The model object the element belongs to; empty when none was found.
  const TGUID& ParentGUID() const { return FParentGUID; }
  TProjectDB::TApplication ApplicationType() const { return FApplicationType; }
  // Zero-based element index within the parent entity.
  std::int32_t ComponentID() const { return FLocalComponentID; }
  // Zero-based node or stress-point index within that element.
  std::int32_t LocalNodeID() const { return FLocalNodeID; }
  // The global node number; -1 when none was found (always for stress points read back).
  std::int32_t GlobalNodeID() const { return FGlobalNodeID; }
  // The point's own entity; null until written or read.
  TFMOMeshEntity* MeshEntity() const { return FMeshEntity; }
  void SetMeshEntity(TFMOMeshEntity* AMeshEntity) { FMeshEntity = AMeshEntity; }
  TCurvePointCalcOrigin Origin() const { return FOrigin; }
  // mstSoil for soil, mstNone when no model object was found.
  TProjectDB::TMeshStructureType StructureType() const { return FStructureType; }

  // The same location chosen in the same way: parent entity, application,
  // element and node index and origin equal.
  bool IsEqual(const TNDMCurvePoint& ACurvePoint) const;

private:
  std::string FDescriptiveCaption;
  TFMOMeshEntity* FParentMeshEntity;
  TGUID FParentGUID;
  TProjectDB::TApplication FApplicationType;
  std::int32_t FLocalComponentID;
  std::int32_t FLocalNodeID;
  std::int32_t FGlobalNodeID;
  TFMOMeshEntity* FMeshEntity = nullptr;
  TCurvePointCalcOrigin FOrigin;
  TProjectDB::TMeshStructureType FStructureType;
};

using TNDMCurvePointList = std::vector<std::unique_ptr<TNDMCurvePoint>>;

class TNDMCurvePointCreator {
public:
  TNDMCurvePointCreator(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin);
  ~TNDMCurvePointCreator();
  TNDMCurvePointCreator(const TNDMCurvePointCreator&) = delete;
  TNDMCurvePointCreator& operator=(const TNDMCurvePointCreator&) = delete;

  // A point at a model location, on the element entity of its model object
  // (the entity of the first staged user feature with the object's GUID) and
  // the element given by the local number; null without element, structure,
  // entity, or when the node or stress point is not one of that element's.
  std::unique_ptr<TNDMCurvePoint> CreateWithSoilNode(const std::string& AName, std::int32_t AGlobalNodeID,
                                                     const TSoilElem* ASoilElem);
  std::unique_ptr<TNDMCurvePoint> CreateWithSoilStressPoint(const std::string& AName, std::int32_t AStressPointID,
                                                            const TSoilElem* ASoilElem);
  std::unique_ptr<TNDMCurvePoint> CreateWithStructuralNode(const std::string& AName, std::int32_t AGlobalNodeID,
                                                           const TStructure* AStructure);
  std::unique_ptr<TNDMCurvePoint> CreateWithStructuralStressPoint(const std::string& AName,
                                                                  const TStressPoint* AStressPoint,
                                                                  const TStructure* AStructure);
  // The point stored as the entity; null for an entity that is no curve point,
  // one left out by the strategy (connected as icSlaveOf, or on an element of
  // no model object the viewer knows, with rcpsOnlyLegacyCompatibleCurvePoints)
  // and one that cannot be placed (named in Skipped()). The element data of the
  // parents are kept for the creator's life, so that many points are read with
  // one read of their element entity.
  std::unique_ptr<TNDMCurvePoint> CreateFromMeshEntity(bool AIs3D, TFMOMeshEntity* AMeshEntity,
                                                       TReadCurvePointsStrategy AReadCurvePointsStrategy);
  // One line per stored point that could not be placed, naming it and why.
  const std::vector<std::string>& Skipped() const { return FSkipped; }

private:
  struct TModelObject {
    TGUID GUID;
    TProjectDB::TMeshStructureType StructureType = TProjectDB::mstNone;
    bool Found = false;
  };
  const TModelObject& ModelObjectOf(bool AIs3D, TFMOMeshEntity* AFullElement);
  const TFMDMeshEntityComponentData* ElementDataOf(TFMOMeshEntity* AEntity);
  TFMOMeshEntity* EntityOfModelObject(const TGUID& AGUID);
  // The entity of the element's cluster and the element's index in it; null without either.
  TFMOMeshEntity* SoilEntityOf(const TSoilElem* ASoilElem, std::int32_t& AComponent);
  // The position of the node in row AComponent of the entity's element data; -1 when absent.
  std::int32_t LocalNodeIndex(TFMOMeshEntity* AEntity, std::int32_t AComponent, std::int32_t AGlobalNodeID);
  std::nullptr_t Skip(const TFMOMeshEntity& AEntity, const std::string& AReason);

  TProjectDBFacade_Abstract& FFacade;
  TCurvePointCalcOrigin FOrigin;
  std::unordered_map<TFMOMeshEntity*, std::shared_ptr<TFMDMeshEntityComponentData>> FElementData;
  std::unordered_map<TFMOMeshEntity*, TModelObject> FModelObjects;
  std::vector<std::string> FSkipped;
};

class TNDMCurvePointWriter {
public:
  TNDMCurvePointWriter(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin);
  // Stores the point on its parent entity with the creator of the writer's
  // origin, in one transaction, and returns its new entity (also set as the
  // point's MeshEntity). ERangeError for a negative element or node index;
  // EReadOnlyProjectDatabase "The project database is read-only; curve points
  // are kept until the project is closed" on a read-only connection, where
  // nothing is written and the point stays as it was.
  TFMOMeshEntity* Write(TNDMCurvePoint& ACurvePoint);

private:
  TProjectDBFacade_Abstract& FFacade;
  TCurvePointCalcOrigin FOrigin;
};

class TNDMCurvePointReader {
public:
  TNDMCurvePointReader(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin);
  // Appends the stored points of the reader's origin, in the facade's order of
  // meshes and entities.
  void ReadCurvePoints(bool AIs3D, TNDMCurvePointList& ANDMCurvePoints,
                       TReadCurvePointsStrategy AReadCurvePointsStrategy);
  // The stored points of the last read that could not be placed.
  const std::vector<std::string>& Skipped() const { return FSkipped; }

private:
  TProjectDBFacade_Abstract& FFacade;
  TCurvePointCalcOrigin FOrigin;
  std::vector<std::string> FSkipped;
};

class TNDMCurvePointRemover {
public:
  TNDMCurvePointRemover(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin);
  // Deletes every stored point of the remover's origin that the viewer reads
  // (rcpsOnlyLegacyCompatibleCurvePoints).
  void RemoveCurvePoints(bool AIs3D);
  // Deletes the stored entity of the first point of the list equal to the
  // point (that list entry then has no entity); nothing when none is equal.
  void RemoveCurvePoint(const TNDMCurvePoint& ANDMCurvePoint, TNDMCurvePointList& ANDMCurvePoints);

private:
  TProjectDBFacade_Abstract& FFacade;
  TCurvePointCalcOrigin FOrigin;
};

}  // namespace qvx
