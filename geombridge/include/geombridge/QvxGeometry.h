#pragma once

// GeomBridge's own Open CASCADE geometry: a poly-line curve in 3D and in a surface's parameter
// space, and a surface known only through its triangles. They are written to and read from BRep
// text through an undefined-type handler that GeomBridge installs before its first BRep text.

#include "geombridge/GeomBridgeExport.h"

#include <Geom2d_BoundedCurve.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_BoundedSurface.hxx>
#include <NCollection_Array1.hxx>
#include <Poly_Triangle.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

namespace qvx {

// Type codes of the BRep text; they do not clash with Open CASCADE's own codes.
namespace qvx_geometry_code {
inline constexpr int PolyLine = 31;
inline constexpr int PolyLine2d = 32;
inline constexpr int DiscreteSurface = 33;
}  // namespace qvx_geometry_code

// A poly-line through points in order. Its parameter is the cumulative 3D chord length unless
// explicit, strictly increasing parameters are given. Continuity C0.
class GEOMBRIDGE_API Geom_QVX_PolyLine : public Geom_BoundedCurve {
public:
  // Raises Standard_ConstructionError for fewer than two points or parameters that do not increase.
  explicit Geom_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points);
  Geom_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points, const NCollection_Array1<double>& parameters);

  const NCollection_Array1<gp_Pnt>& Points() const { return myPoints; }
  const NCollection_Array1<double>& Parameters() const { return myParameters; }
  // Equal when points and parameters are identical doubles.
  bool operator==(const Geom_QVX_PolyLine& other) const;

  void Reverse() override;
  Standard_Real ReversedParameter(const Standard_Real U) const override;
  Standard_Real FirstParameter() const override;
  Standard_Real LastParameter() const override;
  Standard_Boolean IsClosed() const override;
  Standard_Boolean IsPeriodic() const override;
  GeomAbs_Shape Continuity() const override;
  Standard_Boolean IsCN(const Standard_Integer N) const override;
  void D0(const Standard_Real U, gp_Pnt& P) const override;
  void D1(const Standard_Real U, gp_Pnt& P, gp_Vec& V1) const override;
  void D2(const Standard_Real U, gp_Pnt& P, gp_Vec& V1, gp_Vec& V2) const override;
  void D3(const Standard_Real U, gp_Pnt& P, gp_Vec& V1, gp_Vec& V2, gp_Vec& V3) const override;
  gp_Vec DN(const Standard_Real U, const Standard_Integer N) const override;
  gp_Pnt StartPoint() const override;
  gp_Pnt EndPoint() const override;
  void Transform(const gp_Trsf& T) override;
  Handle(Geom_Geometry) Copy() const override;

  DEFINE_STANDARD_RTTIEXT(Geom_QVX_PolyLine, Geom_BoundedCurve)

private:
  NCollection_Array1<gp_Pnt> myPoints;
  NCollection_Array1<double> myParameters;
};
DEFINE_STANDARD_HANDLE(Geom_QVX_PolyLine, Geom_BoundedCurve)

// The parameter-space partner of a 3D poly-line: UV points with the parameterisation of the 3D
// points (their cumulative chord length), so that the surface at the UV curve follows the 3D curve.
class GEOMBRIDGE_API Geom2d_QVX_PolyLine : public Geom2d_BoundedCurve {
public:
  Geom2d_QVX_PolyLine(const NCollection_Array1<gp_Pnt>& points3d, const NCollection_Array1<gp_Pnt2d>& points2d);
  Geom2d_QVX_PolyLine(const NCollection_Array1<gp_Pnt2d>& points2d, const NCollection_Array1<double>& parameters);

  const NCollection_Array1<gp_Pnt2d>& Points() const { return myPoints; }
  const NCollection_Array1<double>& Parameters() const { return myParameters; }
  bool operator==(const Geom2d_QVX_PolyLine& other) const;

  void Reverse() override;
  Standard_Real ReversedParameter(const Standard_Real U) const override;
  Standard_Real FirstParameter() const override;
  Standard_Real LastParameter() const override;
  Standard_Boolean IsClosed() const override;
  Standard_Boolean IsPeriodic() const override;
  GeomAbs_Shape Continuity() const override;
  Standard_Boolean IsCN(const Standard_Integer N) const override;
  void D0(const Standard_Real U, gp_Pnt2d& P) const override;
  void D1(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1) const override;
  void D2(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1, gp_Vec2d& V2) const override;
  void D3(const Standard_Real U, gp_Pnt2d& P, gp_Vec2d& V1, gp_Vec2d& V2, gp_Vec2d& V3) const override;
  gp_Vec2d DN(const Standard_Real U, const Standard_Integer N) const override;
  gp_Pnt2d StartPoint() const override;
  gp_Pnt2d EndPoint() const override;
  void Transform(const gp_Trsf2d& T) override;
  Handle(Geom2d_Geometry) Copy() const override;

