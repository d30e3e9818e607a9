#include "geombridge/WireAxis.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

namespace qvx::test {
namespace wire_axis_test {

struct Frame {
  gp_Dir tangent, side, normal;
};

// A staircase in space: along x, then y, then up z; no plane holds it.
TopoDS_Wire staircase() {
  return BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1, 1)).Wire();
}

TEST(WireAxisFree, SharpTurnsRestartTheNormalFromAFixedReference) {
  std::unique_ptr<WireAxisBase> axis = WireAxisBase::create(staircase(), false);
  ASSERT_NE(dynamic_cast<WireAxisFree*>(axis.get()), nullptr);
  const std::size_t count = axis->getDiscretization().getCount();
  ASSERT_GE(count, 6u);
  // On each edge: the tangent, and the normal made afresh at the turn (from z; from y once the
  // tangent runs along z, where carrying the normal on would leave no side).
  const struct {
    std::size_t index;
    Frame expected;
  } cases[] = {{0, {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)}},
               {count / 2, {gp_Dir(0, 1, 0), gp_Dir(-1, 0, 0), gp_Dir(0, 0, 1)}},
               {count - 1, {gp_Dir(0, 0, 1), gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)}}};
  for (const auto& c : cases) {
    Frame frame;
    ASSERT_TRUE(axis->getFrame(c.index, frame.tangent, frame.side, frame.normal)) << c.index;
    EXPECT_TRUE(frame.tangent.IsEqual(c.expected.tangent, 1e-12)) << c.index;
    EXPECT_TRUE(frame.side.IsEqual(c.expected.side, 1e-12)) << c.index;
    EXPECT_TRUE(frame.normal.IsEqual(c.expected.normal, 1e-12)) << c.index;
  }
}

TEST(WireAxisFree, AtACornerTheTowardsPointChoosesTheEdge) {
  std::unique_ptr<WireAxisBase> axis = WireAxisBase::create(staircase(), false);
  const struct {
    gp_Pnt towards;
    gp_Dir tangent;
  } cases[] = {
      {gp_Pnt(1, 0.5, 0), gp_Dir(0, 1, 0)},     // on the second edge
      {gp_Pnt(0.5, 0, 0), gp_Dir(1, 0, 0)},     // on the first edge
      {gp_Pnt(1.1, 0.9, 0), gp_Dir(0, 1, 0)},   // on neither: the edge most nearly towards it
      {gp_Pnt(-2, 0.2, 0.3), gp_Dir(1, 0, 0)},  // either sense counts
  };
  for (const auto& c : cases) {
    Frame frame;
    ASSERT_TRUE(axis->getFrameAtPointTowards(gp_Pnt(1, 0, 0), c.towards, frame.tangent, frame.side, frame.normal));
    EXPECT_TRUE(frame.tangent.IsEqual(c.tangent, 1e-12)) << c.towards.X() << " " << c.towards.Y();
    EXPECT_TRUE(frame.side.IsEqual(frame.normal.Crossed(frame.tangent), 1e-12));
  }
  // Between samples the frame takes its normal from the segment that holds the point.
  Frame frame;
  ASSERT_TRUE(axis->getFrameAtPoint(gp_Pnt(1, 1, 0.5), frame.tangent, frame.side, frame.normal));
  EXPECT_TRUE(frame.tangent.IsEqual(gp_Dir(0, 0, 1), 1e-12));
  EXPECT_TRUE(frame.normal.IsEqual(gp_Dir(0, 1, 0), 1e-12));
  EXPECT_FALSE(axis->getFrameAtPoint(gp_Pnt(5, 5, 5), frame.tangent, frame.side, frame.normal));
}

TEST(WireAxis, AReversedEdgeIsFollowedAlongTheWire) {
  const TopoDS_Edge first = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)).Edge();
  const TopoDS_Edge backwards = BRepBuilderAPI_MakeEdge(gp_Pnt(2, 2, 0), gp_Pnt(2, 0, 0)).Edge();
  const TopoDS_Wire wire = BRepBuilderAPI_MakeWire(first, TopoDS::Edge(backwards.Reversed())).Wire();
  std::unique_ptr<WireAxisBase> axis = WireAxisBase::create(wire, false);
  ASSERT_NE(dynamic_cast<WireAxisPlane*>(axis.get()), nullptr);
  const std::size_t count = axis->getDiscretization().getCount();
  gp_Dir tangent;
  ASSERT_TRUE(axis->getTangent(count - 1, tangent));
  EXPECT_TRUE(tangent.IsEqual(gp_Dir(0, 1, 0), 1e-12)) << "against the edge curve's parameter";
  EXPECT_FALSE(axis->getTangent(count, tangent));
  Frame frame;
  ASSERT_TRUE(axis->getFrameAtPoint(gp_Pnt(2, 1, 0), frame.tangent, frame.side, frame.normal));
  EXPECT_TRUE(frame.tangent.IsEqual(gp_Dir(0, 1, 0), 1e-12));
}

TEST(WireAxisPlane, WithoutAPlaneNoFrameIsGiven) {
  // A closed bow tie: its two loops turn opposite ways, so no normal follows from the turning.
  const TopoDS_Wire bowTie =
      BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), true).Wire();
  WireAxisPlane axis(bowTie);
  axis.computeNormal(bowTie, false);
  ASSERT_TRUE(axis.isInvalid());
  Frame frame;
  EXPECT_FALSE(axis.getFrame(0, frame.tangent, frame.side, frame.normal));
  EXPECT_FALSE(axis.getFrameAtPoint(gp_Pnt(0.5, 0.5, 0), frame.tangent, frame.side, frame.normal));
  EXPECT_FALSE(axis.getFrameAtPointTowards(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), frame.tangent, frame.side, frame.normal));
}

}  // namespace wire_axis_test
}  // namespace qvx::test
