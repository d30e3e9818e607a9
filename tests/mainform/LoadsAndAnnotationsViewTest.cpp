// The box's reaction forces and the project's annotations in the program's
// main window on an X server: the reaction forces of the box's prescribed top
// corners (with the toggle that makes their entity), shown from the view's
// model panel and by default once the settings say so, drawn as arrows onto
// the top face; the label and arrow
// of the project's annotation file drawn where they stand.
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/ModelExplorerView.h"
#include "ui/views/qt/PartialGeometryDialog.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/SettingsDialog.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/GlobalSettings.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ProjectPlotAnnotations.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace loads_and_annotations_view_test {

using R = TQvxPointRec;

struct LoadsAndAnnotationsViewTest : testing::Test {
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }

  static void Save(QWidget& AWidget, const char* AName) {
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      AWidget.grab().save(QString::fromUtf8(dir) + "/" + AName);
  }

  static QImage Frame(test::MainWindowFixture& f) {
    f.Plot().repaint();
    f.RunEvents();
    return f.Plot().grabFramebuffer();
  }

  // The framebuffer position of a model point (the client rectangle in device pixels).
  static R OnFrame(test::MainWindowFixture& f, const QImage& AFrame, const R& APoint) {
    const R p = f.View().GetVisualizationData()->PlotWorld()->ProjectOnClientRect(APoint);
    const double scale = static_cast<double>(AFrame.width()) / std::max(1, f.Plot().width());
    return {p.X * scale, p.Y * scale, 0};
  }

  // The pixels that differ between the two frames in the square of AHalf pixels around the point.
  static int ChangedAround(const QImage& ABefore, const QImage& AAfter, const R& AAt, int AHalf) {
    int changed = 0;
    for (int y = static_cast<int>(AAt.Y) - AHalf; y <= static_cast<int>(AAt.Y) + AHalf; ++y)
      for (int x = static_cast<int>(AAt.X) - AHalf; x <= static_cast<int>(AAt.X) + AHalf; ++x)
        if (AAfter.rect().contains(x, y) && ABefore.pixel(x, y) != AAfter.pixel(x, y)) ++changed;
    return changed;
  }
};

// The arrows of the view's main layer in the reaction forces' colour.
std::vector<TPlotRecArrow*> ReactionArrows(test::MainWindowFixture& f) {
  std::vector<TPlotRecArrow*> arrows;
  const TColor colour = f.Project()->ColorManager()->GetColor(clPointLoad);
  for (TPlotRec* record : f.View().GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerMain))
    if (auto* arrow = dynamic_cast<TPlotRecArrow*>(record); arrow && arrow->Color() == colour) arrows.push_back(arrow);
  return arrows;
}

// The settings' default visibilities put back when the test ends (they are the process's).
struct ScopedDefaultReactionForces {
  ~ScopedDefaultReactionForces() {
    if (TGlobalSettings* global = GlobalSettings()) global->SetDisplayReactionForces(false);
  }
};

// "Reaction forces" checked on the page "Default visibilities" of the settings window the menu opens, then OK.
void CheckReactionForcesInTheSettings(test::MainWindowFixture& f, bool& AChecked) {
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TFrmSettingsDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    for (int i = 0; i < dialog->Pages()->count(); ++i)
      if (dialog->Pages()->tabText(i) == "Default visibilities") dialog->Pages()->setCurrentIndex(i);
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->text() == "Reaction forces" && box->isVisible()) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        AChecked = box->isChecked();
      }
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      dialog->grab().save(QString::fromUtf8(dir) + "/settings-default-visibilities.png");
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  });
  QAction* settings = f.FindAction({"&View", "&Settings..."});
  ASSERT_NE(settings, nullptr);
  settings->trigger();
  f.RunEvents();
}

