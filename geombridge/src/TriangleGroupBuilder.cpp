/*
 * Collects triangles as flat faces in one compound and turns them into a generic shape, either a
 * surface or a volume. Triangles are added first; a build then sews the faces, gathers them into a
 * single shell and, for a volume, makes a solid of it. Groups below CleanUpLimit faces also go
 * through face merging, and if that route ends in a null shape the build runs once more without
 * it. Degenerate triangles are refused, and a failed build returns null.
 */
#include "geombridge/TriangleGroupBuilder.h"

#include "geombridge/FaceMerging.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeUtils.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib_MakeSolid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <gce_MakePln.hxx>

#include <memory>

namespace qvx {

namespace triangle_group_builder_detail {

// Corners closer than this make a triangle degenerate.
constexpr double MinSideLength = 1e-7;
constexpr double SewingTolerance = 1e-6;
constexpr double SewingMinTolerance = 1e-7;
// So large that it sets no practical ceiling on the sewing tolerance.
constexpr double SewingMaxTolerance = 2e100;

TopoDS_Shape makeShell(const TopoDS_Shape& sewn, bool simplify) {
  // Sewing may return a compound, a shell or a lone face; gathering the faces anew gives a shell
  // in each case, which makeSolid requires.
  TopoDS_Shape result = makeShellOfFaces(sewn);
  if (simplify)
    while (mergeFacePairs(result, false)) {}
  return result;
}

TopoDS_Shape makeSolid(const TopoDS_Shape& shell, bool simplify) {
  if (shell.IsNull() || shell.ShapeType() != TopAbs_SHELL) return {};
  BRepLib_MakeSolid maker(TopoDS::Shell(shell));
  if (!maker.IsDone()) return {};
  TopoDS_Shape solid = maker.Solid();
  if (simplify) {
    while (mergeFacePairs(solid, true)) {}
    sewFacesIntoSolid(solid);
  }
  return solid;
}

// A new generic shape holding the shape; null when it does not take it.
WGenericShape_Export* wrap(const TopoDS_Shape& shape) {
  auto object = std::make_unique<WGenericShape>();
  if (!object->assignShape(shape) || object->isNull()) return nullptr;
  // The caller owns the object from here on; on the failing path above, the unique_ptr deletes it.
  return object.release();
}

}  // namespace triangle_group_builder_detail

TopoDS_Shape sewFaces(const TopoDS_Shape& shape) {
  namespace detail = triangle_group_builder_detail;
  // The last argument leaves non-manifold processing off, but SetNonManifoldMode below turns it on
  // before any face is added.
  BRepBuilderAPI_Sewing sewing(detail::SewingTolerance, true, true, true, false);
  sewing.SetFaceMode(true);
  sewing.SetFloatingEdgesMode(false);
  sewing.SetNonManifoldMode(true);
  sewing.SetSameParameterMode(true);
  sewing.SetMinTolerance(detail::SewingMinTolerance);
  sewing.SetMaxTolerance(detail::SewingMaxTolerance);
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) sewing.Add(faces.Current());
  sewing.Perform();
  return sewing.SewedShape();
}

TopoDS_Shape makeShellOfFaces(const TopoDS_Shape& shape) {
  TopoDS_Shell shell;
  TopoDS_Builder builder;
  builder.MakeShell(shell);
  // Nothing checks that the faces touch, so separate pieces land in the same shell. Without faces
  // the shell is empty but not null.
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) builder.Add(shell, faces.Current());
  return shell;
}

TopoDS_Face makePolygonFace(const std::vector<gp_Pnt>& points) {
  if (points.size() < 3) return {};
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  polygon.Close();
  if (!polygon.IsDone()) return {};
  const TopoDS_Wire wire = polygon.Wire();
  if (wire.IsNull()) return {};
  // Three corners on one line span no plane: no face.
  const gce_MakePln plane(points[0], points[1], points[2]);
  if (!plane.IsDone()) return {};
  BRepBuilderAPI_MakeFace face(plane.Value(), wire, true);
  return face.IsDone() ? face.Face() : TopoDS_Face();
}

TriangleGroupBuilder_Export::~TriangleGroupBuilder_Export() = default;

// The compound must exist before the first addTriangle, since a builder cannot add to a null
// shape.
TriangleGroupBuilder::TriangleGroupBuilder() { builder.MakeCompound(faces); }

TriangleGroupBuilder::~TriangleGroupBuilder() = default;

bool TriangleGroupBuilder::addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                       double y3, double z3) {
  using triangle_group_builder_detail::MinSideLength;
  const gp_Pnt p1(x1, y1, z1);
  const gp_Pnt p2(x2, y2, z2);
  const gp_Pnt p3(x3, y3, z3);
  // Written so that a NaN corner counts as degenerate.
  if (!(p1.Distance(p2) > MinSideLength) || !(p1.Distance(p3) > MinSideLength) || !(p2.Distance(p3) > MinSideLength))
    return false;
  // Catches what the side lengths miss: (0,0,0), (1,0,0), (2,0,0) has sides 1, 1 and 2 but spans
  // no plane, so the face is null.
  const TopoDS_Face face = makePolygonFace({p1, p2, p3});
  if (face.IsNull()) return false;
  builder.Add(faces, face);
  return true;
}

WGenericShape_Export* TriangleGroupBuilder::buildSurface() { return build(false, true); }

WGenericShape_Export* TriangleGroupBuilder::buildVolume() { return build(true, true); }

WGenericShape_Export* TriangleGroupBuilder::build(bool volume, bool simplify) const {
  using namespace triangle_group_builder_detail;
  if (simplify) {
    // Counting stops at the limit, so a large group is not walked to its end; a group of exactly
    // CleanUpLimit faces is already built without merging.
    int count = 0;
    for (TopExp_Explorer explorer(faces, TopAbs_FACE); explorer.More() && count < CleanUpLimit; explorer.Next())
      ++count;
    simplify = count < CleanUpLimit;
  }
  const TopoDS_Shape shell = makeShell(sewFaces(faces), simplify);
  const TopoDS_Shape shape = volume ? makeSolidFromShells(makeSolid(shell, simplify)) : shell;
  if (!shape.IsNull()) return wrap(shape);
  // The second attempt passes false, so the recursion ends after one step. A shape that exists but
  // that wrap refuses is not tried again.
  return simplify ? build(volume, false) : nullptr;
}

}  // namespace qvx

// The pointer is not kept here; the caller owns the builder.
qvx::TriangleGroupBuilder_Export* CreateTriangleGroupBuilder() { return new qvx::TriangleGroupBuilder(); }
