// The sample boxes of the curve benchmarks: the box of a size (the smoke box of
// 48 elements, 6000 at full size, 1,005,000 with QVX_BENCH_HUGE=1) and its
// project, written once per size, route, name and curve points, removed at exit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::bench {

struct TCurveBox {
  std::int32_t NX, NY, NZ, Steps;
  std::int64_t Elements() const { return 6LL * NX * NY * NZ; }
};

inline TCurveBox CurveBoxOf(std::int64_t AElements) {
  if (AElements == 1005000) return {50, 50, 67, 100};
  if (AElements == 6000) return {10, 10, 10, 100};
  return {2, 2, 2, 10};
}

// Which nodes the written project keeps as curve points.
enum class TCurveBoxPoints { TopNode, TenSpread };

inline const std::string& KeptCurveBox(const TCurveBox& ABox, bool ADatabase, const std::string& AName,
                                       TCurveBoxPoints APoints = TCurveBoxPoints::TopNode) {
  struct TWritten {
    test::ScopedTempFolder Folder;
    std::string ProjectFile;
  };
  using TKey = std::tuple<std::int64_t, std::int32_t, bool, std::string, TCurveBoxPoints>;
  static std::map<TKey, std::unique_ptr<TWritten>> boxes;
  std::unique_ptr<TWritten>& box = boxes[{ABox.Elements(), ABox.Steps, ADatabase, AName, APoints}];
  if (box) return box->ProjectFile;
  box = std::make_unique<TWritten>();
  test::TSampleProjectSpec spec;
  spec.Kind = test::TSampleKind::skBox;
  spec.Box = {ABox.NX, ABox.NY, ABox.NZ};
  spec.Files = !ADatabase;
  spec.StepsInLastPhase = ABox.Steps - 3;
  const auto nodes = static_cast<std::int64_t>(spec.Box.NodeCount());
  if (APoints == TCurveBoxPoints::TopNode) spec.CurvePoints = {static_cast<std::int32_t>(nodes)};
  else
    for (std::int64_t i = 0; i < 10; ++i)
      spec.CurvePoints.push_back(static_cast<std::int32_t>(1 + i * (nodes - 1) / 9));
  box->ProjectFile = test::WriteSampleProject(box->Folder.Folder(), AName, spec);
  return box->ProjectFile;
}

}  // namespace qvx::bench
