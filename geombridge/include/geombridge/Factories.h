#pragma once

// The library's outward face for the object model: plain-name functions that create empty objects,
// rebuild an object from its text, free an object and report the default tolerances, and the
// static functions of StructureFactory, which create fully defined objects in one call.

#include "geombridge/Curves.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/PrimitiveSolids.h"

#include <memory>
#include <vector>

GEOMBRIDGE_C qvx::WUnitVector_Export* CreateWUnitVector();
GEOMBRIDGE_C qvx::WPoint_Export* CreateWPoint();
GEOMBRIDGE_C qvx::WAPoint_Export* CreateWAPoint();
GEOMBRIDGE_C qvx::WLine_Export* CreateWLine();
GEOMBRIDGE_C qvx::WCircle_Export* CreateWCircle();
GEOMBRIDGE_C qvx::WGenericCurve_Export* CreateWGenericCurve();
GEOMBRIDGE_C qvx::WPolyCurve_Export* CreateWPolyCurve();
GEOMBRIDGE_C qvx::WPolyCurveSurface_Export* CreateWPolyCurveSurface();
GEOMBRIDGE_C qvx::WPolygon_Export* CreateWPolygon();
GEOMBRIDGE_C qvx::WGenericShape_Export* CreateWGenericShape();
GEOMBRIDGE_C qvx::WCylinder_Export* CreateWCylinder();
GEOMBRIDGE_C qvx::WCone_Export* CreateWCone();
GEOMBRIDGE_C qvx::WSphere_Export* CreateWSphere();
GEOMBRIDGE_C qvx::WBox_Export* CreateWBox();

// Rebuilds an object from its text; null when the text cannot be read. Exceptions that Open
// CASCADE raises while the object rebuilds itself reach the caller.
GEOMBRIDGE_C qvx::WObject_Export* CreateObjectFromString(const char* text);

// Tells the object's lifetime listeners, deletes it and sets *object to null; false when *object
// (or object) is null.
GEOMBRIDGE_C bool FreeAndNilWObject(qvx::WObject_Export** object);

GEOMBRIDGE_C double GetDefaultToleranceLinear3D();
GEOMBRIDGE_C double GetDefaultToleranceLinear2D();
GEOMBRIDGE_C double GetDefaultToleranceAngular();
GEOMBRIDGE_C double GetDefaultMinPointDistance();

namespace qvx {

class GEOMBRIDGE_API StructureFactory {
public:
  static std::unique_ptr<WAPoint> createPoint(double x, double y, double z);
  static std::unique_ptr<WLine> createLine(const std::vector<double>& start, const std::vector<double>& end);
  static std::unique_ptr<WCircle> createCircle(const std::vector<double>& origin, const std::vector<double>& direction,
                                               const std::vector<double>& directionX, double radius, double startAngle,
                                               double endAngle);
  static std::unique_ptr<WPolyCurve> createPolyCurve(const std::vector<const WBaseCurve*>& curves);
  // Straight lines through the points in order, closed back to the first; a point that coincides
  // with the current start point is skipped.
  static std::unique_ptr<WPolygon> createPolygon(const std::vector<std::vector<double>>& points);
  // The curves in the given order (null pointers and repeats dropped); they stay the caller's.
  static std::unique_ptr<WPolygon> createPolygon(const std::vector<WBaseCurve*>& curves);
  static std::unique_ptr<WPolyCurveSurface> createPolyCurveSurface(const std::vector<WBaseCurve*>& boundary,
                                                                   const std::vector<WPolyCurve*>& holes);
  static std::unique_ptr<WBox> createBox(const std::vector<double>& origin, const std::vector<double>& direction,
                                         const std::vector<double>& directionX, const std::vector<double>& size);
  static std::unique_ptr<WCylinder> createCylinder(const std::vector<double>& origin,
                                                   const std::vector<double>& direction,
                                                   const std::vector<double>& directionX, double radius, double height);
  static std::unique_ptr<WCone> createCone(const std::vector<double>& origin, const std::vector<double>& direction,
                                           const std::vector<double>& directionX, double baseRadius, double topRadius,
                                           double height);
  static std::unique_ptr<WSphere> createSphere(const std::vector<double>& origin, const std::vector<double>& direction,
                                               const std::vector<double>& directionX, double radius, double angle,
                                               double angleVMin, double angleVMax);
  // A generic shape on the object's shape (the topology is shared, not copied); empty for a null
  // pointer, an object without a shape or a shape that is not a face, shell or solid.
  static std::unique_ptr<WGenericShape> createGenericshape(const WBaseShape* object);
};

}  // namespace qvx
