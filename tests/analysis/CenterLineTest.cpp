// The observable centre lines: points with undo, the line's kind, visibility
// and intrinsic properties, cloning, the per-line information and the list
// that announces its lines.
#include "features/sections/CenterLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "features/sections/QvxObservablePoint.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"

namespace qvx {
namespace center_line_test {

using R = TQvxPointRec;

// Exercises the centre line object, its per-line information and the list that holds such lines,
// all created through one object manager. Line gives the tests a filled line of three points.
// Edits go in through the setters or through the intrinsic properties and are read back by the
// other way, which shows that both reach the same data. Undo, the invalidation event and the
// list's events are observed from outside with counters and recorded strings.
struct CenterLines : ::testing::Test {
  // The manager is given the address of the register, so the register has to be declared first:
  // members are built in this order and destroyed in reverse.
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  // Three points go with two sets of axes, one per stretch. The second set is not derived from the
  // points: the stretch (1, 0, -4) is not parallel to (0.6, 0, -0.8). A test that reads it back
  // thus sees the axes as they were passed in.
  QvxPtr<TCenterLine> Line(TCenterLineType AType = TCenterLineType::cltAutomatic) {
    TQvxPointRecList points;
    points.Add({0, 0, 0});
    points.Add({0, 0, -5});
    points.Add({1, 0, -9});
    const TLocalAxesList axes{TLocalAxes{{R{0, 0, -1}, R{1, 0, 0}, R{0, -1, 0}}},
                              TLocalAxes{{R{0.6, 0, -0.8}, R{0.8, 0, 0.6}, R{0, -1, 0}}}};
    return TCenterLine::CreateWith(&Manager, AType, points, axes);
  }
};

TEST_F(CenterLines, ANewLineIsManualVisibleAndEmpty) {
  auto line = TCenterLine::Create(&Manager);
  EXPECT_EQ(line->CenterLineType(), TCenterLineType::cltManual);
  EXPECT_TRUE(line->IsVisible());
  EXPECT_EQ(line->Count(), 0);
  EXPECT_TRUE(line->LocalAxes().empty());
  EXPECT_EQ(line->ObservablePoints()->Count(), 0);
  // Reading a point of an empty line throws; it does not return a default point.
  EXPECT_THROW(line->GetPoint(0), EListError);
}

TEST_F(CenterLines, PointsCarryTheirValueAndOneUndoStepRestoresIt) {
  auto line = Line();
  ASSERT_EQ(line->Count(), 3);
  EXPECT_EQ(line->GetPoint(2), (R{1, 0, -9}));
  ASSERT_EQ(line->LocalAxes().size(), 2u);
  EXPECT_EQ(line->LocalAxes()[1][0], (R{0.6, 0, -0.8}));
  // The list hands out its items under a more general type, so the cast is needed to reach the
  // point's own properties. Its z property must agree with the second point, (0, 0, -5).
  auto* point = dynamic_cast<TQvxObservablePoint*>(line->ObservablePoints()->GetItem(1));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Property<TIPDouble>("z")->GetValue(), -5);

  // Counted after the line is built, so only the edit is measured. SetPoint changes three
  // coordinates but may add just one undo step; with one step per coordinate, the single Undo
  // below would restore only part of the point.
  const int before = Manager.UndoCount();
  line->SetPoint(1, {2, 3, 4});
  EXPECT_EQ(line->GetPoint(1), (R{2, 3, 4}));
  EXPECT_EQ(Manager.UndoCount(), before + 1);
  Manager.Undo();
  EXPECT_EQ(line->GetPoint(1), (R{0, 0, -5}));
}

TEST_F(CenterLines, VisibilityFiresOnlyOnChange) {
  auto line = Line();
  int fired = 0;
  TCenterLine* told = nullptr;
  const auto handler = TCenterLine::TOnInvalidated::MakeAnonymousHandler([&](TCenterLine* const& ALine) {
    ++fired;
    told = ALine;
  });
  line->OnInvalidated().AddHandler(handler);
  // A new line is already visible, so this sets the value it has and must not fire.
  line->SetIsVisible(true);
  EXPECT_EQ(fired, 0);
  line->SetIsVisible(false);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(told, line.get());
  line->SetIsVisible(false);
  EXPECT_EQ(fired, 1);
  // Through the intrinsic property as well.
  line->Property<TIPBoolean>("Visible")->SetValue(true);
  EXPECT_TRUE(line->IsVisible());
  EXPECT_EQ(fired, 2);
}

TEST_F(CenterLines, IntrinsicPropertiesShowKindVisibilityAndPoints) {
  auto line = Line(TCenterLineType::cltManual);
  // The property is fetched once and used throughout. It has to follow the line when the kind is
  // set directly, and change the line when it is written itself.
  auto* kind = line->Property<TIPEnumeration>("CenterLineType");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->StrValueOriginal(), "Manual");
  line->SetCenterLineType(TCenterLineType::cltAutomatic);
  EXPECT_EQ(kind->StrValueOriginal(), "Automatic");
  kind->SetStrValueCompact("Manual");
  EXPECT_EQ(line->CenterLineType(), TCenterLineType::cltManual);
  auto* points = line->Property<TIPQvxObject>("Points");
  ASSERT_NE(points, nullptr);
  // The property refers to the line's own point list, not to a copy.
  EXPECT_EQ(points->GetValue(), line->ObservablePoints());
  EXPECT_NE(line->Property<TIPBoolean>("Visible"), nullptr);
  // The classes are known to the command language.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("centerline"), &TCenterLine::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("qvxobservablepoint"), &TQvxObservablePoint::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("observablecenterlines"),
            &TObservableCenterLines::StaticClassType());
}

