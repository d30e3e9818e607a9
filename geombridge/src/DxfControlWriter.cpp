/*
 * Turns shapes into DXF text and saves it. A transfer meshes the shape, then appends faces as
 * triangles, edges that belong to no face as lines, arcs, circles or polylines, and vertices that
 * belong to no edge as points. All of it collects in the `entities` member, so successive
 * transfers add up in one drawing. Text() frames that member with a header and section marks
 * without changing it, and WriteFile() saves the result, so transfers have to come first.
 */
#include "geombridge/DxfControl.h"

#include "DxfDrawing.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace qvx {

namespace dxf_control_writer {

// Faces without a triangulation are meshed with these deflections (relative, radians).
constexpr double MeshDeflection = 0.01;
constexpr double MeshAngle = 0.5;
// Curves that are neither straight nor circular become polylines this close to them, relative to
// the size of the curve's box.
constexpr double CurveDeflection = 1e-3;
// Radians, about 5.7 degrees of turn between sampled tangents; it works together with the
// size-relative deflection.
constexpr double CurveAngle = 0.1;
constexpr double FullCircle = 2.0 * M_PI;

// Appends group code and value lines; the code right-aligned in three columns.
class EntityText {
public:
  explicit EntityText(std::string& text) : FText(text) {}

  EntityText& group(int code, std::string_view value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, code);
    const std::size_t digits = static_cast<std::size_t>(result.ptr - buffer);
    // The difference is unsigned, so the test keeps codes longer than three digits from wrapping
    // round. Code 8 gets two spaces, 210 none.
    if (digits < 3) FText.append(3 - digits, ' ');
    FText.append(buffer, result.ptr).append("\n").append(value).append("\n");
    return *this;
  }

  // The shortest text that reads back as the same double.
  EntityText& real(int code, double value) {
    char buffer[32];
    // The comparison also matches negative zero, which would otherwise be written as "-0". The
    // conversion ignores the locale, so the decimal separator stays a dot.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value);
    return group(code, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  }

  // Y and Z go under the X code plus 10 and plus 20: 10 gives 10, 20, 30 and 210 gives 210, 220,
  // 230.
  EntityText& point(int code, const gp_XYZ& p) {
    return real(code, p.X()).real(code + 10, p.Y()).real(code + 20, p.Z());
  }

  // Group 0 opens a new entity, so the groups chained after this call belong to it until the next
  // one. Everything goes on layer "0".
  EntityText& entity(std::string_view type) { return group(0, type).group(8, "0"); }

private:
  std::string& FText;
};

// DXF holds the centre of a circle or arc in the object system of its extrusion direction, so the
// centre is converted with the same z that is written as group 210. With an axis of (0, 0, -1) the
// object x is (-1, 0, 0), and a centre at (5, 2, 0) is written as (-5, 2, 0).
void writeCircle(EntityText& out, const gp_Circ& circle, double first, double last) {
  const dxf::ObjectAxes axes(circle.Axis().Direction().XYZ());
  const gp_XYZ& z = axes.z;
  const gp_XYZ centre = circle.Location().XYZ();
  const gp_XYZ objectCentre = axes.toObject(centre);
  // A full turn must become a CIRCLE, since the two end angles of an ARC would coincide. The
  // tolerance absorbs rounding in the parameter range.
  if (last - first >= FullCircle - 1e-12) {
    out.entity("CIRCLE").point(10, objectCentre).real(40, circle.Radius()).point(210, z);
    return;
  }
  // Angles of the ends in the object system, counter-clockwise about z as the circle runs.
  const auto angleOf = [&](double parameter) {
    // The angle is measured from the object x axis, because the circle's own parameter may start
    // in another direction. An atan2 result of -90 becomes 270. The end angle can be below the
    // start, as in 350 to 10, when the arc crosses zero.
    const gp_XYZ offset = ElCLib::Value(parameter, circle).XYZ() - centre;
    double degrees = std::atan2(offset.Dot(axes.y), offset.Dot(axes.x)) * 180.0 / M_PI;
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
  };
  out.entity("ARC")
      .point(10, objectCentre)
      .real(40, circle.Radius())
      .real(50, angleOf(first))
      .real(51, angleOf(last))
      .point(210, z);
}

// Points are in world coordinates, so no extrusion is written. Flags 8 and 32 mark a 3D polyline
// and its vertices, and SEQEND closes the vertex list. A closed curve is not flagged as closed; it
// ends by repeating its first point.
void writePolyline(EntityText& out, const std::vector<gp_Pnt>& points) {
  if (points.size() < 2) return;
  out.entity("POLYLINE").group(66, "1").point(10, gp_XYZ()).group(70, "8");
  for (const gp_Pnt& point : points) out.entity("VERTEX").point(10, point.XYZ()).group(70, "32");
  out.entity("SEQEND");
}

void writeEdge(EntityText& out, const TopoDS_Edge& edge) {
  // A degenerated edge has no extent in space, so it must leave before a curve is asked for.
  if (BRep_Tool::Degenerated(edge)) return;
  BRepAdaptor_Curve curve(edge);
  const double first = curve.FirstParameter();
  const double last = curve.LastParameter();
  switch (curve.GetType()) {
    case GeomAbs_Line:
      out.entity("LINE").point(10, curve.Value(first).XYZ()).point(11, curve.Value(last).XYZ());
      return;
    case GeomAbs_Circle: writeCircle(out, curve.Circle(), first, last); return;
    default: break;
  }
  // A poly-line of our own is written through its own points.
  TopLoc_Location location;
  double f = 0.0, l = 0.0;
  Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, location, f, l);
  if (Handle(Geom_QVX_PolyLine) polyLine = Handle(Geom_QVX_PolyLine)::DownCast(geometry); !polyLine.IsNull()) {
    std::vector<gp_Pnt> points;
    for (int i = polyLine->Points().Lower(); i <= polyLine->Points().Upper(); ++i) {
      const double parameter = polyLine->Parameters()(i);
      // Keeps only the stored points inside the edge's range, which may be a part of the whole
      // poly-line.
      if (parameter < f - 1e-12 || parameter > l + 1e-12) continue;
      points.push_back(polyLine->Points()(i).Transformed(location.Transformation()));
    }
    // A trim between stored points needs its ends added: with parameters 0, 1, 2, 3 and a range of
    // 0.5 to 2, points 1 and 2 are kept and the value at 0.5 goes in front. This step also fills
    // an empty list, which the back() below relies on.
    if (points.empty() || !points.front().IsEqual(curve.Value(f), 1e-9)) points.insert(points.begin(), curve.Value(f));
    if (!points.back().IsEqual(curve.Value(l), 1e-9)) points.push_back(curve.Value(l));
    writePolyline(out, points);
    return;
  }
  // The size is the largest distance from the start among nine samples. The end points alone would
  // give zero for a closed curve. A size of 200 leads to a deflection of 0.2.
  double size = 0.0;
  for (int i = 0; i <= 8; ++i)
    size = std::max(size, curve.Value(first + (last - first) * i / 8.0).Distance(curve.Value(first)));
  const GCPnts_TangentialDeflection sampler(curve, first, last, CurveAngle, std::max(size, 1e-7) * CurveDeflection);
  std::vector<gp_Pnt> points;
  for (int i = 1; i <= sampler.NbPoints(); ++i) points.push_back(sampler.Value(i));
  writePolyline(out, points);
}

