/*
 * Creates, reads back and frees the geometry objects handed to callers. The free functions return
 * raw pointers that the caller owns, while StructureFactory hands its results over as
 * std::unique_ptr. Text goes through CreateObjectFromString, which reads the type code, lets
 * readObjectOfType pick the class and has readObject fill a fresh object from the same text. Input
 * that a check here refuses gives a null pointer, but a zero direction raises
 * Standard_ConstructionError while placementFromVectors builds the placement. Positions and
 * directions arrive as plain number vectors, so the functions that index them test their lengths
 * first.
 */
#include "geombridge/Factories.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObjectContainer.h"
#include "KernelSignals.h"

#include <OSD_Signal.hxx>
#include <Standard_ErrorHandler.hxx>

#include <cmath>
#include <memory>

// These functions return a default-constructed object that belongs to the caller. Those whose type
// derives from WObject_Export can be given back through FreeAndNilWObject, which also tells the
// life-time listeners.
qvx::WUnitVector_Export* CreateWUnitVector() { return new qvx::WUnitVector(); }
qvx::WPoint_Export* CreateWPoint() { return new qvx::WPoint(); }
qvx::WAPoint_Export* CreateWAPoint() { return new qvx::WAPoint(); }
qvx::WLine_Export* CreateWLine() { return new qvx::WLine(); }
qvx::WCircle_Export* CreateWCircle() { return new qvx::WCircle(); }
qvx::WGenericCurve_Export* CreateWGenericCurve() { return new qvx::WGenericCurve(); }
qvx::WPolyCurve_Export* CreateWPolyCurve() { return new qvx::WPolyCurve(); }
qvx::WPolyCurveSurface_Export* CreateWPolyCurveSurface() { return new qvx::WPolyCurveSurface(); }
qvx::WPolygon_Export* CreateWPolygon() { return new qvx::WPolygon(); }
qvx::WGenericShape_Export* CreateWGenericShape() { return new qvx::WGenericShape(); }
qvx::WCylinder_Export* CreateWCylinder() { return new qvx::WCylinder(); }
qvx::WCone_Export* CreateWCone() { return new qvx::WCone(); }
qvx::WSphere_Export* CreateWSphere() { return new qvx::WSphere(); }
qvx::WBox_Export* CreateWBox() { return new qvx::WBox(); }

namespace qvx::factories_detail {

// Reads an object of class T from the text; accepted by the reader's answer or, where the class
// reports failures only through its state, by the object holding a shape afterwards.
template <class T>
WObject_Export* readObject(const char* text, bool acceptWhenNotNull) {
  // The unique_ptr keeps the object until it is accepted, so a refused or throwing read destroys
  // it on the way out.
  auto object = std::make_unique<T>();
  const bool read = object->readFromString(text);
  // With acceptWhenNotNull set, the answer of readFromString is ignored: a read that returned
  // false but left a shape still yields the object. Without it, only that answer counts, even if
  // the object holds no shape.
  const bool accepted = acceptWhenNotNull ? !object->isNull() : read;
  return accepted ? object.release() : nullptr;
}

// The object of the type code read from its text; null for an unknown code.
WObject_Export* readObjectOfType(int type, const char* text) {
  // The flag in each case must match how the class reports a failed read. A new type needs both
  // its code here and the right flag: with false, a class that reports failure only through its
  // state could hand out an object without a shape.
  switch (type) {
    case object_type::APoint: return readObject<WAPoint>(text, false);
    case object_type::Line: return readObject<WLine>(text, false);
    case object_type::Circle: return readObject<WCircle>(text, false);
    case object_type::GenericCurve: return readObject<WGenericCurve>(text, false);
    case object_type::PolyCurve: return readObject<WPolyCurve>(text, true);
    case object_type::Box: return readObject<WBox>(text, false);
    case object_type::Cylinder: return readObject<WCylinder>(text, true);
    case object_type::Sphere: return readObject<WSphere>(text, true);
    case object_type::Polygon: return readObject<WPolygon>(text, true);
    case object_type::PolyCurveSurface: return readObject<WPolyCurveSurface>(text, true);
    case object_type::GenericShape: return readObject<WGenericShape>(text, false);
    case object_type::Cone: return readObject<WCone>(text, true);
    default: return nullptr;
  }
}

}  // namespace qvx::factories_detail

