// The framework's "Material sets" forms over the box sample (soils "Sand" and "Pile"), opened through the
// material views' service as the model-information tables open them: the soils
// picked, a soil clicked, its tabs stepped with Next, the unsaturated unit
// weight read off the form's picture with its value and unit; the multi-material
// form on the same project; both closed, freeing themselves and their copies.
#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "apps/headless/HeadlessProject.h"
#include "core/HiddenSettings.h"
#include "features/tables/qt/ProjectTablesQt.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/FakeVisualizationProject.h"
#include "ui/shell/qt/PrintAndCopyDialogs.h"
#include "ui/shell/qt/PrintCopyDialog.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTitledPlotFrame.h"
#include "project/manager/QvxPlotFrame.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/TextRecordingPaintDevice.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "visualization/core/qt/QtPlotOutput.h"
#include "materials/views/qt/MaterialViewsService.h"
#include "tests/support/WindowTestSteps.h"

namespace qvx {
namespace material_x_forms_test {

using namespace qvx::test;

void closeAndFree(QWidget* AForm) {
  AForm->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test::SettleEvents();
}

struct TOpenedSample {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedTempFolder Folder;
  THeadlessOpenResult Opened;
  TOpenedSample() {
    TSampleProjectSpec spec;
    spec.Box = {2, 2, 2};
    spec.Pile = {0, 0, 1};
    Opened = OpenProjectHeadless(WriteSampleProject(Folder.Folder(), "box", spec), TProjectRoute::prFiles);
  }
  TDataModel& Model() const { return *Opened.Manager->DataModel(); }
};

TQvxMaterialX* byName(TQvxMaterialXList* AList, const std::string& AName) {
  for (int i = 0; i < AList->Count(); ++i)
    if (AList->GetMaterialX(i)->GetName() == AName) return AList->GetMaterialX(i);
  return nullptr;
}

TEST(MaterialXFormsTest, TheBoxSamplesSoilsAreShownAndComparedOnCopies) {
  TOpenedSample sample;
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  TDataModel& model = sample.Model();
  auto* handle = dynamic_cast<TQvxMaterialXListHandle*>(model.MaterialXList());
  ASSERT_NE(handle, nullptr);
  TQvxMaterialXList& projectList = handle->List();
  ASSERT_EQ(projectList.Count(), 2);
  const TSystemOfUnits* units = model.GenInfo()->PresentationSystemOfUnits();
  ASSERT_TRUE(MaterialViewsService().ShowMaterialX);

  QPointer<QWidget> opened = MaterialViewsService().ShowMaterialX(nullptr, model.MaterialXList(), units);
  ASSERT_FALSE(opened.isNull());
  auto* form = dynamic_cast<TfrmVistarMaterialX*>(opened.data());
  ASSERT_NE(form, nullptr);
  test::WaitExposed(*form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(form->windowTitle().toStdString(), "Material sets");

  // Print, print set-up, print all and copy are shown and work; Ctrl+C is the copy action's.
  for (const char* name : {"btnSetup", "btnPrint", "btnPrintAll", "btnCopyToClipboard"}) {
    auto* button = form->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isVisible()) << name;
    EXPECT_TRUE(button->isEnabled()) << name;
  }
  ASSERT_NE(form->Action("actCopyToClipboard"), nullptr);
  EXPECT_EQ(form->Action("actCopyToClipboard")->shortcut(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(form->Action("actNext")->text().toStdString(), "&Next");
  {
    // Copy: the shown material's page as a picture, its values as text.
    QApplication::clipboard()->clear();
    QTest::mouseClick(form->findChild<QPushButton*>("btnCopyToClipboard"), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasImage());
    EXPECT_FALSE(copied->text().isEmpty());
    // Print: one page of the shown material; print all: one page per material, the shown one kept.
    test::ScopedTempFolder pages;
    TVistarMaterialXViewFrame* shown = form->SelectedMaterialTreeViewFrame();
    for (const auto& [button, expected] : {std::pair<const char*, int>{"btnPrint", 1}, {"btnPrintAll", 2}}) {
      const std::string pdf = pages.Path(std::string(button) + ".pdf");
      test::ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
      QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
      std::ifstream in(pdf, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::regex page("/Type\\s*/Page[^s]");
      EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), expected)
          << button;
    }
    EXPECT_EQ(form->SelectedMaterialTreeViewFrame(), shown);
  }
  EXPECT_EQ(form->findChild<QPushButton*>("btnOk")->text().toStdString(), "C&lose");

  // The host answers for the sets frame: the soils, Pile first by caption.
  TfrmMaterialXSetsSelection* selection = form->SelectionFrame();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(form->SelectionHost()->Content(), selection);
  const int soils = selection->SetTypeBox()->findText("Soil and interfaces");
  ASSERT_EQ(soils, 0);
  selection->SetTypeBox()->setCurrentIndex(soils);
  test::SettleEvents();
  TQvxMaterialX* pile = byName(form->ProjectMaterials(), "Pile");
  TQvxMaterialX* sand = byName(form->ProjectMaterials(), "Sand");
  ASSERT_NE(pile, nullptr);
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(form->SelectionHost()->SelectedMaterial(), pile);
  EXPECT_NE(sand, byName(&projectList, "Sand"));

  // A click on Sand's row shows Sand's tabs; Next steps them to the last, where it is disabled.
  TQtVirtualTreeView* tree = selection->TreeView();
  TVirtualNode* row = selection->MaterialsTree().FindMaterialNode(sand);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->IndexOf(row, 0)).center());
  test::SettleEvents();
  TVistarMaterialXViewFrame* shown = form->SelectedMaterialTreeViewFrame();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Model().Materials()->GetMaterial(0), sand);
  ASSERT_GT(shown->PageControl()->count(), 1);
  QPushButton* next = form->NextButton();
  EXPECT_TRUE(next->isVisible());
  int steps = 0;
  while (next->isEnabled() && steps < 20) {
    QTest::mouseClick(next, Qt::LeftButton);
    test::SettleEvents();
    ++steps;
    EXPECT_EQ(shown->PageControl()->currentIndex(), steps);
  }
  EXPECT_EQ(steps, shown->PageControl()->count() - 1);

