/*
 * Presents the triangulations of faces as light facets that refer to a face and a triangle number
 * and read corners, normals and axes when asked. Adding a face creates one facet per triangle; the
 * points come into being later, when a facet's corners are first requested, in a map that the
 * facets of the mesh share. Equal coordinates give one point, numbered in the order of first
 * request. The faces and the mesh have to outlive the use of the facets, which keep pointers to
 * the face and to the point map.
 */
#include "geombridge/BRepMesh.h"

#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/SubObjects.h"
#include "geombridge/Tolerances.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>

#include <cstring>
#include <limits>

namespace qvx {

namespace brep_mesh_detail {

std::uint64_t bits(double value) {
  std::uint64_t result = 0;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

}  // namespace brep_mesh_detail

WBRepPoint_Export::~WBRepPoint_Export() = default;
WBRepPoint::~WBRepPoint() = default;

void WBRepPoint::getCoordinates(double& px, double& py, double& pz) const {
  px = x;
  py = y;
  pz = z;
}

// The map numbers its entries from 1, callers count from 0.
int WBRepPoint::getIndex() const { return index - 1; }

WBRepLine_Export::~WBRepLine_Export() = default;
WBRepLine::~WBRepLine() = default;

std::size_t WBRepLine::getPointCount() const { return points.size(); }

void WBRepLine::getPoint(std::size_t index, double& x, double& y, double& z) const {
  if (index >= points.size()) {
    x = y = z = NoValue;
    return;
  }
  x = points[index].X();
  y = points[index].Y();
  z = points[index].Z();
}

Standard_Integer BitwisePointHasher::HashCode(const gp_Pnt& point, Standard_Integer upperBound) {
  using brep_mesh_detail::bits;
  // Hashes the same bit patterns that IsEqual compares, so equal points get equal codes.
  std::uint64_t h = bits(point.X());
  h = h * 0x9E3779B97F4A7C15ull ^ bits(point.Y());
  h = h * 0x9E3779B97F4A7C15ull ^ bits(point.Z());
  h ^= h >> 29;
  const std::uint64_t bound = upperBound > 0 ? static_cast<std::uint64_t>(upperBound) : 1;
  return static_cast<Standard_Integer>(h % bound) + 1;
}

// No tolerance applies: points differing in the last bit stay apart, and so do 0.0 and -0.0.
Standard_Boolean BitwisePointHasher::IsEqual(const gp_Pnt& a, const gp_Pnt& b) {
  using brep_mesh_detail::bits;
  return bits(a.X()) == bits(b.X()) && bits(a.Y()) == bits(b.Y()) && bits(a.Z()) == bits(b.Z());
}

// ---- facets ----

WBRepFacet_Export::~WBRepFacet_Export() = default;
BRepFlyWeightFacet::~BRepFlyWeightFacet() = default;

bool BRepFlyWeightFacet::isNull() const { return pointMap == nullptr || face == nullptr || face->isNull(); }

bool BRepFlyWeightFacet::readTriangle(int& a, int& b, int& c) const {
  if (isNull()) return false;
  TopLoc_Location location;
  const TopoDS_Face topoFace = face->getFace();
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(topoFace, location);
  // triangleIndex counts from 0 and the triangulation from 1: of 12 triangles, 11 is the last
  // valid index.
  if (triangulation.IsNull() || triangleIndex < 0 || triangleIndex + 1 > triangulation->NbTriangles()) return false;
  int n1 = 0, n2 = 0, n3 = 0;
  triangulation->Triangle(static_cast<int>(triangleIndex) + 1).Get(n1, n2, n3);
  const bool reversed = topoFace.Orientation() == TopAbs_REVERSED;
  const LocalAxisDefinition* definition = face->getAxisDefinition();
  const bool volume = definition != nullptr && definition->isPartOfVolume();
  a = n1;
  // The node order stays for a forward face outside a volume and for a reversed face of a volume;
  // in the other two cases swapping two corners turns the winding over, and the flat normal with
  // it. A face without an axis definition counts as outside a volume.
  if (reversed == volume) {
    b = n2;
    c = n3;
  } else {
    b = n3;
    c = n2;
  }
  return true;
}

bool BRepFlyWeightFacet::isDegenerate() const {
  int a = 0, b = 0, c = 0;
  if (!readTriangle(a, b, c)) return false;
  return a == b || b == c || a == c;
}

bool BRepFlyWeightFacet::getPoints(WBRepPoint_Export*& pa, WBRepPoint_Export*& pb, WBRepPoint_Export*& pc) {
  int corners[3];
  if (!readTriangle(corners[0], corners[1], corners[2])) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face->getFace(), location);
  const gp_Trsf& trsf = location.Transformation();
  WBRepPoint_Export* result[3] = {nullptr, nullptr, nullptr};
  for (int k = 0; k < 3; ++k) {
    // Nodes are stored in the face's local placement; only after the transformation can corners of
    // differently placed faces meet in the map.
    const gp_Pnt point = triangulation->Node(corners[k]).Transformed(trsf);
    if (const std::shared_ptr<WBRepPoint>* found = pointMap->Seek(point)) {
      result[k] = found->get();
      continue;
    }
    auto created = std::make_shared<WBRepPoint>(point.X(), point.Y(), point.Z());
    // The map shares ownership of the point, which keeps the raw pointers given out valid until
    // the mesh is cleared or destroyed.
    created->index = pointMap->Add(point, created);
    result[k] = created.get();
  }
  pa = result[0];
  pb = result[1];
  pc = result[2];
  return true;
}

bool BRepFlyWeightFacet::getPointIndices(int& a, int& b, int& c) {
  WBRepPoint_Export *pa = nullptr, *pb = nullptr, *pc = nullptr;
  if (!getPoints(pa, pb, pc)) return false;
  a = pa->getIndex();
  b = pb->getIndex();
  c = pc->getIndex();
  return true;
}

bool BRepFlyWeightFacet::getNormals(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx,
                                    double& cy, double& cz) {
  int corners[3];
  if (!readTriangle(corners[0], corners[1], corners[2])) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face->getFace(), location);
  double* out[3][3] = {{&ax, &ay, &az}, {&bx, &by, &bz}, {&cx, &cy, &cz}};
  if (flat) {
    if (!normalValid) {
      const gp_XYZ p1 = triangulation->Node(corners[0]).XYZ();
      const gp_XYZ p2 = triangulation->Node(corners[1]).XYZ();
      const gp_XYZ p3 = triangulation->Node(corners[2]).XYZ();
      // Corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) give (0, 0, 1). A triangle without area keeps
      // its null vector, as there is no length to divide by. The result is kept and serves all
      // three corners.
      gp_XYZ n = (p2 - p1).Crossed(p3 - p2);
      const double length = n.Modulus();
      if (length > std::numeric_limits<double>::min()) n /= length;
      normal[0] = n.X();
      normal[1] = n.Y();
      normal[2] = n.Z();
      normalValid = true;
    }
    for (auto& corner : out)
      for (int i = 0; i < 3; ++i) *corner[i] = normal[i];
    return true;
  }
  for (int k = 0; k < 3; ++k) {
    double u = 0, v = 0;
    if (triangulation->HasUVNodes()) {
      const gp_Pnt2d uv = triangulation->UVNode(corners[k]);
      u = uv.X();
      v = uv.Y();
    }
    face->getNormal(u, v, *out[k][0], *out[k][1], *out[k][2], tolerance::Angular);
  }
  return true;
}

