#include "model/datamodel/StructureForces.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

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

TEST(StructureForces, KindsSetInAnyOrderReadBackAndCopiesAreIndependent) {
  // Records keep only the kinds given a value; filling them in reverse and
  // interleaved order must still put every value under its own kind.
  TStructureForces f(1, nullptr);
  for (int k = 61; k >= 0; k -= 2) f.SetResult(static_cast<RT>(k), k + 0.5);
  for (int k = 0; k < 62; k += 2) f.SetResult(static_cast<RT>(k), k + 0.25);
  for (int k = 18; k >= 0; --k) f.SetResultVector(static_cast<RV>(k), {double(k), -1, 1});
  f.SetResult(RT::rtQy, 0.0);  // a value set back to zero reads zero
  auto copy = std::make_unique<TStructureForces>(f);
  f.Clear();
  for (int k = 0; k < 62; ++k) {
    const double expected = k == static_cast<int>(RT::rtQy) ? 0.0 : k + (k % 2 ? 0.5 : 0.25);
    EXPECT_EQ(copy->GetResult(static_cast<RT>(k)), expected) << k;
    EXPECT_EQ(f.GetResult(static_cast<RT>(k)), 0.0) << k;
  }
  for (int k = 0; k < 19; ++k) EXPECT_EQ(copy->GetResultVector(static_cast<RV>(k)), TQvxPointRec(k, -1, 1)) << k;
}

TEST(StructureForces, AResetRecordReadsZeroAndFillsAgainInAnyOrder) {
  // A record used for the next step keeps its storage: nothing of the earlier
  // step may show through, however the new kinds fall into the old slots.
  TStructureForces f(1, nullptr);
  for (int k = 0; k < 62; k += 3) f.SetResult(static_cast<RT>(k), k + 1.0);
  f.SetResultVector(RV::rtvRot, {1, 2, 3});
  f.SetResultVector(RV::rtvSumPhaseDisplacements, {4, 5, 6});
  f.Reset();
  for (int k = 0; k < 62; ++k) EXPECT_EQ(f.GetResult(static_cast<RT>(k)), 0.0) << k;
  EXPECT_EQ(f.GetResultVector(RV::rtvRot), TQvxPointRec());
  EXPECT_EQ(f.GetResultVector(RV::rtvSumPhaseDisplacements), TQvxPointRec());
  for (int k = 61; k >= 0; k -= 2) f.SetResult(static_cast<RT>(k), -k - 1.0);
  f.SetResultVector(RV::rtvdRot, {7, 8, 9});
  for (int k = 0; k < 62; ++k) EXPECT_EQ(f.GetResult(static_cast<RT>(k)), k % 2 ? -k - 1.0 : 0.0) << k;
  EXPECT_EQ(f.GetResultVector(RV::rtvRot), TQvxPointRec());
  EXPECT_EQ(f.GetResultVector(RV::rtvdRot), TQvxPointRec(7, 8, 9));
  // A copy of a reset record holds only what was set since.
  f.Reset();
  f.SetResult(RT::rtN, 2);
  const TStructureForces copy(f);
  EXPECT_EQ(copy.GetResult(RT::rtN), 2.0);
  EXPECT_EQ(copy.GetResult(RT::rtQy), 0.0);
}

TEST(StructureForces, BitCountMatchesTheStandardCount) {
  using structure_forces_detail::BitCount;
  for (const std::uint64_t mask : {0ULL, 1ULL, 0x8000000000000000ULL, 0xFFFFFFFFFFFFFFFFULL, 0x5555555555555555ULL,
                                   0x3FFFFFFFFFFFFFFFULL, 0x00000000FFFFFFFFULL, 0x0123456789ABCDEFULL})
    EXPECT_EQ(BitCount(mask), static_cast<std::size_t>(std::popcount(mask))) << mask;
}

