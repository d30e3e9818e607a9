// The mesher input model: shared vertices, edges and faces, coarseness, face boundaries and the
// completion and order before writing.

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/MesherData.h"
#include "geombridge/SubObjects.h"

#include "GeomBridgeTestSupport.h"
#include "MesherFixtures.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Circ.hxx>

#include <random>

namespace qvx {
namespace mesher_data_test {

// The edge is passed out as a raw pointer that the caller owns, so it is wrapped at once; the line
// it came from is destroyed on return.
std::unique_ptr<WEdge> lineEdge(const gp_Pnt& a, const gp_Pnt& b) {
  const auto line = StructureFactory::createLine({a.X(), a.Y(), a.Z()}, {b.X(), b.Y(), b.Z()});
  return std::unique_ptr<WEdge>(line->createEdgeObject());
}

TEST(MesherVertexLookup, PointsWithinTheMatchShareOneVertex) {
  struct Case {
    double dx;
    bool same;
  };
  // A shift of 5e-8 to either side still finds the first vertex, while 1e-6 makes a new one.
  for (const Case& c : {Case{5e-8, true}, Case{-5e-8, true}, Case{1e-6, false}}) {
    MesherData data;
    const MesherVertexRef first = getOrCreateVertex(data, 1, 2, 3, 1.0);
    const MesherVertexRef second = getOrCreateVertex(data, 1 + c.dx, 2, 3, 1.0);
    EXPECT_EQ(first == second, c.same) << c.dx;
    // The index is the position of creation: 0 when the first vertex is reused, 1 when a second
    // one is made.
    EXPECT_EQ(second->index, c.same ? 0u : 1u);
    EXPECT_EQ(data.vertexSet.size(), c.same ? 1u : 2u);
    EXPECT_EQ(findVertexAtPoint(data.vertexSet, gp_Pnt(1, 2, 3)), first);
  }
  MesherData data;
  EXPECT_EQ(findVertexAtPoint(data.vertexSet, gp_Pnt(0, 0, 0)), nullptr);
}

TEST(MesherVertexLookup, LookupsStayCorrectAcrossManyAdditions) {
  // Enough vertices to fill several trees of the box index and leave some pending.
  MesherData data;
  // Neighbours are 0.5 apart in x, far beyond the match, so no two merge and vertex i gets index
  // i.
  for (int i = 0; i < 1000; ++i) getOrCreateVertex(data, i * 0.5, (i % 7) * 0.25, 0, 1.0);
  // Looks up the newest vertex first and the oldest last, so an index that loses either its early
  // or its late additions fails.
  for (int i = 999; i >= 0; --i) {
    const MesherVertexRef found = findVertexAtPoint(data.vertexSet, gp_Pnt(i * 0.5, (i % 7) * 0.25, 0));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->index, static_cast<std::uint64_t>(i));
  }
  // Lies midway between the vertices at x 0 and x 0.5 and must not snap to either.
  EXPECT_EQ(findVertexAtPoint(data.vertexSet, gp_Pnt(0.25, 0, 0)), nullptr);
}

// Whether two boxes meet, corners compared as the box index compares them.
bool boxesMeet(const Bnd_Box& a, const Bnd_Box& b) {
  // A void box meets nothing. It must also be caught here because Bnd_Box::Get throws on a void
  // box.
  if (a.IsVoid() || b.IsVoid()) return false;
  double a0[3], a1[3], b0[3], b1[3];
  // Get includes the gap of a box, so enlarged boxes are compared at their enlarged size.
  a.Get(a0[0], a0[1], a0[2], a1[0], a1[1], a1[2]);
  b.Get(b0[0], b0[1], b0[2], b1[0], b1[1], b1[2]);
  // Being apart on one axis is enough to rule out a meeting. The comparisons are strict, so boxes
  // that only touch still meet.
  for (int axis = 0; axis < 3; ++axis)
    if (a0[axis] > b1[axis] || b0[axis] > a1[axis]) return false;
  return true;
}

// The boxes that meet the query, ascending: what any box index must answer.
std::vector<int> meetingBoxes(const std::vector<Bnd_Box>& boxes, const Bnd_Box& query) {
  std::vector<int> ids;
  // A box is known by its position in the vector, so the ids match those of the index only if both
  // receive the boxes in the same order.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxesMeet(boxes[i], query)) ids.push_back(static_cast<int>(i));
  return ids;
}

Bnd_Box boxAround(double x, double y, double z, double half) {
  Bnd_Box box;
  box.Update(x - half, y - half, z - half, x + half, y + half, z + half);
  return box;
}

TEST(MesherBoxIndex, InterleavedAdditionsAndQueriesMatchAFullScan) {
  // Points anywhere in a few cells of the grid (a cell is VertexGridCell), so that many boxes
  // straddle cell borders and many sit at round coordinates; boxes of every size from a point to
  // many cells, a void box; queries of either kind after most additions. The grid, the trees, the
  // pending list and the boxes too large for the grid must agree with a scan. Without a cell size
  // the index has trees only.
  const double cell = mesher::VertexGridCell;
  // The fixed seed makes a failure repeatable with the same standard library; distributions may
  // give other values with another one.
  std::mt19937 random(49);
  std::uniform_int_distribution<int> cellNumber(-6, 6);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_real_distribution<double> within(-0.5, 0.5);
  for (const double cellSize : {cell, 0.0}) {
    BoxIndex index(cellSize);
    std::vector<Bnd_Box> boxes;
    const auto randomBox = [&] {
      const double x = cellNumber(random) * cell + within(random) * cell;
      // y falls exactly on a cell border, so even the smallest boxes reach into two cells there,
      // while x and z are spread between borders.
      const double y = cellNumber(random) * cell, z = (cellNumber(random) + within(random)) * 0.5 * cell;
      // Of ten equally likely kinds, one is void, one spans 6 cells, one spans 200 cells and the
      // other seven are tiny boxes the size of a vertex match. As centres stay within 6.5 cells of
      // the origin, the largest kind meets every box that is not void.
      switch (kind(random)) {
        case 0: return Bnd_Box();
        case 1: return boxAround(x, y, z, 3 * cell);
        case 2: return boxAround(x, y, z, 100 * cell);
        default: return boxAround(x, y, z, mesher::VertexMatch);
      }
    };
    for (int i = 0; i < 3000; ++i) {
      boxes.push_back(randomBox());
      index.add(boxes.back());
      // Two long runs of additions without a query, so that a tree of many boxes is built at once
      // behind smaller ones.
      if (i >= 1000 && i < 2400 && i != 1700) continue;
      // Queries are skipped after additions 1000 to 1699 and 1701 to 2399. The query at 1700 is
      // the first to see 701 new boxes, and the one at 2400 the first to see 700 more.
      for (int q = 0; q < 2; ++q) {
        const Bnd_Box query = randomBox();
        // The lists are compared in order, so select must return ascending ids and name a box once
        // even if it lies in several cells.
        ASSERT_EQ(index.select(query), meetingBoxes(boxes, query)) << "cell " << cellSize << " after " << i;
      }
    }
  }
}

TEST(MesherVertexLookup, InterleavedAdditionsFindTheFirstVertexCreated) {
  // Clusters of points a fraction of the match apart, straddling grid cells, so that a look-up
  // meets several vertices; the answer must be the first created of those that match, as a scan
  // of the vertices in creation order finds it, however many vertices came before.
  MesherData data;
  std::vector<MesherVertexRef> created;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> cluster(0, 40);
  // Offsets reach three matches to each side, so points of one cluster may match or miss each
  // other.
  std::uniform_real_distribution<double> offset(-3 * mesher::VertexMatch, 3 * mesher::VertexMatch);
  // The reference answer. Both boxes are enlarged by the match, so two points can meet while up to
  // twice the match apart on each axis.
  const auto firstMatch = [&](const gp_Pnt& point) -> MesherVertexRef {
    const auto pointBox = [](const gp_Pnt& at) {
      Bnd_Box box;
      box.Set(at);
      box.Enlarge(mesher::VertexMatch);
      return box;
    };
    // Matching is not transitive: of points at 0, 1.5 and 3 matches along x, the middle one meets
    // both ends, but the ends do not meet. Creation order settles which vertex wins, so the scan
    // must stop at the first hit.
    for (const MesherVertexRef& vertex : created)
      if (boxesMeet(pointBox(vertex->point()), pointBox(point)) &&
          vertex->point().SquareDistance(point) < mesher::VertexMatch)
        return vertex;
    return nullptr;
  };
  for (int i = 0; i < 4000; ++i) {
    // Clusters are 2.5 cells apart in x, so even ones sit on a cell border and odd ones in the
    // middle of a cell. y moves in steps of 1.25 cells.
    const double base = cluster(random) * mesher::VertexGridCell * 2.5;
    const gp_Pnt point(base + offset(random), 0.5 * base + offset(random), 1.0 + offset(random));
    const MesherVertexRef expected = firstMatch(point);
    // The look-up comes before the creation; afterwards the point might find the vertex just made
    // for it.
    ASSERT_EQ(findVertexAtPoint(data.vertexSet, point), expected) << i;
    const MesherVertexRef vertex = getOrCreateVertex(data, point.X(), point.Y(), point.Z(), 1.0);
    if (expected) {
      ASSERT_EQ(vertex, expected) << i;
    } else {
      // A new vertex takes the count so far as its index, hence the check before the push.
      ASSERT_EQ(vertex->index, created.size()) << i;
      created.push_back(vertex);
    }
  }
  // There are only 41 clusters, so more than 100 vertices prove that clusters were split and that
  // the choice between several candidates was really tested.
  EXPECT_GT(created.size(), 100u);
  EXPECT_EQ(data.vertexSet.size(), created.size());
}

TEST(MesherVertexLookup, TheFinestSizeRequestWins) {
  struct Case {
    double first, second, expected;
  };
  // The expected value is the smaller of the two requests, in whichever order they arrive.
  for (const Case& c : {Case{0.5, 0.8, 0.5}, Case{1.0, 0.8, 0.8}, Case{0.8, 1.0, 0.8}, Case{0.8, 0.5, 0.5},
                        Case{1.0 + 5e-8, 0.9, 0.9}}) {
    MesherData data;
    getOrCreateVertex(data, 0, 0, 0, c.first);
    EXPECT_DOUBLE_EQ(getOrCreateVertex(data, 0, 0, 0, c.second)->coarseness, c.expected)
        << c.first << " then " << c.second;
  }
}

TEST(MesherVertexLookup, TriangleCornersFollowTheFaceOrientation) {
  const auto box = fixtures::boxObject(gp_Pnt(0, 0, 0), 1, 1, 1);
  MesherData data;
  std::vector<MesherFace> faces(box->getFaceCount());
  for (std::size_t f = 0; f < box->getFaceCount(); ++f) {
    WFace* face = box->getFace(f);
    ASSERT_TRUE(face->getAxisDefinition()->isPartOfVolume());
    addFaceMeshVertices(data, faces[f], face, 1.0);
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face->getFace(), location);
    // Corners are stored flat, three to a triangle: triangle t fills places 3t to 3t + 2.
    ASSERT_EQ(faces[f].triangleCorners.size(), 3u * triangulation->NbTriangles());
    const bool reversed = face->getFace().Orientation() == TopAbs_REVERSED;
    for (int t = 0; t < triangulation->NbTriangles(); ++t) {
      int n[3];
      triangulation->Triangle(t + 1).Get(n[0], n[1], n[2]);
      // The triangulation follows the surface and not the face, so a reversed face needs two
      // corners swapped to turn its triangles outward.
      if (reversed) std::swap(n[1], n[2]);
      // Triangles count from 1 in Open CASCADE and from 0 in the corner list. The zero tolerance
      // demands the exact node position, also where a vertex was first created by another face.
      for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(faces[f].triangleCorners[3 * t + k]->point().IsEqual(
            triangulation->Node(n[k]).Transformed(location.Transformation()), 0.0))
            << "face " << f << " triangle " << t << " corner " << k;
    }
  }
  EXPECT_EQ(data.vertexSet.size(), 8u);  // the faces share their corner vertices
  MesherFace none;
  // A null face is accepted and adds no corners.
  addFaceMeshVertices(data, none, nullptr, 1.0);
  EXPECT_TRUE(none.triangleCorners.empty());
}

