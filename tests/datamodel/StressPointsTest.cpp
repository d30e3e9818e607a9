#include "model/datamodel/StressPoints.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace stress_points_test {

TEST(StressPoints, AddPlacesPointNAtPositionNMinus1AndNeverReplacesIt) {
  TStressPointList list;
  TStressPoint* five = list.Add(5, 1, 2, 3);
  ASSERT_EQ(list.Count(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Items(i), nullptr) << i;
  EXPECT_EQ(list.Items(4), five);
  EXPECT_EQ(five->ID(), 5);
  EXPECT_EQ(five->GlobalID(), 5);

  // The same number again answers the first point, its coordinate untouched.
  EXPECT_EQ(list.Add(5, 9, 9, 9), five);
  EXPECT_EQ(five->Coord(), TQvxPointRec(1, 2, 3));
  // A lower number fills its empty position; the count stays.
  TStressPoint* two = list.Add(2, 0, 0, 0);
  EXPECT_EQ(list.Items(1), two);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.IndexOf(two), 1);

  EXPECT_THROW(list.Add(0, 0, 0, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Items(5), EArgumentOutOfRangeException);
}

TEST(StressPoints, GetAnswersNullForNumbersNoPointHas) {
  TStressPointList list;
  list.Add(3, 0, 0, 0);
  EXPECT_NE(list.Get(3), nullptr);
  for (int n : {0, -1, 1, 2, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(list.Get(n), nullptr) << n;
}

TEST(StressPoints, PointsKeepTheirAddressesAsTheListGrowsBeyondItsCapacity) {
  TStressPointList list;
  list.SetCapacity(3);
  TStressPoint* first = list.Add(1, 1, 0, 0);
  TStressPoint* third = list.Add(3, 3, 0, 0);
  // Far beyond the first block: more blocks are added.
  TStressPoint* far = list.Add(10000, 7, 0, 0);
  TStressPoint* farther = list.Add(30000, 8, 0, 0);
  EXPECT_GT(list.Capacity(), 30000 - 1);
  EXPECT_EQ(list.Get(1), first);
  EXPECT_EQ(list.Get(3), third);
  EXPECT_EQ(list.Get(10000), far);
  EXPECT_EQ(list.Get(30000), farther);
  EXPECT_EQ(far->Coord().X, 7);
  EXPECT_EQ(list.IndexOf(farther), 29999);
  int claimed = 0;
  for (const TStressPoint* p : list) claimed += p != nullptr;
  EXPECT_EQ(claimed, 4);
}

// A soil point keeps no number of its own: its place answers it, in the first
// block and in those added later, and a list knows only its own points.
TEST(StressPoints, APointsNumberIsItsPlaceInItsListsBlocks) {
  TStressPointList list, other;
  list.SetCapacity(4);
  std::vector<TStressPoint*> points;
  for (const std::int32_t n : {1, 4, 5, 9000, 20000}) points.push_back(list.Add(n, n, 0, 0));
  TStressPoint* sameNumber = other.Add(4, 0, 0, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::int32_t n = std::array{1, 4, 5, 9000, 20000}[i];
    EXPECT_EQ(points[i]->ID(), n);
    EXPECT_EQ(points[i]->GlobalID(), n);
    EXPECT_EQ(points[i]->Name(), "Stress point " + std::to_string(n));
    EXPECT_EQ(points[i]->Coord().X, n);
    EXPECT_EQ(list.IndexOf(points[i]), n - 1);
    EXPECT_EQ(other.IndexOf(points[i]), -1);
  }
  EXPECT_EQ(sameNumber->ID(), 4);
  EXPECT_EQ(list.IndexOf(sameNumber), -1);
  // A structural point keeps its own numbers and is in no list.
  TStructureStressPoint structural(4, 0, 0, 0);
  structural.SetGlobalID(77);
  EXPECT_EQ(structural.ID(), 4);
  EXPECT_EQ(structural.GlobalID(), 77);
  EXPECT_EQ(list.IndexOf(&structural), -1);
  EXPECT_EQ(TStressPoint().ID(), 0);
}

TEST(StressPoints, ShorteningFreesThePointsBeyondTheNewEnd) {
  TStressPointList list;
  for (int n = 1; n <= 6; ++n) list.Add(n, n, 0, 0);
  list.Items(5)->SetUpdatedCoord({1, 1, 1});
  list.SetCount(4);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(5), nullptr);
  // Lengthening again gives empty positions, and a new point there is fresh.
  list.SetCount(6);
  EXPECT_EQ(list.Items(5), nullptr);
  TStressPoint* six = list.Add(6, 0, 0, 0);
  EXPECT_FALSE(six->HasUpdatedCoord());
  EXPECT_THROW(list.SetCount(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(list.SetCapacity(5), EArgumentOutOfRangeException);  // below the count
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(StressPoints, UpdatedCoordinateIsStoredOnlyWhenItDiffersByAtLeast1e12) {
  TStressPointList list;
  TStressPoint& point = *list.Add(1, 1, 2, 3);
  point.SetUpdatedCoord({1 + 1e-13, 2, 3});
  EXPECT_FALSE(point.HasUpdatedCoord());
  EXPECT_EQ(point.UpdatedCoord().X, 1.0);

  point.SetUpdatedCoord({1.5, 2, 3});
  ASSERT_TRUE(point.HasUpdatedCoord());
  EXPECT_EQ(point.UpdatedCoord().X, 1.5);
  // Moving it back onto the coordinate drops it again.
  point.SetUpdatedCoord({1, 2, 3});
  EXPECT_FALSE(point.HasUpdatedCoord());
}

// A point has no plastic state until a step states one (it is not elastic), and a code no byte of a state holds
// is none either, not the state of its low byte; clearing gives the state up.
TEST(StressPoints, APlasticStateIsNoneUntilAStepStatesOne) {
  TStressPointList list;
  TStressPoint& point = *list.Add(1, 0, 0, 0);
  TStructureStressPoint beam(7, 0, 0, 0);
  for (TStressPoint* p : {&point, static_cast<TStressPoint*>(&beam)}) {
    EXPECT_FALSE(p->HasIPL());
    p->SetIPL(0);
    EXPECT_TRUE(p->HasIPL());
    EXPECT_EQ(p->IPL(), 0);
    p->ClearIPL();
    EXPECT_FALSE(p->HasIPL());
    for (const std::int32_t code : {255, 256, -256, 1 << 20}) {
      p->SetIPL(4);
      p->SetIPL(code);
      EXPECT_FALSE(p->HasIPL()) << code;
    }
    p->SetIPL(254);
    EXPECT_EQ(p->IPL(), 254);
  }
  // A point that leaves the list and a new one at its place hold no state of it.
  point.SetIPL(2);
  list.SetCount(0);
  EXPECT_FALSE(list.Add(1, 0, 0, 0)->HasIPL());
}

TEST(StressPoints, IndicatorHistoryAndInaccuratePlasticPoints) {
  TStressPointList list;
  TStressPoint& point = *list.Add(1, 0, 0, 0);
  point.SetIPL(-3);
  EXPECT_EQ(point.GetIPL(), 3);
  struct Case {
    int Indicator;
    bool Inaccurate;
  };
  for (const Case c : {Case{10, false}, Case{11, true}, Case{15, true}, Case{16, false}, Case{0, false}}) {
    point.SetIPL(c.Indicator);
    EXPECT_EQ(point.InaccuratePasticPoint(), c.Inaccurate) << c.Indicator;
  }
  TPlasticPointSet history;
  history.Include(static_cast<TPlasticPointState>(1));
  history.Include(static_cast<TPlasticPointState>(16));
  point.SetIPLHistory(history);
  EXPECT_EQ(point.IPLHistory(), history);
  // Each point keeps its own history, also once the list has grown by another block.
  TStressPoint& other = *list.Add(2, 0, 0, 0);
  EXPECT_EQ(other.IPLHistory(), TPlasticPointSet{});
  list.SetCapacity(list.Capacity() + 100);
  TStressPoint& later = *list.Add(list.Capacity(), 0, 0, 0);
  later.SetIPLHistory(TPlasticPointSet{static_cast<TPlasticPointState>(3)});
  EXPECT_EQ(point.IPLHistory(), history);
  EXPECT_EQ(other.IPLHistory(), TPlasticPointSet{});
  EXPECT_EQ(later.IPLHistory(), TPlasticPointSet{static_cast<TPlasticPointState>(3)});
  point.SetIPLHistory({});
  EXPECT_EQ(point.IPLHistory(), TPlasticPointSet{});
  // A structural point keeps its history itself.
  TStructureStressPoint beam(7, 0, 0, 0);
  beam.SetIPLHistory(history);
  EXPECT_EQ(beam.IPLHistory(), history);
}

TEST(StressPoints, NameAndTextCarryTheNumberAndTheUpdatedPosition) {
  TStressPointList list;
  TStressPoint& point = *list.Add(12, 1, 2, 3);
  EXPECT_EQ(point.Name(), "Stress point 12");
  point.SetUpdatedCoord({1, 2, 3.5});
  EXPECT_EQ(point.ToString(), "Stress point 12 (1.0000, 2.0000, 3.5000)");
  EXPECT_TRUE(point.OriginatesFromSoil());

  TStructureStressPoint structural(2, 0, 0, 0);
  EXPECT_FALSE(structural.OriginatesFromSoil());
  structural.Stress().Syy = -10;
  structural.Stress().WeightAdd(0.5, TStressRec{1, 2, 3, 4, 5, 6});
  EXPECT_EQ(structural.Stress(), (TStressRec{0.5, -9, 1.5, 2, 2.5, 3}));
}

TEST(StressPoints, ConvertCoordScalesCoordinatesAndUpdatedOnes) {
  TStressPointList list;
  list.Add(1, 1, 2, 3);
  list.Add(3, 2, 0, 0)->SetUpdatedCoord({4, 0, 0});
  list.ConvertCoord(1 + 1e-13);  // within 1e-12 of 1: nothing changes
  EXPECT_EQ(list.Get(1)->Coord().X, 1.0);
  list.ConvertCoord(1000);
  EXPECT_EQ(list.Get(1)->Coord(), TQvxPointRec(1000, 2000, 3000));
  EXPECT_EQ(list.Get(3)->Coord().X, 2000);
  EXPECT_EQ(list.Get(3)->UpdatedCoord().X, 4000);
}

// The points an element makes are found from its nodes whenever they are
// asked: exactly where the shape functions put them, following a moved node,
// until a coordinate is given explicitly.
TEST(StressPoints, AnElementsPointsFollowItsNodesUntilGivenACoordinate) {
  test::TSoilMesh mesh;
  test::AddStraightTetra(mesh, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  const TSoilElem3DTetra& element =
      test::AddStraightTetra(mesh, {{{0, 0, 0}, {3, 0.5, 0}, {0.2, 2, 0.1}, {0.4, 0.3, 1.5}}});
  for (int k = 0; k < 4; ++k) EXPECT_EQ(element.GetStressPoint(k)->Coord(), element.StressPointPosition(k)) << k;
  const TQvxPointRec before = element.GetStressPoint(1)->Coord();
  element.Node(1).SetCoord({4, 0.5, 0});
  EXPECT_NE(element.GetStressPoint(1)->Coord(), before);
  EXPECT_EQ(element.GetStressPoint(1)->Coord(), element.StressPointPosition(1));

  TStressPoint* point = element.GetStressPoint(2);
  point->SetCoord({7, 8, 9});
  element.Node(2).SetCoord({0.2, 3, 0.1});
  EXPECT_EQ(point->Coord(), TQvxPointRec(7, 8, 9));
  // The updated coordinate is compared with the coordinate the point has.
  point->SetUpdatedCoord({7, 8, 9});
  EXPECT_FALSE(point->HasUpdatedCoord());
  point->SetUpdatedCoord(element.StressPointPosition(2));
  EXPECT_TRUE(point->HasUpdatedCoord());
  EXPECT_EQ(point->UpdatedCoord(), element.StressPointPosition(2));
  // Adding the same number again keeps the point as it is.
  EXPECT_EQ(mesh.StressPoints.AddOfElement(point->ID(), element, 2), point);
  EXPECT_EQ(point->Coord(), TQvxPointRec(7, 8, 9));
}

// Weights of the element's nodes place its points instead (as a project
// database gives them); other weights are refused, local indexes beyond them
// keep the element's own positions.
TEST(StressPoints, PositionWeightsPlaceTheElementsPoints) {
  test::TSoilMesh mesh;
  std::vector<std::vector<double>> weights(2, std::vector<double>(10, 0.0));
  weights[0][1] = 1.0;                  // on node 2
  weights[1][0] = weights[1][3] = 0.5;  // between nodes 1 and 4
  ASSERT_TRUE(mesh.StressPoints.SetPositionWeights(weights));
  const TSoilElem3DTetra& element = test::AddStraightTetra(mesh, {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}});
  EXPECT_EQ(element.GetStressPoint(0)->Coord(), TQvxPointRec(2, 0, 0));
  EXPECT_EQ(element.GetStressPoint(1)->Coord(), TQvxPointRec(0, 0, 1));
  EXPECT_EQ(element.GetStressPoint(2)->Coord(), element.StressPointPosition(2));
  EXPECT_EQ(element.GetStressPoint(3)->Coord(), element.StressPointPosition(3));
  EXPECT_TRUE(mesh.StressPoints.SetPositionWeights(weights));
  weights[0][1] = 0.5;
  EXPECT_FALSE(mesh.StressPoints.SetPositionWeights(weights));
  EXPECT_EQ(element.GetStressPoint(0)->Coord(), TQvxPointRec(2, 0, 0));
}

// Corners of a few straight tetrahedra, none of them regular.
const std::array<std::array<TQvxPointRec, 4>, 3> SomeTetrahedra = {{
    {{{0, 0, 0}, {3, 0.5, 0}, {0.2, 2, 0.1}, {0.4, 0.3, 1.5}}},
    {{{1, 1, 1}, {2.5, 1.25, 0.75}, {1.1, 3.3, 1}, {0.9, 1.2, 2.7}}},
    {{{-1, 0, 2}, {0.1, -0.7, 2.2}, {-0.8, 1.9, 2.1}, {-1.3, 0.2, 3.9}}},
}};

// A list that finds the elements through their element list answers every
// coordinate bit for bit as one that keeps each element, with the elements'
// own positions and with position weights.
TEST(StressPoints, PointsFoundThroughTheElementListHaveTheSameCoordinates) {
  std::vector<std::vector<double>> weights(4, std::vector<double>(10, 0.0));
  for (std::size_t k = 0; k < weights.size(); ++k) {
    weights[k][k] = 0.3;
    weights[k][4 + k] = 0.7;
  }
  for (const bool weighted : {false, true}) {
    test::TSoilMesh mesh;  // keeps each element
    if (weighted) mesh.StressPoints.SetPositionWeights(weights);
    for (const auto& corners : SomeTetrahedra) test::AddStraightTetra(mesh, corners);
    TStressPointList followed;
    followed.FollowElements(&mesh.Elements);
    if (weighted) followed.SetPositionWeights(weights);
    std::vector<TQvxPointRec> kept;
    for (const TStressPoint* point : mesh.StressPoints) kept.push_back(point->Coord());
    for (TSoilElem* element : mesh.Elements) element->CreateStressPoints(followed);
    ASSERT_EQ(followed.Count(), static_cast<std::int32_t>(kept.size()));
    for (std::int32_t i = 0; i < followed.Count(); ++i) {
      const TQvxPointRec c = followed.Items(i)->Coord();
      EXPECT_TRUE(c.X == kept[static_cast<std::size_t>(i)].X && c.Y == kept[static_cast<std::size_t>(i)].Y &&
                  c.Z == kept[static_cast<std::size_t>(i)].Z)
          << "weighted " << weighted << ", point " << i + 1;
    }
  }
}

// An element that is not in the list under its number (made before it was
// added, or not in it at all) is kept for its points; a point whose element
// has left the list reads at the origin.
TEST(StressPoints, PointsOfElementsTheListDoesNotAnswerKeepTheirElement) {
  test::TSoilMesh mesh;
  const TSoilElem3DTetra& first = test::AddStraightTetra(mesh, SomeTetrahedra[0]);
  const TSoilElem3DTetra& second = test::AddStraightTetra(mesh, SomeTetrahedra[1]);
  // Not in the list: numbered like the second one, on nodes of its own.
  TSoilElem3DTetra outsider(TSoilElemGlobalID::CreateFromOneBasedIndex(3));
  std::array<TNode, 10> nodes;
  const auto positions = test::StraightTetraNodes(SomeTetrahedra[2]);
  for (std::size_t i = 0; i < nodes.size(); ++i)
    nodes[i] = mesh.Nodes.Add(positions[i].X, positions[i].Y, positions[i].Z);
  outsider.SetNodes(nodes);

  TStressPointList followed;
  followed.FollowElements(&mesh.Elements);
  for (const TSoilElem* element : {static_cast<const TSoilElem*>(&first), static_cast<const TSoilElem*>(&second),
                                   static_cast<const TSoilElem*>(&outsider)})
    for (std::int32_t k = 0; k < 4; ++k) followed.AddOfElement(element->StressPointNumber(k), *element, k);
  for (std::int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(followed.Get(1 + k)->Coord(), first.StressPointPosition(k)) << k;
    EXPECT_EQ(followed.Get(5 + k)->Coord(), second.StressPointPosition(k)) << k;
    EXPECT_EQ(followed.Get(9 + k)->Coord(), outsider.StressPointPosition(k)) << k;
  }
  // Each point knows the element that made it.
  EXPECT_EQ(followed.Get(1)->SoilElement(), &first);
  EXPECT_EQ(followed.Get(8)->SoilElement(), &second);
  EXPECT_EQ(followed.Get(12)->SoilElement(), &outsider);
  // The second one gives its number's points to the outsider, then the first leaves the list.
  for (std::int32_t k = 0; k < 4; ++k) followed.AddOfElement(5 + k, outsider, k);
  EXPECT_EQ(followed.Get(6)->Coord(), outsider.StressPointPosition(1));
  EXPECT_EQ(followed.Get(6)->SoilElement(), &outsider);
  mesh.Elements.Delete(0);
  for (std::int32_t n = 1; n <= 4; ++n) EXPECT_EQ(followed.Get(n)->Coord(), TQvxPointRec()) << n;
  EXPECT_EQ(followed.Get(1)->SoilElement(), nullptr);
  // A point given its coordinate has no element.
  EXPECT_EQ(followed.Add(20, 1, 2, 3)->SoilElement(), nullptr);
  EXPECT_EQ(followed.Get(12)->Coord(), outsider.StressPointPosition(3));
  // Keeping every element again keeps what was found.
  followed.FollowElements(nullptr);
  EXPECT_EQ(followed.Get(7)->Coord(), outsider.StressPointPosition(2));
  EXPECT_EQ(followed.Get(10)->Coord(), outsider.StressPointPosition(1));
}

// Updated coordinates are set from several threads at once; the room for them
// is made once, by whichever thread comes first.
TEST(StressPoints, UpdatedCoordinatesSetFromSeveralThreadsAreAllKept) {
  TStressPointList list;
  constexpr int count = 20000;
  list.SetCapacity(count);
  for (int n = 1; n <= count; ++n) list.Add(n, n, 0, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&list, t] {
      for (int n = 1 + t; n <= count; n += 4) list.Get(n)->SetUpdatedCoord({static_cast<double>(n), 1, 0});
    });
  for (std::thread& thread : threads) thread.join();
  for (int n = 1; n <= count; ++n) {
    ASSERT_TRUE(list.Get(n)->HasUpdatedCoord()) << n;
    EXPECT_EQ(list.Get(n)->UpdatedCoord(), TQvxPointRec(n, 1, 0)) << n;
  }
  // A point added later, beyond the room made so far, gets room too.
  list.Add(count + 5000, 1, 2, 3)->SetUpdatedCoord({1, 2, 4});
  EXPECT_EQ(list.Get(count + 5000)->UpdatedCoord(), TQvxPointRec(1, 2, 4));
  EXPECT_EQ(list.Get(count)->UpdatedCoord(), TQvxPointRec(count, 1, 0));
}

// The points of many elements made at once (by ranges on many threads when
// every element owns its numbers) are what each element's CreateStressPoints
// in turn makes: numbers, owners and coordinates, also with filtered elements,
// with an element the followed list does not find under its number and on a
// list that holds points already.
TEST(StressPointListConcurrency, PointsOfManyElementsAreThoseEachElementMakesInTurn) {
  struct TCase {
    const char* Name;
    void (*Change)(test::TSoilMesh&);
  };
  const TCase cases[] = {
      {"every element its own numbers", [](test::TSoilMesh&) {}},
      {"filtered elements",
       [](test::TSoilMesh& AMesh) {
         for (std::int32_t i = 5; i < AMesh.Elements.Count(); i += 4001) AMesh.Elements.Items(i)->SetIsFiltered(true);
         AMesh.Elements.Items(AMesh.Elements.Count() - 1)->SetIsFiltered(true);
       }},
      {"an element under another number",
       [](test::TSoilMesh& AMesh) {
         AMesh.Elements.Items(12345)->SetGlobalID(TSoilElemGlobalID::CreateFromOneBasedIndex(3));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TSoilMesh mesh;
    // More elements than are made one by one.
    test::BuildBoxMesh(mesh, {20, 20, 10});
    c.Change(mesh);
    const std::int32_t count = mesh.Elements.Count();
    for (const bool holding : {false, true}) {
      SCOPED_TRACE(holding ? "on a list holding points" : "on an empty list");
      TStressPointList inTurn, atOnce;
      inTurn.FollowElements(&mesh.Elements);
      atOnce.FollowElements(&mesh.Elements);
      const std::int32_t from = holding ? 40 : 0;
      for (TStressPointList* list : {&inTurn, &atOnce})
        for (std::int32_t i = 0; i < from; ++i) mesh.Elements.Items(i)->CreateStressPoints(*list);
      for (std::int32_t i = from; i < count; ++i)
        if (TSoilElem* e = mesh.Elements.Items(i); !e->IsFiltered()) e->CreateStressPoints(inTurn);
      atOnce.AddOfElements(mesh.Elements, from, count);
      ASSERT_EQ(atOnce.Count(), inTurn.Count());
      for (std::int32_t id = 1; id <= inTurn.Count(); ++id) {
        const TStressPoint* a = atOnce.Get(id);
        const TStressPoint* b = inTurn.Get(id);
        ASSERT_EQ(a == nullptr, b == nullptr) << id;
        if (!a) continue;
        ASSERT_EQ(a->SoilElement(), b->SoilElement()) << id;
        ASSERT_EQ(a->Coord(), b->Coord()) << id;
      }
    }
  }
}

}  // namespace stress_points_test
}  // namespace qvx