TEST(StructureForces, NonFiniteFactorsReachTheKindsWithoutValueAsWithZeros) {
  // A kind never set is zero: zero times infinity or NaN is NaN, as it always was.
  TStructureForces a(1, nullptr), b(2, nullptr);
  a.SetResult(RT::rtN, 2);
  a.Multiply(std::numeric_limits<double>::infinity());
  EXPECT_EQ(a.GetResult(RT::rtN), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(a.GetResult(RT::rtTorsionMoment)));
  EXPECT_TRUE(std::isnan(a.GetResultVector(RV::rtvLoad).Y));
  b.SetResultVector(RV::rtvLoad, {1, 0, 0});
  TStructureForces c(3, nullptr);
  c.WeightAdd(std::numeric_limits<double>::quiet_NaN(), b);
  EXPECT_TRUE(std::isnan(c.GetResult(RT::rtQy)));
  EXPECT_TRUE(std::isnan(c.GetResultVector(RV::rtvRot).X));
  // A finite weight leaves the kinds the other record has no value for as they are.
  TStructureForces d(4, nullptr);
  d.SetResult(RT::rtQy, std::numeric_limits<double>::infinity());
  d.WeightAdd(2, b);
  EXPECT_EQ(d.GetResult(RT::rtQy), std::numeric_limits<double>::infinity());
  EXPECT_EQ(d.GetResultVector(RV::rtvLoad), TQvxPointRec(2, 0, 0));
}

TEST(StructureForces, ListFindsEntriesByNodeOrStressPointIndex) {
  TStructureForcesList list;
  for (int i : {0, 1, 2}) list.Add(new TStructureForces(i, nullptr));
  list.Add(new TStructureForces(1, nullptr));
  EXPECT_EQ(list.Get(1), list[1]);  // the first with that number
  EXPECT_EQ(list.Get(2), list[2]);
  EXPECT_EQ(list.Get(7), nullptr);
}

// Records whose storage lists share from one block: every record keeps its
// own values, and each record or list outlives the others (the block lives
// as long as a list that uses it; copies and growth leave it).
TEST(StructureForces, RecordsSizedTogetherKeepTheirValuesWhateverGoesFirst) {
  auto a = std::make_unique<TStructureForcesList>();
  auto b = std::make_unique<TStructureForcesList>();
  for (std::int32_t i = 0; i < 3; ++i) {
    a->Add(new TStructureForces(i, nullptr));
    b->Add(new TStructureForces(10 + i, nullptr));
  }
  a->Add(nullptr);                      // a hole in a list is passed over
  a->Items(0)->SetResult(RT::rtN, -1);  // a value held before the sizing moves along
  const auto both = [&](const auto& AVisit) {
    AVisit(*a);
    AVisit(*b);
  };
  TStructureForcesList::ReserveRecords(2, 1, both);
  for (TStructureForcesList* list : {a.get(), b.get()})
    for (std::int32_t i = 0; i < 3; ++i) {
      TStructureForces& record = *list->Items(i);
      EXPECT_TRUE(record.HasRoomFor(2, 1));
      record.SetResult(RT::rtMxx, record.NodeID() + 0.5);
      record.SetResultVector(RV::rtvRot, {1.0 * record.NodeID(), 2, 3});
    }
  EXPECT_EQ(a->Items(0)->GetResult(RT::rtN), -1);

  // Past its room a record grows on its own; sized again, every record moves to a new block.
  TStructureForces& grown = *b->Items(1);
  for (const RT kind : {RT::rtQy, RT::rtQz, RT::rtNxx}) grown.SetResult(kind, 7);
  TStructureForcesList::ReserveRecords(20, 0, both);
  const TStructureForces copy(*a->Items(2));
  TStructureForces moved(0, nullptr);
  moved = std::move(*b->Items(2));

  a.reset();  // the block stays alive for b
  for (std::int32_t i = 0; i < 2; ++i) {
    const TStructureForces& record = *b->Items(i);
    EXPECT_EQ(record.GetResult(RT::rtMxx), 10 + i + 0.5);
    EXPECT_EQ(record.GetResultVector(RV::rtvRot), TQvxPointRec(10.0 + i, 2, 3));
  }
  EXPECT_EQ(grown.GetResult(RT::rtNxx), 7);
  b->Clear();  // the block goes with the last list
  EXPECT_EQ(copy.GetResult(RT::rtMxx), 2.5);
  EXPECT_EQ(moved.GetResult(RT::rtMxx), 12.5);
  EXPECT_EQ(moved.GetResultVector(RV::rtvRot), TQvxPointRec(12, 2, 3));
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
