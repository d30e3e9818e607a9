// The model-information menus of a project: which items a call type and a
// dimension get, what the items show, the handler registry and the structures
// commands, over menus in memory and forms that record what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "features/tables/ProjectTables.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructureWell.h"
#include "runtime/Exceptions.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelInfoFixtures.h"
#include "tests/support/ProjectTablesFixtures.h"

namespace qvx::test {
namespace project_tables_test {

using Strings = std::vector<std::string>;

// Fills in-memory menus through TProjectTables, clicks their items and looks at what the recording
// forms object received: tables, trees, structure tables, material forms or warnings. Every test
// creates the project and the recorder before TProjectTables, which works on both, so they outlive
// it. Menus have to be filled before items can be found and clicked, and model changes that should
// affect an item come before the fill. Where one recorder serves several projects, its lists keep
// growing, and the expected positions count the earlier calls too.
bool Has(const Strings& ACaptions, const std::string& ACaption) {
  return std::find(ACaptions.begin(), ACaptions.end(), ACaption) != ACaptions.end();
}

TEST(ProjectTablesMenus, ModelMenusOfA2DResultsProjectWithLoads) {
  TLoadTablesProject f;
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &f.Project);
  TMemoryTablesMenu menu;
  tables.FillModelMenus(menu);
  // The complete list in its exact order, including the separator "-". Items that are present but
  // invisible appear here as well; visibility is checked separately below.
  EXPECT_EQ(menu.Root.Captions(), (Strings{"Input nodes",
                                           "Node fixities",
                                           "Load information",
                                           "Moving Load information",
                                           "Water load information",
                                           "Prescribed displacement information",
                                           "Virtual interface thickness",
                                           "Applied volume strain",
                                           "Volume information",
                                           "Material information (all load cases)",
                                           "Material information (current load case)",
                                           "Deconfinement table",
                                           "-",
                                           "General information",
                                           "Calculation information",
                                           "Calculation info per phase",
                                           "Calculation info per step",
                                           "Step info",
                                           "Structures per phase",
                                           "Connections information",
                                           "Safety information",
                                           "Rigid body configurations",
                                           "Rigid body results"}));
  // What the strip holds decides what stays visible; the material items wait for their forms.
  const Strings visible = menu.Root.Captions(true);
  for (const char* shown :
       {"Load information", "Moving Load information", "Water load information", "Prescribed displacement information",
        "Virtual interface thickness", "Connections information"})
    EXPECT_TRUE(Has(visible, shown)) << shown;
  // These four are in the full list above, so they were created and then hidden, which is
  // different from being left out.
  for (const char* hidden : {"Safety information", "Rigid body configurations", "Rigid body results",
                             "Material information (all load cases)"})
    EXPECT_FALSE(Has(visible, hidden)) << hidden;
  // Three groups of items have an image of their own: general information, calculation items and
  // plain tables.
  EXPECT_EQ(menu.Root.Find("General information")->ImageIndex(), TProjectTables::kGeneralInformationImage);
  EXPECT_EQ(menu.Root.Find("Step info")->ImageIndex(), TProjectTables::kCalculationImage);
  EXPECT_EQ(menu.Root.Find("Node fixities")->ImageIndex(), TProjectTables::kTableImage);

