// Speed of the text form: writing and rebuilding curves and shapes from their text.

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
BENCHMARK(LineTextRoundTrip);

void BoxBRepTextRoundTrip(benchmark::State& state) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  for (auto _ : state) {
    TopoDS_Shape read;
    benchmark::DoNotOptimize(qvx::readBRepText(qvx::writeBRepText(box), read));
  }
}
BENCHMARK(BoxBRepTextRoundTrip);

}  // namespace geombridge_bench
