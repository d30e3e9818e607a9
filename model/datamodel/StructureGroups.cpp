/*
 * Partitions structural elements into connected groups and records the resulting group in each
 * grouped element. An entry point empties the result list and runs a builder, which makes one pass
 * for the two anchor types together and one for each other grouped type, so only elements of the
 * same pass can meet. Within a pass, CanConnect judges two touching elements and CanMerge judges
 * the groups they stand in; the builder kinds differ in these tests and in AssignGroup. The
 * structures are borrowed, while the surviving groups pass to the result list, which must live as
 * long as the structures' pointers to them are used.
 */
#include "model/datamodel/StructureGroups.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/Structure.h"

namespace qvx {

namespace structure_groups {

// These two types count as one kind: they share a pass, may merge with each other, and do so
// whatever their materials.
bool IsAnchorType(TStructureType AType) {
  return AType == TStructureType::fsNodeToNodeAnchor || AType == TStructureType::fsAnchorGroutBody;
}

// The direction that decides whether two elements lie in one plane: the axis
// of line elements, the normal of surface elements, none for the others.
TQvxPointRec ConnectionDirection(const TStructure& AStructure) {
  // A type missing from both lists gets the zero vector, which CanConnect rejects in 3D. Such
  // elements then stay in groups of one under the same-plane filter.
  switch (AStructure.StructureType()) {
    case TStructureType::fsBeam:
    case TStructureType::fsWell:
    case TStructureType::fsDrain:
    case TStructureType::fsEmbeddedPile:
    case TStructureType::fsVolumePile:
    case TStructureType::fsFixedAnchor:
    case TStructureType::fsNodeToNodeAnchor:
    case TStructureType::fsAnchorGroutBody:
    case TStructureType::fsHingePoint:
    case TStructureType::fsSurfaceDrain:
    case TStructureType::fsDiscontinuity2D:
    case TStructureType::fsCable2D:
    case TStructureType::fsCable3D: return AStructure.LocalCoords().Axis1;
    case TStructureType::fsPlate:
    case TStructureType::fsInterface:
    case TStructureType::fsGeoGrid:
    case TStructureType::fsAddedMass:
    case TStructureType::fsDiscontinuity3D: return AStructure.LocalCoords().Axis3;
    default: return {};
  }
}

// The largest bend between two elements of one curved group: 16 degrees, and
// 8 more for each element that is curved itself.
constexpr double BaseBendLimit = 0.2792526803190927;
// Both limits are in radians, so they can be compared directly with the result of
// TQvxPointRec::Angle.
constexpr double CurvedBendAllowance = 0.13962634015954636;

// The types grouped on their own, in enumeration order.
TStructureTypeSet SingleGroupedTypes() {
  using enum TStructureType;
  // Starting from the full set means that a type added to the enumeration is grouped unless it is
  // excluded here. The two anchor types are excluded because GroupStructures has already given
  // them a joint pass; a second pass would put them in further groups and overwrite the recorded
  // ones.
  TStructureTypeSet types = TStructureTypeSet::All();
  for (TStructureType excluded :
       {fsDistLoad, fsLineLoad, fsPointLoad, fsPointSupport, fsWDistLoad, fsPrediscDispl, fsRigidBody, fsNodeFixity,
        fsNodeRotationFixity, fsNodeToNodeAnchor, fsAnchorGroutBody})
    types.Exclude(excluded);
  return types;
}

}  // namespace structure_groups

// --- TStructureGroup ----------------------------------------------------------------------

TStructureGroup::TStructureGroup(TStructure* AStructure)
    : FStructureList{AStructure}, FStructureType(AStructure->StructureType()), FMatSet(AStructure->MaterialID()) {
  // The group works on its own copy of the axes, so CalculateGroupCenter can move the origin
  // without touching the structure. Only the small builder writes the new origin back.
  FStructureCoordSystem.Assign(AStructure->LocalCoords());
}

// Appending keeps the structure that made this group at the front, which groupStructuresOfTypes
// relies on when it reads the front of a list.
void TStructureGroup::MergeStructureGroup(const TStructureGroup& AStructureGroup) {
  FStructureList.insert(FStructureList.end(), AStructureGroup.FStructureList.begin(),
                        AStructureGroup.FStructureList.end());
}

// Each node number counts once, however many elements share it. With nodes at x = 0, 1 and 5 and
// the elements (0, 1) and (1, 5), the centre is 6 / 3 = 2; counting the shared node twice would
// give 7 / 4 = 1.75. If no node is set, the location stays that of the first structure.
void TStructureGroup::CalculateGroupCenter() {
  if (FStructureCoordSystem.IsCircle) return;
  std::unordered_set<std::int32_t> seen;
  TQvxPointRec sum;
  for (const TStructure* structure : FStructureList)
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
      const TNode node = structure->Nodes()[i];
      // The insertion fails for a number already met, which skips the repeated node.
      if (!node || !seen.insert(node.ID()).second) continue;
      sum = sum + node.Coord();
    }
  if (!seen.empty()) FStructureCoordSystem.Location = (1.0 / static_cast<double>(seen.size())) * sum;
}

