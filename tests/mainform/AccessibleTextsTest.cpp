// What a screen reader and the accessibility bridge read of the main window, and
// the texts a user reads where only plain text fits: every item of every menu of
// the box and the strip (with their structures) names itself without the text
// markup ("u_x#" reads "ux", "σ'_1#" reads "σ'₁"), every table the menus open
// has a caption and an export file name without it, and a stress picture's title
// writes its scale as a power of ten ("×10⁻³"). The walk of the bundled samples
// opens every table the menus of the model view, of its structures views and of a
// cut and its structures offer, and every table the tables' own menus offer: each
// shows values.
#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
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
#include <vector>

#include "features/curves/Graph.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "features/curves/qt/VisualizationDataCSCurves.h"
#include "features/forces/VisualizationDataForces.h"
#include "features/forces/qt/ForcesQtInit.h"
#include "features/forces/qt/FrmVisualizationForces.h"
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
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StepSelection.h"
#include "visualization/core/VisibilityManager.h"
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
  // The strip strains as much in x as in y and nothing out of its plane: its smallest principal strain is 0.
  return AWhere.ends_with("p_excess#") || AWhere.ends_with("› p_excess") || AWhere.ends_with("› ε_1#");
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
    if (column->Width() <= 0 || IsRowColumn(column->Header()) || column->Count() == 0) continue;
    std::vector<std::string> texts;
    bool held = false, zeros = true;
    for (int row = 0; row < column->Count(); ++row) {
      texts.push_back(column->GetAsString(row));
      const std::optional<double> number = CellNumber(texts.back());
      held = held || (!texts.back().empty() && texts.back() != "N/A");
      zeros = zeros && number && *number == 0.0;
    }
    const std::string where = APath + " › " + column->Header();
    if (!held) AFindings.push_back("no value in any row: " + where);
    else if (zeros && !HeldZeros(ASample, AQuantity.empty() ? where : APath + " › " + AQuantity))
      AFindings.push_back("zero in every row: " + where);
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
    ChartTable(*chart, path, quantity());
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

  // Each picture the view's menus offer: its title gives the range the store holds, never a field of zeros.
  void PicturesOf(TFrmVisualization& AView, const std::string& AWhere) {
    std::vector<std::pair<std::string, QAction*>> pictures;
    CollectReportItems(AView.MainMenuEntries(), AWhere, TReportOutputType::otImage, pictures);
    if (pictures.empty()) Findings.push_back("no pictures: " + AWhere);
    for (const auto& [path, action] : pictures) {
      if (!Click(*action, path)) continue;
      const TTitleLines title = AView.GetVisualizationData()->DetermineTitleText();
      if (IsUniformZero(title[1]) && !HeldZeros(Sample, path)) Findings.push_back("uniform zero: picture " + path);
      // The values alone: a uniform field's extremes may lie at another of its points on another route.
      if (title[1].find(" = ") != std::string::npos || title[1].starts_with("Uniform value of "))
        Values["picture " + path] = {TitleValue(title[1]), TitleValue(title[2])};
    }
  }

  // The table items of the window in front (its menus in the main window's bar), walked from it.
  void ItemsOfFront(const std::string& AWhere) {
    QMdiSubWindow* home = Fixture.Form().CurrentViewWindow();
    ASSERT_NE(home, nullptr);
    std::vector<std::pair<std::string, QAction*>> items;
    CollectTableItems(Fixture.Form().menuBar()->actions(), AWhere, items);
    Items(home, items);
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
  TTableWalk walk{f, ASample, findings, AValues, {}, 0, {}};
  std::vector<std::pair<std::string, QAction*>> items;
  CollectTableItems(form.menuBar()->actions(), "", items);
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
    if (!test::OpenStructuresFromTools(f, kind)) continue;
    QMdiSubWindow* view = form.CurrentViewWindow();
    walk.ItemsOfFront(std::string(StructureTypeNames()[kind]));
    view->close();
    f.RunEvents();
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
      walk.ItemsOfFront("cut of " + std::string(ModelComponentNames()[kind]));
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
