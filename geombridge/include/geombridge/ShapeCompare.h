#pragma once

// Whether two faces lie on the same underlying surface, or two curves on the same underlying
// curve, judged by the defining parameters of the geometry (never by sampling).

#include "geombridge/GeomBridgeExport.h"

#include <Adaptor3d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Elips.hxx>

namespace qvx {

class GEOMBRIDGE_API ShapeCompare {
public:
  // Planes count as the same when their normals are parallel; their positions are not compared.
  static bool hasSameSurfaceDefinition(const TopoDS_Face& a, const TopoDS_Face& b);
  // Raises std::domain_error for surface types without a rule (offset surfaces).
  static bool hasSameSurfaceDefinition_(const GeomAdaptor_Surface& a, const GeomAdaptor_Surface& b);
  static bool hasSameCurveDefinition_(const Adaptor3d_Curve& a, const Adaptor3d_Curve& b);
  static bool isSameEllipse(const gp_Elips& a, const gp_Elips& b);
  static bool isSameBSplineCurve(const Handle(Geom_BSplineCurve)& a, const Handle(Geom_BSplineCurve)& b);
  static bool isSameBezierSurface(const Handle(Geom_BezierSurface)& a, const Handle(Geom_BezierSurface)& b);
  static bool isSameBSplineSurface(const Handle(Geom_BSplineSurface)& a, const Handle(Geom_BSplineSurface)& b);

  // The faces lie in one plane: same surface definition and, for planes, each face's plane passes
  // within 1e-7 of the other's location. Other surface types answer as hasSameSurfaceDefinition.
  static bool isCoplanar(const TopoDS_Face& a, const TopoDS_Face& b);
};

}  // namespace qvx
