#pragma once

// Wire sampling and wire axes: a sampling of a wire into points that remember their edge and
// parameter, and a local axis system that follows the wire (straight, planar or free).

#include "geombridge/GeomBridgeExport.h"

#include <Bnd_Box.hxx>
#include <NCollection_UBTree.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

struct GEOMBRIDGE_API WireSamplePoint {
  TopoDS_Edge edge;
  double parameter = 0.0;
  gp_Pnt point;
  std::uint64_t index = 0;
};

class GEOMBRIDGE_API WireSampling {
public:
  explicit WireSampling(const TopoDS_Wire& wire);
  WireSampling(const WireSampling&) = delete;
  WireSampling& operator=(const WireSampling&) = delete;
  ~WireSampling();

  // Fills the sample list from the wire's edges in connection order, once.
  void ensureSampled();
  // Appends the samples of one edge (tangential deflection 2 degrees, curvature deflection 0.01).
  void sampleEdge(const TopoDS_Edge& edge);
  // The point of a sample, recomputed from its edge's curve; false past the last sample.
  bool pointAt(std::size_t index, gp_Pnt& point);

  std::size_t getCount();
  const WireSamplePoint& getSample(std::size_t index) const { return samples[index]; }
  const TopoDS_Wire& getWire() const { return wire; }
  // The samples whose points lie within tolerance of a point, in the order of the point tree
  // (built on first use).
  std::vector<std::size_t> samplesNear(const gp_Pnt& point, double tolerance);

private:
  using PointTree = NCollection_UBTree<std::size_t, Bnd_Box>;
  std::vector<WireSamplePoint> samples;
  std::unique_ptr<PointTree> tree;
  TopoDS_Wire wire;
};

class GEOMBRIDGE_API WireAxisBase {
public:
  explicit WireAxisBase(const TopoDS_Wire& wire);
  WireAxisBase(const WireAxisBase&) = delete;
  WireAxisBase& operator=(const WireAxisBase&) = delete;
  virtual ~WireAxisBase();

  // The unit tangent of the wire at a sample; false (tangent untouched) past the last sample.
  virtual bool getTangentAt(std::size_t index, gp_Dir& tangent);
  virtual bool getLocalAxesAt(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) = 0;
  virtual bool getLocalAxesAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) = 0;
  virtual bool getLocalAxesAtPointWithReference(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second,
                                                gp_Dir& third) = 0;
  virtual void flip() = 0;

  // A line axis for a straight wire, a plane axis for a planar wire, a free axis otherwise.
  static WireAxisBase* create(const TopoDS_Wire& wire, bool flip);

  WireSampling& getSampling() { return sampling; }

protected:
  // Among the samples at the point, the one whose edge runs most nearly towards the reference
  // point: its index and tangent; false when no sample lies at the point.
  bool findCandidate(const TopoDS_Shape& wireShape, const gp_Pnt& point, const gp_Pnt& reference,
                     std::size_t& index, gp_Dir& tangent);

  WireSampling sampling;
};

class GEOMBRIDGE_API WireAxisLine : public WireAxisBase {
public:
  explicit WireAxisLine(const TopoDS_Wire& wire);
  ~WireAxisLine() override;
  bool getTangentAt(std::size_t index, gp_Dir& tangent) override;
  bool getLocalAxesAt(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPointWithReference(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second,
                                        gp_Dir& third) override;
  void flip() override;

  void computeAxes(const TopoDS_Wire& wire, bool flip);
  bool isInvalid() const { return invalid; }

private:
  bool invalid = false;
  gp_Dir direction{1.0, 0.0, 0.0};
  gp_Dir second{1.0, 0.0, 0.0};
  gp_Dir third{1.0, 0.0, 0.0};
};

class GEOMBRIDGE_API WireAxisPlane : public WireAxisBase {
public:
  explicit WireAxisPlane(const TopoDS_Wire& wire);
  ~WireAxisPlane() override;
  bool getLocalAxesAt(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPointWithReference(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second,
                                        gp_Dir& third) override;
  void flip() override;

  void computeNormal(const TopoDS_Wire& wire, bool flip);
  bool isInvalid() const { return invalid; }
  const gp_Dir& getNormal() const { return normal; }

private:
  bool invalid = false;
  gp_Dir normal{1.0, 0.0, 0.0};
  TopoDS_Shape wireShape;
};

class GEOMBRIDGE_API WireAxisFree : public WireAxisBase {
public:
  WireAxisFree(const TopoDS_Wire& wire, bool flip);
  ~WireAxisFree() override;
  bool getLocalAxesAt(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getLocalAxesAtPointWithReference(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second,
                                        gp_Dir& third) override;
  void flip() override;

  // The normal of every sample, carried along the wire; computed on first use.
  bool ensureNormals();
  // The first sample segment that holds the edge and parameter; false when none does.
  bool findSegmentIndex(const TopoDS_Edge& edge, double parameter, std::size_t& index) const;

private:
  std::vector<gp_Dir> normals;
  TopoDS_Shape wireShape;
  bool flipped = false;
};

// Two directions completing an axis to a right-handed system.
GEOMBRIDGE_API void makePerpendicularDirections(const gp_Dir& axis, gp_Dir& second, gp_Dir& third);
// The unit tangent of an edge at a parameter, along the edge's orientation; false without a 3D curve.
GEOMBRIDGE_API bool edgeTangentAt(const TopoDS_Edge& edge, double parameter, gp_Dir& tangent);

}  // namespace qvx
