#pragma once

// The attached-to-volume checker tells whether a point, curve or surface object lies on a boundary
// face of one of a set of volumes, inside one of them, or either. Faces a volume carries as
// internal faces (a surface embedded in it) count as inside.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API AttachedToVolumeChecker_Export {
public:
  virtual ~AttachedToVolumeChecker_Export();
  // Nothing for a missing or empty object; the shape need not be a solid.
  virtual void addVolume(WObject_Export* object) = 0;
  // A point in or on a boundary face; a curve with a whole edge matching a boundary face's edge; a
  // surface with a face matching a boundary face. False for other kinds.
  virtual bool isOnVolumeBoundary(WObject_Export* object) = 0;
  // A point, or a curve's edge middle point, strictly inside a volume; a surface with a face
  // matching an internal face. False for other kinds.
  virtual bool isInsideVolume(WObject_Export* object) = 0;
  virtual bool isAttached(WObject_Export* object) = 0;
};

class GEOMBRIDGE_API AttachedToVolumeChecker : public AttachedToVolumeChecker_Export {
public:
  ~AttachedToVolumeChecker() override;
  void addVolume(WObject_Export* object) override;
  bool isOnVolumeBoundary(WObject_Export* object) override;
  bool isInsideVolume(WObject_Export* object) override;
  bool isAttached(WObject_Export* object) override;

private:
  bool touchesBoundaryEdge(const TopoDS_Edge& edge) const;
  bool isPointInsideVolume(const gp_Pnt& point) const;

  std::vector<TopoDS_Shape> volumes;
  std::vector<TopoDS_Face> boundaryFaces;
  std::vector<TopoDS_Face> internalFaces;
};

}  // namespace qvx

// A new checker without volumes, owned by the caller.
GEOMBRIDGE_C qvx::AttachedToVolumeChecker_Export* CreateAttachedToVolumeChecker();
