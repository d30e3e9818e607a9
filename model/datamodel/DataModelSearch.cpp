// The data model's searches: the soil element at a point through the spatial
// hashes, values at arbitrary points of the soil and of the structures, the
// positions of picked points, lookups of stress points, elements and node
// numbers, and the approximate element sizes, each built on first use.
#include <algorithm>
#include <cmath>

#include "model/GenInfo.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace DataModelSearch_detail {

// A local coordinate below this puts a point on the element's border.
constexpr double BorderCoordinate = 0.001;
// Dot products up to this count as not positive.
constexpr double DotTolerance = 1e-12;

// Compilation stops here if either enumerator is renumbered, so code that relies on these two
// numbers cannot drift from the enum unnoticed.
static_assert(static_cast<int>(TModelComponentType::esNode) == 29);
static_assert(static_cast<int>(TModelComponentType::esStressPoint) == 30);

// The box starts impossible, so the first Expand sets it and an element without nodes leaves it
// impossible. AUpdated selects which of the two node positions are enclosed; buildSoilHashes uses
// both kinds, one for each hash.
TDoubleAABB nodeBox(const TSoilElem& AElement, bool AUpdated) {
  TDoubleAABB box;
  box.InitializeAsImpossible();
  for (std::int32_t i = 0; i < AElement.NodeCount(); ++i) {
    const TNode node = AElement.Node(i);
    box.Expand((AUpdated ? node.UpdatedCoord() : node.Coord()).AsVector3d());
  }
  return box;
}

TDoubleAABB boxOf(const TBox& ABox) {
  TDoubleAABB box;
  box.min = {ABox.Min().X(), ABox.Min().Y(), ABox.Min().Z()};
  box.max = {ABox.Max().X(), ABox.Max().Y(), ABox.Max().Z()};
  return box;
}

// Two or more local coordinates near 0, or their sum near 1: an edge, a corner or the far face.
bool onElementBorder(double Xi, double Eta, double Zeta) {
  // Negative coordinates count as small too. (0.0005, 0.0005, 0.4) has two small ones and is on
  // the border; (0.0005, 0.3, 0.3) has one and a sum of 0.6005, so it is not, although it lies
  // next to a face. (0.3, 0.3, 0.3995) is on the border through its sum, 0.9995 against the limit
  // 0.999.
  const int small = (Xi < BorderCoordinate) + (Eta < BorderCoordinate) + (Zeta < BorderCoordinate);
  return small >= 2 || Xi + Eta + Zeta > 1.0 - BorderCoordinate;
}

// Compares node numbers, not node objects, so GetNodeSoil can ask with a TNode obtained elsewhere.
bool usesNodeNumber(const TSoilElem& AElement, std::int32_t AID) {
  for (std::int32_t i = 0; i < AElement.NodeCount(); ++i)
    if (AElement.Node(i).ID() == AID) return true;
  return false;
}

}  // namespace DataModelSearch_detail

namespace dms = DataModelSearch_detail;

// --- spatial search ------------------------------------------------------------------------

void TDataModel::buildSoilHashes() {
  // The updated-mesh setting is read once, here. Without it FDeformedSoilHash stays null, which
  // FindSoilElementAt takes as the sign to use the undeformed hash.
  const bool deformed = FCalcInfo->UpdatedMesh();
  const std::int64_t count = FSoilElementCount;
  const auto makeHash = [&](const TBox& ABounds) -> std::unique_ptr<TSoilHash> {
    if (FIs3D) return std::make_unique<TSoilHash3D>(dms::boxOf(ABounds), count);
    return std::make_unique<TSoilHash2D>(dms::boxOf(ABounds), count);
  };
  FSoilHash = makeHash(FGeometryBounds);
  FDeformedSoilHash = deformed ? makeHash(FDeformedGeometryBounds) : nullptr;
  for (TSoilElem* element : FSoilElementList) {
    // Activity is judged when the hash is built: an element switched on later is not found until
    // FSoilHash is reset and built again.
    if (!element || !element->IsActive()) continue;
    FSoilHash->Add(dms::nodeBox(*element, false), element);
    // Both hashes hold the same elements and differ only in the node positions that their boxes
    // enclose.
    if (FDeformedSoilHash) FDeformedSoilHash->Add(dms::nodeBox(*element, true), element);
  }
}

