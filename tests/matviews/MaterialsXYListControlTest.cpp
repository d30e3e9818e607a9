// The side control of the classic X-Y diagrams: the table model (header
// codes, points, add, insert, delete, typed texts), the control over a
// spring's force-displacement diagram (factories, write-back on leaving the
// grid, read-only rules, cell painting) and its key rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SystemColors.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/MaterialPropertyXYList.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/LocalizedNumbers.h"

namespace xy_list_control_test {

using namespace qvx;

using TPoints = std::vector<TXYPoint>;

// Takes the points as one flat list of X, Y pairs: {0, 0, 1, 10} becomes the two points (0, 0) and
// (1, 10). The names and units given here are the ones the header test finds again in rows 0 and
// 1.
TXYListTableModel ModelOf(const std::vector<double>& AValues) {
  TXYListTableModel model("u", "F", "m", "kN");
  model.Load(AValues);
  return model;
}

// A fixed cell's text starts with two digits, the right and then the bottom border, and the
// visible text follows. "12[m]" is right 1, bottom 2, text "[m]"; "211" is right 2, bottom 1 and
// row number 1. Rows 0 and 1 are headers, so two points make four rows and point i sits in row i +
// 2.
TEST(XYListTableModelTest, HeaderCellsCarryTheirStyleCodes) {
  const TXYListTableModel model = ModelOf({0, 0, 1, 10});
  EXPECT_EQ(model.RowCount(), 4);
  const std::vector<std::string> cells = {model.CellText(0, 0), model.CellText(1, 0), model.CellText(2, 0),
                                          model.CellText(0, 1), model.CellText(1, 1), model.CellText(2, 1),
                                          model.CellText(0, 2), model.CellText(0, 3)};
  EXPECT_EQ(cells, (std::vector<std::string>{"10", "10u", "10F", "11", "12[m]", "12[kN]", "211", "212"}));
  int right = -1;
  int bottom = -1;
  std::string text;
  // The two adjacent literals join to "217". The split goes by position, so a digit in third place
  // is text and not part of the code.
  TXYListTableModel::SplitStyleCode(
      "21"
      "7",
      right, bottom, text);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(text, "7");
  // Column 3 and row 4 lie just outside this table of three columns and four rows. Such a cell
  // reads as empty text instead of failing.
  EXPECT_EQ(model.CellText(3, 0), "");
  EXPECT_EQ(model.CellText(1, 4), "");
}

// The new point repeats the last step: (1, 10) plus (1 - 0, 10 - 0) gives (2, 20). Add returns the
// table row of the new point, not its index: index 2 is row 4.
TEST(XYListTableModelTest, AddContinuesTheLastSegment) {
  TXYListTableModel model = ModelOf({0, 0, 1, 10});
  EXPECT_EQ(model.Add(), 4);
  EXPECT_EQ(model.Points(), (TPoints{{0, 0}, {1, 10}, {2, 20}}));
  // Fewer than two points: (0, 0).
  TXYListTableModel single = ModelOf({5, 5});
  single.Add();
  EXPECT_EQ(single.Points(), (TPoints{{5, 5}, {0, 0}}));
}

// Insert takes a table row and puts the midpoint between that row's point and the one before it in
// front of the row. For the first point the origin stands in as the previous one, so before (2, 4)
// comes (1, 2).
TEST(XYListTableModelTest, InsertPutsTheMidpointBeforeTheRow) {
  TXYListTableModel model = ModelOf({0, 5, 3, 9});
  // Before the first point (0, 5): the previous point is (0, 0), same X: nothing.
  EXPECT_FALSE(model.Insert(2));
  EXPECT_EQ(model.PointCount(), 2);
  TXYListTableModel other = ModelOf({2, 4, 3, 9});
  EXPECT_TRUE(other.Insert(2));
  EXPECT_EQ(other.Points(), (TPoints{{1, 2}, {2, 4}, {3, 9}}));
  // The first insertion moved (3, 9) down to row 4. Its new neighbour is the midpoint with (2, 4):
  // X is (2 + 3) / 2 = 2.5 and Y is (4 + 9) / 2 = 6.5.
  EXPECT_TRUE(other.Insert(4));
  EXPECT_EQ(other.Points(), (TPoints{{1, 2}, {2, 4}, {2.5, 6.5}, {3, 9}}));
  EXPECT_FALSE(other.Insert(1));   // a header row
  EXPECT_FALSE(other.Insert(99));  // beyond the points
}

// DeleteEnabledFor is a static rule on the point count and a flag: a false flag refuses even with
// three points, and with a true flag the count must be above two.
TEST(XYListTableModelTest, DeleteKeepsAtLeastTwoPoints) {
  TXYListTableModel model = ModelOf({0, 0, 1, 10, 2, 20});
  EXPECT_TRUE(TXYListTableModel::DeleteEnabledFor(model.PointCount(), true));
  EXPECT_FALSE(TXYListTableModel::DeleteEnabledFor(model.PointCount(), false));
  // Row 3 is index 1, so (1, 10) goes and (2, 20) moves up into its row.
  EXPECT_TRUE(model.Delete(3));
  EXPECT_EQ(model.Points(), (TPoints{{0, 0}, {2, 20}}));
  EXPECT_EQ(model.CellText(0, 3), "212");  // renumbered
  EXPECT_FALSE(TXYListTableModel::DeleteEnabledFor(model.PointCount(), true));
  // The model refuses by itself, so the two-point minimum does not depend on a caller asking
  // DeleteEnabledFor first.
  EXPECT_FALSE(model.Delete(2));
  EXPECT_EQ(model.PointCount(), 2);
}

TEST(XYListTableModelTest, OnlyFiniteNumbersAreTaken) {
  TXYListTableModel model = ModelOf({0, 0, 1, 10});
  // The whole text has to be one finite number. "12abc" and "1 2" begin with a valid number,
  // "1e400" exceeds the range of a double, and "nan" and "INF" are spellings that the standard C
  // conversion accepts.
  const char* refused[] = {"abc", "", "1..2", "1e400", "nan", "INF", "12abc", "1 2"};
  for (const char* text : refused) {
    EXPECT_FALSE(model.SetCellText(1, 3, text)) << text;
    // Compared after each refusal, so a text that is rejected but still leaves a partial value
    // such as 12 behind is noticed.
    EXPECT_EQ(model.Points(), (TPoints{{0, 0}, {1, 10}})) << text;
  }
  // -1 is an ordinary value.
  EXPECT_TRUE(model.SetCellText(2, 3, "-1"));
  // Spaces around the number and an exponent are accepted: 2.5e-1 is stored as 0.25.
  EXPECT_TRUE(model.SetCellText(1, 2, test::LocalizedNumbers(" 2.5e-1 ")));
  EXPECT_EQ(model.Points(), (TPoints{{0.25, 0}, {1, -1}}));
  // Values gives back the flat X, Y order that Load takes, so the result can be loaded again or
  // stored in a diagram.
  EXPECT_EQ(model.Values(), (std::vector<double>{0.25, 0, 1, -1}));
  // Header and row-number cells take nothing.
  EXPECT_FALSE(model.SetCellText(0, 2, "5"));
  EXPECT_FALSE(model.SetCellText(1, 1, "5"));
}

// ---------------------------------------------------------------------------
// The control over a spring

struct TPanel : IPropertyControlPanel {
  // Starts at 0, so finding the frame width here later shows that the control has set it.
  int Width = 0;
  int PanelWidth() const override { return Width; }
  void SetPanelWidth(int AWidth) override { Width = AWidth; }
};

// Records what the control asks of its widgets.
struct TRecordingFrame : IXYListFrame {
  // The counters belong to the fixture because the control receives the frame itself. The fixture
  // has to outlive any frame that still points at them.
  int* Refreshes;
  int* Selected;
  TRecordingFrame(int* ARefreshes, int* ASelected) : Refreshes(ARefreshes), Selected(ASelected) {}
  void Refresh() override { ++*Refreshes; }
  void SelectRow(int ARow) override { *Selected = ARow; }
};

// Members are destroyed in reverse order, so their order here matters: the manager holds the
// address of Ids, and the list is created on the manager. Spring and Diagram are plain pointers
// that own nothing.
struct XYListControlTest : testing::Test {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialList> List = TQvxMaterialList::Create(&Manager, true);
  TMatSpring* Spring = nullptr;
  TIPXYList* Diagram = nullptr;
  TPanel Panel;
  int Refreshes = 0;
  int Selected = -1;

