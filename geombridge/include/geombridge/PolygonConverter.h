#pragma once

// Turns a shape object whose only face is a plane bounded by one loop of straight edges into a
// polygon rebuilt from the loop's corners on the same plane: it starts at the object's lowest
// corner and faces as the source face's local axes say. It can also answer only whether an object
// is convertible, or hand back the corners as point objects (the outline closed by repeating the
// first). The reference corner of the last object that had one stays for the next conversion.
// A converter serves one thread.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <deque>
#include <memory>
#include <optional>

namespace qvx {

class WBaseShape_Export;
class WFace;
class WObjectContainer;
class WPolygon;

class GEOMBRIDGE_API WPolygonConverter_Export {
public:
  virtual ~WPolygonConverter_Export();
  // The object has exactly one face, and that face is convertible (see isConvertibleFace).
  virtual bool canConvert(WBaseShape_Export* object) = 0;
  // A new polygon (the caller's) from the first loop of the only face; null when the object has
  // not exactly one face or no valid polygon comes from the loop.
  virtual WPolygon* convert(WBaseShape_Export* object) = 0;
  // The polygon's corners as new point objects in a new container (all the caller's), the first
  // repeated at the end; null unless the first face is convertible and makes a valid polygon.
  virtual WObjectContainer* convertToPoints(WBaseShape_Export* object) = 0;
};

class GEOMBRIDGE_API WPolygonConverter : public WPolygonConverter_Export {
public:
  WPolygonConverter() = default;
  WPolygonConverter(const WPolygonConverter&) = delete;
  WPolygonConverter& operator=(const WPolygonConverter&) = delete;
  ~WPolygonConverter() override;

  bool canConvert(WBaseShape_Export* object) override;
  WPolygon* convert(WBaseShape_Export* object) override;
  WObjectContainer* convertToPoints(WBaseShape_Export* object) override;

  // One loop, no internal vertex, a plane, and every edge of the loop straight (true for a loop
  // without edges).
  static bool isConvertibleFace(const WFace* face);

  const std::deque<gp_Pnt>& getRing() const { return ring; }
  const gp_Pnt& getReferencePoint() const { return referencePoint; }

private:
  void collectRing();
  void rotateToReference();
  std::unique_ptr<WPolygon> buildPolygon();
  // Whether it could decide, and then whether the polygon faces as the source face does.
  std::optional<bool> normalsAgree(const WPolygon& polygon) const;

  WFace* sourceFace = nullptr;
  std::deque<gp_Pnt> ring;
  gp_Pnt referencePoint;
};

// The face on the source face's surface bounded by straight edges through the points in order
// (the last joined to the first), oriented as the source face; null for fewer than three points
// or when an edge or the face cannot be made. A source that is not a face raises
// Standard_TypeMismatch ("TopoDS::Face").
GEOMBRIDGE_API TopoDS_Face makeFaceFromRing(const std::deque<gp_Pnt>& ring, const TopoDS_Shape& sourceFace);

// The parameters of the centroid of the first triangle of the shape's first face, meshing it when
// it has no triangulation; false without a face or a triangle.
GEOMBRIDGE_API bool firstFaceInteriorUV(const TopoDS_Shape& shape, double& u, double& v);

}  // namespace qvx

// A new converter, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WPolygonConverter_Export* CreateWPolygonConverter();
