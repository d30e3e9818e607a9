// The report menus of the box's views in the program's main window: every result
// the report catalogue offers the model view of a calculated 3D project with the
// box's results has its entry, the structures views offer the results of their
// kind, and each entry opens its report (a picture in the view, a table in a
// window of its own).
#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/reports/ReportCategory.h"
#include "features/tables/qt/FrmResultTable.h"
#include "features/reports/ReportInfoManager.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/SelectionManipulators.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace report_menus_window_test {

struct TReportEntry {
  const TReportInformation* Item = nullptr;
  std::int32_t Tag = 0;
  QAction* Action = nullptr;
  std::string Path;
};

// The report entries a user can reach: visible, under visible menus only.
void CollectShown(const TMenuEntry& AMenu, const std::string& APath, std::vector<TReportEntry>& AEntries) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    TMenuEntry& entry = AMenu.Items(i);
    if (!entry.Visible()) continue;
    const std::string path = APath.empty() ? entry.Caption() : APath + " > " + entry.Caption();
    if (const TReportMenuData* data = entry.ReportData(); data && data->ReportInformation && entry.Count() == 0)
      AEntries.push_back({data->ReportInformation, entry.Tag(), static_cast<TQtMenuEntry&>(entry).Action(), path});
    CollectShown(entry, path, AEntries);
  }
}

// Whether the box's soil elements have the contour type: the mesh quality and the areas are measures of a 2D
// model's elements, which a tetrahedron does not have.
bool BoxSoilHas(TContourType AType) { return AType != TContourType::ctQualityMesh && AType != TContourType::ctArea; }

// The contour types of a table's columns with results in the box, coordinates aside; a plate's rotations only
// with plates of their kind in the model.
std::set<TContourType> PresentColumns(const TReportInformation& AItem, const TDataModel& AModel) {
  using enum TContourType;
  bool plates2D = false;
  bool plates3D = false;
  for (const TStructure* structure : AModel.StructureList()) {
    plates2D = plates2D || structure->StructureType() == TStructureType::fsPlate2D;
    plates3D = plates3D || structure->StructureType() == TStructureType::fsPlate;
  }
  std::set<TContourType> columns;
  for (std::int32_t i = 0; i < AItem.ContourCount(); ++i) {
    const TContourType type = AItem.GetContourType(i);
    if (type == ctX || type == ctY || type == ctZ || !AModel.ResultData()->IsContourTypePresent(type) ||
        !BoxSoilHas(type))
      continue;
    if ((type == ctPlateRot2D || type == ctIncPlateRot2D) && !plates2D) continue;
    if ((type == ctPlateRotX || type == ctPlateRotY || type == ctPlateRotZ || type == ctIncPlateRotX ||
         type == ctIncPlateRotY || type == ctIncPlateRotZ) &&
        !plates3D)
      continue;
    columns.insert(type);
  }
  return columns;
}

// What the catalogue offers a soil view of the open project, read from the items and the box's data: a picture
// or a table for its project and call type, for the soil (of the model's soil models), in a category of the main
// menu, for the whole model (no cut), not a load, no initial condition after the initial phase, no template of
// the per-parameter entries nor parameter tables without parameters, and with results of the box for its values
// (a picture's first, one of a table's columns).
bool IsOfferedForSoil(const TReportInformation& AItem, const TProjectManager& AProject,
                      const TReportInfoManager_Abstract& ACatalogue) {
  const TDataModel& model = *AProject.DataModel();
  if (!AItem.FProjectTypeSet.Contains(AProject.ProjectType()) || !AItem.FCallTypeSet.Contains(AProject.GetCallType()) ||
      !AItem.FProjectModeSet.Contains(AProject.ProjectMode()) ||
      !AItem.FCrossSectionModeSet.Contains(TCrossSectionType::cstNone))
    return false;
  if (AItem.FIsStepDependent && !AItem.FStructureTypeSet.Contains(TStructureType::fsSoil) &&
      !AItem.FStructureTypeSet.Contains(TStructureType::fsNone))
    return false;
  if (AItem.FStructureTypeSet.Contains(TStructureType::fsSoil) &&
      (AItem.FSoilModelSet & model.SoilModelTypes()).Empty())
    return false;
  bool inMainMenu = false;
  for (const TReportCategory* category = AItem.FReportCategory; category; category = category->FParent) {
    if (category->FName == "Loads") return false;
    if (category->FName == "InitialConditions" && AProject.PhaseNr() > 0) return false;
    inMainMenu = inMainMenu || category->FIsMainMenuItem;
  }
  if (!inMainMenu) return false;
  const TReportInformation* parameters[] = {ACatalogue.StateParameterItem(), ACatalogue.CalcParameterItem()};
  const std::int32_t parameterCounts[] = {model.TotalUDSMStateParameterCount(), model.MaxNumberCalcParameters()};
  for (std::size_t i = 0; i < 2; ++i)
    if (AItem.IsEqual(parameters[i]) ||
        (parameterCounts[i] == 0 && parameters[i] && AItem.FReportCategory == parameters[i]->FReportCategory))
      return false;
  const TResultData& results = *model.ResultData();
  // The plate rotations the soil's tables take from the model's plates are no table of the soil alone.
  if (AItem.FOutputType == TReportOutputType::otTable) {
    using enum TContourType;
    const std::set<TContourType> rotations = {ctPlateRot2D, ctIncPlateRot2D, ctPlateRotX,    ctPlateRotY,
                                              ctPlateRotZ,  ctIncPlateRotX,  ctIncPlateRotY, ctIncPlateRotZ};
    const std::set<TContourType> columns = PresentColumns(AItem, model);
    return std::any_of(columns.begin(), columns.end(), [&](TContourType AType) { return !rotations.contains(AType); });
  }
  if (AItem.FOutputType != TReportOutputType::otImage) return false;
  if (AItem.HasVector()) return results.IsContourTypePresent(AItem.VectorContour()[0]);
  return !AItem.HasScalar() ||
         (results.IsContourTypePresent(AItem.GetScalarContour(0)) && BoxSoilHas(AItem.GetScalarContour(0)));
}

