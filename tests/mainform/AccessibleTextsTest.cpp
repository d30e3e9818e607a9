// What a screen reader and the accessibility bridge read of the main window, and
// the texts a user reads where only plain text fits: every item of every menu of
// the box and the strip (with their structures) names itself without the text
// markup ("u_x#" reads "ux", "σ'_1#" reads "σ'₁"), every table the menus open
// has a caption and an export file name without it, and a stress picture's title
// writes its scale as a power of ten ("×10⁻³"). The walk of the bundled samples
// opens every table the menus of the model view, of its structures views and of a
// cut and its structures offer, and every table the tables' own menus offer: each
// shows values.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmCenterLineWizard.h"
#include "features/forces/qt/FrmForceSettingsDialogQt.h"
#include "features/forces/qt/FrmVisualizationForces.h"
#include "features/forces/qt/FrmVisualizationStructuralForces.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "features/sections/qt/FormVisualizationCSStructures.h"
#include "features/sections/qt/FrmVisualizationCrossSection.h"
#include "features/tables/TableDataBase.h"
#include "features/tables/base/TableColumn.h"
#include "features/tables/base/TableManager.h"
#include "features/tables/base/qt/InfoForms.h"
#include "features/tables/base/qt/TableGrid.h"
#include "features/tables/qt/FrmResultTable.h"
#include "core/NumberFormat.h"
#include "model/PhaseDataList.h"
#include "platform/os/FileDialogs.h"
#include "project/manager/SelectionManager.h"
#include "tests/support/ChartWindowFixture.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MarkupLeft.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/StructuresPicker.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace accessible_texts_test {

using test::MarkupLeft;

struct TAccessibleItem {
  std::string Path;
  QString Name;
};

// The items under an accessible object, depth first, with the names that lead to them.
void WalkAccessible(QAccessibleInterface* AInterface, const std::string& APath, int ADepth,
                    std::vector<TAccessibleItem>& AOut) {
  if (!AInterface || ADepth > 12) return;
  for (int i = 0; i < AInterface->childCount(); ++i) {
    QAccessibleInterface* child = AInterface->child(i);
    if (!child) continue;
    const QString name = child->text(QAccessible::Name);
    const std::string path = APath + " › " + name.toStdString();
    if (child->role() == QAccessible::MenuItem && !name.isEmpty()) AOut.push_back({path, name});
    WalkAccessible(child, name.isEmpty() ? APath : path, ADepth + 1, AOut);
  }
}

// The tables' and the cuts' windows as the program's start installs them, for the test's life.
struct ScopedTablesQt {
  ScopedTablesQt() { initializeTablesQt(); }
  ~ScopedTablesQt() { finalizeTablesQt(); }
};
struct ScopedSectionsQt {
  ScopedSectionsQt() { initializeSectionsQt(); }
  ~ScopedSectionsQt() { finalizeSectionsQt(); }
};
struct ScopedForcesQt {
  ScopedForcesQt() { initializeForcesQt(); }
  ~ScopedForcesQt() { finalizeForcesQt(); }
};

class AccessibleTextsWindowTest : public ::testing::TestWithParam<test::TSampleKind> {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_P(AccessibleTextsWindowTest, EveryMenuItemAndEveryTableItOpensReadsWithoutMarkup) {
  ScopedTablesQt tables;
  test::MainWindowFixture f(GetParam(), TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {}, {}, true);
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.View().FormActivate();
  f.RunEvents();
  const std::string sample = GetParam() == test::TSampleKind::skBox ? "box" : "strip";

  // Every item of every menu, shown or not, as the accessibility interface names it.
  std::vector<TAccessibleItem> items;
  WalkAccessible(QAccessible::queryAccessibleInterface(f.Form().menuBar()), "", 0, items);
  ASSERT_GT(items.size(), 100u);
  std::set<std::string> names;
  for (const TAccessibleItem& item : items) {
    EXPECT_EQ(MarkupLeft(item.Name), "") << sample << ": " << item.Path;
    names.insert(item.Name.toStdString());
  }
  // The result symbols read as the menus draw them.
  for (const char* name : {"ux", "uz", "σ'xx", "σ'₁", "|u|"}) EXPECT_TRUE(names.count(name)) << sample << ": " << name;

