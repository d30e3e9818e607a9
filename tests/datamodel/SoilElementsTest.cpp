#include "model/datamodel/SoilElements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace soil_elements_test {

using test::TSoilMesh;
using ::testing::ElementsAre;

TSoilElemGlobalID Number(std::int32_t ANumber) { return TSoilElemGlobalID::CreateFromOneBasedIndex(ANumber); }

// The numbers of the list's elements in list order (0 for an empty position).
std::vector<std::int32_t> Numbers(const TSoilElemList& AList) {
  std::vector<std::int32_t> numbers;
  for (const TSoilElem* e : AList) numbers.push_back(e ? e->GlobalID().AsOneBasedIndex() : 0);
  return numbers;
}

// A list of straight unit tetrahedra numbered 1 .. ACount, made by the list.
void Fill(TSoilElemList& AList, std::int32_t ACount) {
  for (std::int32_t n = 1; n <= ACount; ++n) AList.Add(AList.Make<TSoilElem3DTetra>(Number(n)));
}

TEST(SoilElemGlobalID, ConvertsBetweenZeroAndOneBasedNumbers) {
  EXPECT_EQ(TSoilElemGlobalID::CreateFromZeroBasedIndex(0).AsOneBasedIndex(), 1);
  EXPECT_EQ(Number(7).AsZeroBasedIndex(), 6);
  EXPECT_EQ(UndefinedGlobalID.AsZeroBasedIndex(), -1);
  EXPECT_TRUE(Number(2) < Number(3));
  EXPECT_THROW(TSoilElemGlobalID::CreateFromZeroBasedIndex(std::numeric_limits<std::int32_t>::max()), EIntOverflow);
  EXPECT_THROW(Number(std::numeric_limits<std::int32_t>::min()).AsZeroBasedIndex(), EIntOverflow);
}

TEST(SoilElemList, GetFindsEveryElementAfterDeleteAndResortAndNothingDeleted) {
  TSoilElemList list;
  Fill(list, 6);
  list.StartLargeAdd();
  list.Delete(4);
  list.Delete(1);
  list.EndLargeAdd();
  list.Resort();
  EXPECT_THAT(Numbers(list), ElementsAre(1, 3, 4, 6));
  for (int n : {1, 3, 4, 6}) {
    ASSERT_NE(list.Get(Number(n)), nullptr) << n;
    EXPECT_EQ(list.Get(Number(n))->GlobalID().AsOneBasedIndex(), n);
  }
  for (int n : {0, 2, 5, 7, -1}) EXPECT_EQ(list.Get(Number(n)), nullptr) << n;
}

// The data model's clean-up after loading: delete the filtered elements from the
// back, renumber every element to its position + 1 from the last to the first,
// re-sort. Renumbering gives two elements one number for a while; each step
// must take the element registered under the old number first.
TEST(SoilElemList, RenumberingAfterDeletionReachesTheElementRegisteredUnderTheOldNumber) {
  TSoilElemList list;
  Fill(list, 5);
  const TSoilElem* survivors[] = {list[0], list[2], list[3]};
  list.Delete(4);
  list.Delete(1);
  for (std::int32_t i = list.Count() - 1; i >= 0; --i)
    list.Renumber(list[i]->GlobalID(), TSoilElemGlobalID::CreateFromZeroBasedIndex(i));
  list.Resort();
  EXPECT_THAT(Numbers(list), ElementsAre(1, 2, 3));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(list.Get(Number(n)), survivors[n - 1]) << n;
  EXPECT_EQ(list.Get(Number(4)), nullptr);
}

TEST(SoilElemList, RenumberMovesTheElementToItsNewNumberAndIgnoresUnknownOnes) {
  TSoilElemList list;
  Fill(list, 3);
  TSoilElem* second = list[1];
  // The loaders move a filtered element far out of the way.
  list.Renumber(Number(2), Number(0x10000000 + 1));
  EXPECT_EQ(second->GlobalID().AsOneBasedIndex(), 0x10000001);
  EXPECT_EQ(list.Get(Number(0x10000001)), second);
  EXPECT_EQ(list.Get(Number(2)), nullptr);
  list.Renumber(Number(99), Number(5));  // not registered: nothing happens
  EXPECT_THAT(Numbers(list), ElementsAre(1, 0x10000001, 3));
  // Elements added later (in order again) are found alongside it.
  list.Add(list.Make<TSoilElem3DTetra>(Number(4)));
  EXPECT_EQ(list.Get(Number(4)), list[3]);
  EXPECT_EQ(list.Get(Number(0x10000001)), second);
}

