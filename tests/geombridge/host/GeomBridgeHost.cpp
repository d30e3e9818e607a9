// A host program that knows GeomBridge only by its file name: it loads the library with dlopen,
// finds the exported functions by their plain names, and reaches every object through its exported
// interface (virtual calls only, as a host built without the library does).

#include "geombridge/BRepQuery.h"
#include "geombridge/Combiner.h"
#include "geombridge/CoreSweeper.h"
#include "geombridge/Sweeper.h"
#include "geombridge/CrossSection.h"
#include "geombridge/CurveOnSurfaceChecker.h"
#include "geombridge/DistantEdges.h"
#include "geombridge/Factories.h"
#include "geombridge/FileWriters.h"
#include "geombridge/HeightFieldToNurbs.h"
#include "geombridge/HeightLevelGenerator.h"
#include "geombridge/Importer.h"
#include "geombridge/Imprinter.h"
#include "geombridge/Intersector.h"
#include "geombridge/Lofter.h"
#include "geombridge/MesherDataWriter.h"
#include "geombridge/NurbsCurveBuilder.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectQuery.h"
#include "geombridge/PointsToNurbsSurface.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/PolygonConverter.h"
#include "geombridge/PorePressure.h"
#include "geombridge/RayIntersection.h"
#include "geombridge/RealTimeSnapper.h"
#include "geombridge/Revolver.h"
#include "geombridge/ShapesFromVertices.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/ArcsLinesSnapper.h"
#include "geombridge/AttachedToVolumeChecker.h"
#include "geombridge/CenterLineExtractor.h"
#include "geombridge/CrossSectionCleaner.h"
#include "geombridge/CrossSectionPlaneFinder.h"
#include "geombridge/CurveOverlapDetector.h"
#include "geombridge/Decomposer.h"
#include "geombridge/PolylinesSimplifier.h"
#include "geombridge/RedundantInternalPolygons.h"
#include "geombridge/WaterVisualizer.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/SubObjects.h"
#include "geombridge/SurfaceIntersector.h"
#include "geombridge/SoilLayerGenerator.h"
#include "geombridge/Snapper.h"
#include "geombridge/SoilSurfaceChecker.h"
#include "geombridge/SurfaceJoiner.h"
#include "geombridge/TriangleGroupBuilder.h"
#include "geombridge/WObjectContainer.h"

#include <Standard_DomainError.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfRange.hxx>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace host {

// The two counters are shared by the whole program: check is the one place that changes them, and
// main reads them for its summary line and exit code. The failed count also steers control,
// because main starts the groups only while it is zero and runSectionAndCurveTools stops early
// when it is not.
int passed = 0;
int failed = 0;

