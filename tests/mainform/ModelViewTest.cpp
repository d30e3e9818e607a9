// The model view the view factory makes as a project's first view, in the
// main window on the sample box and strip: its default item, its tools, its
// keys and right-click entries, the factory's cross-section numbers and
// stored views, and (on an X server) the picture a user sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SafetyData.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/commandline/CommandLineEditors_Virtual.h"
#include "ui/commandline/qt/CLE_Widget.h"
#include "ui/commandline/qt/CommandLinePanel.h"
#include "ui/views/NavigationManipulators.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "ui/views/StoredViews.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/StoredViewsForm.h"
#include "visualization/core/StoredView.h"
#include "ui/views/qt/QvxSplitter.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "model/datamodel/SoilElements.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {
namespace model_view_test {

// --- fakes -----------------------------------------------------------------------------------------

// A view window of a higher subsystem as its maker would make it: something to show, or nothing.
class TFakeSectionWindow final : public TFrmMDIViewBase {
public:
  TFakeSectionWindow(QWidget* AOwner, TProjectManager* AProject, std::int32_t ANumber, bool AShowsSomething)
      : TFrmMDIViewBase(AOwner, AProject), FNumber(ANumber), FShowsSomething(AShowsSomething) {}
  std::string GetViewDescription() const override { return "Cross section"; }
  void PrintDisplay() override {}
  void ReInitializeDisplay() override {}
  void UnitsChanged(const TSystemOfUnits*, const TSystemOfUnits*) override {}
  std::int32_t CrossSectionNumber() const override { return FNumber; }
  bool CanShowForm() const override { return FShowsSomething; }

private:
  std::int32_t FNumber = -1;
  bool FShowsSomething = true;
};

struct TFakePoints final : TCrossSectionPoints_Virtual {
  void FromString(const std::string&) override {}
};

// The cross-section maker of the fake window while it lives; Empty makes sections that meet nothing.
class ScopedSectionMaker {
public:
  ScopedSectionMaker() : FPrevious(ViewFactoryMakers().CrossSection) {
    ViewFactoryMakers().CrossSection = [this](QWidget* AOwner, TVistarProjectManager& AProject, TDisplayManager*,
                                              TStateManager*, std::int32_t ANumber,
                                              const TCrossSectionPoints_Virtual&) -> TViewWindow {
      ++Made;
      return std::make_unique<TFakeSectionWindow>(AOwner, &AProject, ANumber, !Empty);
    };
  }
  ~ScopedSectionMaker() { ViewFactoryMakers().CrossSection = std::move(FPrevious); }
  bool Empty = false;
  int Made = 0;

private:
  decltype(TViewFactoryMakers::CrossSection) FPrevious;
};

// The data of a stored structural-forces view (a kind of model data), counting its copies.
class TFakeStructuralForces3D final : public TVisualizationDataModel {
public:
  static inline int Alive = 0;
  ~TFakeStructuralForces3D() override { --Alive; }
  std::string ClassName() const override { return "TVisualizationDataStructuralForces3D"; }

protected:
  friend class TVisualizationData;
  explicit TFakeStructuralForces3D(TVisualizationProject_Abstract* AProject) : TVisualizationDataModel(AProject) {
    ++Alive;
  }
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override {
    return Create<TFakeStructuralForces3D>(ProjectManager(), DisplayManager(), nullptr);
  }
};

TVistarViewList& ListOf(TVistarProjectManager& AProject) {
  return *dynamic_cast<TVistarViewList*>(AProject.ViewList());
}

std::int32_t VisibleSoil(TFrmVisualizationModel& AView) {
  const std::unique_ptr<TSoilElemList> visible = AView.GetVisualizationDataModel()->GetVisibleSoilElements(true);
  return visible ? visible->Count() : 0;
}

// Every test shows the main window with OpenGL views: on an X server only (ctest's MainForm.PictureUnderX).
class ModelViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

// --- the view ----------------------------------------------------------------------------------------

TEST_F(ModelViewTest, TheBoxOpensInAModelViewOfTheDeformedMeshWithTheResetButtonActive) {
  test::MainWindowFixture f;
  ASSERT_TRUE(f.Opened()) << f.Said();
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  EXPECT_EQ(view.DisplayManager()->DisplayType().FID, kDeformedMeshItemReportID);
  // The project's view list owns it; the tab carries its caption.
  TVistarViewList& list = ListOf(*f.Project());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetViews(0), &view);
  EXPECT_TRUE(view.IsModelView());
  const QList<QTabBar*> tabs = f.Form().MdiArea()->findChildren<QTabBar*>();
  ASSERT_FALSE(tabs.isEmpty());
  EXPECT_TRUE(tabs.front()->tabText(0).startsWith("box")) << tabs.front()->tabText(0).toStdString();
  // The tools of a 3D model view: reset button, rotate, pan, the three zooms, the selection tools, the
  // distance and the hint (no scan line in 3D); the button is active.
  TManipulatorList& tools = view.ManipulatorList();
  std::vector<std::string> classes;
  for (std::int32_t i = 0; i < tools.Count(); ++i) classes.push_back(tools.GetManipulator(i)->ClassName());
  EXPECT_EQ(classes, (std::vector<std::string>{
                         "TManipulatorButton", "TManipulatorRotate", "TManipulatorPan", "TManipulatorZoomWindow",
                         "TManipulatorZoomOut", "TManipulatorZoomReset", "TManipulatorStructureSelection",
                         "TManipulatorStructureSelectRect", "TManipulatorPartialGeometry", "TManipulatorSoilSelectRect",
                         "TManipulatorDistanceMes", "TManipulatorHint", "TManipulatorNodeStressPointSelector"}));
  EXPECT_EQ(tools.GetManipulator(0)->ImageIndex(), 22);
  EXPECT_EQ(tools.ActiveManipulator(), tools.GetManipulator(0));
  // A second model view starts from the active one's display manager.
  view.DisplayManager()->SetPlotType(TPlotType::ptShadings);
  ASSERT_TRUE(TViewFactory::AddModelView(f.Project(), nullptr));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetViews(1)->DisplayManager()->PlotType(), TPlotType::ptShadings);
}

