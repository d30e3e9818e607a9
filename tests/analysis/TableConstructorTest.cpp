// Container columns and the stages, progress and column joining of the table constructor.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "features/tables/base/TableConstructor.h"
#include "features/tables/base/TableContainerColumns.h"
#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "tests/support/LocalizedNumbers.h"

namespace qvx {
namespace table_constructor_test {

// The three classes a container column is built from: formatter, user interface and adaptor.
TColumnClasses PlainClasses() {
  return ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>();
}

// Returns the message of a thrown Exception. A call that doesn't throw gives "no exception", so a
// missing throw shows up as a text mismatch; other exception types pass through.
std::string MessageOf(const std::function<void()>& ACall) {
  try {
    ACall();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(TableContainerColumnsTest, DoubleColumnsGrowByDoublingAndKeepTheirValues) {
  TDoubleContainerColumn column(PlainClasses());
  EXPECT_EQ(column.Capacity(), 0);
  column.Add(0.5);
  EXPECT_EQ(column.Capacity(), 32);
  for (int i = 1; i < 32; ++i) column.Add(i);
  EXPECT_EQ(column.Capacity(), 32);
  column.Add(32);  // the 33rd
  EXPECT_EQ(column.Capacity(), 64);
  EXPECT_EQ(column.Count(), 33);
  EXPECT_EQ(column.Value(0), 0.5);
  EXPECT_EQ(column.GetAsDouble(32), 32.0);
  EXPECT_EQ(column.GetAsString(0), test::LocalizedNumbers("0.500"));
  EXPECT_EQ(column.ColumnDataAdaptor()->ClassName(), "TColumnDataAdaptorDouble");

  // The bound is Count, not Capacity: index 33 is refused although there is room for 64.
  EXPECT_EQ(MessageOf([&] { column.GetItems(33); }), "Index out of bounds (33)");
  EXPECT_EQ(MessageOf([&] { column.GetItems(-1); }), "Index out of bounds (-1)");
  // Shrinking to exactly Count is allowed. One less would cut off a value, so that call throws and
  // leaves the capacity at 33.
  column.SetCapacity(33);
  EXPECT_EQ(column.Capacity(), 33);
  EXPECT_EQ(column.GetAsDouble(31), 31.0);
  EXPECT_EQ(MessageOf([&] { column.SetCapacity(32); }), "Capacity must be at least Count");
  EXPECT_EQ(column.Capacity(), 33);
  // 33 doubles to 66; growth doesn't return to the 32, 64 series.
  column.Add(99);  // grows by doubling from the set capacity
  EXPECT_EQ(column.Capacity(), 66);
}

TEST(TableContainerColumnsTest, StringColumnsOwnTheirTextsAndCompareFoldingAToZ) {
  // The integer adaptor named here doesn't stay: the column ends up with a string adaptor.
  TStringContainerColumn column(
      ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorInteger>());
  column.Add("abc");
  column.Add("ABC");
  column.Add("abd");
  EXPECT_EQ(column.ColumnDataAdaptor()->ClassName(), "TColumnDataAdaptorString");
  EXPECT_EQ(column.GetAsString(1), "ABC");
  // Case is ignored in comparing only; the stored text keeps its capitals.
  EXPECT_EQ(column.Compare(0, 1), 0);
  EXPECT_LT(column.Compare(1, 2), 0);
  EXPECT_EQ(MessageOf([&] { column.GetItems(3); }), "Index out of bounds (3)");
}

// A constructor that records its stages and adds a column per unit it is given.
class TRecordingConstructor : public TTableConstructor {
public:
  using TTableConstructor::TTableConstructor;
  using TTableConstructor::AddColumn;
  // The stages in the order they ran, some with the State text or the exponent factor seen at that
  // moment.
  std::vector<std::string> Stages;
  std::vector<std::string> Units;
  // Matched to Units by index; it may be shorter, and columns beyond its end get no preset.
  std::vector<std::string> PresetUnits;

protected:
  void InitializeCaption() override {
    Stages.push_back("caption " + State());
    TableManager()->SetCaption("Recorded");
  }
  void CreateColumns() override {
    Stages.push_back("columns");
    for (std::size_t i = 0; i < Units.size(); ++i) {
      auto column = std::make_unique<TDoubleContainerColumn>(
          ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TColumnDataAdaptorDouble>());
      // The new adaptor has the column as its owner and takes the place of the one from the class
      // list, so that the column's unit comes from Units.
      column->SetColumnDataAdaptor(new TUnitAdaptor(column.get(), Units[i]));
      // An empty preset gives way to the adaptor's unit, while a filled one wins: "kPa" stays
      // although the adaptor says "kN".
      if (i < PresetUnits.size()) column->SetDataUnit(PresetUnits[i]);
      AddColumn(std::move(column));
    }
  }
  void FillTable() override {
    Stages.push_back("fill " + State());
    // The cast holds because CreateColumns adds no other column type. Each column gets one row,
    // and 12345 leads to a factor of 3, as in 12.345 x 10^3.
    for (int i = 0; i < TableManager()->ColumnList().Count(); ++i)
      static_cast<TDoubleContainerColumn*>(TableManager()->ColumnList()[i])->Add(12345.0);
  }
  // Records the factor of the first column to show that factors are already calculated when this
  // stage runs; -1 stands for a table without columns.
  void AfterFill() override {
    Stages.push_back("after " +
                     std::to_string(TableManager()->ColumnList().Count() > 0
                                        ? TableManager()->ColumnList()[0]->ColumnFormatter()->GetDoubleExpFactor()
                                        : -1));
  }

private:
  class TUnitAdaptor : public TColumnDataAdaptorDouble {
  public:
    TUnitAdaptor(TObject* AOwner, std::string AUnit) : TColumnDataAdaptorDouble(AOwner), FUnit(std::move(AUnit)) {}
    std::string DataUnit(const TDataModel*) const override { return FUnit; }

  private:
    std::string FUnit;
  };
};

TEST(TableConstructorTest, StagesRunInOrderWithTheirStateTextsAndProgress) {
  TRecordingConstructor builder(nullptr);
  // Covers three cases: " m " is trimmed to "m", a single blank is kept, and "kN" is overruled by
  // its preset.
  builder.Units = {" m ", " ", "kN"};
  builder.PresetUnits = {"", "", "kPa"};
  std::vector<std::pair<int, std::string>> reports;
  builder.SetOnProgress([&](const void* ASender, TProgressStage AStage, std::uint8_t APercent, bool ARedraw,
                            const TRect& ARect, const std::string& AMessage) {
    EXPECT_EQ(ASender, &builder);
    EXPECT_EQ(AStage, TProgressStage::psRunning);
    EXPECT_FALSE(ARedraw);
    EXPECT_EQ(ARect, TRect{});
    reports.emplace_back(APercent, AMessage);
  });
  TTableManager table(nullptr);
  EXPECT_EQ(builder.TableDataType(), TTableDataType::tdElementNodes);
  EXPECT_EQ(builder.ContourType(), TContourType::ctUndefined);
  builder.Construct(&table, nullptr, {});
  EXPECT_EQ(builder.Stages,
            (std::vector<std::string>{"caption Fill starting", "columns", "fill Filling table", "after 3"}));
  // FillTable reports no progress of its own here, which leaves just the start and the end.
  EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{{0, "Fill starting"}, {100, "Fill complete"}}));
  EXPECT_EQ(table.Caption(), "Recorded");
  // Stops the test here if columns are missing, since the lines below index them.
  ASSERT_EQ(table.ColumnList().Count(), 3);
  EXPECT_EQ(table.ColumnList()[0]->DataUnit(), "m");
  EXPECT_EQ(table.ColumnList()[1]->DataUnit(), " ");
  EXPECT_EQ(table.ColumnList()[2]->DataUnit(), "kPa");
  // The caller builds the row map.
  EXPECT_EQ(table.GetRowMapLink(), nullptr);
}

TEST(TableConstructorTest, ProgressReportsOncePerPercent) {
  TRecordingConstructor builder(nullptr);
  std::vector<int> reports;
  builder.SetOnProgress([&](const void*, TProgressStage, std::uint8_t APercent, bool, const TRect&,
                            const std::string&) { reports.push_back(APercent); });
  struct TCase {
    std::int64_t C, T;
    std::vector<int> Expected;
  };
  // A report comes only where a whole percent is reached: 2 of 200 gives 1, while 1 and 3 of 200
  // give none. The last position, 199 of 200, already gives 100, and 5 of 1 is held at 100. With a
  // total of 1, position 0 still gives 0.
  const std::vector<TCase> cases{{1, 200, {}},      {2, 200, {1}}, {3, 200, {}},  {198, 200, {99}},
                                 {199, 200, {100}}, {0, 1, {0}},   {1, 1, {100}}, {5, 1, {100}}};
  for (const TCase& c : cases) {
    reports.clear();
    builder.DoProgress(c.C, c.T);
    EXPECT_EQ(reports, c.Expected) << c.C << " of " << c.T;
  }
  // Every row of a loop: at most one report per percent.
  reports.clear();
  for (int c = 0; c < 1000; ++c) builder.DoProgress(c, 1000);
  // Positions 0, 10, up to 990 give the percents 0 to 99, and the last position, 999, adds the
  // 100.
  EXPECT_EQ(reports.size(), 101u);
  TRecordingConstructor silent(nullptr);
  silent.DoProgress(5, 10);  // no callback: nothing happens
}

// An empty soil list is passed over and SoilElements stays null, whereas the structure list is
// taken although nothing was added to it. The builder keeps that list's address, so the list must
// live as long as it is used.
TEST(TableConstructorTest, AnEmptySoilListLeavesTheSelectionAsItWas) {
  TRecordingConstructor builder(nullptr);
  TSoilElemList empty(false);
  TTableManager table(nullptr);
  TTableStructureList structures;
  builder.Construct(&table, nullptr, {&empty, &structures});
  EXPECT_EQ(builder.SoilElements(), nullptr);
  EXPECT_EQ(builder.StructuralElements(), &structures);
  EXPECT_EQ(builder.Model(), nullptr);
}

}  // namespace table_constructor_test
}  // namespace qvx
