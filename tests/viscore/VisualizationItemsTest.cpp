// Visualization items (build once per invalidation, element-side links kept per
// key), the picking colour table (colours from 0x800001, sub-items, colours out
// of range) and the delayed progress start (nothing within half a second; start,
// updates, end and the cursor after it).
#include "visualization/core/VisualizationItems.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/ElementSides.h"

namespace qvx {
namespace visualization_items_test {

// The smallest concrete record.
class TBareRec : public TPlotRec {
public:
  using TPlotRec::TPlotRec;

protected:
  void DoExpandBoundingBox(TBox&) const override {}
};

// An item that counts its builds, so the tests can tell a VisualizeData call that rebuilt the
// records from one that found nothing to do.
class TCountingItem : public TVisualizationItem {
public:
  TCountingItem() : TVisualizationItem(nullptr, nullptr) {}
  int Builds = 0;

protected:
  void BuildPlotRecs() override {
    ++Builds;
    // Without this the second build would leave two records, and the count of one after Invalidate
    // would fail.
    ClearPlotRecs();
    // The item passes itself as the key, so each rebuild asks for the same element side. The list
    // takes ownership of the record.
    PlotRecList().Add(std::make_unique<TBareRec>(GetElementSide(this)));
  }
};

TEST(VisualizationItem, BuildsOncePerInvalidationAndTellsSubscribers) {
  TCountingItem item;
  EXPECT_TRUE(item.IsVisible());
  // A new item starts out changed, which is why the first VisualizeData builds without an
  // Invalidate before it.
  EXPECT_TRUE(item.IsChanged());
  EXPECT_EQ(item.PlotRecCount(), 0);
  int told = 0;
  auto handler = item.OnInvalidated().MakeAnonymousHandler([&] { ++told; });
  item.OnInvalidated().AddHandler(handler);

  item.VisualizeData();
  item.VisualizeData();
  EXPECT_EQ(item.Builds, 1);
  EXPECT_FALSE(item.IsChanged());
  EXPECT_EQ(item.PlotRecCount(), 1);

  item.Invalidate();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(item.IsChanged());
  item.VisualizeData();
  EXPECT_EQ(item.Builds, 2);
  EXPECT_EQ(item.PlotRecCount(), 1);
}

TEST(VisualizationItem, ElementSideIsOneGenericLinkPerKey) {
  TCountingItem item;
  // The two variables serve as distinct addresses; their equal values show that the key is the
  // pointer and not what it points to.
  int a = 0, b = 0;
  T3DElemSide* first = item.GetElementSide(&a);
  EXPECT_EQ(item.GetElementSide(&a), first);
  EXPECT_NE(item.GetElementSide(&b), first);
  EXPECT_EQ(first->Side(), T3DElemSide::GenericLinkSide);
  EXPECT_EQ(first->LinkedItem(), &a);
}

// A record with several pickable parts, each handed out as its own record.
class TMultiRec : public TBareRec {
public:
  // The parts belong to this record, so the pointers from GetSubItem last as long as it does. An
  // index out of range throws from at().
  explicit TMultiRec(int ACount) {
    for (int i = 0; i < ACount; ++i) FParts.push_back(std::make_unique<TBareRec>());
  }
  int GetNrSubItems() const override { return static_cast<int>(FParts.size()); }
  TPlotRec* GetSubItem(int AIndex) override { return FParts.at(static_cast<std::size_t>(AIndex)).get(); }

private:
  std::vector<std::unique_ptr<TBareRec>> FParts;
};

TEST(ColorPlotRecRefList, ColoursCountUpFromTheFirstPerSubItem) {
  TColorPlotRecRefList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CurrentColor(), 0x800001);

  TMultiRec three(3);
  TBareRec single;
  list.Add(&three);
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.Item(i).Color(), 0x800001 + i);
    EXPECT_EQ(list.Item(i).Offset(), i);
  }
  // Adding leaves the current colour at the record's first sub-item, not past its last.
  // SetSubItem(2) then moves it to 0x800001 + 2 = 0x800003.
  EXPECT_EQ(list.CurrentColor(), 0x800001);
  EXPECT_EQ(list.SetSubItem(2), 0x800003);

  // The next record starts after the last sub-item of the one before: three colours from 0x800001
  // are taken, so this one gets 0x800004.
  list.Add(&single);
  EXPECT_EQ(list.Item(3).Color(), 0x800004);
  EXPECT_EQ(list.CurrentColor(), 0x800004);

  EXPECT_EQ(list.FindByColor(0x800002), three.GetSubItem(1));
  EXPECT_EQ(list.FindByColor(0x800004), &single);
  // The first two values lie just below the first colour and just above the last one given out;
  // the others are far outside, a negative one included.
  for (TColor outside : {0x800000, 0x800005, 0, -1, 0x7FFFFFFF})
    EXPECT_EQ(list.FindByColor(outside), nullptr) << outside;

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.CurrentColor(), 0x800001);
  EXPECT_EQ(list.FindByColor(0x800001), nullptr);
}

