/*
 * Pins down a container that keeps object pointers in insertion order, holds each object once and
 * deletes objects only on request. The objects log their deletion in a shared vector, so a test
 * can see which were deleted and in what order, while the test itself owns whatever the container
 * does not delete. Further tests cover the snapshots behind the iterators, the sort order, the
 * pointer-to-position table, and the sources attached to an object.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/Factories.h"
#include "geombridge/PointerIndex.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/WObjectContainer.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_DomainError.hxx>
#include <Standard_OutOfRange.hxx>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace qvx::test {
namespace object_container_test {

// Three objects that tell when they are deleted, held by the test unless a container deletes them.
struct Three {
  // The objects keep the address of this vector and write their number to it on deletion. It is
  // declared before owned, so it is destroyed after it and is still alive when the remaining
  // objects go. An instance must stay where it was built.
  std::vector<int> deleted;
  ForeignObject* a = new ForeignObject(0, &deleted, 0);
  ForeignObject* b = new ForeignObject(0, &deleted, 1);
  ForeignObject* c = new ForeignObject(0, &deleted, 2);
  std::vector<std::unique_ptr<WObject_Export>> owned;
  Three() {
    owned.emplace_back(a);
    owned.emplace_back(b);
    owned.emplace_back(c);
  }
  // The container deleted it: the test must not.
  void release(WObject_Export* object) {
    // Gives up ownership without deleting. Call it before the container deletes the object, or the
    // object would be deleted twice.
    for (auto& held : owned)
      if (held.get() == object) held.release();
  }
};

std::vector<WObject_Export*> contentOf(const WObjectContainer& container) {
  std::vector<WObject_Export*> content;
  for (WObject_Export* object : container) content.push_back(object);
  return content;
}

TEST(ObjectContainer, HoldsEachObjectOnceInInsertionOrder) {
  Three objects;
  ForeignObject stranger;
  WObjectContainer container;
  EXPECT_FALSE(container.add(nullptr));
  EXPECT_TRUE(container.isEmpty());
  EXPECT_TRUE(container.add(objects.a));
  EXPECT_TRUE(container.add(objects.b));
  EXPECT_TRUE(container.add(objects.c));
  // A second add of the same pointer is refused and leaves the size at 3.
  EXPECT_FALSE(container.add(objects.a));
  EXPECT_EQ(container.size(), 3u);
  EXPECT_EQ(container.get(2), objects.c);
  // A position past the end gives null and an object that is not held gives -1, so lookups need no
  // check beforehand.
  EXPECT_EQ(container.get(3), nullptr);
  EXPECT_EQ(container.indexOf(objects.c), 2);
  EXPECT_EQ(container.indexOf(&stranger), -1);
  EXPECT_EQ(container.indexOf(nullptr), -1);
  EXPECT_FALSE(container.contains(nullptr));
  EXPECT_FALSE(container.contains(&stranger));

  // A copy holds the same objects; changing one leaves the other alone.
  WObjectContainer copy(container);
  copy.remove(objects.a, false);
  EXPECT_EQ(contentOf(container), (std::vector<WObject_Export*>{objects.a, objects.b, objects.c}));
  EXPECT_EQ(contentOf(copy), (std::vector<WObject_Export*>{objects.b, objects.c}));
  // Removal closes the gap: with the first object gone, the last moves from position 2 to 1.
  EXPECT_EQ(copy.indexOf(objects.c), 1);
}

TEST(ObjectContainer, RemoveAndDeleteAllDeleteOnlyWhenAsked) {
  Three objects;
  WObjectContainer container;
  EXPECT_FALSE(container.remove(objects.a, false));  // empty
  for (WObject_Export* object : {objects.a, objects.b, objects.c}) container.add(object);
  EXPECT_TRUE(container.remove(objects.b, false));
  EXPECT_EQ(contentOf(container), (std::vector<WObject_Export*>{objects.a, objects.c}));
  EXPECT_EQ(container.indexOf(objects.c), 1);
  // The request to delete applies to held objects alone. Deleting here would destroy an object the
  // test still owns.
  EXPECT_FALSE(container.remove(objects.b, true));  // no longer held: nothing deleted
  EXPECT_FALSE(container.remove(nullptr, true));
  EXPECT_TRUE(objects.deleted.empty());

  objects.release(objects.c);
  EXPECT_TRUE(container.remove(objects.c, true));
  EXPECT_EQ(objects.deleted, std::vector<int>{2});

  container.add(objects.b);
  objects.release(objects.a);
  objects.release(objects.b);
  container.deleteAll();
  // The container held objects 0 and 1 at that moment, so they follow the 2 logged earlier.
  EXPECT_EQ(objects.deleted, (std::vector<int>{2, 0, 1}));  // in position order
  EXPECT_TRUE(container.isEmpty());
  // A second call must find nothing left, since the pointers it held are now dangling.
  container.deleteAll();
  EXPECT_EQ(objects.deleted.size(), 3u);

  // Destroying a container, or clearing it, leaves its objects alive.
  Three more;
  // Two objects leave through clear and the third is still held when the container is destroyed,
  // so both ways are tested for deletions.
  auto* exported = CreateWObjectContainer();
  exported->add(more.a);
  exported->add(more.b);
  exported->clear();
  exported->add(more.c);
  delete exported;
  EXPECT_TRUE(more.deleted.empty());
}

TEST(ObjectContainer, ReplacePutsTheNewObjectAtTheOldPosition) {
  Three objects;
  ForeignObject d, e;
  WObjectContainer container;
  EXPECT_FALSE(container.replace(objects.a, &d));  // empty
  for (WObject_Export* object : {objects.a, objects.b, objects.c}) container.add(object);
  struct Refused {
    WObject_Export* oldObject;
    WObject_Export* newObject;
  };
  // In turn: an object replaced by itself, no old object, no new object, and an old object that is
  // not held. Each returns false and changes nothing.
  for (const Refused& refused :
       {Refused{objects.a, objects.a}, Refused{nullptr, &d}, Refused{objects.a, nullptr}, Refused{&d, &e}}) {
    EXPECT_FALSE(container.replace(refused.oldObject, refused.newObject));
  }
  // A new object already held at another position would end up in the container twice. That case
  // raises instead of returning false, and the content stays as it was.
  try {
    container.replace(objects.a, objects.c);
    FAIL() << "replacing by an object held elsewhere must raise";
  } catch (const Standard_DomainError& error) {
    EXPECT_STREQ(error.GetMessageString(), "NCollection_IndexedMap::Substitute : Attempt to substitute existing key");
  }
  EXPECT_EQ(contentOf(container), (std::vector<WObject_Export*>{objects.a, objects.b, objects.c}));

  EXPECT_TRUE(container.replace(objects.b, &d));
  // The other objects keep their positions, unlike a removal followed by an add, which would put
  // the new object last.
  EXPECT_EQ(contentOf(container), (std::vector<WObject_Export*>{objects.a, &d, objects.c}));
  EXPECT_FALSE(container.contains(objects.b));
  EXPECT_EQ(container.indexOf(&d), 1);
  EXPECT_TRUE(container.add(objects.b));  // no longer held, so it can come back
  EXPECT_TRUE(objects.deleted.empty());
}

TEST(ObjectContainer, AssignTakesTheOtherContentAndKeepsItsOwnOnSelfAssign) {
  Three objects;
  WObjectContainer container, other, empty;
  container.add(objects.a);
  other.add(objects.c);
  other.add(objects.b);
  EXPECT_TRUE(container.assign(&other));
  EXPECT_EQ(contentOf(container), (std::vector<WObject_Export*>{objects.c, objects.b}));
  // Clearing before copying would lose the content when source and target are the same container.
  EXPECT_TRUE(container.assign(&container));
  EXPECT_EQ(container.size(), 2u);
  // False does not mean that the container was left alone: assigning an empty container or null
  // clears it as well.
  EXPECT_FALSE(container.assign(&empty));
  EXPECT_TRUE(container.isEmpty());
  // Fills the container again, so that assigning null has something to clear.
  other.add(objects.a);
  container.assign(&other);
  EXPECT_FALSE(container.assign(nullptr));
  EXPECT_TRUE(container.isEmpty());
  EXPECT_TRUE(objects.deleted.empty());
}

TEST(ObjectContainer, IteratorsWalkASnapshot) {
  Three objects;
  WObjectContainer container;
  container.add(objects.a);
  container.add(objects.b);
  // Both iterators are taken while the container holds a and b. The changes that follow must not
  // reach them, so the walk still yields a and b although the container now holds c alone.
  WObjectContainer::iterator first = container.begin();
  const WObjectContainer::iterator last = container.end();
  container.clear();
  container.add(objects.c);
  std::vector<WObject_Export*> walked;
  for (WObjectContainer::iterator it = first; it != last; ++it) walked.push_back(*it);
  EXPECT_EQ(walked, (std::vector<WObject_Export*>{objects.a, objects.b}));
  EXPECT_EQ(contentOf(container), std::vector<WObject_Export*>{objects.c});
  try {
    *last;
    FAIL() << "the end position lies outside the snapshot";
  } catch (const Standard_OutOfRange& error) {
    EXPECT_STREQ(error.GetMessageString(), "NCollection_IndexedMap::FindKey");
  }
  // Positions alone make iterators equal, whatever their snapshots.
  EXPECT_TRUE(container.end() == ++container.begin());
  // Two separate empty containers, both at position 0, so a loop over an empty container does not
  // start.
  EXPECT_TRUE(WObjectContainer().begin() == WObjectContainer().end());
}

// Point objects sort from the top down, then by y, then by x; keys within 1e-7 are equal and keep
// their insertion order.
struct SortCase {
  const char* name;
  std::vector<std::array<double, 3>> points;
  // Indices into points in sorted order: {1, 0, 2} means that the second point comes first.
  std::vector<int> expected;
};

TEST(ObjectContainer, SortFollowsTheCanonicalOrder) {
  // In the first case 1.0 and 1.00000005 differ by 5e-8 and count as equal, so they stay in
  // insertion order behind 2.0. A difference of 1e-7 already counts, which puts the higher point
  // first in the third case.
  const SortCase cases[] = {
      {"higher first, then equal z in insertion order", {{0, 0, 1.0}, {0, 0, 2.0}, {0, 0, 1.00000005}}, {1, 0, 2}},
      {"smaller y, then smaller x", {{5, 1, 0}, {9, 0, 0}, {1, 1, 0}}, {1, 2, 0}},
      {"a difference of 1e-7 counts", {{0, 0, 0}, {0, 0, 1e-7}}, {1, 0}},
      {"all equal keep their order", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1 + 5e-8}}, {0, 1, 2}},
  };
  for (const SortCase& sortCase : cases) {
    SCOPED_TRACE(sortCase.name);
    std::vector<std::unique_ptr<WAPoint>> points;
    WObjectContainer container;
    for (const auto& p : sortCase.points) {
      // The vector owns the points and the container refers to them. Growth of the vector moves
      // the owners, not the points, so the stored addresses stay valid.
      points.push_back(StructureFactory::createPoint(p[0], p[1], p[2]));
      container.add(points.back().get());
    }
    container.sort();
    for (std::size_t i = 0; i < sortCase.expected.size(); ++i) {
      EXPECT_EQ(container.get(i), points[static_cast<std::size_t>(sortCase.expected[i])].get()) << "position " << i;
      // Sorting has to update the lookup from object to position too, or indexOf would return the
      // old positions.
      EXPECT_EQ(container.indexOf(container.get(i)), static_cast<int>(i));
    }
  }

  // Equal centres: the larger box first; an object without a reference point sorts as the origin.
  TestShape small(BRepPrimAPI_MakeBox(gp_Pnt(-1, -1, -1), 2, 2, 2).Shape());
  TestShape large(BRepPrimAPI_MakeBox(gp_Pnt(-2, -2, -2), 4, 4, 4).Shape());
  auto below = StructureFactory::createPoint(0, 0, -1);
  ForeignObject foreign;
  WObjectContainer mixed;
  // The foreign object goes in before both boxes and still ends up behind them, so size decides
  // here and not insertion order. The point at z = -1 is lowest and comes last.
  for (WObject_Export* object : std::vector<WObject_Export*>{below.get(), &foreign, &small, &large}) mixed.add(object);
  mixed.sort();
  EXPECT_EQ(contentOf(mixed), (std::vector<WObject_Export*>{&large, &small, &foreign, below.get()}));
}

// Random insertions and removals over few addresses (long probe runs that wrap around the table)
// against a standard map.
TEST(PointerIndex, AgreesWithAStandardMap) {
  int cells[300] = {};
  // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
  std::mt19937 random(3);
  PointerIndex index;
  std::unordered_map<const void*, std::size_t> reference;
  for (int step = 0; step < 30000; ++step) {
    const void* key = &cells[random() % 300];
    switch (random() % 4) {
      case 0:
      // Two of four draws insert, one erases and one looks up, which settles at about 200 of the
      // 300 keys. Like emplace, insert returns false for a known key and keeps the position stored
      // first.
      case 1: EXPECT_EQ(index.insert(key, static_cast<std::size_t>(step)), reference.emplace(key, step).second); break;
      case 2: EXPECT_EQ(index.erase(key), reference.erase(key) == 1); break;
      default: {
        const std::size_t* found = index.find(key);
        const auto expected = reference.find(key);
        // Stops the test on disagreement, so the values below are compared only when both sides
        // have the key.
        ASSERT_EQ(found != nullptr, expected != reference.end());
        if (found != nullptr) {
          EXPECT_EQ(*found, expected->second);
        }
      }
    }
    ASSERT_EQ(index.size(), reference.size());
  }
  // Checks that no erase has cut off a key which is still held.
  for (const auto& [key, position] : reference) ASSERT_NE(index.find(key), nullptr);
  EXPECT_FALSE(index.insert(nullptr, 0));
  EXPECT_EQ(index.find(nullptr), nullptr);
  index.clear();
  EXPECT_EQ(index.find(&cells[0]), nullptr);
}

TEST(SourcedObject, SourceSetTests) {
  ForeignObject point(1), curve(2), chain(3), surface(4), volume(5);
  // The wrapped object belongs to the SourcedObject. The sources are passed as plain pointers to
  // the locals above, which outlive the results.
  auto makeSourced = [](int kind, std::vector<WObject_Export*> sources) {
    auto sourced = std::make_unique<SourcedObject>(std::make_unique<ForeignObject>(kind));
    for (WObject_Export* source : sources) sourced->addSource(source);
    return sourced;
  };
  struct KindCase {
    int kind;
    std::vector<WObject_Export*> sources;
    bool matches;
  };
  // Kinds 2 and 3 accept each other as sources; the other kinds shown need their own kind. One
  // source that does not fit spoils the match, as with surface and curve for kind 4, and no
  // sources at all count as a match.
  const KindCase kindCases[] = {
      {2, {&chain, &curve}, true},    {3, {&curve}, true}, {4, {&volume}, false},
      {5, {&volume}, true},           {1, {}, true},       {4, {&surface, &curve}, false},
      {1, {&point, &surface}, false},
  };
  for (const KindCase& kindCase : kindCases)
    EXPECT_EQ(makeSourced(kindCase.kind, kindCase.sources)->sourcesMatchKind(), kindCase.matches)
        << "kind " << kindCase.kind;

  const auto first = makeSourced(5, {&volume, &surface});
  EXPECT_TRUE(first->hasSameSources(makeSourced(5, {&surface, &volume}).get()));  // order not compared
  EXPECT_FALSE(first->hasSameSources(makeSourced(5, {&volume}).get()));
  // The same number of sources is not enough: volume is common to both, but surface and curve
  // differ.
  EXPECT_FALSE(first->hasSameSources(makeSourced(5, {&volume, &curve}).get()));
  EXPECT_FALSE(first->hasSameSources(nullptr));
  EXPECT_TRUE(first->hasSource(&surface));
  EXPECT_FALSE(first->hasSource(&curve));
  EXPECT_FALSE(first->hasSource(nullptr));
}

}  // namespace object_container_test
}  // namespace qvx::test