TEST(MesherInputModel, PointsAndCurvesShareVerticesAndKeepTheFinestCoarseness) {
  MesherData data;
  const auto point = StructureFactory::createPoint(1, 0, 0);
  const auto line = StructureFactory::createLine({0, 0, 0}, {1, 0, 0});
  data.addPoint(point.get(), 0.5);
  data.addPoint(point.get(), 1.0);
  ASSERT_EQ(data.explicitPoints.size(), 2u);
  // Adding a point again lists it again, but both entries refer to one vertex.
  EXPECT_EQ(data.explicitPoints[0], data.explicitPoints[1]);
  EXPECT_EQ(data.explicitPoints[0]->usage, MesherUsage::Free);

  // The line ends at the point added before, so that vertex becomes its end: it turns from Free to
  // Attached and takes the finer 0.2.
  data.addCurve(line.get(), 0.2);
  const MesherVertexRef shared = data.explicitPoints[0];
  EXPECT_DOUBLE_EQ(shared->coarseness, 0.2);
  EXPECT_EQ(shared->usage, MesherUsage::Attached);
  EXPECT_EQ(shared->soft, 0);
  ASSERT_EQ(data.edgeSet.size(), 1u);
  EXPECT_DOUBLE_EQ(data.edgeSet.list[0]->coarseness, 1.0);  // a single addition leaves the edge unset
  EXPECT_EQ(data.edgeSet.list[0]->vertices.back(), shared);

  data.addPoint(point.get(), 1.0);
  data.addCurve(line.get(), 0.7);
  EXPECT_EQ(data.edgeSet.size(), 1u);
  ASSERT_EQ(data.curveGroups.size(), 2u);
  // The second addition makes a new group that refers to the existing edge.
  EXPECT_EQ(data.curveGroups[1][0], data.edgeSet.list[0]);
  // The edge takes 0.7 from the second addition, while its end vertex keeps the finer 0.2 it
  // already had.
  EXPECT_DOUBLE_EQ(data.edgeSet.list[0]->coarseness, 0.7);
  EXPECT_DOUBLE_EQ(shared->coarseness, 0.2);

  data.refinePoints(line.get(), 0.1);
  EXPECT_DOUBLE_EQ(shared->coarseness, 0.1);
  // Refining changes the vertices in place; the straight line still has just its two ends.
  EXPECT_EQ(data.vertexSet.size(), 2u);
}