void writeFaces(EntityText& out, const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    // Faces still without a mesh are left out silently.
    if (triangulation.IsNull()) continue;
    const gp_Trsf& trsf = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      // Triangles follow the surface, so a reversed face needs its winding flipped to match its
      // orientation.
      if (reversed) std::swap(b, c);
      const gp_XYZ p1 = triangulation->Node(a).Transformed(trsf).XYZ();
      const gp_XYZ p2 = triangulation->Node(b).Transformed(trsf).XYZ();
      const gp_XYZ p3 = triangulation->Node(c).Transformed(trsf).XYZ();
      // A 3DFACE has four corners; repeating the third makes it a triangle.
      out.entity("3DFACE").point(10, p1).point(11, p2).point(12, p3).point(13, p3);
    }
  }
}

}  // namespace dxf_control_writer

DxfControl_Writer::DxfControl_Writer() = default;
DxfControl_Writer::~DxfControl_Writer() = default;

IFSelect_ReturnStatus DxfControl_Writer::TransferShape(const TopoDS_Shape& shape, int mode) {
  using namespace dxf_control_writer;
  // Both early returns leave the collected entities untouched.
  if (mode != 0) return IFSelect_RetFail;
  if (shape.IsNull()) return IFSelect_RetVoid;
  EntityText out(entities);
  // Has to precede writeFaces(), which reads the stored triangulations.
  ensureTriangulation(shape, true, MeshDeflection, MeshAngle);
  writeFaces(out, shape);
  // Edges and vertices that bound no face, each once.
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  // The map also holds edges found outside faces, with an empty list. A box therefore yields no
  // edge entities, while a lone wire yields all but its degenerated edges.
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
  for (int i = 1; i <= edgeFaces.Extent(); ++i)
    if (edgeFaces(i).IsEmpty()) writeEdge(out, TopoDS::Edge(edgeFaces.FindKey(i)));
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  TopExp::MapShapesAndAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
  for (int i = 1; i <= vertexEdges.Extent(); ++i)
    if (vertexEdges(i).IsEmpty())
      out.entity("POINT").point(10, BRep_Tool::Pnt(TopoDS::Vertex(vertexEdges.FindKey(i))).XYZ());
  return IFSelect_RetDone;
}

std::string DxfControl_Writer::Text() const {
  std::string text;
  dxf_control_writer::EntityText out(text);
  // The entities carry neither handles nor subclass markers, which later $ACADVER values call for,
  // so the version and the entity layout must change together.
  out.group(0, "SECTION").group(2, "HEADER").group(9, "$ACADVER").group(1, "AC1009").group(0, "ENDSEC");
  out.group(0, "SECTION").group(2, "ENTITIES");
  // `out` appends to this same string, so the entities land between the section's start and its
  // ENDSEC.
  text += entities;
  out.group(0, "ENDSEC").group(0, "EOF");
  return text;
}

IFSelect_ReturnStatus DxfControl_Writer::WriteFile(const char* fileName) const {
  if (fileName == nullptr) return IFSelect_RetFail;
  // The name is taken as UTF-8. Binary mode keeps each "\n" as a single byte, and an existing file
  // is emptied on opening.
  std::ofstream file(std::filesystem::u8path(fileName), std::ios::binary | std::ios::trunc);
  if (!file) return IFSelect_RetFail;
  const std::string text = Text();
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error, such as a full disk, shows in the stream
  // state tested next.
  file.close();
  return file ? IFSelect_RetDone : IFSelect_RetFail;
}

}  // namespace qvx
