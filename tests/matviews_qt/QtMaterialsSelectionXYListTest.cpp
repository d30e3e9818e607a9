// The classic material selection frame on Qt (set types, grouping by model
// with the theme's folders, the soil grouping remembered) and the X-Y diagram
// control's widgets beside it (table, chart, buttons; a refused text; the
// read-only form); both grabbed to PNGs.
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/views/classic/MaterialPropertyXYList.h"
#include "materials/views/editors/MaterialPropertyControls.h"
#include "materials/views/qt/QtMaterialPropertyXYList.h"
#include "materials/views/qt/QtMaterialSelection.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/LocalizedNumbers.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "tests/support/WindowTestSteps.h"

using namespace qvx;

namespace qt_materials_selection_xy_list_test {

// Exercises two classic widgets in live windows: the material selection frame, with grouping,
// selection, popup menu and dragging, and the X-Y diagram control that TMaterialPropertyControls
// puts in a panel. The tests build materials in a list, show the widgets, send them Qt events and
// compare what they show with the model behind them. This helper runs before most of those checks,
// since layout, focus changes and closing editors need the event loop. Calling it again on a
// visible window just flushes events. The diagram tests share a fixture that registers the global
// factories and clears them again.
void showAndSettle(QWidget& AWindow) {
  AWindow.show();
  QElapsedTimer timer;
  timer.start();
  // A widget has no window handle until its native window exists, hence the null test first. After
  // five seconds the wait ends without reporting a failure, and the caller's own checks decide.
  while (!(AWindow.windowHandle() && AWindow.windowHandle()->isExposed()) && timer.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Handling one event may post another, so a single pass could leave work pending.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(QtMaterialSelection, SoilsGroupedByModelThenPlates) {
  // The images are global; Finalize at the end of the test drops them again.
  InstallQtSystemImages();
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  // The lower-case name tests the order: "clay" must come before "Loam" in its group, though a
  // comparison by character code would put 'L' (76) before 'c' (99).
  const std::pair<int, const char*> soils[] = {{2, "Sand"}, {3, "clay"}, {2, "Gravel"}, {3, "Loam"}};
  int colour = 0;
  for (const auto& [model, name] : soils) {
    auto soil = test::MakeTestSoil(model, name, dsDrained, &manager);
    // The sum is carried from soil to soil, giving each its own colour: 0x305070, 0x60A0E0,
    // 0x90F150, 0xC141C0.
    soil->SetColor(colour += 0x305070);
    list->Add(soil.release());
  }
  for (const char* name : {"Diaphragm", "Sheet pile"}) {
    auto plate = TMatPlate2D::Create(&manager);
    plate->SetIdentification(name);
    list->Add(plate.release());
  }
  const TMaterialSelectionModel::TMaterialClasses classes = {&TMatPlate2D::StaticClassType(),
                                                             &test::TTestSoilMaterial::StaticClassType()};
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  // The parent window deletes the frame, so the raw pointer needs no cleanup.
  auto* frame = new TfrmMaterialSelection(list.get(), classes, &window);
  layout->addWidget(frame);
  window.resize(300, 360);
  showAndSettle(window);

  ASSERT_EQ(frame->SetTypeBox()->count(), 2);
  // Plates were passed first in classes, yet soils head the box: its order does not follow the
  // order of the argument.
  EXPECT_EQ(frame->SetTypeBox()->itemText(0).toStdString(), "Soil and interfaces");
  EXPECT_EQ(frame->SetTypeBox()->itemText(1).toStdString(), "Plates");
  EXPECT_EQ(frame->GroupOrderBox()->currentText().toStdString(), "None");
  // The test soils are no classic soil sets: their grouping box stays off, so group in the tree directly.
  frame->MaterialsTree().SetViewCriteria(&test::TTestSoilMaterial::StaticClassType(), goModelType);
  frame->ShowModel();
  TQtVirtualTreeView* view = frame->TreeView();
  // A row in a collapsed group has no rectangle on screen, and the clicks below need one.
  for (TVirtualNode* group : view->RootNode()->Children) view->SetExpanded(group, true);
  // Gives the Ctrl-click below a selection to add to.
  frame->MaterialsTree().SelectMaterial(list->GetMaterial(1)->UniqueID());
  view->setFocus();
  showAndSettle(window);
  ASSERT_EQ(view->RootNode()->Children.size(), 2u);
  EXPECT_EQ(frame->MaterialsTree().NodeData(view->RootNode()->Children[0])->Text, "Hardening soil");
  EXPECT_EQ(frame->MaterialsTree().GetSelectedMaterial(), list->GetMaterial(1));
  EXPECT_GE(TSystemImageList::GetImageIndex(TSystemImageType::sitFolderOpen), 0);
  test::GrabToPictureDir(window, "classic_material_selection_grouped");

  // Ctrl and a click add a material to the selection; a plain click selects it alone.
  TVirtualNode* loam = view->RootNode()->Children[0]->Children[1];
  // visualRect is in viewport coordinates, so the clicks go to the viewport and not to the view.
  const QPoint at = view->visualRect(view->IndexOf(loam)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
  // Vectors compare in order, so this also fixes the sequence: clay, then Loam.
  EXPECT_EQ(frame->Model().GetSelectedMaterials(),
            (std::vector<TQvxMaterial*>{list->GetMaterial(1), list->GetMaterial(3)}));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(frame->Model().GetSelectedMaterials(), (std::vector<TQvxMaterial*>{list->GetMaterial(3)}));

  frame->SetTypeBox()->setCurrentIndex(1);
  showAndSettle(window);
  EXPECT_FALSE(frame->GroupOrderBox()->isEnabled());
  EXPECT_EQ(frame->Model().GetSelectedMaterialClass(), &TMatPlate2D::StaticClassType());
  // Two plates without grouping are two rows directly under the root.
  EXPECT_EQ(view->RootNode()->Children.size(), 2u);
  test::GrabToPictureDir(window, "classic_material_selection_plates");
  TSystemImageList::Finalize();
}

// Which materials may go, and how often a drag started and ended.
struct TRecordingDragStrategy : TMaterialsTreeDragStrategy {
  // While this is null, no actual material is refused.
  TQvxMaterial* Refused = nullptr;
  int Starts = 0;
  int Ends = 0;
  bool IsDragAllowed(TQvxMaterial* AMaterial) override { return AMaterial != Refused; }
  void StartDrag() override { ++Starts; }
  void EndDrag() override { ++Ends; }
};

struct TDragEvents {
  bool Entered = false;
  bool Dropped = false;
};

// A drag-enter and a drop of AData at the middle of AFrame's tree, as the drag would send them.
TDragEvents dragOnto(TfrmMaterialSelection& AFrame, const QMimeData& AData) {
  // Item views take drag and drop events on their viewport.
  QWidget* viewport = AFrame.TreeView()->viewport();
  const QPoint at = viewport->rect().center();
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &AData, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the event can live on the stack and its accepted flag is final
  // when the call returns.
  QApplication::sendEvent(viewport, &enter);
  // Sent even when the enter was refused, which a real drag would not do, so the drop handler has
  // to refuse by itself as well.
  QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &AData, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return {enter.isAccepted(), drop.isAccepted()};
}

// A left press on ANode's row and a move far enough to drag it.
void pressAndMove(TfrmMaterialSelection& AFrame, TVirtualNode* ANode) {
  QWidget* viewport = AFrame.TreeView()->viewport();
  const QPoint at = AFrame.TreeView()->visualRect(AFrame.TreeView()->IndexOf(ANode)).center();
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
  // Three times the start distance is clearly past the threshold: with a distance of 10 pixels the
  // pointer moves 30 down.
  const QPoint to = at + QPoint(0, 3 * QApplication::startDragDistance());
  // A move is caused by no button, hence NoButton, but the left one is still held; without it in
  // the buttons state this would be plain hovering.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  // Ends the gesture, so the next press starts from a clean state.
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

TEST(QtMaterialSelection, ARightClickShowsThePopupMenuAndMaterialsDragToAnotherTree) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TQvxMaterialList> list = TQvxMaterialList::Create(&manager, true);
  // List indexes are Sand 0, Clay 1, Gravel 2, while the tree sorts by name: Clay, Gravel, Sand.
  // So row 0 is material 1 and row 2 is material 0.
  for (const auto& [model, name] : {std::pair{2, "Sand"}, std::pair{3, "Clay"}, std::pair{2, "Gravel"}})
    list->Add(test::MakeTestSoil(model, name, dsDrained, &manager).release());
  const TMaterialSelectionModel::TMaterialClasses classes = {&test::TTestSoilMaterial::StaticClassType()};
  // Both frames report to the same callback, so a drop taken by the wrong tree would show up here
  // too.
  std::vector<std::pair<TMaterialsTree*, TMaterialsTree*>> drops;
  const auto onDrop = [&drops](TMaterialsTree* ASource, TMaterialsTree* ATarget) {
    drops.emplace_back(ASource, ATarget);
  };
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  QMenu menu;
  menu.addAction("Copy");
  menu.addAction("Delete");
  auto* left = new TfrmMaterialSelection(list.get(), classes, &window, &menu, onDrop);
  auto* right = new TfrmMaterialSelection(list.get(), classes, &window, nullptr, onDrop);
  layout->addWidget(left);
  layout->addWidget(right);
  window.resize(560, 360);
  showAndSettle(window);
  ASSERT_EQ(left->TreeView()->RootNode()->Children.size(), 3u);
  EXPECT_EQ(left->PopupMenu(), &menu);

  // A right click shows the frame's menu at the click; a frame without one shows nothing.
  TVirtualNode* clayRow = left->TreeView()->RootNode()->Children[0];
  // Confirms the sorted position before the row is used for the menu and the drag.
  ASSERT_EQ(left->MaterialsTree().NodeData(clayRow)->Material, list->GetMaterial(1));
  const QPoint at = left->TreeView()->visualRect(left->TreeView()->IndexOf(clayRow)).center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, left->TreeView()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(left->TreeView()->viewport(), &rightClick);
  showAndSettle(menu);
  EXPECT_TRUE(menu.isVisible());
  // One pixel inwards from the click, as the menu opens with its corner there and the corner
  // itself may lie on the edge.
  EXPECT_TRUE(menu.geometry().contains(left->TreeView()->viewport()->mapToGlobal(at) + QPoint(1, 1)));
  // Under X the screen shows the menu over the tree; elsewhere the menu alone.
  if (QGuiApplication::platformName() == "xcb") {
    const QPixmap screen = window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      screen.save(QString::fromUtf8(dir) + "/classic_material_selection_popup.png");
  } else {
    test::GrabToPictureDir(menu, "classic_material_selection_popup");
  }
  // Must be hidden first, or the check after the right frame's click would still see the menu from
  // the left one.
  menu.hide();
  QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, at, right->TreeView()->viewport()->mapToGlobal(at));
  QApplication::sendEvent(right->TreeView()->viewport(), &elsewhere);
  EXPECT_FALSE(menu.isVisible());

  // A material row dragged from the left tree: the right one takes it, the left one (its start) does not.
  TRecordingDragStrategy strategy;
  strategy.Refused = list->GetMaterial(0);
  left->Model().SetDragStrategy(&strategy);
  TDragEvents ontoRight, ontoLeft;
  int drags = 0;
  // Takes the place of the drag loop: both targets get their events inside the callback, while the
  // data exists and the drag counts as running. The count of one inside it shows that StartDrag
  // comes before RunDrag.
  left->RunDrag = [&](QMimeData& AData) {
    ++drags;
    EXPECT_TRUE(AData.hasFormat(TfrmMaterialSelection::DragFormat));
    EXPECT_EQ(strategy.Starts, 1);
    ontoLeft = dragOnto(*left, AData);
    ontoRight = dragOnto(*right, AData);
  };
  pressAndMove(*left, clayRow);
  EXPECT_EQ(drags, 1);
  EXPECT_FALSE(ontoLeft.Entered);
  EXPECT_FALSE(ontoLeft.Dropped);
  EXPECT_TRUE(ontoRight.Entered);
  EXPECT_TRUE(ontoRight.Dropped);
  // The entries are indexed next, so a missing drop has to stop the test.
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].first, &left->MaterialsTree());
  EXPECT_EQ(drops[0].second, &right->MaterialsTree());
  // The callback receives trees, not materials; the receiver finds what was dragged through the
  // source's selection, which the press on the row has set to Clay.
  EXPECT_EQ(drops[0].first->GetSelectedMaterial(), list->GetMaterial(1));
  EXPECT_EQ(strategy.Ends, 1);

  // The strategy's refusal (Sand) and a group row start no drag; a press without a move is a click.
  pressAndMove(*left, left->TreeView()->RootNode()->Children[2]);
  EXPECT_EQ(left->MaterialsTree().NodeData(left->TreeView()->RootNode()->Children[2])->Material, list->GetMaterial(0));
  // Groups the left tree alone, so that its first root row is now a group without a material. The
  // row is fetched again after the rebuild.
  left->MaterialsTree().SetViewCriteria(&test::TTestSoilMaterial::StaticClassType(), goModelType);
  left->ShowModel();
  pressAndMove(*left, left->TreeView()->RootNode()->Children[0]);
  // Both counts still stem from the Clay drag: the refused row and the group row stopped before
  // StartDrag was called.
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(strategy.Starts, 1);

  // Data from elsewhere, even in our format, is not taken.
  QMimeData foreign;
  foreign.setData(TfrmMaterialSelection::DragFormat, "0x1234");
  const TDragEvents fromOutside = dragOnto(*right, foreign);
  EXPECT_FALSE(fromOutside.Entered);
  EXPECT_FALSE(fromOutside.Dropped);
  EXPECT_EQ(drops.size(), 1u);
  // The strategy is declared after the window and is destroyed before it, so the frame must let go
  // of its pointer here.
  left->Model().SetDragStrategy(nullptr);
}

struct QtXYListFixture : testing::Test {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialList> List = TQvxMaterialList::Create(&Manager, true);
  // Borrowed: the constructor releases the spring into List, and the pointer is used while that
  // list lives.
  TMatSpring* Spring = nullptr;
  QtXYListFixture() {
    // Clears controls and factories an earlier test may have left, before registering the ones
    // needed here.
    TMaterialPropertyControls::Finalize();
    RegisterMaterialPropertyXYListFactories();
    InstallQtXYListFrames();
    QvxPtr<TMatSpring> spring = TMatSpring::Create(&Manager);
    Spring = spring.release();
    List->Add(Spring);
  }
  ~QtXYListFixture() override {
    // Runs before the members are destroyed, so a control still open is closed while Spring and
    // List exist.
    TMaterialPropertyControls::Finalize();
    SetXYListFrameFactory({});
  }
  // Gives null when the property is missing or of another type.
  TIPXYList* Diagram() const { return dynamic_cast<TIPXYList*>(Spring->GetIntrinsicPropertyByName("XYListNu")); }
};

TEST_F(QtXYListFixture, TheDiagramsTableChartAndButtons) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* panel = new TQtPropertyControlPanel(&window);
  layout->addWidget(panel);
  window.resize(320, 520);
  // The panel has to be known before a property is made active, because the control is created
  // inside it.
  TMaterialPropertyControls::SetParentControl(panel);
  TMaterialPropertyControls::SetActiveMaterialProperty(Spring, Diagram(), false);
  auto* control = dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  ASSERT_NE(control, nullptr);
  TQtMaterialPropertyXYListFrame* frame = QtXYListFrameOf(*control);
  ASSERT_NE(frame, nullptr);
  showAndSettle(window);
  EXPECT_EQ(panel->width(), TMaterialPropertyXYList::kXYListFrameWidth);
  // Two heading rows stand above the three points, so point i is in grid row i + 2: row 3 shows
  // Points()[1].
  EXPECT_EQ(frame->Grid()->rowCount(), 5);
  EXPECT_EQ(frame->Grid()->columnWidth(1), 81);
  EXPECT_EQ(frame->Series()->count(), 3);
  EXPECT_TRUE(frame->DeleteButton()->isEnabled());

