/*
 * Checks how memory figures are derived from proc text, then from the running system. The first
 * tests feed fixed text to ProcKilobyteField and MemoryStatusFromProc, so their results are exact
 * on whatever machine runs them. The last two query the live process and can assert only bounds
 * and growth.
 */
#include "platform/os/MemoryStatus.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

using namespace qvx;

namespace memory_status_test {

// Committed_AS is above CommitLimit on purpose, to reach the overdrawn case under strict
// accounting.
constexpr std::string_view kMemInfo =
    "MemTotal:       16000000 kB\n"
    "MemFree:         1000000 kB\n"
    "MemAvailable:    4000000 kB\n"
    "Buffers:          100000 kB\n"
    "SwapTotal:       2000000 kB\n"
    "SwapFree:        1500000 kB\n"
    "CommitLimit:    10000000 kB\n"
    "Committed_AS:   12000000 kB\n"
    "HugePages_Total:       3\n";

constexpr std::int64_t KiB = 1024;

}  // namespace memory_status_test

using namespace memory_status_test;

TEST(MemoryStatus, ProcFieldsAreReadInBytes) {
  EXPECT_EQ(ProcKilobyteField(kMemInfo, "MemTotal"), 16000000 * KiB);
  EXPECT_EQ(ProcKilobyteField(kMemInfo, "SwapFree"), 1500000 * KiB);
  EXPECT_EQ(ProcKilobyteField(kMemInfo, "HugePages_Total"), 3);  // a count, not kilobytes
  EXPECT_EQ(ProcKilobyteField(kMemInfo, "Mem"), -1);             // names match whole
  EXPECT_EQ(ProcKilobyteField(kMemInfo, "Missing"), -1);
}

TEST(MemoryStatus, StatusFromProcTexts) {
  // The arguments are the meminfo text, the process status text, the overcommit mode (2 is strict)
  // and the address space size in bytes.
  const auto heuristic = MemoryStatusFromProc(kMemInfo, "Name: x\nVmSize:   1000 kB\n", 0, 1000000 * KiB);
  EXPECT_EQ(heuristic.TotalPhysical, 16000000 * KiB);
  EXPECT_EQ(heuristic.AvailablePhysical, 4000000 * KiB);
  // The share not available: (16000000 - 4000000) / 16000000 is 75 percent.
  EXPECT_EQ(heuristic.MemoryLoad, 75);
  // Without strict commit accounting: physical memory plus swap.
  EXPECT_EQ(heuristic.TotalPageFile, 18000000 * KiB);
  // Available memory plus free swap: 4000000 + 1500000 kB.
  EXPECT_EQ(heuristic.AvailablePageFile, 5500000 * KiB);
  EXPECT_EQ(heuristic.TotalVirtual, 1000000 * KiB);
  // The address space less VmSize: 1000000 - 1000 kB.
  EXPECT_EQ(heuristic.AvailableVirtual, 999000 * KiB);

  // Strict accounting: the commit limit, and nothing left when it is overdrawn.
  const auto strict = MemoryStatusFromProc(kMemInfo, "", 2, 1000 * KiB);
  EXPECT_EQ(strict.TotalPageFile, 10000000 * KiB);
  // 10000000 - 12000000 kB would be negative, so it is held at 0.
  EXPECT_EQ(strict.AvailablePageFile, 0);
  EXPECT_EQ(strict.AvailableVirtual, 1000 * KiB);

  // Kernels without MemAvailable: free plus buffers plus cache.
  const auto old = MemoryStatusFromProc("MemTotal: 100 kB\nMemFree: 10 kB\nBuffers: 5 kB\nCached: 5 kB\n", "", 0, 0);
  EXPECT_EQ(old.AvailablePhysical, 20 * KiB);
  EXPECT_EQ(old.MemoryLoad, 80);

  // With no MemTotal the load must come out as 0, not as a division by zero.
  const auto empty = MemoryStatusFromProc("", "", 0, 0);
  EXPECT_EQ(empty.MemoryLoad, 0);
  EXPECT_EQ(empty.TotalPhysical, 0);
}

TEST(MemoryStatus, TheRunningSystem) {
  const auto s = QuerySystemMemoryStatus();
  EXPECT_GT(s.TotalPhysical, 0);
  EXPECT_GT(s.AvailablePhysical, 0);
  EXPECT_LE(s.AvailablePhysical, s.TotalPhysical);
  EXPECT_GE(s.MemoryLoad, 0);
  EXPECT_LE(s.MemoryLoad, 100);
  EXPECT_GE(s.TotalPageFile, s.AvailablePageFile);
  EXPECT_GT(s.TotalVirtual, 0);
  EXPECT_LE(s.AvailableVirtual, s.TotalVirtual);
}

TEST(MemoryStatus, PrivateBytesGrowWithTouchedMemory) {
  const std::int64_t before = QueryProcessPrivateBytes();
  ASSERT_GT(before, 0);
  constexpr std::size_t size = 64 << 20;
  std::unique_ptr<char[]> block(new char[size]);
  // Fresh pages count as used only once written, so the whole block is filled before the second
  // reading.
  std::memset(block.get(), 1, size);
  const std::int64_t after = QueryProcessPrivateBytes();
  // Half the block, 32 MiB, leaves room for other memory being given back between the readings.
  EXPECT_GE(after - before, static_cast<std::int64_t>(size / 2));
  EXPECT_EQ(block[size - 1], 1);
}