TEST_F(ModelViewTest, ClosingTheTabFreesTheViewAndTheProject) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QPointer<QWidget> view(&f.View());
  f.Form().MdiArea()->subWindowList().front()->close();
  f.RunEvents();
  EXPECT_TRUE(view.isNull());
  EXPECT_EQ(f.Form().ProjectManagerList().Count(), 0);
}

TEST_F(ModelViewTest, SoilKeysHideAndShowTheSoilAndExplodingIsFor3DOnly) {
  test::MainWindowFixture box;
  ASSERT_NE(box.ViewOrNull(), nullptr) << box.Said();
  TFrmVisualizationModel& view = box.View();
  const std::int32_t all = VisibleSoil(view);
  ASSERT_GT(all, 0);
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(VisibleSoil(view), 0);
  QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(VisibleSoil(view), all);
  // Ctrl+E explodes the 3D model.
  const double before = view.DisplayManager()->ExplodeFactor();
  EXPECT_TRUE(view.FormKeyDown('E', {TShiftStateItem::ssCtrl}));
  EXPECT_NE(view.DisplayManager()->ExplodeFactor(), before);
  EXPECT_TRUE(view.FormKeyDown('W', ctrlShift));

  test::MainWindowFixture strip(test::TSampleKind::skStrip);
  ASSERT_NE(strip.ViewOrNull(), nullptr) << strip.Said();
  TFrmVisualizationModel& flat = strip.View();
  const double factor = flat.DisplayManager()->ExplodeFactor();
  EXPECT_FALSE(flat.FormKeyDown('E', {TShiftStateItem::ssCtrl}));
  EXPECT_EQ(flat.DisplayManager()->ExplodeFactor(), factor);
  // The 2D view pans where the 3D one rotates.
  EXPECT_EQ(flat.ManipulatorList().GetManipulator(1)->ClassName(), "TManipulatorPan2D");
}

TEST_F(ModelViewTest, TheGeneratedMeshOffersNoCurveEntries) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltGeneratedMesh);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  EXPECT_EQ(view.DisplayManager()->DisplayType().FID, kConnectivityPlotReportID);
  view.PreparePopupMenu(view.PlotPanel()->DrawingWidth() / 2, view.PlotPanel()->DrawingHeight() / 2);
  EXPECT_FALSE(view.UseInCurvesAction()->isVisible());
  EXPECT_FALSE(view.CreateChartAction()->isVisible());
}