// A table the menus show under another entry: a shown table of its category and caption has all its columns.
bool IsShownAsAnotherTable(const TReportInformation& AItem, const std::vector<TReportEntry>& AShown,
                           const TDataModel& AModel) {
  if (AItem.FOutputType != TReportOutputType::otTable) return false;
  const std::set<TContourType> columns = PresentColumns(AItem, AModel);
  for (const TReportEntry& entry : AShown) {
    const TReportInformation& other = *entry.Item;
    if (&other == &AItem || other.FOutputType != TReportOutputType::otTable ||
        other.FReportCategory != AItem.FReportCategory || other.FMenuText != AItem.FMenuText)
      continue;
    const std::set<TContourType> shown = PresentColumns(other, AModel);
    if (std::includes(shown.begin(), shown.end(), columns.begin(), columns.end())) return true;
  }
  return false;
}

// The table windows as the program's start installs them, for the test's life.
struct ScopedTablesQt {
  ScopedTablesQt() { initializeTablesQt(); }
  ~ScopedTablesQt() { finalizeTablesQt(); }
};

TEST(ReportMenusWindowTest, TheBoxsMenusHoldEveryReportTheCatalogueOffersAndEachOpensIt) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedTablesQt tablesQt;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  view.FormActivate();
  f.RunEvents();
  std::vector<TReportEntry> shown;
  CollectShown(view.MainMenuEntries(), "", shown);
  const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
  const TProjectManager& project = *f.Project();

  // One entry a report: each offered report has its entry (or its columns in a shown table of its caption),
  // and nothing else is offered.
  std::set<const TReportInformation*> inMenus;
  for (const TReportEntry& entry : shown) {
    EXPECT_TRUE(inMenus.insert(entry.Item).second) << "twice: " << entry.Path;
    EXPECT_TRUE(IsOfferedForSoil(*entry.Item, project, catalogue)) << "offered without its results: " << entry.Path;
  }
  std::size_t reports = 0;
  for (std::int32_t i = 0; i < catalogue.Count(); ++i) {
    const TReportInformation& item = catalogue.Items(i);
    if (!IsOfferedForSoil(item, project, catalogue) || IsShownAsAnotherTable(item, shown, *project.DataModel()))
      continue;
    ++reports;
    EXPECT_TRUE(inMenus.count(&item)) << "no entry for " << item.FID << " " << item.FDescription;
  }
  EXPECT_EQ(shown.size(), reports);
  // The box's calculated step offers much of the catalogue: not its increments, nor measures its soil lacks, nor
  // the pore pressures, flow and saturations its step files do not hold, nor the total stresses, which add the
  // active pore pressure it does not hold.
  EXPECT_GT(reports, 55u);

  // Each entry opens its report: a picture becomes the view's, a table opens in a window of its own.
  TZirVstMainForm& form = f.Form();
  const std::size_t windows = form.ViewWindowsOf(&project).size();
  std::size_t pictures = 0;
  std::size_t tables = 0;
  for (const TReportEntry& entry : shown) {
    SCOPED_TRACE(entry.Path);
    ASSERT_NE(entry.Action, nullptr);
    entry.Action->trigger();
    f.RunEvents();
    EXPECT_EQ(f.Said(), "");
    if (entry.Item->FOutputType == TReportOutputType::otImage) {
      ++pictures;
      EXPECT_TRUE(view.DisplayManager()->DisplayType().IsEqual(entry.Item));
      EXPECT_EQ(form.ViewWindowsOf(&project).size(), windows);
      continue;
    }
    ++tables;
    const std::vector<QMdiSubWindow*> opened = form.ViewWindowsOf(&project);
    ASSERT_EQ(opened.size(), windows + 1) << "no table window";
    QMdiSubWindow* table = form.CurrentViewWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->widget(), &view);
    table->close();
    f.RunEvents();
    ASSERT_EQ(form.ViewWindowsOf(&project).size(), windows);
    form.MdiArea()->setActiveSubWindow(form.ViewWindowsOf(&project).front());
    f.RunEvents();
  }
  EXPECT_GT(pictures, 45u);
  EXPECT_GT(tables, 5u);
}