  // A table with data opens a form, a tree item a tree.
  menu.Root.Find("Load information")->Click();
  // Stops the test if the click opened nothing, because the next line reads the first recorded
  // form.
  ASSERT_EQ(forms.Tables.size(), 1u);
  EXPECT_EQ(forms.Tables[0]->Data->Caption(), "Load information");
  EXPECT_EQ(tables.ShownForms().size(), 1u);
  menu.Root.Find("General information")->Click();
  menu.Root.Find("Connections information")->Click();
  // The trees are recorded in click order: general information at 0, connections at 1.
  ASSERT_EQ(forms.Trees.size(), 2u);
  EXPECT_EQ(forms.Trees[1]->Description(), "Connections information");
  // A table without data warns with the item's caption.
  menu.Root.Find("Rigid body results")->Click();
  // A warning is a pair of message and title. The item is invisible at this point, but an
  // in-memory entry can still be clicked, which makes the empty case reachable.
  ASSERT_EQ(forms.Warnings.size(), 1u);
  EXPECT_EQ(forms.Warnings[0].first, "There is no information to show");
  EXPECT_EQ(forms.Warnings[0].second, "Rigid body results");
  // Still the one form of the first click: the warning replaces the form and is not shown in
  // addition to it.
  EXPECT_EQ(forms.Tables.size(), 1u);
}

TEST(ProjectTablesMenus, SelectionProjectsAnd3DProjectsGetFewerItems) {
  // The same kind of strip as in 2D, but with the call type of a mesh point selection. Fewer items
  // therefore result from the call type, not from the dimension.
  FakeVisualizationProject selection(FakeVisualizationProject::ModelKind::TriangleStrip,
                                     TCallType::cltMeshPointSelection);
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &selection);
  TMemoryTablesMenu menu;
  tables.FillModelMenus(menu);
  const Strings captions = menu.Root.Captions();
  // Checked against the full list and not the visible one: these items must not be created at all
  // for a selection.
  for (const char* absent : {"Node fixities", "Load information", "Moving Load information", "Water load information",
                             "Prescribed displacement information", "Calculation information", "Structures per phase"})
    EXPECT_FALSE(Has(captions, absent)) << absent;
  EXPECT_TRUE(Has(captions, "Input nodes"));
  TMemoryTablesMenu structures;
  // A different fill method must apply the same restriction to "Structures per phase".
  tables.FillStructureMenus(structures);
  EXPECT_FALSE(Has(structures.Root.Captions(), "Structures per phase"));

  FakeVisualizationProject threeD;
  // Each project gets its own TProjectTables, while the recorder is shared.
  TProjectTables tables3D(forms, &threeD);
  TMemoryTablesMenu menu3D;
  tables3D.FillModelMenus(menu3D);
  // These three are items of the 2D menu in the first test and have to be missing in 3D.
  for (const char* absent : {"Input nodes", "Applied volume strain", "Deconfinement table"})
    EXPECT_FALSE(Has(menu3D.Root.Captions(), absent)) << absent;
  EXPECT_TRUE(Has(menu3D.Root.Captions(), "Structures per phase"));
  TMemoryTablesMenu cs;
  // The menu for cross-section structures is a short list of its own: eight entries, counting the
  // separator, without any of the load tables.
  tables3D.FillCSStructureMenus(cs);
  EXPECT_EQ(cs.Root.Captions(),
            (Strings{"Material information (all load cases)", "Material information (current load case)", "-",
                     "General information", "Calculation information", "Calculation info per step", "Step info",
                     "Structures per phase"}));
}