// The mean colour of the window's pixels around APoint of the model, as the view shows it.
QColor ColourAround(test::MainWindowFixture& AWindow, TFrmVisualizationModel& AView, const QImage& AFrame,
                    const TQvxPointRec& APoint) {
  const TQvxPointRec client = AView.GetVisualizationData()->PlotWorld()->ProjectOnClientRect(APoint);
  const QPoint at =
      AView.PlotPanel()->mapTo(&AWindow.Form(), QPoint(static_cast<int>(client.X), static_cast<int>(client.Y)));
  int r = 0, g = 0, b = 0, count = 0;
  for (int dy = -6; dy <= 6; dy += 2)
    for (int dx = -6; dx <= 6; dx += 2)
      if (AFrame.rect().contains(at.x() + dx, at.y() + dy)) {
        const QColor c = AFrame.pixelColor(at.x() + dx, at.y() + dy);
        r += c.red();
        g += c.green();
        b += c.blue();
        ++count;
      }
  return count ? QColor(r / count, g / count, b / count) : QColor();
}
int Distance(const QColor& A, const QColor& B) {
  return std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue());
}

// A safety phase in which the box's soil takes part and its pile not: the connectivity plot (Mesh, Connectivity
// plot) greys the pile once the view no longer shows the inactive clusters as they are.
TEST_F(ModelViewTest, TheConnectivityPlotOfASafetyPhaseGreysThePileOutsideIt) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  QAction* connectivity = f.FindAction({"&Mesh", "Connectivity plot"});
  ASSERT_NE(connectivity, nullptr);
  connectivity->trigger();
  f.RunEvents();
  ASSERT_TRUE(view.DisplayManager()->IsConnectivityPlot());
  TDataModel& data = *f.Project()->DataModel();
  data.CalcInfo()->SetCalculationTypeFromPhase(303);
  const std::vector<std::int32_t> soilOnly = {1};
  data.SafetyData().Initialize(data.Clusters(), soilOnly, {});
  const auto frame = [&](bool AShowInactive, const char* AName) {
    view.DisplayManager()->SetShouldShowInactiveSafetyClusters(AShowInactive);
    view.GetVisualizationData()->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    view.PlotPanel()->repaint();
    f.RunEvents();
    // The window as it is on the screen.
    const QImage image = f.Grab();
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      image.save(QString::fromUtf8(dir) + "/" + AName + ".png");
    return image;
  };
  // Where the pile and the soil meet the top (the clusters' colours are chosen afresh for every plot).
  const TQvxPointRec pileTop{3, 3, 3}, soilTop{0.75, 0.75, 3};
  const QImage shown = frame(true, "safety-pile-shown");
  const QImage greyed = frame(false, "safety-pile-greyed");
  const QColor pile = ColourAround(f, view, greyed, pileTop);
  EXPECT_LT(pile.hsvSaturation(), 10) << pile.name().toStdString();
  EXPECT_GT(Distance(pile, ColourAround(f, view, shown, pileTop)), 30);
  EXPECT_LT(Distance(ColourAround(f, view, greyed, soilTop), ColourAround(f, view, shown, soilTop)), 6);
}

// --- the factory's other roads ------------------------------------------------------------------------

TEST_F(ModelViewTest, CrossSectionNumbersRunOutAt256AndComeBackWhenOneCloses) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, false);
  ASSERT_NE(f.Project(), nullptr) << f.Said();
  ScopedSectionMaker maker;
  TFakePoints points;
  TVistarViewList& list = ListOf(*f.Project());
  for (std::int32_t i = 0; i < TVistarViewList::kCrossSectionNumbers; ++i)
    ASSERT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, true), i);
  const std::int32_t windows = list.Count();
  EXPECT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, true), -1);
  EXPECT_EQ(list.Count(), windows);
  EXPECT_EQ(maker.Made, TVistarViewList::kCrossSectionNumbers);
  // Closing section 17 frees its number for the next one.
  TFrmMDIViewBase_Virtual* seventeen = nullptr;
  for (std::int32_t i = 0; i < list.Count(); ++i)
    if (list.GetViews(i)->CrossSectionNumber() == 17) seventeen = list.GetViews(i);
  ASSERT_NE(seventeen, nullptr);
  ASSERT_TRUE(list.RemoveView(seventeen));
  f.RunEvents();
  EXPECT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, true), 17);
  EXPECT_TRUE(f.Said().empty()) << f.Said();
}