  // Each table of the menus: its window's caption and the file name its export proposes.
  test::ScopedSaveFileQuestion question("");
  TZirVstMainForm& form = f.Form();
  const std::size_t windows = form.ViewWindowsOf(f.Project()).size();
  std::vector<std::pair<std::string, QAction*>> shown;
  const std::function<void(const QList<QAction*>&, const std::string&)> collect = [&](const QList<QAction*>& AActions,
                                                                                      const std::string& APath) {
    for (QAction* action : AActions) {
      if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
      const std::string path = APath + " › " + action->text().toStdString();
      if (action->menu()) collect(action->menu()->actions(), path);
      else if (action->text().startsWith("Table")) shown.emplace_back(path, action);
    }
  };
  collect(form.menuBar()->actions(), "");
  ASSERT_GT(shown.size(), 5u);
  std::size_t opened = 0;
  for (const auto& [path, action] : shown) {
    SCOPED_TRACE(sample + ": " + path);
    action->trigger();
    f.RunEvents();
    if (form.ViewWindowsOf(f.Project()).size() != windows + 1) continue;  // nothing to show
    QMdiSubWindow* window = form.CurrentViewWindow();
    ASSERT_NE(window, nullptr);
    auto* table = dynamic_cast<TFrmResultTable*>(window->widget());
    if (table) {
      ++opened;
      EXPECT_EQ(MarkupLeft(window->windowTitle()), "") << window->windowTitle().toStdString();
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
      ASSERT_NE(accessible, nullptr);
      EXPECT_EQ(MarkupLeft(accessible->text(QAccessible::Name)), "")
          << accessible->text(QAccessible::Name).toStdString();
      const std::size_t asked = question.Requests.size();
      table->PrintOrCopy(TCopyDestination::cdExport);
      f.RunEvents();
      ASSERT_EQ(question.Requests.size(), asked + 1) << f.Said();
      const QString file = QString::fromStdString(question.Requests.back().FileName);
      EXPECT_EQ(MarkupLeft(file), "") << file.toStdString();
      EXPECT_FALSE(file.contains('/')) << file.toStdString();
      // The step keeps its numbers: "(2/5)" is no "25".
      if (window->windowTitle().contains("(2/5)")) {
        EXPECT_TRUE(file.contains("(2-5)")) << file.toStdString();
      }
      if (opened == 1) window->grab().save(QString::fromStdString("/tmp/qvx_accessible_" + sample + "_table.png"));
    }
    window->close();
    f.RunEvents();
    ASSERT_EQ(form.ViewWindowsOf(f.Project()).size(), windows);
    form.MdiArea()->setActiveSubWindow(form.ViewWindowsOf(f.Project()).front());
    f.RunEvents();
  }
  EXPECT_GT(opened, 5u);
}

INSTANTIATE_TEST_SUITE_P(Samples, AccessibleTextsWindowTest,
                         ::testing::Values(test::TSampleKind::skBox, test::TSampleKind::skStrip),
                         [](const auto& AInfo) { return AInfo.param == test::TSampleKind::skBox ? "Box" : "Strip"; });

// The bundled samples a user opens first: the box and the strip with their structures, and the box with a pile.
enum class TBundledSample { bsBox, bsStrip, bsPile };

// How a sample is stored and opened: its step files alone, its project database beside them, or the database alone.
enum class TRoute { rFiles, rDatabase, rDatabaseOnly };
const char* RouteName(TRoute ARoute) {
  switch (ARoute) {
    case TRoute::rFiles: return "files";
    case TRoute::rDatabase: return "database";
    case TRoute::rDatabaseOnly: return "database alone";
  }
  return "";
}

std::unique_ptr<test::MainWindowFixture> OpenBundled(TBundledSample ASample, TRoute ARoute = TRoute::rFiles) {
  const test::TSampleKind kind =
      ASample == TBundledSample::bsStrip ? test::TSampleKind::skStrip : test::TSampleKind::skBox;
  const test::TSamplePile pile = ASample == TBundledSample::bsPile ? test::TSamplePile{2, 2, 2} : test::TSamplePile{};
  return std::make_unique<test::MainWindowFixture>(kind, TCallType::cltProjectFile, true,
                                                   decltype(test::TSampleProjectSpec::Box){6, 6, 3}, -1, 3, pile,
                                                   std::function<void(const std::string&)>{}, true, false,
                                                   ARoute != TRoute::rFiles, ARoute != TRoute::rDatabaseOnly);
}

// What the walk found that a user or a screen reader would stumble over, one line a finding.
using TFindings = std::vector<std::string>;

// Every control under an accessible object that a user reaches by name (menu items, buttons, check boxes, tabs):
// shown ones must have a name, on one line.
void CheckNames(QAccessibleInterface* AInterface, const std::string& APath, int ADepth, TFindings& AOut) {
  if (!AInterface || ADepth > 14) return;
  for (int i = 0; i < AInterface->childCount(); ++i) {
    QAccessibleInterface* child = AInterface->child(i);
    if (!child || child->state().invisible) continue;
    const QString name = child->text(QAccessible::Name);
    const QAccessible::Role role = child->role();
    const bool named = role == QAccessible::MenuItem || role == QAccessible::PushButton ||
                       role == QAccessible::CheckBox || role == QAccessible::RadioButton ||
                       role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown ||
                       role == QAccessible::PageTab;
    if (named && name.trimmed().isEmpty()) AOut.push_back("no name: " + APath + " › #" + std::to_string(i));
    if (named && (name.contains('\n') || name.contains('\r')))
      AOut.push_back("line break: " + APath + " › " + name.toStdString());
    CheckNames(child, APath + " › " + name.toStdString(), ADepth + 1, AOut);
  }
}

// Two shown items of one menu (or of the menu bar) that answer the same Alt key.
void CheckMnemonics(const QList<QAction*>& AActions, const std::string& APath, TFindings& AOut) {
  std::map<int, QString> seen;
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QKeySequence key = QKeySequence::mnemonic(action->text());
    if (!key.isEmpty()) {
      const auto [it, fresh] = seen.emplace(key[0].toCombined(), action->text());
      if (!fresh)
        AOut.push_back("one mnemonic: " + APath + " › " + it->second.toStdString() + " / " +
                       action->text().toStdString());
    }
    if (action->menu()) CheckMnemonics(action->menu()->actions(), APath + " › " + action->text().toStdString(), AOut);
  }
}

// The headers of the columns that say which row it is, not a value of it.
bool IsRowColumn(const std::string& AHeader) {
  static const std::set<std::string> rows = {"Soil element",
                                             "Structural element",
                                             "Material",
                                             "Node",
                                             "Local number",
                                             "Number",
                                             "Stress point",
                                             "Element",
                                             "X",
                                             "Y",
                                             "Z",
                                             "Point",
                                             "X coordinate",
                                             "Y coordinate",
                                             "Z coordinate"};
  return rows.contains(AHeader);
}

// Whether a table shows a value: a shown column beyond the rows' names and places with a cell that holds one
// (neither empty nor "N/A", the text of a value the project does not hold).
bool ShowsValues(TFrmResultTable& ATable) {
  const TTableManager* manager = ATable.TableGrid().TableManager();
  if (!manager) return false;
  const TColumnList& columns = manager->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) {
    const TColumn* column = columns[i];
    if (column->Width() <= 0 || IsRowColumn(column->Header())) continue;
    for (int row = 0; row < column->Count(); ++row)
      if (const std::string text = column->GetAsString(row); !text.empty() && text != "N/A") return true;
  }
  return false;
}

