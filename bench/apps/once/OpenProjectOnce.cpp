// open-project-once ROUTE PROJECT_FILE: the open that BM_OpenProject measures,
// in a process of its own, so that each open starts from a program that has
// opened nothing yet (as a user's does) and keeps nothing of the one before.
// ROUTE is "files" or "database". The project is opened headless and its
// first step loaded with the displacements at the nodes and the stress points
// and the effective stresses at the stress points. On success it prints one
// line and exits with 0:
//
//   seconds=S elements=N before=B opened=O peak=P
//
// S the wall-clock seconds of the open and the step's load, N the soil
// elements loaded, B the resident bytes before the open, O the high-water
// mark of resident bytes after the open (before the stresses), P the
// high-water mark at the end. Any failure is one line on the error output and
// the exit code 1.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "apps/headless/HeadlessProject.h"
#include "apps/units/Units.h"
#include "bench/projectdb/ProcessMemory.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "platform/os/LargePages.h"

namespace {

using namespace qvx;

int Fail(const std::string& AProblem) {
  std::fprintf(stderr, "%s\n", AProblem.c_str());
  return 1;
}

int Run(int argc, char** argv) {
  if (argc != 3) return Fail("usage: open-project-once files|database PROJECT_FILE");
  const std::string routeName = argv[1];
  if (routeName != "files" && routeName != "database") return Fail("unknown route: " + routeName);
  const TProjectRoute route = routeName == "files" ? TProjectRoute::prFiles : TProjectRoute::prDatabase;
  initializeUnits();
  constexpr TContourType Step[] = {TContourType::ctUtot, TContourType::ctSPUtot, TContourType::ctSigxxE};
  const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  THeadlessOpenResult opened = OpenProjectHeadless(argv[2], route);
  const std::int64_t afterOpen = bench::ProcessStatusBytes("VmHWM:");
  if (!opened.Loaded) return Fail("the project did not open: " + opened.Problems);
  opened.Manager->PrepareResultData(Step);
  const auto end = std::chrono::steady_clock::now();
  const std::int64_t peak = bench::ProcessStatusBytes("VmHWM:");
  const double seconds = std::chrono::duration<double>(end - start).count();
  std::printf("seconds=%.6f elements=%lld before=%lld opened=%lld peak=%lld\n", seconds,
              static_cast<long long>(opened.Manager->DataModel()->SoilElementList().Count()),
              static_cast<long long>(before), static_cast<long long>(afterOpen), static_cast<long long>(peak));
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  UseLargePagesForTheHeap();
  MapLargeHeapBlocksAlways();
  InitializeProcessorCounter();
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(std::string("the open failed: ") + e.what());
  }
}