TEST_F(ModelViewTest, ASectionThatMeetsNothingIsToldOnlyWhenAskedAndLeavesItsNumberFree) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, false);
  ASSERT_NE(f.Project(), nullptr) << f.Said();
  ScopedSectionMaker maker;
  maker.Empty = true;
  TFakePoints points;
  TVistarViewList& list = ListOf(*f.Project());
  const std::int32_t windows = list.Count();
  EXPECT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, false), -1);
  EXPECT_TRUE(f.Said().empty()) << f.Said();
  EXPECT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, true), -1);
  EXPECT_EQ(f.Said(), "Note: Cross section does not intersect any soil elements.\n");
  EXPECT_EQ(list.Count(), windows);
  EXPECT_FALSE(list.IsCrossSectionNumberReserved(0));
  // Without a maker the kinds of higher subsystems give nothing.
  ViewFactoryMakers().CrossSection = {};
  EXPECT_EQ(TViewFactory::AddCrossSectionView(f.Project(), nullptr, nullptr, points, true), -1);
  EXPECT_FALSE(TViewFactory::AddForcesView(f.Project()));
  EXPECT_FALSE(TViewFactory::AddChartView(f.Project(), nullptr));
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(f.Project(), nullptr));
  EXPECT_FALSE(TViewFactory::AddModelView(nullptr, nullptr));
  EXPECT_EQ(TViewFactory::AddCrossSectionView(nullptr, nullptr, nullptr, points, true), -1);
}

// "Command line" shows the panel below the box's plot; typing "ech" offers
// "echo" inline, Tab takes it, Enter runs it and the session shows it.
TEST_F(ModelViewTest, TheCommandLineBelowThePlotCompletesAndRunsACommand) {
  test::MainWindowFixture f;
  ASSERT_TRUE(f.Opened()) << f.Said();
  TFrmVisualizationModel& view = f.View();
  EXPECT_EQ(view.CommandPanelContent(), nullptr);  // made when first shown
  view.OnViewFlagClick(TViewFlag::vfCommandLine);
  auto* panel = dynamic_cast<TfrCommandLine*>(view.CommandPanelContent());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(view.CommandPanel()->isVisible());
  f.Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Form()));
  panel->Activate();
  QWidget* input = WidgetOf(panel->Input());
  QTest::keyClicks(input, QStringLiteral("ech"));
  EXPECT_EQ(panel->Input().Text(), "echo");
  EXPECT_EQ(panel->Input().SelText(), "o");
  QTest::keyClick(input, Qt::Key_Tab);
  EXPECT_EQ(panel->Input().Text(), "echo");
  QTest::keyClicks(input, QStringLiteral(" 12"));
  QTest::keyClick(input, Qt::Key_Return);
  EXPECT_NE(panel->Session().Text().find("echo 12"), std::string::npos) << panel->Session().Text();
  const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
  if (!folder.isEmpty()) f.Form().grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/box-command-line.png"));
  // Switched off, the panel hides and stays for the next time.
  view.OnViewFlagClick(TViewFlag::vfCommandLine);
  EXPECT_FALSE(view.CommandPanel()->isVisible());
  EXPECT_EQ(view.CommandPanelContent(), panel);
}

TEST_F(ModelViewTest, AStructuresViewNeedsASelection) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, false);
  ASSERT_NE(f.Project(), nullptr) << f.Said();
  int made = 0;
  auto previous = std::exchange(ViewFactoryMakers().Structures,
                                [&](QWidget*, TVistarProjectManager&, TDisplayManager*) -> TViewWindow {
                                  ++made;
                                  return nullptr;
                                });
  ASSERT_EQ(f.Project()->SelectionManager()->ElementCount(), 0);
  EXPECT_FALSE(TViewFactory::AddStructuresView(f.Project(), nullptr));
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(f.Said().empty());
  ViewFactoryMakers().Structures = std::move(previous);
}