  // The unsaturated unit weight on the first tab: its caption, unit and value side by side on the picture.
  shown->PageControl()->setCurrentIndex(0);
  test::SettleEvents();
  ASSERT_TRUE(shown->MoveFocusToIP("gammaUnsat"));
  test::SettleEvents();
  test::GrabToPictureDir(*form, "materialx_form_box_sand");
  const QStringList texts = test::ShownTexts(*form);
  const int unit = texts.indexOf("kN/m³");
  ASSERT_GE(unit, 0) << texts.join(" | ").toStdString();
  // Values are written with the user's decimal separator.
  const QString value17 = QString::fromStdString(LocalizedNumbers("17.00"));
  EXPECT_TRUE(texts.mid(unit, 3).contains(value17) || texts.mid(unit, 3).contains(value17 + "0"))
      << texts.mid(std::max(0, unit - 3), 8).join(" | ").toStdString();

  // The multi-material form: both Mohr-Coulomb soils in one group, side by side.
  ASSERT_TRUE(MaterialViewsService().ShowMultiMaterialX);
  QPointer<QWidget> openedMulti = MaterialViewsService().ShowMultiMaterialX(nullptr, model.MaterialXList(), units);
  auto* multi = dynamic_cast<TfrmVistarMultiMaterialX*>(openedMulti.data());
  ASSERT_NE(multi, nullptr);
  test::WaitExposed(*multi);
  ASSERT_EQ(multi->GroupFrame()->List()->count(), 1);
  EXPECT_EQ(multi->SelectionHost()->MaterialGroups().size(), 1u);
  ASSERT_NE(multi->SelectedMaterialTreeViewFrame(), nullptr);
  EXPECT_EQ(multi->SelectedMaterialTreeViewFrame()->Model().Materials()->GetCount(), 2);
  test::GrabToPictureDir(*multi, "materialx_multi_form_box");

