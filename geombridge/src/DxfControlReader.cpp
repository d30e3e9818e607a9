/*
 * Turns ASCII DXF text into Open CASCADE shapes in two steps. ReadFile and ReadText parse the text
 * into a drawing; TransferRoots then builds the shapes from it, scaled to millimetres where a unit
 * is declared, and OneShape hands them out together. ShapeBuilder does the building and calls
 * itself for the contents of blocks, which it builds once and places for each insert. An entity
 * that cannot be built is skipped with a message while the others go on. TransferRoots gives
 * nothing unless a read has succeeded before it.
 */
#include "geombridge/DxfControl.h"

#include "DxfParser.h"

#include "geombridge/LengthUnits.h"
#include "geombridge/TriangleGroupBuilder.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace qvx {

namespace dxf_control_reader {

using dxf::Entity;
using dxf::EntityKind;
using dxf::ObjectAxes;

// Points closer than this are one point.
constexpr double PointTolerance = 1e-7;
// Bulges smaller than this give straight segments.
constexpr double MinBulge = 1e-12;
// How deep blocks may insert blocks.
constexpr int MaxBlockDepth = 64;
// Angles in the drawing are in degrees, the kernel and the standard functions take radians.
constexpr double DegreesToRadians = M_PI / 180.0;
// Coordinates at or beyond this (after the unit conversion) are refused. Doubles there lie 10^-4
// apart, and the kernel's algorithms, which step by its 10^-7 tolerance, stop advancing (exploring
// the wire of a face reaching 10^14 never ended); 10^12 mm is still 10^6 km.
constexpr double MaxCoordinate = 1e12;

// Written with "less than" so that a NaN fails the test and is refused like an infinite or a far
// coordinate.
bool usable(const gp_XYZ& p) {
  return std::fabs(p.X()) < MaxCoordinate && std::fabs(p.Y()) < MaxCoordinate && std::fabs(p.Z()) < MaxCoordinate;
}

// An edge between two vertices along the curve from parameter first to last; a vertex off the
// curve's end by round-off gets the tolerance that reaches it.
TopoDS_Edge makeEdge(const Handle(Geom_Curve)& curve, const TopoDS_Vertex& start, const TopoDS_Vertex& end,
                     double first, double last) {
  BRepBuilderAPI_MakeEdge maker(curve, start, end, first, last);
  if (maker.IsDone()) return maker.Edge();
  BRep_Builder builder;
  const double gapStart = BRep_Tool::Pnt(start).Distance(curve->Value(first));
  const double gapEnd = BRep_Tool::Pnt(end).Distance(curve->Value(last));
  // Twice the gap leaves a margin for rounding: a vertex 3e-7 off the curve gets a tolerance of
  // 6e-7. The vertex is shared with the neighbouring edge, which sees the larger tolerance too.
  builder.UpdateVertex(start, std::max(BRep_Tool::Tolerance(start), 2.0 * gapStart));
  builder.UpdateVertex(end, std::max(BRep_Tool::Tolerance(end), 2.0 * gapEnd));
  BRepBuilderAPI_MakeEdge retry(curve, start, end, first, last);
  // May be null, so the caller has to test the edge.
  return retry.IsDone() ? retry.Edge() : TopoDS_Edge();
}

// A straight edge between new vertices, built directly (drawings hold lines by the hundred thousand).
TopoDS_Edge straightEdge(const gp_Pnt& a, const gp_Pnt& b) {
  // The points must differ, because gp_Dir raises for a vector of zero length; makeShape tests
  // this before the call.
  BRep_Builder builder;
  TopoDS_Vertex start, end;
  builder.MakeVertex(start, a, PointTolerance);
  builder.MakeVertex(end, b, PointTolerance);
  // The direction of the line is a unit vector, so the parameter is the distance from a. From
  // (0,0,0) to (3,4,0) the edge covers the range 0 to 5.
  const double length = a.Distance(b);
  TopoDS_Edge edge;
  builder.MakeEdge(edge, new Geom_Line(a, gp_Dir(gp_Vec(a, b))), PointTolerance);
  // The kernel tells the start of an edge from its end by these orientations.
  builder.Add(edge, start.Oriented(TopAbs_FORWARD));
  builder.Add(edge, end.Oriented(TopAbs_REVERSED));
  builder.Range(edge, 0.0, length);
  // Building by hand means that the parameter of each vertex on the edge has to be stored as well;
  // the vertices already have this tolerance.
  builder.UpdateVertex(start, 0.0, edge, PointTolerance);
  builder.UpdateVertex(end, length, edge, PointTolerance);
  return edge;
}

// Builds the shapes of the drawing's entities, expanding block inserts.
class ShapeBuilder {
public:
  // The drawing and the message list are held by reference and must outlive the builder.
  ShapeBuilder(const dxf::Drawing& drawing, double lengthScale, std::vector<std::string>& messages)
      : FDrawing(drawing), FScale(lengthScale), FMessages(messages) {}

