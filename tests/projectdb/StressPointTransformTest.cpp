#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/InterpolationFactors.h"
#include "projectdb/StressPointTransform.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedFEToolboxLibrary.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using qvx::test::MessageOf;
using qvx::test::ScopedFEToolboxLibrary;

namespace stress_point_transform_test {

// The id and the name are fixed because the tests vary only the element type and the method.
TFMOMeshComponentType ComponentType(TMeshElementType AType, TIntegrationMethodType AMethod) {
  return TFMOMeshComponentType(1, "components", AType, AMethod);
}

// The number of interpolations the stand-in library has made so far.
int FakeTransformCalls() {
  // RTLD_NOLOAD gives a handle only if the library is already loaded, so asking for the count
  // never loads a fresh copy. The handle still adds a reference, which dlclose gives back below.
  // Without the library or the symbol the result is -1, which no real count can be.
  void* library = dlopen(QVX_TEST_FAKE_QUADRIX, RTLD_NOW | RTLD_NOLOAD);
  if (!library) return -1;
  const auto calls = reinterpret_cast<int (*)()>(dlsym(library, "fakeQuadrixTransformCalls"));
  const int result = calls ? calls() : -1;
  dlclose(library);
  return result;
}

}  // namespace stress_point_transform_test

using namespace stress_point_transform_test;

TEST(InterpolationFactors, StressPointsNeedEqualLengths) {
  TInterpolationFactors factors;
  // Five times 0.2 is 1, so the length is the only ground for refusing the second vector.
  const std::vector<double> six(6, 1.0 / 6), five(5, 0.2);
  factors.AddStressPoint(six);
  factors.AddStressPoint(six);
  EXPECT_EQ(MessageOf([&] { factors.AddStressPoint(five); }),
            "Invalid setup- All stress points must have an equal amount of node contributions");
  EXPECT_EQ(factors.NodeCount(), 6u);
  EXPECT_EQ(factors.StressPointCount(), 2u);
  // Node first, then stress point, both from 0: with 6 nodes and 2 points, (5, 1) is the last
  // valid pair.
  EXPECT_DOUBLE_EQ(factors.GetFactor(5, 1), 1.0 / 6);
  EXPECT_THROW(factors.GetFactor(6, 0), ERangeError);
  EXPECT_THROW(factors.GetFactor(0, 2), ERangeError);
}

TEST(InterpolationFactors, WeightsMustSumToOne) {
  TInterpolationFactors factors;
  // The two sums, 5e-9 and 2e-8 above 1, enclose the tolerance: the first is rounding, the second
  // an error.
  factors.AddStressPoint(std::vector<double>{0.5, 0.5 + 5e-9});
  EXPECT_EQ(MessageOf([&] {
              factors.AddStressPoint(std::vector<double>{0.5, 0.5 + 2e-8});
            }),
            "Invalid setup- Node contribution count summed is not 1.0");
  // Comparisons with NaN are false, so a check that only asks whether the deviation is too large
  // would let this sum through.
  EXPECT_THROW(factors.AddStressPoint(std::vector<double>{0.5, NAN}), EInterpolationFactors);
  EXPECT_EQ(factors.StressPointCount(), 1u);
  // The refused weights leave no point behind: the next point takes their place.
  factors.AddStressPoint(std::vector<double>{0.25, 0.75});
  EXPECT_EQ(factors.StressPointCount(), 2u);
  EXPECT_EQ(factors.GetFactor(1, 1), 0.75);
}

// Nodes 1, 2, 3 at (0, 0), (1, 0), (0, 1) and one stress point weighted 1/3 each.
TEST(StressPointTransform, CentroidOfATriangle) {
  const auto type = ComponentType(metTriangleOrder1, imtGaussOrder1);
  const TStressPointTransform transform(2, type);
  ASSERT_EQ(transform.NodeCount(), 3);
  ASSERT_EQ(transform.StressPointCount(), 1);
  const double nodes[] = {0, 0, 1, 0, 0, 1};
  const std::uint64_t indices[] = {1, 2, 3};
  double xy[2];
  transform.Convert(nodes, indices, 2, xy);
  EXPECT_NEAR(xy[0], 1.0 / 3, 1e-15);
  EXPECT_NEAR(xy[1], 1.0 / 3, 1e-15);
  // Filled with -1 so that the 0 expected in the third place proves it was written: a
  // two-dimensional mesh has no z to give.
  double xyz[3] = {-1, -1, -1};
  transform.Convert(nodes, indices, 3, xyz);
  EXPECT_NEAR(xyz[0], 1.0 / 3, 1e-15);
  EXPECT_EQ(xyz[2], 0.0);
  double x = 0;
  transform.Convert(nodes, indices, 1, &x);
  EXPECT_NEAR(x, 1.0 / 3, 1e-15);
}