// Smart placement: the list is sized first and elements are put at their
// positions in any order; each placed element is found by its number at once.
TEST(SoilElemList, PlacedElementsAreFoundByNumber) {
  TSoilElemList list;
  list.SetCount(40);
  EXPECT_EQ(list.Get(Number(1)), nullptr);
  for (int i = 39; i >= 0; i -= 2) list.AddAt(i, list.Make<TSoilElem3DTetra>(Number(i + 1)));
  for (int i = 0; i < 40; i += 2) list.AddAt(i, list.Make<TSoilElem3DTetra>(Number(i + 1)));
  for (int n = 1; n <= 40; ++n) ASSERT_EQ(list.Get(Number(n)), list[n - 1]) << n;

  // Replacing an element frees the old one and forgets its number.
  TSoilElem* replacement = list.Make<TSoilElem3DTetra>(Number(100));
  list.AddAt(4, replacement);
  EXPECT_EQ(list.Get(Number(5)), nullptr);
  EXPECT_EQ(list.Get(Number(100)), replacement);
  EXPECT_THROW(list.AddAt(40, replacement), EArgumentOutOfRangeException);
}

TEST(SoilElemList, GetWithLocalReadsPositionsOnly) {
  TSoilElemList list;
  Fill(list, 3);
  list[2]->SetLocalID(Number(1));
  EXPECT_EQ(list.GetWithLocal(Number(3)), list[2]);
  EXPECT_EQ(list.GetWithLocal(Number(1)), list[0]);
  EXPECT_EQ(list.GetWithLocal(UndefinedGlobalID), nullptr);
  EXPECT_EQ(list.GetWithLocal(Number(4)), nullptr);
}

TEST(SoilElemList, DeleteIfRemovesInOnePassAndKeepsTheOthersFindable) {
  TSoilElemList list;
  Fill(list, 10);
  EXPECT_EQ(list.DeleteIf([](const TSoilElem* e) { return e->GlobalID().AsOneBasedIndex() % 3 == 0; }), 3);
  EXPECT_THAT(Numbers(list), ElementsAre(1, 2, 4, 5, 7, 8, 10));
  EXPECT_EQ(list.Get(Number(6)), nullptr);
  EXPECT_EQ(list.Get(Number(7)), list[4]);
}

// A list loaded in number order keeps no index of its own; an element
// renumbered behind the list's back stays registered under its old number,
// also once the others have moved.
TEST(SoilElemList, RegistrationsSurviveRenumberingBehindTheListsBackAndMoves) {
  TSoilElemList list;
  Fill(list, 5);
  TSoilElem* third = list[2];
  third->SetGlobalID(Number(30));
  EXPECT_EQ(list.Get(Number(3)), third);
  EXPECT_EQ(list.Get(Number(30)), nullptr);
  list.Delete(0);
  EXPECT_EQ(list.Get(Number(3)), third);
  EXPECT_EQ(list.Get(Number(2)), list[0]);
  EXPECT_EQ(list.Get(Number(5)), list[3]);
  EXPECT_EQ(list.Get(Number(1)), nullptr);
  list.Resort();
  EXPECT_EQ(list.Get(Number(30)), third);
  EXPECT_EQ(list.Get(Number(3)), nullptr);
  // Deleting the last one moves nothing; one added out of order is found too.
  list.Delete(list.Count() - 1);
  EXPECT_EQ(list.Get(Number(5)), nullptr);
  list.Add(list.Make<TSoilElem3DTetra>(Number(9)));
  EXPECT_EQ(list.Get(Number(9)), list[3]);
  EXPECT_EQ(list.Get(Number(4)), list[2]);
}

// A cluster's list holds a run of consecutive numbers that does not start at 1
// (a mesh loaded cluster by cluster): every lookup by number must answer as in
// a list numbered from 1, through out-of-order adds, placement, renumbering,
// removal, re-adding and re-sorting.
TEST(SoilElemList, ARunOfNumbersNotFromOneIsFoundByNumberThroughEveryChange) {
  TSoilElemList all;
  for (std::int32_t n = 1; n <= 520; ++n) all.Add(all.Make<TSoilElem3DTetra>(Number(n)));
  TSoilElemList cluster(false);
  for (std::int32_t n = 501; n <= 510; ++n) cluster.Add(all.Get(Number(n)));
  for (std::int32_t n = 501; n <= 510; ++n) ASSERT_EQ(cluster.Get(Number(n)), cluster[n - 501]) << n;
  for (int n : {0, 1, 10, 500, 511, -1}) EXPECT_EQ(cluster.Get(Number(n)), nullptr) << n;

  cluster.Delete(3);  // 504: the later ones move up
  EXPECT_EQ(cluster.Get(Number(504)), nullptr);
  EXPECT_EQ(cluster.Get(Number(505)), cluster[3]);
  EXPECT_EQ(cluster.Get(Number(510)), cluster[8]);
  cluster.Add(all.Get(Number(504)));  // back, out of order
  EXPECT_EQ(cluster.Get(Number(504)), cluster[9]);
  TSoilElem* seventh = all.Get(Number(507));
  cluster.Renumber(Number(507), Number(2000));
  EXPECT_EQ(cluster.Get(Number(2000)), seventh);
  EXPECT_EQ(cluster.Get(Number(507)), nullptr);
  cluster.Renumber(Number(2000), Number(507));
  cluster.Resort();
  for (std::int32_t n = 501; n <= 510; ++n) ASSERT_EQ(cluster.Get(Number(n)), all.Get(Number(n))) << n;

  // Emptied and filled again from another run; then placed in any order.
  while (cluster.Count() > 0) cluster.Delete(cluster.Count() - 1);
  EXPECT_EQ(cluster.Get(Number(501)), nullptr);
  for (std::int32_t n = 11; n <= 20; ++n) cluster.Add(all.Get(Number(n)));
  for (std::int32_t n = 11; n <= 20; ++n) ASSERT_EQ(cluster.Get(Number(n)), cluster[n - 11]) << n;
  EXPECT_EQ(cluster.Get(Number(1)), nullptr);

  TSoilElemList placed(false);
  placed.SetCount(5);
  placed.AddAt(2, all.Get(Number(103)));
  placed.AddAt(0, all.Get(Number(101)));
  placed.AddAt(4, all.Get(Number(105)));
  EXPECT_EQ(placed.Get(Number(102)), nullptr);  // an empty position
  placed.AddAt(1, all.Get(Number(300)));
  EXPECT_THAT(Numbers(placed), ElementsAre(101, 300, 103, 0, 105));
  for (int n : {101, 300, 103, 105}) EXPECT_EQ(placed.Get(Number(n)), all.Get(Number(n))) << n;
  for (int n : {102, 104, 1, 5}) EXPECT_EQ(placed.Get(Number(n)), nullptr) << n;
}