// The relaxed test looks only at this group's type, because CanMerge has already found the types
// compatible. It compares signed components, so the normals (0, 0, 1) and (0, 0, -1) differ by 2
// in Z and do not match, although their planes are parallel.
bool TStructureGroup::SameAxes(const TStructureGroup& AStructureGroup) const {
  if (FStructureCoordSystem.IsEqual(AStructureGroup.FStructureCoordSystem)) return true;
  using enum TStructureType;
  if (FStructureType != fsInterface && FStructureType != fsDiscontinuity2D && FStructureType != fsDiscontinuity3D)
    return false;
  const TQvxPointRec& a = FStructureCoordSystem.Axis3;
  const TQvxPointRec& b = AStructureGroup.FStructureCoordSystem.Axis3;
  return std::fabs(a.X - b.X) <= 1e-10 && std::fabs(a.Y - b.Y) <= 1e-10 && std::fabs(a.Z - b.Z) <= 1e-10;
}

// When this group is of anchors, the other group's type is not examined. The caller must therefore
// check CompatibleStructureType first, as CanMerge does.
bool TStructureGroup::CompatibleMaterialSet(const TStructureGroup& AStructureGroup) const {
  return FMatSet == AStructureGroup.FMatSet || structure_groups::IsAnchorType(FStructureType);
}

bool TStructureGroup::CompatibleStructureType(const TStructureGroup& AStructureGroup) const {
  return FStructureType == AStructureGroup.FStructureType ||
         (structure_groups::IsAnchorType(FStructureType) &&
          structure_groups::IsAnchorType(AStructureGroup.FStructureType));
}

// --- the builder ----------------------------------------------------------------------------

TStructureGroupBuilderTool::TStructureGroupBuilderTool(const TSmoothingStrategy& ASmoothingStrategy,
                                                       TStructureGroupList& AResultStructureGroupList,
                                                       const TStructureList& AStructures, bool AIs3D)
    : FSmoothingStrategy(ASmoothingStrategy),
      FResultStructureGroupList(AResultStructureGroupList),
      FStructures(AStructures),
      FIs3D(AIs3D) {}

bool TStructureGroupBuilderTool::CanMerge(const TStructureGroup& AGroup, const TStructureGroup& AOther) const {
  return AGroup.CompatibleStructureType(AOther) && AGroup.CompatibleMaterialSet(AOther);
}

bool TStructureGroupBuilderTool::CanConnect(const TStructure&, const TStructure&) const { return true; }

void TStructureGroupBuilderTool::GroupStructures() {
  using enum TStructureType;
  groupStructuresOfTypes({fsNodeToNodeAnchor, fsAnchorGroutBody});
  const TStructureTypeSet single = structure_groups::SingleGroupedTypes();
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
    const auto type = static_cast<TStructureType>(t);
    if (single.Contains(type)) groupStructuresOfTypes({type});
  }
}

