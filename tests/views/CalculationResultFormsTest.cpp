// The rules of the calculated-results forms: the two lists and their commands,
// one entry's unit label, variables and formula test, and the variable tree
// built from a catalogue's main menu.
#include "ui/views/CalculationResultForms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/MenuEntry.h"

namespace qvx {
namespace calculation_result_forms_test {

using TSide = TCalculationResultsModel::TSide;

// Builds an entry with a description and a unit and hands its ownership to the list.
void AddEntry(TCalculatedResults& AList, const std::string& ADescription, const std::string& AUnit) {
  auto entry = std::make_unique<TCalculatedResult>();
  entry->SetDescription(ADescription);
  entry->SetQuantityType(AUnit);
  AList.Add(std::move(entry));
}

// An editor that renames the entry and answers AOk.
TCalculationResultEditor Renaming(const std::string& AName, bool AOk, std::string* ASeen = nullptr) {
  // Captures by value: the name is copied, but ASeen is copied as a pointer, so the string it
  // points to must live as long as the editor. The old description is noted before the renaming,
  // which shows what the editor was given.
  return [=](TCalculatedResult& AEntry) {
    if (ASeen) *ASeen = AEntry.Description();
    AEntry.SetDescription(AName);
    return AOk;
  };
}

class CalculationResultsModelTest : public ::testing::Test {
protected:
  // One project entry and two global ones. The counts, numbers and selections expected in the
  // tests below follow from this.
  void SetUp() override {
    AddEntry(FProject, "Mobilised", "%");
    AddEntry(FGlobal, "Stress ratio", "F/L^2");
    AddEntry(FGlobal, "Sum", "L");
  }
  // The model is given pointers to these lists and the tests look into them directly, so what a
  // command changes is seen here as well.
  TCalculatedResults FProject;
  TCalculatedResults FGlobal;
};

TEST_F(CalculationResultsModelTest, NewEntriesAreNumberedAfterTheListAndAppendedOnlyOnOk) {
  TCalculationResultsModel model(&FProject, &FGlobal);
  EXPECT_EQ(model.Lines(TSide::Global), (std::vector<std::string>{"Stress ratio [F/L^2]", "Sum [L]"}));
  EXPECT_EQ(model.Selected(TSide::Global), 0) << "the first line when none was selected";
  std::string seen;
  // The list has two entries, so the new one is offered as number 2 + 1 = 3. The editor renames it
  // and answers no, which must leave the list alone.
  model.New(TSide::Global, Renaming("Stress ratio", false, &seen));
  EXPECT_EQ(seen, "Calculation result 3");
  EXPECT_EQ(FGlobal.Count(), 2) << "Cancel adds nothing";
  // The cancelled entry used up no number: the name is made from the count again, and 3 comes
  // back.
  model.New(TSide::Global, [](TCalculatedResult&) { return true; });
  ASSERT_EQ(FGlobal.Count(), 3);
  EXPECT_EQ(FGlobal.Items(2)->Description(), "Calculation result 3");
  EXPECT_TRUE(FGlobal.Items(2)->Enabled());
  EXPECT_EQ(model.Selected(TSide::Global), 2);
}

TEST_F(CalculationResultsModelTest, EditingReplacesInPlaceOnOkAndLeavesTheListOnCancel) {
  TCalculationResultsModel model(&FProject, &FGlobal);
  model.Select(TSide::Global, 0);
  // Kept to show that a cancelled edit leaves the very same object in the list. It is not read
  // after the accepted edit, which may put another object in its place.
  const TCalculatedResult* first = FGlobal.Items(0);
  model.Edit(TSide::Global, Renaming("Changed", false));
  EXPECT_EQ(FGlobal.Items(0), first);
  EXPECT_EQ(first->Description(), "Stress ratio") << "the clone was edited, not the entry";
  // The editor changes the description alone, so the unit checked below shows that the clone
  // carried the other values over.
  model.Edit(TSide::Global, Renaming("Changed", true));
  ASSERT_EQ(FGlobal.Count(), 2);
  EXPECT_EQ(FGlobal.Items(0)->Description(), "Changed");
  EXPECT_EQ(FGlobal.Items(1)->Description(), "Sum");
  EXPECT_EQ(FGlobal.Items(0)->QuantityType(), "F/L^2");
  EXPECT_EQ(model.Selected(TSide::Global), 0);
}

TEST_F(CalculationResultsModelTest, DeletingTheLastLineSelectsTheNewLastAndCopiesGoAcross) {
  TCalculationResultsModel model(&FProject, &FGlobal);
  model.Select(TSide::Global, 1);
  model.Delete(TSide::Global);
  EXPECT_EQ(model.Lines(TSide::Global), std::vector<std::string>{"Stress ratio [F/L^2]"});
  EXPECT_EQ(model.Selected(TSide::Global), 0);

  // Appends a clone of the selected global entry at the end of the project list. With separate
  // objects, a later change or deletion in one list does not touch the other.
  model.CopyToProject();
  ASSERT_EQ(FProject.Count(), 2);
  EXPECT_EQ(FProject.Items(1)->Description(), "Stress ratio");
  EXPECT_NE(FProject.Items(1), FGlobal.Items(0)) << "a clone";
  model.Select(TSide::Project, 0);
  model.CopyToGlobal();
  EXPECT_EQ(model.Lines(TSide::Global), (std::vector<std::string>{"Stress ratio [F/L^2]", "Mobilised [%]"}));

  // Without a selection the commands do nothing.
  model.Delete(TSide::Project);
  // The project list held two entries, so this second deletion empties it and the selection
  // becomes -1, the value for no line.
  model.Delete(TSide::Project);
  EXPECT_EQ(model.Selected(TSide::Project), -1);
  model.Delete(TSide::Project);
  model.Edit(TSide::Project, Renaming("x", true));
  model.CopyToGlobal();
  // The copy had no project line selected, so the global list keeps its two entries.
  EXPECT_EQ(FGlobal.Count(), 2);
}

TEST(CalculationResultModelTest, TheUnitLabelShowsAQuantityInTheProjectsUnits) {
  auto data = test::CreateDataModel();
  TCalculatedResult entry;
  TCalculationResultModel model(entry, data.get());
  model.Unit = "F/L^2";
  // The expected text is taken from the project's own conversion and not written out, so the test
  // does not depend on the default units.
  const std::string stress = data->GenInfo()->QuantityTypeToString(TGenInfo::GetQuantityTypeFromString("F/L^2"));
  EXPECT_EQ(model.UnitLabel(), stress);
  EXPECT_NE(stress, "F/L^2");
  EXPECT_NE(stress.find(data->GenInfo()->UnitF()), std::string::npos);
  // A text that names no known quantity is shown as it was typed, without an error.
  model.Unit = "bananas";
  EXPECT_EQ(model.UnitLabel(), "bananas");
  EXPECT_EQ(TCalculationResultModel::UnitTexts().size(), 18u);
  EXPECT_EQ(TCalculationResultModel::UnitTexts().front(), "L");
}

TEST(CalculationResultModelTest, VariablesAreLetteredAndTheFormulaIsTestedWithOnes) {
  TCalculatedResult entry;
  entry.SetDescription("Old");
  // No data model is given: adding, testing and storing must work without the project's units.
  TCalculationResultModel model(entry, nullptr);
  model.Add({"Stresses", TContourType::ctNone, 0, {}});
  EXPECT_TRUE(model.Variables.empty()) << "a category is no variable";
  // Five variables of the same type that differ in their index 0 to 4, so the checks after the
  // deletion can tell which ones are left.
  for (int i = 0; i < 5; ++i) model.Add({"σxx", TContourType::ctSigxxE, i, {}});
  ASSERT_EQ(model.ValueLines().size(), 5u);
  EXPECT_EQ(model.ValueLines()[0].substr(0, 4), "A = ");
  EXPECT_EQ(model.ValueLines()[4].substr(0, 4), "E = ");
  // Each variable counts as 1 in the test, so this is 1 + 1 * 2 + 1 = 4. The text goes through
  // LocalizedNumbers because the decimal sign may depend on the locale.
  model.Formula = "A + B*2 + E";
  EXPECT_EQ(model.TestFormula(), "Result = " + test::LocalizedNumbers("4"));
  model.Formula = "A + ";
  EXPECT_THROW(model.TestFormula(), EConvertError);
  // Five variables have the letters A to E, so F is unknown and raises the same error as an
  // unfinished formula.
  model.Formula = "F";  // no sixth variable
  EXPECT_THROW(model.TestFormula(), EConvertError);

  // An index past the end is ignored; the four variables counted below are the result of the next
  // deletion alone.
  model.Delete(9);
  model.Delete(0);
  EXPECT_EQ(model.Variables.size(), 4u);
  EXPECT_EQ(model.Variables.front().second, 1);
  model.Description = "New";
  model.Unit = "%";
  model.Formula = "A/B";
  // Description, unit, formula and variables are held in the model until Store, so dropping the
  // model is all that Cancel takes.
  EXPECT_EQ(entry.Description(), "Old") << "nothing is stored before OK";
  model.Store();
  EXPECT_EQ(entry.Description(), "New");
  EXPECT_EQ(entry.QuantityType(), "%");
  EXPECT_EQ(entry.Formula(), "A/B");
  ASSERT_EQ(entry.Variables().Count(), 4);
  // The variable added last, with index 4, is still last: storing keeps the order and the indices
  // after the first one was deleted.
  EXPECT_EQ(entry.Variables().Items(3)->ParamIndex, 4);
}

// A catalogue whose main menu is a fixed tree of categories and items.
class TMenuCatalogue final : public TReportInfoManager_Abstract {
public:
  // Beside results that belong in the tree there is one item for each reason to be left out: a
  // vector, a plate result and a result of horizontal cross sections.
  TMenuCatalogue() {
    using enum TContourType;
    FStress = add(10, "Effective stress xx", {ctSigxxE});
    FVector = add(11, "Arrows", {ctUx, ctUy, ctUz});
    FVector->FHasVector = true;
    FStructure = add(12, "Plate stress", {ctSigyyE});
    FStructure->FStructureTypeSet = {TStructureType::fsPlate};
    FState = add(13, "State parameter", {ctStateParameter});
    FTotal = add(14, "Total displacement", {ctUtot});
    FCrossOnly = add(15, "Cross section stress", {ctSigzzE});
    FCrossOnly->FCrossSectionModeSet = {TCrossSectionType::cstHorizontal};
  }
  std::int32_t Count() const override { return static_cast<std::int32_t>(FItems.size()); }
  const TReportInformation* NamedItem(TNamedReportItem) const override { return nullptr; }
  const TReportInformation* CalcParameterItem() const override { return nullptr; }

