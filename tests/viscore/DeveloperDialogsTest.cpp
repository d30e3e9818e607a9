// The developer dialogs of a view: the display-manager dialog's load and
// "Update", the result grid's sizes and point counts, the histogram's bins,
// and the phase tree.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/ContourFixtures.h"
#include "tests/support/StepPhaseList.h"
#include "visualization/core/DeveloperDialogs.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace developer_dialogs_test {

using enum TPlotType;

// Setting is declared before Dialog because Dialog's initializer reads the project from it;
// swapping the two members would use an unconstructed object. The DoDraw lambda captures this, so
// a fixture must stay where it was built.
struct DisplayDialogFixture {
  DisplayDialogFixture()
      : Dialog(TDisplayManager::FillDisplayManProjectData(Setting.Project(), TCrossSectionType::cstNone)) {
    Dialog.DoDraw = [this] { ++Draws; };
    Dialog.SetDisplayMan(&Setting.Display());
  }
  // Compares addresses rather than contents, so the item has to be the very object that the dialog
  // lists. An item that is not listed gives -1, an index ChooseDisplayType rejects.
  std::int32_t IndexOf(const TReportInformation& AItem) const {
    for (std::size_t i = 0; i < Dialog.DisplayTypes().size(); ++i)
      if (Dialog.DisplayTypes()[i] == &AItem) return static_cast<std::int32_t>(i);
    return -1;
  }
  // Turns the dialog's array of ticks back into a set, so that it can be compared with the
  // manager's PlotTypeSet in one step.
  TPlotTypes Enabled() const {
    TPlotTypes set;
    for (int i = 0; i < TDisplayManDialog::kPlotTypeCount; ++i)
      if (Dialog.PlotTypeEnabled[i]) set.Include(static_cast<TPlotType>(i));
    return set;
  }
  test::ContourSetting Setting;
  TDisplayManDialog Dialog;
  int Draws = 0;
};

TEST(DisplayManDialogTest, LoadsTheManagersSettings) {
  DisplayDialogFixture f;
  // Only image items are display types; the stress item is selected.
  EXPECT_EQ(f.IndexOf(f.Setting.Catalogue()->TableOfQuality()), -1);
  EXPECT_EQ(f.Dialog.SelectedDisplayType(), f.IndexOf(f.Setting.Catalogue()->Stress()));
  EXPECT_EQ(f.Enabled(), f.Setting.Display().PlotTypeSet());
  EXPECT_EQ(f.Dialog.SelectedPlotType, f.Setting.Display().PlotType());

  TDisplayManager& m = f.Setting.Display();
  m.LegendData().SetZebra(true);
  m.SetContourTransparent(true);
  m.SetScanLineType(TScanLineType::sltPosition);
  // Flags are numbered from 1 and the dialog's array from 0: flag 4 lands in slot 3 and flag 100
  // in slot 99, the last one the loop below reads.
  m.FlagManager().SetGeometryFlags({4, 100});
  f.Dialog.LoadFromDisplayManager();
  EXPECT_TRUE(f.Dialog.Zebra);
  EXPECT_TRUE(f.Dialog.ContoursTransparent);
  EXPECT_FALSE(f.Dialog.SoilTransparent);
  EXPECT_TRUE(f.Dialog.PositionScanline);
  for (int flag = 1; flag <= 100; ++flag) EXPECT_EQ(f.Dialog.GeometryFlags[flag - 1], flag == 4 || flag == 100) << flag;
}

// A choice in the dialog is only staged. ChooseDisplayType refreshes the offered plot types at
// once, while the manager keeps its display type and plot types until Update.
TEST(DisplayManDialogTest, ChoosingADisplayTypeOffersItsPlotTypesAndUpdateAppliesThem) {
  DisplayDialogFixture f;
  const TPlotTypes before = f.Setting.Display().PlotTypeSet();
  f.Dialog.ChooseDisplayType(f.IndexOf(f.Setting.Catalogue()->Quality()));
  EXPECT_EQ(f.Enabled(), TPlotTypes{ptFilterShading});
  EXPECT_EQ(f.Setting.Display().DisplayType().GetLeadingContourType(), TContourType::ctSigxxE);  // not changed yet
  EXPECT_EQ(f.Setting.Display().PlotTypeSet(), before);

  // The chosen plot type is applied after the plot types were recomputed.
  f.Dialog.SelectedPlotType = ptFilterShading;
  // Clears the flags loaded from the manager, so that the set after Update can be compared
  // exactly. Slot 6 stands for flag 7.
  f.Dialog.GeometryFlags.fill(false);
  f.Dialog.GeometryFlags[6] = true;
  f.Dialog.Update();
  EXPECT_EQ(f.Setting.Display().DisplayType().GetLeadingContourType(), TContourType::ctQualityLength);
  EXPECT_EQ(f.Setting.Display().PlotType(), ptFilterShading);
  EXPECT_EQ(f.Setting.Display().FlagManager().GeometryFlags(), (TGeometryFlagSet{7}));
  EXPECT_TRUE(f.Setting.Display().ChangedDisplaySettings());
  EXPECT_EQ(f.Draws, 1);
  EXPECT_THROW(f.Dialog.ChooseDisplayType(-1), ERangeError);
}

