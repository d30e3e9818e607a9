// Node and stress-point collections: the sphere, point-sprite and octahedron
// arrays a renderer draws in one call per batch, the picking colours of their
// members, and the members handed out as sub-items.
#include "visualization/core/PlotRecCollections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/Box.h"
#include "runtime/Exceptions.h"
#include "tests/support/PlotRecFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace plot_rec_collections_test {

// The array holds x, y, z for vertex after vertex, and AIndex counts vertices, not floats. Nothing
// is checked, so the index must stay below the number of vertices.
TQvxPointRec PointAt(const float* AValues, std::size_t AIndex) {
  return {AValues[3 * AIndex], AValues[3 * AIndex + 1], AValues[3 * AIndex + 2]};
}

// The symbol is handed over to the collection by Add. With the default relative size 0.5,
// preparing with size 2 gives spheres of radius 1.
std::unique_ptr<TPlotRecSymbolNode> Member(const TQvxPointRec& APosition, TColor AColor, double ARelativeSize = 0.5) {
  auto symbol = std::make_unique<TPlotRecSymbolNode>();
  symbol->Position().SetPoint(APosition);
  symbol->SetColor(AColor);
  symbol->SetRelativeSize(ARelativeSize);
  return symbol;
}

// Three node symbols at x = 0, 10 and 20, colours 0x030201, 0x060504 and 0x090807.
void FillNodes(TPlotRecNodeCollection& ACollection) {
  // The factor changes all three bytes without a carry: member 1 gets 0x060402, whose bytes from
  // the lowest up are 2, 4 and 6, and member 2 gets 0x090603.
  for (int m = 0; m < 3; ++m) ACollection.Add(Member({10.0 * m, 0, 0}, 0x030201 * (m + 1)));
}

TEST(PlotRecCollectionsTest, AnEmptyCollectionPreparesToNothing) {
  TPlotRecNodeCollection nodes;
  // Preparing without members is allowed, but leaves no arrays: the getters raise a range error
  // instead of handing out a null pointer.
  nodes.Prepare(1, 10, 5);
  EXPECT_EQ(nodes.NodeCount(), 0);
  EXPECT_EQ(nodes.IndexCount(), 0);
  EXPECT_EQ(nodes.GetNrSubItems(), 0);
  EXPECT_THROW(nodes.GetVectorPointer(), ERangeError);
  EXPECT_THROW(nodes.GetIndexPointer(), ERangeError);
  nodes.PreparePickingColour(5);
  EXPECT_THROW(nodes.GetPickingColourPointer(), ERangeError);
  TBox box;
  nodes.ExpandBoundingBox(box);
  EXPECT_TRUE(box.IsEmpty());

  TPlotRecStressPointCollection stressPoints;
  stressPoints.Prepare(1);
  // Face 0 is a valid face number; the error comes from the absent index array.
  EXPECT_THROW(stressPoints.GetIndexPointer(0), ERangeError);
}