  XYListControlTest() {
    // Begins from a finalized registry, so that the expected count of 12 factories does not depend
    // on which test ran before.
    TMaterialPropertyControls::Finalize();
    RegisterMaterialPropertyXYListFactories();
    TMaterialPropertyControls::SetParentControl(&Panel);
    // Has to be in place before Show, since the control gets its frame from this function. The
    // lambda captures the fixture, which ties its lifetime to that of the fixture.
    SetXYListFrameFactory([this](TMaterialPropertyXYList&, IPropertyControlPanel*) {
      return std::make_unique<TRecordingFrame>(&Refreshes, &Selected);
    });
    QvxPtr<TMatSpring> spring = TMatSpring::Create(&Manager);
    // The smart pointer gives the spring up here and the list receives it on the next line. The
    // raw pointer stays in use for as long as the list keeps the spring.
    Spring = spring.release();
    List->Add(Spring);
    // Yields null if the property is absent or of another type. The factory test asserts on it
    // before using it.
    Diagram = dynamic_cast<TIPXYList*>(Spring->GetIntrinsicPropertyByName("XYListNu"));
  }
  ~XYListControlTest() override {
    // Replaces the lambda that captured this fixture, so that a later control cannot call into a
    // destroyed object.
    SetXYListFrameFactory({});
    TMaterialPropertyControls::Finalize();
  }
  // Makes the diagram the active property and returns the control that this brings up. The result
  // is null if the current control is of another type, hence the ASSERT_NE after the calls.
  TMaterialPropertyXYList* Show(bool AReadOnly = false) {
    TMaterialPropertyControls::SetActiveMaterialProperty(Spring, Diagram, AReadOnly);
    return dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  }
};

TEST_F(XYListControlTest, TwelveDiagramsHaveFactoriesWithTheirHeaders) {
  EXPECT_EQ(TMaterialPropertyControls::FactoryCount(), 12);
  ASSERT_NE(Diagram, nullptr);
  // The lookup needs the material's class as well as the property. The cast then checks that the
  // factory found is one for X-Y lists, which is what gives access to its headers and quantity
  // types.
  auto* factory = dynamic_cast<TMPXYListFactory*>(
      TMaterialPropertyControls::GetFactoryFor(Diagram, &TMatSpring::StaticClassType()));
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->XHeader(), "u");
  EXPECT_EQ(factory->YHeader(), "F");
  EXPECT_EQ(factory->XQuantityType(), qtLength);
  // A wall is a 3D plate: its diagrams are served.
  QvxPtr<TMatWall> wall = TMatWall::Create(&Manager);
  TQvxIntrinsicProperty* bending = wall->GetIntrinsicPropertyByName("XYListMXXKappaXX");
  ASSERT_NE(bending, nullptr);
  auto* wallFactory =
      dynamic_cast<TMPXYListFactory*>(TMaterialPropertyControls::GetFactoryFor(bending, &TMatWall::StaticClassType()));
  ASSERT_NE(wallFactory, nullptr);
  EXPECT_EQ(wallFactory->YHeader(), "M_11#");
  EXPECT_EQ(wallFactory->YQuantityType(), qtBendingMomentPerLength);
}