  // Closing frees both; the project's list is as it was.
  QTest::mouseClick(form->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  closeAndFree(multi);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test::SettleEvents();
  EXPECT_TRUE(opened.isNull());
  EXPECT_TRUE(openedMulti.isNull());
  EXPECT_EQ(projectList.Count(), 2);
  EXPECT_EQ(byName(&projectList, "Sand")->GetName(), "Sand");
}

// A list of another kind than the framework's opens nothing.
TEST(MaterialXFormsTest, AListThatIsNotTheFrameworksOpensNothing) {
  EXPECT_EQ(MaterialViewsService().ShowMaterialX(nullptr, nullptr, nullptr), nullptr);
  struct TOtherList final : TQvxMaterialXList_Virtual {
    std::int32_t Count() const override { return 0; }
    TQvxMaterialX_Virtual* GetMaterialX(std::int32_t) const override { return nullptr; }
    void SetName(const std::string&) override {}
  } other;
  EXPECT_EQ(MaterialViewsService().ShowMultiMaterialX(nullptr, &other, nullptr), nullptr);
}

// The tables' material items: the client told the project's dimension and flow, then the form the toggle and
// the item ask for.
TEST(MaterialXFormsTest, TheTablesOpenTheFormTheToggleAndTheItemAskFor) {
  struct TCalls {
    std::vector<std::string> Said;
  } calls;
  const TMaterialViewsService saved = MaterialViewsService();
  TMaterialViewsService& service = MaterialViewsService();
  service.SetMaterialClientIs3D = [&](bool A) { calls.Said.push_back(A ? "3D" : "2D"); };
  service.SetMaterialClientAllowFlow = [&](bool A) { calls.Said.push_back(A ? "flow" : "no flow"); };
  service.ShowMaterialX = [&](QWidget*, TQvxMaterialXList_Virtual*, const TSystemOfUnits* U) -> QWidget* {
    calls.Said.push_back(U ? "MaterialX" : "MaterialX without units");
    return nullptr;
  };
  service.ShowMultiMaterialX = [&](QWidget*, TQvxMaterialXList_Virtual*, const TSystemOfUnits*) -> QWidget* {
    calls.Said.push_back("MultiMaterialX");
    return nullptr;
  };
  service.ShowClassicMaterialSets = [&](QWidget*, TQvxMaterialList_Virtual*, const TSystemOfUnits*) -> QWidget* {
    calls.Said.push_back("ClassicMaterialSets");
    return nullptr;
  };
  service.ShowClassicMultiMaterials = [&](QWidget*, TQvxMaterialList_Virtual*, const TSystemOfUnits*) -> QWidget* {
    calls.Said.push_back("ClassicMultiMaterials");
    return nullptr;
  };
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  strip.GetDataModel()->GenInfo()->SetProjectType(TProjectType::ptQuelto2DX);
  FakeVisualizationProject box;
  {
    ScopedToggles toggles;
    ASSERT_FALSE(UseLegacyMaterials());
    OpenMaterialSetForms(nullptr, &strip, true);
    OpenMaterialSetForms(nullptr, &box, false);
  }
  {
    ScopedToggles toggles;
    toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    ASSERT_TRUE(UseLegacyMaterials());
    OpenMaterialSetForms(nullptr, &strip, true);
    OpenMaterialSetForms(nullptr, &box, false);
    FakeVisualizationProject none(FakeVisualizationProject::ModelKind::None);
    OpenMaterialSetForms(nullptr, &none, true);
    OpenMaterialSetForms(nullptr, nullptr, true);
  }
  MaterialViewsService() = saved;
  EXPECT_EQ(calls.Said,
            (std::vector<std::string>{"2D", "flow", "MaterialX", "3D", "no flow", "MultiMaterialX", "2D", "flow",
                                      "ClassicMaterialSets", "3D", "no flow", "ClassicMultiMaterials"}));
}

// Opened from the project's model information, the form prints its page inside the project's table header: the
// project's description, "Materials" as what is printed, the date and the page number, read back from the PDF.
// The material sets' form opened as the project's model information opens it, shown; null when none opened.
TfrmVistarMaterialX* OpenedForTheProject(TVistarVisualizationProject& AProject) {
  OpenMaterialSetForms(nullptr, &AProject, true);
  TfrmVistarMaterialX* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* candidate = dynamic_cast<TfrmVistarMaterialX*>(widget)) form = candidate;
  if (form) test::WaitExposed(*form);
  return form;
}