TEST(MesherInputModel, ClosedCurveKeepsItsStartAtBothEnds) {
  MesherData data;
  const auto circle = StructureFactory::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, 2 * M_PI);
  ASSERT_TRUE(circle);
  data.addCurve(circle.get(), 1.0);
  ASSERT_EQ(data.edgeSet.size(), 1u);
  const auto& vertices = data.edgeSet.list[0]->vertices;
  ASSERT_GT(vertices.size(), 3u);
  // The same vertex object stands at both ends, so the loop closes by identity and not merely by
  // position.
  EXPECT_EQ(vertices.front(), vertices.back());
  EXPECT_EQ(vertices.front()->soft, 0);
  // Vertices between the ends are marked soft; the start, where the curve closes, is not.
  EXPECT_EQ(vertices[1]->soft, 1);
  // Equal neighbours would mean a segment of zero length.
  for (std::size_t i = 1; i < vertices.size(); ++i) EXPECT_NE(vertices[i], vertices[i - 1]);
}

TEST(MesherInputModel, FacesSharingAnEdgeShareOneEdgeAndTheSecondUsesItsTwin) {
  MesherData data;
  const auto shell = fixtures::shapeObject(fixtures::twoSquaresSharingAnEdge());
  data.addShape(shell.get(), 1.0);
  ASSERT_EQ(data.surfaceGroups.size(), 1u);
  ASSERT_EQ(data.faceSet.size(), 2u);
  // Two squares have 8 edges and 8 corners; sharing one edge saves one edge and two corners,
  // leaving 7 and 6.
  EXPECT_EQ(data.edgeSet.size(), 7u);
  EXPECT_EQ(data.vertexSet.size(), 6u);
  const auto& second = data.faceSet.list[1]->boundary;
  // A use with a parent is the twin: the first face holds the edge itself, and the second holds a
  // reversed use pointing back to it.
  const auto twin = std::find_if(second.begin(), second.end(), [](const MesherEdgeRef& use) { return use->parent; });
  ASSERT_NE(twin, second.end());
  EXPECT_TRUE((*twin)->reversed);
  EXPECT_EQ((*twin)->index, (*twin)->parent->index);
  const auto& first = data.faceSet.list[0]->boundary;
  EXPECT_NE(std::find(first.begin(), first.end(), (*twin)->parent), first.end());

  // The same faces again are found, not made anew.
  data.addShape(shell.get(), 0.5);
  EXPECT_EQ(data.faceSet.size(), 2u);
  // The second group refers to the faces of the first, and the repeated request only lowers their
  // coarseness from 1.0 to 0.5.
  EXPECT_EQ(data.surfaceGroups[1][0], data.faceSet.list[0]);
  EXPECT_DOUBLE_EQ(data.faceSet.list[0]->coarseness, 0.5);
}