// A failed check is counted and printed, but execution carries on. Code after a check therefore
// needs its own test before it uses a pointer that the check found null. The text is printed only
// on failure, so it has to name the case by itself.
void check(bool condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

// Looks a symbol up and counts the lookup as a check named after the symbol, so a missing export
// shows up by name. The result is then null, and callers must either test it or, like the groups
// started by main, run only when no lookup failed.
template <class Function>
Function find(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  check(symbol != nullptr, name);
  // The cast takes the signature on trust. Nothing compares it with the function in the library,
  // so the type passed as Function must match the exported declaration exactly, including the
  // return type.
  return reinterpret_cast<Function>(symbol);
}

// A table of plain function pointers that main fills once and then passes by const reference. Each
// field's type is also the template argument of its lookup, so a signature changed here changes
// the cast in main with it.
struct Api {
  qvx::WUnitVector_Export* (*createUnitVector)();
  qvx::WPoint_Export* (*createPoint)();
  qvx::WAPoint_Export* (*createAPoint)();
  qvx::WLine_Export* (*createLine)();
  qvx::WCircle_Export* (*createCircle)();
  qvx::WGenericCurve_Export* (*createGenericCurve)();
  qvx::WPolyCurve_Export* (*createPolyCurve)();
  qvx::WPolyCurveSurface_Export* (*createPolyCurveSurface)();
  qvx::WPolygon_Export* (*createPolygon)();
  qvx::WGenericShape_Export* (*createGenericShape)();
  qvx::WCylinder_Export* (*createCylinder)();
  qvx::WCone_Export* (*createCone)();
  qvx::WSphere_Export* (*createSphere)();
  qvx::WBox_Export* (*createBox)();
  // Gives a new object that the host must free, or null when the text is refused. Some malformed
  // texts raise an Open CASCADE exception instead; run tests both outcomes.
  qvx::WObject_Export* (*fromString)(const char*);
  // Takes the address of a base-class pointer, frees the object and sets the pointer to null. It
  // returns false when the pointer is already null, so calling it after a failed creation does no
  // harm.
  bool (*freeAndNil)(qvx::WObject_Export**);
  double (*linear3D)();
  double (*linear2D)();
  double (*angular)();
  double (*minPointDistance)();
  qvx::WObjectContainer_Export* (*createContainer)();
  qvx::WObjectCompare_Export* (*createCompare)();
  qvx::WPolyCurveQuery_Export* (*createPolyCurveQuery)();
};

// The factories of the queries and soil tools.
struct Queries {
  qvx::WObjectQuery_Export* (*createObjectQuery)();
  qvx::SoilLayerGenerator_Export* (*createSoilLayerGenerator)();
  qvx::CrossSection_Export* (*createCrossSection)();
  qvx::PorePressureCalculator_Export* (*createPorePressureCalculator)();
  qvx::SoilSurfaceChecker_Export* (*createSoilSurfaceChecker)();
  qvx::CurveOnSurfaceChecker_Export* (*createCurveOnSurfaceChecker)();
  qvx::FastRayIntersectorTool_Export* (*createFastRayIntersectorTool)();
  qvx::EdgeRayIntersector_Export* (*createEdgeRayIntersector)();
  qvx::WIntersector_Export* (*createIntersector)();
  qvx::WCombiner_Export* (*createCombiner)();
  qvx::TriangleGroupBuilder_Export* (*createTriangleGroupBuilder)();
};

// The factories of the modelling tools.
struct Modelling {
  qvx::Revolver_Export* (*createRevolver)();
  qvx::RevolverPreviewHelper_Export* (*createRevolverPreviewHelper)();
  qvx::Lofter_Export* (*createLofter)();
  qvx::SurfaceJoiner_Export* (*createSurfaceJoiner)();
  qvx::CoreSweeper_Export* (*createCoreSweeper)();
  qvx::WSweeper_Export* (*createSweeper)();
  qvx::ShapesFromVerticesConstructor_Export* (*createShapesFromVerticesConstructor)();
  qvx::NurbsCurveBuilder_Export* (*createNurbsCurveBuilder)();
  qvx::HeightFieldToNurbs_Export* (*createHeightFieldToNurbs)();
  qvx::PointsToNurbsSurface_Export* (*createPointsToNurbsSurface)();
  qvx::HeightLevelGenerator_Export* (*createHeightLevelGenerator)();
  qvx::Imprinter_Export* (*createImprinter)();
};

// The static members of ShapeUtils, found by their decorated names.
struct Utils {
  // These functions pass and return C++ class objects, not just pointers. The host and the library
  // must therefore agree on the layout of the Open CASCADE classes, std::vector and std::optional,
  // which means compatible compilers, headers and standard library.
  TopoDS_Edge (*createEdge)(const gp_Pnt&, const gp_Pnt&);
  std::optional<TopoDS_Edge> (*tryCreateEdge)(const gp_Pnt&, const gp_Pnt&);
  TopoDS_Wire (*createWireFromPoints)(const std::vector<gp_Pnt>&, bool);
  TopoDS_Wire (*createCircleWire)(const gp_Pnt&, const gp_Dir&, double);
};

using Vector = std::vector<double>;

// The static members of StructureFactory, found by their decorated names (g++'s Itanium
// mangling), as a host without the library's import declarations finds them.
struct Factory {
  // A refused input comes back as an empty pointer, while some bad values raise an exception;
  // runFactory tests both. The fields are ordinary function pointers because static member
  // functions take no object.
  std::unique_ptr<qvx::WAPoint> (*createPoint)(double, double, double);
  std::unique_ptr<qvx::WLine> (*createLine)(const Vector&, const Vector&);
  std::unique_ptr<qvx::WCircle> (*createCircle)(const Vector&, const Vector&, const Vector&, double, double, double);
  std::unique_ptr<qvx::WPolyCurve> (*createPolyCurve)(const std::vector<const qvx::WBaseCurve*>&);
  // This field and createPolygonFromCurves stand for two overloads of one library function,
  // createPolygon. A pointer holds just one overload, so each has its own field and its own
  // decorated name in main.
  std::unique_ptr<qvx::WPolygon> (*createPolygonFromPoints)(const std::vector<Vector>&);
  std::unique_ptr<qvx::WPolygon> (*createPolygonFromCurves)(const std::vector<qvx::WBaseCurve*>&);
  std::unique_ptr<qvx::WPolyCurveSurface> (*createPolyCurveSurface)(const std::vector<qvx::WBaseCurve*>&,
                                                                    const std::vector<qvx::WPolyCurve*>&);
  // The fourth vector holds the three edge lengths together, unlike the cylinder, cone and sphere,
  // which take their sizes as separate numbers.
  std::unique_ptr<qvx::WBox> (*createBox)(const Vector&, const Vector&, const Vector&, const Vector&);
  std::unique_ptr<qvx::WCylinder> (*createCylinder)(const Vector&, const Vector&, const Vector&, double, double);
  std::unique_ptr<qvx::WCone> (*createCone)(const Vector&, const Vector&, const Vector&, double, double, double);
  std::unique_ptr<qvx::WSphere> (*createSphere)(const Vector&, const Vector&, const Vector&, double, double, double,
                                                double);
  std::unique_ptr<qvx::WGenericShape> (*createGenericshape)(const qvx::WBaseShape*);
};

// Takes the object out of its smart pointer and returns it as the base interface that freeAndNil
// needs. The smart pointer is left empty, so its destructor does not free the object a second
// time.
template <class Object>
qvx::WObject_Export* released(std::unique_ptr<Object>& object) {
  return object.release();
}

// The text of an object through the buffer protocol of writeToString.
template <class Object>
std::string textOf(const Object* object) {
  // The first call passes no buffer and only learns the length, which comes back through the
  // reference. The second call fills a buffer of that size. The extra zeroed byte ends the text
  // whether or not the reported length counts a terminator.
  int size = 0;
  object->writeToString(nullptr, size);
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
  // The call takes the capacity by reference, so it gets a variable of its own and size keeps the
  // length that the buffer was made for.
  int capacity = size;
  // A refused write gives an empty string, so a comparison with real text fails instead of reading
  // a half-filled buffer.
  if (!object->writeToString(buffer.data(), capacity)) return {};
  return std::string(buffer.data());
}

// Covers the functions exported under plain names, using nothing but Api: the tolerances, then
// curves, points and shapes through creation, definition, text and release. It needs no
// StructureFactory, so inputs such as directions are built by hand and deleted here.
void run(const Api& api) {
  check(api.linear3D() == 1e-7, "GetDefaultToleranceLinear3D");
  std::uint64_t bits = 0;
  const double linear2D = api.linear2D();
  // Copying the bytes into an integer of the same size makes the comparison exact to the last bit
  // and is well defined, unlike reading the double through a cast integer pointer.
  std::memcpy(&bits, &linear2D, sizeof bits);
  check(bits == 0x3E112E0BE826D694ull, "GetDefaultToleranceLinear2D bit pattern");
  check(api.angular() == 1e-12 && api.minPointDistance() == 1e-5, "angular and point tolerances");

  // A line: create, define, write, read back, write again, free.
  qvx::WLine_Export* line = api.createLine();
  line->define(0, 0, 0, 3, 4, 0);
  // The end point (3, 4, 0) makes a 3-4-5 triangle with the axes, so the length is the square root
  // of 9 + 16, which is 5. Status 1 marks a curve that has been defined.
  check(line->getStatus() == 1 && std::abs(line->getLength() - 5.0) < 1e-12, "line defined");
  const std::string lineText = textOf(line);
  qvx::WObject_Export* lineCopy = api.fromString(lineText.c_str());
  check(lineCopy != nullptr && lineCopy->getObjectType() == 2 && lineCopy->getShapeKind() == 2, "line read back");
  if (lineCopy != nullptr)
    check(textOf(static_cast<qvx::WLine_Export*>(lineCopy)) == lineText, "line text identical after reading");
  // freeAndNil writes through a pointer to a base pointer, so the line is first copied into a
  // variable of that type. Only lineObject becomes null; line itself still holds the old address
  // and must not be used after the next call.
  qvx::WObject_Export* lineObject = line;
  check(api.freeAndNil(&lineObject) && lineObject == nullptr, "line freed");
  check(!api.freeAndNil(&lineObject), "second free refused");
  api.freeAndNil(&lineCopy);

  // A circle defined from value objects made by the library.
  qvx::WPoint_Export* origin = api.createPoint();
  origin->setCoordinates(1, 2, 3);
  qvx::WUnitVector_Export* direction = api.createUnitVector();
  direction->setCoordinates(0, 0, 2);
  // No coordinates are set here, so this direction keeps the value it was created with. The circle
  // and the box below both use such an untouched vector as their x direction together with a z
  // axis.
  qvx::WUnitVector_Export* xDirection = api.createUnitVector();
  qvx::WCircle_Export* circle = api.createCircle();
  // The factories return interface pointers but define takes the concrete classes, hence the
  // downcasts. A static_cast does no check at run time; it holds because the library's own
  // factories made these objects. Radius 2 over half a turn gives a length of 2π, about 6.283.
  circle->define(static_cast<qvx::WPoint*>(origin), static_cast<qvx::WUnitVector*>(direction),
                 static_cast<qvx::WUnitVector*>(xDirection), 2, 0, 3.141592653589793);
  check(circle->getStatus() == 1 && std::abs(circle->getLength() - 2 * 3.141592653589793) < 1e-9, "arc defined");
  const std::string circleText = textOf(circle);
  qvx::WObject_Export* circleCopy = api.fromString(circleText.c_str());
  check(circleCopy != nullptr && textOf(static_cast<qvx::WCircle_Export*>(circleCopy)) == circleText,
        "circle text round trip");
  // The host made these three helpers and deletes them itself while the circle still exists. The
  // circle does not take them over, or they would be freed twice.
  delete origin;
  delete direction;
  delete xDirection;
  qvx::WObject_Export* circleObject = circle;
  api.freeAndNil(&circleObject);
  api.freeAndNil(&circleCopy);

  // A point read from text.
  qvx::WObject_Export* point = api.fromString("Version 1\nObjectType 1\nPoint 1.5 -2 3\n");
  // The text is a version line, a type line and then the data of that type. Code 1 stands for a
  // point, which is what allows the cast to WAPoint_Export below.
  check(point != nullptr && point->getObjectType() == 1, "point read from text");
  if (point != nullptr) {
    double x = 0, y = 0, z = 0;
    static_cast<qvx::WAPoint_Export*>(point)->getCoordinates(x, y, z);
    // Exact comparison is right here, since 1.5, -2 and 3 all have exact binary values and reading
    // them must not lose anything.
    check(x == 1.5 && y == -2 && z == 3, "point coordinates");
  }
  api.freeAndNil(&point);

  // Empty objects of the other classes.
  qvx::WObject_Export* empties[] = {api.createAPoint(), api.createGenericCurve(), api.createPolyCurve()};
  // The loop variable is a reference to the array's own slot, so freeAndNil sets that slot to
  // null. A copy would leave a dangling address in the array.
  for (qvx::WObject_Export*& object : empties) {
    check(object->isNull(), "new object is null");
    api.freeAndNil(&object);
  }
  check(api.fromString("Version 3\nObjectType 1\n") == nullptr, "unknown version refused");

  // An Open CASCADE exception raised inside the library reaches the host as itself.
  bool caught = false;
  // This text names type 3 and ends after its status. The library is expected to throw rather than
  // return null. Catching by class works only if both sides agree on the type information of
  // Standard_Failure, and the message comparison shows that the object arrived intact.
  try {
    api.fromString("Version 1\nObjectType 3\nStatus 0\n");
  } catch (const Standard_Failure& failure) {
    caught = std::strcmp(failure.GetMessageString(), "gp_Dir::CrossCross() - result vector has zero norm") == 0;
  }
  check(caught, "Standard_Failure caught across the library boundary");

  // Empty shape objects of every class.
  qvx::WObject_Export* shapes[] = {api.createPolyCurveSurface(),
                                   api.createPolygon(),
                                   api.createGenericShape(),
                                   api.createCylinder(),
                                   api.createCone(),
                                   api.createSphere(),
                                   api.createBox()};
  // The codes run parallel to the shapes array: entry 1, for example, is the polygon and must
  // report 15. A shape added to one list needs its code at the same place in the other, and the
  // loop's limit of 7 raised with them.
  const int shapeTypes[] = {16, 15, 17, 8, 24, 9, 7};
  for (int i = 0; i < 7; ++i) {
    check(shapes[i]->isNull() && shapes[i]->getObjectType() == shapeTypes[i] && shapes[i]->getShapeKind() == 0,
          "new shape object is empty");
    check(api.freeAndNil(&shapes[i]) && shapes[i] == nullptr, "shape object freed");
  }

  // A box defined through its interface, written, read back and freed.
  qvx::WBox_Export* box = api.createBox();
  qvx::WPoint_Export* corner = api.createPoint();
  qvx::WUnitVector_Export* up = api.createUnitVector();
  up->setCoordinates(0, 0, 1);
  qvx::WUnitVector_Export* east = api.createUnitVector();
  // The corner keeps the position it was created with. After it come the height axis, the x
  // direction and the three sizes: 1 · 2 · 3 gives the volume of 6 tested below.
  box->define(static_cast<qvx::WPoint*>(corner), static_cast<qvx::WUnitVector*>(up),
              static_cast<qvx::WUnitVector*>(east), 1, 2, 3);
  delete corner;
  delete up;
  delete east;
  check(box->isValid() && std::abs(box->getVolume() - 6) < 1e-9 && box->getFaceCount() == 6, "box defined");
  // Six rectangular faces of two triangles each make 12 facets. Eight points means that faces
  // share their corners in the mesh; separate corners for each face would give 24. The mesh
  // pointer is only read here and not freed.
  check(box->getMesh()->getFacetCount() == 12 && box->getMesh()->getPointCount() == 8, "box mesh: 12 facets, 8 points");
  const std::string boxText = textOf(box);
  qvx::WObject_Export* boxCopy = api.fromString(boxText.c_str());
  check(boxCopy != nullptr && boxCopy->getObjectType() == 7, "box read back");
  if (boxCopy != nullptr)
    check(std::abs(static_cast<qvx::WBox_Export*>(boxCopy)->getVolume() - 6) < 1e-9, "box copy volume");
  api.freeAndNil(&boxCopy);
  std::string wrongType = boxText;
  // "ObjectType 7" is 12 characters long, so exactly the type line is exchanged and the rest of
  // the text stays good. The search must succeed, because replace throws for a position past the
  // end of the string.
  wrongType.replace(wrongType.find("ObjectType 7"), 12, "ObjectType 4");
  check(api.fromString(wrongType.c_str()) == nullptr, "unknown type code refused");
  // The shortened string is a temporary that lives until the end of the whole expression, so its
  // character pointer stays valid during the call.
  check(api.fromString(boxText.substr(0, boxText.size() / 2).c_str()) == nullptr, "truncated box text refused");
  check(api.fromString(nullptr) == nullptr, "null text refused");
  qvx::WObject_Export* boxObject = box;
  api.freeAndNil(&boxObject);
}

// The factories of StructureFactory, each reached once with good input and once refused.
void runFactory(const Api& api, const Factory& factory) {
  // The origin, main axis and x direction shared by the calls below, in the order in which the
  // circle, box, cylinder, cone and sphere factories take them.
  const Vector o{0, 0, 0}, z{0, 0, 1}, x{1, 0, 0};
  auto point = factory.createPoint(1, 2, 3);
  check(point && point->getX() == 1 && point->getZ() == 3, "createPoint");
  auto a = factory.createLine({0, 0, 0}, {2, 0, 0});
  auto b = factory.createLine({2, 0, 0}, {2, 2, 0});
  // The third line leads back to the start, so a, b and c together bound the right triangle (0,0),
  // (2,0), (2,2) that the polygon and surface factories use further down.
  auto c = factory.createLine({2, 2, 0}, {0, 0, 0});
  // A start point with four components is refused with an empty pointer, not an exception.
  check(a && b && c && !factory.createLine({0, 0, 0, 0}, {1, 0, 0}), "createLine");
  auto circle = factory.createCircle(o, z, x, 1, 0, 3.141592653589793);
  // The refused call has equal start and end angles, 1 and 1, so its arc would have no length.
  check(circle && !factory.createCircle(o, z, x, 1, 1, 1), "createCircle");
  // The lines are lent with get(), not handed over: a and b are used again below and released on
  // their own at the end. Two lines of length 2 give the chain its length of 4.
  auto poly = factory.createPolyCurve({a.get(), b.get()});
  check(poly && std::abs(poly->getLength() - 4) < 1e-12 && !factory.createPolyCurve({}), "createPolyCurve");
  auto polygon = factory.createPolygonFromPoints({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  // Three points are enough, as the factory closes the outline itself. Half of 2 · 2 gives the
  // area of 2. The refused list holds a single point with only two coordinates.
  check(polygon && std::abs(polygon->getArea() - 2) < 1e-12 && !factory.createPolygonFromPoints({{0, 0}}),
        "createPolygon from points");
  auto fromCurves = factory.createPolygonFromCurves({a.get(), b.get(), c.get()});
  check(fromCurves && fromCurves->isValid() && !factory.createPolygonFromCurves({nullptr}),
        "createPolygon from curves");
  auto surface = factory.createPolyCurveSurface({a.get(), b.get(), c.get()}, {});
  check(surface && surface->isValid() && !factory.createPolyCurveSurface({}, {}), "createPolyCurveSurface");
  auto box = factory.createBox(o, z, x, {1, 2, 3});
  check(box && std::abs(box->getVolume() - 6) < 1e-9 && !factory.createBox(o, z, x, {1, 2}), "createBox");
  auto cylinder = factory.createCylinder(o, z, x, 1e-5, 1);
  // The two radii lie on either side of the limit: 1e-5 itself is accepted and 0.99999e-5 is not.
  // It is the same figure that run expects from GetDefaultMinPointDistance.
  check(cylinder && !factory.createCylinder(o, z, x, 0.99999e-5, 1), "createCylinder");
  auto cone = factory.createCone(o, z, x, 1, 0, 1);
  // Two faces, the side and one base, show that the cone comes to a point; a truncated cone would
  // have three. A negative value in the same place is refused.
  check(cone && cone->getFaceCount() == 2 && !factory.createCone(o, z, x, 1, -1, 1), "createCone");
  auto sphere = factory.createSphere(o, z, x, 1, 6.283185307179586, -1.5707963267948966, 1.5707963267948966);
  // The accepted sphere makes a full turn, with latitudes from -π/2 to π/2. The refused one ends
  // at latitude 2, beyond π/2, which is about 1.571.
  check(sphere && !factory.createSphere(o, z, x, 1, 6.283185307179586, 1.5707963267948966, 2), "createSphere");
  auto generic = factory.createGenericshape(box.get());
  check(generic && generic->isValid() && generic->getShapeKind() == 5 && !factory.createGenericshape(nullptr),
        "createGenericshape");

  // An Open CASCADE error of a factory reaches the host as itself.
  std::string message;
  try {
    // The axis has three components but no length, so this is not refused with an empty pointer as
    // a wrong component count is: building the direction throws, and the exception passes through
    // the factory.
    factory.createBox(o, {0, 0, 0}, x, {1, 1, 1});
  } catch (const Standard_Failure& failure) {
    // The text is copied into a string declared outside the try block, because the exception
    // object is gone once the handler ends.
    message = failure.GetMessageString();
  }
  check(message == "gp_Dir::SetCoord() - input vector has zero norm", "factory error caught across the boundary");

  // Objects of the factories are WObjects too: FreeAndNilWObject frees them.
  qvx::WObject_Export* objects[] = {released(point),   released(a),      released(b),        released(c),
                                    released(circle),  released(poly),   released(polygon),  released(fromCurves),
                                    released(surface), released(box),    released(cylinder), released(cone),
                                    released(sphere),  released(generic)};
  for (qvx::WObject_Export*& object : objects) check(api.freeAndNil(&object), "factory object freed");
}

// A container, a comparison and a poly-curve query, all reached through their interfaces.
void runTools(const Api& api, const Factory& factory) {
  qvx::WObjectContainer_Export* container = api.createContainer();
  qvx::WAPoint_Export* low = api.createAPoint();
  low->setCoordinates(0, 0, 1);
  qvx::WAPoint_Export* high = api.createAPoint();
  high->setCoordinates(0, 0, 2);
  // The container holds each object once and refuses a null. It keeps the pointers themselves, not
  // copies, which is why the next check can compare addresses.
  check(container->add(low) && container->add(high) && !container->add(low) && !container->add(nullptr),
        "container add");
  // The points were added as low (z = 1) and then high (z = 2); sorting puts the higher one first,
  // so high moves to index 0 and low to index 1.
  container->sort();
  check(container->get(0) == high && container->indexOf(low) == 1 && container->size() == 2, "container sort");
  bool refused = false;
  try {
    // Putting high in the place of low would make the container hold it twice. That raises an
    // exception instead of returning false as add does, and the contents stay as they were.
    container->replace(low, high);
  } catch (const Standard_DomainError&) {
    refused = true;
  }
  check(refused && container->get(1) == low, "replace by a held object raises across the boundary");
  // The iterator is the container's own inline code over a snapshot.
  auto* concrete = static_cast<qvx::WObjectContainer*>(container);
  // The iterator is taken before the container is emptied and carries its own list of pointers.
  // Clearing drops only the container's entries: the points stay alive, which is why the iterator
  // can still give high and both points can be added again below.
  const qvx::WObjectContainer::iterator first = concrete->begin();
  container->clear();
  check(*first == high && container->isEmpty(), "iterator snapshot outlives clear");
  bool outside = false;
  try {
    *concrete->end();
  } catch (const Standard_OutOfRange&) {
    outside = true;
  }
  check(outside, "iterator outside its snapshot raises");
  container->add(low);
  container->add(high);
  // Neither point is freed anywhere else in this function, so deleteAll has to release the
  // objects, where clear would merely forget them. low and high must not be used from here on.
  container->deleteAll();
  check(container->isEmpty(), "deleteAll");
  delete container;

  qvx::WObjectCompare_Export* compare = api.createCompare();
  const Vector o{0, 0, 0}, z{0, 0, 1}, x{1, 0, 0};
  auto box = factory.createBox(o, z, x, {1, 1, 1});
  // The second unit box stands on top of the first, so the two touch in the plane z = 1 although
  // they were built separately.
  auto above = factory.createBox({0, 0, 1}, z, x, {1, 1, 1});
  check(compare->compareGeometry(box.get(), box.get(), 0.0) == 2, "compareGeometry");
  check(compare->findSharedSubShapeLevel(box.get(), above.get()) == 3, "findSharedSubShapeLevel");
  // A null operand gets an answer code of its own, 3, where the touching boxes give 1. Callers
  // must compare with a code and not treat the result as true or false.
  check(
      compare->compareFaceContact(box.get(), above.get()) == 1 && compare->compareFaceContact(nullptr, box.get()) == 3,
      "compareFaceContact");
  delete compare;

  qvx::WPolyCurveQuery_Export* query = api.createPolyCurveQuery();
  auto a = factory.createLine({0, 0, 0}, {1, 0, 0});
  auto b = factory.createLine({1, 0, 0}, {3, 0, 0});
  auto chain = factory.createPolyCurve({a.get(), b.get()});
  double px = 0, py = 0, pz = 0;
  // The && operators keep the order: the chain must be set before anything is asked of it. The
  // lines cover x from 0 to 1 and from 1 to 3, so distance 2.5 lies 1.5 into the second one, at x
  // = 2.5.
  check(query->setPolyCurve(chain.get()) && query->getSubCurveCount() == 2 && query->isStraight() &&
            query->getPointAtDistance(2.5, px, py, pz) && std::abs(px - 2.5) < 1e-9,
        "poly-curve query");
  bool mismatch = false;
  try {
    // A box is no wire, and the failed conversion raises an exception with the text
    // "TopoDS::Wire". A null argument is merely refused with false, so callers meet two kinds of
    // failure.
    query->setPolyCurve(box.get());
  } catch (const Standard_Failure& failure) {
    mismatch = std::strcmp(failure.GetMessageString(), "TopoDS::Wire") == 0;
  }
  check(mismatch && !query->setPolyCurve(nullptr), "poly-curve query refuses what is no chain");
  delete query;
}

// Each query and soil tool once through its interface, on objects the library made.
void runQueries(const Api& api, const Factory& factory, const Queries& queries) {
  const Vector z{0, 0, 1}, x{1, 0, 0};
  auto footprint = factory.createPolygonFromPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  std::vector<std::unique_ptr<qvx::WPolygon>> planes;
  // The planes reach 5 beyond the 10 by 10 footprint on each side, so they cover it completely.
  // Three levels 10 apart enclose two layers of 10 · 10 · 10 = 1000 each.
  for (const double h : {0.0, -10.0, -20.0})
    planes.push_back(factory.createPolygonFromPoints({{-5, -5, h}, {15, -5, h}, {15, 15, h}, {-5, 15, h}}));

  qvx::SoilLayerGenerator_Export* generator = queries.createSoilLayerGenerator();
  // Refusing the null leaves the earlier footprint in place; the generation below still succeeds
  // with it.
  check(generator->setFootprint(footprint.get()) && !generator->setFootprint(nullptr), "soil layers: footprint");
  for (const auto& plane : planes) generator->addSurface(plane.get());
  check(generator->generate() && generator->getVolumeCount() == 2 && generator->getLayerIndex(0) == 0 &&
            generator->getLayerIndex(1) == 1,
        "soil layers: two volumes, upper first");
  for (std::uint64_t i = 0; i < generator->getVolumeCount(); ++i) {
    // getVolume hands the object over: the host frees it before the generator is deleted.
    qvx::WObject_Export* volume = generator->getVolume(i);
    check(std::abs(static_cast<qvx::WGenericShape_Export*>(volume)->getVolume() - 1000) < 1e-6, "soil layer volume");
    api.freeAndNil(&volume);
  }
  delete generator;

  qvx::CrossSection_Export* section = queries.createCrossSection();
  auto box = factory.createBox({0, 0, 0}, z, x, {2, 2, 2});
  check(section->cut(box.get()) == nullptr, "cross section without a plane");
  check(section->setPlane(0, 0, 1, 0, 0, 1), "cross section plane");
  // The plane passes through (0, 0, 1) with its normal along z, halfway up the box of height 2,
  // and so cuts out a single piece of type 17, a generic shape.
  qvx::WObjectContainer_Export* cut = section->cut(box.get());
  check(cut != nullptr && cut->size() == 1 && cut->get(0)->getObjectType() == 17, "box cut through its middle");
  // Releasing a result container takes two steps: deleteAll frees the objects inside and delete
  // frees the container. Only the first needs the null test, since deleting a null pointer does
  // nothing.
  if (cut != nullptr) cut->deleteAll();
  delete cut;
  bool zeroNormal = false;
  try {
    section->setPlane(0, 0, 0, 0, 0, 0);
  } catch (const Standard_Failure&) {
    zeroNormal = true;
  }
  check(zeroNormal, "a zero plane normal raises across the boundary");
  delete section;

  qvx::TriangleGroupBuilder_Export* triangles = queries.createTriangleGroupBuilder();
  // Two corners of this triangle are only 1e-7 apart. The refusal adds nothing, so the surface
  // built below still has an area of exactly the two good triangles.
  check(!triangles->addTriangle(0, 0, 0, 1e-7, 0, 0, 0, 1, 0), "degenerate triangle refused");
  // The triangles share the diagonal from (0, 0) to (1, 1) of a unit square; sewn together, their
  // areas give 1/2 + 1/2 = 1.
  check(triangles->addTriangle(0, 0, 0, 1, 0, 0, 1, 1, 0) && triangles->addTriangle(0, 0, 0, 1, 1, 0, 0, 1, 0),
        "triangles added");
  qvx::WObject_Export* sewn = triangles->buildSurface();
  check(sewn != nullptr && std::abs(static_cast<qvx::WGenericShape_Export*>(sewn)->getArea() - 1) < 1e-9,
        "triangles sewn into a surface");
  api.freeAndNil(&sewn);
  delete triangles;

  qvx::PorePressureCalculator_Export* levels = queries.createPorePressureCalculator();
  check(levels->getFirstWaterLevel(1, 2, 3) == 0.0 && !levels->setFirstWaterLevel(nullptr), "water level unset");
  // This polygon lies in the plane z = x. The query at (3, 7) is outside its outline, yet gives 3,
  // so the level follows the unbounded plane. The third coordinate, 100, has no influence.
  auto inclined = factory.createPolygonFromPoints({{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}});
  check(levels->setFirstWaterLevel(inclined.get()) && std::abs(levels->getFirstWaterLevel(3, 7, 100) - 3) < 1e-12,
        "inclined water level");
  check(levels->setSecondWaterLevel(planes[1].get()) && levels->getSecondWaterLevel(100, -50, 0) == -10,
        "horizontal water level");
  delete levels;

  qvx::WObjectQuery_Export* query = queries.createObjectQuery();
  std::uint64_t size = 0;
  // The same two-step protocol as in textOf, with a 64-bit size: the first call only reports the
  // length, the second writes the text.
  query->getDescription(box.get(), nullptr, size);
  std::vector<char> text(size + 1);
  // Searching backwards with rfind from position 0 can match only at the very start, so this tests
  // the first line of the text, which ends in a carriage return and a line feed.
  check(query->getDescription(box.get(), text.data(), size) && std::string(text.data()).rfind("Type: WBox\r\n", 0) == 0,
        "object description");
  bool badType = false;
  try {
    // A null object raises std::bad_typeid here rather than giving false, so a caller that may
    // hold no object has to test for that first.
    query->getDescription(nullptr, text.data(), size);
  } catch (const std::bad_typeid&) {
    badType = true;
  }
  check(badType && query->classifyPoint(box.get(), 1, 1, 1) == 0 && query->getFaceCount(box.get()) == 6,
        "object query");
  delete query;

  qvx::SoilSurfaceChecker_Export* soil = queries.createSoilSurfaceChecker();
  // Result 1 stands for missing inputs and 0 for an accepted surface. Zero is the good answer, so
  // this result must not be read as a boolean.
  check(soil->check() == 1, "soil surface checker without inputs");
  soil->setReferenceFace(footprint.get());
  soil->setSurface(planes[0].get());
  check(soil->check() == 0, "a covering plane is a soil surface");
  delete soil;

  qvx::CurveOnSurfaceChecker_Export* onSurface = queries.createCurveOnSurfaceChecker();
  // Both lines overhang the footprint by 1 at each end, which does not stop the first from
  // counting as on the surface. The second runs parallel at height 1 and does not count.
  auto across = factory.createLine({-1, 5, 0}, {11, 5, 0});
  auto above = factory.createLine({-1, 5, 1}, {11, 5, 1});
  check(onSurface->isCurveOnSurface(across.get(), footprint.get()) &&
            !onSurface->isCurveOnSurface(above.get(), footprint.get()),
        "curve on surface");
  delete onSurface;

  qvx::FastRayIntersectorTool_Export* rays = queries.createFastRayIntersectorTool();
  double hx = 0, hy = 0, hz = 0;
  // The ray starts in the middle of the 2 by 2 by 2 box and runs along x, so it leaves through the
  // face at x = 2. The next ray starts at (5, 0, 0), runs along y and meets the line at y = 5.
  check(rays->intersectRay(box.get(), 1, 1, 1, 1, 0, 0, hx, hy, hz) && std::abs(hx - 2) < 1e-9, "ray through a box");
  qvx::EdgeRayIntersector_Export* edgeRays = queries.createEdgeRayIntersector();
  check(edgeRays->intersect(across.get(), 5, 0, 0, 0, 1, 0, hx, hy, hz) && std::abs(hy - 5) < 1e-9, "ray onto an edge");
  delete edgeRays;
  // The box dies before the tool that watches it.
  qvx::WObject_Export* watched = box.release();
  api.freeAndNil(&watched);
  delete rays;
}

// Each modelling tool once through its interface, on objects the library made; refusals give the
// tool's status, errors cross the boundary as themselves.
void runModelling(const Api& api, const Factory& factory, const Modelling& modelling) {
  constexpr double Pi = 3.141592653589793;
  auto point = factory.createPoint(2, 0, 0);
  qvx::Revolver_Export* revolver = modelling.createRevolver();
  check(revolver->getStatus() == 0, "new revolver");
  // The point is 2 away from the z axis, so a full turn draws a circle of length 2π · 2 = 4π. The
  // result also serves as the lofter's first section and is freed only at the end of the function.
  qvx::WObject_Export* circle = revolver->revolve(point.get(), 0, 0, 0, 0, 0, 1, 2 * Pi);
  check(circle != nullptr && circle->getObjectType() == 6 && revolver->getStatus() == 1 &&
            std::abs(static_cast<qvx::WPolyCurve_Export*>(circle)->getLength() - 4 * Pi) < 1e-9,
        "revolver: point into a circle");
  // A missing object and an axis without length both give null, told apart by status 3 and 4. The
  // zero axis raises no exception here, unlike the zero plane normal of the cross section.
  check(revolver->revolve(nullptr, 0, 0, 0, 0, 0, 1, Pi) == nullptr && revolver->getStatus() == 3 &&
            revolver->revolve(point.get(), 0, 0, 0, 0, 0, 0, Pi) == nullptr && revolver->getStatus() == 4,
        "revolver refusals");
  delete revolver;

  qvx::RevolverPreviewHelper_Export* preview = modelling.createRevolverPreviewHelper();
  qvx::WObjectContainer_Export* paths = preview->createPathPreview(point.get(), 0, 0, 0, 0, 0, 1, Pi);
  check(paths != nullptr && paths->size() == 1, "revolve preview paths");
  if (paths != nullptr) paths->deleteAll();
  delete paths;
  // A quarter turn about z takes (2, 0, 0) to (0, 2, 0), and y is the coordinate tested. The copy
  // is a separate object that the host frees.
  qvx::WObject_Export* turned = preview->createRotatedCopy(point.get(), 0, 0, 0, 0, 0, 1, Pi / 2);
  double x = 0, y = 0, z = 0;
  if (turned != nullptr) static_cast<qvx::WAPoint_Export*>(turned)->getCoordinates(x, y, z);
  check(turned != nullptr && std::abs(y - 2) < 1e-12, "revolve preview copy");
  api.freeAndNil(&turned);
  delete preview;

  qvx::Lofter_Export* lofter = modelling.createLofter();
  lofter->addSection(circle);
  // One section is not enough, which gives code 3 and no result. The same lofter then goes on with
  // a second section, so a failed attempt does not use it up.
  check(lofter->perform() == 3 && lofter->getResult() == nullptr, "lofter: one section");
  auto high = factory.createCircle({0, 0, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0, 2 * Pi);
  // The circle is wrapped in a one-curve chain so that both sections are poly-curves, as the
  // revolved circle already is.
  auto highChain = factory.createPolyCurve({high.get()});
  lofter->addSection(highChain.get());
  check(lofter->perform() == 6 && lofter->getSectionCount() == 2, "lofter: two circles");
  qvx::WObject_Export* skin = lofter->getResult();
  // Radius 2 and height 3 give a side area of 2π · 2 · 3, about 37.7. End discs would add another
  // 8π, so the check also shows that the skin is open. The tolerance is wider than in the other
  // area checks.
  check(skin != nullptr && std::abs(static_cast<qvx::WGenericShape_Export*>(skin)->getArea() - 2 * Pi * 2 * 3) < 1e-3,
        "lofter result");
  api.freeAndNil(&skin);
  qvx::WObject_Export* section = lofter->getSection(0);
  check(section != nullptr && section->getObjectType() == 6, "lofter section");
  api.freeAndNil(&section);
  bool outOfRange = false;
  try {
    // Index 5 lies past the two sections and raises std::out_of_range, while getResult without a
    // result gives null.
    lofter->getSection(5);
  } catch (const std::out_of_range&) {
    outOfRange = true;
  }
  check(outOfRange, "lofter section out of range raises across the boundary");
  delete lofter;

  auto left = factory.createPolygonFromPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  auto right = factory.createPolygonFromPoints({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
  qvx::SurfaceJoiner_Export* joiner = modelling.createSurfaceJoiner();
  check(joiner->addSurface(left.get()) && joiner->addSurface(right.get()) && !joiner->addSurface(nullptr),
        "surface joiner inputs");
  qvx::WObject_Export* joined = joiner->join();
  // The squares share the edge at x = 1. Joining makes one object but keeps both faces, rather
  // than merging them into one.
  check(joined != nullptr && static_cast<qvx::WGenericShape_Export*>(joined)->getFaceCount() == 2, "joined surface");
  api.freeAndNil(&joined);
  delete joiner;

  if (modelling.createImprinter != nullptr) {
    qvx::Imprinter_Export* imprinter = modelling.createImprinter();
    auto inner = factory.createLine({0.2, 0.2, 0}, {0.6, 0.7, 0});
    qvx::WObject_Export* imprinted = imprinter->imprint(left.get(), inner.get());
    // The line lies wholly inside the square and touches no border, so it cannot divide it: the
    // face count stays at 1.
    check(imprinted != nullptr && static_cast<qvx::WGenericShape_Export*>(imprinted)->getFaceCount() == 1,
          "imprinter: a line inside a square");
    api.freeAndNil(&imprinted);
    check(imprinter->imprintObject(left.get(), nullptr) == nullptr, "imprinter without a tool");
    delete imprinter;
  }

  qvx::CoreSweeper_Export* sweeper = modelling.createCoreSweeper();
  auto up = factory.createLine({0, 0, 0}, {0, 0, 5});
  auto path = factory.createPolyCurve({up.get()});
  qvx::WObject_Export* block = sweeper->sweep(left.get(), path.get());
  // The unit square moved 5 upwards gives a volume of 5. Status 1 means success and 3 a missing
  // input, as with the revolver.
  check(block != nullptr && sweeper->getStatus() == 1 &&
            std::abs(static_cast<qvx::WGenericShape_Export*>(block)->getVolume() - 5) < 1e-9,
        "core sweeper: square up a line");
  api.freeAndNil(&block);
  check(sweeper->sweep(nullptr, path.get()) == nullptr && sweeper->getStatus() == 3, "core sweeper refusal");
  std::string mismatch;
  try {
    // The bare line is a single edge, and the tool wants a wire. Even a path of one line must
    // therefore be wrapped in a poly-curve, as path is above.
    sweeper->sweep(left.get(), up.get());
  } catch (const Standard_Failure& failure) {
    mismatch = failure.GetMessageString();
  }
  check(mismatch == "TopoDS::Wire", "core sweeper: a path that is no wire raises across the boundary");
  delete sweeper;

  qvx::WSweeper_Export* pathSweeper = modelling.createSweeper();
  auto profileLine = factory.createLine({1, 0, 0}, {2, 0, 0});
  pathSweeper->setPath(path.get());
  // The order of the && chain is the order of work: path and profile, then the split, then the
  // sweep, and only then the results. The path runs from 0 to 5, and the point at 2 divides it
  // into two stretches.
  check(pathSweeper->addProfile(profileLine.get()) && pathSweeper->addPathPoint(2) == 0 && pathSweeper->sweep() &&
            pathSweeper->getStatus() == 2 && pathSweeper->getPathPointCount() == 2,
        "sweeper: a line up a path split once");
  // Two stretches have three sections: start, split and end. Index 2 therefore has a section but
  // need not have a swept piece, and the release below allows for that.
  for (std::size_t i = 0; i < 3; ++i) {
    qvx::WObject_Export* section = pathSweeper->getSectionObject(0, i);
    qvx::WObject_Export* swept = pathSweeper->getSweptObject(0, i);
    check(section != nullptr && (i == 2 || swept != nullptr), "sweeper results");
    api.freeAndNil(&section);
    if (swept) api.freeAndNil(&swept);
  }
  delete pathSweeper;

  qvx::ShapesFromVerticesConstructor_Export* vertices = modelling.createShapesFromVerticesConstructor();
  vertices->addVertex(0, 0, 0);
  vertices->addVertex(2, 0, 0);
  vertices->addVertex(0, 2, 0);
  qvx::WObject_Export* triangle = vertices->createGenericShape();
  qvx::WObject_Export* chain = vertices->createPolyCurve();
  // The corner has two sides of length 2, so the area is half of 2 · 2. Both results come from the
  // same stored vertices, so the first call does not use them up.
  check(triangle != nullptr && std::abs(static_cast<qvx::WGenericShape_Export*>(triangle)->getArea() - 2) < 1e-12 &&
            chain != nullptr,
        "shapes from vertices");
  api.freeAndNil(&triangle);
  api.freeAndNil(&chain);
  delete vertices;

  qvx::NurbsCurveBuilder_Export* curves = modelling.createNurbsCurveBuilder();
  qvx::WObjectContainer_Export* points = api.createContainer();
  auto p1 = factory.createPoint(0, 0, 0), p2 = factory.createPoint(1, 1, 0), p3 = factory.createPoint(2, 0, 1);
  points->add(p1.get());
  points->add(p2.get());
  points->add(p3.get());
  qvx::WObject_Export* curve = curves->buildCurve(points, true, true);
  qvx::WObject_Export* polyCurve = curves->buildPolyCurve(points, false, false);
  check(curve != nullptr && curve->getObjectType() == 5 && polyCurve != nullptr && polyCurve->getObjectType() == 6,
        "NURBS curves");
  api.freeAndNil(&curve);
  api.freeAndNil(&polyCurve);
  // The container only borrowed the points, which p1, p2 and p3 still own. Calling deleteAll here,
  // as for result containers, would free them twice.
  delete points;
  delete curves;

  qvx::HeightFieldToNurbs_Export* field = modelling.createHeightFieldToNurbs();
  // The first two triangles share the edge from (0, 0, 0) to (1, 1, 1) and together cover the unit
  // square. The third repeats a corner and is refused without spoiling the fit that follows.
  check(field->addTriangle(0, 0, 0, 1, 0, 0, 1, 1, 1) && field->addTriangle(0, 0, 0, 1, 1, 1, 0, 1, 0) &&
            !field->addTriangle(0, 0, 0, 0, 0, 0, 1, 1, 1),
        "height field triangles");
  qvx::WObject_Export* fitted = field->fitSurface(8, 8);
  // The two arguments set the size of the fit in the two directions; a value of 1 in one of them
  // is refused with null.
  check(fitted != nullptr && field->fitSurface(1, 8) == nullptr, "height field fit");
  api.freeAndNil(&fitted);
  delete field;

  qvx::PointsToNurbsSurface_Export* cloud = modelling.createPointsToNurbsSurface();
  // This tool reports 0 for success and other numbers for errors, the reverse of tools whose
  // status 1 is good. Here 5 means that there are no points.
  check(cloud->computeSurface() == 5, "points to NURBS without points");
  bool badContinuity = false;
  try {
    cloud->setContinuity(9);
  } catch (const std::logic_error&) {
    badContinuity = true;
  }
  check(badContinuity, "points to NURBS: continuity error across the boundary");
  // The first entry spells out its type, and that fixes the element type of the list; the other
  // two are converted from plain braces. The three points lie at height 4 inside the rectangle set
  // next.
  for (const auto& [px, py] : {std::pair{1.0, 1.0}, {9.0, 2.0}, {5.0, 8.0}}) cloud->addPoint(px, py, 4);
  cloud->setRectangle(0, 0, 10, 10);
  cloud->setGridSize(4, 4);
  check(cloud->computeSurface() == 0, "points to NURBS: flat points");
  // The result is handed over just once: a second call gives null, and the host has to free what
  // the first one returned.
  qvx::WObject_Export* plane = cloud->releaseResult();
  check(plane != nullptr && cloud->releaseResult() == nullptr, "points to NURBS result handed over");
  api.freeAndNil(&plane);
  delete cloud;

  qvx::HeightLevelGenerator_Export* levels = modelling.createHeightLevelGenerator();
  check(levels->setBoundary(left.get()) && !levels->setBoundary(nullptr), "height levels: boundary");
  levels->addPoint(0.2, 0.2, 1);
  levels->addPoint(0.8, 0.3, 1);
  qvx::WObject_Export* flat = levels->generateSurface();
  check(flat != nullptr && static_cast<qvx::WGenericShape_Export*>(flat)->getFaceCount() == 1, "height levels: flat");
  api.freeAndNil(&flat);
  qvx::WObject_Export* clipped = levels->generateClippedSurface();
  check(clipped != nullptr && std::abs(static_cast<qvx::WGenericShape_Export*>(clipped)->getArea() - 1) < 1e-9,
        "height levels: flat level clipped to the boundary");
  api.freeAndNil(&clipped);
  // Clearing the heights leaves the two points in place. One new height for two points is too few,
  // so no surface is made.
  levels->clearHeights();
  levels->addHeight(1);
  check(levels->generateSurface() == nullptr, "height levels: heights missing");
  delete levels;

  // Freed last because the lofter was given it as a section; the lofter itself has already been
  // deleted.
  api.freeAndNil(&circle);
}

// Two overlapping boxes cut into three pieces: the texts, the results and their sources travel
// through the interfaces; the results become the host's.
void runIntersector(const Factory& factory, const Queries& queries) {
  const Vector z{0, 0, 1}, x{1, 0, 0};
  // The boxes cover x from 0 to 2 and from 1 to 3, so the pieces are 0 to 1, the overlap 1 to 2,
  // and 2 to 3. Each has a volume of 1 · 2 · 2 = 4, together 12, and the sources add up to 1 + 2 +
  // 1 = 4.
  auto a = factory.createBox({0, 0, 0}, z, x, {2, 2, 2});
  auto b = factory.createBox({1, 0, 0}, z, x, {2, 2, 2});
  qvx::WIntersector_Export* intersector = queries.createIntersector();
  // The third call passes the first box under a new label and is refused, so it is the object that
  // counts as the duplicate, not its name.
  check(intersector->addShape(a.get(), L"A") && intersector->addShape(b.get(), L"B") &&
            !intersector->addShape(a.get(), L"again"),
        "intersector inputs");
  check(intersector->intersect() && intersector->getResultCount() == 3, "intersection of two boxes");
  // The string is given exactly the reported length and filled with a marker character. A position
  // the library left unwritten would keep its '#' and fail the comparison.
  std::wstring status(intersector->getStatusTextLength(), L'#');
  intersector->getStatusText(status.data());
  // It starts at 1 so that finding 0 afterwards proves that the call wrote to it, although it
  // returned false.
  std::size_t detailsLength = 1;
  check(status == L"Done" && !intersector->getErrorDetailsLength(detailsLength) && detailsLength == 0,
        "intersector status text");
  double volume = 0;
  std::size_t sources = 0;
  for (std::size_t i = 0; i < intersector->getResultCount(); ++i) {
    // Each result belongs to the host and is freed at the end of its round, before the intersector
    // is deleted. The object inside it is only read here and not freed separately.
    std::unique_ptr<qvx::SourcedObject_Export> result(intersector->getResult(i));
    sources += result->getSourceCount();
    // Without the library's type information a host goes by the type code (17: a generic shape).
    if (result->getObjectType() == 17) volume += static_cast<qvx::WBaseShape_Export*>(result->getObject())->getVolume();
  }
  check(std::abs(volume - 12) < 1e-6 && sources == 4, "intersection pieces and sources");
  bool outOfRange = false;
  try {
    intersector->getResult(3);
  } catch (const std::out_of_range&) {
    outOfRange = true;
  }
  check(outOfRange, "a result past the end raises across the boundary");
  delete intersector;
}

// Two boxes sharing a face combine into one solid of six faces listing both inputs; the result is
// the host's.
void runCombiner(const Api& api, const Factory& factory, const Queries& queries) {
  const Vector z{0, 0, 1}, x{1, 0, 0};
  auto a = factory.createBox({0, 0, 0}, z, x, {1, 1, 1});
  auto b = factory.createBox({1, 0, 0}, z, x, {1, 1, 1});
  qvx::WObjectContainer_Export* inputs = api.createContainer();
  inputs->add(a.get());
  inputs->add(b.get());
  qvx::WCombiner_Export* combiner = queries.createCombiner();
  // Setting, combining and reading must happen in this order. An index past the end gives null
  // here, while the intersector raises an exception for the same mistake.
  check(combiner->setObjects(inputs) && combiner->combine() && combiner->getStatus() == 1 &&
            combiner->getResultCount() == 1 && combiner->getResult(1) == nullptr,
        "combination of two boxes");
  std::unique_ptr<qvx::SourcedObject_Export> result(combiner->getResult(0));
  const auto* solid = static_cast<qvx::WBaseShape_Export*>(result->getObject());
  // Two unit cubes side by side have a volume of 2. Six faces means that the shared wall is gone
  // and that faces lying in one plane have been merged; without the merging, five faces of each
  // cube would remain, 10 in all.
  check(result->getSourceCount() == 2 && std::abs(solid->getVolume() - 2) < 1e-6 && solid->getFaceCount() == 6,
        "combined solid and its sources");
  // The combiner goes before the result, whose smart pointer ends with the function, so a result
  // must not depend on the tool that made it.
  delete combiner;
  delete inputs;
}

// Exercises the functions that work directly on Open CASCADE shapes. They return shapes by value,
// so nothing has to be freed. The two ways of reporting a zero-length edge are compared:
// createEdge throws std::logic_error and tryCreateEdge gives an empty optional.
void runShapeUtils(const Utils& utils) {
  const TopoDS_Edge edge = utils.createEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0));
  check(!edge.IsNull() && edge.ShapeType() == TopAbs_EDGE, "ShapeUtils::createEdge");
  std::string message;
  try {
    utils.createEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0));
  } catch (const std::logic_error& error) {
    message = error.what();
  }
  check(message == "Edge cannot be created from identical points.", "ShapeUtils error caught across the boundary");
  check(!utils.tryCreateEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0)).has_value() &&
            utils.tryCreateEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0)).has_value(),
        "ShapeUtils::tryCreateEdge");
  // The last argument asks for a closed wire: the three points are joined back to the first one,
  // and Closed confirms it.
  const TopoDS_Wire wire = utils.createWireFromPoints({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0)}, true);
  check(!wire.IsNull() && wire.ShapeType() == TopAbs_WIRE && wire.Closed(), "ShapeUtils::createWire");
  check(!utils.createCircleWire(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), 1).IsNull(), "ShapeUtils::createCircleWire");
}

