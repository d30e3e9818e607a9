// The border lines of 3D soil volumes: two tetrahedra hinged on the edge A-B,
// whose outer faces at that edge meet at a chosen bend, classify the edge as a
// hard line, a soft line with both normals, or no line; material boundaries
// and inactive neighbours make border faces; curved elements give two pieces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "model/ClusterBorder3D.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLoopThreads.h"

using namespace qvx;
using namespace qvx::test;

namespace cluster_borders_3d_test {

constexpr double Degree = std::numbers::pi / 180;

const TQvxPointRec A{0, 0, 0};
const TQvxPointRec B{1, 0, 0};

// The point at angle APhi in the plane x = 0.5, around the edge A-B.
TQvxPointRec Around(double APhi) { return {0.5, std::cos(APhi), std::sin(APhi)}; }

// Two tetrahedra on the edge A-B: the first from the flat face towards +y up to
// the shared face, the second from there on; their outer faces at A-B bend by
// ABend (0: flat). The second is in ASecondCluster and active as given.
struct THinge {
  explicit THinge(double ABend, std::int32_t ASecondCluster = 1, bool ASecondActive = true) {
    const double phi = std::numbers::pi - ABend;
    P = Around(0);
    T = Around(phi / 2);
    Q = Around(phi);
    const TTetraOfModel tetrahedra[] = {{{A, B, P, T}, 1, true}, {{A, B, T, Q}, ASecondCluster, ASecondActive}};
    BuildTetrahedraModel(*Model, tetrahedra);
  }
  std::int32_t NodeAt(const TQvxPointRec& APoint) const {
    for (const TNode node : Model->Nodes())
      if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node.ID();
    ADD_FAILURE() << "no node there";
    return 0;
  }
  bool HasHardLine(const TQvxPointRec& AFrom, const TQvxPointRec& ATo) {
    return Model->ClusterBorder3D().HardLines().Contains(THardLinePiece::Create(NodeAt(AFrom), NodeAt(ATo)));
  }
  std::optional<TSoftLinePiece> SoftLine(const TQvxPointRec& AFrom, const TQvxPointRec& ATo) {
    const TSoftLinePiece key = TSoftLinePiece::Create(NodeAt(AFrom), NodeAt(ATo), {}, {});
    for (const TSoftLinePiece& piece : Model->ClusterBorder3D().SoftLines())
      if (piece.P1 == key.P1 && piece.P2 == key.P2) return piece;
    return std::nullopt;
  }
  bool Touches(const TQvxPointRec& APoint) {
    const std::int32_t id = NodeAt(APoint);
    for (const THardLinePiece& piece : Model->ClusterBorder3D().HardLines())
      if (piece.P1 == id || piece.P2 == id) return true;
    for (const TSoftLinePiece& piece : Model->ClusterBorder3D().SoftLines())
      if (piece.P1 == id || piece.P2 == id) return true;
    return false;
  }

  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TQvxPointRec P, T, Q;
};

enum class TLine { Hard, Soft, None };

struct TBendCase {
  double Bend;  // radians
  TLine Expected;
};

}  // namespace cluster_borders_3d_test

using namespace cluster_borders_3d_test;

TEST(ClusterBorders3D, ClassifiesAnEdgeByTheBendOfItsBorderFaces) {
  const TBendCase cases[] = {
      {90 * Degree, TLine::Hard},
      {61 * Degree, TLine::Hard},
      {59 * Degree, TLine::Soft},
      {30 * Degree, TLine::Soft},
      {1.5 * Degree, TLine::Soft},
      {0.5 * Degree, TLine::None},
      // Normals 2e-5 and 5e-6 apart: below a degree, and around the distance under which normals count as equal.
      {2e-5, TLine::None},
      {5e-6, TLine::None},
      {0, TLine::None},
  };
  for (const TBendCase& c : cases) {
    SCOPED_TRACE(c.Bend / Degree);
    THinge hinge(c.Bend);
    // The edge lies between faces of two elements: found by walking through the shared face.
    EXPECT_EQ(hinge.HasHardLine(A, B), c.Expected == TLine::Hard);
    const std::optional<TSoftLinePiece> soft = hinge.SoftLine(A, B);
    ASSERT_EQ(soft.has_value(), c.Expected == TLine::Soft);
    if (soft) {
      // Both normals, unit length, the bend apart; the flat face's normal points down.
      EXPECT_NEAR(soft->Normal1.Length(), 1, 1e-12);
      EXPECT_NEAR(soft->Normal2.Length(), 1, 1e-12);
      EXPECT_NEAR(TQvxPointRec::Angle(soft->Normal1, soft->Normal2), c.Bend, 1e-9);
      const bool downFirst = std::abs(soft->Normal1.Z + 1) < 1e-12;
      EXPECT_TRUE(downFirst || std::abs(soft->Normal2.Z + 1) < 1e-12);
    }
  }
}

