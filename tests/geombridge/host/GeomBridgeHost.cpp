// A host program that knows GeomBridge only by its file name: it loads the library with dlopen,
// finds the exported functions by their plain names, and reaches every object through its exported
// interface (virtual calls only, as a host built without the library does).

#include "geombridge/Factories.h"

#include <Standard_Failure.hxx>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace host {

int passed = 0;
int failed = 0;

void check(bool condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

template <class Function>
Function find(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  check(symbol != nullptr, name);
  return reinterpret_cast<Function>(symbol);
}

struct Api {
  qvx::WUnitVector_Export* (*createUnitVector)();
  qvx::WPoint_Export* (*createPoint)();
  qvx::WAPoint_Export* (*createAPoint)();
  qvx::WLine_Export* (*createLine)();
  qvx::WCircle_Export* (*createCircle)();
  qvx::WGenericCurve_Export* (*createGenericCurve)();
  qvx::WPolyCurve_Export* (*createPolyCurve)();
  qvx::WObject_Export* (*fromString)(const char*);
  bool (*freeAndNil)(qvx::WObject_Export**);
  double (*linear3D)();
  double (*linear2D)();
  double (*angular)();
  double (*minPointDistance)();
};

// The text of an object through the buffer protocol of writeToString.
template <class Object>
std::string textOf(const Object* object) {
  int size = 0;
  object->writeToString(nullptr, size);
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
  int capacity = size;
  if (!object->writeToString(buffer.data(), capacity)) return {};
  return std::string(buffer.data());
}

void run(const Api& api) {
  check(api.linear3D() == 1e-7, "GetDefaultToleranceLinear3D");
  std::uint64_t bits = 0;
  const double linear2D = api.linear2D();
  std::memcpy(&bits, &linear2D, sizeof bits);
  check(bits == 0x3E112E0BE826D694ull, "GetDefaultToleranceLinear2D bit pattern");
  check(api.angular() == 1e-12 && api.minPointDistance() == 1e-5, "angular and point tolerances");

  // A line: create, define, write, read back, write again, free.
  qvx::WLine_Export* line = api.createLine();
  line->define(0, 0, 0, 3, 4, 0);
  check(line->getStatus() == 1 && std::abs(line->getLength() - 5.0) < 1e-12, "line defined");
  const std::string lineText = textOf(line);
  qvx::WObject_Export* lineCopy = api.fromString(lineText.c_str());
  check(lineCopy != nullptr && lineCopy->getObjectType() == 2 && lineCopy->getShapeKind() == 2, "line read back");
  if (lineCopy != nullptr)
    check(textOf(static_cast<qvx::WLine_Export*>(lineCopy)) == lineText, "line text identical after reading");
  qvx::WObject_Export* lineObject = line;
  check(api.freeAndNil(&lineObject) && lineObject == nullptr, "line freed");
  check(!api.freeAndNil(&lineObject), "second free refused");
  api.freeAndNil(&lineCopy);

  // A circle defined from value objects made by the library.
  qvx::WPoint_Export* origin = api.createPoint();
  origin->setCoordinates(1, 2, 3);
  qvx::WUnitVector_Export* direction = api.createUnitVector();
  direction->setCoordinates(0, 0, 2);
  qvx::WUnitVector_Export* xDirection = api.createUnitVector();
  qvx::WCircle_Export* circle = api.createCircle();
  circle->define(static_cast<qvx::WPoint*>(origin), static_cast<qvx::WUnitVector*>(direction),
                 static_cast<qvx::WUnitVector*>(xDirection), 2, 0, 3.141592653589793);
  check(circle->getStatus() == 1 && std::abs(circle->getLength() - 2 * 3.141592653589793) < 1e-9, "arc defined");
  const std::string circleText = textOf(circle);
  qvx::WObject_Export* circleCopy = api.fromString(circleText.c_str());
  check(circleCopy != nullptr && textOf(static_cast<qvx::WCircle_Export*>(circleCopy)) == circleText,
        "circle text round trip");
  delete origin;
  delete direction;
  delete xDirection;
  qvx::WObject_Export* circleObject = circle;
  api.freeAndNil(&circleObject);
  api.freeAndNil(&circleCopy);

  // A point read from text.
  qvx::WObject_Export* point = api.fromString("Version 1\nObjectType 1\nPoint 1.5 -2 3\n");
  check(point != nullptr && point->getObjectType() == 1, "point read from text");
  if (point != nullptr) {
    double x = 0, y = 0, z = 0;
    static_cast<qvx::WAPoint_Export*>(point)->getCoordinates(x, y, z);
    check(x == 1.5 && y == -2 && z == 3, "point coordinates");
  }
  api.freeAndNil(&point);

  // Empty objects of the other classes.
  qvx::WObject_Export* empties[] = {api.createAPoint(), api.createGenericCurve(), api.createPolyCurve()};
  for (qvx::WObject_Export*& object : empties) {
    check(object->isNull(), "new object is null");
    api.freeAndNil(&object);
  }
  check(api.fromString("Version 3\nObjectType 1\n") == nullptr, "unknown version refused");

  // An Open CASCADE exception raised inside the library reaches the host as itself.
  bool caught = false;
  try {
    api.fromString("Version 1\nObjectType 3\nStatus 0\n");
  } catch (const Standard_Failure& failure) {
    caught = std::strcmp(failure.GetMessageString(), "gp_Dir::CrossCross() - result vector has zero norm") == 0;
  }
  check(caught, "Standard_Failure caught across the library boundary");
}

}  // namespace host

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: %s path/to/libGeomBridge.so\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  host::Api api{};
  api.createUnitVector = host::find<decltype(api.createUnitVector)>(library, "CreateWUnitVector");
  api.createPoint = host::find<decltype(api.createPoint)>(library, "CreateWPoint");
  api.createAPoint = host::find<decltype(api.createAPoint)>(library, "CreateWAPoint");
  api.createLine = host::find<decltype(api.createLine)>(library, "CreateWLine");
  api.createCircle = host::find<decltype(api.createCircle)>(library, "CreateWCircle");
  api.createGenericCurve = host::find<decltype(api.createGenericCurve)>(library, "CreateWGenericCurve");
  api.createPolyCurve = host::find<decltype(api.createPolyCurve)>(library, "CreateWPolyCurve");
  api.fromString = host::find<decltype(api.fromString)>(library, "CreateObjectFromString");
  api.freeAndNil = host::find<decltype(api.freeAndNil)>(library, "FreeAndNilWObject");
  api.linear3D = host::find<decltype(api.linear3D)>(library, "GetDefaultToleranceLinear3D");
  api.linear2D = host::find<decltype(api.linear2D)>(library, "GetDefaultToleranceLinear2D");
  api.angular = host::find<decltype(api.angular)>(library, "GetDefaultToleranceAngular");
  api.minPointDistance = host::find<decltype(api.minPointDistance)>(library, "GetDefaultMinPointDistance");
  if (host::failed == 0) host::run(api);
  dlclose(library);
  std::printf("%d passed, %d failed\n", host::passed, host::failed);
  return host::failed == 0 ? 0 : 1;
}