TEST(PlotRecCollectionsTest, EveryNodeBecomesAClosedSphereOfItsColour) {
  TPlotRecNodeCollection nodes;
  FillNodes(nodes);
  nodes.Prepare(2, 10, 5);
  // For 10 slices and 5 stacks there are 4 rings of 10 vertices and 2 poles, which makes 42. The 3
  // bands between the rings take 20 triangles each and the 2 caps 10 each: 80 triangles, or 240
  // indices.
  EXPECT_EQ(TPlotRecNodeCollection::SphereVertexCount(10, 5), 42);
  EXPECT_EQ(TPlotRecNodeCollection::SphereIndexCount(10, 5), 240);
  ASSERT_EQ(nodes.NodeCount(), 126);
  ASSERT_EQ(nodes.IndexCount(), 720);

  const float* vertices = nodes.GetVectorPointer();
  const float* normals = nodes.GetNormalPointer();
  const std::uint8_t* colours = nodes.GetColourPointer();
  const std::uint32_t* indices = nodes.GetIndexPointer();
  // Member m owns the vertices 42m to 42m + 41 and the indices 240m to 240m + 239.
  for (std::size_t m = 0; m < 3; ++m) {
    const TQvxPointRec centre{10.0 * m, 0, 0};
    // The poles follow the rings: top, then bottom.
    test::ExpectNear(PointAt(vertices, 42 * m + 40), centre + TQvxPointRec{0, 0, 1}, 1e-6);
    test::ExpectNear(PointAt(vertices, 42 * m + 41), centre + TQvxPointRec{0, 0, -1}, 1e-6);
    for (std::size_t v = 42 * m; v < 42 * (m + 1); ++v) {
      // Points at Size × relative size from the centre, normals of the relative size (not normalised).
      EXPECT_NEAR(TQvxPointRec::Distance(PointAt(vertices, v), centre), 1.0, 1e-6);
      EXPECT_NEAR(PointAt(normals, v).Length(), 0.5, 1e-6);
      // The lowest byte of the colour comes first, so 0x030201 is stored as 1, 2, 3.
      EXPECT_EQ(colours[3 * v], m + 1);
      EXPECT_EQ(colours[3 * v + 1], 2 * (m + 1));
      EXPECT_EQ(colours[3 * v + 2], 3 * (m + 1));
    }
    // The member's triangles use its own vertices, each of them, all turning the same way.
    std::set<std::uint32_t> used;
    int outward = 0;
    for (std::size_t t = 240 * m; t < 240 * (m + 1); t += 3) {
      const TQvxPointRec a = PointAt(vertices, indices[t]), b = PointAt(vertices, indices[t + 1]),
                         c = PointAt(vertices, indices[t + 2]);
      used.insert({indices[t], indices[t + 1], indices[t + 2]});
      // The direction from the sphere's centre to the middle of the triangle. The sign of its
      // product with the face normal tells whether the corners turn outward or inward.
      const TQvxPointRec middle = (1.0 / 3) * (a + b + c) - centre;
      outward += TQvxPointRec::Dot(TQvxPointRec::Cross(b - a, c - a), middle) > 0 ? 1 : -1;
    }
    // 42 different indices with these smallest and largest values can only be the member's
    // complete range, with no gap and none borrowed from a neighbour.
    EXPECT_EQ(used.size(), 42u);
    EXPECT_EQ(*used.begin(), 42 * m);
    EXPECT_EQ(*used.rbegin(), 42 * m + 41);
    // Either turning direction is accepted, but it must be the same for all 80 triangles; a single
    // flipped one would bring the sum down to 78.
    EXPECT_EQ(std::abs(outward), 80) << "member " << m;
  }
  // The first ring pair and the top cap, as laid out.
  EXPECT_EQ(std::vector<std::uint32_t>(indices + 240, indices + 246),
            (std::vector<std::uint32_t>{42, 43, 53, 42, 53, 52}));
  // The cap begins after the 180 indices of the bands. Vertex 82 is 42 + 40, the top pole of
  // member 1, joined to the first two vertices of its first ring.
  EXPECT_EQ(std::vector<std::uint32_t>(indices + 240 + 180, indices + 240 + 183),
            (std::vector<std::uint32_t>{82, 43, 42}));
}

TEST(PlotRecCollectionsTest, SpheresOfTooFewSlicesOrStacksOrNoSizeStayZero) {
  // One slice, one stack and a size of zero in turn. The arrays still get their full length,
  // unlike those of an empty collection, but every coordinate stays zero.
  for (const auto& [size, slices, stacks] : {std::tuple{1.0, 1, 5}, std::tuple{1.0, 10, 1}, std::tuple{0.0, 10, 5}}) {
    TPlotRecNodeCollection nodes;
    FillNodes(nodes);
    nodes.Prepare(size, slices, stacks);
    EXPECT_EQ(nodes.NodeCount(), 3 * TPlotRecNodeCollection::SphereVertexCount(slices, stacks));
    const float* vertices = nodes.GetVectorPointer();
    for (int i = 0; i < 3 * nodes.NodeCount(); ++i) ASSERT_EQ(vertices[i], 0.0f);
  }
  TPlotRecNodeCollection nodes;
  FillNodes(nodes);
  // Zero stacks is refused outright, whereas one stack only leaves the sphere at zero.
  EXPECT_THROW(nodes.Prepare(1, 10, 0), ERangeError);
  // 2^20 slices by 2^12 stacks come to about 2^32 vertices for one sphere. The count must be
  // refused and not wrap round to a small array.
  EXPECT_THROW(nodes.Prepare(1, 1 << 20, 1 << 12), EIntOverflow);
}