// Progress against a clock the test moves, recording what the view hears.
struct TProgressProbe {
  std::chrono::steady_clock::time_point Now{};
  std::vector<std::string> Heard;
  TCursorShape Cursor = TCursorShape::Default;
  // The callbacks hold the address of this probe, so it must stay where it was built. The cursor
  // callback returns the shape it replaces, which is what lets EndProgress put the old one back.
  TProgressFuncs Funcs{[this](int AMax, const std::string& ADescription) {
                         Heard.push_back("start " + std::to_string(AMax) + " " + ADescription);
                       },
                       [this](int AProgress) { Heard.push_back("update " + std::to_string(AProgress)); },
                       [this] { Heard.push_back("end"); },
                       [this](TCursorShape AShape) { return std::exchange(Cursor, AShape); }, [this] { return Now; }};
  void Wait(int AMilliseconds) { Now += std::chrono::milliseconds(AMilliseconds); }
};

TEST(ProgressFuncs, OperationWithinHalfASecondIsNeverReported) {
  TProgressProbe probe;
  probe.Funcs.StartProgress(0, "Preparing selection [1/2]...");
  probe.Wait(300);
  probe.Funcs.SetDescription("Preparing selection [2/2]...");
  probe.Wait(200);  // exactly 500 ms: not yet
  // 300 + 200 ms is exactly the limit, and the limit itself does not count as passed; the next
  // test goes to 501 ms and gets its start.
  probe.Funcs.UpdateProgress(1);
  EXPECT_EQ(probe.Cursor, TCursorShape::Default);
  probe.Funcs.EndProgress();
  EXPECT_TRUE(probe.Heard.empty());
  EXPECT_EQ(probe.Cursor, TCursorShape::Default);
}

TEST(ProgressFuncs, LongOperationStartsOnceUpdatesEndsAndRestoresTheCursor) {
  TProgressProbe probe;
  probe.Funcs.StartProgress(0, "Preparing selection [1/2]...");
  probe.Wait(501);
  // The first update past the limit reports the held-back start, with the maximum and description
  // given so far, and then the update itself.
  probe.Funcs.UpdateProgress(1);
  EXPECT_EQ(probe.Cursor, TCursorShape::HourGlass);
  // Once the start is reported, a new maximum or description reports it again with the current
  // pair. Hence two more starts: first the new maximum with the old text, then both new.
  probe.Funcs.SetMax(2);
  probe.Funcs.SetDescription("Preparing selection [2/2]...");
  probe.Funcs.UpdateProgress(2);
  probe.Funcs.EndProgress();
  EXPECT_EQ(probe.Heard, (std::vector<std::string>{"start 0 Preparing selection [1/2]...", "update 1",
                                                   "start 2 Preparing selection [1/2]...",
                                                   "start 2 Preparing selection [2/2]...", "update 2", "end"}));
  EXPECT_EQ(probe.Cursor, TCursorShape::Default);
  EXPECT_FALSE(probe.Funcs.ProgressStarted());

  // The flags are clear: the next operation waits its own half second again.
  probe.Heard.clear();
  // The clock has not moved since the first operation. Had its start time been kept, 501 ms would
  // count as passed and this update would be reported.
  probe.Funcs.StartProgress(5, "Again");
  probe.Funcs.UpdateProgress(1);
  EXPECT_TRUE(probe.Heard.empty());
}

TEST(ProgressFuncs, EndWithoutStartOnlyClearsTheFlags) {
  TProgressProbe probe;
  probe.Funcs.EndProgress();
  // Long past the limit, so the silence comes from no operation running and not from the delay.
  probe.Wait(1000);
  probe.Funcs.UpdateProgress(3);
  EXPECT_TRUE(probe.Heard.empty());
  EXPECT_EQ(probe.Cursor, TCursorShape::Default);
}

TEST(ProgressFuncs, UnassignedCallbacksAreSkipped) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock is the one function given. The started flag must still be set and cleared with no
  // view listening.
  TProgressFuncs funcs({}, {}, {}, {}, [&] { return now; });
  funcs.StartProgress(1, "x");
  now += std::chrono::seconds(1);
  funcs.UpdateProgress(1);
  EXPECT_TRUE(funcs.ProgressStarted());
  funcs.EndProgress();
  EXPECT_FALSE(funcs.ProgressStarted());
}

}  // namespace visualization_items_test
}  // namespace qvx