TEST_F(LoadsAndAnnotationsViewTest, TheViewsPanelAndTheSettingsShowTheReactionForcesOfTheBoxsPrescribedTopAsArrows) {
  ScopedDefaultReactionForces restore;
  const auto toggle = [](const std::string&) { SetHiddenSetting("VISTAR_REACTION_FORCES", true); };
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, toggle,
                            false, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TModel* model = f.Project()->GetModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->ReactionForces(), nullptr) << "the toggle makes the reaction forces' entity";
  const std::size_t prescribed = sample::SamplePrescribedNodes({6, 6, 3}).size();
  ASSERT_EQ(f.Project()->DataModel()->GetStructureTypeList(TStructureType::fsPrediscDispl).Count(),
            static_cast<std::int32_t>(prescribed));
  // By default a view leaves them hidden.
  EXPECT_TRUE(ReactionArrows(f).empty());
  const QImage before = Frame(f);

  // The view's own model panel: checking "Reaction forces" shows them in this view, unchecking hides them.
  auto* panel = f.View().ModelExplorerPanel()->findChild<TFrmPartialGeometryDialog*>();
  ASSERT_NE(panel, nullptr);
  TModelExplorerView* tree = panel->Tree();
  QModelIndex row;
  for (int r = 0; r < tree->model()->rowCount(); ++r)
    if (tree->model()->index(r, 0).data().toString() == "Reaction forces") row = tree->model()->index(r, 0);
  ASSERT_TRUE(row.isValid());
  const QRect check = tree->CheckImageRect(tree->ItemModel()->Node(row));
  ASSERT_FALSE(check.isEmpty());
  // The view builds its scene again when it paints.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, check.center());
  f.RunEvents();
  (void)Frame(f);
  EXPECT_EQ(ReactionArrows(f).size(), prescribed);
  Save(f.Form(), "main-window-reaction-forces-panel.png");
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, check.center());
  f.RunEvents();
  (void)Frame(f);
  EXPECT_TRUE(ReactionArrows(f).empty());

  // Shown by default from then on: the project opened again shows them in its new view.
  bool checked = false;
  CheckReactionForcesInTheSettings(f, checked);
  ASSERT_TRUE(checked);
  ASSERT_TRUE(GlobalSettings()->DisplayReactionForces());
  // Closed first: a project open already is shown, not opened again (no start page between the two).
  f.Form().CloseActiveProject(true);
  f.RunEvents();
  ASSERT_TRUE(f.Form().OpenSelectedProject(f.ProjectFile(), -1, TCallType::cltProjectFile)) << f.Said();
  f.RunEvents();
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  (void)QTest::qWaitForWindowExposed(&f.Plot());
  f.RunEvents();
  TEntity* reactions = f.Project()->GetModel()->ReactionForces();
  ASSERT_NE(reactions, nullptr);
  EXPECT_TRUE(f.View().GetVisualizationData()->VisibilityManager().Visibilities().GetState(reactions));

  // One arrow per prescribed corner, ending on it and coming down from above (the force pushes down).
  const std::vector<TPlotRecArrow*> arrows = ReactionArrows(f);
  ASSERT_EQ(arrows.size(), prescribed);
  for (const TPlotRecArrow* arrow : arrows) {
    EXPECT_GT(arrow->StartPoint().Z, arrow->EndPoint().Z + 0.1);
    EXPECT_NEAR(arrow->StartPoint().X, arrow->EndPoint().X, 1e-9);
    EXPECT_NEAR(arrow->StartPoint().Y, arrow->EndPoint().Y, 1e-9);
  }
  const QImage after = Frame(f);
  Save(f.Form(), "main-window-reaction-forces.png");
  // The picture differs from the first project's along the arrows' shafts, above the top face.
  ASSERT_EQ(after.size(), before.size());
  int drawn = 0;
  for (const TPlotRecArrow* arrow : arrows)
    drawn += ChangedAround(before, after, OnFrame(f, after, 0.5 * (arrow->StartPoint() + arrow->EndPoint())), 2) > 0;
  EXPECT_GT(drawn, static_cast<int>(prescribed) * 3 / 4) << drawn << " of " << prescribed;
}

// The project's annotation file, written next to the box before it opens: a label half a metre over the top
// face's middle and an arrow towards it (stopping short of its text) from above the front corner, of the whole project.
void WriteAnnotationFile(const std::string& AProjectFile) {
  TProjectPlotAnnotations annotations;
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetCaption("Load point");
  label->SetPosition(std::make_unique<TStaticAnnotationPoint>(R{3, 3, 3.5}));
  label->SetScopeAndID(TAnnotationScope::asProject, 0);
  annotations.List().Add(std::move(label));
  auto arrow = std::make_unique<TLineAnnotation>();
  arrow->SetStartPoint(std::make_unique<TStaticAnnotationPoint>(R{6, 0, 3.5}));
  arrow->SetEndPoint(std::make_unique<TStaticAnnotationPoint>(R{3.6, 2.4, 3.5}));
  arrow->SetEndCapStyle(TCapStyle::csArrow);
  arrow->SetScopeAndID(TAnnotationScope::asProject, 0);
  annotations.List().Add(std::move(arrow));
  const std::string stem = AProjectFile.substr(0, AProjectFile.rfind('.'));
  std::ofstream(stem + ".q3dat/data.ant") << annotations.SaveToXML();
}

// Dark pixels (the annotations' black ink) in the square of AHalf pixels around the point.
int InkAround(const QImage& AImage, const R& AAt, int AHalf) {
  int ink = 0;
  for (int y = static_cast<int>(AAt.Y) - AHalf; y <= static_cast<int>(AAt.Y) + AHalf; ++y)
    for (int x = static_cast<int>(AAt.X) - AHalf; x <= static_cast<int>(AAt.X) + AHalf; ++x)
      if (AImage.rect().contains(x, y)) ink += qGray(AImage.pixel(x, y)) < 60;
  return ink;
}

TEST_F(LoadsAndAnnotationsViewTest, TheProjectsAnnotationFileIsDrawnInTheModelView) {
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {},
                            WriteAnnotationFile);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  EXPECT_EQ(f.Said(), "");
  TPlotAnnotationList* global = ProjectPlotAnnotationsOf(f.Project()->GlobalPlotAnnotations());
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(global->Count(), 2);
  std::vector<std::string> texts;
  for (TPlotRec* record :
       f.View().GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerAboveStructures))
    if (auto* text = dynamic_cast<TPlotRecText*>(record)) texts.push_back(text->GetShortDescription(nullptr));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Load point"), texts.end());
  // The arrow's head: an arrow over the line's last stretch, long enough for its head to stand out of the line.
  std::vector<TPlotRecArrow*> heads;
  for (TPlotRec* record :
       f.View().GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerAboveStructures))
    if (auto* arrow = dynamic_cast<TPlotRecArrow*>(record)) heads.push_back(arrow);
  ASSERT_EQ(heads.size(), 1U);
  EXPECT_EQ(heads[0]->EndPoint(), (R{3.6, 2.4, 3.5}));
  EXPECT_NEAR((heads[0]->EndPoint() - heads[0]->StartPoint()).Length(), 0.15 * f.Project()->DataModel()->MeshDiag(),
              1e-9);
  const QImage frame = Frame(f);
  Save(f.Form(), "main-window-annotations.png");
  // The label's ink over the top's middle, the arrow's ink half-way along its shaft.
  EXPECT_GT(InkAround(frame, OnFrame(f, frame, {3, 3, 3.5}), 14), 20);
  EXPECT_GT(InkAround(frame, OnFrame(f, frame, {4.8, 1.2, 3.5}), 4), 3);
}

}  // namespace loads_and_annotations_view_test
}  // namespace qvx