TEST(PlotRecCollectionsTest, MembersGetConsecutivePickingColoursAndAreTheSubItems) {
  test::TPlotRecModel model;
  TPlotRecNodeCollection nodes;
  FillNodes(nodes);
  // Only member 2 is tied to a node of the model, which its description below needs.
  nodes.GetSymbolNode(2)->SetNode(model.Data().Nodes().Get(9));
  nodes.Prepare(2, 10, 5);
  nodes.PreparePickingColour(5);
  const std::uint8_t* picking = nodes.GetPickingColourPointer();
  for (std::size_t v = 0; v < 126; ++v) {
    // The division drops the remainder, so v / 42 is the member's number: all vertices of one
    // sphere share a colour, and the three members get 5, 6 and 7.
    EXPECT_EQ(picking[3 * v], 5 + v / 42);
    EXPECT_EQ(picking[3 * v + 1], 0);
    EXPECT_EQ(picking[3 * v + 2], 0);
  }
  // The next number after 0x10FFFF is 0x110000, so the carry passes through two bytes. Vertex 41
  // is the last of member 0 and vertex 42 the first of member 1.
  nodes.PreparePickingColour(0x10FFFF);
  EXPECT_EQ(
      std::vector<std::uint8_t>(nodes.GetPickingColourPointer() + 3 * 41, nodes.GetPickingColourPointer() + 3 * 43),
      (std::vector<std::uint8_t>{0xFF, 0xFF, 0x10, 0x00, 0x00, 0x11}));

  EXPECT_EQ(nodes.GetNrSubItems(), 3);
  EXPECT_EQ(nodes.GetSubItem(2), nodes.GetSymbolNode(2));
  EXPECT_EQ(nodes.GetSubItem(2)->GetShortDescription(nullptr), "Node 9");
  EXPECT_THROW(nodes.GetSubItem(3), Exception);

  // Unpreparing keeps the picking colours.
  nodes.UnPrepare();
  EXPECT_EQ(nodes.NodeCount(), 0);
  EXPECT_EQ(nodes.IndexCount(), 0);
  EXPECT_THROW(nodes.GetVectorPointer(), ERangeError);
  EXPECT_NO_THROW(nodes.GetPickingColourPointer());

  TBox box;
  nodes.ExpandBoundingBox(box);
  // The box covers the centres only, without the radius, and needs no prepared arrays: it is asked
  // for after UnPrepare.
  test::ExpectNear(box.Max().AsQvxPointRec(), {20, 0, 0});
}

TEST(PlotRecCollectionsTest, PointSpritesAreTransparentSquaresInTheXYPlane) {
  TPlotRecNodeCollectionPointSprite sprites;
  EXPECT_TRUE(sprites.GetIsTransparent());
  sprites.Add(Member({1, 2, 3}, 0x0000FF));
  sprites.Add(Member({5, 6, 7}, 0x00FF00));
  // The slices and stacks make no difference to sprites: each member has four corners and four
  // indices.
  sprites.Prepare(0.5, 10, 5);
  EXPECT_EQ(sprites.NodeCount(), 8);
  EXPECT_EQ(sprites.IndexCount(), 8);
  const std::uint32_t* indices = sprites.GetIndexPointer();
  EXPECT_EQ(std::vector<std::uint32_t>(indices, indices + 8), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Here a vertex is two floats, x and y, without z. The first member at (1, 2) gets the corners
  // (0.5, 2.5), (0.5, 1.5), (1.5, 1.5) and (1.5, 2.5), so PointAt would misread this array.
  const float* vertices = sprites.GetVectorPointer();
  EXPECT_EQ(std::vector<float>(vertices, vertices + 8),
            (std::vector<float>{0.5f, 2.5f, 0.5f, 1.5f, 1.5f, 1.5f, 1.5f, 2.5f}));
  // One pair for each corner in the same order, so the upper left corner (0.5, 2.5) carries (0,
  // 1).
  const std::int16_t* texture = sprites.GetTexCoordPointer();
  EXPECT_EQ(std::vector<std::int16_t>(texture, texture + 16),
            (std::vector<std::int16_t>{0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1}));
  // Nine bytes in is vertex 3, the last of the first member, followed by the first corner of the
  // second.
  const std::uint8_t* colours = sprites.GetColourPointer();
  EXPECT_EQ(std::vector<std::uint8_t>(colours + 9, colours + 15), (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0}));
  sprites.PreparePickingColour(1);
  const std::uint8_t* picking = sprites.GetPickingColourPointer();
  EXPECT_EQ(picking[3 * 3], 1);
  EXPECT_EQ(picking[3 * 4], 2);
  sprites.UnPrepare();
  EXPECT_THROW(sprites.GetTexCoordPointer(), ERangeError);
  EXPECT_EQ(sprites.NodeCount(), 0);
}