// ASoilElem is overwritten in either case and is null when the result is false. The first call
// pays for building the hashes; later calls reuse them as long as FSoilHash is set.
bool TDataModel::FindSoilElementAt(const TQvxPointRec& APos, TSoilElem*& ASoilElem,
                                   const TSoilSelectFunc& ASoilSelectFunc, bool AUseDeformedMesh) {
  if (!FSoilHash) buildSoilHashes();
  // A request for the deformed mesh falls back to the undeformed hash when no deformed one was
  // built.
  TSoilHash& hash = AUseDeformedMesh && FDeformedSoilHash ? *FDeformedSoilHash : *FSoilHash;
  ASoilElem = hash.GetSoilElemAt(APos, ASoilSelectFunc, AUseDeformedMesh);
  return ASoilElem != nullptr;
}

// Evaluates one element at local coordinates the caller has already found. NaN stands for no
// value, and AHidden, which may be null, tells a hidden value from a missing element: it is
// cleared first and set only when the result data reports the value as hidden.
double TDataModel::GetSoilContourTypeDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta,
                                            double Zeta, std::int32_t AParamIndex, double ANoStateParameterDefault,
                                            bool ASmoothed, bool* AHidden) {
  if (AHidden) *AHidden = false;
  if (!ASoilElem) return NAN;
  if (AContourType == TContourType::ctCalcParameter) {
    // A calculated result is interpolated from its node values (in presentation units already).
    const TShapeArray shape = ASoilElem->GetShapeArray(Xi, Eta, Zeta);
    double value = 0.0;
    for (std::int32_t i = 0; i < ASoilElem->NodeCount(); ++i) {
      const double weight = shape[static_cast<std::size_t>(i)];
      // Skipping negligible weights saves the node lookup and also keeps a NaN at a node that has
      // no influence here from spoiling the sum, since 0 times NaN is still NaN.
      if (std::fabs(weight) < NegligibleShapeValue) continue;
      value += weight *
               calcResultAtSoilNode(AParamIndex, ASoilElem, ASoilElem->Node(i), ANoStateParameterDefault, ASmoothed);
    }
    return ToPresentationValue(value, AContourType, AParamIndex);
  }
  bool hidden = false;
  const double value = FResultData->GetSoilScalarDataAt(AContourType, ASoilElem, Xi, Eta, Zeta, AParamIndex,
                                                        ANoStateParameterDefault, ASmoothed, &hidden);
  if (hidden) {
    if (AHidden) *AHidden = true;
    return NAN;
  }
  return ToPresentationValue(value, AContourType, AParamIndex);
}

// Works in three steps: the hash gives the element, GetPointFactors turns the position into its
// local coordinates, and GetSoilContourTypeDataAt evaluates there. NaN with AHidden false means
// that no element was found or that the local coordinates could not be determined. AUseUpdatedMesh
// must be the same in the search and in GetPointFactors, or the element and the coordinates would
// belong to different meshes.
double TDataModel::GetContourTypeDataAtPosition(TContourType AContourType, const TQvxPointRec& APos,
                                                std::int32_t AParamIndex, double ANoStateParameterDefault,
                                                bool ASmoothed, const TQvxPointRec& AOffset, bool AUseUpdatedMesh,
                                                bool* AHidden) {
  if (AHidden) *AHidden = false;
  TSoilElem* element = nullptr;
  double xi = 0, eta = 0, zeta = 0;
  if (!FindSoilElementAt(APos, element, {}, AUseUpdatedMesh)) return NAN;
  // The element's nodes lie apart in memory: their coordinates (the local
  // coordinates below) and numbers (the value after) load side by side.
  for (std::int32_t i = 0; i < element->NodeCount(); ++i)
    if (const TNode node = element->Node(i)) node.Prefetch();
  if (!element->GetPointFactors(APos, xi, eta, zeta, false, AUseUpdatedMesh)) return NAN;
  if (dms::onElementBorder(xi, eta, zeta)) {
    // On the border the element beside it may be meant: ask at the offset point.
    const TQvxPointRec shifted = APos + AOffset;
    TSoilElem* other = nullptr;
    // The element there is evaluated at the asked point itself; one that does
    // not reach the point (the offset led away from it) leaves the first element.
    double oxi = 0, oeta = 0, ozeta = 0;
    // The coordinates go into separate variables, so a failed attempt leaves xi, eta and zeta of
    // the first element intact. With a zero AOffset the search is simply repeated at the same
    // point.
    if (FindSoilElementAt(shifted, other, {}, AUseUpdatedMesh) && other != element &&
        other->GetPointFactors(APos, oxi, oeta, ozeta, false, AUseUpdatedMesh)) {
      element = other;
      // Element and local coordinates are replaced together, because the coordinates have meaning
      // only within their own element.
      xi = oxi, eta = oeta, zeta = ozeta;
    }
  }
  return GetSoilContourTypeDataAt(AContourType, element, xi, eta, zeta, AParamIndex, ANoStateParameterDefault,
                                  ASmoothed, AHidden);
}

