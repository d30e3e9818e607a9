#pragma once

// A fast way to the lowest point where the vertical line through a plan point meets the faces of a
// shape. The faces' triangulations are binned in a plan-view grid; the triangles whose plan
// projection holds the point give start parameters from which Newton's method finds the exact
// point of the surface above or below. Where it cannot be sure of the answer (near a face
// boundary, on steep or unmeshed faces or on surfaces that evaluate through caches, when an
// iteration fails) it says so, and the caller asks Open CASCADE's face intersector instead.
// Queries only read, so any number of threads may ask at once.

#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_XY.hxx>

#include <array>
#include <optional>
#include <vector>

namespace qvx {

class LowestCrossingFinder {
public:
  enum class Outcome { Crossing, NoCrossing, Uncertain };

  // Meshes the shape (it must be the finder's own copy: its triangulations are replaced).
  explicit LowestCrossingFinder(const TopoDS_Shape& shape);

  // The lowest crossing's height in z when the outcome is Crossing.
  Outcome lowestCrossing(double x, double y, double& z) const;

private:
  struct Triangle {
    int face = 0;
    gp_XY corner[3];
    gp_XY uv[3];
    // A corner lies on the face's boundary: the face may end inside the triangle.
    bool atBoundary = false;
  };
  struct FaceData {
    Handle(Geom_Surface) surface;
    // The face is bounded by the iso-lines of its parameter box alone, so a parameter point lies on
    // it exactly when it lies in the box.
    bool rectangular = false;
    double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0, uvTolerance = 0.0;
  };
  enum class Verdict { Crossing, None, Uncertain };
  enum class Candidate { Holds, Near, Apart };

  Candidate classify(const Triangle& triangle, const gp_XY& point, gp_XY& start) const;
  // Newton's method for the surface point above or below the plan point; nothing when it fails or
  // wanders away from the triangle.
  std::optional<double> solve(const Triangle& triangle, const gp_XY& point, gp_XY& uv) const;
  // What the triangle tells about the vertical through the point.
  Verdict examine(const Triangle& triangle, const gp_XY& point, gp_XY start, double& z) const;
  void addFace(const TopoDS_Shape& face);
  void buildGrid();

  std::vector<FaceData> faces;
  std::vector<Triangle> triangles;
  // Plan boxes (xmin, ymin, xmax, ymax) of faces left to the intersector: without a usable
  // triangulation, or on surfaces whose evaluation is not read-only.
  std::vector<std::array<double, 4>> unmeshed;
  double margin = 0.0;
  // The grid: cells of the plan box, each listing the triangles near it (offsets into cellItems).
  double gridX = 0.0, gridY = 0.0, cellSize = 1.0;
  int columns = 0, rows = 0;
  std::vector<int> cellStart;
  std::vector<int> cellItems;
};

}  // namespace qvx