// The control edits a copy of the points: the model changes at once, the diagram on Exit. The test
// therefore reads the diagram before and after leaving.
TEST_F(XYListControlTest, TheControlShowsTheDiagramAndStoresItOnLeaving) {
  TMaterialPropertyXYList* control = Show();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(Panel.Width, TMaterialPropertyXYList::kXYListFrameWidth);
  ASSERT_NE(control->Frame(), nullptr);
  // No test value was set, so these are the points a newly created spring brings along. Being
  // three, they also leave Delete enabled.
  EXPECT_EQ(control->Model().Points(), (TPoints{{0, 0}, {3.1, 54}, {12.9, 90.9}}));
  // The unit row names the project's units.
  const std::string unit = control->Model().CellText(1, 1);
  EXPECT_EQ(unit.substr(0, 3), "12[");
  EXPECT_EQ(unit.back(), ']');
  EXPECT_TRUE(control->ButtonsEnabled());
  EXPECT_TRUE(control->DeleteEnabled());

  // A refused text: the chart and the diagram stay; the cell is shown again.
  const int before = Refreshes;
  EXPECT_FALSE(control->CellTextSet(2, 3, "lots"));
  EXPECT_EQ(Refreshes, before + 1);
  // Leaving after a refused text writes back as usual, so the diagram must come out with its old
  // values.
  control->Exit();
  EXPECT_EQ(Diagram->GetValues(), (std::vector<double>{0, 0, 3.1, 54, 12.9, 90.9}));

  // Typed values follow in the chart at once, in the diagram on leaving, as shown.
  EXPECT_TRUE(control->CellTextSet(2, 3, "-1"));
  EXPECT_EQ(control->Model().Points()[1], (TXYPoint{3.1, -1}));
  EXPECT_EQ(Diagram->GetY(1), 54);
  control->AddClick();
  // The three points fill rows 2 to 4, so the added one is selected in row 5.
  EXPECT_EQ(Selected, 5);
  control->Exit();
  EXPECT_EQ(Diagram->GetValues(), control->Model().Values());
  EXPECT_EQ(Diagram->GetY(1), -1);
  EXPECT_EQ(Diagram->RowCount(), 4);
}