// The tick works in one direction only: set, it switches the manager to sltPosition; cleared, it
// leaves sltPosition in place, even though the same Update does apply the label setting.
TEST(DisplayManDialogTest, UntickedPositionScanlineLeavesThePositionScanline) {
  DisplayDialogFixture f;
  f.Setting.Display().SetScanLineType(TScanLineType::sltPosition);
  f.Dialog.LoadFromDisplayManager();
  f.Dialog.PositionScanline = false;
  f.Dialog.ScanlineLabels = true;
  f.Dialog.Update();
  EXPECT_EQ(f.Setting.Display().ScanLineType(), TScanLineType::sltPosition);
  EXPECT_TRUE(f.Setting.Display().ScanlineLabel());

  f.Setting.Display().SetScanLineType(TScanLineType::sltOFF);
  f.Dialog.PositionScanline = true;
  f.Dialog.Update();
  EXPECT_EQ(f.Setting.Display().ScanLineType(), TScanLineType::sltPosition);
}

TEST(GridResultSizeDialogTest, SmallSizesCountAsOneAndStepsAndCountsFollowEachOther) {
  TGridResultSizeDialog d;
  // The arguments are offset, step and total size. Sizes 0.2 and 0.5 are raised to 1, so the
  // counts are 10/1 = 10, 1/0.1 = 10 and 1/0.25 = 4, which multiply to 400.
  d.SetGridData(TGridResultType::grtxyz, {1, 2, 3}, {1, 0.1, 0.25}, {10, 0.2, 0.5});
  EXPECT_EQ(d.TotalSize(), (TQvxPointRec{10, 1, 1}));
  EXPECT_DOUBLE_EQ(d.PointCounts().X, 10);
  EXPECT_DOUBLE_EQ(d.PointCounts().Y, 10);
  EXPECT_DOUBLE_EQ(d.PointCounts().Z, 4);
  EXPECT_EQ(d.TotalPointsText(), "Total number of gridpoints = 400");

  // PointCounts keeps the fraction 10/4 = 2.5, and only the total uses whole points: 3 * 10 * 4 =
  // 120.
  d.SetStep(0, 4);  // 2.5 points: 3 counted
  EXPECT_DOUBLE_EQ(d.PointCounts().X, 2.5);
  EXPECT_EQ(d.TotalPointsText(), "Total number of gridpoints = 120");
  // Setting a count works back to the step: size 1 over 8 points gives 0.125.
  d.SetPointCount(2, 8);
  EXPECT_DOUBLE_EQ(d.GetResultGridStep().Z, 0.125);
  d.SetStep(1, 0);  // clamped to the edit's minimum
  EXPECT_DOUBLE_EQ(d.GetResultGridStep().Y, TGridResultSizeDialog::kMinStep);
  // Offsets, unlike steps, may be negative. Axes run from 0 to 2, so axis 3 below raises.
  d.SetOffset(1, -5);
  EXPECT_EQ(d.GetResultGridOffSet(), (TQvxPointRec{1, -5, 3}));
  EXPECT_THROW(d.SetStep(3, 1), ERangeError);
}

TEST(GridResultSizeDialogTest, NoStepGivesThirtyStepsOverTheLargestSize) {
  TGridResultSizeDialog d;
  // With a step of zero on the three axes, the largest size sets a common step of 60/30 = 2, used
  // even for the axis of size 0.
  d.SetGridData(TGridResultType::grtxy, {}, {0, 0, 0}, {60, 6, 0});
  EXPECT_EQ(d.GetResultGridStep(), (TQvxPointRec{2, 2, 2}));
  EXPECT_DOUBLE_EQ(d.PointCounts().X, 30);
}