// Each call uses a fresh dictionary and fresh working groups, so nothing carries over from one
// pass to the next except the result list. A structure without any set node is registered nowhere
// and ends as a group of one.
void TStructureGroupBuilderTool::groupStructuresOfTypes(TStructureTypeSet ATypes) {
  // Every structure starts a group of its own, registered under the lookup
  // node of each of its nodes; groups of structures that share a node are then
  // merged, the smaller into the larger, and a merged group points to the group
  // that absorbed it.
  std::vector<std::pair<TStructure*, std::unique_ptr<TStructureGroup>>> working;
  // Registering and searching both go through GetLookupNode and this comparer. If the two steps
  // used different keys, elements sharing a node would no longer find each other.
  TNodeDictionary<std::vector<TStructureGroup*>> groupHash(FSmoothingStrategy.GetNodeEqualityComparer());
  std::unordered_map<TStructureGroup*, TStructureGroup*> merged;
  for (TStructure* structure : FStructures) {
    if (!ATypes.Contains(structure->StructureType())) continue;
    auto group = std::make_unique<TStructureGroup>(structure);
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
      const TNode node = structure->Nodes()[i];
      if (!node) continue;
      bool added = false;
      auto& groups = groupHash.Value(groupHash.FindOrAdd(FSmoothingStrategy.GetLookupNode(node), {}, added));
      // An element can reach the same entry through several of its nodes, for example when corners
      // coincide; it is listed there once.
      if (std::find(groups.begin(), groups.end(), group.get()) == groups.end()) groups.push_back(group.get());
    }
    // The dictionary holds raw pointers to the groups. They stay valid while the vector grows,
    // because only the unique_ptr moves and not the group it owns.
    working.emplace_back(structure, std::move(group));
  }
  // Follows the chain of absorbed groups to the surviving one and shortens the path for the group
  // asked about. A surviving group never becomes a key of merged, and the final loop depends on
  // that to tell survivors from absorbed groups.
  const auto findRoot = [&merged](TStructureGroup* AGroup) {
    TStructureGroup* root = AGroup;
    for (auto it = merged.find(root); it != merged.end(); it = merged.find(root)) root = it->second;
    if (root != AGroup) merged[AGroup] = root;
    return root;
  };
  // The roots of all neighbours are collected before any merge, each one once, so no group's list
  // can be appended twice for the same structure.
  std::vector<TStructureGroup*> neighbours;
  for (auto& [structure, group] : working) {
    TStructureGroup* root = findRoot(group.get());
    neighbours.clear();
    for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
      const TNode node = structure->Nodes()[i];
      if (!node) continue;
      const std::int32_t entry = groupHash.IndexOf(FSmoothingStrategy.GetLookupNode(node));
      if (entry < 0) continue;
      for (TStructureGroup* other : groupHash.Value(entry)) {
        // Merging only appends, so the front of a registered group is still the element that
        // registered it. CanConnect therefore compares the two elements that actually touch, not
        // some representative of a larger group.
        TStructure* first = other->StructureList().front();
        if (first == structure || !CanConnect(*structure, *first)) continue;
        TStructureGroup* otherRoot = findRoot(other);
        if (otherRoot != root && std::find(neighbours.begin(), neighbours.end(), otherRoot) == neighbours.end())
          neighbours.push_back(otherRoot);
      }
    }
    for (TStructureGroup* neighbour : neighbours) {
      // The test uses the current root, which may have changed in an earlier round of this loop.
      // The type, material and axes compared are those of the structure that made each group.
      if (neighbour == root || !CanMerge(*root, *neighbour)) continue;
      // For a chain A-B-C visited in order, A meets B with both sizes 1, so B's group absorbs A's
      // and holds B, A. When B is visited, C's group has size 1 against 2 and is absorbed, giving
      // B, A, C.
      if (neighbour->StructureList().size() < root->StructureList().size()) {
        root->MergeStructureGroup(*neighbour);
        merged[neighbour] = root;
      } else {
        // Equal sizes too: the neighbour absorbs the current root.
        neighbour->MergeStructureGroup(*root);
        merged[root] = neighbour;
        root = neighbour;
      }
    }
  }
  for (auto& [structure, group] : working) {
    // The structures of an absorbed group are already in the list of its absorber. The absorbed
    // group itself is freed with the working list.
    if (merged.contains(group.get())) continue;
    // The centre must be known before AssignGroup, since the small builder copies it into every
    // member.
    group->CalculateGroupCenter();
    for (TStructure* member : group->StructureList()) AssignGroup(*member, *group);
    // Releasing hands the same object to the result list, so the pointers just stored in the
    // structures remain valid.
    FResultStructureGroupList.Add(group.release());
  }
}