qvx::WObject_Export* CreateObjectFromString(const char* text) {
  using namespace qvx;
  if (text == nullptr) return nullptr;
  // This reader only finds the type code. The chosen object gets the whole text again and parses
  // it for itself.
  StringReader reader(text);
  if (reader.hasFailed()) return nullptr;
  int type = 0;
  // Without a type code no class can be chosen, so the text is refused before any object is made.
  if (!reader.readInt(keys::ObjectType, type)) return nullptr;
  // A fault inside the kernel while the object rebuilds from its text (geometry degenerate in a
  // way the checks of the text let through) means the text cannot be read.
  const KernelSignalScope signals;
  try {
    // Has to stand at the start of the try block: where Open CASCADE turns signals into exceptions
    // by a long jump, this macro sets the point the jump returns to. Without it the handler below
    // would not be reached there.
    OCC_CATCH_SIGNALS
    return factories_detail::readObjectOfType(type, text);
  } catch (const OSD_Signal&) {
    // Only OSD_Signal ends here. Any other exception thrown while the object is read goes on to
    // the caller.
    return nullptr;
  }
}

// Takes the address of the caller's pointer so that it can be set to null after the delete. A
// second call with the same variable then finds null and returns false instead of freeing twice.
// Other copies of the pointer are not reset.
bool FreeAndNilWObject(qvx::WObject_Export** object) {
  if (object == nullptr || *object == nullptr) return false;
  // The listeners belong to WObject, not to the exported interface, hence the cast. They are told
  // before the delete, while the object is still whole; an object that is no WObject is just
  // deleted.
  if (auto* wobject = dynamic_cast<qvx::WObject*>(*object)) {
    wobject->notifyLifeTimeEnd();
    // Told once: the destructor tells only listeners that were not told here.
    wobject->lifeTimeListeners.clear();
  }
  delete *object;
  *object = nullptr;
  return true;
}

// These four hand out the constants the library itself uses. createCircle, for example, refuses a
// radius below MinPointDistance and a sweep below Angular, so a caller can test its values against
// the same limits beforehand.
double GetDefaultToleranceLinear3D() { return qvx::tolerance::Linear3D; }
double GetDefaultToleranceLinear2D() { return qvx::tolerance::Linear2D; }
double GetDefaultToleranceAngular() { return qvx::tolerance::Angular; }
double GetDefaultMinPointDistance() { return qvx::tolerance::MinPointDistance; }