  // Serves both the drawing itself, at depth 0, and the contents of a block, one deeper. Faces are
  // gathered apart and sewn after the loop, so they come last in shapes, whatever their place
  // among the entities.
  void build(const std::vector<Entity>& entities, std::vector<TopoDS_Shape>& shapes, int depth) {
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    int faceCount = 0;
    for (const Entity& entity : entities) {
      // Caught for each entity, so a failure in the kernel costs that entity and not the rest of
      // the drawing.
      try {
        switch (entity.kind) {
          case EntityKind::Face: faceCount += addFace(entity, faces); break;
          case EntityKind::PolyfaceMesh: faceCount += addPolyfaceMesh(entity, faces); break;
          case EntityKind::Insert: addInsert(entity, shapes, depth); break;
          default: {
            const TopoDS_Shape shape = makeShape(entity);
            if (!shape.IsNull()) shapes.push_back(shape);
          }
        }
      } catch (const Standard_Failure& failure) {
        problem(entity, std::string("Open CASCADE failed: ") + failure.GetMessageString());
      }
    }
    if (faceCount == 1) {
      // A single face needs no sewing and is taken out of its compound.
      shapes.push_back(TopoDS_Iterator(faces).Value());
    } else if (faceCount > 1) {
      // Faces that cannot be sewn are kept as they are.
      TopoDS_Shape sewn;
      try {
        sewn = sewFaces(faces);
      } catch (const Standard_Failure& failure) {
        FMessages.push_back(std::string("Faces left unsewn: ") + failure.GetMessageString());
      }
      shapes.push_back(sewn.IsNull() ? TopoDS_Shape(faces) : sewn);
    }
  }

private:
  struct BlockShape {
    TopoDS_Shape shape;
    // Entities after expansion, for the budget of copies.
    std::int64_t count = 0;
  };

  // Applied to each coordinate once, before any turn into world axes. Angles, bulges and the scale
  // factors of inserts have no length and stay as they are.
  gp_XYZ scaled(const gp_XYZ& p) const { return p * FScale; }

  void problem(const Entity& entity, const std::string& text) {
    // Indexed by the value of the kind, so the order must follow that of EntityKind; two kinds
    // share the name POLYLINE.
    static constexpr const char* Names[] = {"LINE",  "ARC",    "CIRCLE",   "POLYLINE",
                                            "POINT", "3DFACE", "POLYLINE", "INSERT"};
    // Only the first 100 problems give a line, but the counter runs on so that report can tell the
    // rest: with 130 problems there are 100 lines and then "30 more".
    if (FProblems++ < 100)
      FMessages.push_back(std::string(Names[static_cast<int>(entity.kind)]) + " at line " +
                          std::to_string(entity.line) + " skipped: " + text);
  }

  // Stops at the first bad point, so an entity gets one message however many of its coordinates
  // are out of range.
  bool checkPoints(const Entity& entity, std::initializer_list<gp_XYZ> points) {
    for (const gp_XYZ& p : points)
      if (!usable(p)) {
        problem(entity, "a coordinate is out of range");
        return false;
      }
    return true;
  }