// The mesher input writer and the BRep query, created through their plain-name factories.
void runMesher(const Factory& factory, void* library) {
  const auto createWriter = find<qvx::MesherDataWriter_Export* (*)()>(library, "CreateMesherDataWriter");
  const auto createQuery = find<qvx::BRepQuery_Export* (*)()>(library, "CreateBRepQuery");
  // The groups that look up their own factories return here instead of calling through a null
  // pointer; find has already counted the missing symbol as a failure.
  if (createWriter == nullptr || createQuery == nullptr) return;
  const auto point = factory.createPoint(0.5, 0.5, 0.5);
  const auto box = factory.createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  // Smart pointers are destroyed in reverse order of declaration, so the writer and the objects
  // made after it go before the point and the box that were lent to it.
  std::unique_ptr<qvx::MesherDataWriter_Export> writer(createWriter());
  writer->setCoarseUnit(2.0);
  writer->addObject(point.get(), 1.0);
  writer->addObject(box.get(), 0.5);
  // The process number in the name keeps simultaneous runs of the program from overwriting each
  // other's file.
  const std::string path = "/tmp/qvx-host-mesher-" + std::to_string(::getpid()) + ".dat";
  std::unique_ptr<qvx::InputMesherDataLink_Export> link(writer->write(path.c_str()));
  // The file is deleted before the link is asked for its counts, so the link must hold them itself
  // and not read them from disk.
  std::remove(path.c_str());
  check(link != nullptr, "mesher file written");
  if (link != nullptr)
    check(link->getPointCount() == 1 && link->getVolumeCount() == 1 && link->getVolumeFaceCount(0) == 6,
          "mesher link counts");
  // A writer serves for one successful write only; to write again, a new one must be created.
  check(writer->write(path.c_str()) == nullptr, "second mesher write refused");

  std::unique_ptr<qvx::BRepQuery_Export> query(createQuery());
  // The face, its loop and its edge are reached through the box and are not freed here, unlike the
  // polyline and the mesh, which the query hands over.
  qvx::WFace* face = box->getFace(0);
  std::unique_ptr<qvx::WBRepLine> line(query->getEdgePolyline(face->getLoop(0)->getEdge(0)));
  check(line != nullptr && line->getPointCount() >= 2, "edge polyline of a box face");
  std::unique_ptr<qvx::BRepFaceMesh> mesh(query->getFaceMesh(face));
  // A flat square face needs just two triangles, in line with the 12 facets that run counts for a
  // whole box.
  check(mesh != nullptr && mesh->getFacetCount() == 2, "face mesh of a box face");
  check(query->getFaceMesh(nullptr) == nullptr, "no face mesh without a face");
}