// The report entries of the view's "F&orces" menu that a user reaches.
std::vector<TQtMenuEntry*> ShownForces(TFrmVisualization& AView) {
  std::vector<TQtMenuEntry*> entries;
  const std::function<void(TMenuEntry&)> collect = [&](TMenuEntry& AMenu) {
    for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
      TMenuEntry& entry = AMenu.Items(i);
      if (!entry.Visible()) continue;
      if (const TReportMenuData* data = entry.ReportData(); data && data->ReportInformation && entry.Count() == 0)
        entries.push_back(&static_cast<TQtMenuEntry&>(entry));
      collect(entry);
    }
  };
  TMenuEntry& bar = AView.MainMenuEntries();
  for (std::int32_t i = 0; i < bar.Count(); ++i)
    if (bar.Items(i).Caption() == "F&orces" && bar.Items(i).Visible()) collect(bar.Items(i));
  return entries;
}

// The structures of the box, kind by kind as "Structures..." opens them: each view's "F&orces" offers the
// results of its kind, and each entry shows its picture in the view or opens its table.
TEST(ReportMenusWindowTest, EachKindOfTheBoxsStructuresOffersItsForcesAndEachEntryOpensThem) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedTablesQt tablesQt;
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  QMdiSubWindow* modelTab = f.Form().CurrentViewWindow();
  TStructureType kind = TStructureType::fsNone;
  const TStructureTypeChooser installed = SetStructureTypeChooser([&](TStructureTypeSet) {
    return TStructureChoice{TStructureChoiceAction::scView, kind};
  });
  for (const TStructureType shown :
       {TStructureType::fsPlate, TStructureType::fsGeoGrid, TStructureType::fsEmbeddedPile}) {
    SCOPED_TRACE(StructureTypeNames()[shown]);
    kind = shown;
    f.Form().MdiArea()->setActiveSubWindow(modelTab);
    f.RunEvents();
    f.View().MenuAction(kStructuresItem)->trigger();
    f.RunEvents();
    QMdiSubWindow* tab = f.Form().CurrentViewWindow();
    auto* view = tab && tab != modelTab ? dynamic_cast<TFrmVisualizationStructures*>(tab->widget()) : nullptr;
    ASSERT_NE(view, nullptr) << f.Said();
    const std::vector<TQtMenuEntry*> forces = ShownForces(*view);
    ASSERT_FALSE(forces.empty());
    const std::size_t windows = f.Form().ViewWindowsOf(f.Project()).size();
    for (TQtMenuEntry* entry : forces) {
      const TReportInformation& item = *entry->ReportData()->ReportInformation;
      SCOPED_TRACE(item.FDescription);
      EXPECT_TRUE(!item.FIsStepDependent || item.FStructureTypeSet.Contains(shown)) << "not of the shown kind";
      entry->Action()->trigger();
      f.RunEvents();
      EXPECT_EQ(f.Said(), "");
      if (item.IsImage()) {
        EXPECT_TRUE(view->DisplayManager()->DisplayType().IsEqual(&item));
        continue;
      }
      ASSERT_EQ(f.Form().ViewWindowsOf(f.Project()).size(), windows + 1) << "no table window";
      f.Form().CurrentViewWindow()->close();
      f.RunEvents();
      f.Form().MdiArea()->setActiveSubWindow(tab);
      f.RunEvents();
    }
    tab->close();
    f.RunEvents();
  }
  SetStructureTypeChooser(installed);
}

}  // namespace report_menus_window_test
}  // namespace qvx