  TopoDS_Shape makeShape(const Entity& entity) {
    switch (entity.kind) {
      case EntityKind::Line: {
        const gp_XYZ a = scaled(entity.points[0]);
        const gp_XYZ b = scaled(entity.points[1]);
        if (!checkPoints(entity, {a, b})) return {};
        // Keeps equal points away from straightEdge, which cannot form a direction from them.
        if (!((b - a).Modulus() > PointTolerance)) {
          problem(entity, "its length is zero");
          return {};
        }
        return straightEdge(gp_Pnt(a), gp_Pnt(b));
      }
      case EntityKind::Point: {
        const gp_XYZ p = scaled(entity.points[0]);
        if (!checkPoints(entity, {p})) return {};
        return BRepBuilderAPI_MakeVertex(gp_Pnt(p)).Vertex();
      }
      case EntityKind::Arc:
      case EntityKind::Circle: return makeArc(entity);
      case EntityKind::Polyline: return makePolyline(entity);
      default: return {};
    }
  }

  TopoDS_Shape makeArc(const Entity& entity) {
    const ObjectAxes axes(entity.extrusion);
    // The centre is given in the object axes that follow from the extrusion, and has to be turned
    // into world coordinates before its range is checked.
    const gp_XYZ centre = axes.toWorld(scaled(entity.points[0]));
    const double radius = entity.radius * FScale;
    if (!checkPoints(entity, {centre})) return {};
    // Both comparisons are negated so that a NaN radius is refused as well.
    if (!(radius > PointTolerance) || !(radius < MaxCoordinate)) {
      problem(entity, "its radius is not positive");
      return {};
    }
    // The X direction of the circle is that of the object axes, so angle zero of the drawing is
    // parameter zero of the curve.
    Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(centre), gp_Dir(axes.z), gp_Dir(axes.x)), radius);
    if (entity.kind == EntityKind::Circle) return BRepBuilderAPI_MakeEdge(circle).Edge();
    // Counter-clockwise from the start angle to the end angle; equal angles give the full circle.
    double sweep = std::fmod(entity.endAngle - entity.startAngle, 360.0);
    // An arc across the zero angle gives a negative remainder: from 350 to 10 it is -340, and
    // adding 360 gives the sweep of 20 degrees.
    if (sweep <= 0.0) sweep += 360.0;
    const double start = std::fmod(entity.startAngle, 360.0) * DegreesToRadians;
    if (sweep * DegreesToRadians * radius <= PointTolerance) {
      problem(entity, "its length is zero");
      return {};
    }
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is also made as a
    // full circle.
    if (sweep >= 360.0) return BRepBuilderAPI_MakeEdge(circle).Edge();
    BRepBuilderAPI_MakeEdge maker(circle, start, start + sweep * DegreesToRadians);
    return maker.IsDone() ? TopoDS_Shape(maker.Edge()) : TopoDS_Shape();
  }

  // A wire of straight and bulged segments; closed when the polyline is.
  TopoDS_Shape makePolyline(const Entity& entity) {
    const ObjectAxes axes(entity.extrusion);
    std::vector<gp_XYZ> points;  // object coordinates (2D) or world coordinates (3D), scaled
    std::vector<double> bulges;
    for (const dxf::PolylineVertex& vertex : entity.vertices) {
      const gp_XYZ p = scaled(vertex.point);
      // One vertex out of range drops the whole polyline, since leaving it out would change the
      // shape.
      if (!checkPoints(entity, {p})) return {};
      // Repeated vertices make no segment; the bulge of the one before them is kept.
      if (!points.empty() && (p - points.back()).Modulus() <= PointTolerance) continue;
      points.push_back(p);
      // bulges[i] belongs to the segment from point i to the next one, so both vectors must grow
      // and shrink together.
      bulges.push_back(entity.planar ? vertex.bulge : 0.0);
    }
    bool closed = entity.closed;
    // A last vertex on top of the first means a closed polyline, even without the flag. It is
    // removed with its bulge, which would belong to a segment of no length.
    if (points.size() > 2 && (points.back() - points.front()).Modulus() <= PointTolerance) {
      points.pop_back();
      bulges.pop_back();
      closed = true;
    }
    if (points.size() < 2) {
      problem(entity, "it has fewer than two distinct vertices");
      return {};
    }
    // With two points and a straight way back, the second edge would lie on the first, so one
    // segment is kept. A curved way back stays: two bulges of 1 make a full circle.
    if (points.size() == 2 && closed && bulges.back() == 0.0) closed = false;
    std::vector<TopoDS_Vertex> vertices;
    vertices.reserve(points.size());
    // One vertex for each point, shared by the segments on both sides of it; this is what connects
    // the wire.
    for (const gp_XYZ& p : points)
      vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(entity.planar ? axes.toWorld(p) : p)).Vertex());
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    // Four points give four segments when closed and three when open.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      // The remainder leads the last segment of a closed polyline back to point 0.
      const std::size_t j = (i + 1) % points.size();
      const TopoDS_Edge edge =
          makeSegment(points[i], points[j], bulges[i], axes, entity.planar, vertices[i], vertices[j]);
      // A wire with a gap is of no use, so one failed segment drops the whole polyline.
      if (edge.IsNull()) {
        problem(entity, "segment " + std::to_string(i + 1) + " cannot be made");
        return {};
      }
      builder.Add(wire, edge);
    }
    // The builder does not work out by itself whether the wire is closed, so the flag is set here.
    wire.Closed(closed);
    return wire;
  }

  // For a planar polyline a and b are in object coordinates while start and end are already in the
  // world. The ranges 0 to length and 0 to angle fit both, as the change of axes is a rotation.
  static TopoDS_Edge makeSegment(const gp_XYZ& a, const gp_XYZ& b, double bulge, const ObjectAxes& axes, bool planar,
                                 const TopoDS_Vertex& start, const TopoDS_Vertex& end) {
    const gp_XYZ chord = b - a;
    const double length = chord.Modulus();
    if (std::fabs(bulge) < MinBulge) {
      const gp_XYZ worldChord = planar ? axes.toWorld(chord) : chord;
      Handle(Geom_Line) line = new Geom_Line(BRep_Tool::Pnt(start), gp_Dir(worldChord));
      return makeEdge(line, start, end, 0.0, length);
    }
    // The bulge is the tangent of a quarter of the arc's angle, positive counter-clockwise. The
    // centre lies left of the chord by length (1 - b^2) / (4 b).
    const double angle = 4.0 * std::atan(std::fabs(bulge));
    // A chord of 4 with bulge 0.5 gives 4 * 1.25 / 2 = 2.5. The centre is then 4 * 0.75 / 2 = 1.5
    // from the chord, and 1.5 and half the chord, 2, do give 2.5.
    const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const gp_XYZ middle = (a + b) * 0.5;
    const gp_XYZ left(-chord.Y() / length, chord.X() / length, 0.0);
    // The sign of the bulge is kept here: a negative one puts the centre on the right. A bulge
    // beyond 1, more than half a circle, changes the side again.
    const gp_XYZ centre = middle + left * (length * (1.0 - bulge * bulge) / (4.0 * bulge));
    // The circle is always run through with rising parameter, so a clockwise arc needs its normal
    // turned over.
    const gp_XYZ normal = bulge > 0.0 ? axes.z : axes.z.Reversed();
    const gp_XYZ worldCentre = axes.toWorld(centre);
    const gp_XYZ towardsStart = axes.toWorld(a - centre);
    // A very small bulge moves the centre far away: a chord of 1000 with bulge 1e-10 puts it at
    // 2.5e12, beyond the limit, and no edge is made.
    if (!(towardsStart.Modulus() > PointTolerance) || !usable(worldCentre)) return {};
    // The X direction points to the start, so the arc begins at parameter 0 and ends at its angle.
    Handle(Geom_Circle) circle =
        new Geom_Circle(gp_Ax2(gp_Pnt(worldCentre), gp_Dir(normal), gp_Dir(towardsStart)), radius);
    return makeEdge(circle, start, end, 0.0, angle);
  }

  // Planar faces of three or four corners; a four-cornered face off one plane gives two triangles.
  int addPolygon(const Entity& entity, const std::vector<gp_XYZ>& corners, TopoDS_Compound& faces) {
    std::vector<gp_Pnt> distinct;
    for (const gp_XYZ& corner : corners) {
      if (!checkPoints(entity, {corner})) return 0;
      // Triangles may be stored with a corner repeated, and a side of no length would spoil the
      // polygon.
      if (!distinct.empty() && distinct.back().XYZ().IsEqual(corner, PointTolerance)) continue;
      distinct.emplace_back(corner);
    }
    while (distinct.size() > 1 && distinct.back().IsEqual(distinct.front(), PointTolerance)) distinct.pop_back();
    if (distinct.size() < 3) {
      problem(entity, "it has fewer than three distinct corners");
      return 0;
    }
    std::vector<std::vector<gp_Pnt>> polygons{distinct};
    if (distinct.size() == 4) {
      // The product with the normal, divided by its length, is the distance of the fourth corner
      // from the plane of the first three. For (0,0,0), (1,0,0), (1,1,0) and (0,1,0.5) it is 0.5,
      // so the face is split along the diagonal from the first to the third corner.
      const gp_XYZ normal = (distinct[1].XYZ() - distinct[0].XYZ()).Crossed(distinct[2].XYZ() - distinct[0].XYZ());
      const double area = normal.Modulus();
      if (area > 0.0 && std::fabs(normal.Dot(distinct[3].XYZ() - distinct[0].XYZ())) / area > PointTolerance)
        polygons = {{distinct[0], distinct[1], distinct[2]}, {distinct[0], distinct[2], distinct[3]}};
    }
    BRep_Builder builder;
    int made = 0;
    for (const std::vector<gp_Pnt>& polygon : polygons) {
      const TopoDS_Face face = makePolygonFace(polygon);
      if (face.IsNull()) {
        // Only this polygon is left out; the other triangle of a split face is still added.
        problem(entity, "its corners span no plane");
        continue;
      }
      builder.Add(faces, face);
      ++made;
    }
    return made;
  }

  int addFace(const Entity& entity, TopoDS_Compound& faces) {
    std::vector<gp_XYZ> corners;
    for (const gp_XYZ& p : entity.points) corners.push_back(scaled(p));
    return addPolygon(entity, corners, faces);
  }

  int addPolyfaceMesh(const Entity& entity, TopoDS_Compound& faces) {
    int made = 0;
    for (const std::array<int, 4>& record : entity.faces) {
      std::vector<gp_XYZ> corners;
      for (int index : record) {
        // Vertices are numbered from 1, and 0 marks an unused place, so a triangle has a 0 in its
        // record.
        if (index == 0) continue;
        // A negative number marks a hidden side and names the same vertex, so the sign is dropped.
        // Widening first keeps the smallest int from overflowing in abs.
        const std::size_t number = static_cast<std::size_t>(std::abs(static_cast<long long>(index)));
        if (number > entity.vertices.size()) {
          problem(entity,
                  "a face names vertex " + std::to_string(number) + " of " + std::to_string(entity.vertices.size()));
          // Emptying the list keeps the corners read so far from being made into a face; the
          // following records are still tried.
          corners.clear();
          break;
        }
        corners.push_back(scaled(entity.vertices[number - 1].point));
      }
      if (!corners.empty()) made += addPolygon(entity, corners, faces);
    }
    return made;
  }

  // The block's shape, built once; null (with a message) when it cannot be had.
  const BlockShape* blockShape(const Entity& insert, int depth) {
    // The pointer goes into a std::map, whose elements do not move when others are added, so it
    // stays valid while further blocks are built.
    if (auto found = FBlockShapes.find(insert.block); found != FBlockShapes.end()) return &found->second;
    const auto block = FDrawing.blocks.find(insert.block);
    if (block == FDrawing.blocks.end()) {
      problem(insert, "block \"" + insert.block + "\" is not defined");
      return nullptr;
    }
    // A block that is still being built has been reached through its own contents; going on would
    // never end.
    if (FBuilding.count(insert.block) != 0) {
      problem(insert, "block \"" + insert.block + "\" inserts itself");
      return nullptr;
    }
    if (depth >= MaxBlockDepth) {
      problem(insert, "blocks are nested deeper than " + std::to_string(MaxBlockDepth));
      return nullptr;
    }
    FBuilding.insert(insert.block);
    // Nested inserts raise FExpanded during the build, so the difference is what this block
    // expanded to inside.
    const std::int64_t before = FExpanded;
    std::vector<TopoDS_Shape> parts;
    build(block->second.entities, parts, depth + 1);
    FBuilding.erase(insert.block);
    BlockShape result;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& part : parts) builder.Add(compound, part);
    result.shape = compound;
    result.count = static_cast<std::int64_t>(parts.size()) + (FExpanded - before);
    return &FBlockShapes.emplace(insert.block, std::move(result)).first->second;
  }

  void addInsert(const Entity& insert, std::vector<TopoDS_Shape>& shapes, int depth) {
    const BlockShape* block = blockShape(insert, depth);
    // An empty block gives no shape and no message.
    if (block == nullptr || block->count == 0) return;
    const auto blockEntry = FDrawing.blocks.find(insert.block);
    // Computed in double, as the product of two large counts could overflow an int. The budget is
    // checked before any copy is made.
    const double copies = static_cast<double>(insert.columns) * static_cast<double>(insert.rows);
    if (copies * static_cast<double>(block->count) + static_cast<double>(FExpanded) >
        static_cast<double>(DxfControl_Reader::MaxExpandedEntities)) {
      problem(insert, "the drawing would expand to more than " +
                          std::to_string(DxfControl_Reader::MaxExpandedEntities) + " entities");
      return;
    }
    // Block coordinates to world coordinates: off the base point, scaled, rotated, placed at the
    // insertion point in the insert's object coordinates.
    const ObjectAxes axes(insert.extrusion);
    const double rotation = insert.rotation * DegreesToRadians;
    // The three vectors are the columns of the matrix, so it takes object coordinates to world
    // coordinates.
    const gp_Mat toWorld(axes.x, axes.y, axes.z);
    const gp_Mat rotate(gp_XYZ(std::cos(rotation), std::sin(rotation), 0.0),
                        gp_XYZ(-std::sin(rotation), std::cos(rotation), 0.0), gp_XYZ(0.0, 0.0, 1.0));
    const gp_Mat scale(gp_XYZ(insert.scale[0], 0.0, 0.0), gp_XYZ(0.0, insert.scale[1], 0.0),
                       gp_XYZ(0.0, 0.0, insert.scale[2]));
    // Read from the right: scale along the block's own axes, then rotate, then turn into the
    // world. Another order would stretch a rotated block along the wrong directions.
    const gp_Mat linear = toWorld * rotate * scale;
    const gp_XYZ base = scaled(blockEntry->second.base);
    // Chosen so that the base point lands on the insertion point. With base (1,0,0), scale 2 and
    // insertion at (10,0,0) the origin is 10 - 2 = 8, and the base goes to 2 + 8 = 10.
    const gp_XYZ origin = toWorld * scaled(insert.points[0]) - linear * base;
    // A scale factor of 0 flattens the block and makes the determinant 0. The negated comparison
    // also refuses a NaN.
    if (!usable(origin) || !(std::fabs(linear.Determinant()) > 1e-300)) {
      problem(insert, "its placement is degenerate");
      return;
    }
    const TopoDS_Shape placed = place(block->shape, linear, origin);
    if (placed.IsNull()) {
      problem(insert, "the block cannot be placed");
      return;
    }
    // Without the scale factors: the spacing of the array turns with the insert but does not grow
    // with the block.
    const gp_Mat arrayAxes = toWorld * rotate;
    const auto shiftOf = [&](int row, int column) {
      return arrayAxes * (gp_XYZ(column * insert.columnSpacing, row * insert.rowSpacing, 0.0) * FScale);
    };
    // Shifts grow evenly with row and column, so if the four corner copies are in range, those
    // between them are too.
    if (!withinRange(placed, {shiftOf(0, 0), shiftOf(insert.rows - 1, 0), shiftOf(0, insert.columns - 1),
                              shiftOf(insert.rows - 1, insert.columns - 1)})) {
      problem(insert, "a coordinate is out of range");
      return;
    }
    for (int row = 0; row < insert.rows; ++row)
      for (int column = 0; column < insert.columns; ++column) {
        if (row == 0 && column == 0) {
          shapes.push_back(placed);
          continue;
        }
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(shiftOf(row, column)));
        // The copies share the geometry of the first one and differ only in their location, which
        // keeps large arrays cheap.
        shapes.push_back(placed.Moved(TopLoc_Location(shift)));
      }
    // Charged only once the copies exist; a refused insert uses none of the budget.
    FExpanded += static_cast<std::int64_t>(copies) * block->count;
  }

  // Whether the shape, moved by each of the shifts (the corners of an array), keeps its coordinates
  // in range.
  static bool withinRange(const TopoDS_Shape& shape, std::initializer_list<gp_XYZ> shifts) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    // A shape without extent has no coordinates that could leave the range.
    if (box.IsVoid()) return true;
    const gp_XYZ low = box.CornerMin().XYZ(), high = box.CornerMax().XYZ();
    for (const gp_XYZ& shift : shifts)
      if (!usable(low + shift) || !usable(high + shift)) return false;
    return true;
  }

  // The shape under the affine map: moved when the map is rigid, a transformed copy otherwise.
  static TopoDS_Shape place(const TopoDS_Shape& shape, const gp_Mat& linear, const gp_XYZ& origin) {
    // The product is a multiple of the identity exactly when the map keeps angles. A scale of 2 in
    // all directions gives 4 on the whole diagonal; scales 2, 1, 1 give 4, 1, 1 and need the
    // general transformation.
    const gp_Mat square = linear.Transposed() * linear;
    const double k = square.Value(1, 1);
    bool similar = true;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        if (std::fabs(square.Value(i, j) - (i == j ? k : 0.0)) > 1e-12 * k) similar = false;
    if (similar) {
      gp_Trsf trsf;
      trsf.SetValues(linear.Value(1, 1), linear.Value(1, 2), linear.Value(1, 3), origin.X(), linear.Value(2, 1),
                     linear.Value(2, 2), linear.Value(2, 3), origin.Y(), linear.Value(3, 1), linear.Value(3, 2),
                     linear.Value(3, 3), origin.Z());
      // A rigid motion becomes a location and the geometry stays shared. Scaling and mirroring do
      // not belong in a location, so they go into a copy.
      if (std::fabs(trsf.ScaleFactor() - 1.0) < 1e-14 && !trsf.IsNegative()) return shape.Moved(TopLoc_Location(trsf));
      BRepBuilderAPI_Transform copy(shape, trsf, true);
      return copy.IsDone() ? copy.Shape() : TopoDS_Shape();
    }
    // Unequal scaling turns a circle into an ellipse, which gp_Trsf cannot express; the general
    // transformation converts the geometry to B-splines for this.
    gp_GTrsf gtrsf;
    gtrsf.SetVectorialPart(linear);
    gtrsf.SetTranslationPart(origin);
    BRepBuilderAPI_GTransform copy(shape, gtrsf, true);
    return copy.IsDone() ? copy.Shape() : TopoDS_Shape();
  }

