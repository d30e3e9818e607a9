#pragma once

// What the DXF reader keeps of a drawing between reading and building shapes: the header's unit,
// the entities of the ENTITIES section and the blocks, with coordinates as the file gives them.

#include <gp_XYZ.hxx>

#include <cmath>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx::dxf {

// The object coordinate system of an extrusion direction, by DXF's arbitrary axis rule: x is
// world y (or world z, when the direction is not near the world z axis) crossed with the direction.
struct ObjectAxes {
  gp_XYZ x, y, z;

  explicit ObjectAxes(const gp_XYZ& extrusion) {
    z = extrusion;
    if (!(z.Modulus() > 1e-12)) z = gp_XYZ(0.0, 0.0, 1.0);
    z.Normalize();
    constexpr double Limit = 1.0 / 64.0;
    x = (std::fabs(z.X()) < Limit && std::fabs(z.Y()) < Limit) ? gp_XYZ(0.0, 1.0, 0.0).Crossed(z)
                                                               : gp_XYZ(0.0, 0.0, 1.0).Crossed(z);
    x.Normalize();
    y = z.Crossed(x);
    y.Normalize();
  }

  gp_XYZ toWorld(const gp_XYZ& p) const { return x * p.X() + y * p.Y() + z * p.Z(); }
  gp_XYZ toObject(const gp_XYZ& p) const { return gp_XYZ(p.Dot(x), p.Dot(y), p.Dot(z)); }
};

enum class EntityKind { Line, Arc, Circle, Polyline, Point, Face, PolyfaceMesh, Insert };

struct PolylineVertex {
  gp_XYZ point;
  double bulge = 0.0;
};

struct Entity {
  EntityKind kind = EntityKind::Line;
  // The line of the file where the entity starts, for messages.
  std::size_t line = 0;
  // LINE: start and end; POINT: the point; 3DFACE: the corners; ARC, CIRCLE: the centre (object
  // coordinates); INSERT: the insertion point (object coordinates).
  std::array<gp_XYZ, 4> points{};
  // The extrusion direction that defines the object coordinate system.
  gp_XYZ extrusion{0.0, 0.0, 1.0};
  double radius = 0.0;
  // Degrees, counter-clockwise about the extrusion direction.
  double startAngle = 0.0;
  double endAngle = 360.0;
  // Polylines: vertices (2D ones in object coordinates at their elevation); polyface meshes: the
  // vertex positions.
  std::vector<PolylineVertex> vertices;
  bool closed = false;
  bool planar = true;
  // Polyface meshes: the faces' 1-based vertex numbers (0 for none; the sign marks visibility).
  std::vector<std::array<int, 4>> faces;
  // INSERT: the block, the scales, the rotation in degrees and the rectangular array.
  std::string block;
  std::array<double, 3> scale{1.0, 1.0, 1.0};
  double rotation = 0.0;
  int columns = 1;
  int rows = 1;
  double columnSpacing = 0.0;
  double rowSpacing = 0.0;
};

struct Block {
  std::string name;
  gp_XYZ base{0.0, 0.0, 0.0};
  std::vector<Entity> entities;
};

struct Drawing {
  // $INSUNITS, or -1 when the header has none.
  int insUnits = -1;
  std::vector<Entity> entities;
  // By upper-case name (DXF block names ignore case).
  std::map<std::string, Block, std::less<>> blocks;
  // Entities left out while reading: their type and how many, in the order first met.
  std::vector<std::pair<std::string, std::size_t>> skippedTypes;
  // Entities left out because a value was unusable, one line each.
  std::vector<std::string> problems;
  std::size_t problemCount = 0;
};

}  // namespace qvx::dxf