// Averages the corner parameters: (0, 0), (3, 0) and (0, 3) give (1, 1). Needs a triangulation
// with UV nodes.
bool BRepFlyWeightFacet::meanParameters(double& u, double& v) const {
  int a = 0, b = 0, c = 0;
  if (!readTriangle(a, b, c)) return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face->getFace(), location);
  if (!triangulation->HasUVNodes()) return false;
  const gp_XY sum = triangulation->UVNode(a).XY() + triangulation->UVNode(b).XY() + triangulation->UVNode(c).XY();
  u = sum.X() / 3.0;
  v = sum.Y() / 3.0;
  return true;
}

// The point is evaluated at the mean parameters, so on a curved face it is generally not the
// average of the three corners.
bool BRepFlyWeightFacet::getCentroid(double& x, double& y, double& z) {
  double u = 0, v = 0;
  if (!meanParameters(u, v)) return false;
  return face->getPointAt(u, v, x, y, z);
}

bool BRepFlyWeightFacet::getLocalAxes(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2,
                                      double& nx, double& ny, double& nz) {
  double u = 0, v = 0;
  if (!meanParameters(u, v)) return false;
  return face->getLocalAxes(u, v, x1, y1, z1, x2, y2, z2, nx, ny, nz);
}

// ---- meshes ----

WBRepMesh_Export::~WBRepMesh_Export() = default;

BRepBaseMesh::BRepBaseMesh() : points(1) {}

BRepBaseMesh::~BRepBaseMesh() = default;

bool BRepBaseMesh::isEmpty() const { return facets.empty(); }

std::size_t BRepBaseMesh::getFacetCount() const { return facets.size(); }

// The index is not checked and must be below getFacetCount(). Adding a face may move the facets,
// so pointers handed out before must not be used afterwards.
WBRepFacet_Export* BRepBaseMesh::getFacet(std::size_t index) { return &facets[index]; }

std::size_t BRepBaseMesh::getPointCount() {
  if (points.IsEmpty()) {
    for (BRepFlyWeightFacet& facet : facets) {
      int a = 0, b = 0, c = 0;
      // Called for its side effect: asking for the indices registers the facet's corners in the
      // map.
      facet.getPointIndices(a, b, c);
    }
  }
  return static_cast<std::size_t>(points.Extent());
}

WBRepPoint_Export* BRepBaseMesh::getPoint(std::size_t index) {
  // Covers only points registered so far, so nothing is found before a facet's corners or the
  // point count were requested.
  if (index >= static_cast<std::size_t>(points.Extent())) return nullptr;
  return points.FindFromIndex(static_cast<int>(index) + 1).get();
}

bool BRepBaseMesh::addFace(WFace* face) {
  if (face == nullptr || face->isNull()) return false;
  TopLoc_Location location;
  const TopoDS_Face topoFace = face->getFace();
  const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(topoFace, location);
  // The face must have been meshed before; nothing here creates a triangulation.
  if (triangulation.IsNull()) return false;
  const WSurface* surface = face->getSurface();
  // Surfaces the adaptor cannot classify get one normal per triangle; for the others the normals
  // come from the face at each corner's parameters.
  const bool flat = surface != nullptr && !surface->isNull() && surface->getAdaptor().GetType() == GeomAbs_OtherSurface;
  const int count = triangulation->NbTriangles();
  facets.reserve(facets.size() + static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) facets.emplace_back(&points, face, flat, k);
  return true;
}

void BRepBaseMesh::clear() {
  facets.clear();
  points.Clear();
}

BRepFaceMesh::~BRepFaceMesh() = default;
BRepShapeMesh::~BRepShapeMesh() = default;

}  // namespace qvx