// The importers: a drawing the host writes itself comes in through the DXF importer; the other
// formats report a missing file; codes past the end raise the standard exception across the
// library's boundary.
void runImporters(const Api& api, void* library) {
  using Create = qvx::WImporter_Export* (*)();
  const auto createBRep = find<Create>(library, "CreateWImporterBRep");
  const auto createStep = find<Create>(library, "CreateWImporterSTEP");
  const auto createDxf = find<Create>(library, "CreateWImporterDXF");
  if (createBRep == nullptr || createStep == nullptr || createDxf == nullptr) return;

  const std::string path = "/tmp/qvx-host-drawing-" + std::to_string(::getpid()) + ".dxf";
  // If the file cannot be created nothing is written and nothing is reported here; the import
  // check below then fails.
  if (std::FILE* file = std::fopen(path.c_str(), "w")) {
    // DXF is a sequence of pairs, a group code on one line and its value on the next. $INSUNITS 4
    // declares millimetres, codes 10, 20 and 30 give the line's start and 11, 21 and 31 its end,
    // here (1000, 0, 0).
    std::fputs(
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n",
        file);
    std::fclose(file);
  }
  std::unique_ptr<qvx::WImporter_Export> dxf(createDxf());
  check(dxf->import(path.c_str(), 1.0) && dxf->getObjectCount() == 1 && dxf->getFileUnits() == 4,
        "drawing imported in millimetres");
  std::remove(path.c_str());
  qvx::WObject_Export* line = dxf->getObject(0);
  check(line != nullptr && line->getShapeKind() == 3, "drawing line as a poly-curve");
  // An object index past the end gives null, while an error index past the end raises an
  // exception, as the loop at the end of this function tests.
  check(dxf->getObject(1) == nullptr, "no object past the end");
  api.freeAndNil(&line);

  // The readers of triangle files: a parameterised surface file that does not start with "OFF" is
  // refused with error 2.
  const auto createStl = find<Create>(library, "CreateWImporterSTL");
  const auto createObj = find<Create>(library, "CreateWImporterOBJ");
  const auto createQvxStl = find<Create>(library, "CreateWImporterQvxSTL");
  if (createStl != nullptr && createObj != nullptr && createQvxStl != nullptr) {
    const std::string surface = "/tmp/qvx-host-surface-" + std::to_string(::getpid()) + ".qstl";
    if (std::FILE* file = std::fopen(surface.c_str(), "w")) {
      // Apart from its first line the file is laid out as a surface, with three points and one
      // triangle, so the header alone leads to the refusal.
      std::fputs("NOT OFF\n3 1\n0 0 0 0 0\n1 0 1 0 0\n0 1 0 1 0\n3 0 1 2\n", file);
      std::fclose(file);
    }
    std::unique_ptr<qvx::WImporter_Export> qvxStl(createQvxStl());
    check(!qvxStl->import(surface.c_str(), 1.0) && qvxStl->getErrorCount() == 1 && qvxStl->getError(0) == 2,
          "parameterised surface file without OFF is error 2");
    std::remove(surface.c_str());
  }

  for (const Create create : {createBRep, createStep, createStl, createObj}) {
    // The STL and OBJ factories may be null at this point, because their lookups above skip only
    // the surface test and do not leave the function.
    if (create == nullptr) continue;
    std::unique_ptr<qvx::WImporter_Export> importer(create());
    check(!importer->import("/nonexistent/model", 1.0) && importer->getErrorCount() == 1 && importer->getError(0) == 1,
          "missing file is error 1");
    bool raised = false;
    try {
      // The one recorded error is at index 0, so index 1 is the first position past the end.
      importer->getError(1);
    } catch (const std::out_of_range& e) {
      // The wording is compared as well as the type. The range error of libstdc++'s own vector
      // reads differently, so the library has to supply this text itself.
      raised = std::strcmp(e.what(), "invalid vector subscript") == 0;
    }
    check(raised, "error code past the end raises out_of_range");
  }
}