// An element renumbered behind the back of a list of a run not from 1 stays
// registered under its old number until the list re-sorts.
TEST(SoilElemList, ARunNotFromOneKeepsRegistrationsUntilResorted) {
  TSoilElemList all;
  for (std::int32_t n = 41; n <= 45; ++n) all.Add(all.Make<TSoilElem3DTetra>(Number(n)));
  EXPECT_EQ(all.Get(Number(43)), all[2]);
  TSoilElem* third = all[2];
  third->SetGlobalID(Number(90));
  EXPECT_EQ(all.Get(Number(43)), third);
  EXPECT_EQ(all.Get(Number(90)), nullptr);
  all.Resort();
  EXPECT_EQ(all.Get(Number(90)), third);
  EXPECT_EQ(all.Get(Number(43)), nullptr);
  EXPECT_EQ(all.Get(Number(44)), all[3]);
  third->SetGlobalID(Number(43));
  all.Resort();
  for (std::int32_t n = 41; n <= 45; ++n) EXPECT_EQ(all.Get(Number(n)), all[n - 41]) << n;
}

// Elements made and appended in bulk (ranges of them on many threads) are what
// one Make and Add each give: the same numbers in list order, each found by its
// number, in the cluster given, also after elements added one by one, across a
// gap in the numbers and in a list whose registrations are written out
// already. A cluster's list appended from them answers as one filled by Add.
TEST(SoilElemListConcurrency, ElementsMadeInBulkAreFoundByNumberAsIfAddedOneByOne) {
  struct TRun {
    std::int32_t First, Count;
    bool Bulk;
  };
  struct TCase {
    const char* Name;
    std::vector<TRun> Runs;
    // The runs of positions a cluster's list appends: from, count.
    std::vector<std::pair<std::int32_t, std::int32_t>> Views;
  };
  const std::vector<TCase> cases = {
      {"from one", {{1, 20000, true}}, {{0, 20000}}},
      {"after some one by one", {{1, 3, false}, {4, 20000, true}}, {{0, 2}, {2, 19000}}},
      {"across a gap", {{1, 10000, true}, {10011, 10000, true}}, {{5000, 10000}, {0, 10}}},
      {"not from one", {{501, 17000, true}, {17501, 5, true}}, {{16990, 15}, {10, 9000}}},
      {"registrations written out", {{5, 1, false}, {2, 1, false}, {100, 12000, true}}, {{1, 12001}}},
  };
  TSoilMesh mesh;
  TCluster& cluster = mesh.AddCluster("Sand", test::SandColor);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSoilElemList bulk, single;
    std::int32_t last = 0;
    for (const TRun& run : c.Runs) {
      if (run.Bulk) bulk.MakeAppended<TSoilElem3DTetra>(run.Count, run.First, {}, &cluster);
      for (std::int32_t n = run.First; n < run.First + run.Count; ++n) {
        if (!run.Bulk) bulk.Add(bulk.Make<TSoilElem3DTetra>(Number(n)));
        single.Add(single.Make<TSoilElem3DTetra>(Number(n)));
      }
      last = std::max(last, run.First + run.Count - 1);
    }
    ASSERT_EQ(Numbers(bulk), Numbers(single));
    TSoilElemList view(false), added(false);
    for (const auto& [from, count] : c.Views) {
      view.AppendFrom(bulk, from, count);
      for (std::int32_t i = from; i < from + count; ++i) added.Add(bulk[i]);
    }
    ASSERT_EQ(Numbers(view), Numbers(added));
    for (std::int32_t n = -1; n <= last + 2; ++n) {
      const TSoilElem* expected = single.Get(Number(n));
      const TSoilElem* found = bulk.Get(Number(n));
      ASSERT_EQ(found == nullptr, expected == nullptr) << n;
      if (found) {
        ASSERT_EQ(found->GlobalID().AsOneBasedIndex(), n);
      }
      ASSERT_EQ(view.Get(Number(n)), added.Get(Number(n))) << n;
    }
    std::int32_t inCluster = 0;
    for (const TSoilElem* e : bulk) inCluster += e->Cluster() == &cluster ? 1 : 0;
    std::int32_t madeInBulk = 0;
    for (const TRun& run : c.Runs) madeInBulk += run.Bulk ? run.Count : 0;
    EXPECT_EQ(inCluster, madeInBulk);
  }
}