TEST(ClusterBorders3D, TheEdgesOfOneElementsFacesAreSharpLines) {
  // A lone tetrahedron: every edge is between two of its own faces, each found once.
  auto model = CreateDataModel();
  const TTetraOfModel tetrahedron[] = {{{TQvxPointRec{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}};
  BuildTetrahedraModel(*model, tetrahedron);
  EXPECT_EQ(model->ClusterBorder3D().HardLines().Count(), 6);
  EXPECT_EQ(model->ClusterBorder3D().SoftLines().Count(), 0);
}

TEST(ClusterBorders3D, MaterialBoundariesAndInactiveNeighboursMakeBorderFaces) {
  // A flat bottom: within one volume no line at A-B.
  EXPECT_FALSE(THinge(0).HasHardLine(A, B));
  // Another material across the shared face: the bottom meets the material boundary at 90 degrees.
  EXPECT_TRUE(THinge(0, 2).HasHardLine(A, B));
  // An inactive second element: its faces are never visited, the shared face is a border face.
  THinge inactive(0, 1, false);
  EXPECT_TRUE(inactive.HasHardLine(A, B));
  EXPECT_FALSE(inactive.Touches(inactive.Q));
  EXPECT_TRUE(inactive.Touches(inactive.T));
}

TEST(ClusterBorders3D, ACurvedElementGivesTwoPiecesThroughTheMiddleNode) {
  THinge hinge(90 * Degree);
  const TQvxPointRec middle{0.5, 0, 0};
  // Bend the edge A-B: its middle node leaves the straight line.
  for (const TNode node : hinge.Model->Nodes())
    if (TQvxPointRec::Distance(node.Coord(), middle) < 1e-12) node.SetCoord({0.5, 0.05, -0.05});
  hinge.Model->TestCurvedSoil();
  hinge.Model->ClusterBorderBuilder3D();
  const TQvxPointRec bent{0.5, 0.05, -0.05};
  EXPECT_TRUE(hinge.HasHardLine(A, bent));
  EXPECT_TRUE(hinge.HasHardLine(bent, B));
  EXPECT_FALSE(hinge.HasHardLine(A, B));
}

TEST(ClusterBorders3D, TheBorderIsBuiltOnFirstReadAndAgainAfterItIsFreed) {
  THinge hinge(90 * Degree);
  TClusterBorder3D& first = hinge.Model->ClusterBorder3D();
  ASSERT_TRUE(hinge.HasHardLine(A, B));
  EXPECT_TRUE(hinge.Touches(hinge.Q));
  // Kept while the step stays, whatever changes in the model.
  hinge.Model->SoilElementList()[1]->SetIsActive(false);
  EXPECT_EQ(&hinge.Model->ClusterBorder3D(), &first);
  EXPECT_TRUE(hinge.Touches(hinge.Q));
  // Freed, it is built again on the next read.
  hinge.Model->FreeClusterBorder3D();
  EXPECT_FALSE(hinge.Touches(hinge.Q));
}

TEST(ClusterBorders3D, AWalkInManyBlocksGivesTheBorderOfOneThread) {
  // Three clusters in a box of 3072 tetrahedra: the outer edges and the two
  // material boundaries give lines, the walk one block per 256 elements or more.
  std::unique_ptr<TDataModel> model = CreateDataModel();
  BuildBoxModel(*model, {8, 8, 8}, 3);
  struct TPieces {
    std::vector<THardLinePiece> Hard;
    std::vector<std::array<double, 8>> Soft;  // nodes and normals, in the set's order
  };
  const auto pieces = [&](std::int32_t AThreads) {
    ScopedLoopThreads threads(AThreads);
    model->FreeClusterBorder3D();
    const TClusterBorder3D& border = model->ClusterBorder3D();
    TPieces result;
    result.Hard.assign(border.HardLines().begin(), border.HardLines().end());
    for (const TSoftLinePiece& p : border.SoftLines())
      result.Soft.push_back(
          {double(p.P1), double(p.P2), p.Normal1.X, p.Normal1.Y, p.Normal1.Z, p.Normal2.X, p.Normal2.Y, p.Normal2.Z});
    return result;
  };
  const TPieces one = pieces(1);
  ASSERT_FALSE(one.Hard.empty());
  for (const std::int32_t threads : {3, 8}) {
    const TPieces many = pieces(threads);
    EXPECT_EQ(many.Hard, one.Hard) << threads << " threads";
    EXPECT_EQ(many.Soft, one.Soft) << threads << " threads";
  }
}
