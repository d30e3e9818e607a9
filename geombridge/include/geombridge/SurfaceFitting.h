#pragma once

// What the surface fitters share: thinning a dense point cloud to one average point per cell of a
// regular grid in plan, and the test that a meshed surface is a true height field (its triangles
// never stand upright or fold over in plan).

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qvx {

// Points binned into the cells of a regular plan grid that starts at an origin corner.
class GEOMBRIDGE_API PointGrid {
public:
  // Cell sizes (upper − origin) / count in x and y; each point goes to cell
  // (floor((x − origin x) / size x), floor((y − origin y) / size y)). Points outside the grid make
  // cells outside it too; cell numbers beyond the 32-bit range are held at its ends, and points
  // without finite coordinates (or a grid without finite cell sizes) fall into no cell.
  PointGrid(const gp_Pnt& origin, double upperX, double upperY, std::uint64_t countX, std::uint64_t countY,
            const std::vector<gp_Pnt>& points);

  // One point per occupied cell, the mean of its points in x, y and z, cells ordered by x number,
  // then y number.
  std::vector<gp_Pnt> cellAverages() const;

  double getCellSizeX() const { return cellSizeX; }
  double getCellSizeY() const { return cellSizeY; }

private:
  gp_Pnt origin;
  double cellSizeX = 0.0;
  double cellSizeY = 0.0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<gp_Pnt>> cells;
};

// Whether every triangle (three different nodes) of every face's triangulation, located, has an
// upright plan area (the z of the cross product of its plan sides) of at least 1e-7 in magnitude,
// all with one sign. True for a shape without faces; a face without triangulation is not looked at.
GEOMBRIDGE_API bool isHeightField(const TopoDS_Shape& shape);

}  // namespace qvx