// A cell's number, or nothing for a text that is none ("N/A", a name, a status).
std::optional<double> CellNumber(const std::string& AText) {
  std::string text;
  for (const char c : AText)
    if (c != ',' && c != ' ') text += c;
  if (text.empty()) return std::nullopt;
  double value = NAN;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Zeros the sample holds: the strip's step keeps its excess pore pressures as zeros, and its displacements have no
// shear (γxy follows from them: 0 everywhere). A plastic point's state reads by its name ("Elastic"), never 0.
bool HeldZeros(TBundledSample ASample, const std::string& AWhere) {
  // The samples' displacement fields shear nothing in the x-y plane (∂ux/∂y = −∂uy/∂x): γxy is 0 to rounding,
  // which its table column shows at the power of ten of the other strains.
  if (AWhere.ends_with("› γxy") || AWhere.ends_with("› γ_xy#")) return true;
  // The walk's line cuts run along x: the shear strains across them in the x-y plane (γ_x-z; ε_s of a plane model's
  // cut) are ±γxy there, 0 as above, in the curves' tables and the cut's pictures alike.
  if (AWhere.starts_with("line cut ") && (AWhere.ends_with("› γ_x-z#") || AWhere.ends_with("› Horizontal γ_x-z") ||
                                          AWhere.ends_with("› ε_s#") || AWhere.ends_with("› Shear ε_s")))
    return true;
  if (ASample != TBundledSample::bsStrip) return false;
  // The strip strains as much in x as in y and nothing out of its plane: its smallest principal strain is 0. Its
  // step files state every soil stress point elastic.
  return AWhere.ends_with("p_excess#") || AWhere.ends_with("› p_excess") || AWhere.ends_with("› ε_1#") ||
         AWhere.ends_with("› Status");
}

// Whether the sample stores a plastic state for what a picture of plastic points at AWhere draws: the strip's step
// files state its soil's (every point elastic); neither sample's database, the box's step files nor any structure's
// block does.
bool HeldStates(TBundledSample ASample, TRoute ARoute, const std::string& AWhere) {
  const bool soil = AWhere.starts_with(" › ") || AWhere.starts_with("line cut");
  return ASample == TBundledSample::bsStrip && ARoute != TRoute::rDatabaseOnly && soil;
}

// What a walk read, by where a user finds it (a table's column, a picture's title): texts that must not differ
// between the routes of one sample.
using TReadValues = std::map<std::string, std::vector<std::string>>;

// The columns of values a table shows (beyond the rows' names and places): each holds a value in some row (a
// column of "N/A" alone, or of zeros the store does not hold, is not offered), and is kept in AValues.
void CheckColumns(const TTableManager* AManager, TBundledSample ASample, const std::string& APath, TFindings& AFindings,
                  TReadValues& AValues, const std::string& AQuantity = "") {
  if (!AManager) return;
  const TTableManager* manager = AManager;
  const TColumnList& columns = manager->ColumnList();
  for (int i = 0; i < columns.Count(); ++i) {
    const TColumn* column = columns[i];
    if (column->Width() <= 0 || column->Count() == 0) continue;
    if (IsRowColumn(column->Header())) {
      // The materials the rows name read the same on every route where the store names one (a structure's set by
      // its number).
      std::vector<std::string> materials;
      for (int row = 0; row < column->Count(); ++row)
        if (const std::string text = column->GetAsString(row); text.starts_with("(")) materials.push_back(text);
      if (!materials.empty()) AValues[APath + " › " + column->Header() + " (materials)"] = std::move(materials);
      continue;
    }
    std::vector<std::string> texts;
    // Of the rows that hold a value (a 0 beside rows of "N/A" is a value the store does not hold as well).
    bool held = false, zeros = true, elastic = true;
    for (int row = 0; row < column->Count(); ++row) {
      texts.push_back(column->GetAsString(row));
      const std::string& text = texts.back();
      if (text.empty() || text == "N/A") continue;
      held = true;
      const std::optional<double> number = CellNumber(text);
      zeros = zeros && number && *number == 0.0;
      elastic = elastic && text == "Elastic";
    }
    const std::string where = APath + " › " + column->Header();
    const bool heldZeros = HeldZeros(ASample, AQuantity.empty() ? where : APath + " › " + AQuantity);
    if (!held) AFindings.push_back("no value in any row: " + where);
    else if (zeros && !heldZeros) AFindings.push_back("zero in every row that holds a value: " + where);
    else if (elastic && !heldZeros) AFindings.push_back("elastic in every row, a state no status says: " + where);
    AValues[where] = std::move(texts);
  }
}

// A picture's title line for a field of zeros, in the user's number format as the title writes it.
bool IsUniformZero(const std::string& ALine) {
  return ALine.starts_with("Uniform value of " + FloatToFormattedText(0.0, TVisualizationData::kTitleValueDigits) +
                           " ");
}

// A title line's value, without its unit and the place it is found at: "Maximum value = 0.137 m (Element 3 at
// Node 12)" gives "0.137".
std::string TitleValue(const std::string& ALine) {
  std::size_t from = ALine.find(" = ");
  from = from == std::string::npos ? (ALine.starts_with("Uniform value of ") ? 17 : 0) : from + 3;
  const std::size_t to = ALine.find(' ', from);
  return ALine.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The texts of AOther that differ from those of AFirst where both routes show the same place.
void CompareRoutes(const TReadValues& AFirst, const TReadValues& AOther, const std::string& ARoute,
                   TFindings& AFindings) {
  for (const auto& [where, texts] : AOther) {
    const auto first = AFirst.find(where);
    if (first == AFirst.end()) continue;
    bool same = first->second.size() == texts.size();
    std::size_t i = 0;
    for (; same && i < texts.size(); ++i) {
      const std::optional<double> a = CellNumber(first->second[i]), b = CellNumber(texts[i]);
      same = a && b ? std::fabs(*a - *b) <= 1e-3 * std::max({1.0, std::fabs(*a), std::fabs(*b)})
                    : first->second[i] == texts[i];
    }
    if (same) continue;
    // The first texts that differ (or the first of each where the counts differ).
    const std::size_t at = first->second.size() == texts.size() ? i - 1 : 0;
    AFindings.push_back("differs on the " + ARoute + " route: " + where + ": " +
                        (at < first->second.size() ? first->second[at] : "") + " / " +
                        (at < texts.size() ? texts[at] : ""));
  }
}

// The items of the menus that open a table: the "Table ..." items and the tables of the structures of a kind.
void CollectTableItems(const QList<QAction*>& AActions, const std::string& APath,
                       std::vector<std::pair<std::string, QAction*>>& AOut) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
    const std::string path = APath + " › " + action->text().toStdString();
    const QString text = QString(action->text()).remove('&');
    if (action->menu()) CollectTableItems(action->menu()->actions(), path, AOut);
    else if (text.startsWith("Table") || text.endsWith(" anchors") || text == "Wells" || text == "Drains" ||
             text == "Added mass")
      AOut.emplace_back(path, action);
  }
}

// A shown menu of results (of the bar, or a submenu of one) with no shown item: it offers nothing the step holds.
void CheckEmptyMenus(const QList<QAction*>& AActions, const std::string& APath, TFindings& AFindings,
                     bool AResults = false) {
  static const std::set<QString> results = {"&Deformations", "F&orces", "&Stresses", "Interface &stresses",
                                            "Discontinuity &stresses"};
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible() || !action->menu()) continue;
    const bool ofResults = AResults || results.contains(action->text());
    const std::string path = APath + " › " + action->text().toStdString();
    const QList<QAction*> items = action->menu()->actions();
    if (ofResults && std::none_of(items.begin(), items.end(),
                                  [](QAction* AItem) { return AItem->isVisible() && !AItem->isSeparator(); }))
      AFindings.push_back("an empty menu: " + path);
    CheckEmptyMenus(items, path, AFindings, ofResults);
  }
}

// The items of the menus that would open a table but are grey: each says why in its tip (a tip that repeats the
// item's text says nothing).
void CheckGreyTableItems(const QList<QAction*>& AActions, const std::string& APath, TFindings& AFindings) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const std::string path = APath + " › " + action->text().toStdString();
    if (action->menu()) {
      CheckGreyTableItems(action->menu()->actions(), path, AFindings);
      continue;
    }
    std::vector<std::pair<std::string, QAction*>> tables;
    const bool wasEnabled = action->isEnabled();
    action->setEnabled(true);
    CollectTableItems({action}, APath, tables);
    action->setEnabled(wasEnabled);
    const QString text = QString(action->text()).remove('&');
    if (!wasEnabled && !tables.empty() && (action->toolTip().isEmpty() || action->toolTip() == text))
      AFindings.push_back("grey without a reason: " + path);
  }
}

// The shown and enabled entries of a window's menus that APicks chooses, depth first, with the captions that lead
// to them.
void CollectMenuItems(const TMenuEntry& AMenu, const std::string& APath,
                      const std::function<bool(const TQtMenuEntry&)>& APicks,
                      std::vector<std::pair<std::string, QAction*>>& AOut) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    auto& entry = static_cast<TQtMenuEntry&>(AMenu.Items(i));
    QAction* action = entry.Action();
    if (!action || !action->isVisible() || !action->isEnabled()) continue;
    const std::string path = APath + " › " + action->text().toStdString();
    if (APicks(entry)) AOut.emplace_back(path, action);
    CollectMenuItems(entry, path, APicks, AOut);
  }
}

