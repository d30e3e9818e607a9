/*
 * Translates between the model's curve points and their records in the project database. Reading
 * resolves a record to a node by ID, or to a stress point through its cluster or structure, and
 * puts the result into the caller's list. Writing and removing both go through
 * CreateNDMCurvePoint, so a point is described the same way when it is stored and when its record
 * is looked up for removal. A record or point that cannot be resolved yields null and is passed
 * over without an error. The helpers that write, create and remove must share one facade and one
 * origin.
 */
#include "features/curves/CurvePointRecords.h"

#include "features/curves/CurvePoints.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/StructureTypeMappings.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

namespace curve_point_records {

// AddIfNotExists gives null when it adds nothing, so the second lookup finds the entry already
// held without a structure. The result is null only when neither call yields an entry.
TNodeStressPoint* HeldOrAdded(TNodeStressPointList& AList, const TPointVariant& APoint) {
  if (TNodeStressPoint* added = AList.AddIfNotExists(APoint)) return added;
  TNodeStressPoint* held = nullptr;
  return AList.IsKnown(APoint, held, TStructureType::fsNone) ? held : nullptr;
}

// A point with no structure type counts as soil too, so CreateNDMCurvePoint does not look for a
// structure it lacks.
bool IsSoilPoint(const TNodeStressPoint& APoint) {
  return APoint.StructureType() == TStructureType::fsNone || APoint.StructureType() == TStructureType::fsSoil;
}

}  // namespace curve_point_records

void ReadCurvePointsFromDatabase(TNodeStressPointList& AList, TProjectDBFacade_Abstract& AFacade,
                                 TDataModel& ADataModel, const TCurvePointReadProc& ACurvePointAdded,
                                 TCurvePointCalcOrigin AOrigin) {
  // The records live only for this call; what outlasts it is the entries in AList and whatever the
  // callback keeps.
  TNDMCurvePointList records;
  TNDMCurvePointReader(AFacade, AOrigin)
      .ReadCurvePoints(ADataModel.Is3D(), records, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
  for (const std::unique_ptr<TNDMCurvePoint>& record : records) {
    TNodeStressPoint* point = nullptr;
    if (record->ApplicationType() == TProjectDB::appPartialNodal) {
      if (const TNode node = CurvePointNodeByID(ADataModel, record->GlobalNodeID()))
        point = curve_point_records::HeldOrAdded(AList, TPointVariant(node));
    } else if (record->ApplicationType() == TProjectDB::appPartialIntegrationPoint) {
      if (TStressPoint* stressPoint = FindStressPointOfNDMCurvePoint(ADataModel, *record))
        point = curve_point_records::HeldOrAdded(AList, TPointVariant(stressPoint));
    }
    // The callback also runs for a point that AList already held, so two records of one point are
    // reported twice, each with its own name.
    if (point && ACurvePointAdded) ACurvePointAdded(*point, AOrigin, {}, record->Name(), {});
  }
}

TStressPoint* FindStressPointOfNDMCurvePoint(TDataModel& ADataModel, const TNDMCurvePoint& ARecord) {
  if (ARecord.StructureType() == TProjectDB::mstNone) return nullptr;
  if (ARecord.StructureType() == TProjectDB::mstSoil) {
    const TCluster* cluster = ADataModel.Clusters().GetClusterByNDM_GUID(ARecord.ParentGUID());
    if (!cluster) return nullptr;
    const TSoilElemList& elements = cluster->SoilElemList();
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
      const TSoilElem* element = elements.Items(i);
      // ComponentID counts from zero within the cluster while the local ID counts from one: the
      // element with local ID 1 matches component 0.
      if (!element || element->LocalID().AsOneBasedIndex() - 1 != ARecord.ComponentID()) continue;
      // Stress point numbers run through the elements in global order, counting from one. With 12
      // points per element, global element 5 and local number 3 give (5 - 1) * 12 + 3 + 1 = 52.
      // The product is formed in 64 bits so that the range check below sees the true value before
      // it is narrowed.
      const std::int64_t id =
          static_cast<std::int64_t>(element->GlobalID().AsOneBasedIndex() - 1) * element->NrStressPoints() +
          ARecord.LocalNodeID() + 1;
      if (id < 1 || id > INT32_MAX) return nullptr;
      return ADataModel.StressPoints().Get(static_cast<std::int32_t>(id));
    }
    return nullptr;
  }
  const TFMOMeshEntity* parent = ARecord.ParentMeshEntity();
  // Without a parent entity or its component type, the mapping below gets a value-initialised
  // element type.
  const TProjectDB::TMeshElementType elementType = parent && parent->MeshComponentType()
                                                       ? parent->MeshComponentType()->MeshElementType()
                                                       : TProjectDB::TMeshElementType{};
  const TStructureType type = TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(
      ARecord.StructureType(), ADataModel.Is3D() ? 3 : 2, elementType);
  if (type == TStructureType::fsNone) return nullptr;
  const TStructureList& structures = ADataModel.GetStructureTypeList(type);
  // For structures ComponentID is a zero-based position in the list of that type, not a structure
  // ID: a list of 4 accepts 0 to 3.
  if (ARecord.ComponentID() < 0 || ARecord.ComponentID() >= structures.Count()) return nullptr;
  const TStructure* structure = structures.Items(ARecord.ComponentID());
  if (!structure || ARecord.LocalNodeID() < 0 || ARecord.LocalNodeID() >= structure->NrStressPoints()) return nullptr;
  return structure->GetStressPoints(ARecord.LocalNodeID());
}