TEST(MaterialXFormsTest, OpenedForTheProjectTheFormPrintsInsideItsTableHeader) {
  ScopedTitledPlotFrame titled;
  TOpenedSample sample;
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  TVistarVisualizationProject project(*sample.Opened.Manager);
  ASSERT_NE(project.GetPlotFrame(), nullptr);
  const std::int32_t step = project.GetPlotFrame()->StepNr();
  TfrmVistarMaterialX* form = OpenedForTheProject(project);
  ASSERT_NE(form, nullptr);
  ScopedTempFolder pages;
  const std::string pdf = pages.Path("materials.pdf");
  {
    test::ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdf));
    QTest::mouseClick(form->findChild<QPushButton*>("btnPrintAll"), Qt::LeftButton);
  }
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
  }
  text = WithoutLigatures(text);
  for (const std::string& expected :
       {std::string("Project description"), std::string("Project filename"), std::string("Output"),
        std::string("Materials"), std::string("Company"), std::string("Page : 1"), std::string("Page : 2"),
        sample.Opened.Manager->CurrentProjectDescription(), TQvxPlotFrame::ShortDateText(Date())})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  // The table header hides the step; the views' frame shows it again.
  EXPECT_EQ(project.GetPlotFrame()->StepNr(), step);
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    std::system(("pdftoppm -png -r 50 -f 1 -l 1 -singlefile '" + pdf + "' '" + keep + "/materials-printed'").c_str());
  form->close();
  test::SettleEvents();
}

// The same soil has the same identification number in the framework's form as in the classic one (which numbers
// the box's first soil 1): read from the values the form's copy puts on the clipboard.
TEST(MaterialXFormsTest, ASoilsIdentificationNumberIsTheClassicFormsOne) {
  TOpenedSample sample;
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  TDataModel& model = sample.Model();
  QPointer<QWidget> opened = MaterialViewsService().ShowMaterialX(nullptr, model.MaterialXList(),
                                                                  model.GenInfo()->PresentationSystemOfUnits());
  auto* form = dynamic_cast<TfrmVistarMaterialX*>(opened.data());
  ASSERT_NE(form, nullptr);
  test::WaitExposed(*form);
  QApplication::clipboard()->clear();
  QTest::mouseClick(form->findChild<QPushButton*>("btnCopyToClipboard"), Qt::LeftButton);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  const std::string text = copied->text().toStdString();
  std::smatch identification, number;
  ASSERT_TRUE(std::regex_search(text, identification, std::regex("\tIdentification\t\t([^\t\r\n]+)"))) << text;
  ASSERT_TRUE(std::regex_search(text, number, std::regex("\tIdentification number\t\t([0-9]+)"))) << text;
  // The classic materials number each class's materials from 1 in the file's order (the sample's soils are of one
  // class, in the same order in both files).
  std::int32_t classic = -1;
  auto* handle = dynamic_cast<TQvxMaterialXListHandle*>(model.MaterialXList());
  ASSERT_NE(handle, nullptr);
  for (std::int32_t i = 0; i < handle->List().Count(); ++i)
    if (handle->List().GetMaterialX(i)->GetName() == identification[1].str()) classic = i + 1;
  ASSERT_GT(classic, 0) << identification[1].str();
  EXPECT_EQ(std::stoi(number[1].str()), classic) << identification[1].str();
  form->close();
  test::SettleEvents();
}

// Opened for the project, the form's "Copy" asks the print settings with the project's description in them
// (not the dialog's "<NoName>").
TEST(MaterialXFormsTest, ItsCopyOffersTheProjectsDescription) {
  TOpenedSample sample;
  ASSERT_TRUE(sample.Opened.Loaded) << sample.Opened.Problems;
  TVistarVisualizationProject project(*sample.Opened.Manager);
  TfrmVistarMaterialX* form = OpenedForTheProject(project);
  ASSERT_NE(form, nullptr);
  InstallQtPrintAndCopyDialogs();
  std::string shown = "(no dialog)";
  QTimer::singleShot(0, [&shown] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TPrintCopyDialog*>(widget); dialog && dialog->isVisible()) {
        shown = dialog->ProjectDescription();
        dialog->reject();
      }
  });
  QTest::mouseClick(form->findChild<QPushButton*>("btnCopyToClipboard"), Qt::LeftButton);
  UninstallQtPrintAndCopyDialogs();
  EXPECT_EQ(shown, sample.Opened.Manager->CurrentProjectDescription());
  EXPECT_FALSE(shown.empty());
  form->close();
  test::SettleEvents();
}

}  // namespace material_x_forms_test
}  // namespace qvx