TEST(PlotRecCollectionsTest, StressPointsBecomeOctahedraDrawnFaceByFace) {
  test::TPlotRecModel model;
  TPlotRecStressPointCollection stressPoints;
  for (int m = 0; m < 2; ++m) {
    auto symbol = std::make_unique<TPlotRecSymbolStressPoint>();
    symbol->Position().SetPoint(5.0 * m, 0, 0);
    symbol->SetColor(0x0A0B0C);
    symbol->SetStressPoint(model.Data().StressPoints().Items(m));
    stressPoints.Add(std::move(symbol));
  }
  stressPoints.Prepare(1);
  const float* vertices = stressPoints.GetVectorPointer();
  // Indices are grouped by face, not by member: the list of face 6 holds three indices for member
  // 0, then three for member 1.
  const std::uint32_t* face6 = stressPoints.GetIndexPointer(6);
  test::ExpectNear(PointAt(vertices, face6[0]), {1, 0, 0});
  test::ExpectNear(PointAt(vertices, face6[1]), {0, 1, 0});
  test::ExpectNear(PointAt(vertices, face6[2]), {0, 0, 1});
  // Each octahedron has six vertices, so member 1 starts at 6 and these are its vertices 2, 0 and
  // 4.
  EXPECT_EQ(std::vector<std::uint32_t>(face6 + 3, face6 + 6), (std::vector<std::uint32_t>{8, 6, 10}));
  // One divided by the square root of three, the components of a unit normal equally inclined to
  // all axes.
  const float a = 0.57735026f;
  EXPECT_EQ(std::vector<float>(stressPoints.GetNormal(6), stressPoints.GetNormal(6) + 3),
            (std::vector<float>{a, a, a}));
  EXPECT_EQ(std::vector<float>(stressPoints.GetNormal(0), stressPoints.GetNormal(0) + 3),
            (std::vector<float>{-a, -a, -a}));
  // Faces are numbered 0 to 7, and both ends of the range are checked.
  EXPECT_THROW(stressPoints.GetNormal(8), ERangeError);
  EXPECT_THROW(stressPoints.GetIndexPointer(-1), ERangeError);
  // Every face's normal points away from the octahedron's centre, through its vertices.
  for (int f = 0; f < 8; ++f) {
    const std::uint32_t* face = stressPoints.GetIndexPointer(f);
    // The first three indices belong to member 0, which is centred on the origin, so the sum of
    // its corners points outward from the centre. It has components of plus or minus 1, and its
    // product with the matching normal is 3a; a flipped normal would give -3a.
    const TQvxPointRec middle = PointAt(vertices, face[0]) + PointAt(vertices, face[1]) + PointAt(vertices, face[2]);
    const TQvxPointRec normal = PointAt(stressPoints.GetNormal(f), 0);
    EXPECT_NEAR(TQvxPointRec::Dot(middle, normal), 3 * a, 1e-6) << f;
  }
  // Byte 33 begins vertex 11, the last of the second octahedron.
  const std::uint8_t* colours = stressPoints.GetColourPointer();
  EXPECT_EQ(std::vector<std::uint8_t>(colours + 33, colours + 36), (std::vector<std::uint8_t>{0x0C, 0x0B, 0x0A}));

  stressPoints.PreparePickingColour(5);
  const std::uint8_t* picking = stressPoints.GetPickingColourPointer();
  // Vertices 5 and 6 are the last of one octahedron and the first of the next, where the colour
  // must step.
  EXPECT_EQ(picking[3 * 5], 5);
  EXPECT_EQ(picking[3 * 6], 6);
  // Items counts from zero, and the description of the item at index 1 says 2.
  EXPECT_EQ(stressPoints.GetSubItem(1)->GetShortDescription(nullptr), "Stress point 2");
  TBox box;
  stressPoints.ExpandBoundingBox(box);
  test::ExpectNear(box.Max().AsQvxPointRec(), {5, 0, 0});
}

}  // namespace plot_rec_collections_test
}  // namespace qvx
