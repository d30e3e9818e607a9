// The positions of a soil element list: kept as runs of elements lying one
// after another or as a pointer each, they answer what a plain array of
// pointers given the same changes answers; the lists of a mesh made in bulk
// and of its clusters keep runs and take no memory per element.
#include "model/datamodel/SoilElemPositions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CountingAllocator.h"

namespace qvx {
namespace soil_elem_positions_test {

// An element address of a block of elements of 96 bytes (never read).
TSoilElem* At(std::uintptr_t ABlock, std::size_t AIndex) {
  return reinterpret_cast<TSoilElem*>(0x100000 * (ABlock + 1) + 96 * AIndex);
}

void ExpectSame(const TSoilElemPositions& APositions, const std::vector<TSoilElem*>& AExpected) {
  ASSERT_EQ(APositions.size(), AExpected.size());
  for (std::size_t i = 0; i < AExpected.size(); ++i) ASSERT_EQ(APositions[i], AExpected[i]) << i;
  std::vector<TSoilElem*> iterated(APositions.begin(), APositions.end());
  EXPECT_EQ(iterated, AExpected);
  std::unordered_map<const TSoilElem*, std::int64_t> first;
  for (std::size_t i = 0; i < AExpected.size(); ++i) first.emplace(AExpected[i], static_cast<std::int64_t>(i));
  for (const auto& [element, at] : first) ASSERT_EQ(APositions.IndexOf(element), at);
  EXPECT_EQ(APositions.IndexOf(At(99, 0)), -1);
}

TEST(SoilElemPositions, RunsAnswerWhatAPointerPerPositionAnswersThroughEveryChange) {
  std::mt19937 random(20240517);
  for (int round = 0; round < 40; ++round) {
    TSoilElemPositions positions;
    std::vector<TSoilElem*> expected;
    std::size_t next = 0;
    for (int step = 0; step < 60; ++step) {
      switch (random() % 9) {
        case 0:
        case 1: {  // the element after the last one made
          positions.push_back(At(0, next));
          expected.push_back(At(0, next++));
          break;
        }
        case 2: {  // an element of another block, or the same one again
          TSoilElem* element = random() % 2       ? At(1 + random() % 3, random() % 50)
                               : expected.empty() ? nullptr
                                                  : expected.back();
          positions.push_back(element);
          expected.push_back(element);
          break;
        }
        case 3: {  // a block made in one go, at its kind's size or another distance
          const std::size_t count = 1 + random() % 20, stride = random() % 4 ? 96 : 48;
          positions.AppendRun(At(0, next), stride, count);
          for (std::size_t i = 0; i < count; ++i)
            expected.push_back(
                reinterpret_cast<TSoilElem*>(reinterpret_cast<std::uintptr_t>(At(0, next)) + i * stride));
          next += count;
          break;
        }
        case 4: {  // a stretch of another list, kept as runs or not
          TSoilElemPositions source;
          std::vector<TSoilElem*> sourceExpected;
          source.AppendRun(At(2, 0), 96, 30);
          if (random() % 2) source.Set(random() % 30, At(3, 7));
          for (std::size_t i = 0; i < 30; ++i) sourceExpected.push_back(source[i]);
          const std::size_t from = random() % 30, count = random() % (31 - from);
          positions.AppendFrom(source, from, count);
          expected.insert(expected.end(), sourceExpected.begin() + static_cast<std::ptrdiff_t>(from),
                          sourceExpected.begin() + static_cast<std::ptrdiff_t>(from + count));
          break;
        }
        case 5: {  // a position given another element, or the one it holds
          if (expected.empty()) break;
          const std::size_t at = random() % expected.size();
          TSoilElem* element = random() % 2 ? expected[at] : At(1, random() % 50);
          positions.Set(at, element);
          expected[at] = element;
          break;
        }
        case 6: {  // the last position removed, or one before it
          if (expected.empty()) break;
          const std::size_t at = random() % 3 ? expected.size() - 1 : random() % expected.size();
          positions.Erase(at);
          expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        }
        case 7: {  // shortened, or lengthened by empty positions
          const std::size_t count = random() % 2 ? random() % (expected.size() + 1) : expected.size() + random() % 3;
          positions.Resize(count);
          expected.resize(count, nullptr);
          break;
        }
        default: {
          if (random() % 8 == 0) {
            positions.Clear();
            expected.clear();
          }
          break;
        }
      }
      ExpectSame(positions, expected);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(SoilElemPositions, ElementsOneAfterAnotherStayRunsWhatBreaksThemIsWrittenOut) {
  TSoilElemPositions positions;
  for (std::size_t i = 0; i < 1000; ++i) positions.push_back(At(0, i));
  positions.AppendRun(At(0, 1000), 96, 500);
  positions.AppendRun(At(1, 0), 96, 500);
  positions.Erase(1999);
  positions.Resize(1800);
  positions.Set(5, At(0, 5));
  EXPECT_TRUE(positions.KeptAsRuns());
  TSoilElemPositions stretch;
  stretch.AppendFrom(positions, 900, 700);
  EXPECT_TRUE(stretch.KeptAsRuns());
  EXPECT_EQ(stretch[0], At(0, 900));
  EXPECT_EQ(stretch[699], At(1, 99));
  EXPECT_EQ(stretch.IndexOf(At(1, 0)), 600);
  // Each of these breaks the pattern once.
  for (int change = 0; change < 4; ++change) {
    TSoilElemPositions copy;
    copy.AppendFrom(positions, 0, positions.size());
    std::vector<TSoilElem*> expected(copy.begin(), copy.end());
    switch (change) {
      case 0:
        copy.Set(7, At(2, 0));
        expected[7] = At(2, 0);
        break;
      case 1:
        copy.Erase(3);
        expected.erase(expected.begin() + 3);
        break;
      case 2:
        copy.push_back(nullptr);
        expected.push_back(nullptr);
        break;
      default:
        for (std::size_t i = 0; i < 100; ++i) copy.push_back(At(3, 7 * i * i));
        for (std::size_t i = 0; i < 100; ++i) expected.push_back(At(3, 7 * i * i));
        break;
    }
    EXPECT_FALSE(copy.KeptAsRuns()) << change;
    ExpectSame(copy, expected);
  }
}

// The element list of a mesh made in bulk and its cluster's list of a stretch
// of it keep their positions as runs: appending a stretch of any length takes
// a few bytes.
TEST(SoilElemList, ListsOfElementsMadeInBulkTakeNoMemoryPerElement) {
  const auto appended = [](std::size_t ACount) -> std::uint64_t {
    TSoilElemList mesh;
    const auto count = static_cast<std::int32_t>(ACount);
    mesh.MakeAppended<TSoilElem3DTetra>(count / 2, 1, {}, nullptr);
    mesh.MakeAppended<TSoilElem3DTetra>(count - count / 2, count / 2 + 1, {}, nullptr);
    TSoilElemList cluster(false);
    test::counting_allocator::StartCounting();
    cluster.AppendFrom(mesh, 0, count);
    test::counting_allocator::StopCounting();
    EXPECT_EQ(cluster.Count(), count);
    for (std::int32_t i = 0; i < count; i += 997) {
      EXPECT_EQ(cluster.Items(i), mesh.Items(i));
      EXPECT_EQ(cluster.Get(TSoilElemGlobalID::CreateFromOneBasedIndex(i + 1)), mesh.Items(i));
      EXPECT_EQ(cluster.IndexOf(mesh.Items(i)), i);
    }
    return static_cast<std::uint64_t>(std::max<std::int64_t>(test::counting_allocator::RetainedBytes(), 1));
  };
  // A pointer each would take 8 bytes an element: 80 KB and 640 KB.
  for (const std::size_t count : {10000, 80000}) EXPECT_LT(appended(count), 1024u) << count;
}

}  // namespace soil_elem_positions_test
}  // namespace qvx