TEST(ProjectTablesMenus, VirtualInterfaceThicknessWithoutInterfaces) {
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  TDataModel& model = *strip.GetDataModel();
  // The interfaces are taken out of the structure list first and the lists per type are rebuilt
  // afterwards. In the opposite order the type lists would still contain the removed interfaces.
  model.StructureList().RemoveFromList(TStructureType::fsInterface);
  model.FillStructureTypeList();
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &strip);
  TMemoryTablesMenu menu;
  tables.FillModelMenus(menu);
  const TMemoryMenuEntry* item = menu.Root.Find("Virtual interface thickness");
  // The item exists, since Find returned it, but it is both hidden and disabled when the model has
  // no interfaces.
  EXPECT_FALSE(item->Visible());
  EXPECT_FALSE(item->Enabled());
  // The cross-section menu makes it enabled; a click finds nothing to show.
  TMemoryTablesMenu cross;
  tables.FillCrossSectionMenus(cross);
  TMemoryMenuEntry* crossItem = cross.Root.Find("Virtual interface thickness");
  // Same project, still without interfaces: the cross-section menu offers the item regardless, so
  // the empty case has to be dealt with on the click.
  EXPECT_TRUE(crossItem->Enabled());
  EXPECT_TRUE(crossItem->Visible());
  crossItem->Click();
  ASSERT_EQ(forms.Warnings.size(), 1u);
  // Structure items have their own message, unlike the "no information" one of the tables.
  EXPECT_EQ(forms.Warnings[0].first, "There are no structures to show");
  EXPECT_EQ(forms.Warnings[0].second, "Virtual interface thickness");

  // With interfaces: their positions in the structure list, component 21.
  FakeVisualizationProject withInterfaces(FakeVisualizationProject::ModelKind::TriangleStrip);
  withInterfaces.GetDataModel()->FillStructureTypeList();
  TProjectTables other(forms, &withInterfaces);
  TMemoryTablesMenu otherMenu;
  other.FillModelMenus(otherMenu);
  otherMenu.Root.Find("Virtual interface thickness")->Click();
  // Position 0, although the recorder is shared: the earlier click ended in a warning and recorded
  // no structure table.
  ASSERT_EQ(forms.StructureTables.size(), 1u);
  EXPECT_EQ(forms.StructureTables[0].Indices.size(), 2u);
  EXPECT_TRUE(forms.StructureTables[0].Components.Contains(static_cast<TModelComponentType>(21)));
}

TEST(ProjectTablesRegistry, AClickWithoutHandlerAndAForgottenItem) {
  TLoadTablesProject f;
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &f.Project);
  TMemoryTablesMenu menu;
  tables.FillModelMenus(menu);
  // Counted after the fill, so that the removal below can be checked as a difference without
  // depending on how many items the menu has.
  const int handlers = tables.HandlerCount();
  EXPECT_GT(handlers, 0);
  TMemoryMenuEntry* item = menu.Root.Find("Water load information");
  // Besides the handler registry, TProjectTables keeps a direct pointer to this item. Both refer
  // to an entry owned by the menu, so both must be dropped when the item goes.
  EXPECT_EQ(tables.mnuWaterLoads, item);
  // The window takes the item away: its handler and the kept reference go.
  tables.ForgetMenuItem(item);
  EXPECT_EQ(tables.HandlerCount(), handlers - 1);
  EXPECT_EQ(tables.mnuWaterLoads, nullptr);
  // Update has to cope with the reference that has just become null.
  tables.Update();
  try {
    // The entry itself still exists in the menu, so it can be clicked after being forgotten. With
    // its handler gone, the click must raise an error naming the caption instead of doing nothing.
    item->Click();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "No handler registered for menu-item \"Water load information\".");
  }
}

TEST(ProjectTablesForms, AStepChangeReInitialisesTheVisibleFormsOnly) {
  TLoadTablesProject f;
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &f.Project);
  TMemoryTablesMenu menu;
  tables.FillModelMenus(menu);
  menu.Root.Find("Load information")->Click();
  menu.Root.Find("Water load information")->Click();
  ASSERT_EQ(forms.Tables.size(), 2u);
  // Hidden but not closed: the form stays registered, and skipping it must depend on its
  // visibility.
  forms.Tables[1]->IsVisible = false;
  f.Project.OnStepChanged().Notify(f.Project.GetDataModel(), 1, 2);
  // Exactly one initialisation for one notification; the hidden form keeps its count at 0.
  EXPECT_EQ(forms.Tables[0]->ReInitializations, 1);
  EXPECT_EQ(forms.Tables[1]->ReInitializations, 0);
  // A closed form is followed no more.
  tables.FormClosed(forms.Tables[0].get());
  // The form is still visible and still held by the recorder, so its count can be read. It stays
  // at 1 because the form was closed, not because it was hidden.
  f.Project.OnStepChanged().Notify(f.Project.GetDataModel(), 1, 3);
  EXPECT_EQ(forms.Tables[0]->ReInitializations, 1);
  // The material items open the forms once they can be shown.
  forms.Materials = true;
  // A fresh menu is filled after the recorder was told that material forms are available, since
  // the fill decides whether the items are visible.
  TMemoryTablesMenu withMaterials;
  tables.FillStructureMenus(withMaterials);
  TMemoryMenuEntry* all = withMaterials.Root.Find("Material information (all load cases)");
  EXPECT_TRUE(all->Visible());
  all->Click();
  withMaterials.Root.Find("Material information (current load case)")->Click();
  // One entry per click: true for all load cases, false for the current one.
  EXPECT_EQ(forms.MaterialForms, (std::vector<bool>{true, false}));
}