std::vector<TNDMCurvePoint*> FindNDMCurvePointsFor(TDataModel& ADataModel, const TNDMCurvePointList& ARecords,
                                                   const TNodeStressPoint& ANSP) {
  // The pointers are borrowed from ARecords and hold only as long as its records do.
  std::vector<TNDMCurvePoint*> found;
  for (const std::unique_ptr<TNDMCurvePoint>& record : ARecords) {
    if (ANSP.IsNode()) {
      if (record->ApplicationType() == TProjectDB::appPartialNodal && record->GlobalNodeID() == ANSP.ID())
        found.push_back(record.get());
    } else if (ANSP.IsStressPoint()) {
      // Stress points are compared by identity, not by number. The application type is tested
      // first, which spares the model lookup for node records.
      if (record->ApplicationType() == TProjectDB::appPartialIntegrationPoint &&
          FindStressPointOfNDMCurvePoint(ADataModel, *record) == ANSP.StressPoint())
        found.push_back(record.get());
    }
  }
  return found;
}

std::unique_ptr<TNDMCurvePoint> CreateNDMCurvePoint(int AKind, const TCurvePoint& APoint, TDataModel& ADataModel,
                                                    TNDMCurvePointCreator& ACreator) {
  if (AKind != 0 && AKind != 1) return nullptr;
  const TNodeStressPoint& point = APoint.NodeStressPoint();
  // The same number serves as a node ID for kind 0 and as a stress point ID for kind 1.
  const std::int32_t id = APoint.Number();
  const std::string caption = APoint.DescriptiveCaption();
  if (curve_point_records::IsSoilPoint(point)) {
    if (AKind == 1) {
      const TStressPoint* stressPoint = ADataModel.StressPoints().Get(id);
      if (!stressPoint) return nullptr;
      return ACreator.CreateWithSoilStressPoint(caption, id, ADataModel.GetStressPointSoil(stressPoint, false));
    }
    const TNode node = CurvePointNodeByID(ADataModel, id);
    if (!node) return nullptr;
    return ACreator.CreateWithSoilNode(caption, id, ADataModel.GetNodeSoil(node));
  }
  const TStructureType type = point.StructureType();
  // A structural point needs its structure found by type and ID; when the model no longer holds
  // it, there is no record.
  const TStructure* structure = ADataModel.GetStructureTypeList(type).FindElement(type, point.StructureID());
  if (!structure) return nullptr;
  if (AKind == 1) return ACreator.CreateWithStructuralStressPoint(caption, point.StressPoint(), structure);
  return ACreator.CreateWithStructuralNode(caption, id, structure);
}

void WriteNDMCurvePoint(int AKind, const TCurvePoint& APoint, TDataModel& ADataModel, TNDMCurvePointWriter& AWriter,
                        TNDMCurvePointCreator& ACreator) {
  // A point without a record is left out quietly, so one such point does not stop the writing of
  // the others.
  if (std::unique_ptr<TNDMCurvePoint> record = CreateNDMCurvePoint(AKind, APoint, ADataModel, ACreator))
    AWriter.Write(*record);
}

void WriteNDMCurvePoints(TCurvePoints& APoints, TDataModel& ADataModel, TNDMCurvePointWriter& AWriter,
                         TNDMCurvePointCreator& ACreator, TCurvePointCalcOrigin AOrigin) {
  for (const auto& [type, kind] :
       {std::pair{TCurvePointType::cptNode, 0}, std::pair{TCurvePointType::cptStressPoint, 1}}) {
    TCurvePointList& list = APoints.GetPoints(type, AOrigin);
    for (int i = 0; i < list.Count(); ++i)
      if (const TCurvePoint* point = list.GetCurvePoint(i))
        WriteNDMCurvePoint(kind, *point, ADataModel, AWriter, ACreator);
  }
}

void SaveToDatabase(TCurvePoints& APoints, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                    TCurvePointCalcOrigin AOrigin) {
  // These are built before the transaction begins, so an exception from a constructor leaves no
  // transaction open.
  TNDMCurvePointWriter writer(AFacade, AOrigin);
  TNDMCurvePointCreator creator(AFacade, AOrigin);
  TNDMCurvePointRemover remover(AFacade, AOrigin);
  AFacade.BeginTransaction();
  try {
    // Removal has to come first: it takes every record of the origin and would delete the new ones
    // if it ran after the writing.
    remover.RemoveCurvePoints(ADataModel.Is3D());
    WriteNDMCurvePoints(APoints, ADataModel, writer, creator, AOrigin);
  } catch (...) {
    // Ends the transaction before the exception goes on to the caller, so each begin has its end
    // on this path too.
    AFacade.EndTransaction();
    throw;
  }
  AFacade.EndTransaction();
}

// Opens no transaction of its own, unlike SaveToDatabase, and removes no earlier record of the
// point.
void WriteSingleNDMCurvePoint(const TCurvePoint& APoint, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                              TCurvePointCalcOrigin AOrigin, int AKind) {
  TNDMCurvePointWriter writer(AFacade, AOrigin);
  TNDMCurvePointCreator creator(AFacade, AOrigin);
  WriteNDMCurvePoint(AKind, APoint, ADataModel, writer, creator);
}

void RemoveSingleNDMCurvePoint(const TCurvePoint& APoint, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                               TCurvePointCalcOrigin AOrigin, int AKind, TNDMCurvePointList& ARecords) {
  TNDMCurvePointCreator creator(AFacade, AOrigin);
  TNDMCurvePointRemover remover(AFacade, AOrigin);
  // The record is built afresh from the point only to identify the stored one, so AKind must be
  // the kind it was written with.
  if (std::unique_ptr<TNDMCurvePoint> record = CreateNDMCurvePoint(AKind, APoint, ADataModel, creator))
    remover.RemoveCurvePoint(*record, ARecords);
}

}  // namespace qvx
