#include "model/datamodel/StructureForces.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "model/datamodel/ResultDataWithoutContourType.h"
#include "tests/support/FakeResultProviders.h"

namespace qvx {
namespace structure_forces_test {

using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;

TEST(StructureForces, ValuesStartAtZeroAndCombineComponentByComponent) {
  TStructureForces a(3, nullptr), b(4, nullptr);
  EXPECT_EQ(a.GetResult(RT::rtTorsionMoment), 0.0);
  EXPECT_EQ(a.GetResultVector(RV::rtvSumPhaseDisplacements), TQvxPointRec());
  a.SetResult(RT::rtN, 2);
  a.SetResultVector(RV::rtvRot, {1, 2, 3});
  b.SetResult(RT::rtN, 10);
  b.SetResult(RT::rtTorsionMoment, 4);
  b.SetResultVector(RV::rtvRot, {10, 0, 0});
  a.WeightAdd(0.5, b);
  EXPECT_EQ(a.GetResult(RT::rtN), 7);
  EXPECT_EQ(a.GetResult(RT::rtTorsionMoment), 2);
  EXPECT_EQ(a.GetResultVector(RV::rtvRot), TQvxPointRec(6, 2, 3));
  a.Multiply(-2);
  EXPECT_EQ(a.GetResult(RT::rtN), -14);
  EXPECT_EQ(a.GetResultVector(RV::rtvRot), TQvxPointRec(-12, -4, -6));
  a.Assign(b);
  EXPECT_EQ(a.NodeID(), 3);  // not copied
  EXPECT_EQ(a.GetResult(RT::rtTorsionMoment), 4);
  a.Clear();
  EXPECT_EQ(a.GetResultVector(RV::rtvRot), TQvxPointRec());
  EXPECT_THROW(a.SetResult(static_cast<RT>(62), 1), EArgumentOutOfRangeException);
}

TEST(StructureForces, RoundOffBelow1e10IsDropped) {
  TStructureForces f(1, nullptr);
  f.SetResult(RT::rtQy, 9.9e-11);
  f.SetResult(RT::rtQz, 1e-10);
  f.SetResult(RT::rtMxx, -9.9e-11);
  f.SetResultVector(RV::rtvLoad, {9.9e-11, -1e-10, 5});
  f.FixRoundOffErrors();
  EXPECT_EQ(f.GetResult(RT::rtQy), 0.0);
  EXPECT_EQ(f.GetResult(RT::rtQz), 1e-10);
  EXPECT_EQ(f.GetResult(RT::rtMxx), 0.0);
  EXPECT_EQ(f.GetResultVector(RV::rtvLoad), TQvxPointRec(0, -1e-10, 5));
}

TEST(StructureForces, ListFindsEntriesByNodeOrStressPointIndex) {
  TStructureForcesList list;
  for (int i : {0, 1, 2}) list.Add(new TStructureForces(i, nullptr));
  list.Add(new TStructureForces(1, nullptr));
  EXPECT_EQ(list.Get(1), list[1]);  // the first with that number
  EXPECT_EQ(list.Get(2), list[2]);
  EXPECT_EQ(list.Get(7), nullptr);
}

TEST(StructureForces, ARegisteredSourceAnswersInsteadOfTheStoredValues) {
  test::ScopedResultProviders scope;
  test::TFakeResultProvider first, second;
  first.Scalar = 42;
  first.Vector = {1, 1, 1};
  second.Scalar = 7;
  TStructureForces f(1, nullptr);
  f.SetResult(RT::rtN, 3);
  f.SetResultVector(RV::rtvLoad, {3, 0, 0});
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&first);
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&second);
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&first);  // once only
  EXPECT_EQ(TResultProviderWithoutContourTypeRegistry::GetResultProvider(), &first);
  EXPECT_EQ(f.GetResult(RT::rtN), 42);
  EXPECT_EQ(f.GetResultVector(RV::rtvLoad), TQvxPointRec(1, 1, 1));
  f.SetResult(RT::rtN, 5);  // stored, not sent to the source
  EXPECT_EQ(f.GetResult(RT::rtN), 42);
  TResultProviderWithoutContourTypeRegistry::RemoveRegisteredProviders();
  EXPECT_EQ(TResultProviderWithoutContourTypeRegistry::GetResultProvider(), nullptr);
  EXPECT_EQ(f.GetResult(RT::rtN), 5);
  EXPECT_EQ(f.GetResultVector(RV::rtvLoad), TQvxPointRec(3, 0, 0));
}

}  // namespace structure_forces_test
}  // namespace qvx