TEST(MesherInputModel, ClosedBoxIsOneVolumeWithTheFreeThingsInsideIt) {
  MesherData data;
  const auto box = fixtures::boxObject(gp_Pnt(0, 0, 0), 2, 2, 2);
  const auto inside = StructureFactory::createPoint(1, 1, 1);
  const auto curveEnd = StructureFactory::createPoint(0.5, 0.5, 0.5);
  // Starts inside the box, but its middle at 2.75 is outside, so it does not count as internal.
  const auto attached = StructureFactory::createLine({0.5, 0.5, 0.5}, {5, 5, 5});
  // The middle is at x 1.95, just inside the wall at 2, although the end at 2.4 is outside.
  const auto halfInside = StructureFactory::createLine({1.5, 1, 1}, {2.4, 1, 1});  // middle inside
  const auto mostlyOutside = StructureFactory::createLine({1.5, 1.5, 1.5}, {5, 1.5, 1.5});
  data.addShape(box.get(), 0.5);
  data.addPoint(inside.get(), 1.0);
  data.addPoint(curveEnd.get(), 1.0);
  data.addCurve(attached.get(), 1.0);
  data.addCurve(halfInside.get(), 1.0);
  data.addCurve(mostlyOutside.get(), 1.0);
  // A closed shape is filed as a volume and not as a surface group as well.
  ASSERT_EQ(data.volumes.size(), 1u);
  EXPECT_TRUE(data.surfaceGroups.empty());
  const MesherVolume& volume = *data.volumes[0];
  ASSERT_EQ(volume.faces.size(), 6u);
  for (const MesherFaceRef& face : volume.faces) EXPECT_TRUE(face->boundsVolume);
  EXPECT_EQ(data.edgeSet.size(), 12u + 3u);

  // Free points and curves are assigned to volumes here, and the vertices sorted; before this call
  // the internal lists are not filled.
  data.prepare();
  // The point at 0.5 is inside too, but it is the end of a curve and so no longer free.
  ASSERT_EQ(volume.internalPoints.size(), 1u);
  EXPECT_EQ(volume.internalPoints[0], data.explicitPoints[0]);
  ASSERT_EQ(volume.internalCurves.size(), 1u);  // the free curve whose middle lies inside
  EXPECT_EQ(volume.internalCurves[0], data.curveGroups[1][0]);
  // Sorting moves vertices, so their indices must be renumbered to match the new positions.
  for (std::size_t i = 0; i < data.vertexSet.size(); ++i) EXPECT_EQ(data.vertexSet.list[i]->index, i);
  for (std::size_t i = 1; i < data.vertexSet.size(); ++i)
    EXPECT_FALSE(compareVertices(data.vertexSet.list[i], data.vertexSet.list[i - 1]));
}