  // A refused text: the cell shows the stored value again; the chart stays.
  frame->Grid()->item(3, 2)->setText("lots");
  // The argument order differs from the grid's: the control takes column, then row, while item()
  // takes row, then column. Both lines mean the same cell.
  control->CellTextSet(2, 3, "lots");
  EXPECT_EQ(frame->Grid()->item(3, 2)->text().toStdString(), control->Model().CellText(2, 3));
  // Index 1 is the point of grid row 3, so the refused text has not reached the chart.
  EXPECT_EQ(frame->Series()->at(1).y(), 54.0);
  frame->AddButton()->click();
  EXPECT_EQ(frame->Grid()->rowCount(), 6);
  EXPECT_EQ(frame->Series()->count(), 4);
  // Focus can be held by a widget in the active window, and the storing below depends on the grid
  // losing it.
  QApplication::setActiveWindow(&window);
  frame->Grid()->setFocus();
  showAndSettle(window);
  test::GrabToPictureDir(window, "classic_xy_list_control");
  // Leaving the grid stores the diagram as shown.
  ASSERT_TRUE(frame->Grid()->hasFocus());
  // Moves the focus without a click, so leaving the grid is the sole trigger. The diagram then
  // holds 4 rows: the 6 in the grid less the 2 headings.
  frame->AddButton()->setFocus();
  showAndSettle(window);
  EXPECT_EQ(Diagram()->RowCount(), 4);
  // The window is local to the test and is gone before the fixture's destructor runs, so the
  // control is released while its panel still exists.
  TMaterialPropertyControls::ReleaseCurrentControl();
}