TEST(StressPointTransform, NodeNumbersCountFromOne) {
  const auto type = ComponentType(metLineOrder1, imtGaussOrder1);
  const TStressPointTransform transform(3, type);
  // Node 1 is the first three coordinates; the component uses nodes 1 and 3.
  const double nodes[] = {0, 0, 0, 100, 100, 100, 2, 4, 6};
  // The weights are one half each, so x is (0 + 2) / 2 = 1. Node 2 lies at 100 and would push the
  // result to about 50 if it were picked by mistake.
  const std::uint64_t indices[] = {1, 3};
  double xyz[3];
  transform.Convert(nodes, indices, 3, xyz);
  EXPECT_EQ(xyz[0], 1);
  EXPECT_EQ(xyz[1], 2);
  EXPECT_EQ(xyz[2], 3);
  const std::uint64_t zero[] = {0, 1};
  EXPECT_THROW(transform.Convert(nodes, zero, 3, xyz), ERangeError);
  EXPECT_THROW(transform.Convert(nodes, indices, 0, xyz), ERangeError);
  EXPECT_THROW(transform.Convert(nodes, indices, 4, xyz), ERangeError);
  EXPECT_THROW(TStressPointTransform(0, type), ERangeError);
  EXPECT_THROW(TStressPointTransform(4, type), ERangeError);
}

TEST(StressPointTransform, NoIntegrationPointsGiveAnEmptyTransform) {
  const auto type = ComponentType(metTetrahedronOrder2, imtNoIntegration);
  const TStressPointTransform transform(3, type);
  EXPECT_EQ(transform.NodeCount(), 0);
  EXPECT_EQ(transform.StressPointCount(), 0);
  double untouched = 42;
  // Null is accepted here because without stress points there is nothing to read or write.
  transform.Convert(nullptr, nullptr, 3, &untouched);
  EXPECT_EQ(untouched, 42);
}

// One table per element type and integration method, asked of the library once,
// whatever the mesh dimension; the stand-in's unfit second point is spread evenly.
TEST(StressPointTransform, TablesAreSharedAndBuiltOnce) {
  ScopedFEToolboxLibrary scope(QVX_TEST_FAKE_QUADRIX);
  const auto type = ComponentType(metTriangleOrder1, imtGaussOrder2);
  const TStressPointTransform first(2, type);
  // Taken after the first transform, so any further call must come from the second.
  const int calls = FakeTransformCalls();
  EXPECT_GE(calls, 6);  // three nodes at two points
  const TStressPointTransform second(3, type);
  EXPECT_EQ(&first.InterpolationFactors(), &second.InterpolationFactors());
  EXPECT_EQ(FakeTransformCalls(), calls);
  // The first point keeps the library's weight; the second gets 1/3 for each of three nodes.
  EXPECT_EQ(first.InterpolationFactors().GetFactor(0, 0), 0.5);
  EXPECT_EQ(first.InterpolationFactors().GetFactor(0, 1), 1.0 / 3);
}

// A table that cannot be built is not cached: the next transform asks again.
TEST(StressPointTransform, AFailedTableIsNotCached) {
  ScopedFEToolboxLibrary scope(QVX_TEST_FAKE_QUADRIX);
  const auto type = ComponentType(metTriangleOrder2, imtGaussOrder2);
  EXPECT_THROW(TStressPointTransform(2, type), EFEToolboxUtils);
  // A failed entry left in the cache would let this second attempt succeed.
  EXPECT_THROW(TStressPointTransform(2, type), EFEToolboxUtils);
}

TEST(StressPointTransform, ConvertAllocatesNothing) {
  const auto type = ComponentType(metTetrahedronOrder2, imtGaussOrder2);
  const TStressPointTransform transform(3, type);
  // Ten nodes of three coordinates; the output holds four stress points of three.
  std::vector<double> nodes(30);
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = 0.1 * static_cast<double>(i);
  const std::uint64_t indices[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  double out[12];
  using namespace qvx::test::counting_allocator;
  // Counting starts after the constructor, which may allocate for the table, and stops before the
  // throwing call below, since exceptions may allocate too.
  StartCounting();
  for (int i = 0; i < 1000; ++i) transform.Convert(nodes.data(), indices, 3, out);
  EXPECT_EQ(StopCounting(), 0u);
  const std::uint64_t zero[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  EXPECT_THROW(transform.Convert(nodes.data(), zero, 3, out), ERangeError);
}