TEST_F(ModelViewTest, StoredViewsRestoreModelViewsButNoStructuralForces) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, false);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TVistarViewList& list = ListOf(*f.Project());
  const std::int32_t freeNumber = list.PeekCrossSectionNumber();
  // A model view's data restores a model view of the same item, and takes no cross-section number.
  ASSERT_TRUE(TViewFactory::AddFromStoredView(f.Project(), *f.View().GetVisualizationData()));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.PeekCrossSectionNumber(), freeNumber);
  EXPECT_NE(dynamic_cast<TFrmVisualizationModel*>(list.GetViews(1)), nullptr);
  EXPECT_EQ(list.GetViews(1)->DisplayManager()->DisplayType().FID, kDeformedMeshItemReportID);
  {
    auto forces = TVisualizationData::Create<TFakeStructuralForces3D>(list.VisualizationProject(), nullptr, nullptr);
    ASSERT_EQ(TFakeStructuralForces3D::Alive, 1);
    EXPECT_FALSE(TViewFactory::AddFromStoredView(f.Project(), *forces));
    EXPECT_EQ(list.Count(), 2);
    // The clone is gone again.
    EXPECT_EQ(TFakeStructuralForces3D::Alive, 1);
  }
  EXPECT_EQ(TFakeStructuralForces3D::Alive, 0);
}

// Runs AWhileShown on the modal window once it is shown (it closes it itself or it is closed after); AOpen opens it.
void OnModal(const std::function<void()>& AOpen, const std::function<void(QWidget&)>& AWhileShown) {
  bool seen = false;
  std::function<void()> poll;
  poll = [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      seen = true;
      QCoreApplication::processEvents();
      AWhileShown(*modal);
      if (modal->isVisible()) modal->close();
      return;
    }
    QTimer::singleShot(20, poll);
  };
  QTimer::singleShot(0, poll);
  AOpen();
  EXPECT_TRUE(seen) << "no modal window was shown";
}

void KeepPicture(QWidget& AWindow, const char* AName) {
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    AWindow.grab().save(QString::fromUtf8(dir) + "/" + AName + ".png");
}

// "Show saved views...": the lines of the stored views; with AOpenLine, that line is clicked and opened.
std::vector<std::string> ShowSavedViews(test::MainWindowFixture& AFixture, int AOpenLine, const char* APicture) {
  std::vector<std::string> lines;
  QAction* show = AFixture.FindAction({"&View", "Show saved views..."});
  EXPECT_TRUE(show && show->isVisible() && show->isEnabled());
  if (!show) return lines;
  OnModal([show] { show->trigger(); },
          [&](QWidget& AModal) {
            auto* form = dynamic_cast<TStoredViewsForm*>(&AModal);
            ASSERT_NE(form, nullptr);
            for (int i = 0; i < form->Views()->count(); ++i)
              lines.push_back(form->Views()->item(i)->text().toStdString());
            KeepPicture(*form, APicture);
            if (AOpenLine < 0 || AOpenLine >= form->Views()->count()) return;
            QListWidget& list = *form->Views();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(AOpenLine)).center());
            QTest::mouseClick(form->RestoreButton(), Qt::LeftButton);
            QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
          });
  AFixture.RunEvents();
  return lines;
}

