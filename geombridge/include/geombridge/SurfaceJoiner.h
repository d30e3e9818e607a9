#pragma once

// The surface joiner collects the faces of open surface objects and sews them along their common
// borders into one surface object.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>

#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;

class GEOMBRIDGE_API SurfaceJoiner_Export {
public:
  virtual ~SurfaceJoiner_Export();
  // Takes every face of an open surface (face or open shell); false, and nothing taken, for a
  // missing or empty object or one of another kind. The object stays the caller's.
  virtual bool addSurface(const WObject_Export* surface) = 0;
  // One new surface object (owned by the caller) of all faces taken so far: a single face as it
  // is, several sewn (tolerance 1e-6) into one shell. Null without faces, when the sewing leaves
  // several separate shells or when no object can be made. The faces stay for later joins.
  virtual WGenericShape* join() = 0;
};

class GEOMBRIDGE_API SurfaceJoiner : public SurfaceJoiner_Export {
public:
  ~SurfaceJoiner() override;
  bool addSurface(const WObject_Export* surface) override;
  WGenericShape* join() override;

private:
  std::vector<TopoDS_Face> faces;
};

}  // namespace qvx

// A new surface joiner without faces, owned by the caller.
GEOMBRIDGE_C qvx::SurfaceJoiner_Export* CreateSurfaceJoiner();
