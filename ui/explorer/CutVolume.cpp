/*
 * Gathers axis-aligned boxes from the node coordinates of soil and structure elements, and cuts
 * them against each other into one shared box. Entities are unpacked recursively by AddEntity,
 * which grows a box passed by reference through the whole walk. Cut gets a box per source from the
 * caller's geometry callback, intersects them, and creates a volume only when something is left.
 * The volume keeps that callback, because relative positions are worked out later by asking it for
 * the source's box again.
 */
#include "ui/explorer/CutVolume.h"

#include <algorithm>
#include <cmath>

#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureEntities.h"
#include "objects/QvxBaseClasses.h"
#include "runtime/Exceptions.h"
#include "ui/explorer/ProjectModelExplorer.h"

namespace qvx {

namespace cut_volume {

// One inverted axis is enough to make the box empty. Equal bounds are not inverted, so a flat box
// with min 2 and max 2 on an axis still counts as a volume.
bool Empty(const TDoubleAABB& ABox) {
  for (std::size_t i = 0; i < 3; ++i)
    if (ABox.min[i] > ABox.max[i]) return true;
  return false;
}

// Needs no special case for boxes that miss each other: [0, 2] and [3, 5] give min 3 and max 2,
// which Empty recognises. An inverted input axis stays inverted, since min can only rise and max
// can only fall.
TDoubleAABB Intersection(const TDoubleAABB& A, const TDoubleAABB& B) {
  TDoubleAABB result;
  result.min = Vector3dMax(A.min, B.min);
  result.max = Vector3dMin(A.max, B.max);
  return result;
}

void AddElement(const TSoilElem* AElement, TDoubleAABB& ABox) {
  if (!AElement) return;
  for (std::int32_t i = 0; i < AElement->NodeCount(); ++i)
    if (const TNode node = AElement->Node(i)) {
      const TQvxPointRec& p = node.Coord();
      ABox.Expand(TVector3d{p.X, p.Y, p.Z});
    }
}

void AddStructure(const TStructure* AStructure, TDoubleAABB& ABox) {
  if (!AStructure) return;
  const TStructureNodeList& nodes = AStructure->Nodes();
  for (int i = 0; i < nodes.Count(); ++i)
    if (const TNode node = nodes[i]) {
      const TQvxPointRec& p = node.Coord();
      ABox.Expand(TVector3d{p.X, p.Y, p.Z});
    }
}

void AddEntity(TEntity* AEntity, TDoubleAABB& ABox, int ADepth) {
  if (!AEntity) return;
  // The adapters are tested before the depth and leaf check, so an element still adds its nodes at
  // the deepest level reached.
  if (auto* element = dynamic_cast<TSoilElemEntityAdapter*>(AEntity)) {
    AddElement(element->Adaptee(), ABox);
    return;
  }
  if (auto* structure = dynamic_cast<TStructureEntityAdapter*>(AEntity)) {
    AddStructure(structure->Adaptee(), ABox);
    return;
  }
  // The starting entity has depth 0, so its children and grandchildren are visited, but a
  // grandchild that is no adapter is not opened further.
  if (ADepth > 1 || AEntity->IsLeaf()) return;
  for (TEntity* child : AEntity->Children()) AddEntity(child, ABox, ADepth + 1);
}

}  // namespace cut_volume

QvxPtr<TCutVolume> TCutVolume::Cut(TQvxObjectManager* AObjectManager,
                                   const std::vector<TQvxObservableObject*>& ASources,
                                   const TSourceGeometry& AGeometry) {
  // An unset callback has to be caught here, as calling an empty std::function throws.
  if (ASources.empty() || !AGeometry) return nullptr;
  TDoubleAABB box = AGeometry(ASources.front());
  // The running box can become inverted midway and stays so, which is why one test after the loop
  // is enough. Sources that merely touch, such as [0, 2] and [2, 4], leave a flat box [2, 2] and
  // still produce a cut.
  for (std::size_t i = 1; i < ASources.size(); ++i) box = cut_volume::Intersection(box, AGeometry(ASources[i]));
  if (cut_volume::Empty(box)) return nullptr;
  QvxPtr<TCutVolume> volume = TCutVolume::Create(AObjectManager);
  volume->SetBox(box);
  volume->SetSourceGeometry(AGeometry);
  // The references must be in place before the naming call below, which builds the name from them.
  for (TQvxObservableObject* source : ASources) volume->AddSourceRef(source, stInheritableName, false);
  volume->SetNameBasedOnSourceRefs();
  return volume;
}

bool TCutVolume::IsEmpty() const { return cut_volume::Empty(FBox); }

// Measures from the box centre in units of half the box's size. With a box of 0 to 4 and a source
// of 1 to 2 on an axis, the centre is 2, half is 2 and the offset is -0.5, giving -0.25. The
// result is not clamped: a source of 0 to 10 in the same box gives 3 / 2 = 1.5.
TVector3d TCutVolume::CalculateRelativePositionOf(TQvxObservableObject* ASourceRef) {
  if (!ASourceRef || !FSourceGeometry || IsEmpty()) return kUndefinedRelativePosition;
  const TDoubleAABB source = FSourceGeometry(ASourceRef);
  if (cut_volume::Empty(source)) return kUndefinedRelativePosition;
  TVector3d position{};
  for (std::size_t i = 0; i < 3; ++i) {
    const double centre = (FBox.min[i] + FBox.max[i]) / 2;
    const double half = (FBox.max[i] - FBox.min[i]) / 2;
    const double offset = (source.min[i] + source.max[i]) / 2 - centre;
    // A flat axis has half 0, so it reports the centre instead of dividing by zero.
    position[i] = half > 0 ? offset / half : 0.0;
  }
  return position;
}

double TCutVolume::GetBoundingBoxDiagonal() {
  // The length of an inverted box would still come out positive, so emptiness has to be tested
  // first.
  if (IsEmpty()) return 0.0;
  return Vector3dLength(Vector3dSubtract(FBox.max, FBox.min));
}

TObject* TCutVolume::GetSubPart(int AIndex) {
  // The sign is checked before the cast below, which would turn a negative index into a huge one.
  if (AIndex < 0 || AIndex >= GetSubPartsCount()) throw EArgumentOutOfRangeException("Index out of range");
  return FSubParts[static_cast<std::size_t>(AIndex)];
}

// Null and already listed parts are ignored without an error, so the indices of earlier parts do
// not change.
void TCutVolume::AddSubPart(TObject* APart) {
  if (APart && std::find(FSubParts.begin(), FSubParts.end(), APart) == FSubParts.end()) FSubParts.push_back(APart);
}

TVector3d TCutVolume::GetCenterOfGravity() {
  if (IsEmpty()) return kUndefinedRelativePosition;
  return {(FBox.min[0] + FBox.max[0]) / 2, (FBox.min[1] + FBox.max[1]) / 2, (FBox.min[2] + FBox.max[2]) / 2};
}

bool TCutVolume::IsComparableTo(const TCutObjectBase* ACutObject) const { return ACutObject && ACutObject->IsVolume(); }

bool TCutVolume::IsPointInside(const TVector3d& APoint) {
  if (IsEmpty()) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (APoint[i] < FBox.min[i] || APoint[i] > FBox.max[i]) return false;
  return true;
}

// The part pointers are copied, not the parts, so both volumes then refer to the same objects. A
// source of another class passes on no more than the base class takes from it.
void TCutVolume::DoAssign(TQvxObject* ASource) {
  TCutObjectBase::DoAssign(ASource);
  if (auto* other = dynamic_cast<TCutVolume*>(ASource)) {
    FBox = other->FBox;
    FSubParts = other->FSubParts;
    FSourceGeometry = other->FSourceGeometry;
  }
}

TDoubleAABB GeometryOfProjectModelObject(TQvxObservableObject* AObject) {
  TDoubleAABB box;
  // A named std::function lets the lambda call itself for child objects. A child that is not a
  // TProjectModelObject casts to null and ends that branch. Each member starts again at depth 0,
  // so the depth limit applies per member and not to the nesting of explorer objects.
  const std::function<void(TProjectModelObject*)> add = [&](TProjectModelObject* AItem) {
    if (!AItem) return;
    for (TEntity* member : AItem->Members()) cut_volume::AddEntity(member, box, 0);
    for (TQvxObservableObject* child : AItem->Children()) add(dynamic_cast<TProjectModelObject*>(child));
  };
  add(dynamic_cast<TProjectModelObject*>(AObject));
  return box;
}

TDoubleAABB GeometryOfEntity(TEntity* AEntity) {
  TDoubleAABB box;
  cut_volume::AddEntity(AEntity, box, 0);
  return box;
}

void RegisterCutVolumeClass() { TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCutVolume::StaticClassType()); }

void UnregisterCutVolumeClass() { TQvxObjectClassRegistry::UnregisterClass(&TCutVolume::StaticClassType()); }

}  // namespace qvx