TEST(MesherInputOrdering, TiesKeepCreationOrderOrPutTheLongerCurveFirst) {
  MesherData data;
  const MesherVertexRef a = data.findOrCreateVertex(0, 0, 0, 1.0);
  // The difference of 3e-7 exceeds the tolerance of 1e-7, so height decides.
  const MesherVertexRef b = data.findOrCreateVertex(0, 0, 3e-7, 1.0);  // higher: first
  const MesherVertexRef c = data.findOrCreateVertex(5, 0, 0, 1.0);
  EXPECT_TRUE(compareVertices(b, a));
  EXPECT_FALSE(compareVertices(a, b));
  EXPECT_TRUE(compareVertices(a, c));  // smaller x first

  // Both edges have their middle at the origin, so only their lengths, 2 and 4, can separate them.
  const auto shortEdge = lineEdge(gp_Pnt(-1, 0, 0), gp_Pnt(1, 0, 0));
  const auto longEdge = lineEdge(gp_Pnt(-2, 0, 0), gp_Pnt(2, 0, 0));
  const MesherEdgeRef shortUse = data.addEdge(shortEdge.get(), 1.0);
  const MesherEdgeRef longUse = data.addEdge(longEdge.get(), 1.0);
  EXPECT_TRUE(compareEdges(longUse, shortUse));
  EXPECT_FALSE(compareEdges(shortUse, longUse));

  // Vertices within 1e-7 in every coordinate compare equal and keep their creation order.
  MesherData near;
  for (const double d : {5e-8, 0.0, -5e-8}) {
    auto vertex = std::make_shared<MesherVertex>();
    vertex->x = vertex->y = vertex->z = 1 + d;
    vertex->index = near.vertexSet.size();
    // Pushed straight into the list, because findOrCreateVertex would merge points this close.
    near.vertexSet.list.push_back(vertex);
  }
  const std::vector<MesherVertexRef> before = near.vertexSet.list;
  near.prepare();
  // The lists hold pointers, so equality means the same vertices in the same order, not just
  // similar coordinates.
  EXPECT_EQ(near.vertexSet.list, before);
}