TEST(SoilElemList, BulkAppendsRefuseWhatAddCannotGive) {
  TSoilElemList owner;
  owner.MakeAppended<TSoilElem3DTetra>(4, 1, {}, nullptr);
  TSoilElemList view(false);
  EXPECT_THROW(view.MakeAppended<TSoilElem3DTetra>(2, 1, {}, nullptr), EInvalidOperation);
  EXPECT_THROW(owner.MakeAppended<TSoilElem3DTetra>(3, std::numeric_limits<std::int32_t>::max() - 1, {}, nullptr),
               EIntOverflow);
  EXPECT_EQ(owner.Count(), 4);
  for (const auto& [from, count] : std::vector<std::pair<int, int>>{{-1, 2}, {3, 2}, {0, 5}, {2, -1}})
    EXPECT_THROW(view.AppendFrom(owner, from, count), EArgumentOutOfRangeException) << from << " " << count;
  EXPECT_EQ(view.Count(), 0);
  // Appending a run of its own elements doubles them, each number found at its first place.
  view.AppendFrom(owner, 1, 3);
  view.AppendFrom(view, 0, 2);
  EXPECT_THAT(Numbers(view), ElementsAre(2, 3, 4, 2, 3));
  EXPECT_EQ(view.Get(Number(3)), view[1]);
  EXPECT_EQ(view.Get(Number(4)), view[2]);
}

constexpr TModelComponentType Face1 = TModelComponentType::esSoil_TSide_1;
constexpr TModelComponentType Face2 = TModelComponentType::esSoil_TSide_2;

// Each element of the list linked to the next one (its face 2 to the next's face 1).
void LinkInAChain(const TSoilElemList& AList) {
  for (std::int32_t i = 0; i + 1 < AList.Count(); ++i) {
    AList[i]->SetAdjacentElement(Face2, AList[i + 1]);
    AList[i + 1]->SetAdjacentElement(Face1, AList[i]);
  }
}

// The neighbours are links relative to the element: the list moving, renumbering
// and re-sorting its elements must not change what any of them answers.
TEST(SoilElemList, NeighboursStayRightWhenElementsAreDeletedRenumberedAndResorted) {
  TSoilElemList list;
  Fill(list, 7);
  LinkInAChain(list);
  const std::vector<TSoilElem*> elements(list.begin(), list.end());
  // Unlink the first and the fifth, delete them (positions shift), renumber and
  // re-sort the rest, then unlink and delete the one now numbered 98.
  elements[1]->SetAdjacentElement(Face1, nullptr);
  elements[3]->SetAdjacentElement(Face2, nullptr);
  elements[5]->SetAdjacentElement(Face1, nullptr);
  list.Delete(4);
  list.Delete(0);
  for (std::int32_t i = list.Count() - 1; i >= 0; --i) list.Renumber(list[i]->GlobalID(), Number(100 - i));
  list.Resort();
  ASSERT_EQ(list.Get(Number(98)), elements[3]);
  elements[2]->SetAdjacentElement(Face2, nullptr);
  EXPECT_EQ(list.DeleteIf([](const TSoilElem* e) { return e->GlobalID().AsOneBasedIndex() == 98; }), 1);
  ASSERT_EQ(list.Count(), 4);
  const std::vector<std::pair<TSoilElem*, TSoilElem*>> expected = {
      {nullptr, elements[2]}, {elements[1], nullptr}, {nullptr, elements[6]}, {elements[5], nullptr}};
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i]->GetAdjacentElement(Face1), expected[static_cast<std::size_t>(i)].first) << i;
    EXPECT_EQ(list[i]->GetAdjacentElement(Face2), expected[static_cast<std::size_t>(i)].second) << i;
  }
  EXPECT_EQ(list.Get(Number(99))->GetAdjacentElement(Face1)->GetAdjacentElement(Face2), list.Get(Number(99)));
}