// The catalogue's entries of a window's menus that give an output of a kind (a category with one entry is the
// entry itself).
void CollectReportItems(const TMenuEntry& AMenu, const std::string& APath, TReportOutputType AType,
                        std::vector<std::pair<std::string, QAction*>>& AOut) {
  CollectMenuItems(
      AMenu, APath,
      [AType](const TQtMenuEntry& AEntry) {
        const TReportMenuData* data = AEntry.ReportData();
        return data && data->ReportInformation && data->ReportInformation->FOutputType == AType;
      },
      AOut);
}

// The catalogue's entries of a table window that are tables.
void CollectReportTables(const TMenuEntry& AMenu, const std::string& APath,
                         std::vector<std::pair<std::string, QAction*>>& AOut) {
  CollectReportItems(AMenu, APath, TReportOutputType::otTable, AOut);
}

class MenuWalkWindowTest : public ::testing::TestWithParam<TBundledSample> {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

// The tables a walk opens: a table window's own entries are walked once a kind of window (its class, its table
// data's class and the kind of its elements), each from the first window that offers it.
struct TTableWalk {
  test::MainWindowFixture& Fixture;
  TBundledSample Sample;
  TRoute Route;
  TFindings& Findings;
  TReadValues& Values;
  std::set<std::string> Walked;
  std::size_t Opened = 0;
  // The result a chart of the walk showed first.
  std::string FirstQuantity;

  // A menu item triggered as the user clicks it: an exception that escapes is a finding.
  bool Click(QAction& AAction, const std::string& APath) {
    try {
      AAction.trigger();
      Fixture.RunEvents();
      return true;
    } catch (const std::exception& e) {
      Findings.push_back("fails: " + APath + ": " + e.what());
    }
    return false;
  }

  // Each item opened from the window AHome: a table shows values, and so does each table its own entries show;
  // the window closes again and AHome comes to the front.
  void Items(QMdiSubWindow* AHome, const std::vector<std::pair<std::string, QAction*>>& AItems) {
    TZirVstMainForm& form = Fixture.Form();
    const std::size_t windows = form.ViewWindowsOf(Fixture.Project()).size();
    for (const auto& [path, action] : AItems) {
      if (!Click(*action, path) || form.ViewWindowsOf(Fixture.Project()).size() != windows + 1) continue;
      QMdiSubWindow* window = form.CurrentViewWindow();
      ASSERT_NE(window, nullptr);
      if (auto* table = dynamic_cast<TFrmResultTable*>(window->widget())) {
        ++Opened;
        if (!ShowsValues(*table)) Findings.push_back("no values: " + path);
        CheckColumns(table->TableGrid().TableManager(), Sample, path, Findings, Values);
        const std::string title = window->windowTitle().toStdString();
        CheckMnemonics(form.menuBar()->actions(), title, Findings);
        std::vector<std::pair<std::string, QAction*>> own;
        CollectReportTables(table->MainMenuEntries(), "", own);
        const std::string kind = table->ClassName() + table->TableData().ClassName() +
                                 ModelComponentNames()[table->TableData().ElementType()];
        for (const auto& [ownPath, ownAction] : own) {
          if (!Walked.insert(kind + ownPath).second) continue;
          if (!Click(*ownAction, path + " ›› " + ownPath)) continue;
          if (!ShowsValues(*table)) Findings.push_back("no values: " + path + " ›› " + ownPath);
          CheckColumns(table->TableGrid().TableManager(), Sample, path + " ›› " + ownPath, Findings, Values);
        }
      }
      window->close();
      Fixture.RunEvents();
      ASSERT_EQ(form.ViewWindowsOf(Fixture.Project()).size(), windows);
      form.MdiArea()->setActiveSubWindow(AHome);
      Fixture.RunEvents();
    }
  }

  // The chart's table, as the user opens it from the chart's menu: each of its columns shows values (its
  // places, the lengths along the cut, each step's curve), AQuantity the result the curves show.
  void ChartTable(TFormCSCurves& AChart, const std::string& APath, const std::string& AQuantity) {
    QAction* table = AChart.MainMenuAction({"&View", "&Table"});
    if (!table || !Click(*table, APath + " › Table") || !AChart.TableWindow() || !AChart.TableWindow()->ShownGrid()) {
      Findings.push_back("no table: " + APath);
      return;
    }
    CheckColumns(AChart.TableWindow()->ShownGrid()->TableManager(), Sample, APath + " › Table", Findings, Values,
                 AQuantity);
    // Seen: the chart of the cut's current result and its table.
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty() && AQuantity == FirstQuantity) {
      Fixture.Grab().save(QString::fromUtf8(dir) + "/menu-walk-chart.png");
      AChart.TableWindow()->grab().save(QString::fromUtf8(dir) + "/menu-walk-chart-table.png");
    }
    AChart.TableWindow()->close();
    Fixture.RunEvents();
  }

  // The result items of the chart's menus (the cut's results it offers), depth first.
  static void ChartResultItems(const TMenuEntry& AMenu, const std::string& APath,
                               std::vector<std::pair<std::string, QAction*>>& AOut) {
    CollectMenuItems(
        AMenu, APath,
        [](const TQtMenuEntry& AEntry) {
          return AEntry.Count() == 0 && AEntry.Tag() > 0 &&
                 static_cast<TContourType>(AEntry.Tag()) != TContourType::ctUndefined;
        },
        AOut);
  }

  // "Cross section curves" of the cut ACut over the last step of each phase after the first: one curve a step,
  // and the chart's table of the cut's current result, then of each result the chart's menus offer.
  void ChartTablesOf(TFrmVisualization& ACut, const std::string& AWhere) {
    TZirVstMainForm& form = Fixture.Form();
    QMdiSubWindow* home = form.CurrentViewWindow();
    ACut.AdjustMenus();
    QAction* curves = ACut.MenuAction("Cross section curves");
    if (!curves || !curves->isVisible() || !curves->isEnabled()) {
      Findings.push_back("no cross section curves: " + AWhere);
      return;
    }
    std::vector<std::int32_t> steps;
    const TPhaseDataList& phases = *Fixture.Project()->PhaseList();
    for (const TPhaseData* phase : phases)
      if (phase->PhaseNr() > 0) steps.push_back(phases.DetermineLastStepNrOfPhase(phase->PhaseNr()));
    CsCurvesStepChooser() = [steps](QWidget*, const TVisualizationProject_Abstract&, const TStepSelectionProperties*) {
      auto selection = std::make_unique<TStepSelectionProperties>();
      selection->PhaseSelectionStyle = TPhaseSelectionStyle::pssLastStepOnly;
      return std::make_pair(steps, std::move(selection));
    };
    const std::string path = AWhere + " › Cross section curves";
    const bool clicked = Click(*curves, path);
    CsCurvesStepChooser() = {};
    QMdiSubWindow* window = form.CurrentViewWindow();
    auto* chart = clicked && window != home ? dynamic_cast<TFormCSCurves*>(window->widget()) : nullptr;
    if (!chart) {
      Findings.push_back("no chart: " + path);
      return;
    }
    ++Opened;
    const auto quantity = [chart] { return ContourTypeCaptions()[chart->CSCurvesData().ContourType()]; };
    const auto curvesPerStep = [&](const std::string& AOf) {
      if (chart->GetGraph().NrCurves() != static_cast<std::int32_t>(steps.size()))
        Findings.push_back("curves: " + AOf + ": " + std::to_string(chart->GetGraph().NrCurves()) + " for " +
                           std::to_string(steps.size()) + " steps");
    };
    curvesPerStep(path);
    FirstQuantity = quantity();
    ChartTable(*chart, path + " (" + quantity() + ")", quantity());
    std::vector<std::pair<std::string, QAction*>> results;
    ChartResultItems(chart->MainMenuEntries(), path, results);
    if (results.empty()) Findings.push_back("no results to choose: " + path);
    for (const auto& [resultPath, action] : results) {
      if (!Click(*action, resultPath)) continue;
      curvesPerStep(resultPath);
      ChartTable(*chart, resultPath, quantity());
    }
    window->close();
    Fixture.RunEvents();
    form.MdiArea()->setActiveSubWindow(home);
    Fixture.RunEvents();
  }

