// Speed of the text form (writing and rebuilding curves and shapes from their text) and of
// building shape objects: every parameter change of a primitive rebuilds solid, mesh and faces.

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/TextForm.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace geombridge_bench {

std::string textOf(const qvx::WLine& line) {
  int size = 0;
  line.writeToString(nullptr, size);
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  line.writeToString(buffer.data(), size);
  return buffer.data();
}

void LineTextRoundTrip(benchmark::State& state) {
  std::unique_ptr<qvx::WLine> line(qvx::createWLineFromPoints(0, 0, 0, 1, 2, 3));
  for (auto _ : state) {
    const std::string text = textOf(*line);
    qvx::WObject_Export* copy = CreateObjectFromString(text.c_str());
    benchmark::DoNotOptimize(copy);
    FreeAndNilWObject(&copy);
  }
}
// Goal of LineTextRoundTrip: no goal.
BENCHMARK(LineTextRoundTrip);

void BoxBRepTextRoundTrip(benchmark::State& state) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  for (auto _ : state) {
    TopoDS_Shape read;
    benchmark::DoNotOptimize(qvx::readBRepText(qvx::writeBRepText(box), read));
  }
}
// Goal of BoxBRepTextRoundTrip: no goal.
BENCHMARK(BoxBRepTextRoundTrip);

// One setter of a cylinder: a new solid, its triangulation, faces, loops and the mesh view.
void CylinderRebuild(benchmark::State& state) {
  std::unique_ptr<qvx::WCylinder> cylinder(qvx::createWCylinderFromParameters(
      qvx::WPoint(0, 0, 0), qvx::WUnitVector(0, 0, 1), qvx::WUnitVector(1, 0, 0), 1, 2));
  double height = 2;
  for (auto _ : state) {
    height = height == 2 ? 3 : 2;
    cylinder->setHeight(height);
    benchmark::DoNotOptimize(cylinder->getMesh()->getPointCount());
  }
}
// Goal of CylinderRebuild: no goal.
BENCHMARK(CylinderRebuild);

void SphereTextRoundTrip(benchmark::State& state) {
  std::unique_ptr<qvx::WSphere> sphere(qvx::createWSphereFromParameters(qvx::WPoint(0, 0, 0), qvx::WUnitVector(0, 0, 1),
                                                                        qvx::WUnitVector(1, 0, 0), 1, 6.283185307179586,
                                                                        -1.5707963267948966, 1.5707963267948966));
  int size = 0;
  sphere->writeToString(nullptr, size);
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  sphere->writeToString(buffer.data(), size);
  for (auto _ : state) {
    qvx::WObject_Export* copy = CreateObjectFromString(buffer.data());
    benchmark::DoNotOptimize(copy);
    FreeAndNilWObject(&copy);
  }
}
// Goal of SphereTextRoundTrip: no goal.
BENCHMARK(SphereTextRoundTrip);

}  // namespace geombridge_bench
