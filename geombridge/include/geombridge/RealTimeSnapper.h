#pragma once

// The snapper of an interactive 3D view: along the current view line, which point of an object the
// pointer should stick to. The answer is the nearest face crossing along the view ray, unless a
// vertex or an edge lies nearer to the view line in apparent (depth-scaled) distance. A second
// query gives the points where the edges of an axis-aligned box cross the faces of an object.
//
// Vertices and then edges are measured against the view line in parallel on Open CASCADE's own
// thread pool: the first snap switches the kernel to that pool for the whole process (a setting
// that stays and applies to every later parallel operation of the host, Booleans included). Each
// task writes only its own candidate and the choice runs afterwards in candidate order, so the
// answer does not depend on the number of threads or on scheduling. A snapper serves one thread.

#include "geombridge/DistanceFunctions.h"
#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <vector>

namespace qvx {

class WObject_Export;
class WObjectContainer;

// Result codes of WRealTimeSnapper::snap.
namespace snap_code {
inline constexpr int Nothing = 0;
inline constexpr int Vertex = 1;
inline constexpr int Edge = 19;
inline constexpr int Face = 22;
}  // namespace snap_code

class GEOMBRIDGE_API WRealTimeSnapper_Export {
public:
  virtual ~WRealTimeSnapper_Export();
  // Stores the view (the direction normalised; a zero direction raises Standard_ConstructionError)
  // and answers whether depth scaling is off (reference distance equal to the snap tolerance).
  virtual bool setView(double eyeX, double eyeY, double eyeZ, double directionX, double directionY, double directionZ,
                       double snapTolerance, double referenceDistance, double viewScaleFactor) = 0;
  // One of the snap codes; the depth is 2e100 unless something is found, the point is written
  // only then. A null object or one without a shape finds nothing.
  virtual int snap(WObject_Export* object, double& depth, double& x, double& y, double& z) = 0;
  // A new container of new points (all the caller's): where the box's edges cross the object's
  // faces, one point per face and box edge that meet. Null for a null object. A box flat along an
  // axis raises Open CASCADE's construction error.
  virtual WObjectContainer* findBoxEdgeCrossings(WObject_Export* object, double x1, double y1, double z1, double x2,
                                                 double y2, double z2) = 0;
  virtual std::int32_t isConfigured() const = 0;
};

class GEOMBRIDGE_API WRealTimeSnapper : public WRealTimeSnapper_Export {
public:
  WRealTimeSnapper() = default;
  WRealTimeSnapper(const WRealTimeSnapper&) = delete;
  WRealTimeSnapper& operator=(const WRealTimeSnapper&) = delete;
  ~WRealTimeSnapper() override;

  bool setView(double eyeX, double eyeY, double eyeZ, double directionX, double directionY, double directionZ,
               double snapTolerance, double referenceDistance, double viewScaleFactor) override;
  int snap(WObject_Export* object, double& depth, double& x, double& y, double& z) override;
  WObjectContainer* findBoxEdgeCrossings(WObject_Export* object, double x1, double y1, double z1, double x2, double y2,
                                         double z2) override;
  std::int32_t isConfigured() const override { return configured; }

  // The snap on a shape; the same answer as snap.
  int snapShape(const TopoDS_Shape& shape, double& depth, gp_Pnt& point) const;
  // With false, the passes run on the calling thread alone (the answers are the same).
  void setParallel(bool value) { parallel = value; }
  double getDepthFactor() const { return depthFactor; }

  // One vertex or edge measured against the view line.
  struct SnapCandidate {
    bool found = false;
    ShapeDistanceResult distance;
  };

private:
  // Measures every element against the line edge (in parallel unless switched off).
  std::vector<SnapCandidate> measure(const std::vector<TopoDS_Shape>& elements, const TopoDS_Edge& line) const;
  // The candidate of least apparent distance below the threshold; lowers the threshold and sets
  // depth and point when one is found.
  bool pickNearestCandidate(const std::vector<SnapCandidate>& candidates, double& threshold, double& depth,
                            gp_Pnt& point) const;

  std::int32_t configured = 0;
  gp_Pnt eyePoint;
  gp_Dir viewDirection{1, 0, 0};
  double snapTolerance = 0.0;
  double referenceDistance = 0.0;
  double viewScaleFactor = 0.0;
  double depthFactor = 0.0;
  bool withoutDepthScaling = false;
  bool parallel = true;
};

}  // namespace qvx

// A new real-time snapper, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WRealTimeSnapper_Export* CreateWRealTimeSnapper();