// Interpolates the node values with the shape functions and returns them unconverted; the caller
// applies ToPresentationValue. With weights 0.25 and 0.75 and node values 10 and 20 the result is
// 17.5.
double TDataModel::structureValueAt(TContourType AContourType, TStructure& AStructure, double Xi, double Eta,
                                    bool ASmoothed) {
  const TShapeArray shape = AStructure.GetShapeArray(Xi, Eta);
  double value = 0.0;
  const TStructureNodeList& nodes = AStructure.Nodes();
  // The loop is bounded by the node list and by the shape array, so neither is read past its end
  // if their lengths differ.
  for (std::int32_t i = 0; i < nodes.Count() && i < static_cast<std::int32_t>(shape.size()); ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    bool hidden = false;
    const double nodeValue =
        FResultData->GetStructureNodeContourTypeScalar(AContourType, &AStructure, nodes.Items(i), ASmoothed, &hidden);
    // One hidden node with a weight that counts makes the whole value NaN. The test comes after
    // the weight check, so a hidden node without influence does no harm.
    if (hidden) return NAN;
    value += weight * nodeValue;
  }
  return value;
}

// Collects the enabled structures of the type that contain the point, then picks one by
// ADirection. Three rules apply: a single candidate, several interfaces, and several structures of
// another type. If nothing is found or chosen the result stays NaN.
double TDataModel::GetStructureContourTypeDataAtPosition(TContourType AContourType, TStructureType AStructureType,
                                                         const TQvxPointRec& APos, bool ASmoothed,
                                                         const TQvxPointRec& ADirection) {
  struct TCandidate {
    TStructure* Element;
    double Xi, Eta, Zeta;
  };
  std::vector<TCandidate> candidates;
  for (TStructure* element : GetStructureTypeList(AStructureType)) {
    TCandidate c{element, 0, 0, 0};
    if (element && element->Enabled() && element->GetPointFactors(APos, c.Xi, c.Eta, c.Zeta)) candidates.push_back(c);
  }
  const auto facing = [&](const TCandidate& c) {
    // The dot product is negative where the normal points against ADirection, and that is the side
    // the rules below accept.
    return TQvxPointRec::Dot(ADirection, c.Element->GetNormalAt(c.Xi, c.Eta));
  };
  double result = NAN;
  if (candidates.size() == 1) {
    const TCandidate& c = candidates.front();
    // A single candidate is held to the direction as well: one whose normal runs along ADirection
    // gives NaN, while a perpendicular normal or a zero direction passes.
    if (facing(c) <= dms::DotTolerance) result = structureValueAt(AContourType, *c.Element, c.Xi, c.Eta, ASmoothed);
  } else if (candidates.size() > 1 && AStructureType == TStructureType::fsInterface) {
    // The interface facing the direction most; on equal products the later one.
    const TCandidate* best = nullptr;
    // Starting from 0 shuts out interfaces with a clearly positive product; if all are like that,
    // best stays null and the result NaN.
    double bestDot = 0.0;
    for (const TCandidate& c : candidates) {
      const double d = facing(c);
      // Products of 0.5, -0.3 and -0.9 lead past the first to the second and then to the third.
      // The tolerance lets a later interface with an equal product replace the earlier one despite
      // rounding.
      if (d <= bestDot + dms::DotTolerance) {
        // The minimum is kept because a product within the tolerance may lie slightly above
        // bestDot; storing it as it is would let the limit creep upwards over many near-equal
        // candidates.
        bestDot = std::min(d, bestDot);
        best = &c;
      }
    }
    if (best) result = structureValueAt(AContourType, *best->Element, best->Xi, best->Eta, ASmoothed);
  } else if (candidates.size() > 1) {
    // The first element that also holds the point a step along the direction, else the first one.
    const TQvxPointRec ahead = APos + ADirection;
    const TCandidate* chosen = nullptr;
    // Declared outside the loop because chosen may point to it after the loop has ended.
    TCandidate at{};
    for (const TCandidate& c : candidates) {
      at = TCandidate{c.Element, 0, 0, 0};
      // A hit brings the local coordinates of the point ahead, and these are the ones used for the
      // value; the fallback below uses those of APos.
      if (c.Element->GetPointFactors(ahead, at.Xi, at.Eta, at.Zeta)) {
        chosen = &at;
        break;
      }
    }
    if (!chosen) chosen = &candidates.front();
    result = structureValueAt(AContourType, *chosen->Element, chosen->Xi, chosen->Eta, ASmoothed);
  }
  return ToPresentationValue(result, AContourType, 0);
}