// Neighbours in another list's arena, on the heap, on the stack, and the element
// itself: each reads back as set, however far apart the two lie, and stays
// right when it is set again or cleared.
TEST(SoilElem, ANeighbourAnywhereInMemoryReadsBackAsSet) {
  TSoilElemList first, second;
  Fill(first, 1);
  Fill(second, 1);
  auto onTheHeap = std::make_unique<TSoilElem3DTetra>(Number(3));
  TSoilElem3DTetra onTheStack(Number(4));
  TSoilElem& element = *first[0];
  const std::vector<TSoilElem*> neighbours = {second[0], onTheHeap.get(), &onTheStack, &element};
  for (TSoilElem* neighbour : neighbours) {
    element.SetAdjacentElement(Face1, neighbour);
    neighbour->SetAdjacentElement(Face2, &element);
    EXPECT_EQ(element.GetAdjacentElement(Face1), neighbour) << neighbour->GlobalID().AsOneBasedIndex();
    EXPECT_EQ(neighbour->GetAdjacentElement(Face2), &element) << neighbour->GlobalID().AsOneBasedIndex();
  }
  element.SetAdjacentElement(Face2, nullptr);
  EXPECT_EQ(element.GetAdjacentElement(Face1), &element);
  EXPECT_EQ(element.GetAdjacentElement(Face2), nullptr);
  element.SetAdjacentElement(Face1, second[0]);
  EXPECT_EQ(element.GetAdjacentElement(Face1), second[0]);
  onTheHeap->SetAdjacentElement(Face2, nullptr);
  EXPECT_EQ(onTheHeap->GetAdjacentElement(Face2), nullptr);
}

// Non-owning lists (a cluster's) share the elements of the owning one.
TEST(SoilElemList, OnlyOwningListsMakeAndFreeElements) {
  TSoilElemList owner;
  Fill(owner, 2);
  TSoilElemList view(false);
  EXPECT_THROW(view.Make<TSoilElem3DTetra>(Number(1)), EInvalidOperation);
  view.Add(owner[1]);
  view.Delete(0);  // not freed
  EXPECT_EQ(owner[1]->GlobalID().AsOneBasedIndex(), 2);
  // An element made on the heap is freed by delete.
  owner.Add(new TSoilElem3DTetra(Number(3)));
  EXPECT_EQ(owner.Get(Number(3)), owner[2]);
}

TEST(SoilElem, PropertiesFromTheClusterAndWithoutOne) {
  test::ScopedToggles toggles;
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem& loose = test::AddStraightTetra(mesh, {{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, 0, 6}}});
  EXPECT_EQ(loose.ClusterID(), 0);
  EXPECT_EQ(loose.ClusterNo(), 0);
  EXPECT_EQ(loose.MaterialID(), 0);
  EXPECT_EQ(loose.MatColor(), 0xE8E29F);
  EXPECT_FALSE(loose.HasMaterial());

  const TSoilElem& second = *mesh.Elements[1];
  EXPECT_EQ(second.ClusterID(), 2);
  EXPECT_EQ(second.ClusterNo(), 1);
  EXPECT_EQ(second.MaterialID(), 2);
  EXPECT_EQ(second.MatColor(), 0x5A7896);
  EXPECT_EQ(second.MaterialX()->Name(), "Clay");
  // The classic material counts only with the legacy toggle on.
  mesh.Clusters[1]->SetMaterialX(nullptr);
  EXPECT_FALSE(second.HasMaterial());
  EXPECT_EQ(second.MaterialID(), 0);
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  ResetHiddenSetting("USE_LEGACY_MATERIALS");
  EXPECT_TRUE(second.HasMaterial());
  EXPECT_EQ(second.MaterialID(), 2);
}

TEST(SoilElem, NeighboursAndMaterialBoundaries) {
  test::ScopedToggles toggles;
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TSoilElem &first = *mesh.Elements[0], &second = *mesh.Elements[1];
  EXPECT_EQ(first.IsAdjacentSoil(&second), TModelComponentType::esSoil_TSide_3);
  EXPECT_EQ(first.IsAdjacentSoil(&first), TModelComponentType::esNone);
  EXPECT_EQ(first.IsAdjacentSoil(nullptr), TModelComponentType::esSoil_TSide_4);  // the last side without neighbour
  EXPECT_TRUE(first.IsAdjacentToOtherMaterial(TModelComponentType::esSoil_TSide_3));
  EXPECT_FALSE(first.IsAdjacentToOtherMaterial(TModelComponentType::esSoil_TSide_1));  // boundary
  second.SetCluster(first.Cluster());
  EXPECT_FALSE(first.IsAdjacentToOtherMaterial(TModelComponentType::esSoil_TSide_3));
}

TEST(SoilElem, StressPointsAreNumberedFromTheElementNumber) {
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  const TSoilElem& second = *mesh.Elements[1];
  ASSERT_EQ(mesh.StressPoints.Count(), 8);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(second.GetStressPoint(k)->ID(), 4 + k + 1) << k;
    EXPECT_EQ(second.GetStressPointIndex(4 + k + 1), 4 + k) << k;
  }
  EXPECT_EQ(second.GetStressPointIndex(99), -1);
  TSoilElem3DTetra far(Number(std::numeric_limits<std::int32_t>::max()));
  EXPECT_THROW(far.StressPointNumber(0), EIntOverflow);
}