TEST_F(XYListControlTest, TwoPointsCannotBeDeletedAThirdEnablesDelete) {
  // Set before Show, because the control takes its points from the diagram when it is shown.
  Diagram->SetValues({0, 0, 1, 10});
  TMaterialPropertyXYList* control = Show();
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->DeleteEnabled());
  // Calls the handler although its button is disabled: the count must hold even when the click
  // arrives.
  control->DeleteClick(2);
  EXPECT_EQ(control->Model().PointCount(), 2);
  control->AddClick();
  EXPECT_EQ(control->Model().Points().back(), (TXYPoint{2, 20}));
  EXPECT_TRUE(control->DeleteEnabled());
  // Row 3 holds (1, 10) and the point before it is (0, 0), so the midpoint is (0.5, 5).
  control->InsertClick(3);
  EXPECT_EQ(control->Model().Points()[1], (TXYPoint{0.5, 5}));
}

// The handlers are called directly, past the disabled buttons, so each one has to respect the
// read-only state itself. The unchanged counts in the model and, after Exit, in the diagram show
// that it does.
TEST_F(XYListControlTest, AReadOnlyControlNeitherEditsNorSelects) {
  TMaterialPropertyXYList* control = Show(true);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->ButtonsEnabled());
  EXPECT_FALSE(control->Editable());
  EXPECT_FALSE(control->CellSelectable());
  EXPECT_FALSE(control->DeleteEnabled());
  EXPECT_FALSE(control->CellTextSet(1, 2, "7"));
  control->AddClick();
  control->DeleteClick(2);
  EXPECT_EQ(control->Model().PointCount(), 3);
  control->Exit();
  EXPECT_EQ(Diagram->RowCount(), 3);
  // Selected: only a white frame.
  const TXYCellPaint selected = control->CellPaint(1, 2, true, true);
  EXPECT_EQ(selected.Background, 0xFFFFFFu);
  EXPECT_EQ(selected.Frame, TXYCellFrame::cfWhite);
  // A read-only material shown by a writable caller: read-only all the same.
  TMaterialPropertyControls::ReleaseCurrentControl();
  // The flag now sits on the material while the caller asks for a writable control. Either of the
  // two is enough to make the control read-only.
  Spring->SetReadOnly(true);
  TMaterialPropertyXYList* again = Show(false);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->CellSelectable());
  EXPECT_FALSE(again->ButtonsEnabled());
}

