#pragma once

// Shapes shared by the GeomBridge tests and benchmarks.

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace qvx::fixtures {

// A wire of straight edges through the points in order.
inline TopoDS_Wire polylineWire(const std::vector<gp_Pnt>& points) {
  BRepBuilderAPI_MakePolygon polygon;
  for (const gp_Pnt& point : points) polygon.Add(point);
  return polygon.Wire();
}

// The square [-h, h]² in the plane z = 0 (normal +z) with square holes, each given by its centre
// (x, y) and half side; the holes run against the outer boundary, as a face's holes do.
struct SquareHole {
  double x, y, half;
};
inline TopoDS_Face squareFaceWithHoles(double h, const std::vector<SquareHole>& holes) {
  BRepBuilderAPI_MakeFace face(polylineWire({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}}));
  for (const SquareHole& hole : holes) {
    const double x0 = hole.x - hole.half, x1 = hole.x + hole.half;
    const double y0 = hole.y - hole.half, y1 = hole.y + hole.half;
    face.Add(polylineWire({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}}));
  }
  return face.Face();
}

// The height of the rolling terrain at a plan point.
inline double terrainHeight(double x, double y) { return 2.0 * std::sin(x / 7.0) + 1.5 * std::cos(y / 5.0) + 0.05 * x; }

// A B-spline height field approximating the terrain over [0, size] × [0, size] through a grid of
// n × n heights.
inline TopoDS_Face terrainFace(double size = 100.0, int n = 21) {
  TColStd_Array2OfReal heights(1, n, 1, n);
  const double step = size / (n - 1);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) heights.SetValue(i, j, terrainHeight(step * (i - 1), step * (j - 1)));
  GeomAPI_PointsToBSplineSurface fit;
  fit.Init(heights, 0.0, step, 0.0, step, 3, 8, GeomAbs_C2, 1e-3);
  return BRepBuilderAPI_MakeFace(fit.Surface(), 1e-7).Face();
}

// A polyhedral ball: rings × segments planar faces between rings of constant latitude and
// meridians (triangles at the poles, trapezoids elsewhere), sharing their vertices and edges, in
// one closed shell. Its volume tends to that of the sphere as the counts grow.
inline TopoDS_Solid polyhedralBall(const gp_Pnt& centre, double radius, int rings, int segments) {
  const double pi = 3.141592653589793;
  BRep_Builder builder;
  std::vector<std::vector<TopoDS_Vertex>> vertices(rings + 1, std::vector<TopoDS_Vertex>(segments));
  for (int i = 0; i <= rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      if ((i == 0 || i == rings) && j > 0) {
        vertices[i][j] = vertices[i][0];
        continue;
      }
      const double theta = pi * i / rings, phi = 2 * pi * j / segments;
      const gp_Pnt point(centre.X() + radius * std::sin(theta) * std::cos(phi),
                         centre.Y() + radius * std::sin(theta) * std::sin(phi), centre.Z() + radius * std::cos(theta));
      builder.MakeVertex(vertices[i][j], point, 1e-7);
    }
  }
  // Each edge is made once and met reversed by the second face that holds it.
  std::map<std::pair<const void*, const void*>, TopoDS_Edge> edges;
  const auto edge = [&](const TopoDS_Vertex& a, const TopoDS_Vertex& b) {
    const auto found = edges.find({b.TShape().get(), a.TShape().get()});
    if (found != edges.end()) return TopoDS::Edge(found->second.Reversed());
    const TopoDS_Edge made = BRepBuilderAPI_MakeEdge(a, b).Edge();
    edges[{a.TShape().get(), b.TShape().get()}] = made;
    return made;
  };
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const int next = (j + 1) % segments;
      std::vector<TopoDS_Vertex> loop;
      if (i == 0) loop = {vertices[0][0], vertices[1][j], vertices[1][next]};
      else if (i == rings - 1) loop = {vertices[i][j], vertices[rings][0], vertices[i][next]};
      else loop = {vertices[i][j], vertices[i + 1][j], vertices[i + 1][next], vertices[i][next]};
      TopoDS_Wire wire;
      builder.MakeWire(wire);
      for (std::size_t k = 0; k < loop.size(); ++k) builder.Add(wire, edge(loop[k], loop[(k + 1) % loop.size()]));
      const gp_Pnt p0 = BRep_Tool::Pnt(loop[0]), p1 = BRep_Tool::Pnt(loop[1]), p2 = BRep_Tool::Pnt(loop[2]);
      const gp_Dir normal(gp_Vec(p0, p1).Crossed(gp_Vec(p0, p2)));
      builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(p0, normal), wire, Standard_True).Face());
    }
  }
  shell.Closed(Standard_True);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

}  // namespace qvx::fixtures