TEST_F(ModelViewTest, SaveViewStoresTheViewUnderItsNameAndItReopensAfterTheProjectIsOpenedAgain) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  ASSERT_EQ(f.View().HandleCommand("SWITCHRESULTTYPE ctUtot"), "");
  f.RunEvents();
  const std::int32_t shown = f.View().DisplayManager()->DisplayType().FID;
  ASSERT_NE(shown, kDeformedMeshItemReportID);
  const std::string file = f.Project()->ProjectDir()->SVS();
  QAction* save = f.FindAction({"&View", "Save view"});
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->isVisible() && save->isEnabled());
  // The name asked, the caption without the project's name offered; cancelling stores nothing.
  std::string offered;
  OnModal([save] { save->trigger(); },
          [&](QWidget& AModal) {
            auto* name = AModal.findChild<QLineEdit*>("edName");
            ASSERT_NE(name, nullptr);
            offered = name->text().toStdString();
            // No name, no storing.
            name->clear();
            auto* buttons = AModal.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
          });
  EXPECT_EQ(offered.rfind("Calculation results, ", 0), 0u) << offered;
  auto* stored = dynamic_cast<TStoredViewList*>(f.Project()->StoredViewList());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Count(), 0);
  OnModal([save] { save->trigger(); },
          [&](QWidget& AModal) {
            auto* name = AModal.findChild<QLineEdit*>("edName");
            auto* buttons = AModal.findChild<QDialogButtonBox*>();
            ASSERT_TRUE(name && buttons);
            name->clear();
            QTest::keyClicks(name, "Settlement, end of loading");
            KeepPicture(AModal, "save-view-dialog");
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
          });
  ASSERT_EQ(stored->Count(), 1);
  EXPECT_EQ(stored->StoredViews(0)->TypeDescription(), "Model view");
  // Listed and reopened: a second window of the stored result.
  EXPECT_EQ(ShowSavedViews(f, 0, "stored-views-form"), (std::vector<std::string>{"Settlement, end of loading"}));
  ASSERT_EQ(ListOf(*f.Project()).Count(), 2);
  EXPECT_EQ(ListOf(*f.Project()).GetViews(1)->DisplayManager()->DisplayType().FID, shown);
  // Closed: written to the project's stored-views file; opened again: listed and reopened from it.
  f.Form().CloseActiveProject(false);
  f.RunEvents();
  ASSERT_EQ(f.Project(), nullptr);
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  ASSERT_TRUE(f.Form().OpenSelectedProject(f.ProjectFile(), -1, TCallType::cltProjectFile)) << f.Said();
  f.RunEvents();
  ASSERT_NE(f.Project(), nullptr);
  ASSERT_EQ(ListOf(*f.Project()).Count(), 1);
  EXPECT_NE(ListOf(*f.Project()).GetViews(0)->DisplayManager()->DisplayType().FID, shown);
  EXPECT_EQ(ShowSavedViews(f, 0, "stored-views-reopened"), (std::vector<std::string>{"Settlement, end of loading"}));
  ASSERT_EQ(ListOf(*f.Project()).Count(), 2);
  EXPECT_EQ(ListOf(*f.Project()).GetViews(1)->DisplayManager()->DisplayType().FID, shown);
  KeepPicture(f.Form(), "stored-view-reopened");
  // Closing without storing leaves the file as it is.
  const auto written = std::filesystem::last_write_time(file);
  f.Form().CloseActiveProject(false);
  f.RunEvents();
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

// --- what the user sees ---------------------------------------------------------------------------------

// Pixels far from grey.
bool IsColoured(QColor AColor) {
  return std::max({AColor.red(), AColor.green(), AColor.blue()}) -
             std::min({AColor.red(), AColor.green(), AColor.blue()}) >
         60;
}

