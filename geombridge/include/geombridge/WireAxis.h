#pragma once

// Wire sampling and wire axes: a sampling of a wire into points that remember their edge and
// parameter, and a local frame that follows the wire (straight, planar or free). A frame is the
// tangent T, the side S and the normal N, each of unit length: S = N × T for the plane and free
// axes, S = ref × T and N = T × S for the line axis. Every query answers false when it gives no
// frame and then writes nothing, except the line axis, which always writes its fixed frame. A
// plane axis whose plane is unknown answers false from every frame query.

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

// The points of a wire sampled along its edges in connection order, each with its edge and curve
// parameter, and a box tree over them for look-ups at a point.
class GEOMBRIDGE_API WireDiscretization {
public:
  struct PointInfo {
    TopoDS_Edge edge;
    double parameter = 0.0;
    gp_Pnt point;
    std::uint64_t index = 0;
  };

  explicit WireDiscretization(const TopoDS_Wire& wire);
  WireDiscretization(const WireDiscretization&) = delete;
  WireDiscretization& operator=(const WireDiscretization&) = delete;
  ~WireDiscretization();

  // Fills the sample list from the wire's edges in connection order, once.
  void ensureSampled();
  // Appends the samples of one edge (tangential deflection 2 degrees, curvature deflection 0.01).
  void sampleEdge(const TopoDS_Edge& edge);
  // The point of a sample, recomputed from its edge's curve; false past the last sample.
  bool pointAt(std::size_t index, gp_Pnt& point);

  std::size_t getCount();
  const PointInfo& getSample(std::size_t index) const { return samples[index]; }
  const TopoDS_Wire& getWire() const { return wire; }
  // The samples whose points lie within tolerance of a point, in the order of the point tree
  // (built on first use).
  std::vector<std::size_t> samplesNear(const gp_Pnt& point, double tolerance);

private:
  using PointTree = NCollection_UBTree<std::size_t, Bnd_Box>;
  std::vector<PointInfo> samples;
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
  virtual bool getTangent(std::size_t index, gp_Dir& tangent);
  // The frame at a sample.
  virtual bool getFrame(std::size_t index, gp_Dir& tangent, gp_Dir& side, gp_Dir& normal) = 0;
  // The frame where the wire passes through the point.
  virtual bool getFrameAtPoint(const gp_Pnt& point, gp_Dir& tangent, gp_Dir& side, gp_Dir& normal) = 0;
  // As getFrameAtPoint; where several edges pass through the point, the one that holds the towards
  // point, else the one running most nearly towards it (either sense).
  virtual bool getFrameAtPointTowards(gp_Pnt point, gp_Pnt towards, gp_Dir& tangent, gp_Dir& side, gp_Dir& normal) = 0;
  // Turns the axis over: the side and normal change sign, the tangent stays.
  virtual void flip() = 0;

  // A line axis for a straight wire, a plane axis for a planar wire, a free axis otherwise.
  static std::unique_ptr<WireAxisBase> create(const TopoDS_Wire& wire, bool flip);

  WireDiscretization& getDiscretization() { return sampling; }

protected:
  // Among the samples at the point, the one whose edge runs most nearly towards the reference
  // point: its index and tangent; false when no sample lies at the point.
  bool findFrameCandidate(const TopoDS_Shape& wireShape, const gp_Pnt& point, const gp_Pnt& reference,
                          std::size_t& index, gp_Dir& tangent);

  WireDiscretization sampling;
};

class GEOMBRIDGE_API WireAxisLine : public WireAxisBase {
public:
  explicit WireAxisLine(const TopoDS_Wire& wire);
  ~WireAxisLine() override;
  bool getTangent(std::size_t index, gp_Dir& tangent) override;
  bool getFrame(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPointTowards(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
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
  bool getFrame(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPointTowards(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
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
  bool getFrame(std::size_t index, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPoint(const gp_Pnt& point, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
  bool getFrameAtPointTowards(gp_Pnt point, gp_Pnt reference, gp_Dir& first, gp_Dir& second, gp_Dir& third) override;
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