  // Stresses (submenu): the stress, a separator, "Principal" (submenu) with the
  // cross-section item only, and the state parameter; Deformations (submenu):
  // the vector and the total; "&Stresses" once more with the plate item.
  void UpdateMainMenu(TMenuEntry& AMainMenu, const TReportInformationEvent&) const override {
    TMenuEntry& stresses = category(AMainMenu, "&Stresses");
    item(stresses, FStress);
    // A separator carries no report item, like a category, and must give no node in the tree.
    stresses.InsertReportEntry(stresses.Count(), {"-", 0, -1, 0, {}, {}});
    item(category(stresses, "&Principal"), FCrossOnly);
    item(stresses, FState);
    TMenuEntry& deformations = category(AMainMenu, "&Deformations");
    item(deformations, FVector);
    item(deformations, FTotal);
    // A second menu with the same caption that holds the plate item alone. The tree must not show
    // "Stresses" twice because of it.
    item(category(AMainMenu, "&Stresses"), FStructure);
  }

protected:
  const TReportInformation& ItemAt(std::int32_t AIndex) const override {
    return *FItems[static_cast<std::size_t>(AIndex)];
  }

private:
  // Makes an item that passes the filters: stress points, and all project modes, calculation types
  // and soil models. The constructor then narrows single items, so each one is left out for one
  // known reason.
  TReportInformation* add(std::int32_t AID, const char* AText, std::initializer_list<TContourType> ATypes) {
    auto item = test::MakeImageItem(AID, AText, ATypes, false, TScaleGroup::sgUndefined);
    item->FMenuText = AText;
    item->FIsStepDependent = true;
    item->FNSPMPTypeSet = {TNSPMPType::nspmpStressPoint};
    item->FProjectModeSet = TProjectModeSet::All();
    item->FTestableCalculationTypeSet = TTestableCalculationTypeSet::All();
    item->FSoilModelSet = TSoilModelTypeSet::All();
    FItems.push_back(std::move(item));
    // The item itself lives on the heap, so this pointer stays valid when FItems grows and moves
    // its owners.
    return FItems.back().get();
  }
  static TMenuEntry& category(TMenuEntry& AParent, const char* ACaption) {
    return AParent.InsertReportEntry(AParent.Count(), {ACaption, 0, -1, 0, {}, {}});
  }
  static void item(TMenuEntry& AParent, const TReportInformation* AItem) {
    TReportMenuEntryInit init{AItem->FMenuText, 0, -1, 0, {}, {}};
    // This pointer is what tells an item from a category or a separator, which leave it unset.
    init.Data.ReportInformation = AItem;
    AParent.InsertReportEntry(AParent.Count(), std::move(init));
  }

