#pragma once

// Shapes and objects for the tests and the benchmark of the mesher input.

#include "geombridge/Factories.h"
#include "geombridge/Polygons.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <memory>
#include <vector>

namespace qvx::fixtures {

// Two unit squares in the plane z = 0, side by side along x, sharing the edge from (1, 0) to
// (1, 1): the first square runs along it, the second against it. Open shell.
inline TopoDS_Shape twoSquaresSharingAnEdge() {
  const auto vertex = [](double x, double y) { return BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, 0)).Vertex(); };
  const TopoDS_Vertex a = vertex(0, 0), b = vertex(1, 0), c = vertex(2, 0), d = vertex(0, 1), e = vertex(1, 1),
                      f = vertex(2, 1);
  const auto edge = [](const TopoDS_Vertex& from, const TopoDS_Vertex& to) {
    return BRepBuilderAPI_MakeEdge(from, to).Edge();
  };
  const TopoDS_Edge shared = edge(b, e);
  const auto face = [](const std::vector<TopoDS_Edge>& edges) {
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& item : edges) wire.Add(item);
    return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
  };
  const TopoDS_Face first = face({edge(a, b), shared, edge(e, d), edge(d, a)});
  const TopoDS_Face second = face({edge(b, c), edge(c, f), edge(f, e), TopoDS::Edge(shared.Reversed())});
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, first);
  builder.Add(shell, second);
  return shell;
}

// A shape object (meshed) on the shape, owned by the caller.
inline std::unique_ptr<WGenericShape> shapeObject(const TopoDS_Shape& shape) {
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(shape));
}

inline std::unique_ptr<WGenericShape> boxObject(const gp_Pnt& corner, double dx, double dy, double dz) {
  return shapeObject(BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape());
}

}  // namespace qvx::fixtures