  // The view drawn again as the screen shows it.
  void Repaint(TFrmVisualization& AView) {
    if (TVisualizationBase* scene = AView.GetVisualizationData()->Visualization())
      scene->Invalidate({TVisChangeModes::vcmAllChanged});
    Fixture.RunEvents();
    if (AView.PlotPanel()) AView.PlotPanel()->repaint();
    Fixture.RunEvents();
  }

  // The stress points a view draws as elastic ones, and the plastic points it draws with their symbols.
  static std::pair<std::int32_t, std::int32_t> DrawnPoints(TFrmVisualization& AView) {
    std::int32_t elastic = 0, plastic = 0;
    const TPlotData& data = *AView.GetVisualizationData()->PlotData();
    for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
      for (TPlotRec* record : data.GetPlotElementList(static_cast<TPlotRecLayer>(layer))) {
        if (auto* points = dynamic_cast<TPlotRecStressPointCollection*>(record)) elastic += points->Count();
        else if (!dynamic_cast<TPlotRecSymbolStressPoint*>(record) ||
                 dynamic_cast<TPlotRecSymbolStressPointSelected*>(record))
          continue;
        else if (typeid(*record) == typeid(TPlotRecSymbolStressPoint)) ++elastic;
        else ++plastic;
      }
    return {elastic, plastic};
  }

  // A picture of plastic points, the elastic ones ticked as the plastic points' settings do: it draws the states
  // the store holds, and a point as elastic only where a status says so.
  void PlasticPointsOf(TFrmVisualization& AView, const std::string& APath) {
    TFlagManager& flags = AView.DisplayManager()->FlagManager();
    const bool ticked = flags.IsGeometryFlagSet(geometry_flags::kElasticPoint);
    flags.AddGeometryFlag(geometry_flags::kElasticPoint);
    Repaint(AView);
    const auto [elastic, plastic] = DrawnPoints(AView);
    if (!HeldStates(Sample, Route, APath) && elastic > 0)
      Findings.push_back("elastic points drawn where no status is held: picture " + APath);
    // A picture without a point says why in its title (its states' key is no word).
    const std::string said = AView.GetVisualizationData()->DetermineTitleText()[1];
    if (elastic + plastic == 0 && (said.empty() || said == TVisualizationData::kPlasticPointsPlaceholder))
      Findings.push_back("no point drawn, and nothing said: picture " + APath);
    if (!ticked) flags.RemoveGeometryFlag(geometry_flags::kElasticPoint);
  }

  // Each picture the view's menus offer: its title gives the range the store holds, never a field of zeros nor no
  // results at all; an envelope offered beside it bounds other values than the picture's own.
  void PicturesOf(TFrmVisualization& AView, const std::string& AWhere) {
    std::vector<std::pair<std::string, QAction*>> pictures;
    CollectReportItems(AView.MainMenuEntries(), AWhere, TReportOutputType::otImage, pictures);
    if (pictures.empty()) Findings.push_back("no pictures: " + AWhere);
    for (const auto& [path, action] : pictures) {
      if (!Click(*action, path)) continue;
      if (AView.DisplayManager()->DisplayType().GetLeadingContourType() == TContourType::ctPlasticPoint) {
        PlasticPointsOf(AView, path);
        continue;
      }
      const TTitleLines title = AView.GetVisualizationData()->DetermineTitleText();
      if (IsUniformZero(title[1]) && !HeldZeros(Sample, path)) Findings.push_back("uniform zero: picture " + path);
      if (title[1] == "No results") Findings.push_back("no results: picture " + path);
      // The values alone: a uniform field's extremes may lie at another of its points on another route.
      if (title[1].find(" = ") != std::string::npos || title[1].starts_with("Uniform value of "))
        Values["picture " + path] = {TitleValue(title[1]), TitleValue(title[2])};
      const TPlotType plotType = AView.DisplayManager()->PlotType();
      QAction* envelope = AView.PlotTypeAction(TPlotType::ptDistributionEnvelope);
      if (!envelope || !envelope->isVisible() || !envelope->isEnabled() ||
          !Click(*envelope, path + " › Distribution envelope"))
        continue;
      const TTitleLines bounds = AView.GetVisualizationData()->DetermineTitleText();
      if (TitleValue(bounds[1]) == TitleValue(title[1]) && TitleValue(bounds[2]) == TitleValue(title[2]))
        Findings.push_back("an envelope of the value itself: picture " + path + " › Distribution envelope");
      if (QAction* back = AView.PlotTypeAction(plotType)) Click(*back, path);
    }
  }

  // The table items of the window in front (its menus in the main window's bar), walked from it.
  void ItemsOfFront(const std::string& AWhere) {
    QMdiSubWindow* home = Fixture.Form().CurrentViewWindow();
    ASSERT_NE(home, nullptr);
    std::vector<std::pair<std::string, QAction*>> items;
    CollectTableItems(Fixture.Form().menuBar()->actions(), AWhere, items);
    CheckGreyTableItems(Fixture.Form().menuBar()->actions(), AWhere, Findings);
    CheckEmptyMenus(Fixture.Form().menuBar()->actions(), AWhere, Findings);
    Items(home, items);
  }

  // The picture a view opens on shows values the store holds.
  void OpensOnAHeldPicture(TFrmVisualization& AView, const std::string& AWhere) {
    const TReportInformation& shown = AView.DisplayManager()->DisplayType();
    const TTitleLines title = AView.GetVisualizationData()->DetermineTitleText();
    const std::string where = AWhere + " › " + shown.FDescription;
    if (title[1] == "No results") Findings.push_back("opens on no results: " + where);
    else if (IsUniformZero(title[1]) && !HeldZeros(Sample, where)) Findings.push_back("opens on zeros: " + where);
  }
};

