#pragma once

// Turns a group of triangles, given one by one by their corners, into one object: a surface (a
// sewn shell of planar triangular faces) or a volume (the solid they bound). Each triangle becomes
// a planar face of its own; sewing joins the faces along their shared edges. Groups of fewer than
// 1000 triangles are also cleaned up (coplanar neighbours merged), and a build that fails with
// clean-up is tried once more without it.

#include "geombridge/GeomBridgeExport.h"

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace qvx {

class WGenericShape_Export;

class GEOMBRIDGE_API TriangleGroupBuilder_Export {
public:
  virtual ~TriangleGroupBuilder_Export();
  // Adds one triangle; false (and the triangle stays out) when a side is not longer than 1e-7 or
  // no planar face can be made.
  virtual bool addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                           double z3) = 0;
  // A new surface object of the triangles so far, owned by the caller; null when none can be made.
  virtual WGenericShape_Export* buildSurface() = 0;
  // A new volume object of the triangles so far, owned by the caller; null when no shape comes out.
  // Triangles that bound no closed region give the healed open shell: check the object's kind.
  virtual WGenericShape_Export* buildVolume() = 0;
};

class GEOMBRIDGE_API TriangleGroupBuilder : public TriangleGroupBuilder_Export {
public:
  TriangleGroupBuilder();
  ~TriangleGroupBuilder() override;
  bool addTriangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                   double z3) override;
  WGenericShape_Export* buildSurface() override;
  WGenericShape_Export* buildVolume() override;

  // The number of triangles below which the builds clean the shell up.
  static constexpr int CleanUpLimit = 1000;

private:
  WGenericShape_Export* build(bool volume, bool simplify) const;

  TopoDS_Compound faces;
  BRep_Builder builder;
};

// The planar face bounded by the closed polygon through the points, on the plane of the first
// three; null for fewer than three points or when no face can be made.
GEOMBRIDGE_API TopoDS_Face makePolygonFace(const std::vector<gp_Pnt>& points);

// The faces of the shape sewn along their shared edges (tolerance 1e-6, non-manifold edges kept,
// same-parameter repaired): a shell, a face, or a compound of the groups that do not connect.
GEOMBRIDGE_API TopoDS_Shape sewFaces(const TopoDS_Shape& shape);
// One new shell holding every face of the shape, in explorer order (no check that they connect).
GEOMBRIDGE_API TopoDS_Shape makeShellOfFaces(const TopoDS_Shape& shape);

}  // namespace qvx

// A new, empty builder owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::TriangleGroupBuilder_Export* CreateTriangleGroupBuilder();