// The four geometry file writers, created through their plain-name factories: each writes a box
// in millimetres.
void runFileWriters(const Factory& factory, void* library) {
  const auto box = factory.createBox({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1});
  // Each name serves as the symbol to look up and as the text of the checks, so a failure tells
  // which writer it was.
  for (const char* name : {"CreateBRepWriter", "CreateQvxBRepWriter", "CreateStepWriter", "CreateDxfWriter"}) {
    const auto create = find<qvx::FileWriter_Export* (*)()>(library, name);
    if (create == nullptr) continue;
    std::unique_ptr<qvx::FileWriter_Export> writer(create());
    writer->setUnit(4);
    // A null object is refused with 0 and the box gives 2, so the result is a code and not a yes
    // or no. The null must not stop the good object added after it.
    check(writer->addObject(nullptr, 1.0) == 0 && writer->addObject(box.get(), 1.0) == 2, name);
    const std::string path = "/tmp/qvx-host-writer-" + std::to_string(::getpid()) + ".out";
    check(writer->write(path.c_str()), name);
    // The four writers use the same path one after another, so each round removes its file before
    // the next writer starts.
    std::remove(path.c_str());
  }
}

// The factories of the snapping and conversion tools.
struct SnapTools {
  qvx::Snapper_Export* (*createSnapper)();
  qvx::WPolygonConverter_Export* (*createPolygonConverter)();
  qvx::WRealTimeSnapper_Export* (*createRealTimeSnapper)();
  qvx::SurfaceIntersector_Export* (*createSurfaceIntersector)();
};