// Seen, with QVX_PICTURE_DIR: the main window with the front window's menu of that caption open.
void SavePictureOfMenu(test::MainWindowFixture& AFixture, const QString& ACaption, const std::string& AName) {
  const QByteArray dir = qgetenv("QVX_PICTURE_DIR");
  if (dir.isEmpty()) return;
  QMenuBar& bar = *AFixture.Form().menuBar();
  for (QAction* action : bar.actions()) {
    if (action->text() != ACaption || !action->menu()) continue;
    QMenu* menu = action->menu();
    menu->popup(bar.mapToGlobal(QPoint(bar.actionGeometry(action).left(), bar.height())));
    AFixture.RunEvents();
    QImage picture = AFixture.Form().grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(AFixture.Form().mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    painter.end();
    picture.save(QString::fromLocal8Bit(dir) + "/" + QString::fromStdString(AName) + ".png");
    menu->hide();
    AFixture.RunEvents();
  }
}

// What a view draws as lines, for telling two pictures apart: the number of line pieces and the sum of their end
// points' coordinates.
std::pair<std::int64_t, double> DrawnLines(TFrmVisualization& AView) {
  std::int64_t pieces = 0;
  double sum = 0.0;
  const TPlotData& data = *AView.GetVisualizationData()->PlotData();
  for (std::size_t layer = 0; layer < EnumCount<TPlotRecLayer>(); ++layer)
    for (TPlotRec* record : data.GetPlotElementList(static_cast<TPlotRecLayer>(layer)))
      if (auto* lines = dynamic_cast<TPlotRecLinePieces*>(record); lines && lines->Count() > 0) {
        pieces += lines->Count();
        const float* points = lines->GetVectorPointer();
        for (std::int32_t i = 0; i < 6 * lines->Count(); ++i) sum += points[i];
      }
  return {pieces, sum};
}

// The settings of a forces view, each stress they offer chosen as the user clicks it: each draws a distribution of
// its own (a water load without water pressures draws nothing, a total stress without them the effective stress);
// a control that is grey says why in its tip.
void WalkForceSettings(TTableWalk& AWalk, TFrmVisualizationForces& AWindow) {
  TQtForceSettingsDialog* dialog = AWindow.SettingsDialog();
  if (!dialog) {
    AWalk.Findings.push_back("no settings: forces view");
    return;
  }
  using D = TFrmForceSettingsDialog;
  for (int c = 0; c < D::fcCount; ++c) {
    QAbstractButton* control = dialog->Control(static_cast<D::TControl>(c));
    if (!control->isEnabled() && (control->toolTip().isEmpty() || control->toolTip() == control->text()))
      AWalk.Findings.push_back("grey without a reason: forces view › " + control->text().toStdString());
  }
  // The picture without stresses, then with each stress offered.
  if (AWindow.Settings().Checked(D::fcShowStresses)) dialog->Control(D::fcShowStresses)->click();
  AWalk.Repaint(AWindow);
  std::map<std::pair<std::int64_t, double>, std::string> drawn{{DrawnLines(AWindow), "no stress"}};
  dialog->Control(D::fcShowStresses)->click();
  for (const D::TControl choice : {D::fcStressWater, D::fcStressNormal, D::fcStressShear, D::fcStressTotal}) {
    QAbstractButton* control = dialog->Control(choice);
    if (!control->isEnabled()) continue;
    const std::string path = "forces view › " + control->text().toStdString();
    control->click();
    AWalk.Repaint(AWindow);
    if (const auto [same, fresh] = drawn.emplace(DrawnLines(AWindow), path); !fresh)
      AWalk.Findings.push_back("the same picture as " + same->second + ": " + path);
  }
}

// The kinds of structure a cut of the model shows on a cut of its own, selected in the cut.
constexpr TModelComponentType kCutStructureKinds[] = {TModelComponentType::esPlate, TModelComponentType::esGeoGrid,
                                                      TModelComponentType::esInterface,
                                                      TModelComponentType::esEmbeddedPileRow};

// Every menu of the sample's model view and of every table its menus open, as the accessibility bridge reads it:
// each control a user reaches has a name on one line, no two items of a menu share an Alt key, and each table item
// opens a table with values (an item whose result the project does not hold is not offered). The tables of the
// structures views the model view's "Structures..." opens, and of a cut of a 3D model and of its structures, too.
// The walk of one route of a bundled sample: its findings, and the values its tables and pictures show.
void WalkRoute(TBundledSample ASample, TRoute ARoute, TFindings& findings, TReadValues& AValues) {
  std::unique_ptr<test::MainWindowFixture> opened = OpenBundled(ASample, ARoute);
  test::MainWindowFixture& f = *opened;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  f.View().FormActivate();
  f.RunEvents();
  test::ScopedSaveFileQuestion question("");
  TZirVstMainForm& form = f.Form();
  CheckNames(QAccessible::queryAccessibleInterface(&form), "model view", 0, findings);
  CheckMnemonics(form.menuBar()->actions(), "model view", findings);
  QMdiSubWindow* model = form.CurrentViewWindow();
  TTableWalk walk{f, ASample, ARoute, findings, AValues, {}, 0, {}};
  std::vector<std::pair<std::string, QAction*>> items;
  CollectTableItems(form.menuBar()->actions(), "", items);
  CheckGreyTableItems(form.menuBar()->actions(), "model view", findings);
  CheckEmptyMenus(form.menuBar()->actions(), "model view", findings);
  ASSERT_GT(items.size(), 3u);
  walk.Items(model, items);
  EXPECT_GT(walk.Opened, 3u);

  walk.PicturesOf(f.View(), "");

  // The forces view of a plane model: its title's maxima.
  form.MdiArea()->setActiveSubWindow(model);
  f.RunEvents();
  if (QAction* forces = f.View().MenuAction("&Forces view"); forces && forces->isVisible() && forces->isEnabled()) {
    if (walk.Click(*forces, "forces view")) {
      auto* window = dynamic_cast<TFrmVisualizationForces*>(form.CurrentViewWindow()->widget());
      EXPECT_NE(window, nullptr) << f.Said();
      if (window) {
        const TTitleLines title = window->VisualizationData()->DetermineTitleText();
        AValues["forces view"] = std::vector<std::string>(title.begin(), title.end());
        WalkForceSettings(walk, *window);
        // Seen: the forces view of each route, its title with the anchor's force.
        if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
          f.Grab().save(QString::fromUtf8(dir) + "/menu-walk-forces-view-" +
                        QString::fromUtf8(RouteName(ARoute)).replace(' ', '-') + ".png");
        form.CurrentViewWindow()->close();
        f.RunEvents();
      }
    }
  }

  // Each kind of structure the model holds, in its own view.
  std::vector<TStructureType> kinds;
  test::OpenStructuresFromTools(f, TStructureType::fsNone, &kinds);
  EXPECT_FALSE(kinds.empty());
  for (const TStructureType kind : kinds) {
    form.MdiArea()->setActiveSubWindow(model);
    f.RunEvents();
    // With nothing selected the picker asks for the kind (a selection would open its own structures).
    f.Project()->SelectionManager()->RemoveAllElements();
    const std::string name(StructureTypeNames()[kind]);
    // A kind of points answers with its force in an information window: a force the store holds.
    const auto force = [&](QDialog& ADialog) {
      const auto* edit = ADialog.findChild<QLineEdit*>("edSpringForce");
      if (!edit) return;
      const std::optional<double> value = CellNumber(edit->text().toStdString());
      if (!value || *value == 0.0) findings.push_back("a force not held: " + name + " › " + edit->text().toStdString());
      AValues[name + " › Force"] = {edit->text().toStdString()};
    };
    TFrmVisualizationStructures* structures = test::OpenStructuresFromTools(f, kind, nullptr, force);
    QMdiSubWindow* view = form.CurrentViewWindow();
    if (!structures) {
      // A kind whose view is its table (the node-to-node anchors).
      if (view != model)
        if (auto* table = view ? dynamic_cast<TFrmResultTable*>(view->widget()) : nullptr) {
          ++walk.Opened;
          if (!ShowsValues(*table)) findings.push_back("no values: " + name);
          CheckColumns(table->TableGrid().TableManager(), ASample, name, findings, AValues);
          view->close();
          f.RunEvents();
        }
      continue;
    }
    // Seen: each structures view as it opens, on each route.
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/menu-walk-" + QString::fromStdString(name).replace(' ', '-') + "-" +
                    QString::fromUtf8(RouteName(ARoute)).replace(' ', '-') + ".png");
    walk.OpensOnAHeldPicture(*structures, name);
    walk.ItemsOfFront(name);
    walk.PicturesOf(*structures, name);
    view->close();
    f.RunEvents();
  }

  // The structural forces in volumes (piles in 3D, plates in 2D) before any centre line runs through them: the
  // title says that there is none yet rather than a force of 0.
  form.MdiArea()->setActiveSubWindow(model);
  f.RunEvents();
  if (QAction* volumes = f.View().MenuAction(kSoilStructureForcesItem);
      volumes && volumes->isVisible() && volumes->isEnabled() && walk.Click(*volumes, volumes->text().toStdString())) {
    QMdiSubWindow* window = form.CurrentViewWindow();
    auto* view = window != model ? dynamic_cast<TFrmVisualizationStructuralForces*>(window->widget()) : nullptr;
    if (!view) findings.push_back("no view: " + volumes->text().toStdString());
    for (QWidget* top : QApplication::topLevelWidgets())
      if (dynamic_cast<TFrmCenterLineWizard*>(top)) top->close();
    f.RunEvents();
    if (view) {
      const TTitleLines title = view->GetVisualizationData()->DetermineTitleText();
      if (IsUniformZero(title[1]) || title[1] == "No results" || title[1].empty())
        findings.push_back("no centre line yet, and the title says " + title[1] + ": " + title[0]);
      window->close();
      f.RunEvents();
    }
  }

  // A cut of a 3D model, and the cut of the structures selected in it.
  if (ASample != TBundledSample::bsStrip) {
    form.MdiArea()->setActiveSubWindow(model);
    f.RunEvents();
    ASSERT_EQ(f.Project()->HandleCommand(R"(ADDCROSSSECTIONVIEW "cstHorizontal 1.3")"), "");
    f.RunEvents();
    auto* cut = dynamic_cast<TFrmVisualizationCrossSection*>(form.CurrentViewWindow()->widget());
    ASSERT_NE(cut, nullptr) << f.Said();
    QMdiSubWindow* cutWindow = form.CurrentViewWindow();
    walk.ItemsOfFront("cut");
    if (!qgetenv("QVX_PICTURE_DIR").isEmpty()) {
      // Seen: the cut's table of total displacements, a column of ux.
      std::vector<std::pair<std::string, QAction*>> displacements;
      CollectTableItems(form.menuBar()->actions(), "", displacements);
      for (const auto& [path, action] : displacements)
        if (path.find("Table of total displacements") != std::string::npos) {
          action->trigger();
          f.RunEvents();
          f.Grab().save(qgetenv("QVX_PICTURE_DIR") + "/menu-walk-cut-displacements.png");
          form.CurrentViewWindow()->close();
          f.RunEvents();
          form.MdiArea()->setActiveSubWindow(cutWindow);
          f.RunEvents();
          break;
        }
    }
    for (const TModelComponentType kind : kCutStructureKinds) {
      form.MdiArea()->setActiveSubWindow(cutWindow);
      f.RunEvents();
      TSelectionManager& selection = *f.Project()->SelectionManager();
      selection.RemoveAllElements();
      if (!selection.SelectStructuralElementAll(TModelComponentSet{kind},
                                                &cut->GetVisualizationDataCrossSection()->VisibilityManager()))
        continue;
      QMdiSubWindow* before = form.CurrentViewWindow();
      cut->HandleSelection(nullptr);
      f.RunEvents();
      if (form.CurrentViewWindow() == before) continue;
      QMdiSubWindow* structures = form.CurrentViewWindow();
      SavePictureOfMenu(f, "&Mesh", "menu-walk-cut-of-" + std::string(ModelComponentNames()[kind]) + "-mesh");
      const std::string name = "cut of " + std::string(ModelComponentNames()[kind]);
      if (auto* view = dynamic_cast<TFrmVisualization*>(structures->widget())) walk.OpensOnAHeldPicture(*view, name);
      walk.ItemsOfFront(name);
      structures->close();
      f.RunEvents();
    }
  }

  // A cut along a line in plan (a line of a plane model): its tables and pictures, then its cross-section curves
  // after the walk of every other window, the curves' table of each result the chart offers.
  form.MdiArea()->setActiveSubWindow(model);
  f.RunEvents();
  ASSERT_EQ(f.Project()->HandleCommand(ASample == TBundledSample::bsStrip
                                           ? R"(ADDCROSSSECTIONVIEW "cst2D 0 0.5 0 2 0.5 0")"
                                           : R"(ADDCROSSSECTIONVIEW "cstVertical 0 1.5 0.75 4 1.5 0.75")"),
            "");
  f.RunEvents();
  auto* line = dynamic_cast<TFrmVisualizationCrossSection*>(form.CurrentViewWindow()->widget());
  ASSERT_NE(line, nullptr) << f.Said();
  QMdiSubWindow* lineWindow = form.CurrentViewWindow();
  walk.ItemsOfFront("line cut");
  walk.PicturesOf(*line, "line cut");
  walk.ChartTablesOf(*line, "line cut");
  lineWindow->close();
  f.RunEvents();
}