  // Owns the items; the pointers below and those in the menu entries refer into it, so the
  // catalogue must outlive a menu filled from it.
  std::vector<std::unique_ptr<TReportInformation>> FItems;
  TReportInformation* FStress;
  TReportInformation* FVector;
  TReportInformation* FStructure;
  TReportInformation* FState;
  TReportInformation* FTotal;
  TReportInformation* FCrossOnly;
};

// Takes the texts of one level and does not go down into the children.
std::vector<std::string> Texts(const std::vector<TFormulaTreeNode>& ANodes) {
  std::vector<std::string> texts;
  for (const TFormulaTreeNode& node : ANodes) texts.push_back(node.Text);
  return texts;
}

TEST(FormulaTreeTest, SoilResultsAtPointsBecomeLeavesUnderTheirMenusAndEmptyCategoriesVanish) {
  TMenuCatalogue catalogue;
  TFormulaTreeContext context;
  context.ProjectType = TProjectType::ptQuelto3DComplete;
  // Two parameters, so that the one menu item for state parameters becomes two leaves, each with
  // its parameter's name and index.
  context.StateParameters = {{"OCR", 1}, {"POP", 2}};
  const std::vector<TFormulaTreeNode> tree = BuildFormulaTree(catalogue, context);
  ASSERT_EQ(Texts(tree), (std::vector<std::string>{"Stresses", "Deformations"}));
  const TFormulaTreeNode& stresses = tree[0];
  EXPECT_TRUE(stresses.IsCategory());
  // "Principal" held only an item of cross sections: no node; the plate item is not for soil.
  const std::vector<std::string> leaves = Texts(stresses.Children);
  // The stress, OCR and POP. The check must stop the test on another count, because the lines
  // below read these positions.
  ASSERT_EQ(leaves.size(), 3u);
  // Compares the beginning alone, since the leaf's text may go on after the menu text.
  EXPECT_EQ(leaves[0].rfind("Effective stress xx", 0), 0u);
  EXPECT_EQ(stresses.Children[0].ContourType, TContourType::ctSigxxE);
  EXPECT_EQ(leaves[1], "OCR");
  EXPECT_EQ(stresses.Children[2].ContourType, TContourType::ctStateParameter);
  EXPECT_EQ(stresses.Children[2].ParamIndex, 2);
  ASSERT_EQ(tree[1].Children.size(), 1u) << "no vector item";
  EXPECT_EQ(tree[1].Children[0].ContourType, TContourType::ctUtot);

  // The experimental toggle adds "Material ID", "X", "Y" and "Z" at the top.
  context.Experimental = true;
  // The same catalogue and context with the toggle on: the four extra nodes come after the menus
  // and change nothing before them.
  const std::vector<TFormulaTreeNode> experimental = BuildFormulaTree(catalogue, context);
  EXPECT_EQ(Texts(experimental), (std::vector<std::string>{"Stresses", "Deformations", "Material ID", "X", "Y", "Z"}));
  EXPECT_EQ(experimental.back().ContourType, static_cast<TContourType>(3));
}

}  // namespace calculation_result_forms_test
}  // namespace qvx