// Two unit boxes 0.05 apart: a point and the first box snap onto the second.
void runSnapTools(const Factory& factory, const SnapTools& modelling) {
  const Vector z{0, 0, 1}, x{1, 0, 0};
  auto a = factory.createBox({0, 0, 0}, z, x, {1, 1, 1});
  auto b = factory.createBox({1.05, 0, 0}, z, x, {1, 1, 1});
  std::unique_ptr<qvx::Snapper_Export> snapper(modelling.createSnapper());
  double px = 0, py = 0, pz = 0;
  // The corner (1.05, 0, 0) lies about 0.054 from the point, within the reach of 0.1. Exact
  // equality is meant: snapping must return the corner's own coordinates, not a calculated
  // approximation.
  check(snapper->snapPoint(b.get(), 1.0, 0.02, 0.0, 0.1, px, py, pz) && px == 1.05 && py == 0.0 && pz == 0.0,
        "snapper point onto a corner");
  // Here the three outputs are a shift and no longer a position: the first box has to move 0.05
  // along x. This value comes from a subtraction, so it is compared with a tolerance.
  check(snapper->snapObjectToObject(a.get(), b.get(), 0.1, px, py, pz) && std::abs(px - 0.05) < 1e-12,
        "snapper object onto object");
  check(!snapper->findClosestPoint(nullptr, 0, 0, 0, px, py, pz), "snapper without an object");

  auto square = factory.createPolygonFromPoints({{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
  std::unique_ptr<qvx::WPolygonConverter_Export> converter(modelling.createPolygonConverter());
  check(converter->canConvert(square.get()) && !converter->canConvert(a.get()), "polygon converter test");
  std::unique_ptr<qvx::WPolygon_Export> polygon(converter->convert(square.get()));
  check(polygon != nullptr && std::abs(polygon->getArea() - 4) < 1e-9, "polygon converter result");
  std::unique_ptr<qvx::WObjectContainer_Export> corners(converter->convertToPoints(square.get()));
  // The square has four corners but the list has five points, so a caller that wants the plain
  // corners must expect one more.
  check(corners != nullptr && corners->size() == 5, "polygon converter corners");
  if (corners) corners->deleteAll();

  std::unique_ptr<qvx::WRealTimeSnapper_Export> realTime(modelling.createRealTimeSnapper());
  double depth = 0;
  // The view has to be set before snapping, which the order of the && chain ensures. The eye is at
  // height 5 above the middle of the box, looking down, so the top face at z = 1 is 4 away.
  check(realTime->isConfigured() == 0 && realTime->setView(0.5, 0.5, 5, 0, 0, -1, 0.1, 0.1, 1) &&
            realTime->snap(a.get(), depth, px, py, pz) == 22 && std::abs(depth - 4) < 1e-9,
        "real-time snapper onto a face");
  // The search box spans 0.2 to 0.8 in x and y and 0.5 to 1.5 in z. Its four upright edges each
  // pass through the top face of the box at z = 1, which gives the four points.
  std::unique_ptr<qvx::WObjectContainer_Export> crossings(
      realTime->findBoxEdgeCrossings(a.get(), 0.2, 0.2, 0.5, 0.8, 0.8, 1.5));
  check(crossings != nullptr && crossings->size() == 4, "real-time snapper box crossings");
  if (crossings) crossings->deleteAll();

  // The two boxes 0.05 apart share no edge.
  std::unique_ptr<qvx::SurfaceIntersector_Export> surfaces(modelling.createSurfaceIntersector());
  // intersect returns true although nothing is found: the return value reports that the work was
  // done, and the result count tells whether the objects meet.
  check(surfaces->intersect(a.get(), b.get()) && surfaces->getResultCount() == 0 && surfaces->getResult(0) == nullptr,
        "surface intersector apart");
}

// Two lines 0.1 apart: the selector finds them as one chain and the combiner joins them.
// The section, water and curve-cleaning tools through their plain factory names.
void runSectionAndCurveTools(const Factory& factory, void* library) {
  const auto createSimplifier = find<qvx::PolylinesSimplifier_Export* (*)()>(library, "CreatePolylinesSimplifier");
  const auto createSnapper = find<qvx::WArcsLinesSnapper_Export* (*)()>(library, "CreateWArcsLinesSnapper");
  const auto createOverlaps = find<qvx::CurveOverlapDetector_Export* (*)()>(library, "CreateCurveOverlapDetector");
  const auto createCleaner = find<qvx::CrossSectionCleaner_Export* (*)()>(library, "CreateCrossSectionCleaner");
  const auto createRedundant = find<qvx::CrossSectionRedundantInternalPolygonsFinder_Export* (*)()>(
      library, "CreateCrossSectionRedundantInternalPolygonsFinder");
  const auto createPlaneFinder =
      find<qvx::CrossSectionPlaneFinder_Export* (*)()>(library, "CreateCrossSectionPlaneFinder");
  const auto createWater = find<qvx::WaterVisualizer_Export* (*)()>(library, "CreateWaterVisualizer");
  const auto createAttached =
      find<qvx::AttachedToVolumeChecker_Export* (*)()>(library, "CreateAttachedToVolumeChecker");
  const auto createCentreLine = find<qvx::CenterLineExtractor_Export* (*)()>(library, "CreateCenterLineExtractor");
  const auto createDecomposer = find<qvx::Decomposer_Export* (*)()>(library, "CreateDecomposer");
  // The counter covers the whole program, so a failure in any earlier group also ends this one
  // here. With no failure so far, all the factories looked up above are known to be non-null and
  // are called without further tests.
  if (failed != 0) return;
  auto a = factory.createLine({0, 0, 0}, {2, 0, 0});
  // This line crosses the first one at (1, 0, 0), in the middle of both. The simplifier must
  // report the pair, while the overlap detector must not, since a single common point is no
  // overlap.
  auto b = factory.createLine({1, -1, 0}, {1, 1, 0});
  // The chain tools take poly-curves.
  auto chainA = factory.createPolyCurve({a.get()});
  auto chainB = factory.createPolyCurve({b.get()});
  check(chainA != nullptr && chainB != nullptr, "poly-curves for the chain tools");
  if (chainA == nullptr || chainB == nullptr) return;

  std::unique_ptr<qvx::PolylinesSimplifier_Export> simplifier(createSimplifier());
  simplifier->addPolyline(chainA.get());
  simplifier->addPolyline(chainB.get());
  simplifier->simplify(0.1);
  // Both start at 9, which is no valid index here, so the check below fails if no pair is reported
  // and the variables stay untouched.
  std::uint64_t first = 9, second = 9;
  if (simplifier->getNumberOfIntersectingPairs() == 1) simplifier->getIntersectingPair(0, first, second);
  check(simplifier->getNumberOfSimplifiedPolylines() == 2 && first == 0 && second == 1, "simplifier: crossing pair");
  try {
    simplifier->getSimplifiedPolyline(2);
    // Reached only when the call above does not throw. Together with the check in the handler this
    // makes sure that one of the two is counted.
    check(false, "simplifier: index past the end");
  } catch (const std::out_of_range&) {
    check(true, "simplifier: out_of_range across the boundary");
  }

  std::unique_ptr<qvx::WArcsLinesSnapper_Export> snapper(createSnapper());
  snapper->addReferenceCurve(a.get());
  snapper->addCurveToSnap(b.get());
  snapper->snap(0.01);
  std::unique_ptr<qvx::WGenericCurve> snapped(snapper->getResult(0));
  // There is one result, for the curve to be snapped; the reference curve yields none. An index
  // past the end gives null here, not an exception as in the simplifier.
  check(snapper->getNumberOfResults() == 1 && snapped != nullptr && snapper->getResult(1) == nullptr,
        "arcs-lines snapper results");

  std::unique_ptr<qvx::CurveOverlapDetector_Export> overlaps(createOverlaps());
  overlaps->addCurve(chainA.get());
  overlaps->addCurve(chainB.get());
  std::unique_ptr<qvx::WObjectContainer_Export> found(overlaps->detectOverlaps());
  check(found->size() == 0, "curve overlaps: crossing lines do not overlap");

  std::unique_ptr<qvx::CrossSectionCleaner_Export> cleaner(createCleaner());
  try {
    // The results may be read only after the cleaning step has run. Asking earlier is treated as a
    // misuse and raises std::logic_error.
    cleaner->getPolygonCount();
    check(false, "cleaner: read before clean");
  } catch (const std::logic_error&) {
    check(true, "cleaner: logic_error across the boundary");
  }
  std::unique_ptr<qvx::CrossSectionRedundantInternalPolygonsFinder_Export> redundant(createRedundant());
  // Without any input the search still succeeds and finds nothing, unlike the water tool below,
  // which returns false when it has no inputs.
  check(redundant->findRedundantPolygons() && redundant->getRedundantPolygonCount() == 0, "redundant polygons: none");
  std::unique_ptr<qvx::CrossSectionPlaneFinder_Export> planes(createPlaneFinder());
  planes->addObject(a.get());
  double m[12] = {};
  // A straight line lies in many planes, and the finder must still settle on one. Only its return
  // value is tested, not the twelve numbers.
  check(planes->findPlaneTransformation(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]),
        "plane finder: a straight line");
  std::unique_ptr<qvx::WaterVisualizer_Export> water(createWater());
  check(!water->compute() && water->getPatchCount() == 0, "water visualizer without inputs");
  std::unique_ptr<qvx::AttachedToVolumeChecker_Export> attached(createAttached());
  check(!attached->isAttached(a.get()), "attached checker without volumes");
  std::unique_ptr<qvx::CenterLineExtractor_Export> centreLine(createCentreLine());
  check(!centreLine->canExtract(a.get()), "centre line of a line");

  auto up = factory.createLine({2, 0, 0}, {2, 1, 0});
  // The chain runs along x to (2, 0, 0) and then turns up in y, so it splits into two pieces at
  // the corner. Being open, it has no outer boundary to return.
  auto corner = factory.createPolyCurve({a.get(), up.get()});
  std::unique_ptr<qvx::Decomposer_Export> decomposer(createDecomposer());
  std::unique_ptr<qvx::WObjectContainer_Export> pieces(decomposer->splitCurve(corner.get()));
  check(pieces->size() == 2 && decomposer->getOuterBoundary(corner.get()) == nullptr, "decomposer splits a chain");
  pieces->deleteAll();
}

// Two lines on the x axis leave a gap from 1 to 1.1. With a reach of 0.2 the selector links them
// into one chain, and what it says about the chain's start is then passed to the combiner, which
// joins them into one poly-curve.
void runDistantEdges(const Factory& factory, void* library) {
  const auto createSelector =
      find<qvx::WDistantEdgesSelectorUtil_Export* (*)()>(library, "CreateWDistantEdgesSelector");
  const auto createCombiner = find<qvx::WDistantEdgesCombiner_Export* (*)()>(library, "CreateWDistantEdgesCombiner");
  if (createSelector == nullptr || createCombiner == nullptr) return;
  auto a = factory.createLine({0, 0, 0}, {1, 0, 0});
  auto b = factory.createLine({1.1, 0, 0}, {2, 0, 0});
  std::unique_ptr<qvx::WDistantEdgesSelectorUtil_Export> selector(createSelector());
  check(selector->getChainSize() == 0, "distant edges selector starts empty");
  try {
    // There is no chain before the first selection, so asking for an index raises an error with a
    // fixed text, while asking for the size simply gives 0.
    selector->getChainIndex(0);
    check(false, "distant edges selector index before a query");
  } catch (const std::runtime_error& error) {
    check(std::strcmp(error.what(), "Edges selector is not constructed yet") == 0,
          "distant edges selector message before a query");
  }
  selector->addObject(a.get());
  selector->addObject(b.get());
  // The selection starts from the second line, yet the chain lists index 0 first. The indices are
  // the positions in which the objects were added.
  selector->selectChain(b.get(), 0.2);
  check(selector->getChainSize() == 2 && selector->getChainIndex(0) == 0 && selector->getChainIndex(1) == 1,
        "distant edges chain");
  // Both variables start with values that differ from the expected answer, 9 against 0 and false
  // against true, so the check proves that the call wrote to them.
  std::size_t start = 9;
  bool atFirst = false;
  selector->findChainStart(0.2, &start, &atFirst);
  check(start == 0 && atFirst, "distant edges chain start");
  std::unique_ptr<qvx::WDistantEdgesCombiner_Export> combiner(createCombiner());
  combiner->addObject(a.get());
  combiner->addObject(b.get());
  // The flag passed is the opposite of the selector's answer: the chain starts at the line's first
  // end, so false is given. A remaining count of 0 shows that both lines went into the result.
  std::unique_ptr<qvx::WPolyCurve> joined(combiner->combine(a.get(), !atFirst, 0.2));
  check(joined != nullptr && combiner->getRemainingCount() == 0, "distant edges combined");
}

}  // namespace host

// Returns 0 when no check failed, 1 when the library cannot be loaded or a check failed, and 2
// when the path is missing.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: %s path/to/libGeomBridge.so\n", argv[0]);
    return 2;
  }
  // RTLD_NOW resolves the library's undefined symbols at once, so an unmet dependency fails here
  // with a message and not in the middle of a test. RTLD_LOCAL keeps its names out of the global
  // scope; the host reaches them through this handle.
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  // The empty braces set all pointers to null before the lookups. The name strings below are the
  // only link between field and function: exchanging two of them would still compile.
  host::Api api{};
  api.createUnitVector = host::find<decltype(api.createUnitVector)>(library, "CreateWUnitVector");
  api.createPoint = host::find<decltype(api.createPoint)>(library, "CreateWPoint");
  api.createAPoint = host::find<decltype(api.createAPoint)>(library, "CreateWAPoint");
  api.createLine = host::find<decltype(api.createLine)>(library, "CreateWLine");
  api.createCircle = host::find<decltype(api.createCircle)>(library, "CreateWCircle");
  api.createGenericCurve = host::find<decltype(api.createGenericCurve)>(library, "CreateWGenericCurve");
  api.createPolyCurve = host::find<decltype(api.createPolyCurve)>(library, "CreateWPolyCurve");
  api.createPolyCurveSurface = host::find<decltype(api.createPolyCurveSurface)>(library, "CreateWPolyCurveSurface");
  api.createPolygon = host::find<decltype(api.createPolygon)>(library, "CreateWPolygon");
  api.createGenericShape = host::find<decltype(api.createGenericShape)>(library, "CreateWGenericShape");
  api.createCylinder = host::find<decltype(api.createCylinder)>(library, "CreateWCylinder");
  api.createCone = host::find<decltype(api.createCone)>(library, "CreateWCone");
  api.createSphere = host::find<decltype(api.createSphere)>(library, "CreateWSphere");
  api.createBox = host::find<decltype(api.createBox)>(library, "CreateWBox");
  api.fromString = host::find<decltype(api.fromString)>(library, "CreateObjectFromString");
  api.freeAndNil = host::find<decltype(api.freeAndNil)>(library, "FreeAndNilWObject");
  api.linear3D = host::find<decltype(api.linear3D)>(library, "GetDefaultToleranceLinear3D");
  api.linear2D = host::find<decltype(api.linear2D)>(library, "GetDefaultToleranceLinear2D");
  api.angular = host::find<decltype(api.angular)>(library, "GetDefaultToleranceAngular");
  api.minPointDistance = host::find<decltype(api.minPointDistance)>(library, "GetDefaultMinPointDistance");
  api.createContainer = host::find<decltype(api.createContainer)>(library, "CreateWObjectContainer");
  api.createCompare = host::find<decltype(api.createCompare)>(library, "CreateWObjectCompare");
  api.createPolyCurveQuery = host::find<decltype(api.createPolyCurveQuery)>(library, "CreateWPolyCurveQuery");
  host::Queries queries{};
  queries.createObjectQuery = host::find<decltype(queries.createObjectQuery)>(library, "CreateWObjectQuery");
  queries.createSoilLayerGenerator =
      host::find<decltype(queries.createSoilLayerGenerator)>(library, "CreateSoilLayerGenerator");
  queries.createCrossSection = host::find<decltype(queries.createCrossSection)>(library, "CreateCrossSection");
  queries.createPorePressureCalculator =
      host::find<decltype(queries.createPorePressureCalculator)>(library, "CreatePorePressureCalculator");
  queries.createSoilSurfaceChecker =
      host::find<decltype(queries.createSoilSurfaceChecker)>(library, "CreateSoilSurfaceChecker");
  queries.createCurveOnSurfaceChecker =
      host::find<decltype(queries.createCurveOnSurfaceChecker)>(library, "CreateCurveOnSurfaceChecker");
  queries.createFastRayIntersectorTool =
      host::find<decltype(queries.createFastRayIntersectorTool)>(library, "CreateFastRayIntersectorTool");
  queries.createEdgeRayIntersector =
      host::find<decltype(queries.createEdgeRayIntersector)>(library, "CreateEdgeRayIntersector");
  host::Modelling modelling{};
  modelling.createRevolver = host::find<decltype(modelling.createRevolver)>(library, "CreateRevolver");
  modelling.createRevolverPreviewHelper =
      host::find<decltype(modelling.createRevolverPreviewHelper)>(library, "CreateRevolverPreviewHelper");
  modelling.createLofter = host::find<decltype(modelling.createLofter)>(library, "CreateLofter");
  modelling.createSurfaceJoiner = host::find<decltype(modelling.createSurfaceJoiner)>(library, "CreateSurfaceJoiner");
  modelling.createCoreSweeper = host::find<decltype(modelling.createCoreSweeper)>(library, "CreateCoreSweeper");
  modelling.createSweeper = host::find<decltype(modelling.createSweeper)>(library, "CreateWSweeper");
  modelling.createShapesFromVerticesConstructor = host::find<decltype(modelling.createShapesFromVerticesConstructor)>(
      library, "CreateShapesFromVerticesConstructor");
  modelling.createNurbsCurveBuilder =
      host::find<decltype(modelling.createNurbsCurveBuilder)>(library, "CreateNurbsCurveBuilder");
  modelling.createHeightFieldToNurbs =
      host::find<decltype(modelling.createHeightFieldToNurbs)>(library, "CreateHeightFieldToNurbs");
  modelling.createPointsToNurbsSurface =
      host::find<decltype(modelling.createPointsToNurbsSurface)>(library, "CreatePointsToNurbsSurface");
  modelling.createHeightLevelGenerator =
      host::find<decltype(modelling.createHeightLevelGenerator)>(library, "CreateHeightLevelGenerator");
  modelling.createImprinter = host::find<decltype(modelling.createImprinter)>(library, "CreateImprinter");
  // These three belong to the Queries table begun above. They may be filled in late because no
  // group runs before all the lookups are finished.
  queries.createIntersector = host::find<decltype(queries.createIntersector)>(library, "CreateWIntersector");
  queries.createCombiner = host::find<decltype(queries.createCombiner)>(library, "CreateWCombiner");
  queries.createTriangleGroupBuilder =
      host::find<decltype(queries.createTriangleGroupBuilder)>(library, "CreateTriangleGroupBuilder");
  host::Utils utils{};
  // The decorated name includes the parameter types but not the return type. A changed parameter
  // list makes this lookup fail, whereas a changed return type would go unnoticed and has to be
  // kept in step by hand in Utils.
  utils.createEdge = host::find<decltype(utils.createEdge)>(library, "_ZN3qvx10ShapeUtils10createEdgeERK6gp_PntS3_");
  utils.tryCreateEdge =
      host::find<decltype(utils.tryCreateEdge)>(library, "_ZN3qvx10ShapeUtils13tryCreateEdgeERK6gp_PntS3_");
  utils.createWireFromPoints = host::find<decltype(utils.createWireFromPoints)>(
      library, "_ZN3qvx10ShapeUtils10createWireERKSt6vectorI6gp_PntSaIS2_EEb");
  utils.createCircleWire = host::find<decltype(utils.createCircleWire)>(
      library, "_ZN3qvx10ShapeUtils16createCircleWireERK6gp_PntRK6gp_Dird");
  // The remaining statics and the two assignment operators are looked up only.
  for (const char* name :
       {"_ZN3qvx10ShapeUtils10createEdgeERK13TopoDS_VertexS3_", "_ZN3qvx10ShapeUtils10createWireERK11TopoDS_Edge",
        "_ZN3qvx10ShapeUtils10createWireERKSt6vectorI11TopoDS_EdgeSaIS2_EE",
        "_ZN3qvx10ShapeUtils9sweepWireERK11TopoDS_WireS3_", "_ZN3qvx10ShapeUtilsaSERKS0_",
        "_ZN3qvx10ShapeUtilsaSEOS0_"})
    host::find<void*>(library, name);
  host::Factory factory{};
  factory.createPoint =
      host::find<decltype(factory.createPoint)>(library, "_ZN3qvx16StructureFactory11createPointEddd");
  factory.createLine =
      host::find<decltype(factory.createLine)>(library, "_ZN3qvx16StructureFactory10createLineERKSt6vectorIdSaIdEES5_");
  factory.createCircle = host::find<decltype(factory.createCircle)>(
      library, "_ZN3qvx16StructureFactory12createCircleERKSt6vectorIdSaIdEES5_S5_ddd");
  factory.createPolyCurve = host::find<decltype(factory.createPolyCurve)>(
      library, "_ZN3qvx16StructureFactory15createPolyCurveERKSt6vectorIPKNS_10WBaseCurveESaIS4_EE");
  // The two createPolygon overloads differ only in the parameter part of their names: a vector of
  // number vectors here and a vector of curve pointers in the next one.
  factory.createPolygonFromPoints = host::find<decltype(factory.createPolygonFromPoints)>(
      library, "_ZN3qvx16StructureFactory13createPolygonERKSt6vectorIS1_IdSaIdEESaIS3_EE");
  factory.createPolygonFromCurves = host::find<decltype(factory.createPolygonFromCurves)>(
      library, "_ZN3qvx16StructureFactory13createPolygonERKSt6vectorIPNS_10WBaseCurveESaIS3_EE");
  // The compiler joins the two adjacent literals into a single symbol name, so no comma may come
  // between them.
  factory.createPolyCurveSurface = host::find<decltype(factory.createPolyCurveSurface)>(
      library,
      "_ZN3qvx16StructureFactory22createPolyCurveSurfaceERKSt6vectorIPNS_10WBaseCurveESaIS3_EERKS1_IPNS_"
      "10WPolyCurveESaIS9_EE");
  factory.createBox = host::find<decltype(factory.createBox)>(
      library, "_ZN3qvx16StructureFactory9createBoxERKSt6vectorIdSaIdEES5_S5_S5_");
  factory.createCylinder = host::find<decltype(factory.createCylinder)>(
      library, "_ZN3qvx16StructureFactory14createCylinderERKSt6vectorIdSaIdEES5_S5_dd");
  factory.createCone = host::find<decltype(factory.createCone)>(
      library, "_ZN3qvx16StructureFactory10createConeERKSt6vectorIdSaIdEES5_S5_ddd");
  factory.createSphere = host::find<decltype(factory.createSphere)>(
      library, "_ZN3qvx16StructureFactory12createSphereERKSt6vectorIdSaIdEES5_S5_dddd");
  factory.createGenericshape = host::find<decltype(factory.createGenericshape)>(
      library, "_ZN3qvx16StructureFactory18createGenericshapeEPKNS_10WBaseShapeE");
  host::SnapTools snapTools{};
  snapTools.createSnapper = host::find<decltype(snapTools.createSnapper)>(library, "CreateSnapper");
  snapTools.createPolygonConverter =
      host::find<decltype(snapTools.createPolygonConverter)>(library, "CreateWPolygonConverter");
  snapTools.createRealTimeSnapper =
      host::find<decltype(snapTools.createRealTimeSnapper)>(library, "CreateWRealTimeSnapper");
  snapTools.createSurfaceIntersector =
      host::find<decltype(snapTools.createSurfaceIntersector)>(library, "CreateSurfaceIntersector");
  // The groups call most factories without testing the pointers, so they start only when no lookup
  // has failed. Otherwise the program goes straight on to the summary.
  if (host::failed == 0) {
    host::run(api);
    host::runFactory(api, factory);
    host::runTools(api, factory);
    host::runQueries(api, factory, queries);
    host::runModelling(api, factory, modelling);
    host::runShapeUtils(utils);
    host::runIntersector(factory, queries);
    host::runMesher(factory, library);
    host::runFileWriters(factory, library);
    host::runSnapTools(factory, snapTools);
    host::runCombiner(api, factory, queries);
    host::runDistantEdges(factory, library);
    host::runSectionAndCurveTools(factory, library);
    host::runImporters(api, library);
  }
  // Unloading has to come last. The code of the objects' virtual functions and destructors lies in
  // the library, and by now the groups have returned and their smart pointers are gone.
  dlclose(library);
  std::printf("%d passed, %d failed\n", host::passed, host::failed);
  return host::failed == 0 ? 0 : 1;
}