TEST_F(QtXYListFixture, AReadOnlyControlsButtonsAreOff) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* panel = new TQtPropertyControlPanel(&window);
  layout->addWidget(panel);
  TMaterialPropertyControls::SetParentControl(panel);
  // The last argument makes the control read-only; the other diagram tests pass false.
  TMaterialPropertyControls::SetActiveMaterialProperty(Spring, Diagram(), true);
  auto* control = dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  ASSERT_NE(control, nullptr);
  TQtMaterialPropertyXYListFrame* frame = QtXYListFrameOf(*control);
  ASSERT_NE(frame, nullptr);
  window.resize(320, 520);
  showAndSettle(window);
  EXPECT_FALSE(frame->AddButton()->isEnabled());
  EXPECT_FALSE(frame->InsertButton()->isEnabled());
  EXPECT_FALSE(frame->DeleteButton()->isEnabled());
  // With no triggers, neither a key nor a double click opens a cell editor.
  EXPECT_EQ(frame->Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(frame->Grid()->selectionMode(), QAbstractItemView::NoSelection);
  test::GrabToPictureDir(window, "classic_xy_list_control_read_only");
  TMaterialPropertyControls::ReleaseCurrentControl();
}

// Counts the item views' complaints about an editor closed twice while it lives.
struct TStaleEditorWarnings {
  // Qt's message handler is a plain function without a context pointer, so the count has to be
  // static. Each new object starts it at zero.
  static inline int Count = 0;
  QtMessageHandler Previous;
  // Installing returns the handler in force until now, which the destructor puts back.
  TStaleEditorWarnings() : Previous(qInstallMessageHandler(&onMessage)) { Count = 0; }
  ~TStaleEditorWarnings() { qInstallMessageHandler(Previous); }
  // Other messages are swallowed while the object lives; they are not passed on to the previous
  // handler.
  static void onMessage(QtMsgType, const QMessageLogContext&, const QString& AText) {
    if (AText.contains("does not belong to this view")) ++Count;
  }
};