TEST(GridResultSizeDialogTest, RowsAndLabelsByGridType) {
  struct Case {
    TGridResultType Type;
    std::vector<std::string> Labels;
  };
  // The grid type alone decides how many rows there are and what they are called; offsets, steps
  // and sizes are the same in the four cases.
  for (const Case& c : {Case{TGridResultType::grtxyz, {"X", "Y", "Z"}}, Case{TGridResultType::grtxy, {"X", "Y"}},
                        Case{TGridResultType::grt12, {"Axis 1", "Axis 2"}}, Case{TGridResultType::grt1, {"Axis 1"}}}) {
    TGridResultSizeDialog d;
    d.SetGridData(c.Type, {}, {1, 1, 1}, {1, 1, 1});
    std::vector<std::string> labels;
    for (std::int32_t row = 0; row < d.RowCount(); ++row) labels.push_back(d.RowLabel(row));
    EXPECT_EQ(labels, c.Labels);
  }
}

TEST(HistogramDialogTest, BinCountIsClampedAndValuesCounted) {
  THistogramDialog h;
  EXPECT_EQ(h.BinCount(), 20);
  struct Case {
    double Entered;
    std::int32_t Bins;
  };
  // The entry is rounded and then held within 5 to 1000: 7.6 becomes 8, while 4.4 becomes 4 and is
  // raised to 5. 1e10, too large for a 32-bit count, and NaN raise instead of being clamped.
  for (const Case& c : {Case{3, 5}, Case{4.4, 5}, Case{5000, 1000}, Case{7.6, 8}, Case{-100, 5}}) {
    h.SetBinCountText(c.Entered);
    EXPECT_EQ(h.BinCount(), c.Bins) << c.Entered;
  }
  for (double bad : {1e10, std::nan("")}) EXPECT_THROW(h.SetBinCountText(bad), ERangeError) << bad;

  h.SetBinCountText(5);
  // The infinity is ignored, so the range is 0 to 10 in bins 2 wide. A value on a shared bound
  // belongs to the upper bin, hence 2 is counted in the second, but the maximum 10 stays in the
  // last: six counts for seven values.
  h.SetValues({0, 1, 1.9, 2, 9.99, 10, std::numeric_limits<double>::infinity()});
  std::vector<std::int64_t> counts;
  for (const auto& bin : h.Bins()) counts.push_back(bin.Count);
  EXPECT_EQ(counts, (std::vector<std::int64_t>{3, 1, 0, 0, 2}));
  EXPECT_DOUBLE_EQ(h.Bins().back().High, 10);
  // Running sums of the same bins: 3, 3+1 = 4, 4, 4, 4+2 = 6. No new call of SetValues is needed.
  h.SetCumulative(true);
  counts.clear();
  for (const auto& bin : h.Bins()) counts.push_back(bin.Count);
  EXPECT_EQ(counts, (std::vector<std::int64_t>{3, 4, 4, 4, 6}));

  h.SetValues({});
  EXPECT_TRUE(h.Bins().empty());
  // Equal values leave a range of width zero. The five bins are still made, and both values go
  // into the first.
  h.SetValues({3, 3});
  ASSERT_EQ(h.Bins().size(), 5U);
  EXPECT_EQ(h.Bins()[0].Count, 2);
}

TEST(PhaseTreeDialogTest, PhasesHangUnderTheirStartPhase) {
  test::StepPhaseList phases;
  TPhaseTreeDialog tree(&phases.List);
  // The sizes are asserted, not just expected, because the following lines index into the vectors.
  // The references taken below point into the tree, so it must outlive them.
  ASSERT_EQ(tree.Roots().size(), 1U);
  const auto& initial = tree.Roots()[0];
  EXPECT_EQ(TPhaseTreeDialog::CellText(initial, 0), "Initial phase");
  ASSERT_EQ(initial.Children.size(), 2U);  // phases 1 and 3; the orphan is left out
  EXPECT_EQ(TPhaseTreeDialog::CellText(initial.Children[0], 1), "1");
  EXPECT_EQ(TPhaseTreeDialog::CellText(initial.Children[1], 1), "3");
  ASSERT_EQ(initial.Children[0].Children.size(), 1U);
  const auto& notCalculated = initial.Children[0].Children[0];
  EXPECT_EQ(TPhaseTreeDialog::CellText(notCalculated, 2), "65535");
  EXPECT_EQ(TPhaseTreeDialog::CellText(initial.Children[0], 3), "3");
  EXPECT_EQ(TPhaseTreeDialog::CellText(initial, 4), "");
  // A null phase list is accepted and gives a tree without roots.
  EXPECT_TRUE(TPhaseTreeDialog(nullptr).Roots().empty());
}

}  // namespace developer_dialogs_test
}  // namespace qvx
