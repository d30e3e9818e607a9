#pragma once

// The root of GeomBridge's objects: a wrapper around one Open CASCADE shape with a type code, a
// topological kind and two sets of listeners. Every class X of the object model is exported
// through an abstract interface X_Export that sits between X and X's concrete parent; hosts hold
// interface pointers (as a rule WObject_Export*) and reach everything through virtual calls.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <set>
#include <string>

namespace qvx {

class StringReader;
class StringWriter;
class WObject;

// Type codes of the objects; the same numbers are the "ObjectType" of the text form.
namespace object_type {
inline constexpr int BaseShape = 0;
inline constexpr int APoint = 1;
inline constexpr int Line = 2;
inline constexpr int Circle = 3;
inline constexpr int GenericCurve = 5;
inline constexpr int PolyCurve = 6;
inline constexpr int Box = 7;
inline constexpr int Cylinder = 8;
inline constexpr int Sphere = 9;
inline constexpr int Polygon = 15;
inline constexpr int PolyCurveSurface = 16;
inline constexpr int GenericShape = 17;
inline constexpr int Edge = 19;
inline constexpr int Loop = 21;
inline constexpr int Face = 22;
inline constexpr int Cone = 24;

// The types of the surface and solid objects (those derived from WBaseShape, the base itself left
// out).
inline constexpr bool isSurfaceOrSolid(int type) {
  return type == Box || type == Cylinder || type == Sphere || type == Polygon || type == PolyCurveSurface ||
         type == GenericShape || type == Cone;
}
}  // namespace object_type

// Topological kinds (classifyShapeKind).
namespace shape_kind {
inline constexpr int Nothing = 0;
inline constexpr int Point = 1;
inline constexpr int Curve = 2;
inline constexpr int Wire = 3;
inline constexpr int OpenSurface = 4;
inline constexpr int ClosedSurfaceOrSolid = 5;
}  // namespace shape_kind

// The kind of an object or shape as the modelling operations name it; the values are those of
// shape_kind (a wire is a PolyCurve, a closed surface counts as a Volume).
enum class WSpaceType : int { Undefined = 0, Point = 1, Curve = 2, PolyCurve = 3, Surface = 4, Volume = 5 };

// The space type of a shape kind; a value outside 0..5 is Undefined.
inline WSpaceType toSpaceType(int shapeKind) {
  return shapeKind >= shape_kind::Nothing && shapeKind <= shape_kind::ClosedSurfaceOrSolid
             ? static_cast<WSpaceType>(shapeKind)
             : WSpaceType::Undefined;
}

// Told after every change of an object's geometry. A listener registers by inserting itself into
// WObject::geometryChangeListeners and must erase itself before it dies.
class GEOMBRIDGE_API WObjectGeometryChangeListener {
public:
  virtual ~WObjectGeometryChangeListener();
  virtual void geometryChanged(WObject* object) = 0;
};

// Told by FreeAndNilWObject just before the object is deleted, or by the object's destructor when
// it is deleted otherwise (the object is then partly destroyed: use it only as a key).
class GEOMBRIDGE_API WObjectLifeTimeListener {
public:
  virtual ~WObjectLifeTimeListener();
  virtual void objectDestroyed(WObject* object) = 0;
};

class GEOMBRIDGE_API WObject_Export {
public:
  virtual ~WObject_Export();
  virtual bool isNull() const = 0;
  virtual int getObjectType() const = 0;
  virtual int getShapeKind() const = 0;
};

class GEOMBRIDGE_API WObject : public WObject_Export {
public:
  WObject();
  WObject(const WObject&) = delete;
  WObject& operator=(const WObject&) = delete;
  ~WObject() override;

  bool isNull() const override;

  // The held shape; a null shape when the object holds none.
  const TopoDS_Shape& getShape() const { return shape; }

  // The held shape as a typed shape (a copy with the same location and orientation). A null shape
  // gives a null result; a shape of another type raises Standard_TypeMismatch ("TopoDS::Vertex",
  // "TopoDS::Edge", "TopoDS::Wire", "TopoDS::Face").
  TopoDS_Vertex getVertex() const;
  TopoDS_Edge getEdge() const;
  TopoDS_Wire getWire() const;
  TopoDS_Face getFace() const;

  // The held edge as Open CASCADE's BRep text (format version 3, with triangles, without
  // normals); empty for a null object. A held shape that is not an edge raises "TopoDS::Edge".
  std::string getBRepText() const;

  // Whether the point lies on the surface of the first face of the held shape (within twice the
  // face's tolerance; the face's boundary is not looked at). False without a face.
  bool isPointOnFace(const gp_Pnt& point) const;
  // Whether a point taken on the other object's faces (a middle triangle's centroid) lies inside
  // this object's shape: false when the bounding boxes do not overlap; faces whose point lies on
  // the boundary pass the decision to the next face.
  bool containsPointOf(const WObject& other) const;

  // Calls every geometry-change listener with this object, in set order.
  void notifyGeometryChanged();
  // Calls every lifetime listener with this object, in set order (FreeAndNilWObject).
  void notifyLifeTimeEnd();

  std::set<WObjectGeometryChangeListener*> geometryChangeListeners;
  std::set<WObjectLifeTimeListener*> lifeTimeListeners;

protected:
  // Replaces the held shape (no notification).
  void setShape(const TopoDS_Shape& newShape) { shape = newShape; }
  // Removes the triangulations of the held shape and makes it null.
  void clearShape();
  // The text lines of an object that is its shape alone: "ObjectType", "Status" and, when the
  // status is 1, the shape.
  void writeShapeFields(StringWriter& writer, int status) const;
  // Reads those lines after "ObjectType": "Status" into status and, when it is 1, the shape (null
  // when it cannot be read). False when a line cannot be read.
  bool readShapeFields(StringReader& reader, int& status);

  TopoDS_Shape shape;
};

}  // namespace qvx