// Every menu of the sample's model view and of every table its menus open, as the accessibility bridge reads it:
// each control a user reaches has a name on one line, no two items of a menu share an Alt key, and each table item
// opens a table with values (an item whose result the project does not hold is not offered), no column of which is
// without a value or of zeros in every row. The tables of the structures views the model view's "Structures..."
// opens, and of a cut of a 3D model and of its structures, too; each picture of the model view's menus has a range
// or a uniform value other than 0, and the forces view of a plane model its maxima. The sample is walked on every
// route it is stored for (its step files, its database beside them, the box's database alone): each table column
// and picture title a route shows as another does reads the same.
TEST_P(MenuWalkWindowTest, EveryItemHasANameAMnemonicOfItsOwnAndEveryTableShowsValues) {
  ScopedTablesQt tables;
  ScopedSectionsQt sections;
  ScopedForcesQt forces;
  test::ScopedCurvesQt curves;
  std::vector<TRoute> routes{TRoute::rFiles, TRoute::rDatabase};
  if (GetParam() == TBundledSample::bsBox) routes.push_back(TRoute::rDatabaseOnly);
  TReadValues first;
  for (const TRoute route : routes) {
    SCOPED_TRACE(RouteName(route));
    TFindings findings;
    TReadValues values;
    WalkRoute(GetParam(), route, findings, values);
    if (route == TRoute::rFiles) first = values;
    else CompareRoutes(first, values, RouteName(route), findings);
    std::string said;
    for (const std::string& finding : findings) said += "\n  " + finding;
    EXPECT_TRUE(findings.empty()) << RouteName(route) << ":" << said;
  }
}