TEST(MesherFaceBoundaries, DirectionsAreClassifiedAgainstTheCornerSector) {
  const gp_Vec up(0, 0, 1), backward(0, 1, 0), forward(1, 0, 0);
  struct Case {
    gp_Vec candidate;
    int expected;
  };
  // The corner opens from forward to backward around the normal. The results are 0 for inside, 1
  // for outside, 2 for along backward and 3 for along forward. The last candidate shows that
  // height along the normal is ignored: (3, 1, 7) is judged as (3, 1, 0).
  for (const Case& c : {Case{gp_Vec(1, 1, 0), 0}, Case{gp_Vec(-1, -1, 0), 1}, Case{gp_Vec(0, 1, 0), 2},
                        Case{gp_Vec(1, 0, 0), 3}, Case{gp_Vec(-1, 0, 0), 1}, Case{gp_Vec(3, 1, 7), 0}})
    EXPECT_EQ(classifyDirection(backward, forward, up, c.candidate), c.expected)
        << c.candidate.X() << " " << c.candidate.Y();
  // Reversing the normal swaps the two sides of the corner, so the direction that was inside is
  // now outside.
  EXPECT_EQ(classifyDirection(backward, forward, up.Reversed(), gp_Vec(1, 1, 0)), 1);
}

TEST(MesherFaceBoundaries, HoleIsAppendedAfterTheOuterLoop) {
  const TopoDS_Wire outer =
      BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 4, 0), gp_Pnt(0, 4, 0), Standard_True)
          .Wire();
  // Runs clockwise, against the outer loop, as MakeFace expects of a hole added to a face.
  const TopoDS_Wire hole =
      BRepBuilderAPI_MakePolygon(gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(2, 2, 0), gp_Pnt(2, 1, 0), Standard_True)
          .Wire();
  BRepBuilderAPI_MakeFace maker(outer, Standard_True);
  maker.Add(hole);
  const auto object = fixtures::shapeObject(maker.Face());
  ASSERT_EQ(object->getFace(0)->getLoopCount(), 2u);
  MesherData data;
  data.addShape(object.get(), 1.0);
  ASSERT_EQ(data.faceSet.size(), 1u);
  const auto& boundary = data.faceSet.list[0]->boundary;
  ASSERT_EQ(boundary.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    const gp_Pnt start = boundary[i]->startVertex()->point();
    // Hole corners have coordinates 1 or 2 and outer corners 0 or 4, so the limits 0.5 and 3.5
    // tell them apart.
    const bool onHole = start.X() > 0.5 && start.X() < 3.5 && start.Y() > 0.5 && start.Y() < 3.5;
    EXPECT_EQ(onHole, i >= 4) << i;
  }
  // The last hole edge, 7, wraps back to edge 4 and not to the start of the outer loop.
  for (std::size_t i = 4; i < 8; ++i)  // the hole runs as a closed chain
    EXPECT_EQ(boundary[i]->endVertex(), boundary[i == 7 ? 4 : i + 1]->startVertex());
}