TEST(SoilElem, ConvertCoordScalesOnlyTheElementsOwnStressPoints) {
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  const TQvxPointRec before = mesh.Elements[1]->GetStressPoint(0)->Coord();
  mesh.Elements[0]->GetStressPoint(0)->SetUpdatedCoord({9, 9, 9});
  mesh.Elements[0]->ConvertCoord(2);
  EXPECT_EQ(mesh.Elements[0]->GetStressPoint(0)->UpdatedCoord(), TQvxPointRec(9, 9, 9));
  EXPECT_EQ(mesh.Elements[1]->GetStressPoint(0)->Coord(), before);
}

TEST(SoilElem, NodesMustComeFromOneListAndFitTheKind) {
  TNodeList one, other;
  const TNode a = one.Add(0, 0, 0), b = other.Add(1, 0, 0);
  TSoilElem3DTetra element(Number(1));
  const TNode mixed[] = {a, b};
  EXPECT_THROW(element.SetNodes(mixed), EArgumentException);
  const std::vector<TNode> eleven(11, a);
  EXPECT_THROW(element.SetNodes(eleven), EArgumentOutOfRangeException);
  // Before its nodes are set, the element has ten empty entries.
  EXPECT_EQ(element.NodeCount(), 10);
  EXPECT_FALSE(element.Node(9));
  EXPECT_THROW(element.GetConnectivity(0), EArgumentNilException);
  EXPECT_THROW(element.CalculateDet(), EArgumentNilException);
  // Fewer nodes than an operation reads: the node list's range error.
  const TNode three[] = {a, a, a};
  element.SetNodes(three);
  EXPECT_EQ(element.NodeCount(), 3);
  EXPECT_THROW(element.CalculateDet(), EArgumentOutOfRangeException);
  EXPECT_THROW(element.Node(3), EArgumentOutOfRangeException);
}

// Every kind measures its determinant from its corners when asked: the number
// is the one measured when it was calculated, to the bit, and stays so when the
// element is given other nodes; a number set apart is the element's until it
// is set, and 1 is what an element starts with.
TEST(SoilElem, TheDeterminantOfEveryKindIsItsCornersMeasureAndKeepsItsNumber) {
  TSoilMesh mesh;
  const TQvxPointRec a{0.1, 0.2, 0.3}, b{2.7, 0.1, -0.4}, c{0.3, 3.1, 0.2}, d{0.2, 0.4, 1.9};
  TSoilElem& tetra = test::AddStraightTetra(mesh, {{a, b, c, d}});
  TSoilElem& triangle6 = test::AddTriangle6(mesh, {{a, b, c, 0.5 * (a + b), 0.5 * (b + c), 0.5 * (c + a)}});
  TSoilElem& triangle15 = test::AddStraightTriangle15(mesh, {{a, b, c}});
  const struct {
    const char* Kind;
    TSoilElem& Element;
    double Measure;
  } cases[] = {{"tetrahedron", tetra, TQvxPointRec::Volume(a, b, c, d)},
               {"6-node triangle", triangle6, 2.0 * TQvxPointRec::TriArea(a, b, c)},
               {"15-node triangle", triangle15, 2.0 * TQvxPointRec::TriArea(a, b, c)}};
  for (const auto& kind : cases) {
    SCOPED_TRACE(kind.Kind);
    TSoilElem& element = kind.Element;
    EXPECT_EQ(element.Det(), kind.Measure);
    EXPECT_EQ(element.GetDet(false), kind.Measure);
    // Other nodes: the number it had stays until the determinant is calculated again.
    std::vector<TNode> moved;
    for (std::int32_t i = 0; i < element.NodeCount(); ++i) {
      const TQvxPointRec at = element.Node(i).Coord();
      moved.push_back(mesh.Nodes.Add(2.0 * at.X, 2.0 * at.Y, 2.0 * at.Z));
    }
    element.SetNodes(moved);
    EXPECT_EQ(element.Det(), kind.Measure);
    element.CalculateDet();
    EXPECT_EQ(element.Det(), kind.Measure * (element.GetSoilElemType() == TSoilElemType::set3DTetra10Nodes ? 8 : 4));
    // Set numbers, 1 among them, and the measure again.
    for (const double value : {3.5, -0.0, 1.0, 1e-300}) {
      element.SetDet(value);
      EXPECT_EQ(element.Det(), value);
      EXPECT_EQ(std::signbit(element.Det()), std::signbit(value));
    }
    element.CalculateDet();
    EXPECT_NE(element.Det(), 1e-300);
  }
}

