// The main of the benchmark programs that reach the task controller: the
// processor counts are read from the machine before any benchmark runs, as the
// program does when its units start, so that the threaded loops of benchmarks
// that start no units are split over the processors rather than run in one
// part. The number of parts goes into the report's context as "loop_parts".
// Like the program, benchmarks run with the C library's heap in huge pages
// (the process starts itself again for that first; see LargePages.h).
#include <benchmark/benchmark.h>

#include <string>

#include "core/ProcessorCounter.h"
#include "platform/os/LargePages.h"

int main(int argc, char** argv) {
  qvx::UseLargePagesForTheHeap();
  qvx::InitializeProcessorCounter();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("loop_parts", std::to_string(qvx::LogicalProcessorCount.load()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
