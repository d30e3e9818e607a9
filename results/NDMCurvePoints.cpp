#include "results/NDMCurvePoints.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "runtime/AsciiText.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/Cluster.h"
#include "project/manager/StructureTypeMappings.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

namespace ndm_curve_points {

using namespace TProjectDB;

constexpr const char* ReadOnlyMessage =
    "The project database is read-only; curve points are kept until the project is closed";

bool IsCurvePointApplication(TApplication AApplication) {
  return AApplication == appPartialNodal || AApplication == appPartialIntegrationPoint;
}

TFMOMeshEntity* FirstPartOf(TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AEntity) {
  for (TFMOMeshEntity* parent : AFacade.EnumerateConnectedMeshEntitiesOfSource(AEntity, icIsPartOf)) return parent;
  return nullptr;
}

// The stored value at row ARow, column AColumn of an entity's component data
// (rows of AColumns 8-byte values), read as signed; empty past the end of the
// data or of the row.
std::optional<std::int64_t> ValueAt(const TFMDMeshEntityComponentData* AData, std::uint64_t AColumns, std::int64_t ARow,
                                    std::int64_t AColumn) {
  if (!AData || !AData->DataOwningStrategy() || ARow < 0 || AColumn < 0) return std::nullopt;
  if (static_cast<std::uint64_t>(AColumn) >= AColumns) return std::nullopt;
  const TDataOwningStrategy& strategy = *AData->DataOwningStrategy();
  const std::uint64_t count = strategy.GetUInt64Count();
  const std::uint64_t row = static_cast<std::uint64_t>(ARow);
  if (row >= count / AColumns) return std::nullopt;
  std::int64_t value = 0;
  std::memcpy(&value, static_cast<const char*>(strategy.Data()) + (row * AColumns + AColumn) * sizeof(value),
              sizeof(value));
  return value;
}

bool FitsInt32(std::int64_t AValue) {
  return AValue >= std::numeric_limits<std::int32_t>::min() && AValue <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace ndm_curve_points

namespace cp = ndm_curve_points;

TProjectDB::TCreator CurvePointOriginToCreator(TCurvePointCalcOrigin AOrigin) {
  switch (AOrigin) {
    case TCurvePointCalcOrigin::cpcoPreCalc: return TProjectDB::crInput;
    case TCurvePointCalcOrigin::cpcoPostCalc: return TProjectDB::crVistar;
  }
  throw Exception("Invalid TCurvePointCalcOrigin.");
}

// --- the point ---

TNDMCurvePoint::TNDMCurvePoint(std::string ADescriptiveCaption, TFMOMeshEntity* AParentMeshEntity,
                               const TGUID& AParentGUID, TProjectDB::TApplication AApplicationType,
                               std::int32_t AGlobalNodeID, std::int32_t ALocalComponentID, std::int32_t ALocalNodeID,
                               TCurvePointCalcOrigin AOrigin, TProjectDB::TMeshStructureType AStructureType)
    : FDescriptiveCaption(std::move(ADescriptiveCaption)),
      FParentMeshEntity(AParentMeshEntity),
      FParentGUID(AParentGUID),
      FApplicationType(AApplicationType),
      FLocalComponentID(ALocalComponentID),
      FLocalNodeID(ALocalNodeID),
      FGlobalNodeID(AGlobalNodeID),
      FOrigin(AOrigin),
      FStructureType(AStructureType) {}

std::string TNDMCurvePoint::Name() const {
  const std::size_t open = FDescriptiveCaption.find('[');
  if (open == std::string::npos) return FDescriptiveCaption;
  return std::string(Trim(std::string_view(FDescriptiveCaption).substr(0, open)));
}

std::string TNDMCurvePoint::Identification() const {
  // Taken from between the brackets, so that an identification that repeats
  // the name ("A [A]") is kept whole.
  const std::size_t open = FDescriptiveCaption.find('[');
  if (open == std::string::npos) return {};
  std::string_view rest = std::string_view(FDescriptiveCaption).substr(open + 1);
  const std::size_t close = rest.rfind(']');
  if (close != std::string_view::npos) rest = rest.substr(0, close);
  std::string identification;
  for (const char c : rest)
    if (c != '[' && c != ']') identification += c;
  return std::string(Trim(identification));
}

bool TNDMCurvePoint::IsEqual(const TNDMCurvePoint& ACurvePoint) const {
  return FParentMeshEntity == ACurvePoint.FParentMeshEntity && FApplicationType == ACurvePoint.FApplicationType &&
         FLocalComponentID == ACurvePoint.FLocalComponentID && FLocalNodeID == ACurvePoint.FLocalNodeID &&
         FOrigin == ACurvePoint.FOrigin;
}

// --- the creator ---

TNDMCurvePointCreator::TNDMCurvePointCreator(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin)
    : FFacade(AFacade), FOrigin(AOrigin) {
  CurvePointOriginToCreator(AOrigin);
}

TNDMCurvePointCreator::~TNDMCurvePointCreator() = default;

std::nullptr_t TNDMCurvePointCreator::Skip(const TFMOMeshEntity& AEntity, const std::string& AReason) {
  FSkipped.push_back(Format("Curve point \"%s\" skipped: %s", {AEntity.Name(), AReason}));
  return nullptr;
}

const TFMDMeshEntityComponentData* TNDMCurvePointCreator::ElementDataOf(TFMOMeshEntity* AEntity) {
  auto it = FElementData.find(AEntity);
  if (it == FElementData.end()) it = FElementData.emplace(AEntity, FFacade.GetMeshEntityComponentData(AEntity)).first;
  return it->second.get();
}

const TNDMCurvePointCreator::TModelObject& TNDMCurvePointCreator::ModelObjectOf(bool AIs3D,
                                                                                TFMOMeshEntity* AFullElement) {
  const auto it = FModelObjects.find(AFullElement);
  if (it != FModelObjects.end()) return it->second;
  TModelObject object;
  const TProjectDB::TMeshElementType elementType =
      AFullElement->MeshComponentType() ? AFullElement->MeshComponentType()->MeshElementType() : TProjectDB::metNone;
  for (TFMOStagedUserFeature* feature : FFacade.EnumerateStagedUserFeatures(AFullElement)) {
    if (TStructureTypeMappings::NDMStructureTypeToLegacyStructureType(feature->StructureType(), AIs3D ? 3 : 2,
                                                                      elementType) != TStructureType::fsNone) {
      object = {feature->Identification(), feature->StructureType(), true};
      break;
    }
  }
  return FModelObjects.emplace(AFullElement, object).first->second;
}

TFMOMeshEntity* TNDMCurvePointCreator::EntityOfModelObject(const TGUID& AGUID) {
  for (TFMOStagedUserFeature* feature : FFacade.EnumerateStagedUserFeatures(AGUID)) return feature->MeshEntity();
  return nullptr;
}

std::int32_t TNDMCurvePointCreator::LocalNodeIndex(TFMOMeshEntity* AEntity, std::int32_t AComponent,
                                                   std::int32_t AGlobalNodeID) {
  if (AGlobalNodeID < 0 || !AEntity->MeshComponentType()) return -1;
  // Only the element's own row is searched, also for entities of one-node
  // components, whose rows hold one number each.
  const std::uint64_t columns = AEntity->MeshComponentType()->NodeCount();
  const TFMDMeshEntityComponentData* data = ElementDataOf(AEntity);
  for (std::uint64_t column = 0; column < columns; ++column) {
    const std::optional<std::int64_t> node = cp::ValueAt(data, columns, AComponent, static_cast<std::int64_t>(column));
    if (!node) return -1;
    if (*node == AGlobalNodeID) return static_cast<std::int32_t>(column);
  }
  return -1;
}

TFMOMeshEntity* TNDMCurvePointCreator::SoilEntityOf(const TSoilElem* ASoilElem, std::int32_t& AComponent) {
  if (!ASoilElem || !ASoilElem->Cluster()) return nullptr;
  const std::int32_t number = ASoilElem->LocalID().AsOneBasedIndex();
  if (number < 1) return nullptr;
  AComponent = number - 1;
  return EntityOfModelObject(ASoilElem->Cluster()->NDM_GUID());
}

std::unique_ptr<TNDMCurvePoint> TNDMCurvePointCreator::CreateWithSoilNode(const std::string& AName,
                                                                          std::int32_t AGlobalNodeID,
                                                                          const TSoilElem* ASoilElem) {
  std::int32_t component = -1;
  TFMOMeshEntity* entity = SoilEntityOf(ASoilElem, component);
  if (!entity) return nullptr;
  const std::int32_t local = LocalNodeIndex(entity, component, AGlobalNodeID);
  if (local < 0) return nullptr;
  return std::make_unique<TNDMCurvePoint>(AName, entity, ASoilElem->Cluster()->NDM_GUID(), TProjectDB::appPartialNodal,
                                          AGlobalNodeID, component, local, FOrigin, TProjectDB::mstSoil);
}

std::unique_ptr<TNDMCurvePoint> TNDMCurvePointCreator::CreateWithSoilStressPoint(const std::string& AName,
                                                                                 std::int32_t AStressPointID,
                                                                                 const TSoilElem* ASoilElem) {
  std::int32_t component = -1;
  TFMOMeshEntity* entity = SoilEntityOf(ASoilElem, component);
  if (!entity) return nullptr;
  // The stress point's position among the element's own: a stress point of
  // another element gives no point rather than one at another place.
  std::int32_t local = -1;
  for (std::int32_t i = 0; i < ASoilElem->NrStressPoints() && local < 0; ++i)
    if (ASoilElem->StressPointNumber(i) == AStressPointID) local = i;
  if (local < 0) return nullptr;
  return std::make_unique<TNDMCurvePoint>(AName, entity, ASoilElem->Cluster()->NDM_GUID(),
                                          TProjectDB::appPartialIntegrationPoint, AStressPointID, component, local,
                                          FOrigin, TProjectDB::mstSoil);
}

std::unique_ptr<TNDMCurvePoint> TNDMCurvePointCreator::CreateWithStructuralNode(const std::string& AName,
                                                                                std::int32_t AGlobalNodeID,
                                                                                const TStructure* AStructure) {
  if (!AStructure) return nullptr;
  TFMOMeshEntity* entity = EntityOfModelObject(AStructure->NDM_GUID());
  if (!entity) return nullptr;
  const std::int32_t component = AStructure->LocalNumber() - 1;
  if (component < 0) return nullptr;
  const std::int32_t local = LocalNodeIndex(entity, component, AGlobalNodeID);
  if (local < 0) return nullptr;
  return std::make_unique<TNDMCurvePoint>(
      AName, entity, AStructure->NDM_GUID(), TProjectDB::appPartialNodal, AGlobalNodeID, component, local, FOrigin,
      TStructureTypeMappings::LegacyStructureTypeToMeshStructureType(AStructure->StructureType()));
}

std::unique_ptr<TNDMCurvePoint> TNDMCurvePointCreator::CreateWithStructuralStressPoint(const std::string& AName,
                                                                                       const TStressPoint* AStressPoint,
                                                                                       const TStructure* AStructure) {
  if (!AStressPoint || !AStructure) return nullptr;
  TFMOMeshEntity* entity = EntityOfModelObject(AStructure->NDM_GUID());
  if (!entity) return nullptr;
  const std::int32_t component = AStructure->LocalNumber() - 1;
  const std::int32_t local = AStructure->GetLocalStressPointIndex(AStressPoint);
  if (component < 0 || local < 0) return nullptr;
  return std::make_unique<TNDMCurvePoint>(
      AName, entity, AStructure->NDM_GUID(), TProjectDB::appPartialIntegrationPoint, AStressPoint->GlobalID(),
      component, local, FOrigin,
      TStructureTypeMappings::LegacyStructureTypeToMeshStructureType(AStructure->StructureType()));
}

std::unique_ptr<TNDMCurvePoint> TNDMCurvePointCreator::CreateFromMeshEntity(bool AIs3D, TFMOMeshEntity* AMeshEntity,
                                                                            TReadCurvePointsStrategy AStrategy) {
  if (!AMeshEntity || !cp::IsCurvePointApplication(AMeshEntity->Application())) return nullptr;
  const bool legacyOnly = AStrategy == TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints;
  if (legacyOnly &&
      !FFacade.EnumerateConnectedMeshEntitiesOfSource(AMeshEntity, TProjectDB::icSlaveOf).ToArray().empty())
    return nullptr;

  // Row 0 of the point's own data: the index within the element, then the element index.
  std::optional<std::int64_t> local, component;
  {
    const std::shared_ptr<TFMDMeshEntityComponentData> own = FFacade.GetMeshEntityComponentData(AMeshEntity);
    local = cp::ValueAt(own.get(), 2, 0, 0);
    component = cp::ValueAt(own.get(), 2, 0, 1);
  }
  if (!local || !component || *local < 0 || *component < 0) return Skip(*AMeshEntity, "its indexes are not stored");

  TFMOMeshEntity* parent = cp::FirstPartOf(FFacade, AMeshEntity);
  if (!parent) return Skip(*AMeshEntity, "it lies in no element entity");
  if (parent->Application() == TProjectDB::appPartialElement) {
    const std::optional<std::int64_t> full = cp::ValueAt(ElementDataOf(parent), 1, *component, 0);
    if (!full || *full < 0)
      return Skip(*AMeshEntity, Format("its element %d is not in \"%s\"", {*component, parent->Name()}));
    component = full;
    parent = cp::FirstPartOf(FFacade, parent);
    if (!parent) return Skip(*AMeshEntity, "it lies in no element entity");
  }
  if (parent->Application() != TProjectDB::appFullElement || !parent->MeshComponentType())
    return Skip(*AMeshEntity, "it lies in no element entity");
  if (static_cast<std::uint64_t>(*component) >= parent->ComponentCount() || !cp::FitsInt32(*component))
    return Skip(*AMeshEntity, Format("its element %d is not in \"%s\"", {*component, parent->Name()}));

  std::int64_t global = -1;
  const TFMOMeshComponentType& type = *parent->MeshComponentType();
  if (AMeshEntity->Application() == TProjectDB::appPartialNodal) {
    const std::optional<std::int64_t> node = cp::ValueAt(ElementDataOf(parent), type.NodeCount(), *component, *local);
    if (!node || *node < 0 || !cp::FitsInt32(*node))
      return Skip(*AMeshEntity, Format("its node %d is not in its element", {*local}));
    global = *node;
  } else if (static_cast<std::uint64_t>(*local) >= type.StressPointCount()) {
    return Skip(*AMeshEntity, Format("its stress point %d is not in its element", {*local}));
  }

  const TModelObject& object = ModelObjectOf(AIs3D, parent);
  if (legacyOnly && !object.Found) return nullptr;
  auto point = std::make_unique<TNDMCurvePoint>(
      AMeshEntity->Name(), parent, object.GUID, AMeshEntity->Application(), static_cast<std::int32_t>(global),
      static_cast<std::int32_t>(*component), static_cast<std::int32_t>(*local), FOrigin, object.StructureType);
  point->SetMeshEntity(AMeshEntity);
  return point;
}

// --- the writer ---

TNDMCurvePointWriter::TNDMCurvePointWriter(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin)
    : FFacade(AFacade), FOrigin(AOrigin) {}

TFMOMeshEntity* TNDMCurvePointWriter::Write(TNDMCurvePoint& ACurvePoint) {
  const TProjectDB::TCreator creator = CurvePointOriginToCreator(FOrigin);
  if (ACurvePoint.LocalNodeID() < 0 || ACurvePoint.ComponentID() < 0) RaiseRangeError();
  if (!ACurvePoint.ParentMeshEntity())
    throw Exception(Format("Curve point \"%s\" lies in no element entity", {ACurvePoint.DescriptiveCaption()}));
  if (FFacade.IsReadOnly()) throw EReadOnlyProjectDatabase(cp::ReadOnlyMessage);
  TFMOMeshEntity* entity =
      FFacade.CreateCurvePoint(ACurvePoint.DescriptiveCaption(), static_cast<std::uint64_t>(ACurvePoint.LocalNodeID()),
                               static_cast<std::uint64_t>(ACurvePoint.ComponentID()), ACurvePoint.ApplicationType(),
                               ACurvePoint.ParentMeshEntity(), creator);
  ACurvePoint.SetMeshEntity(entity);
  return entity;
}

// --- the reader ---

TNDMCurvePointReader::TNDMCurvePointReader(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin)
    : FFacade(AFacade), FOrigin(AOrigin) {}

void TNDMCurvePointReader::ReadCurvePoints(bool AIs3D, TNDMCurvePointList& AList, TReadCurvePointsStrategy AStrategy) {
  const TProjectDB::TCreator creator = CurvePointOriginToCreator(FOrigin);
  TNDMCurvePointCreator maker(FFacade, FOrigin);
  // One lock of the file for all the small reads of the points.
  const TProjectDBReadTransaction transaction(FFacade);
  for (TFMOMesh* mesh : FFacade.EnumerateMeshesOfProject(FFacade.GetProject()))
    for (TFMOMeshEntity* entity : FFacade.EnumerateMeshEntitiesOfMesh(mesh))
      if (cp::IsCurvePointApplication(entity->Application()) && entity->Creator() == creator)
        if (std::unique_ptr<TNDMCurvePoint> point = maker.CreateFromMeshEntity(AIs3D, entity, AStrategy))
          AList.push_back(std::move(point));
  FSkipped = maker.Skipped();
}

// --- the remover ---

TNDMCurvePointRemover::TNDMCurvePointRemover(TProjectDBFacade_Abstract& AFacade, TCurvePointCalcOrigin AOrigin)
    : FFacade(AFacade), FOrigin(AOrigin) {}

void TNDMCurvePointRemover::RemoveCurvePoints(bool AIs3D) {
  TNDMCurvePointList points;
  TNDMCurvePointReader(FFacade, FOrigin)
      .ReadCurvePoints(AIs3D, points, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
  if (points.empty()) return;
  if (FFacade.IsReadOnly()) throw EReadOnlyProjectDatabase(cp::ReadOnlyMessage);
  for (const std::unique_ptr<TNDMCurvePoint>& point : points) FFacade.DeleteCurvePoint(point->MeshEntity());
}

void TNDMCurvePointRemover::RemoveCurvePoint(const TNDMCurvePoint& APoint, TNDMCurvePointList& AList) {
  const auto it = std::find_if(AList.begin(), AList.end(),
                               [&](const std::unique_ptr<TNDMCurvePoint>& AItem) { return AItem->IsEqual(APoint); });
  if (it == AList.end() || !(*it)->MeshEntity()) return;
  if (FFacade.IsReadOnly()) throw EReadOnlyProjectDatabase(cp::ReadOnlyMessage);
  FFacade.DeleteCurvePoint((*it)->MeshEntity());
  (*it)->SetMeshEntity(nullptr);
}

}  // namespace qvx
