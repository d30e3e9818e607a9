// Line structures grouped by common plane: the candidate planes of each
// structure, membership by its end nodes, and the greedy choice of the fullest
// plane first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Nodes.h"
#include "model/datamodel/Structure.h"
#include "visualization/scene/SamePlaneGroups.h"

namespace qvx {
namespace same_plane_groups_test {

using P = TQvxPointRec;

class TTestLine : public TLinearStructure {
public:
  TTestLine(std::int32_t ANo) : TLinearStructure(ANo, 3, TStructureType::fsBeam) {}
  void DetermineIsCurved() override { DetermineLineIsCurved(); }
};

// Three-node lines on nodes of their own, their second and third axes given.
struct TLines {
  TNodeList Nodes;
  std::vector<std::unique_ptr<TTestLine>> Lines;

  const TStructure* Add(const P& A, const P& AMiddle, const P& B, const P& AAxis2 = {0, 1, 0},
                        const P& AAxis3 = {0, 0, 1}) {
    auto line = std::make_unique<TTestLine>(static_cast<std::int32_t>(Lines.size()) + 1);
    line->SetGlobalID(static_cast<std::int32_t>(Lines.size()));
    line->SetNrNodes(3);
    line->Nodes().SetItem(0, Nodes.Add(A.X, A.Y, A.Z));
    line->Nodes().SetItem(1, Nodes.Add(AMiddle.X, AMiddle.Y, AMiddle.Z));
    line->Nodes().SetItem(2, Nodes.Add(B.X, B.Y, B.Z));
    line->LocalCoords().Axis2 = AAxis2;
    line->LocalCoords().Axis3 = AAxis3;
    Lines.push_back(std::move(line));
    return Lines.back().get();
  }
  const TStructure* Straight(const P& A, const P& B) { return Add(A, P::Average(A, B), B); }
};

using TGroup = std::vector<const TStructure*>;

std::vector<TGroup> Groups(std::vector<const TStructure*> ALines) {
  std::vector<TGroup> groups;
  for (const TLinesOnAPlane& group : CreateSamePlaneGroups(ALines)) groups.push_back(group.Lines);
  return groups;
}

TEST(SamePlaneGroups, AStraightStructureLiesInBothItsPlanesAndIsGroupedOnce) {
  EXPECT_TRUE(CreateSamePlaneGroups({}).empty());
  TLines lines;
  const TStructure* a = lines.Straight({0, 0, 0}, {1, 0, 0});
  const std::vector<TLinesOnAPlane> groups = CreateSamePlaneGroups(std::vector<const TStructure*>{a});
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].Lines, TGroup{a});
  // The first candidate: through the first node, normal Axis2 (y = 0).
  EXPECT_EQ(groups[0].Plane, (TVector4d{0, 1, 0, 0}));
}

TEST(SamePlaneGroups, TheFullestPlaneIsTakenFirstAndItsStructuresLeaveTheOthers) {
  TLines lines;
  // a, b, c lie in z = 0; a and d in y = 0, which comes first among the candidates.
  const TStructure* a = lines.Straight({0, 0, 0}, {1, 0, 0});
  const TStructure* d = lines.Straight({0, 0, 1}, {1, 0, 1});
  const TStructure* b = lines.Straight({0, 1, 0}, {1, 1, 0});
  const TStructure* c = lines.Straight({0, 2, 0}, {1, 2, 0});
  const std::vector<TLinesOnAPlane> groups = CreateSamePlaneGroups(std::vector<const TStructure*>{a, d, b, c});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].Lines, (TGroup{a, b, c}));
  EXPECT_EQ(groups[0].Plane, (TVector4d{0, 0, 1, 0}));
  // y = 0 keeps only d; z = 1 (d alone too) comes later among the candidates and ends empty.
  EXPECT_EQ(groups[1].Lines, TGroup{d});
  EXPECT_EQ(groups[1].Plane, (TVector4d{0, 1, 0, 0}));
}

TEST(SamePlaneGroups, EndNodesDecideWhetherAStructureLiesInAPlane) {
  TLines lines;
  // Curved: its middle node is off both planes, its ends are in z = 0.
  const TStructure* curved = lines.Add({0, 0, 0}, {1, 3, 5}, {2, 0, 0});
  // Its axes do not fit its direction: its ends lie together in none of the candidate planes.
  const TStructure* skew = lines.Straight({5, 5, 5}, {6, 6, 6});
  // Within the tolerance of a plane of the first.
  const TStructure* near = lines.Straight({0, 4, 1e-11}, {1, 4, -1e-11});
  EXPECT_EQ(Groups({curved, skew, near}), (std::vector<TGroup>{{curved, near}}));
  EXPECT_TRUE(Groups({skew}).empty());
}

}  // namespace same_plane_groups_test
}  // namespace qvx