TEST_F(QtXYListFixture, TypedKeysAreFilteredAndEnterTravelsAcrossThenDown) {
  // Declared before the window, so it is destroyed after it and also hears warnings raised while
  // the widgets are torn down.
  TStaleEditorWarnings staleEditors;
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* panel = new TQtPropertyControlPanel(&window);
  layout->addWidget(panel);
  TMaterialPropertyControls::SetParentControl(panel);
  TMaterialPropertyControls::SetActiveMaterialProperty(Spring, Diagram(), false);
  auto* control = dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  ASSERT_NE(control, nullptr);
  TQtMaterialPropertyXYListFrame* frame = QtXYListFrameOf(*control);
  ASSERT_NE(frame, nullptr);
  window.resize(320, 520);
  showAndSettle(window);
  QApplication::setActiveWindow(&window);
  QTableWidget* grid = frame->Grid();
  grid->setFocus();
  grid->setCurrentCell(3, 1);
  grid->editItem(grid->item(3, 1));
  showAndSettle(window);
  // The cell editor is a temporary widget, reached here through the focus it takes when editing
  // starts.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClicks(editor, "4x5");
  // The x is dropped as it is typed and the digits around it join: "4x5" becomes "45".
  EXPECT_EQ(editor->text().toStdString(), "45");
  QTest::keyClick(editor, Qt::Key_Return);
  showAndSettle(window);
  EXPECT_EQ(control->Model().Points()[1].X, 45.0);
  // Enter has moved from X to Y in the same row; the next one goes from Y to X one row below, (3,
  // 2) to (4, 1).
  EXPECT_EQ(grid->currentRow(), 3);
  EXPECT_EQ(grid->currentColumn(), 2);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentRow(), 4);
  EXPECT_EQ(grid->currentColumn(), 1);

  // The keypad's decimal key writes the user's separator (a comma under a German locale), whichever the keyboard sends.
  for (const Qt::Key keypadKey : {Qt::Key_Period, Qt::Key_Comma}) {
    // Enter moves the current cell on, so each pass has to return to the third point's X.
    grid->setCurrentCell(4, 1);
    grid->editItem(grid->item(4, 1));
    showAndSettle(window);
    auto* keypadEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(keypadEditor, nullptr);
    keypadEditor->clear();
    QTest::keyClick(keypadEditor, Qt::Key_7);
    QTest::keyClick(keypadEditor, keypadKey, Qt::KeypadModifier);
    QTest::keyClick(keypadEditor, Qt::Key_5);
    // The same text is expected for both keys: "7.5" or "7,5", depending on the locale and not on
    // the key sent.
    EXPECT_EQ(keypadEditor->text().toStdString(), test::LocalizedNumbers("7.5"));
    QTest::keyClick(keypadEditor, Qt::Key_Return);
    showAndSettle(window);
    EXPECT_EQ(control->Model().Points()[2].X, 7.5);
  }
  // Enter stores and closes each editor once.
  EXPECT_EQ(TStaleEditorWarnings::Count, 0);
  TMaterialPropertyControls::ReleaseCurrentControl();
}

}  // namespace qt_materials_selection_xy_list_test