// A left-button drag on the plot from AFrom to ATo.
void Drag(QWidget& APlot, QPoint AFrom, QPoint ATo) {
  QTest::mousePress(&APlot, Qt::LeftButton, Qt::NoModifier, AFrom);
  QMouseEvent move(QEvent::MouseMove, QPointF(ATo), APlot.mapToGlobal(QPointF(ATo)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&APlot, &move);
  QTest::mouseRelease(&APlot, Qt::LeftButton, Qt::NoModifier, ATo);
}

int Difference(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return A.width() * A.height();
  int different = 0;
  for (int y = 0; y < A.height(); y += 2)
    for (int x = 0; x < A.width(); x += 2) different += A.pixel(x, y) != B.pixel(x, y);
  return different;
}

TEST_F(ModelViewTest, TheBoxShowsInTheLegendsColoursAndResetViewUndoesADrag) {
  test::MainWindowFixture f;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  // Total displacements as shadings, with the legend and the title.
  const TReportInformation* total = ReportInfoManager().NamedItem(TNamedReportItem::nriTotalDisplacements);
  ASSERT_NE(total, nullptr);
  view.DisplayManager()->SetDisplayType(total);
  view.DisplayManager()->SetPlotType(TPlotType::ptShadings);
  TFlagManager& flags = view.DisplayManager()->FlagManager();
  for (const TViewFlag flag : {TViewFlag::vfRulers, TViewFlag::vfLegend, TViewFlag::vfTitle}) flags.AddViewFlag(flag);
  view.ReInitializeDisplay();
  f.RunEvents();
  view.PlotPanel()->repaint();
  f.RunEvents();

  const QImage window = f.Grab();
  if (const QByteArray file = qgetenv("QVX_MAIN_WINDOW_PNG"); !file.isEmpty()) window.save(QString::fromUtf8(file));
  // A legend strip and a title beside and below the plot.
  ASSERT_TRUE(view.LegendPanel()->isVisible());
  ASSERT_TRUE(view.BottomPanel()->isVisible());
  EXPECT_GE(view.LegendPanel()->width(), 100);
  EXPECT_GT(view.BottomPanel()->height(), 10);
  const QImage legend = view.LegendPanel()->grab().toImage();
  std::set<QRgb> legendColours;
  for (int y = 0; y < legend.height(); ++y)
    for (int x = 0; x < legend.width(); ++x)
      if (IsColoured(legend.pixelColor(x, y))) legendColours.insert(legend.pixel(x, y) & 0xFFFFFF);
  EXPECT_GE(legendColours.size(), 5u) << "the legend shows its colour bands";
  // The model's pixels are in the legend's colours.
  const QImage plot = view.PlotPanel()->grabFramebuffer();
  int coloured = 0, inLegend = 0;
  for (int y = 0; y < plot.height(); y += 3)
    for (int x = 0; x < plot.width(); x += 3) {
      if (!IsColoured(plot.pixelColor(x, y))) continue;
      ++coloured;
      const QColor c = plot.pixelColor(x, y);
      for (const QRgb l : legendColours) {
        const QColor band(l);
        if (std::abs(band.red() - c.red()) + std::abs(band.green() - c.green()) + std::abs(band.blue() - c.blue()) <
            40) {
          ++inLegend;
          break;
        }
      }
    }
  const int sampled = (plot.width() / 3) * (plot.height() / 3);
  EXPECT_GT(coloured, sampled / 20);
  EXPECT_GT(inLegend, coloured / 2);

  // A left drag changes the picture; after a zoom window the default tool is active again, and "Reset view"
  // (Ctrl+R) brings the reset camera's picture back.
  view.OnResetViewClick();
  f.RunEvents();
  const QImage home = view.PlotPanel()->grabFramebuffer();
  const QPoint centre(view.PlotPanel()->width() / 2, view.PlotPanel()->height() / 2);
  Drag(*view.PlotPanel(), centre, centre + QPoint(120, 40));
  f.RunEvents();
  const QImage turned = view.PlotPanel()->grabFramebuffer();
  EXPECT_GT(Difference(turned, home), 100);
  QAction* reset = f.FindAction({"&Reset view"});
  ASSERT_NE(reset, nullptr);
  view.ManipulatorList().ActivateManipulatorType<TManipulatorZoomWindow>();
  ASSERT_EQ(view.ManipulatorList().ActiveManipulator()->ClassName(), "TManipulatorZoomWindow");
  Drag(*view.PlotPanel(), centre - QPoint(60, 40), centre + QPoint(60, 40));
  f.RunEvents();
  EXPECT_EQ(view.ManipulatorList().ActiveManipulator(), view.ManipulatorList().GetManipulator(0));
  EXPECT_GT(Difference(view.PlotPanel()->grabFramebuffer(), turned), 100);
  EXPECT_TRUE(reset->isEnabled());
  QTest::keyClick(&view, Qt::Key_R, Qt::ControlModifier);
  f.RunEvents();
  const QImage again = view.PlotPanel()->grabFramebuffer();
  EXPECT_LT(Difference(again, home), Difference(turned, home) / 20);
  // It stays there: a view turned at the whole model's zoom is reset by it as well.
  EXPECT_TRUE(reset->isEnabled());
}

}  // namespace model_view_test
}  // namespace qvx
