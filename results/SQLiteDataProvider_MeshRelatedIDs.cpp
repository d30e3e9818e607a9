/*
 * Turns the mesh objects in a query context into the numbers shown for them. DoGetScalarData is
 * the way in: it first checks that database results are in use, then asks IdentifierOf for an
 * optional integer and converts that to a double and a success flag. Vector and tensor queries
 * clear their output and report failure. The two Enumerate functions announce which types can be
 * asked for; they are kept apart from the switch in IdentifierOf, so a new type has to be added in
 * both places.
 */
#include "results/SQLiteDataProvider_MeshRelatedIDs.h"

#include <limits>
#include <optional>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "results/NDMInvolvement.h"

namespace qvx {

namespace sqlite_data_provider_mesh_related_ids {

using enum TContourType;

// A material without an index becomes -1, which is still a value: DoGetScalarData then reports
// success with -1, whereas nullopt from IdentifierOf makes it report failure.
std::optional<std::int32_t> MaterialIndex(const TResultData& AData, TStructureType AType, std::int32_t AMaterial) {
  const std::optional<std::int32_t> index = AData.GetMaterialXIndex(AType, AMaterial);
  return index ? *index : -1;
}

// The identifier of the contour type at the context's location, none when the
// location does not have it (rows tried top down, as the table of the type).
std::optional<std::int32_t> IdentifierOf(const TDataQueryContext& ADQC) {
  // Each of these may be unset in a given context, so the cases below test them before use.
  TSoilElem* element = ADQC.FSoilElem;
  TStructure* structure = ADQC.FStructure;
  TStressPoint* point = ADQC.FStressPoint;
  const TNode& node = ADQC.FNode;
  switch (ADQC.FContourType) {
    case ctElementID:
      if (element) return element->GlobalID().AsOneBasedIndex();
      if (structure) return structure->ID();
      return std::nullopt;
    case ctNodeID:
      if (node) return node.ID();
      return std::nullopt;
    case ctStressPointID:
      if (point) return point->ID();
      return std::nullopt;
    case ctClusterID:
      if (element && element->Cluster()) return element->Cluster()->ID();
      return std::nullopt;
    case ctLocalNumber:
      // The most specific location wins: stress point, then node, then the element or structure
      // itself. The order matters because a stress point query also carries its element, and
      // testing the element first would give the element's place in its cluster instead. Indices
      // count from 0, so index 2 is shown as 3.
      if (point && element) return element->GetStressPointIndex(point->ID()) + 1;
      if (point && structure) return structure->GetLocalStressPointIndex(point) + 1;
      if (node && element) return element->GetNodeIndex(node.ID()) + 1;
      if (node && structure) return structure->GetLocalNodeIndex(node) + 1;
      if (element && element->Cluster()) return element->Cluster()->SoilElemList().IndexOf(element) + 1;
      if (structure) return structure->LocalNumber();
      return std::nullopt;
    case ctMaterialIndex:
      if (element) return MaterialIndex(*ADQC.GetResultData(), TStructureType::fsSoil, element->MaterialID());
      // The same set decides in EnumerateSupportedStructureContourTypes whether the type is
      // offered, so the offer and the answer agree.
      if (structure && StructureTypesWithMaterial.Contains(structure->StructureType()))
        return MaterialIndex(*ADQC.GetResultData(), structure->StructureType(), structure->MaterialID());
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace sqlite_data_provider_mesh_related_ids

namespace sdpmri = sqlite_data_provider_mesh_related_ids;

void TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedSoilContourTypes(const TContourTypeProc& AContourTypeProc) {
  using enum TContourType;
  for (const TContourType type : {ctElementID, ctNodeID, ctLocalNumber, ctMaterialIndex, ctStressPointID, ctClusterID})
    AContourTypeProc(type);
}

void TSQLiteDataProvider_MeshRelatedIDs::EnumerateSupportedStructureContourTypes(
    TStructureType AStructureType, const TContourTypeProc& AContourTypeProc) {
  using enum TContourType;
  // Cluster numbers are left out because IdentifierOf finds a cluster through a soil element only.
  for (const TContourType type : {ctElementID, ctNodeID, ctLocalNumber, ctStressPointID}) AContourTypeProc(type);
  if (StructureTypesWithMaterial.Contains(AStructureType)) AContourTypeProc(ctMaterialIndex);
}

bool TSQLiteDataProvider_MeshRelatedIDs::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  // Set before the early returns, so that a failed query leaves NaN and not the caller's previous
  // number.
  AResult = std::numeric_limits<double>::quiet_NaN();
  if (!TNDMInvolvement::UseNDMDatabaseForResults()) return false;
  const std::optional<std::int32_t> value = sdpmri::IdentifierOf(ADQC);
  if (!value) return false;
  AResult = *value;
  return true;
}

// No identifier is a vector or a tensor, so this and the two tensor queries below refuse whatever
// the context holds.
bool TSQLiteDataProvider_MeshRelatedIDs::DoGetVectorData(const TDataQueryContext&, TQvxPointRec& AResult) {
  AResult.Clear();
  return false;
}

bool TSQLiteDataProvider_MeshRelatedIDs::DoGetStressTensorData(const TDataQueryContext&, TStressRec& AResult) {
  AResult.Clear();
  return false;
}

bool TSQLiteDataProvider_MeshRelatedIDs::DoGetStrainTensorData(const TDataQueryContext&, TStrainRec& AResult) {
  AResult.Clear();
  return false;
}

}  // namespace qvx
