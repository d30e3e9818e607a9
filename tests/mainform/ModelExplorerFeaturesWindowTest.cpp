// The model explorer window's selection box over objects that carry user features: the features the selected
// objects share show under their captions with their shared properties, and an edit there reaches every object.
// Compiled alone: the explorer and the views each have a TVisibilityManager.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "objects/QvxUserFeatures.h"
#include "objects/QvxIPScalars.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModelExplorerWindow.h"
#include "tests/support/StagedFeatures.h"
#include "ui/explorer/ProjectModelExplorer.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"

namespace qvx {
namespace model_explorer_features_window_test {

// The box with its pile; the explorer window opened from the Window menu, its soil's two clusters selected with a
// click and a Ctrl+click on their captions.
TEST(ModelExplorerFeaturesWindowTest, TheSelectionBoxShowsTheSharedUserFeaturesAndAnEditReachesEveryObject) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_TRUE(f.Opened()) << f.Said();
  TFrmModelExplorerTree* opened = test::OpenModelExplorerWindow(f);
  ASSERT_NE(opened, nullptr);
  TFrmModelExplorerTree& window = *opened;
  const std::vector<std::string> rows = window.RowCaptions();
  const auto soil = std::find(rows.begin(), rows.end(), "Soil");
  ASSERT_GE(rows.end() - soil, 3);
  // The clusters carry a plate each, of different thickness, and share its material: the sand cluster's object.
  const std::string rowsOfClusters[] = {soil[1].substr(2), soil[2].substr(2)};
  const auto click = [&](const std::string& ARow, Qt::KeyboardModifiers AKeys) {
    QTest::mouseClick(window.TreeViewport(), Qt::LeftButton, AKeys, window.CaptionPoint(ARow));
    f.RunEvents();
  };
  std::vector<test::TTestPlate*> plates;
  TQvxObservableObject* material = nullptr;
  for (const std::string& row : rowsOfClusters) {
    click(row, {});
    const std::vector<TProjectModelObject*> selected = window.Explorer().SelectedObjects();
    ASSERT_EQ(selected.size(), 1U);
    TQvxObservableObject* object = selected.front();
    if (!material) material = object;
    TQvxUserFeature* feature = nullptr;
    ASSERT_TRUE(object->AddFeatureOfType(&test::TTestPlate::StaticClassType(), feature));
    auto* plate = dynamic_cast<test::TTestPlate*>(feature);
    ASSERT_NE(plate, nullptr);
    plate->SetThickness(0.1 * static_cast<double>(plates.size() + 1));
    plate->SetMaterial(material);
    // A feature nested in the plate, of the same depth in both.
    TQvxUserFeature* nested = nullptr;
    ASSERT_TRUE(plate->AddFeatureOfType(&test::TTestPlainFeature::StaticClassType(), nested));
    nested->Property<TIPDouble>("Depth")->SetValue(2.0);
    plates.push_back(plate);
  }
  // Both selected, as a user selects them.
  click(rowsOfClusters[0], {});
  click(rowsOfClusters[1], Qt::ControlModifier);
  ASSERT_EQ(window.Explorer().SelectedObjects().size(), 2U);
  window.Refresh();
  f.RunEvents();
  // Shared by both, the aggregated feature is named after the features' kind.
  const std::string feature = plates.front()->GetVisibleObjectTypeName();
  auto* caption = dynamic_cast<QLabel*>(window.SelectionEditor("#" + feature));
  ASSERT_NE(caption, nullptr) << "the shared feature has its row";
  auto* thickness = dynamic_cast<QLineEdit*>(window.SelectionEditor(feature + ".Thickness"));
  ASSERT_NE(thickness, nullptr) << "its thickness is edited there";
  EXPECT_EQ(thickness->text().toStdString(), TranslateText("<Various>"));
  QWidget* shared = window.SelectionEditor(feature + ".Material");
  ASSERT_NE(shared, nullptr) << "its material is shown";
  const auto text = [](QWidget* AEditor) {
    if (auto* line = dynamic_cast<QLineEdit*>(AEditor)) return line->text().toStdString();
    if (auto* label = dynamic_cast<QLabel*>(AEditor)) return label->text().toStdString();
    return std::string();
  };
  EXPECT_NE(text(shared), TranslateText("<Various>")) << "the material is the same for both";
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    window.grab().save(QString::fromUtf8(dir) + "/model-explorer-shared-feature.png");

  // A thickness typed into the box is each plate's.
  thickness->setFocus();
  thickness->selectAll();
  QTest::keyClicks(thickness, QString::fromStdString(test::LocalizedNumbers("0.5")));
  QTest::keyClick(thickness, Qt::Key_Return);
  f.RunEvents();
  for (test::TTestPlate* plate : plates) EXPECT_DOUBLE_EQ(plate->Thickness(), 0.5) << f.Said();
  auto* shown = dynamic_cast<QLineEdit*>(window.SelectionEditor(feature + ".Thickness"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text().toStdString(), test::LocalizedNumbers("0.5000"));

  // The nested feature under its parent's, its depth shared; a text that is no number changes nothing and says so.
  const std::string nestedPath = feature + "." + test::TTestPlainFeature::StaticClassType().GetObjectTypeName();
  ASSERT_NE(dynamic_cast<QLabel*>(window.SelectionEditor("#" + nestedPath)), nullptr) << "the nested feature's row";
  auto* depth = dynamic_cast<QLineEdit*>(window.SelectionEditor(nestedPath + ".Depth"));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->text().toStdString(), test::LocalizedNumbers("2.000"));
  depth->setFocus();
  depth->selectAll();
  QTest::keyClicks(depth, "deep");
  QTest::keyClick(depth, Qt::Key_Return);
  f.RunEvents();
  EXPECT_NE(f.Said().find("'deep' is not a valid value of Depth"), std::string::npos) << f.Said();
  depth = dynamic_cast<QLineEdit*>(window.SelectionEditor(nestedPath + ".Depth"));
  ASSERT_NE(depth, nullptr);
  depth->setFocus();
  depth->selectAll();
  QTest::keyClicks(depth, "3");
  QTest::keyClick(depth, Qt::Key_Return);
  f.RunEvents();
  for (test::TTestPlate* plate : plates)
    EXPECT_DOUBLE_EQ(plate->GetUserFeature(0)->Property<TIPDouble>("Depth")->GetValue(), 3.0);
  if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
    window.grab().save(QString::fromUtf8(dir) + "/model-explorer-shared-feature-edited.png");
}

}  // namespace model_explorer_features_window_test
}  // namespace qvx