// An element names its cluster by a registration held while elements name it:
// far more clusters than fit in 16 bits come and go over time, and an element
// in a list follows its cluster whether it is set one by one or in bulk.
TEST(SoilElem, ElementsKeepTheirClusterWhileClustersComeAndGo) {
  TCluster one(1), two(2);
  TSoilElemList list;
  list.MakeAppended<TSoilElem3DTetra>(1000, 1, {}, &one);
  TSoilElem3DTetra loose(Number(1001));
  EXPECT_EQ(loose.Cluster(), nullptr);
  loose.SetCluster(&two);
  EXPECT_EQ(list.Items(999)->Cluster(), &one);
  EXPECT_EQ(loose.Cluster(), &two);
  for (std::int32_t i = 0; i < 1000; i += 2) list.Items(i)->SetCluster(&two);
  EXPECT_EQ(list.Items(0)->Cluster(), &two);
  EXPECT_EQ(list.Items(1)->Cluster(), &one);
  loose.SetCluster(nullptr);
  EXPECT_EQ(loose.Cluster(), nullptr);
  EXPECT_EQ(list.Items(2)->ClusterNo(), 1);
  for (int i = 0; i < 70000; ++i) {
    TCluster cluster(i + 3);
    TSoilElem3DTetra element(Number(i + 1));
    element.SetCluster(&cluster);
    ASSERT_EQ(element.Cluster(), &cluster) << i;
    ASSERT_EQ(element.ClusterNo(), i + 2) << i;
  }
  EXPECT_EQ(list.Items(998)->Cluster(), &two);
  EXPECT_EQ(list.Items(999)->Cluster(), &one);
}

TEST(SoilElem, ElementsKeepTheirNodeListWhileListsComeAndGoAndMoveBetweenLists) {
  TNodeList one, other;
  const TNode a = one.Add(0, 0, 0), b = other.Add(1, 2, 3);
  auto first = std::make_unique<TSoilElem3DTetra>(Number(1));
  TSoilElem3DTetra second(Number(2));
  EXPECT_EQ(second.NodeList(), nullptr);
  const TNode fromOne[] = {a}, fromOther[] = {b};
  first->SetNodes(fromOne);
  second.SetNodes(fromOne);
  EXPECT_EQ(second.NodeList(), &one);
  // Moving to another list, and the first element going, leave each element its own list.
  second.SetNodes(fromOther);
  EXPECT_EQ(first->NodeList(), &one);
  EXPECT_EQ(second.NodeList(), &other);
  EXPECT_EQ(second.Node(0).Coord().Z, 3.0);
  first.reset();
  EXPECT_EQ(second.NodeList(), &other);
  const TNode none[] = {TNode()};
  second.SetNodes(none);
  EXPECT_EQ(second.NodeList(), nullptr);
  // Far more lists than fit in 16 bits over time, as long as few are in use at once.
  for (int i = 0; i < 70000; ++i) {
    TNodeList list;
    const TNode node[] = {list.Add(i, 0, 0)};
    TSoilElem3DTetra element(Number(i + 1));
    element.SetNodes(node);
    ASSERT_EQ(element.NodeList(), &list) << i;
  }
}

// A large owning list frees its elements on many threads: each node list's
// registration is given back with the last element naming it, in the list or
// out of it, whether the list goes or is cleared.
TEST(SoilElemNodeListConcurrency, ALargeListFreedOnManyThreadsGivesBackTheNodeListsWithTheirLastElement) {
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "cleared" : "gone");
    TNodeList one, two;
    const TNode fromOne[] = {one.Add(0, 0, 0)}, fromTwo[] = {two.Add(1, 0, 0)};
    auto list = std::make_unique<TSoilElemList>();
    list->MakeAppended<TSoilElem3DTetra>(100000, 1, {}, nullptr);
    // Runs of elements of either list, and some without nodes.
    for (std::int32_t i = 0; i < list->Count(); ++i)
      if (i % 777 != 0) list->Items(i)->SetNodes((i / 1000) % 3 == 2 ? fromTwo : fromOne);
    TSoilElem3DTetra outside(Number(100001));
    outside.SetNodes(fromOne);
    const auto registrationOf = [](TNodeList* AList) {
      const std::uint16_t registration = soil_elements_detail::AcquireNodeList(AList);
      soil_elements_detail::ReleaseNodeList(registration);
      return registration;
    };
    const std::uint16_t ofOne = registrationOf(&one), ofTwo = registrationOf(&two);
    if (cleared) {
      list->Clear();
      EXPECT_EQ(list->Count(), 0);
    } else {
      list.reset();
    }
    EXPECT_EQ(soil_elements_detail::NodeListOf(ofTwo), nullptr);
    EXPECT_EQ(soil_elements_detail::NodeListOf(ofOne), &one);
    EXPECT_EQ(outside.NodeList(), &one);
    const TNode none[] = {TNode()};
    outside.SetNodes(none);
    EXPECT_EQ(soil_elements_detail::NodeListOf(ofOne), nullptr);
  }
}