public:
  // Lines on what was left out.
  void report() const {
    if (FProblems > 100) FMessages.push_back("... and " + std::to_string(FProblems - 100) + " more entities skipped");
  }

private:
  const dxf::Drawing& FDrawing;
  double FScale;
  std::vector<std::string>& FMessages;
  // Finished blocks by name, so a block inserted many times is built once.
  std::map<std::string, BlockShape, std::less<>> FBlockShapes;
  // Names of the blocks being built at the moment, from the outermost to the innermost.
  std::set<std::string, std::less<>> FBuilding;
  // Runs over the whole drawing, nested blocks included, and is what the limit on expanded
  // entities is measured against.
  std::int64_t FExpanded = 0;
  std::size_t FProblems = 0;
};

}  // namespace dxf_control_reader

DxfControl_Reader::DxfControl_Reader() = default;
DxfControl_Reader::~DxfControl_Reader() = default;

IFSelect_ReturnStatus DxfControl_Reader::ReadFile(const char* fileName) {
  // Cleared here as well as in ReadText, so that a file that cannot be opened does not leave the
  // results of an earlier one.
  drawing.reset();
  shapes.clear();
  messages.clear();
  // The name is taken as UTF-8 on every platform. A null name becomes an empty path, which fails
  // to open and is reported below.
  std::ifstream file(std::filesystem::u8path(fileName != nullptr ? fileName : ""), std::ios::binary);
  if (!file) {
    messages.push_back(std::string("Cannot open the DXF file ") + (fileName != nullptr ? fileName : ""));
    return IFSelect_RetError;
  }
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) {
    messages.push_back(std::string("Cannot read the DXF file ") + fileName);
    return IFSelect_RetError;
  }
  return ReadText(content.view());
}