TEST(ProjectTablesStructures, FixedAnchorsByDimensionAndWellsOfASelection) {
  FakeVisualizationProject threeD;
  TDataModel& model = *threeD.GetDataModel();
  // The pointers are kept so that the structures can be given global IDs after they have been
  // added to the list.
  auto* support = new TStructureFixedAnchor3D(1);
  model.StructureList().Add(support);
  auto* well = new TStructureWell(1, 2);
  model.StructureList().Add(well);
  // The lists per type have to be rebuilt after adding structures, as the show methods below look
  // for structures of one type.
  model.FillStructureTypeList();
  // Distinct numbers that differ from the positions in the list: finding 77 and 78 below proves
  // that global IDs are passed on.
  support->SetGlobalID(77);
  well->SetGlobalID(78);
  TRecordingTablesForms forms;
  TProjectTables tables(forms, &threeD);
  // The argument says whether the structures are limited to the selected ones; false shows them
  // all.
  tables.ShowFixedAnchors(false);
  ASSERT_EQ(forms.StructureTables.size(), 1u);
  EXPECT_EQ(forms.StructureTables[0].Indices, (std::vector<std::int32_t>{77}));
  EXPECT_TRUE(forms.StructureTables[0].Components.Contains(static_cast<TModelComponentType>(20)));
  // No well is selected (there is no selection at all).
  tables.ShowWells(true);
  // With a limit to the selection and nothing selected, the existing well is not shown and the
  // warning names the structure type.
  ASSERT_EQ(forms.Warnings.size(), 1u);
  EXPECT_EQ(forms.Warnings[0].first, "There are no structures to show");
  EXPECT_EQ(forms.Warnings[0].second, "Wells");
  tables.ShowWells(false);
  // The count went from 1 to 2, so the call that ended in the warning added no structure table.
  ASSERT_EQ(forms.StructureTables.size(), 2u);
  EXPECT_EQ(forms.StructureTables[1].Indices, (std::vector<std::int32_t>{78}));

  // 2D: fixed-end anchors.
  FakeVisualizationProject strip(FakeVisualizationProject::ModelKind::TriangleStrip);
  // The 2D anchor is another class than the 3D one above. The same ShowFixedAnchors call has to
  // pick the right type by the dimension of the project.
  auto* anchor = new TStructureFixedAnchor(1);
  strip.GetDataModel()->StructureList().Add(anchor);
  strip.GetDataModel()->FillStructureTypeList();
  anchor->SetGlobalID(5);
  TProjectTables tables2D(forms, &strip);
  tables2D.ShowFixedAnchors(false);
  // Third entry in the shared recorder, after the 3D anchor and the well. The component is now 26
  // instead of 20.
  ASSERT_EQ(forms.StructureTables.size(), 3u);
  EXPECT_EQ(forms.StructureTables[2].Indices, (std::vector<std::int32_t>{5}));
  EXPECT_TRUE(forms.StructureTables[2].Components.Contains(static_cast<TModelComponentType>(26)));
}

}  // namespace project_tables_test
}  // namespace qvx::test