// --- picked points and lookups -------------------------------------------------------------

void TDataModel::FillDistPoint(TDistPoint& ADistPoint) const {
  // PointType and PointNr are the input, the two positions the output. A number that leads to no
  // point leaves both positions as they were.
  if (ADistPoint.PointType == TModelComponentType::esNode) {
    // Node numbers start at 1 and run up to and including the count, so the range is checked
    // before Get.
    if (ADistPoint.PointNr < 1 || ADistPoint.PointNr > FNodes.Count()) return;
    const TNode node = FNodes.Get(ADistPoint.PointNr);
    if (!node) return;
    ADistPoint.Position = node.Coord();
    // The deformed position starts at the original one, so a point without a usable displacement
    // shows no deformation.
    ADistPoint.PosDeformed = node.Coord();
    // The step's total displacement as the views read it (the step file's buffer, or the database on its
    // route); a node of no soil element has only the buffer's.
    if (TSoilElem* element = GetNodeSoil(node)) {
      // A missing or non-finite displacement is dropped whole; adding only its finite components
      // would move the point in a false direction.
      bool missing = false;
      const TQvxPointRec displacement = FResultData->GetSoilNodeContourTypeVector(TContourType::ctUtot, element, node,
                                                                                  nullptr, 0, 0.0, false, &missing);
      if (!missing && std::isfinite(displacement.X) && std::isfinite(displacement.Y) && std::isfinite(displacement.Z))
        ADistPoint.PosDeformed = ADistPoint.PosDeformed + displacement;
      // Leaves before the buffer is read, so a soil node's displacement is never added twice.
      return;
    }
    TBufNodeVectorData& displacements = FResultData->GetVectorContourBuffer(TContourType::ctUtot);
    if (displacements.Available())
      ADistPoint.PosDeformed = ADistPoint.PosDeformed + displacements.GetVector(ADistPoint.PointNr);
  } else if (ADistPoint.PointType == TModelComponentType::esStressPoint) {
    // Stress points of inactive or filtered elements are not found and keep the positions they
    // had. No displacement is applied to a stress point.
    if (const TStressPoint* point = GetStressPoint(ADistPoint.PointNr, false)) {
      ADistPoint.Position = point->Coord();
      ADistPoint.PosDeformed = point->Coord();
    }
  }
}

// Scans every element to the end without stopping at a hit, so if a number occurs more than once
// the last one in list order is returned. Filtered elements are skipped whatever the flag says.
TStressPoint* TDataModel::GetStressPoint(std::int32_t AStressPointNumber, bool AIncludeInActiveSoilElements) const {
  TStressPoint* found = nullptr;
  for (const TSoilElem* element : FSoilElementList) {
    if (!element || element->IsFiltered() || (!AIncludeInActiveSoilElements && !element->IsActive())) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
      TStressPoint* point = element->GetStressPoint(k);
      if (point && point->ID() == AStressPointNumber) found = point;
    }
  }
  return found;
}

// Compares addresses, not numbers, so the pointer must come from the elements themselves, as the
// result of GetStressPoint does. The flag works the other way round from the one there: true
// leaves inactive elements out.
TSoilElem* TDataModel::GetStressPointSoil(const TStressPoint* AStressPoint, bool AShouldSkipInactiveElements) const {
  if (!AStressPoint) return nullptr;
  for (TSoilElem* element : FSoilElementList) {
    if (!element || element->IsFiltered() || (AShouldSkipInactiveElements && !element->IsActive())) continue;
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      if (element->GetStressPoint(k) == AStressPoint) return element;
  }
  return nullptr;
}

// Returns the first element in list order that uses the node's number. Inactive and filtered
// elements count too, unlike in the stress point searches. Each call is a linear scan, so it is
// costly inside a loop over nodes.
TSoilElem* TDataModel::GetNodeSoil(const TNode& ANode) const {
  if (!ANode) return nullptr;
  const std::int32_t id = ANode.ID();
  for (TSoilElem* element : FSoilElementList)
    if (element && dms::usesNodeNumber(*element, id)) return element;
  return nullptr;
}