TEST_F(CenterLines, ACloneCopiesPointsAxesAndKindButNotTheVisibility) {
  auto line = Line();
  // Hidden before cloning, since a visible original could not show whether the flag is copied.
  line->SetIsVisible(false);
  QvxPtr<TCenterLine> clone = line->Clone();
  EXPECT_TRUE(clone->IsVisible());
  EXPECT_EQ(clone->CenterLineType(), TCenterLineType::cltAutomatic);
  ASSERT_EQ(clone->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(clone->GetPoint(i), line->GetPoint(i));
  EXPECT_EQ(clone->LocalAxes().size(), 2u);
  EXPECT_EQ(clone->LocalAxes()[0][2], (R{0, -1, 0}));
  // Points of their own: moving one leaves the other line, and both free cleanly.
  EXPECT_NE(clone->ObservablePoints()->GetItem(0), line->ObservablePoints()->GetItem(0));
  clone->SetPoint(0, {7, 7, 7});
  EXPECT_EQ(line->GetPoint(0), (R{0, 0, 0}));
  // The original goes first, and the clone is read afterwards: it may not depend on the original's
  // points.
  line.reset();
  EXPECT_EQ(clone->GetPoint(0), (R{7, 7, 7}));
}

TEST_F(CenterLines, InfosAreSetReplacedAndEnumerated) {
  TCenterLinesInfos infos;
  const TUniqueID a = TUniqueID::FromText("{11111111-2222-3333-4444-555555555555}");
  const TUniqueID b = TUniqueID::FromText("{AAAAAAAA-2222-3333-4444-555555555555}");
  const TUniqueID criterion = TUniqueID::FromText("{00000000-0000-0000-0000-0000000000C1}");
  EXPECT_FALSE(infos.ContainsCenterLineID(a));
  EXPECT_THROW(infos.GetInfo(a), EListError);
  infos.SetCenterLineInfo(a, {3, criterion});
  infos.SetCenterLineInfo(b, {1, TUniqueID()});
  // The second entry for a replaces the first, so phase 3 disappears and the enumeration yields
  // two entries, not three. The expected order 4, 1 has the replaced entry still ahead of b.
  infos.SetCenterLineInfo(a, {4, criterion});
  EXPECT_TRUE(infos.ContainsCenterLineID(a));
  EXPECT_EQ(infos.GetInfo(a).PhaseID, 4);
  EXPECT_EQ(infos.GetInfo(a).CriteriaUID, criterion);
  std::vector<std::int32_t> phases;
  for (const auto& entry : infos) phases.push_back(entry.Value.PhaseID);
  EXPECT_EQ(phases, (std::vector<std::int32_t>{4, 1}));
}

TEST_F(CenterLines, TheListAnnouncesItsLinesAndFindsThemByIdentifier) {
  auto list = TObservableCenterLines::CreateWith(&Manager, true, nullptr, true);
  EXPECT_TRUE(list->Is3D());
  EXPECT_EQ(list->GenInfo(), nullptr);
  std::vector<std::string> events;
  list->CenterLineAdded().AddHandler(TObservableCenterLines::TCenterLineEvent::MakeAnonymousHandler(
      [&](TCenterLine* const& ALine) { events.push_back("added " + ALine->GetName()); }));
  list->CenterLineDeleted().AddHandler(TObservableCenterLines::TCenterLineEvent::MakeAnonymousHandler(
      [&](TCenterLine* const& ALine) { events.push_back("deleted " + ALine->GetName()); }));
  // release takes each line out of its smart pointer, which would otherwise free it at the end of
  // the statement and leave the list with a dangling pointer.
  TCenterLine* first = Line().release();
  TCenterLine* second = Line().release();
  list->Add(first);
  list->Add(second);
  EXPECT_EQ(list->GetCenterLine(second->UniqueID()), second);
  EXPECT_EQ(list->GetCenterLine(first->UniqueID()), first);
  // Read before the removal, because the test does not touch second once the list has let go of
  // it.
  const std::string secondName = second->GetName();
  list->Remove(second);
  // Two additions and one removal, in call order, so the deletion is at index 2.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "added " + first->GetName());
  EXPECT_EQ(events[2], "deleted " + secondName);
  // An identifier the list does not hold: the list's index error.
  EXPECT_THROW(list->GetCenterLine(TUniqueID::FromText("{11111111-2222-3333-4444-555555555555}")), EListError);
  list->CenterLinesInfos().SetCenterLineInfo(first->UniqueID(), {2, TUniqueID()});
  EXPECT_TRUE(list->CenterLinesInfos().ContainsCenterLineID(first->UniqueID()));
}

}  // namespace center_line_test
}  // namespace qvx
