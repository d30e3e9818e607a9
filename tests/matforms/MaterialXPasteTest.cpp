// The framework's "Material sets" forms as the program opens them. Read-only:
// no property kind of their trees opens an editor. Copy and paste of materials: the sets
// tree's popup copies a material as its definition line and pastes such a line
// onto another material of the form, which then shows the copied values under
// its own name, colour and comments; the project's materials never change. The
// reader of that line on its own: models and structures read back from their
// lines, and every other text refused with the handler's message.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/headless/HeadlessProject.h"
#include "core/FileHelpers.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/commands/MaterialXCommandHandler.h"
#include "materials/framework/commands/MaterialXDefinitionText.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/views/qt/MaterialViewsService.h"
#include "materials/views/qt/QtMaterialXForm.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "model/GenInfo.h"
#include "ui/explorer/ModelTree.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"
#include "tests/support/WindowTestSteps.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {
namespace material_x_paste_test {

using namespace qvx::test;

const char* const kNotAMaterial = "The clipboard does not contain a valid material definition.";
const char* const kOtherType = "Could not paste material of different type.";

TQvxMaterialX* byName(TQvxMaterialXList* AList, const std::string& AName) {
  for (int i = 0; i < AList->Count(); ++i)
    if (AList->GetMaterialX(i)->GetName() == AName) return AList->GetMaterialX(i);
  return nullptr;
}

// The names in which the two materials' snapshots differ (each one's against its own defaults).
std::vector<std::string> differingNames(TQvxMaterialX* A, TQvxMaterialX* B) {
  std::vector<std::string> names;
  for (TQvxMaterialX* from : {A, B})
    for (const std::string& name : TMaterialXValuesConverter::SnapshotNamesOf(from))
      if (!TMaterialXValuesConverter::HaveSameValue(A, B, name) &&
          std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
  return names;
}

std::vector<std::string> promptTexts(const ScopedPrompts& APrompts) {
  std::vector<std::string> texts;
  for (const TPromptRequest& request : APrompts.Service().Requests()) texts.push_back(request.Text);
  return texts;
}

// The box of 2 × 2 × 2 cells with a pile, opened on the files route: its soils and the pile's material.
THeadlessOpenResult OpenBoxWithAPile(const ScopedTempFolder& AFolder) {
  TSampleProjectSpec spec;
  spec.Box = {2, 2, 2};
  spec.Pile = {0, 0, 1};
  return OpenProjectHeadless(WriteSampleProject(AFolder.Folder(), "box", spec), TProjectRoute::prFiles);
}

TEST(MaterialXPaste, TheSetsTreesPopupCopiesSandAndPastesItOntoPileInTheFormOnly) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  THeadlessOpenResult opened = OpenBoxWithAPile(folder);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TDataModel& model = *opened.Manager->DataModel();
  TQvxMaterialXList& project = dynamic_cast<TQvxMaterialXListHandle*>(model.MaterialXList())->List();
  QPointer<QWidget> shown = MaterialViewsService().ShowMaterialX(nullptr, model.MaterialXList(),
                                                                 model.GenInfo()->PresentationSystemOfUnits());
  auto* form = dynamic_cast<TfrmVistarMaterialX*>(shown.data());
  ASSERT_NE(form, nullptr);
  test::WaitExposed(*form);
  TQvxMaterialX* sand = byName(form->ProjectMaterials(), "Sand");
  TQvxMaterialX* pile = byName(form->ProjectMaterials(), "Pile");
  ASSERT_NE(sand, nullptr);
  ASSERT_NE(pile, nullptr);
  const std::vector<std::string> before = differingNames(sand, pile);
  ASSERT_GT(before.size(), 3u) << "the two soils differ in more than name, colour and comments";
  const auto pileColour = TMaterialXTools::GetUserColorValueFrom(pile, "Colour");

  // A right click on Sand's row selects it and opens the popup with Copy and Paste.
  TfrmMaterialXSetsSelection* selection = form->SelectionFrame();
  TQtVirtualTreeView* tree = selection->TreeView();
  const auto rightClick = [&](TQvxMaterialX* AMaterial) {
    TVirtualNode* row = selection->MaterialsTree().FindMaterialNode(AMaterial);
    ASSERT_NE(row, nullptr);
    const QPoint at = tree->visualRect(tree->IndexOf(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    test::SettleEvents();
  };
  rightClick(sand);
  QMenu* popup = form->MaterialPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(form->SelectionHost()->SelectedMaterial(), sand);
  ASSERT_EQ(popup->actions().size(), 2);
  EXPECT_EQ(popup->actions()[0]->text().toStdString(), "&Copy");
  EXPECT_EQ(popup->actions()[1]->text().toStdString(), "&Paste");
  test::GrabToPictureDir(*form, "materialx_form_popup");
  popup->actions()[0]->trigger();
  popup->hide();
  const std::string copied = GetClipboardText();
  EXPECT_EQ(copied.rfind("_soilmat \"RootAPG\" ", 0), 0u) << copied;
  // Values in internal units: the box's unsaturated unit weight of 17 kN/m³.
  EXPECT_NE(copied.find("\"gammaUnsat\" 17000"), std::string::npos) << copied;

  // Pasted onto Pile: Pile shows Sand's values and keeps its own name, colour and comments.
  rightClick(pile);
  EXPECT_EQ(form->SelectionHost()->SelectedMaterial(), pile);
  popup->actions()[1]->trigger();
  popup->hide();
  test::SettleEvents();
  EXPECT_TRUE(promptTexts(prompts).empty());
  const std::vector<std::string> after = differingNames(sand, pile);
  for (const std::string& name : after) EXPECT_TRUE(name == "Identification" || name == "Colour") << name;
  EXPECT_EQ(TMaterialXTools::GetUserTextValueFrom(pile, "Identification"), "Pile");
  EXPECT_EQ(TMaterialXTools::GetUserColorValueFrom(pile, "Colour"), pileColour);
  ASSERT_NE(form->SelectedMaterialTreeViewFrame(), nullptr);
  EXPECT_EQ(form->SelectedMaterialTreeViewFrame()->Model().Materials()->GetMaterial(0), pile);
  test::GrabToPictureDir(*form, "materialx_form_pasted");
  // The project's Pile is as it was.
  EXPECT_EQ(differingNames(byName(&project, "Sand"), byName(&project, "Pile")).size(), before.size());

  // The page's Copy: its rows as text, Pile's name and unit weight among them; no definition to paste.
  form->CopyToClipboard();
  const std::string page = GetClipboardText();
  EXPECT_NE(page.find("Identification\t\tPile"), std::string::npos) << page.substr(0, 400);
  EXPECT_NE(page.find("kN/m³\t" + LocalizedNumbers("17.00")), std::string::npos) << page.substr(0, 800);
  EXPECT_FALSE(TMaterialXDefinitionTextReader::Supports(page));
  // Any other text answers the handler's message and changes nothing.
  for (const std::string& text : {std::string("Sand\t17.00\tkN/m³"), std::string("_soilmat \"phi\" 30"),
                                  std::string("_soilmat \"RootAPG\" \"NoSuchGroup\" \"phi\" 30"), std::string()}) {
    prompts.Service().ClearRequests();
    SetClipboardText(text);
    EXPECT_FALSE(form->PasteMaterial(sand)) << text;
    EXPECT_EQ(promptTexts(prompts), std::vector<std::string>{kNotAMaterial}) << text;
  }
  EXPECT_EQ(TMaterialXTools::GetUserTextValueFrom(sand, "Identification"), "Sand");

  QTest::mouseClick(form->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test::SettleEvents();
  EXPECT_TRUE(shown.isNull());
}

// The forms are read-only: on every tab of the box's soils, in the single and the multi-material form, a
// double click, F2 or Return on a value cell of every property kind (text, number with unit, enumeration,
// colour, plain number) opens no editor and moves no focus; the shown copies keep the project's values.
TEST(MaterialXPaste, EveryPropertyKindOfTheFormsOpensNoEditor) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedTempFolder folder;
  THeadlessOpenResult opened = OpenBoxWithAPile(folder);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TDataModel& model = *opened.Manager->DataModel();
  TQvxMaterialXList& project = dynamic_cast<TQvxMaterialXListHandle*>(model.MaterialXList())->List();
  const TSystemOfUnits* units = model.GenInfo()->PresentationSystemOfUnits();
  // A property of each kind the soils' trees show.
  const std::pair<const char*, const char*> kinds[] = {{"text", "Identification"},
                                                       {"number with unit", "gammaUnsat"},
                                                       {"enumeration", "DrainageType"},
                                                       {"colour", "Colour"},
                                                       {"number", "ElasticNu"}};
  for (const bool multi : {false, true}) {
    QPointer<QWidget> shown = multi ? MaterialViewsService().ShowMultiMaterialX(nullptr, model.MaterialXList(), units)
                                    : MaterialViewsService().ShowMaterialX(nullptr, model.MaterialXList(), units);
    auto* form = dynamic_cast<TfrmVistarMaterialX*>(shown.data());
    ASSERT_NE(form, nullptr);
    test::WaitExposed(*form);
    TVistarMaterialXViewFrame* frame = form->SelectedMaterialTreeViewFrame();
    ASSERT_NE(frame, nullptr);
    TQvxMaterialX* soil = frame->Model().Materials()->GetMaterial(0);
    for (const auto& [kind, name] : kinds) {
      TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(soil, name);
      ASSERT_NE(property, nullptr) << kind;
      // The tab whose tree shows the property's row.
      bool found = false;
      for (int page = 0; page < frame->TreeViewCount() && !found; ++page) {
        TQtVirtualTreeView* view = frame->TreeView(page)->View();
        frame->PageControl()->setCurrentIndex(page);
        test::SettleEvents();
        // The row whose node holds a property of that name (the rows draw their captions themselves).
        TVirtualNode* row = nullptr;
        std::vector<TVirtualNode*> pending(view->RootNode()->Children.begin(), view->RootNode()->Children.end());
        for (std::size_t i = 0; i < pending.size() && !row; ++i) {
          pending.insert(pending.end(), pending[i]->Children.begin(), pending[i]->Children.end());
          if (TQvxIntrinsicProperty* shownProperty = GetIntrinsicProperty(view->NodeData(pending[i]));
              shownProperty && shownProperty->GetName() == name)
            row = pending[i];
        }
        if (!row) continue;
        found = true;
        const QModelIndex value = view->IndexOf(row, 2);
        view->scrollTo(value);
        const QPoint at = view->visualRect(value).center();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(view, Qt::Key_F2);
        QTest::keyClick(view, Qt::Key_Return);
        test::SettleEvents();
        EXPECT_FALSE(view->IsEditing()) << kind << " in the " << (multi ? "multi" : "single") << " form";
        EXPECT_EQ(view->FocusedNode(), nullptr) << kind;
        EXPECT_FALSE(frame->TreeView(page)->HasNodeForIP(name) && frame->MoveFocusToIP(name) && view->IsEditing())
            << kind;
      }
      EXPECT_TRUE(found) << kind << " " << name;
    }
    for (int i = 0; i < form->ProjectMaterials()->Count(); ++i) {
      TQvxMaterialX* copy = form->ProjectMaterials()->GetMaterialX(i);
      EXPECT_TRUE(differingNames(copy, byName(&project, copy->GetName())).empty()) << copy->GetName();
    }
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::SettleEvents();
    EXPECT_TRUE(shown.isNull());
  }
}

// The reader on its own: a line of each kind gives the material back; a material of another class is refused.
TEST(MaterialXPaste, DefinitionLinesGiveTheirMaterialsBackAndOtherClassesAreRefused) {
  ScopedPrompts prompts;
  TSystemOfUnits units;
  const TSystemOfUnitsQueryFunctionRegistration projectUnits{
      [&units](TObject*) { return &units; }, TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest};
  struct TCase {
    const char* Name;
    QvxPtr<TQvxMaterialX> Material;
  };
  std::vector<TCase> cases;
  cases.push_back({"Hardening Soil", MakeSoilMaterialX(mxsmmHardeningSoil, {{"phi", TValue::FromDouble(33)}})});
  cases.push_back({"Soft Soil", MakeSoilMaterialX(mxsmmSoftSoil)});
  cases.push_back({"elastic plate", MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic)});
  for (TCase& row : cases) {
    row.Material->SetPropertyQueryFunc(ProjectQuery(1));
    const std::string line = MaterialXDefinitionText(row.Material.get());
    ASSERT_TRUE(TMaterialXDefinitionTextReader::Supports(line)) << row.Name << ": " << line;
    TMaterialXDefinitionTextReader reader;
    QvxPtr<TQvxMaterialX> back = reader.ConvertToMaterialX(line, ProjectQuery(1), nullptr);
    ASSERT_NE(back, nullptr) << row.Name << ": " << line;
    EXPECT_EQ(&back->ClassType(), &row.Material->ClassType()) << row.Name;
    EXPECT_EQ(back->RootAPGClass(), row.Material->RootAPGClass()) << row.Name;
    EXPECT_TRUE(differingNames(back.get(), row.Material.get()).empty()) << row.Name << ": " << line;
  }
  // A Mohr-Coulomb soil takes the Hardening Soil's model and values; the plate's line is refused on a soil.
  QvxPtr<TQvxMaterialX> target = MakeSoilMaterialX(mxsmmMohrCoulomb, {}, nullptr, "Target");
  target->SetPropertyQueryFunc(ProjectQuery(2));
  SetClipboardText(MaterialXDefinitionText(cases[0].Material.get()));
  ASSERT_TRUE(TMaterialXMaterialCommandHandler::PasteFromClipboard(target.get()));
  EXPECT_EQ(target->RootAPGClass(), cases[0].Material->RootAPGClass());
  EXPECT_DOUBLE_EQ(TMaterialXTools::GetUserPropertyValueFrom(target.get(), "phi"), 33);
  EXPECT_EQ(TMaterialXTools::GetUserTextValueFrom(target.get(), "Identification"), "Target");
  SetClipboardText(MaterialXDefinitionText(cases[2].Material.get()));
  EXPECT_FALSE(TMaterialXMaterialCommandHandler::PasteFromClipboard(target.get()));
  EXPECT_EQ(TMaterialXMaterialCommandHandler::GenerateCommandFromClipboard(target.get()), "");
  EXPECT_EQ(promptTexts(prompts), (std::vector<std::string>{kOtherType, kOtherType}));
  // Lines that run anything but literal values are not definitions.
  for (const char* text :
       {"_soilmat \"RootAPG\" \"x\" \"phi\" $a", "_soilmat \"RootAPG\" \"x\" \"phi\" 1 # note",
        "_soilmat \"RootAPG\" \"x\" \"phi\" Sand", "_soilmat \"RootAPG\" \"x\"\n_quit", "soil \"RootAPG\" \"x\""})
    EXPECT_FALSE(TMaterialXDefinitionTextReader::Supports(text)) << text;
}

}  // namespace material_x_paste_test
}  // namespace qvx