TEST(SoilElemNodeListConcurrency, ElementsBuiltInBatchesOnManyThreadsNameTheirListUntilTheLastGoes) {
  TNodeList list, other;
  const TNode fromList[] = {list.Add(0, 0, 0)}, fromOther[] = {other.Add(1, 0, 0)};
  constexpr int threads = 8, perThread = 1000;
  std::vector<std::unique_ptr<TSoilElem3DTetra>> elements(threads * perThread);
  std::vector<std::thread> builders;
  for (int t = 0; t < threads; ++t)
    builders.emplace_back([&, t] {
      // More room than the thread's elements take: the rest is given back at the batch's end.
      const TNodeListBatch batch(&list, perThread + 7);
      for (int i = 0; i < perThread; ++i) {
        auto& element = elements[static_cast<std::size_t>(t * perThread + i)];
        element = std::make_unique<TSoilElem3DTetra>(Number(t * perThread + i + 1));
        // Every tenth element of another list takes its registration as usual, batch or not.
        element->SetNodes(i % 10 == 9 ? fromOther : fromList);
      }
    });
  for (std::thread& builder : builders) builder.join();
  for (std::size_t e = 0; e < elements.size(); ++e)
    ASSERT_EQ(elements[e]->NodeList(), e % 10 == 9 ? &other : &list) << e;
  const std::uint16_t registration = soil_elements_detail::AcquireNodeList(&list);
  soil_elements_detail::ReleaseNodeList(registration);
  elements.resize(1);
  EXPECT_EQ(soil_elements_detail::NodeListOf(registration), &list);
  elements.clear();
  EXPECT_EQ(soil_elements_detail::NodeListOf(registration), nullptr);
  // A batch's room not taken is given back: far more batched lists than fit in 16 bits over time.
  for (int i = 0; i < 70000; ++i) {
    TNodeList shortLived;
    const TNode node[] = {shortLived.Add(i, 0, 0)};
    const TNodeListBatch batch(&shortLived, 3);
    TSoilElem3DTetra element(Number(i + 1));
    element.SetNodes(node);
    ASSERT_EQ(element.NodeList(), &shortLived) << i;
  }
}

TEST(SoilElem, SizeEdgesAndCentre) {
  TSoilMesh mesh;
  // A flat element (all nodes at one z) averages only dx and dy.
  const TSoilElem& flat = test::AddStraightTetra(mesh, {{{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {1, 1, 0}}});
  EXPECT_DOUBLE_EQ(flat.GetApproximateSize(), 3.0);
  const TSoilElem& unit = test::AddStraightTetra(mesh, {{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}}});
  EXPECT_DOUBLE_EQ(unit.GetApproximateSize(), 3.0);
  // Six lengths in the order (0,3), (0,2), (0,1), (1,3), (1,2), (2,3).
  const double d = std::sqrt(18.0);
  EXPECT_THAT(unit.CreateEdgeLengthsList(), ElementsAre(3, 3, 3, d, d, d));
  const TQvxPointRec centre = unit.GetCenterPoint();
  EXPECT_NEAR(centre.X, 0.75, 1e-12);
  EXPECT_NEAR(centre.Z, 0.75, 1e-12);
  const TDoubleAABB box = unit.BoundingBox();
  EXPECT_EQ(box.max[2], 3.0);
  EXPECT_EQ(TSoilElem::GetDetQuantityType(true), TQuantityType_DataModel::qtdmVolume);
  EXPECT_EQ(TSoilElem::GetDetQuantityType(false), TQuantityType_DataModel::qtdmArea);
}

TEST(SoilElem, ResetSoilDataShowsTheClusterAgainAndDeactivates) {
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  TCluster& cluster = *mesh.Clusters[0];
  cluster.SetSoilMatNo(-1);
  EXPECT_FALSE(cluster.DoDraw());
  mesh.Elements[0]->SetIsActive(true);
  mesh.Elements.ResetSoilData();
  EXPECT_TRUE(cluster.DoDraw());
  EXPECT_EQ(cluster.SoilMatNo(), 0);
  EXPECT_FALSE(mesh.Elements[0]->IsActive());
  // An element without cluster only deactivates.
  TSoilElem3DTetra loose(Number(9));
  loose.SetIsActive(true);
  loose.ResetSoilData();
  EXPECT_FALSE(loose.IsActive());
}

TEST(SoilElem, MaterialPointsComeFromTheKernelsMesh) {
  TSoilElem3DTetra element(Number(2));
  EXPECT_EQ(element.GetNrMaterialPoints(nullptr), 0);
  auto* mesh = TVistarMemoryMesh::Create();
  const auto hold = AdoptVistarObject<IMesh>(mesh);
  TVistarMemoryMesh::TElement first, second;
  second.MaterialPoints = {70, 71, 72};
  mesh->Elements = {first, second};
  EXPECT_EQ(element.GetNrMaterialPoints(mesh), 3);
  EXPECT_EQ(element.GetMaterialPointID(1, mesh), 71u);
  TSoilElem3DTetra unnumbered(UndefinedGlobalID);
  EXPECT_THROW(unnumbered.GetNrMaterialPoints(mesh), ERangeError);
}

TEST(SoilElemList, AdjacenciesGoToTheDebugLog) {
  test::ScopedLogger logger;
  TSoilMesh mesh;
  test::BuildTwoTetrahedra(mesh);
  mesh.Elements.OutputAdjacencies();
  EXPECT_TRUE(logger.Logger().Lines().empty());  // tracing off: nothing is written
  SetDebugTraceEnabled(true);
  mesh.Elements.OutputAdjacencies();
  EXPECT_THAT(logger.Logger().Lines(), ElementsAre("0:1  none  none  2  none", "0:2  none  none  1  none"));
}

}  // namespace soil_elements_test
}  // namespace qvx