TEST(MesherFaceBoundaries, CurveEnteringTheFaceBecomesASlit) {
  const auto square = fixtures::shapeObject(
      BRepBuilderAPI_MakeFace(
          BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0), gp_Pnt(2, 2, 0), gp_Pnt(0, 2, 0), Standard_True)
              .Wire(),
          Standard_True)
          .Face());
  MesherData data;
  const MesherFaceRef face = data.addFace(square->getFace(0), 1.0);
  ASSERT_EQ(face->boundary.size(), 4u);
  // Leaves the corner at the origin into the square, while the other edge reaches the same corner
  // from outside.
  const auto into = lineEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0));
  const auto away = lineEdge(gp_Pnt(-1, -1, 0), gp_Pnt(0, 0, 0));
  const MesherEdgeRef inward = data.addEdge(into.get(), 1.0);
  const MesherEdgeRef outward = data.addEdge(away.get(), 1.0);
  // The curve that cannot be absorbed comes first, so the test also shows that it does not stop
  // the one after it.
  face->internalCurves = {outward, inward};
  absorbInternalCurves(*face);
  ASSERT_EQ(face->internalCurves.size(), 1u);
  EXPECT_EQ(face->internalCurves[0], outward);
  // A slit adds two uses, one going in and one coming back, so 4 becomes 6.
  ASSERT_EQ(face->boundary.size(), 6u);
  const auto at = std::find(face->boundary.begin(), face->boundary.end(), inward);
  ASSERT_NE(at, face->boundary.end());
  const MesherEdgeRef back = *(at + 1);
  EXPECT_EQ(back->parent, inward);
  EXPECT_TRUE(back->reversed);
  // Coming back to the starting corner keeps the boundary a connected chain, and the next edge
  // carries on from there.
  EXPECT_EQ(back->endVertex(), inward->startVertex());
  EXPECT_EQ((at + 2)->get()->startVertex(), inward->startVertex());

  // An outside curve whose edge bounds a volume's face is appended as a pair.
  outward->root().onVolumeFace = true;
  // Calling again is allowed: it takes only the curves still waiting and leaves the slit already
  // made as it is.
  absorbInternalCurves(*face);
  EXPECT_TRUE(face->internalCurves.empty());
  ASSERT_EQ(face->boundary.size(), 8u);
  EXPECT_EQ(face->boundary[6], outward);
  EXPECT_EQ(face->boundary[7]->parent, outward);
}

TEST(MesherInputOrdering, PolygonCopiesKeepNodesParametersAndDeflection) {
  TColStd_Array1OfInteger nodes(1, 3);
  TColStd_Array1OfReal parameters(1, 3);
  for (int i = 1; i <= 3; ++i) {
    nodes(i) = 10 * i;
    parameters(i) = 0.5 * i;
  }
  const Handle(Poly_PolygonOnTriangulation) withParameters = new Poly_PolygonOnTriangulation(nodes, parameters);
  withParameters->Deflection(0.25);
  const Handle(Poly_PolygonOnTriangulation) copy = copyPolygonOnTriangulation(withParameters);
  ASSERT_FALSE(copy.IsNull());
  // The copy must be a new object, so that changing one polygon leaves the other alone.
  EXPECT_NE(copy.get(), withParameters.get());
  ASSERT_TRUE(copy->HasParameters());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(copy->Node(i), 10 * i);
    EXPECT_EQ(copy->Parameter(i), 0.5 * i);
  }
  EXPECT_EQ(copy->Deflection(), 0.25);
  // Parameters are optional, and the copy of a polygon without them must not gain any.
  EXPECT_FALSE(copyPolygonOnTriangulation(new Poly_PolygonOnTriangulation(nodes))->HasParameters());
  EXPECT_TRUE(copyPolygonOnTriangulation(Handle(Poly_PolygonOnTriangulation)()).IsNull());
}

}  // namespace mesher_data_test
}  // namespace qvx