// RetError means that the input is not readable text DXF, RetFail that parsing it broke off.
// Skipped entities only add messages, and the status is still RetDone.
IFSelect_ReturnStatus DxfControl_Reader::ReadText(std::string_view text) {
  drawing.reset();
  shapes.clear();
  messages.clear();
  if (dxf::isBinaryDxf(text)) {
    messages.push_back("Binary DXF files are not supported: save the drawing as ASCII DXF");
    return IFSelect_RetError;
  }
  // Parsed into a local object and handed over at the end, so drawing stays null after a failure
  // and TransferRoots then returns 0.
  auto read = std::make_unique<dxf::Drawing>();
  try {
    dxf::parseDrawing(text, *read);
  } catch (const dxf::ParseError& error) {
    messages.push_back(std::string("The DXF file cannot be read: ") + error.what());
    return IFSelect_RetFail;
  }
  for (const auto& [type, count] : read->skippedTypes)
    messages.push_back("Skipped " + std::to_string(count) + " " + type + " entit" + (count == 1 ? "y" : "ies") +
                       " (not supported)");
  messages.insert(messages.end(), read->problems.begin(), read->problems.end());
  // The parser counts more problems than it may keep as text; this line accounts for the
  // difference.
  if (read->problemCount > read->problems.size())
    messages.push_back("... and " + std::to_string(read->problemCount - read->problems.size()) +
                       " more entities skipped");
  drawing = std::move(read);
  return IFSelect_RetDone;
}

// -1 tells that no drawing has been read, apart from any code the drawing itself declares.
int DxfControl_Reader::InsUnits() const { return drawing ? drawing->insUnits : -1; }

int DxfControl_Reader::TransferRoots(const Message_ProgressRange&) {
  // Starts afresh, so a repeated call replaces the shapes and does not add to them.
  shapes.clear();
  if (!drawing) return 0;
  // A declared unit gives millimetres; without one the lengths stay in drawing units.
  const int units = drawing->insUnits;
  // A factor of 1000 units to the metre gives 1000 / 1000 = 1. Codes outside the known range, 0
  // among them, are not looked up and keep the scale 1.
  const double lengthScale = units >= 1 && units <= unit_code::Last ? 1000.0 / unitScaleFactor(units) : 1.0;
  dxf_control_reader::ShapeBuilder builder(*drawing, lengthScale, messages);
  builder.build(drawing->entities, shapes, 0);
  builder.report();
  return static_cast<int>(shapes.size());
}

// Null before a transfer or when it gave nothing. A single shape is returned as it is, without a
// compound around it.
TopoDS_Shape DxfControl_Reader::OneShape() const {
  if (shapes.empty()) return {};
  if (shapes.size() == 1) return shapes.front();
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

}  // namespace qvx