// --- the three kinds ------------------------------------------------------------------------

void TStructureGroupBuilderToolSmall::AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) {
  AStructure.SetSmallGroup(&AGroup);
  // Members of a circular group keep their own origin and MPChain; only the group pointer is set.
  if (AGroup.StructureCoordSystem().IsCircle) return;
  AStructure.LocalCoords().Location = AGroup.StructureCoordSystem().Location;
  AStructure.SetMPChain(AGroup.StructureCoordSystem().Location);
}

bool TStructureGroupBuilderToolSmall::CanMerge(const TStructureGroup& AGroup, const TStructureGroup& AOther) const {
  return TStructureGroupBuilderTool::CanMerge(AGroup, AOther) && AGroup.SameAxes(AOther);
}

void TStructureGroupBuilderToolLarge::AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) {
  AStructure.SetLargeGroup(&AGroup);
}

void TStructureGroupBuilderToolCurved::AssignGroup(TStructure& AStructure, TStructureGroup& AGroup) {
  AStructure.SetCurvedGroup(&AGroup);
}

// The test applies to each touching pair, so a group as a whole may turn much further than the
// limit. A ring of 24 flat elements of one type and material bends 15 degrees at each joint and
// closes into one group, while 20 elements bend 18 degrees and stay apart.
bool TStructureGroupBuilderToolCurved::CanConnect(const TStructure& AStructure, const TStructure& AOther) const {
  using namespace structure_groups;
  switch (SmoothingStrategy().GetStructureConnectionFilterType()) {
    case TConnectionFilterType::cftOnTheSamePlane: {
      // Plane models have no bend tolerance: the two coordinate systems must be equal.
      if (!Is3D()) return AStructure.LocalCoords().IsEqual(AOther.LocalCoords());
      // The limit is 16 degrees for two flat elements, 24 when one is curved and 32 when both are.
      const double limit = BaseBendLimit + (AStructure.IsCurved() ? CurvedBendAllowance : 0.0) +
                           (AOther.IsCurved() ? CurvedBendAllowance : 0.0);
      const TQvxPointRec a = ConnectionDirection(AStructure), b = ConnectionDirection(AOther);
      // An element without a usable direction has no defined angle, so it connects to nothing.
      if (a.SqrLength() < 1e-5 || b.SqrLength() < 1e-5) return false;
      return std::fabs(TQvxPointRec::Angle(a, b)) <= limit;
    }
    // This also holds for anchors: CanMerge would accept different materials, but such a pair is
    // already turned down here.
    case TConnectionFilterType::cftMaterialId: return AStructure.MaterialID() == AOther.MaterialID();
  }
  throw Exception(Format("Fatal error: connection filter type %d is unimplemented",
                         {static_cast<int>(SmoothingStrategy().GetStructureConnectionFilterType())}));
}

// --- entry points ---------------------------------------------------------------------------

void BuildSmallAndLargeStructureGroups(const TSmoothingStrategy& ASmoothingStrategy, const TStructureList& AStructures,
                                       bool AIs3D, TStructureGroupList& AResultStructureGroupList) {
  // The list is cleared once, before both builders, since each of them only appends.
  AResultStructureGroupList.Clear();
  TStructureGroupBuilderToolSmall(ASmoothingStrategy, AResultStructureGroupList, AStructures, AIs3D).GroupStructures();
  TStructureGroupBuilderToolLarge(ASmoothingStrategy, AResultStructureGroupList, AStructures, AIs3D).GroupStructures();
}

void BuildCurvedStructureGroups(const TSmoothingStrategy& ASmoothingStrategy, const TStructureList& AStructures,
                                bool AIs3D, TStructureGroupList& AResultStructureGroupList) {
  // This list must not be the one holding the small and large groups, because clearing it would
  // free groups that structures still point to.
  AResultStructureGroupList.Clear();
  TStructureGroupBuilderToolCurved(ASmoothingStrategy, AResultStructureGroupList, AStructures, AIs3D).GroupStructures();
}

}  // namespace qvx