TEST_F(XYListControlTest, EveryDataRowIsPaintedFromTheSeries) {
  TMaterialPropertyXYList* control = Show();
  ASSERT_NE(control, nullptr);
  // Changes the model after the control was shown, so a painter that kept the loaded values would
  // give the wrong text for the first X.
  control->Model().SetCellText(1, 2, test::LocalizedNumbers("0.5"));
  for (int k = 0; k < control->Model().PointCount(); ++k) {
    const TXYCellPaint x = control->CellPaint(1, k + 2, false, false);
    EXPECT_EQ(x.Text, control->Model().CellText(1, k + 2)) << k;
    EXPECT_EQ(x.Frame, TXYCellFrame::cfWhiteInside);
    EXPECT_EQ(x.TextColor, 0u);
  }
  EXPECT_EQ(control->CellPaint(1, 2, false, false).Text, FormatMaterialValue(0.5));
  // Selected and writable: navy with white text; focused: a dotted frame.
  const TXYCellPaint selected = control->CellPaint(2, 3, true, false);
  // Colours hold blue in the high byte and red in the low one, so 0x800000 is navy and not dark
  // red.
  EXPECT_EQ(selected.Background, 0x800000u);
  EXPECT_EQ(selected.TextColor, 0xFFFFFFu);
  EXPECT_EQ(control->CellPaint(2, 3, false, true).Frame, TXYCellFrame::cfDotted);
  // Fixed cells: button face, the code's borders, the text after it.
  const TXYCellPaint number = control->CellPaint(0, 3, false, false);
  EXPECT_TRUE(number.Fixed);
  EXPECT_EQ(number.Background, clBtnFace);
  EXPECT_EQ(number.RightBorder, 2);
  EXPECT_EQ(number.BottomBorder, 1);
  EXPECT_EQ(number.Text, "2");
  EXPECT_EQ(control->CellPaint(1, 0, false, false).Text, "u");
  // Past the points: nothing.
  EXPECT_TRUE(control->CellPaint(1, 9, false, false).Empty);
}

// The method moves col and row in place: (1, 2) goes to (2, 2), then to (1, 3). From the Y of the
// last of three points, (2, 4), there is no next cell and it returns false.
TEST_F(XYListControlTest, KeysEnterTravelsAcrossThenDownThenOut) {
  TMaterialPropertyXYList* control = Show();
  ASSERT_NE(control, nullptr);
  int col = 1;
  int row = 2;
  ASSERT_TRUE(control->NextCellAfterEnter(col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
  ASSERT_TRUE(control->NextCellAfterEnter(col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 3);
  col = 2;
  row = 4;
  EXPECT_FALSE(control->NextCellAfterEnter(col, row));

  struct TCase {
    char32_t Char;
    bool EditorOpen;
    bool Accepted;
  };
  // With an editor open, digits, signs, the exponent letter and the given decimal separator pass,
  // as do the control codes 8, 9 and 127. The separator here is a comma, so the point is refused.
  // Without an open editor even 'x' passes, since no number is being typed.
  const TCase cases[] = {{U'5', true, true},  {U'e', true, true}, {U'E', true, true},  {U'-', true, true},
                         {U'+', true, true},  {U',', true, true}, {U'.', true, false}, {U'x', true, false},
                         {U'x', false, true}, {8, true, true},    {127, true, true},   {9, true, true}};
  for (const TCase& c : cases)
    EXPECT_EQ(TMaterialPropertyXYList::AcceptsChar(c.Char, c.EditorOpen, U','), c.Accepted) << static_cast<int>(c.Char);
}

}  // namespace xy_list_control_test