  DEFINE_STANDARD_RTTIEXT(Geom2d_QVX_PolyLine, Geom2d_BoundedCurve)

private:
  NCollection_Array1<gp_Pnt2d> myPoints;
  NCollection_Array1<double> myParameters;
};
DEFINE_STANDARD_HANDLE(Geom2d_QVX_PolyLine, Geom2d_BoundedCurve)

// A surface known through its triangles: triangles over UV nodes with a 3D node per UV node,
// linear on each triangle, defined over the rectangle of the UV nodes. The first realTriangleCount
// triangles are the real surface; the rest fill the rectangle. Continuity C0.
class GEOMBRIDGE_API Geom_QVX_DiscreteSurface : public Geom_BoundedSurface {
public:
  // Raises Standard_ConstructionError when the arrays do not fit together.
  Geom_QVX_DiscreteSurface(const NCollection_Array1<Poly_Triangle>& triangles,
                           const NCollection_Array1<gp_Pnt2d>& uvNodes, const NCollection_Array1<gp_Pnt>& nodes,
                           Standard_Integer realTriangleCount);

  const NCollection_Array1<Poly_Triangle>& GetTriangles() const { return myTriangles; }
  // The first realTriangleCount triangles (node numbers 1-based).
  NCollection_Array1<Poly_Triangle> GetRealTriangles() const;
  Standard_Integer GetRealTriangleCount() const { return myRealTriangleCount; }
  const NCollection_Array1<gp_Pnt2d>& GetUVCoordinates() const { return myUV; }
  const NCollection_Array1<gp_Pnt>& GetCartesianCoordinates() const { return myNodes; }
  // Equal when every array holds identical values.
  bool operator==(const Geom_QVX_DiscreteSurface& other) const;

  void UReverse() override;
  Standard_Real UReversedParameter(const Standard_Real U) const override;
  void VReverse() override;
  Standard_Real VReversedParameter(const Standard_Real V) const override;
  void Bounds(Standard_Real& U1, Standard_Real& U2, Standard_Real& V1, Standard_Real& V2) const override;
  Standard_Boolean IsUClosed() const override;
  Standard_Boolean IsVClosed() const override;
  Standard_Boolean IsUPeriodic() const override;
  Standard_Boolean IsVPeriodic() const override;
  Handle(Geom_Curve) UIso(const Standard_Real U) const override;
  Handle(Geom_Curve) VIso(const Standard_Real V) const override;
  GeomAbs_Shape Continuity() const override;
  Standard_Boolean IsCNu(const Standard_Integer N) const override;
  Standard_Boolean IsCNv(const Standard_Integer N) const override;
  void D0(const Standard_Real U, const Standard_Real V, gp_Pnt& P) const override;
  void D1(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U, gp_Vec& D1V) const override;
  void D2(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U, gp_Vec& D1V, gp_Vec& D2U, gp_Vec& D2V,
          gp_Vec& D2UV) const override;
  void D3(const Standard_Real U, const Standard_Real V, gp_Pnt& P, gp_Vec& D1U, gp_Vec& D1V, gp_Vec& D2U, gp_Vec& D2V,
          gp_Vec& D2UV, gp_Vec& D3U, gp_Vec& D3V, gp_Vec& D3UUV, gp_Vec& D3UVV) const override;
  gp_Vec DN(const Standard_Real U, const Standard_Real V, const Standard_Integer Nu,
            const Standard_Integer Nv) const override;
  void Transform(const gp_Trsf& T) override;
  Handle(Geom_Geometry) Copy() const override;

  DEFINE_STANDARD_RTTIEXT(Geom_QVX_DiscreteSurface, Geom_BoundedSurface)

private:
  void buildGrid();
  // The triangle holding (u, v), or the nearest one, with the barycentric weights of (u, v) in it.
  Standard_Integer locate(double u, double v, double& w1, double& w2, double& w3) const;
  void evaluate(double u, double v, gp_Pnt& P, gp_Vec* D1U, gp_Vec* D1V) const;

  NCollection_Array1<Poly_Triangle> myTriangles;
  NCollection_Array1<gp_Pnt2d> myUV;
  NCollection_Array1<gp_Pnt> myNodes;
  Standard_Integer myRealTriangleCount = 0;
  double myUMin = 0.0, myUMax = 0.0, myVMin = 0.0, myVMax = 0.0;
  // A uniform grid over the UV rectangle; each cell lists the triangles whose boxes meet it.
  int myGridU = 1, myGridV = 1;
  std::vector<std::vector<int>> myCells;
};
DEFINE_STANDARD_HANDLE(Geom_QVX_DiscreteSurface, Geom_BoundedSurface)

// Installs GeomBridge's undefined-type handler for BRep text once per process (thread-safe).
GEOMBRIDGE_API void ensureGeomBridgeInitialized();

}  // namespace qvx