// The catalogue entry of a table window's menus for an item of a kind, null for none.
TQtMenuEntry* EntryOfItem(const TMenuEntry& AMenu, std::int32_t AID) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    auto& entry = static_cast<TQtMenuEntry&>(AMenu.Items(i));
    if (const TReportMenuData* data = entry.ReportData();
        data && data->ReportInformation && data->ReportInformation->FID == AID && entry.Action())
      return &entry;
    if (TQtMenuEntry* found = EntryOfItem(entry, AID)) return found;
  }
  return nullptr;
}

// The table window Stresses > Node-to-node anchors opens in the main window; null when there is none.
TFrmResultTable* OpenNodeToNodeAnchorsTable(test::MainWindowFixture& f) {
  QAction* anchors = nullptr;
  for (QAction* menu : f.Form().menuBar()->actions())
    if (menu->menu() && menu->text() == "&Stresses")
      for (QAction* item : menu->menu()->actions())
        if (item->text() == "Node-to-node anchors") anchors = item;
  if (!anchors) return nullptr;
  anchors->trigger();
  f.RunEvents();
  return f.Form().CurrentViewWindow() ? dynamic_cast<TFrmResultTable*>(f.Form().CurrentViewWindow()->widget())
                                      : nullptr;
}

// The node-to-node anchors' table window gives each anchor's force per anchor and does not offer the mesh quality,
// neither the soil's nor the structures' (an anchor has none); the soil's table of quality reached anyway (an action
// kept from an earlier menu) leaves the window's table of anchors as it was instead of failing on rows of another kind.
TEST(TableWindowEntriesTest, TheAnchorsTableOffersNoQualityAndKeepsItsTableWhenOneIsAskedFor) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  ScopedTablesQt tables;
  std::unique_ptr<test::MainWindowFixture> opened = OpenBundled(TBundledSample::bsBox);
  test::MainWindowFixture& f = *opened;
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmResultTable* table = OpenNodeToNodeAnchorsTable(f);
  ASSERT_NE(table, nullptr);
  const std::int32_t shown = table->TableData().TableType().FID;
  ASSERT_TRUE(ShowsValues(*table));
  // The force is that of one anchor, as the forces view says.
  const TColumnList& columns = table->TableGrid().TableManager()->ColumnList();
  bool perAnchor = false;
  for (int i = 0; i < columns.Count(); ++i) perAnchor |= columns[i]->DataUnit() == "kN per anchor";
  EXPECT_TRUE(perAnchor);
  constexpr std::int32_t kSoilQualityTable = 387, kStructureQualityTable = 539;
  for (const std::int32_t id : {kSoilQualityTable, kStructureQualityTable}) {
    TQtMenuEntry* entry = EntryOfItem(table->MainMenuEntries(), id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_FALSE(entry->Action()->isVisible()) << id;
  }
  EXPECT_NO_THROW(EntryOfItem(table->MainMenuEntries(), kSoilQualityTable)->Action()->trigger());
  f.RunEvents();
  EXPECT_EQ(table->TableData().TableType().FID, shown);
  EXPECT_NE(table->TableData().DisplayType(), TTableDataType::tdtUndefined);
  EXPECT_TRUE(ShowsValues(*table));
}

// The strip's node-to-node anchor has a material of its own (spacing 2 m out of the plane): its table shows the
// force per anchor, twice the force per metre of width the step holds, read from either stored form of the sample,
// and no envelope of the force, which neither stored form holds.
class StripAnchorTableWindowTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  }
};

TEST_P(StripAnchorTableWindowTest, ShowsTheForcePerAnchor) {
  ScopedTablesQt tables;
  constexpr std::int32_t kLastStep = 5;
  test::MainWindowFixture f(test::TSampleKind::skStrip, TCallType::cltProjectFile, true,
                            decltype(test::TSampleProjectSpec::Box){6, 6, 3}, -1, 3, test::TSamplePile{},
                            std::function<void(const std::string&)>{}, true, false, GetParam());
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmResultTable* table = OpenNodeToNodeAnchorsTable(f);
  ASSERT_NE(table, nullptr);
  const TTableManager* manager = table->TableGrid().TableManager();
  ASSERT_NE(manager, nullptr);
  // The project opens at its last step. The strip's anchor runs from node (1, 1) to node (3, 0) (metres): its
  // force per metre is the sample's force at its middle.
  ASSERT_EQ(f.Project()->StepNr(), kLastStep);
  const double perMetre = sample::SampleStructureForce({2.0, 0.5, 0.0}, kLastStep, 0);
  ASSERT_NE(perMetre, 0.0);
  const TColumnList& columns = manager->ColumnList();
  const TColumn* n = nullptr;
  for (int i = 0; i < columns.Count(); ++i)
    if (columns[i]->Header() == "N") n = columns[i];
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->DataUnit(), "kN per anchor");
  ASSERT_EQ(n->Count(), 2);  // the anchor's two nodes
  for (int row = 0; row < n->Count(); ++row) {
    EXPECT_NE(n->GetAsString(row), "N/A") << row;
    EXPECT_NEAR(n->GetAsDouble(row), 2.0 * perMetre, 1e-9) << row;
  }
  // Neither the step files (no envelope block) nor the database holds the force's envelope: a value not held has
  // no column (it would read 0).
  for (int i = 0; i < columns.Count(); ++i) {
    EXPECT_FALSE(columns[i]->Header().starts_with("N_min")) << columns[i]->Header();
    EXPECT_FALSE(columns[i]->Header().starts_with("N_max")) << columns[i]->Header();
  }
  if (const char* folder = std::getenv("QVX_TEST_PICTURES"); folder && !GetParam())
    f.Form().grab().save(QString::fromStdString(std::string(folder) + "/strip-anchor-table.png"));
}

INSTANTIATE_TEST_SUITE_P(Stored, StripAnchorTableWindowTest, ::testing::Values(false, true),
                         [](const auto& AInfo) { return AInfo.param ? "Database" : "BlockFiles"; });

INSTANTIATE_TEST_SUITE_P(Bundled, MenuWalkWindowTest,
                         ::testing::Values(TBundledSample::bsBox, TBundledSample::bsStrip, TBundledSample::bsPile),
                         [](const auto& AInfo) {
                           switch (AInfo.param) {
                             case TBundledSample::bsBox: return "Box";
                             case TBundledSample::bsStrip: return "Strip";
                             case TBundledSample::bsPile: return "Pile";
                           }
                           return "";
                         });

}  // namespace accessible_texts_test
}  // namespace qvx
