/*
 * Checks the processor counts by building a small imitation of the sys tree in a temporary folder
 * and passing its root to ReadSystemProcessorInfo. The affinity mask still comes from the real
 * process, so the tree and the expected counts are both derived from that mask instead of being
 * fixed numbers. The other tests cover a root that does not exist and lowering a thread's
 * priority.
 */
#include "platform/os/ProcessorInfo.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace qvx {
namespace processor_info_test {

// Creates the parent folders first, and ends the text with a line break as sys files do.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text << "\n";
}

// A machine of one package with two cores of two hardware threads each, a shared
// L3, per-core L2 and split L1, and one NUMA node, restricted by the affinity mask.
TEST(ProcessorInfoTest, CountsTopologyOfAFakeSysTree) {
  const test::ScopedTempFolder folder;
  const std::filesystem::path root = folder.Folder();
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  int allowed = 0;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) ++allowed;
  // Describe every allowed CPU: CPUs 2k and 2k+1 are the two threads of core k.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    const auto base = root / "cpu" / ("cpu" + std::to_string(cpu));
    writeFile(base / "topology/physical_package_id", "0");
    writeFile(base / "topology/core_id", std::to_string(cpu / 2));
    // CPU 5 gives "4-5": integer division rounds down to the even CPU of the pair.
    const std::string pair = std::to_string(cpu / 2 * 2) + "-" + std::to_string(cpu / 2 * 2 + 1);
    writeFile(base / "cache/index0/level", "1");
    writeFile(base / "cache/index0/type", "Data");
    writeFile(base / "cache/index0/shared_cpu_list", pair);
    writeFile(base / "cache/index1/level", "1");
    writeFile(base / "cache/index1/type", "Instruction");
    writeFile(base / "cache/index1/shared_cpu_list", pair);
    writeFile(base / "cache/index2/level", "2");
    writeFile(base / "cache/index2/type", "Unified");
    writeFile(base / "cache/index2/shared_cpu_list", pair);
    writeFile(base / "cache/index3/level", "3");
    writeFile(base / "cache/index3/type", "Unified");
    // One list for every CPU described, so they all share a single L3.
    writeFile(base / "cache/index3/shared_cpu_list", "0-1023");
  }
  std::filesystem::create_directories(root / "node" / "node0");
  // A decoy: its name contains "node" but it must not be counted as one.
  std::filesystem::create_directories(root / "node" / "possible_not_a_node");

  const TSystemProcessorInfo info = ReadSystemProcessorInfo(root.string());
  int cores = 0;
  // A core counts if either of its threads is allowed. With CPUs 0, 1 and 2 allowed there are 2
  // cores, hence 4 L1 caches, 2 L2 and 1 L3.
  for (int k = 0; k < CPU_SETSIZE / 2; ++k)
    if (CPU_ISSET(2 * k, &set) || CPU_ISSET(2 * k + 1, &set)) ++cores;
  EXPECT_EQ(info.LogicalProcessorCount, allowed);
  EXPECT_EQ(info.ProcessorCoreCount, cores);
  EXPECT_EQ(info.ProcessorPackageCount, 1);
  // Data and instruction caches count separately, so there are two for each core.
  EXPECT_EQ(info.ProcessorL1CacheCount, 2 * cores);
  EXPECT_EQ(info.ProcessorL2CacheCount, cores);
  EXPECT_EQ(info.ProcessorL3CacheCount, 1);
  EXPECT_EQ(info.NumaNodeCount, 1);
}

TEST(ProcessorInfoTest, MissingTopologyCountsEachProcessorAlone) {
  const TSystemProcessorInfo info = ReadSystemProcessorInfo("/nonexistent-sys-root");
  EXPECT_GE(info.LogicalProcessorCount, 1);
  // Without topology files there is nothing to group by, so each processor is its own core, while
  // caches stay at 0 and one node is assumed.
  EXPECT_EQ(info.ProcessorCoreCount, info.LogicalProcessorCount);
  EXPECT_EQ(info.NumaNodeCount, 1);
  EXPECT_EQ(info.ProcessorL1CacheCount, 0);
}

TEST(ProcessorInfoTest, ThreadPriorityCanBeLoweredNotNecessarilyRaised) {
  bool lowered = false;
  // Done in a thread of its own, because an unprivileged thread may be unable to raise its
  // priority again and the later tests would run with the lowered one.
  std::thread([&] { lowered = SetCurrentThreadPriority(-1) && SetCurrentThreadPriority(-15); }).join();
  EXPECT_TRUE(lowered);
  EXPECT_GT(CurrentThreadId(), 0u);
}

}  // namespace processor_info_test
}  // namespace qvx
