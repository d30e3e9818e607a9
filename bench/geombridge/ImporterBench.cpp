// Speed of the importers. A STEP file of 1000 solids (about 15 MB) is imported whole (read,
// transferred, converted into objects) beside a bare read of the same file by Open CASCADE's STEP
// reader; the import should take at most 1.5 times the bare read. BRep imports of 250 to 1000
// solids show that the conversion grows linearly with the shape count. The DXF reader should take
// at least 100000 LINE entities per second.

#include "geombridge/DxfControl.h"
#include "geombridge/Importer.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/WObject.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include "BenchSizes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace importer_bench {

// 1,000 solids and 10^5 lines at full size; 20 and 2,000 at smoke size.
const int StepSolids = geombridge_bench::SmokeOr(20, 1000);
const int DxfLines = geombridge_bench::SmokeOr(2000, 100000);

void quietKernel() {
  static const bool quiet = [] {
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    return true;
  }();
  (void)quiet;
}

// A compound of boxes and cylinders on a grid, 1 m apart, each about half a metre across.
TopoDS_Compound solids(int count) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (int i = 0; i < count; ++i) {
    const gp_Pnt corner(i % 32, (i / 32) % 32, i / 1024);
    if (i % 2 == 0) builder.Add(compound, BRepPrimAPI_MakeBox(corner, 0.5, 0.4, 0.3).Shape());
    else builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(corner, gp::DZ()), 0.25, 0.5).Shape());
  }
  return compound;
}

// Files written once per process, removed at its end.
class Files {
public:
  ~Files() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::string path(const std::string& name) { return (folder / name).string(); }

private:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qvx-importer-bench-" + std::to_string(::getpid()));
  bool made = std::filesystem::create_directories(folder);
};

Files& files() {
  static Files instance;
  return instance;
}

const std::string& stepFile() {
  static const std::string path = [] {
    quietKernel();
    const std::string file = files().path("solids.step");
    const std::lock_guard<std::mutex> lock(qvx::stepUnitSettingsLock());
    const STEPControl_Writer first;
    Interface_Static::SetCVal("xstep.cascade.unit", "M");
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPControl_Writer writer;
    writer.Transfer(solids(StepSolids), STEPControl_AsIs);
    writer.Write(file.c_str());
    return file;
  }();
  return path;
}

const std::string& brepFile(int count) {
  static std::map<int, std::string> paths;
  auto found = paths.find(count);
  if (found != paths.end()) return found->second;
  const std::string file = files().path("solids-" + std::to_string(count) + ".brep");
  BRepTools::Write(solids(count), file.c_str());
  return paths.emplace(count, file).first->second;
}

const std::string& dxfFile() {
  static const std::string path = [] {
    const std::string file = files().path("lines.dxf");
    std::ofstream out(file);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < DxfLines; ++i)
      out << "0\nLINE\n8\n0\n10\n" << i << "\n20\n0\n30\n0\n11\n" << i << "\n21\n1\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
    return file;
  }();
  return path;
}

// Imports the file and frees what was made; the object count.
std::size_t importOnce(qvx::WImporter_Export* (*create)(), const std::string& path) {
  std::unique_ptr<qvx::WImporter_Export> importer(create());
  importer->import(path.c_str(), 1.0);
  const std::size_t count = importer->getObjectCount();
  for (std::size_t i = 0; i < count; ++i) std::unique_ptr<qvx::WObject_Export> object(importer->getObject(i));
  return count;
}

void BM_StepBareRead(benchmark::State& state) {
  const std::string& path = stepFile();
  for (auto _ : state) {
    const std::lock_guard<std::mutex> lock(qvx::stepUnitSettingsLock());
    STEPControl_Reader reader;
    reader.ReadFile(path.c_str());
    reader.SetSystemLengthUnit(1000.0);
    reader.TransferRoots();
    benchmark::DoNotOptimize(reader.OneShape());
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
// Goal of BM_StepBareRead: no goal (the yardstick of BM_StepImport).
BENCHMARK(BM_StepBareRead)->Unit(benchmark::kSecond)->Iterations(1)->Apply(geombridge_bench::OnceAtFullSize);

void BM_StepImport(benchmark::State& state) {
  const std::string& path = stepFile();
  std::size_t objects = 0;
  for (auto _ : state) objects = importOnce(CreateWImporterSTEP, path);
  state.counters["objects"] = static_cast<double>(objects);
}
// Goal of BM_StepImport: at most 1.5 times BM_StepBareRead.
BENCHMARK(BM_StepImport)->Unit(benchmark::kSecond)->Iterations(1)->Apply(geombridge_bench::OnceAtFullSize);

void BM_BRepImport(benchmark::State& state) {
  quietKernel();
  const std::string& path = brepFile(static_cast<int>(state.range(0)));
  std::size_t objects = 0;
  for (auto _ : state) objects = importOnce(CreateWImporterBRep, path);
  state.counters["objects"] = static_cast<double>(objects);
  state.SetComplexityN(state.range(0));
}
// Goal of BM_BRepImport: no goal (the conversion grows linearly with the shape count).
BENCHMARK(BM_BRepImport)
    ->ArgsProduct({geombridge_bench::SizeArgs({10, 20}, {250, 500, 1000})})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DxfReaderLines(benchmark::State& state) {
  const std::string& path = dxfFile();
  for (auto _ : state) {
    qvx::DxfControl_Reader reader;
    reader.ReadFile(path.c_str());
    reader.TransferRoots();
    benchmark::DoNotOptimize(reader.OneShape());
  }
  state.SetItemsProcessed(state.iterations() * DxfLines);
}
// Goal of BM_DxfReaderLines: at least 10^5 LINE entities per second (items_per_second).
BENCHMARK(BM_DxfReaderLines)->Unit(benchmark::kMillisecond);

}  // namespace importer_bench
