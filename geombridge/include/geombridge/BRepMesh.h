#pragma once

// The triangulated view of shapes: a mesh of flyweight facets (one per triangle of the faces'
// triangulations) over a table of mesh points shared by all facets, each with a stable index;
// and WBRepLine, the discretised points of a curve.

#include "geombridge/GeomBridgeExport.h"

#include <NCollection_IndexedDataMap.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

class WFace;

class GEOMBRIDGE_API WBRepPoint_Export {
public:
  virtual ~WBRepPoint_Export();
  virtual void getCoordinates(double& x, double& y, double& z) const = 0;
  // The 0-based index of the point in its mesh.
  virtual int getIndex() const = 0;
};

class GEOMBRIDGE_API WBRepPoint : public WBRepPoint_Export {
public:
  WBRepPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
  ~WBRepPoint() override;
  void getCoordinates(double& px, double& py, double& pz) const override;
  int getIndex() const override;

  int index = -1;  // 1-based index in the point map; -1 while the point is being created
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

class GEOMBRIDGE_API WBRepLine_Export {
public:
  virtual ~WBRepLine_Export();
  virtual std::size_t getPointCount() const = 0;
  virtual void getPoint(std::size_t index, double& x, double& y, double& z) const = 0;
};

class GEOMBRIDGE_API WBRepLine : public WBRepLine_Export {
public:
  ~WBRepLine() override;
  std::size_t getPointCount() const override;
  // The point, or 2e100 for each coordinate when the index is out of range.
  void getPoint(std::size_t index, double& x, double& y, double& z) const override;

  std::vector<gp_Pnt> points;
};

// Hashes mesh points by the bit patterns of their coordinates: two points are one key only when
// their three coordinates are identical doubles.
struct GEOMBRIDGE_API BitwisePointHasher {
  static Standard_Integer HashCode(const gp_Pnt& point, Standard_Integer upperBound);
  static Standard_Boolean IsEqual(const gp_Pnt& a, const gp_Pnt& b);
};

using MeshPointMap = NCollection_IndexedDataMap<gp_Pnt, std::shared_ptr<WBRepPoint>, BitwisePointHasher>;

class GEOMBRIDGE_API WBRepFacet_Export {
public:
  virtual ~WBRepFacet_Export();
  virtual bool isNull() const = 0;
  virtual bool isDegenerate() const = 0;
  virtual bool getPointIndices(int& a, int& b, int& c) = 0;
  virtual bool getPoints(WBRepPoint_Export*& a, WBRepPoint_Export*& b, WBRepPoint_Export*& c) = 0;
  virtual bool getNormals(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx,
                          double& cy, double& cz) = 0;
  virtual bool getCentroid(double& x, double& y, double& z) = 0;
  virtual bool getLocalAxes(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& nx,
                            double& ny, double& nz) = 0;
};

// A light view of one triangle: which point map, which face object and which triangle.
class GEOMBRIDGE_API BRepFlyWeightFacet : public WBRepFacet_Export {
public:
  BRepFlyWeightFacet(MeshPointMap* map, WFace* ownerFace, bool isFlat, std::int64_t index)
      : pointMap(map), face(ownerFace), flat(isFlat), triangleIndex(index) {}
  ~BRepFlyWeightFacet() override;
  bool isNull() const override;
  bool isDegenerate() const override;
  bool getPointIndices(int& a, int& b, int& c) override;
  bool getPoints(WBRepPoint_Export*& a, WBRepPoint_Export*& b, WBRepPoint_Export*& c) override;
  bool getNormals(double& ax, double& ay, double& az, double& bx, double& by, double& bz, double& cx, double& cy,
                  double& cz) override;
  bool getCentroid(double& x, double& y, double& z) override;
  bool getLocalAxes(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& nx, double& ny,
                    double& nz) override;

private:
  // The triangle's node numbers in corner order; false when the triangle cannot be read.
  bool readTriangle(int& a, int& b, int& c) const;
  bool meanParameters(double& u, double& v) const;

  MeshPointMap* pointMap = nullptr;
  WFace* face = nullptr;
  bool flat = false;
  double normal[3] = {0.0, 0.0, 0.0};
  bool normalValid = false;
  std::int64_t triangleIndex = 0;
};

class GEOMBRIDGE_API WBRepMesh_Export {
public:
  virtual ~WBRepMesh_Export();
  virtual bool isEmpty() const = 0;
  virtual std::size_t getFacetCount() const = 0;
  // The caller keeps index < getFacetCount(); there is no check.
  virtual WBRepFacet_Export* getFacet(std::size_t index) = 0;
  virtual std::size_t getPointCount() = 0;
  virtual WBRepPoint_Export* getPoint(std::size_t index) = 0;
};

class GEOMBRIDGE_API BRepBaseMesh : public WBRepMesh_Export {
public:
  BRepBaseMesh();
  BRepBaseMesh(const BRepBaseMesh&) = delete;
  BRepBaseMesh& operator=(const BRepBaseMesh&) = delete;
  ~BRepBaseMesh() override;

  bool isEmpty() const override;
  std::size_t getFacetCount() const override;
  WBRepFacet_Export* getFacet(std::size_t index) override;
  std::size_t getPointCount() override;
  WBRepPoint_Export* getPoint(std::size_t index) override;

  // Appends one facet per triangle of the face's triangulation; false without a triangulation.
  bool addFace(WFace* face);
  // Drops every facet and point.
  void clear();

private:
  MeshPointMap points;
  std::vector<BRepFlyWeightFacet> facets;
};

class GEOMBRIDGE_API BRepFaceMesh : public BRepBaseMesh {
public:
  ~BRepFaceMesh() override;
};

class GEOMBRIDGE_API BRepShapeMesh : public BRepBaseMesh {
public:
  ~BRepShapeMesh() override;
};

}  // namespace qvx
