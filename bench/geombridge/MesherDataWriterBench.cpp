// Speed of the mesher input writer: adding 10^4 point objects, 10^3 curves and 100 faces and
// writing the file should take under 2 s; the time per added point should stay flat as the model
// grows (look-ups go through box hierarchies, never scans).

#include "geombridge/Factories.h"
#include "geombridge/MesherDataWriter.h"
#include "geombridge/Polygons.h"

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mesher_bench {

struct Model {
  std::vector<std::unique_ptr<qvx::WObject>> objects;
};

// Points on a grid above a 10 x 10 patch of unit squares, lines below it.
Model makeModel(int points, int curves, int faces) {
  Model model;
  for (int i = 0; i < points; ++i)
    model.objects.push_back(qvx::StructureFactory::createPoint(0.05 * (i % 200), 0.05 * (i / 200), 1.0 + (i % 3)));
  for (int i = 0; i < curves; ++i) {
    const double y = 0.01 * i;
    model.objects.push_back(qvx::StructureFactory::createLine({0, y, -1}, {1 + 0.001 * i, y, -1.5}));
  }
  for (int i = 0; i < faces; ++i) {
    const double x = i % 10, y = i / 10;
    model.objects.push_back(
        qvx::StructureFactory::createPolygon({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}));
  }
  return model;
}

std::string outputPath() {
  return (std::filesystem::temp_directory_path() / ("qvx-mesher-bench-" + std::to_string(::getpid()) + ".dat"))
      .string();
}

void writeModel(const Model& model, const std::string& path) {
  std::unique_ptr<qvx::MesherDataWriter_Export> writer(CreateMesherDataWriter());
  for (const auto& object : model.objects) writer->addObject(object.get(), 0.5);
  std::unique_ptr<qvx::InputMesherDataLink_Export> link(writer->write(path.c_str()));
  benchmark::DoNotOptimize(link.get());
}

// The goal's model: 10^4 points, 10^3 curves and 100 faces, added and written.
void BM_MesherDataWriter(benchmark::State& state) {
  const Model model = makeModel(10000, 1000, 100);
  const std::string path = outputPath();
  for (auto _ : state) writeModel(model, path);
  std::remove(path.c_str());
}
// Goal of BM_MesherDataWriter: the file written under 2 s.
BENCHMARK(BM_MesherDataWriter)->Unit(benchmark::kMillisecond);

// Adding n point objects: the time per point should not grow with n.
void BM_MesherDataWriterAddPoints(benchmark::State& state) {
  const Model model = makeModel(static_cast<int>(state.range(0)), 0, 0);
  for (auto _ : state) {
    std::unique_ptr<qvx::MesherDataWriter_Export> writer(CreateMesherDataWriter());
    for (const auto& object : model.objects) writer->addObject(object.get(), 0.5);
    benchmark::DoNotOptimize(writer.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Goal of BM_MesherDataWriterAddPoints: the time per added point flat as the model grows.
BENCHMARK(BM_MesherDataWriterAddPoints)
    ->ArgsProduct({geombridge_bench::SizeArgs({1000}, {1000, 10000, 100000})})
    ->Unit(benchmark::kMillisecond);

}  // namespace mesher_bench