namespace qvx {

std::unique_ptr<WAPoint> StructureFactory::createPoint(double x, double y, double z) {
  return createWAPointFromXYZ(x, y, z);
}

std::unique_ptr<WLine> StructureFactory::createLine(const std::vector<double>& start, const std::vector<double>& end) {
  // Both points need exactly three numbers, whereas the placement vectors of the other factories
  // may be longer and have the rest ignored.
  if (start.size() != 3 || end.size() != 3) return nullptr;
  // A null pointer from the helper becomes an empty unique_ptr, so its refusal reaches the caller
  // as null. The other factories that wrap a raw pointer work the same way.
  return std::unique_ptr<WLine>(createWLineFromPoints(start[0], start[1], start[2], end[0], end[1], end[2]));
}

std::unique_ptr<WCircle> StructureFactory::createCircle(const std::vector<double>& origin,
                                                        const std::vector<double>& direction,
                                                        const std::vector<double>& directionX, double radius,
                                                        double startAngle, double endAngle) {
  // Each vector must carry x, y and z.
  if (origin.size() < 3 || direction.size() < 3 || directionX.size() < 3) return nullptr;
  const WPoint point(origin[0], origin[1], origin[2]);
  const WUnitVector main(direction[0], direction[1], direction[2]);
  const WUnitVector xAxis(directionX[0], directionX[1], directionX[2]);
  // The comparisons are negated so that NaN is refused too, as any comparison with NaN is false.
  // The last test demands a rising sweep: from 0 to -1 the absolute difference is 1, but -1 >= 0
  // fails and the result is null. Equal angles give a sweep of 0 and fail the Angular test.
  if (!(radius >= tolerance::MinPointDistance) || !(std::abs(endAngle - startAngle) >= tolerance::Angular) ||
      !(endAngle - startAngle >= 0))
    return nullptr;
  return std::unique_ptr<WCircle>(createWCircleFromParameters(point, main, xAxis, radius, startAngle, endAngle));
}

std::unique_ptr<WPolyCurve> StructureFactory::createPolyCurve(const std::vector<const WBaseCurve*>& curves) {
  return createWPolyCurveFromShapes(curves);
}

std::unique_ptr<WPolygon> StructureFactory::createPolygon(const std::vector<std::vector<double>>& points) {
  return createWPolygonFromPoints(points);
}

std::unique_ptr<WPolygon> StructureFactory::createPolygon(const std::vector<WBaseCurve*>& curves) {
  WObjectContainer container;
  for (WBaseCurve* curve : curves) container.add(curve);
  // An empty list of curves ends here, before a polygon is made.
  if (container.isEmpty()) return nullptr;
  auto polygon = std::make_unique<WPolygon>();
  polygon->defineFromCurves(&container);
  // The outcome of defineFromCurves is read from the polygon's state: one that holds no shape is
  // dropped and the caller gets null.
  if (polygon->isNull()) return nullptr;
  return polygon;
}

std::unique_ptr<WPolyCurveSurface> StructureFactory::createPolyCurveSurface(const std::vector<WBaseCurve*>& boundary,
                                                                            const std::vector<WPolyCurve*>& holes) {
  return std::unique_ptr<WPolyCurveSurface>(createWPolyCurveSurfaceFromContainers(boundary, holes));
}

std::unique_ptr<WBox> StructureFactory::createBox(const std::vector<double>& origin,
                                                  const std::vector<double>& direction,
                                                  const std::vector<double>& directionX,
                                                  const std::vector<double>& size) {
  // The vectors go on as they came; neither their lengths nor the sizes are tested at this point.
  return std::unique_ptr<WBox>(createWBoxFromVectors(origin, direction, directionX, size));
}

namespace factories_detail {

// The placement of a factory: the origin and two directions (normalised; a zero vector raises
// Standard_ConstructionError) from the first three numbers of each vector; false when a vector is
// too short to carry them.
bool placementFromVectors(const std::vector<double>& origin, const std::vector<double>& direction,
                          const std::vector<double>& directionX, WPoint& point, WUnitVector& main, WUnitVector& xAxis) {
  // Tested before anything is written, so the three outputs keep their values when the answer is
  // false.
  if (origin.size() < 3 || direction.size() < 3 || directionX.size() < 3) return false;
  point.setCoordinates(origin[0], origin[1], origin[2]);
  main.setCoordinates(direction[0], direction[1], direction[2]);
  xAxis.setCoordinates(directionX[0], directionX[1], directionX[2]);
  return true;
}

}  // namespace factories_detail

std::unique_ptr<WCylinder> StructureFactory::createCylinder(const std::vector<double>& origin,
                                                            const std::vector<double>& direction,
                                                            const std::vector<double>& directionX, double radius,
                                                            double height) {
  WPoint point;
  WUnitVector main, xAxis;
  // The placement comes before the number checks, so a zero direction raises even when the radius
  // or height would have been refused with null.
  if (!factories_detail::placementFromVectors(origin, direction, directionX, point, main, xAxis)) return nullptr;
  // Written as negated comparisons for the same reason as in createCircle: a NaN radius or height
  // gives null.
  if (!(radius >= tolerance::MinPointDistance) || !(height >= tolerance::MinPointDistance)) return nullptr;
  return std::unique_ptr<WCylinder>(createWCylinderFromParameters(point, main, xAxis, radius, height));
}

std::unique_ptr<WCone> StructureFactory::createCone(const std::vector<double>& origin,
                                                    const std::vector<double>& direction,
                                                    const std::vector<double>& directionX, double baseRadius,
                                                    double topRadius, double height) {
  WPoint point;
  WUnitVector main, xAxis;
  if (!factories_detail::placementFromVectors(origin, direction, directionX, point, main, xAxis)) return nullptr;
  // Unlike createCylinder, no limit is applied here to the radii or the height; they reach the
  // helper unchanged.
  return std::unique_ptr<WCone>(createWConeFromParameters(point, main, xAxis, baseRadius, topRadius, height));
}

std::unique_ptr<WSphere> StructureFactory::createSphere(const std::vector<double>& origin,
                                                        const std::vector<double>& direction,
                                                        const std::vector<double>& directionX, double radius,
                                                        double angle, double angleVMin, double angleVMax) {
  WPoint point;
  WUnitVector main, xAxis;
  if (!factories_detail::placementFromVectors(origin, direction, directionX, point, main, xAxis)) return nullptr;
  return std::unique_ptr<WSphere>(createWSphereFromParameters(point, main, xAxis, radius, angle, angleVMin, angleVMax));
}

std::unique_ptr<WGenericShape> StructureFactory::createGenericshape(const WBaseShape* object) {
  // The shape is fetched through the pointer, so null has to be caught first.
  if (object == nullptr) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(object->getShape()));
}

}  // namespace qvx