// As in GetNodeSoil the first match by number wins, and structures that are not enabled count as
// well.
TStructure* TDataModel::GetNodeStructure(const TNode& ANode) const {
  if (!ANode) return nullptr;
  const std::int32_t id = ANode.ID();
  for (TStructure* structure : FStructureList)
    for (const TNode& node : structure->Nodes())
      if (node && node.ID() == id) return structure;
  return nullptr;
}

// Each type's set is built at the first request and then kept, empty sets included, so later
// changes in activity or filtering do not show until FNodeIDCache is reset. The returned reference
// survives requests for other types, because inserting into a std::map does not move its existing
// entries.
const std::unordered_set<std::int32_t>& TDataModel::GetNodeIds(TStructureType AStructureType) {
  if (!FNodeIDCache) FNodeIDCache = std::make_unique<std::map<TStructureType, std::unordered_set<std::int32_t>>>();
  if (const auto it = FNodeIDCache->find(AStructureType); it != FNodeIDCache->end()) return it->second;
  std::unordered_set<std::int32_t> ids;
  if (AStructureType == TStructureType::fsSoil) {
    for (const TSoilElem* element : FSoilElementList) {
      if (!element || element->IsFiltered() || !element->IsActive()) continue;
      // Neighbouring elements share nodes; the set keeps each number once.
      for (std::int32_t i = 0; i < element->NodeCount(); ++i) ids.insert(element->Node(i).ID());
    }
  } else {
    for (const TStructure* structure : GetStructureTypeList(AStructureType)) {
      if (!structure->Enabled()) continue;
      for (const TNode& node : structure->Nodes())
        if (node) ids.insert(node.ID());
    }
  }
  return FNodeIDCache->emplace(AStructureType, std::move(ids)).first->second;
}

// The results are zero-based positions in the whole FStructureList, in ascending order, not
// positions within the list of that type. If the list holds a plate, an anchor and a plate, asking
// for plates gives 0 and 2.
std::vector<std::int32_t> TDataModel::GetAllStructureIndices(TStructureType AStructureType,
                                                             bool AFilterInActive) const {
  std::vector<std::int32_t> indices;
  for (std::int32_t i = 0; i < FStructureList.Count(); ++i) {
    const TStructure* structure = FStructureList.Items(i);
    if (structure->StructureType() == AStructureType && (!AFilterInActive || structure->Enabled()))
      indices.push_back(i);
  }
  return indices;
}

// The material number alone is not enough: the structure type goes along with it to the lookup.
TQvxMaterial_Virtual* TDataModel::GetStructureMaterial(const TStructure& AStructure) const {
  return GetMaterialForStructureType(FMaterialList.get(), AStructure.StructureType(), AStructure.MaterialID());
}

TQvxMaterialX_Virtual* TDataModel::GetStructureMaterialX(const TStructure& AStructure) const {
  return GetMaterialXForStructureType(FMaterialXList.get(), AStructure.StructureType(), AStructure.MaterialID());
}

// There is no early exit, so the last matching element in list order decides. If a chain's
// elements give 11, 12 and 13 for GetConnec(2), the foot is 13. A chain without elements gives -1.
std::int32_t TDataModel::DetermineEmbeddedPileFootNode(std::int32_t AChainNo) const {
  std::int32_t foot = -1;
  for (const TStructure* structure : FStructureList)
    if (structure->StructureType() == TStructureType::fsEmbeddedPile && structure->ChainNo() == AChainNo)
      foot = structure->GetConnec(2);
  return foot;
}

// --- element sizes -------------------------------------------------------------------------

void TDataModel::determineApproximateSoilElementSizes() {
  // INFINITY marks sizes not yet determined. Once an element with a finite size has been seen,
  // later calls return at once; with no elements the minimum stays INFINITY and the scan is
  // repeated.
  if (FMinAproxElementSize != INFINITY) return;
  for (const TSoilElem* element : FSoilElementList) {
    // Only null entries are left out; inactive and filtered elements contribute to the sizes too.
    if (!element) continue;
    const double size = element->GetApproximateSize();
    FMinAproxElementSize = std::min(FMinAproxElementSize, size);
    FMaxAproxElementSize = std::max(FMaxAproxElementSize, size);
  }
}

double TDataModel::MinApproximateSoilElementSize() {
  determineApproximateSoilElementSizes();
  return FMinAproxElementSize;
}

double TDataModel::MaxApproximateSoilElementSize() {
  determineApproximateSoilElementSizes();
  return FMaxAproxElementSize;
}

}  // namespace qvx
