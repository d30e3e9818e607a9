#include "apps/ResultViewer3D/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QToolBar>
#include <QToolButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "apps/ResultViewer3D/PaintedWindows.h"
#include "ui/views/qt/FrmMDIViewBase.h"
#include "ui/views/qt/KeyOwners.h"
#include "ui/views/qt/ModalDialogs.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/RendererAbstract.h"

// QtGui's entry into the application's shortcut map, where the keyboard's key presses go first (Qt's test
// library presses keys through it too).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* AObject, ulong ATimestamp, int AKey,
                                               Qt::KeyboardModifiers AModifiers, const QString& AText, bool AAutoRepeat,
                                               ushort ACount);

namespace qvx {

namespace ui_script {

// How a line's check box is printed: "x" ticked, "-" partly, " " not.
const char* CheckMark(Qt::CheckState AState) {
  return AState == Qt::Checked ? "x" : AState == Qt::PartiallyChecked ? "-" : " ";
}

// A script's step on a window waits for its first paint, so that the next step (closing the window below it)
// does not overtake the window's picture.
class TScriptPaintedWindows : public QObject {
public:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    QWidget* window = nullptr;
    FPainted.Note(AObject, AEvent, window);
    return false;
  }
  bool Painted(const QWidget* AWindow) const { return FPainted.Painted(AWindow); }

private:
  TPaintedWindows FPainted;
};

struct TScript {
  std::vector<std::string> Lines;
  std::size_t Next = 0;
  std::chrono::steady_clock::time_point StepStarted = std::chrono::steady_clock::now();
  // "past-dialog": how far it has come with the dialog it found (0: waiting for one), and since when.
  int PastDialogPhase = 0;
  std::chrono::steady_clock::time_point PhaseStarted;
  // "walk": the session it goes back to after each item: the view windows it began with (the last the one worked
  // in), the tool windows shown beside them, and the steps that made them from the project's first view, to make
  // them again when the route closed them.
  std::vector<QPointer<QMdiSubWindow>> WalkHome;
  std::size_t WalkHomeCount = 0;
  std::vector<QPointer<QWidget>> WalkTools;
  std::size_t WalkToolsCount = 0;
  std::vector<std::string> WalkSetup;
  // The kind of window walked (its class and its data's), and the items walked before in this run that need no
  // walk again (see "walk").
  std::string WalkKind;
  std::set<std::string> WalkDone;
  // "past-dialog": whether the item brought a modal window, and whether it belonged to the window walked.
  bool MetDialog = false;
  bool MetOwnDialog = false;
  // "past-dialog": the main window's view windows and the tool windows shown when the route was chosen.
  std::vector<QPointer<QWidget>> BeforeRoute;
  bool FramePainted = false;
  QPointer<QWidget> Answered;
  QTimer Timer;
  TScriptPaintedWindows PaintedWindows;
};

TScript* Running = nullptr;

QWidget* ShownWindow(const QString& AName) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->objectName() == AName || window->metaObject()->className() == AName))
      return window;
  return nullptr;
}

// A press and a release of the button at AAt (the widget's own coordinates), as a user's click sends them; the
// release only while the widget lives (the press may close it).
void ClickAt(QWidget* AWidget, QPointF AAt, Qt::MouseButton AButton = Qt::LeftButton) {
  QPointer<QWidget> target = AWidget;
  const QPointF global = AWidget->mapToGlobal(AAt);
  QMouseEvent press(QEvent::MouseButtonPress, AAt, global, AButton, AButton, Qt::NoModifier);
  QCoreApplication::sendEvent(AWidget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, AAt, global, AButton, Qt::NoButton, Qt::NoModifier);
  if (target) QCoreApplication::sendEvent(target, &release);
}

void Click(QWidget* AWidget) { ClickAt(AWidget, QPointF(AWidget->width() / 2.0, AWidget->height() / 2.0)); }

// A click on the check box of an item view's line of text AText at ARect, where the view's style draws that box.
void ClickCheckIndicator(QAbstractItemView* AView, const QRect& ARect, const QString& AText) {
  QStyleOptionViewItem option;
  option.initFrom(AView);
  option.rect = ARect;
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  option.text = AText;
  const QRect box = AView->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, AView);
  ClickAt(AView->viewport(), QPointF(box.center()));
}

// The check box of the first shown tree line with a column whose text is AText, clicked where a user's mouse
// presses and releases it; false while there is none.
bool TickTreeLine(const QString& AText) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // The model explorer draws its own check boxes: a square of 16 pixels at the left of the line.
    for (QTreeView* explorer : window->findChildren<QTreeView*>(QStringLiteral("ModelExplorer"))) {
      if (!explorer->isVisible() || !explorer->isEnabled()) continue;
      // A view's explorer: the active view's (the tabs behind it are shown too, covered).
      QWidget* tab = explorer->parentWidget();
      while (tab && !qobject_cast<QMdiSubWindow*>(tab)) tab = tab->parentWidget();
      if (auto* sub = qobject_cast<QMdiSubWindow*>(tab);
          sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        continue;
      const QAbstractItemModel* model = explorer->model();
      for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex line = model->index(row, 0);
        if (model->data(line, Qt::DisplayRole).toString() != AText) continue;
        const QRect rect = explorer->visualRect(line);
        if (rect.isEmpty()) continue;
        ClickAt(explorer->viewport(), QPointF(rect.left() + 8, rect.center().y()));
        std::printf("Ticked: %s\n", AText.toUtf8().constData());
        return true;
      }
    }
    // A list's line with a check box of its own (a wizard's materials): its box, where the list's style draws it.
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
      if (!list->isVisible() || !list->isEnabled()) continue;
      for (QListWidgetItem* item : list->findItems(AText, Qt::MatchExactly)) {
        if (!(item->flags() & Qt::ItemIsUserCheckable) || !(item->flags() & Qt::ItemIsEnabled)) continue;
        const QRect rect = list->visualItemRect(item);
        if (rect.isEmpty()) continue;
        ClickCheckIndicator(list, rect, AText);
        std::printf("Ticked: %s %s\n", AText.toUtf8().constData(), item->checkState() == Qt::Unchecked ? "off" : "on");
        return true;
      }
    }
    for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
      if (!tree->isVisible() || !tree->isEnabled()) continue;
      const QAbstractItemModel* model = tree->model();
      // The lines in the order they show, the expanded children after their parent.
      std::vector<QModelIndex> lines;
      for (int row = 0; row < model->rowCount(); ++row) lines.push_back(model->index(row, 0));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const QModelIndex line = lines[i];
        for (int column = 0; column < model->columnCount(); ++column) {
          const QModelIndex cell = model->index(line.row(), column, line.parent());
          if (tree->isColumnHidden(column) || !(model->flags(cell) & Qt::ItemIsUserCheckable) ||
              model->data(cell, Qt::DisplayRole).toString() != AText)
            continue;
          const QRect rect = tree->visualRect(cell);
          if (rect.isEmpty()) continue;
          ClickCheckIndicator(tree, rect, AText);
          std::printf("Ticked: %s %s\n", AText.toUtf8().constData(),
                      model->data(cell, Qt::CheckStateRole).toInt() == Qt::Unchecked ? "off" : "on");
          return true;
        }
        if (tree->isExpanded(line))
          for (int row = 0; row < model->rowCount(line); ++row) lines.push_back(model->index(row, 0, line));
      }
    }
  }
  return false;
}

// The first shown list line whose text is AText, clicked with the mouse (which selects it alone); false while
// there is none.
bool ClickListLine(const QString& AText) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
      if (!list->isVisible() || !list->isEnabled()) continue;
      for (QListWidgetItem* item : list->findItems(AText, Qt::MatchExactly)) {
        const QRect rect = list->visualItemRect(item);
        if (rect.isEmpty()) continue;
        // The list takes the keyboard's focus, as it does from a user's click.
        if (list->focusPolicy() & Qt::ClickFocus) list->setFocus(Qt::MouseFocusReason);
        ClickAt(list->viewport(), QPointF(rect.center()));
        return item->isSelected();
      }
    }
    // The lines of a list with columns: the text of the first column.
    for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
      if (!tree->isVisible() || !tree->isEnabled()) continue;
      for (QTreeWidgetItem* item : tree->findItems(AText, Qt::MatchExactly, 0)) {
        const QRect rect = tree->visualItemRect(item);
        if (rect.isEmpty()) continue;
        ClickAt(tree->viewport(), QPointF(rect.center()));
        return item->isSelected();
      }
    }
  }
  return false;
}

// The first shown line of an item view (list, tree, table) with a cell whose text is AText, clicked with the
// right mouse button where a user clicks it: the press and release, then the popup request the window
// system sends (later, so that a popup's own loop never runs inside the step); false while there is none.
bool RightClickViewLine(const QString& AText) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
      if (!view->isVisible() || !view->isEnabled() || !view->model()) continue;
      const QAbstractItemModel* model = view->model();
      const QModelIndexList found = model->match(model->index(0, 0, view->rootIndex()), Qt::DisplayRole, AText, 1,
                                                 Qt::MatchExactly | Qt::MatchRecursive);
      if (found.isEmpty()) continue;
      const QRect rect = view->visualRect(found.first());
      if (rect.isEmpty()) continue;
      QWidget* viewport = view->viewport();
      const QPoint at = rect.center();
      ClickAt(viewport, QPointF(at), Qt::RightButton);
      QPointer<QWidget> target = viewport;
      QTimer::singleShot(0, viewport, [target, at] {
        if (!target) return;
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &request);
      });
      return true;
    }
  }
  return false;
}

// Clicks the tab of that caption (accelerator left out) in a shown page control, as a user does; true once
// the page shows.
bool ClickTab(const QString& ACaption) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
      if (!bar->isVisible() || !bar->isEnabled()) continue;
      for (int i = 0; i < bar->count(); ++i) {
        if (QString(bar->tabText(i)).remove(QLatin1Char('&')) != ACaption || !bar->isTabVisible(i)) continue;
        const QPointF at(bar->tabRect(i).center());
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
        return bar->currentIndex() == i;
      }
    }
  }
  return false;
}

// The picture of the main window's active view (its largest OpenGL widget); null without one.
QWidget* ActiveViewPlot(QMainWindow& AMain) {
  auto* area = AMain.findChild<QMdiArea*>();
  QMdiSubWindow* window = area ? area->activeSubWindow() : nullptr;
  if (!window) return nullptr;
  QWidget* plot = nullptr;
  for (QOpenGLWidget* widget : window->findChildren<QOpenGLWidget*>())
    if (widget->isVisible() && (!plot || widget->width() * widget->height() > plot->width() * plot->height()))
      plot = widget;
  return plot;
}

// The point at the fractions "FX FY" of the widget's width and height.
bool PointIn(const QWidget& AWidget, const std::string& AText, QPoint& APoint) {
  std::istringstream in(AText);
  double x = 0, y = 0;
  if (!(in >> x >> y) || x < 0 || x > 1 || y < 0 || y > 1) return false;
  APoint = QPoint(static_cast<int>(x * AWidget.width()), static_cast<int>(y * AWidget.height()));
  return true;
}

// The number of the node the view's tools pick at APoint of its picture (the widget's own coordinates), or -1.
std::int32_t NodePickedAt(TPlot& APlot, QPoint APoint) {
  TRenderer_Abstract* renderer = APlot.Renderer();
  if (!renderer) return -1;
  const qreal ratio = APlot.devicePixelRatioF();
  const std::unique_ptr<TPlotRecList> records = renderer->PlotRecsAt(static_cast<std::int32_t>(APoint.x() * ratio),
                                                                     static_cast<std::int32_t>(APoint.y() * ratio), 1);
  const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(records ? FindFirstModelPlotRec(records.get()) : nullptr);
  return node && node->Node() ? node->Node().ID() : -1;
}

// The pixel nearest AAround (at most 60 pixels away, ring after ring) where the tools pick a node, and its number.
bool NodePixelNear(TPlot& APlot, QPoint AAround, QPoint& APoint, std::int32_t& ANode) {
  constexpr int kReach = 60;
  for (int ring = 0; ring <= kReach; ++ring)
    for (int dy = -ring; dy <= ring; ++dy)
      for (int dx = -ring; dx <= ring; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        const QPoint at = AAround + QPoint(dx, dy);
        if (at.x() < 0 || at.y() < 0 || at.x() >= APlot.width() || at.y() >= APlot.height()) continue;
        if (const std::int32_t node = NodePickedAt(APlot, at); node >= 0) {
          APoint = at;
          ANode = node;
          return true;
        }
      }
  return false;
}

QMainWindow* MainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->isVisible() && main->findChild<QMdiArea*>())
      return main;
  return nullptr;
}

QString PlainCaption(QString AText) {
  AText.remove(QLatin1Char('&'));
  return AText.trimmed();
}

void PrintMenus(const QList<QAction*>& AActions, const QString& APrefix) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString path =
        APrefix.isEmpty() ? PlainCaption(action->text()) : APrefix + " > " + PlainCaption(action->text());
    if (QMenu* menu = action->menu()) {
      // A menu fills itself as it is about to show.
      Q_EMIT menu->aboutToShow();
      PrintMenus(menu->actions(), path);
    } else std::printf("Menu: %s%s\n", path.toUtf8().constData(), action->isEnabled() ? "" : " (disabled)");
  }
}

// The enabled entry at the caption path, through the menus; null while there is none.
QAction* MenuAction(const QList<QAction*>& AActions, const QStringList& APath) {
  if (APath.isEmpty()) return nullptr;
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible() || PlainCaption(action->text()) != APath.front()) continue;
    if (APath.size() == 1) return action->isEnabled() && !action->menu() ? action : nullptr;
    if (QMenu* menu = action->menu()) {
      Q_EMIT menu->aboutToShow();
      if (QAction* found = MenuAction(menu->actions(), APath.mid(1))) return found;
    }
  }
  return nullptr;
}

QString WithoutAccelerator(QString AText) { return AText.remove(QLatin1Char('&')); }

// A shown widget of the kind whose text (without "&") is the one given.
template <typename T>
T* ShownWithText(const QString& AText) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    for (T* widget : window->findChildren<T*>())
      if (widget->isVisible() && widget->isEnabled() && WithoutAccelerator(widget->text()) == AText) return widget;
  }
  return nullptr;
}

QString IconKind(const QMdiSubWindow& AWindow) {
  const QIcon icon = AWindow.windowIcon();
  if (icon.isNull()) return QStringLiteral("none");
  const QIcon program = QApplication::windowIcon();
  if (!program.isNull() && icon.cacheKey() == program.cacheKey()) return QStringLiteral("program");
  return QStringLiteral("other");
}

// Does the step when it can be done now; false to try again later.
// Raises an exception whenever its widget is painted, as a fault in a widget's drawing would.
class TFailingPaint : public QObject {
public:
  explicit TFailingPaint(QWidget* AWidget) : QObject(AWidget), FWidget(AWidget) { AWidget->installEventFilter(this); }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FWidget && AEvent->type() == QEvent::Paint) {
      std::printf("Paint failed: %s\n", FWidget->objectName().toUtf8().constData());
      std::fflush(stdout);
      throw std::runtime_error("List index out of bounds (5)");
    }
    return QObject::eventFilter(AWatched, AEvent);
  }

private:
  QWidget* FWidget;
};

// The walk's items: what a user can choose in the main window now, each as the script's steps that choose it.
// Left out: what ends the walk's session (closing the project, its window or the program) and what hands the user
// to another program (the web pages).
bool LeftOutOfWalks(const QAction& AAction, const QString& APath) {
  static const QStringList ending = {QStringLiteral("File > Exit"), QStringLiteral("File > Close active project"),
                                     QStringLiteral("File > Close all projects"),
                                     QStringLiteral("Window > Close window")};
  return ending.contains(APath) || AAction.objectName() == QLatin1String("MnuInstructionMovies") ||
         AAction.objectName() == QLatin1String("MnuRequestSupport") ||
         AAction.objectName() == QLatin1String("MnuVisitWebsite");
}

void CollectMenuItems(const QList<QAction*>& AActions, const QString& APrefix, std::vector<std::string>& AItems) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString path =
        APrefix.isEmpty() ? PlainCaption(action->text()) : APrefix + " > " + PlainCaption(action->text());
    if (QMenu* menu = action->menu()) {
      Q_EMIT menu->aboutToShow();
      CollectMenuItems(menu->actions(), path, AItems);
    } else if (action->isEnabled() && !LeftOutOfWalks(*action, path)) {
      AItems.push_back("menu " + path.toStdString());
    }
  }
}

// A walk's steps as one text, " ; " between them (a setup, an item), and back.
std::string JoinedSteps(const std::vector<std::string>& ASteps) {
  std::string joined;
  for (const std::string& step : ASteps) joined += (joined.empty() ? "" : " ; ") + step;
  return joined;
}

std::vector<std::string> SplitSteps(const std::string& AText) {
  std::vector<std::string> steps;
  for (std::size_t from = 0; from < AText.size();) {
    const std::size_t at = AText.find(" ; ", from);
    const std::string step = AText.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!step.empty()) steps.push_back(step);
    if (at == std::string::npos) break;
    from = at + 3;
  }
  return steps;
}

// The per-item steps of a walk: the item chosen, the dialog it brought (if any) met past it by the route, the
// session made whole again ("past-dialog ... || ITEM" names the item).
void InsertWalk(TScript& AScript, const std::vector<std::vector<std::string>>& AItems, const std::string& ARest,
                const std::vector<std::string>& AThen = {}) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& item : AItems) {
    for (const std::string& step : item) lines.push_back(step.starts_with("soon ") ? step : "try " + step);
    lines.push_back("past-dialog " + ARest + " || " + JoinedSteps(item));
  }
  lines.insert(lines.end(), AThen.begin(), AThen.end());
  AScript.Lines.insert(AScript.Lines.begin() + static_cast<std::ptrdiff_t>(AScript.Next) + 1, lines.begin(),
                       lines.end());
}

// The project file, the route and the setup steps of "walk PROJECT | ROUTE [| SETUP]" (an item named after
// " || " left out).
bool WalkArguments(const std::string& ARest, std::string& AProject, std::string& ARoute,
                   std::string* ASetup = nullptr) {
  const std::string rest = ARest.substr(0, ARest.find(" || "));
  const std::size_t bar = rest.find(" | ");
  if (bar == std::string::npos) return false;
  AProject = rest.substr(0, bar);
  ARoute = rest.substr(bar + 3);
  const std::size_t second = ARoute.find(" | ");
  if (ASetup) *ASetup = second == std::string::npos ? std::string() : ARoute.substr(second + 3);
  if (second != std::string::npos) ARoute.resize(second);
  return true;
}

// The windows shown beside the main window that a user works in (the curves manager, the model explorer, a
// cut's dialog): not its menus, tips and modal windows.
std::vector<QWidget*> ShownToolWindows(const QWidget& AMain) {
  std::vector<QWidget*> tools;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != &AMain && window->isVisible() && !qobject_cast<QMenu*>(window) &&
        window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup &&
        window->windowModality() == Qt::NonModal &&
        !(qobject_cast<QDialog*>(window) && static_cast<QDialog*>(window)->isModal()))
      tools.push_back(window);
  return tools;
}

// The kind of window a walk goes through: the tool window it began with, else the active view's class and the
// class of its data.
std::string WalkKindOf(const QMainWindow& AMain, const std::vector<QPointer<QWidget>>& ATools) {
  for (const QPointer<QWidget>& tool : ATools)
    if (tool) return std::string(tool->metaObject()->className()) + " " + tool->objectName().toStdString();
  auto* area = AMain.findChild<QMdiArea*>();
  QMdiSubWindow* window = area ? area->activeSubWindow() : nullptr;
  QWidget* view = window ? window->widget() : nullptr;
  if (!view) return "none";
  std::string kind = typeid(*view).name();
  if (auto* base = dynamic_cast<TFrmMDIViewBase*>(view); base && base->GetVisualizationData())
    kind += std::string(" ") + typeid(*base->GetVisualizationData()).name();
  return kind;
}

// What a walk notes of an item once walked, so that a later walk of the run does not choose it again: an item
// that brought a modal window of the main window alone (open, settings, about), or a menu item that brought
// none, under its steps alone (the menus of every view); anything else under the kind of window it was walked
// over as well, since it may bring that window's own dialog there.
std::string WalkedKey(const TScript& AScript, const std::string& AItem, bool AOverAnyWindow) {
  return (AOverAnyWindow ? std::string("any") : AScript.WalkKind) + "\t" + AItem;
}

bool WalkedBefore(const TScript& AScript, const std::vector<std::string>& AItem) {
  const std::string item = JoinedSteps(AItem);
  return AScript.WalkDone.contains(WalkedKey(AScript, item, false)) ||
         AScript.WalkDone.contains(WalkedKey(AScript, item, true));
}

void NoteWalked(TScript& AScript, const std::string& AItem) {
  const bool overAny = !AScript.MetOwnDialog && (AScript.MetDialog || AItem.starts_with("menu "));
  AScript.WalkDone.insert(WalkedKey(AScript, AItem, overAny));
}

// The walk's session: the main window's view windows (in the order they were made, the one worked in last) and
// the tool windows shown.
void NoteWalkHome(TScript& AScript, TZirVstMainForm& AForm) {
  QMdiArea* area = AForm.MdiArea();
  AScript.WalkHome.clear();
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) AScript.WalkHome.emplace_back(window);
  if (QMdiSubWindow* active = area->activeSubWindow()) {
    std::erase(AScript.WalkHome, QPointer<QMdiSubWindow>(active));
    AScript.WalkHome.emplace_back(active);
  }
  AScript.WalkHomeCount = AScript.WalkHome.size();
  AScript.WalkTools.clear();
  for (QWidget* tool : ShownToolWindows(AForm)) AScript.WalkTools.emplace_back(tool);
  AScript.WalkToolsCount = AScript.WalkTools.size();
}

// Closes AView later, once: it may ask whether to keep its changes, in a box whose loop must not run inside a step.
void CloseViewLater(TZirVstMainForm& AForm, QMdiSubWindow& AView) {
  if (AView.property("qvxWalkCloses").toBool()) return;
  AView.setProperty("qvxWalkCloses", true);
  QMdiSubWindow* view = &AView;
  TZirVstMainForm* form = &AForm;
  QTimer::singleShot(0, view, [form, view] { form->CloseView(view); });
}

// Closes the box shown half a second later, once, as by Escape: one that the walk's own closes bring (a chart
// asking to save its changes).
void CloseBoxLater(QWidget& AModal) {
  if (AModal.property("qvxWalkCloses").toBool()) return;
  AModal.setProperty("qvxWalkCloses", true);
  QPointer<QWidget> box = &AModal;
  QTimer::singleShot(500, &AModal, [box] {
    if (!box || !box->isVisible()) return;
    std::printf("Closed: %s \"%s\"\n", box->metaObject()->className(), box->windowTitle().toUtf8().constData());
    std::fflush(stdout);
    if (auto* dialog = qobject_cast<QDialog*>(box.data())) dialog->reject();
    else box->close();
  });
}

// Whether the project's first view alone is shown, the one worked in; else the other windows are asked to close
// (or the first view is made the active one) and it is to be asked again.
bool WalkBaseReached(TZirVstMainForm& AForm) {
  bool closing = false;
  for (QWidget* tool : ShownToolWindows(AForm)) {
    QTimer::singleShot(0, tool, [tool] { tool->close(); });
    closing = true;
  }
  const QList<QMdiSubWindow*> views = AForm.MdiArea()->subWindowList(QMdiArea::CreationOrder);
  for (qsizetype i = 1; i < views.size(); ++i) {
    CloseViewLater(AForm, *views[i]);
    closing = true;
  }
  if (closing || views.isEmpty()) return false;
  if (AForm.MdiArea()->activeSubWindow() != views.front()) {
    AForm.MdiArea()->setActiveSubWindow(views.front());
    return false;
  }
  return true;
}

// The buttons a tool window offers, each as the steps that press it (the page it is on shown first).
void CollectToolWindowItems(QWidget& AWindow, std::vector<std::vector<std::string>>& AItems) {
  std::set<QAbstractButton*> onPages;
  for (QTabWidget* tabs : AWindow.findChildren<QTabWidget*>()) {
    if (!tabs->isVisible()) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      const std::string tab = WithoutAccelerator(tabs->tabText(i)).toStdString();
      for (QPushButton* button : page->findChildren<QPushButton*>()) {
        onPages.insert(button);
        if (!tabs->isTabEnabled(i) || !button->isEnabled() || !button->isVisibleTo(page)) continue;
        AItems.push_back({"tab " + tab, "press " + WithoutAccelerator(button->text()).toStdString()});
      }
    }
  }
  for (QPushButton* button : AWindow.findChildren<QPushButton*>())
    if (!onPages.contains(button) && button->isVisible() && button->isEnabled() && !button->text().isEmpty())
      AItems.push_back({"press " + WithoutAccelerator(button->text()).toStdString()});
}

// The shown table of a view window (a table view's grid), or null.
QTableView* ShownTable(QMdiSubWindow& AWindow) {
  for (QTableView* table : AWindow.findChildren<QTableView*>())
    if (table->isVisible() && table->model() && table->model()->rowCount() > 0 && table->model()->columnCount() > 0)
      return table;
  return nullptr;
}

// The steps that open the popups of the active view (its picture's, its table's) and of the tool windows'
// lists (their first lines').
std::vector<std::string> PopupOpeners(QMainWindow& AMain, const std::vector<QPointer<QWidget>>& ATools) {
  std::vector<std::string> openers;
  auto* area = AMain.findChild<QMdiArea*>();
  QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
  if (ATools.empty() && ActiveViewPlot(AMain)) openers.push_back("view-popup 0.5 0.5");
  if (ATools.empty() && active && ShownTable(*active)) openers.push_back("grid-popup");
  for (const QPointer<QWidget>& tool : ATools) {
    if (!tool) continue;
    for (QAbstractItemView* list : tool->findChildren<QAbstractItemView*>()) {
      const QAbstractItemModel* model = list->model();
      if (list->isVisible() && model && model->rowCount() > 0 && !list->objectName().isEmpty())
        openers.push_back("list-popup " + list->objectName().toStdString());
    }
  }
  return openers;
}

// The entries of a popup (its submenus' as paths "A > B") that can be chosen.
void CollectPopupEntries(const QList<QAction*>& AActions, const QString& APrefix, QStringList& AEntries) {
  for (QAction* action : AActions) {
    if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
    const QString path =
        APrefix.isEmpty() ? PlainCaption(action->text()) : APrefix + " > " + PlainCaption(action->text());
    if (QMenu* menu = action->menu()) {
      Q_EMIT menu->aboutToShow();
      CollectPopupEntries(menu->actions(), path, AEntries);
    } else if (!path.isEmpty()) {
      AEntries << path;
    }
  }
}

// The modal window shown, else the popup menu shown (which runs a loop of its own, or holds the mouse and keys as
// a modal window does); null when neither is.
QWidget* ShownModalOrPopup() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activePopupWidget();
}

bool IsModalOrPopup(const QWidget& AWindow) {
  return AWindow.isWindow() && (AWindow.windowModality() != Qt::NonModal || AWindow.windowType() == Qt::Popup);
}

void CloseShownModals() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && IsModalOrPopup(*window)) {
      std::printf("Closed: %s \"%s\"\n", window->metaObject()->className(), window->windowTitle().toUtf8().constData());
      if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
      else window->close();
    }
  std::fflush(stdout);
}

bool TryStep(TScript& AScript, const std::string& ALine) {
  std::istringstream words(ALine);
  std::string verb;
  words >> verb;
  std::string rest;
  std::getline(words >> std::ws, rest);
  if (verb == "window") {
    const QWidget* window = ShownWindow(QString::fromStdString(rest));
    return window && AScript.PaintedWindows.Painted(window);
  }
  if (verb == "dismiss") {
    // The first of the captions that a button of the modal window shown has is clicked, once.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return true;
    if (modal == AScript.Answered) return false;
    std::istringstream captions(rest);
    for (std::string caption; captions >> caption;)
      for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
        if (button->isVisible() && PlainCaption(button->text()) == QString::fromStdString(caption)) {
          auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
          std::printf("Dismissed: %s (%s)\n", (label ? label->text() : modal->windowTitle()).toUtf8().constData(),
                      caption.c_str());
          AScript.Answered = modal;
          QTimer::singleShot(0, button, [button] { button->click(); });
          return true;
        }
    return true;
  }
  if (verb == "no-modal") return QApplication::activeModalWidget() == nullptr;
  if (verb == "close-view") {
    QMainWindow* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    for (QMdiSubWindow* window : main->findChild<QMdiArea*>()->subWindowList())
      if (window->windowTitle().contains(QString::fromStdString(rest))) {
        QTimer::singleShot(0, window, [window] { window->close(); });
        return true;
      }
    return false;
  }
  if (verb == "lines") {
    const QString name = QString::fromStdString(rest);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (QTreeWidget* tree : window->findChildren<QTreeWidget*>(name)) {
        if (!tree->isVisible()) continue;
        int column = 0;
        while (column < tree->columnCount() - 1 && tree->isColumnHidden(column)) ++column;
        std::function<void(QTreeWidgetItem*, int)> print = [&](QTreeWidgetItem* AItem, int ADepth) {
          std::printf("Line: %s%s [%s]%s\n", std::string(static_cast<std::size_t>(ADepth) * 2, ' ').c_str(),
                      AItem->text(column).toUtf8().constData(), CheckMark(AItem->checkState(column)),
                      (AItem->flags() & Qt::ItemIsEnabled) ? "" : " (grey)");
          for (int i = 0; i < AItem->childCount(); ++i) print(AItem->child(i), ADepth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i) print(tree->topLevelItem(i), 0);
        // Whether the lines shown fit their column (a text cut shows "…" on the screen).
        const QAbstractItemView& view = *tree;
        std::printf("Lines: %s\n", tree->columnWidth(column) < view.sizeHintForColumn(column) ? "cut" : "whole");
        std::fflush(stdout);
        return true;
      }
      // A tree over a model of its own (the model explorer): its top lines, of the active view's when in a view.
      for (QTreeView* tree : window->findChildren<QTreeView*>(name)) {
        if (!tree->isVisible() || qobject_cast<QTreeWidget*>(tree) || !tree->model()) continue;
        QWidget* tab = tree->parentWidget();
        while (tab && !qobject_cast<QMdiSubWindow*>(tab)) tab = tab->parentWidget();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(tab);
            sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
          continue;
        const QAbstractItemModel& model = *tree->model();
        for (int row = 0; row < model.rowCount(); ++row) {
          const QVariant state = model.data(model.index(row, 0), Qt::CheckStateRole);
          std::printf("Line: %s [%s]\n",
                      model.data(model.index(row, 0), Qt::DisplayRole).toString().toUtf8().constData(),
                      state.isValid() ? CheckMark(static_cast<Qt::CheckState>(state.toInt())) : "no box");
        }
        std::fflush(stdout);
        return true;
      }
    }
    return false;
  }
  if (verb == "expand-line") {
    // As a click on the line's arrow: its children show (also in a modal window).
    const QString text = QString::fromStdString(rest);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
        if (!tree->isVisible()) continue;
        for (int c = 0; c < tree->columnCount(); ++c)
          for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, c))
            if (item->childCount() > 0) {
              tree->expandItem(item);
              return true;
            }
      }
    }
    return false;
  }
  if (verb == "paint-fault") {
    const QString name = QString::fromStdString(rest);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (QWidget* widget : window->findChildren<QWidget*>(name))
        if (widget->isVisible()) {
          new TFailingPaint(widget);
          widget->update();
          return true;
        }
    }
    return false;
  }
  if (verb == "grab") {
    const std::size_t blank = rest.find(' ');
    QWidget* window = ShownWindow(QString::fromStdString(rest.substr(0, blank)));
    if (!window || blank == std::string::npos) return false;
    QCoreApplication::processEvents();
    return window->grab().save(QString::fromStdString(rest.substr(blank + 1)));
  }
  if (verb == "grab-screen") {
    QScreen* screen = QGuiApplication::primaryScreen();
    QCoreApplication::processEvents();
    return screen && screen->grabWindow(0).save(QString::fromStdString(rest));
  }
  if (verb == "click") {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == QString::fromStdString(rest) && label->parentWidget()) {
          // Later: the click may open a modal window, whose loop must not run inside this step.
          QWidget* item = label->parentWidget();
          QTimer::singleShot(0, item, [item] { Click(item); });
          return true;
        }
    }
    return false;
  }
  if (verb == "select-file") {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog || !dialog->isVisible()) return false;
    // The name typed into the file-name box; the dialog stays open.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return false;
    name->setText(QString::fromStdString(rest));
    return true;
  }
  if (verb == "tick") return TickTreeLine(QString::fromStdString(rest));
  if (verb == "pick-line") return ClickListLine(QString::fromStdString(rest));
  if (verb == "line-popup") return RightClickViewLine(QString::fromStdString(rest));
  if (verb == "tab") return ClickTab(QString::fromStdString(rest));
  if (verb == "open-file") {
    auto* dialog = qobject_cast<QFileDialog*>(ActiveProjectOpenDialog());
    if (!dialog || !dialog->isVisible()) return false;
    // As a user does: the name typed into the file-name box, then "Open".
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!name || !open) return false;
    name->setText(QString::fromStdString(rest));
    if (!open->isEnabled()) return false;
    QTimer::singleShot(0, open, [open] { open->click(); });
    return true;
  }
  if (verb == "menu" && rest.find(" > ") == std::string::npos) {
    // An entry named alone, in any menu: the menus' items belong to their menus, which need not be children of
    // a window. (A path "Menu > Entry" goes through the main window's menu bar, below.)
    for (QWidget* widget : QApplication::allWidgets()) {
      for (QAction* action : widget->actions())
        if (action->isEnabled() && WithoutAccelerator(action->text()) == QString::fromStdString(rest)) {
          // Later: the item may open a modal window.
          QTimer::singleShot(0, action, [action] { action->trigger(); });
          return true;
        }
    }
    return false;
  }
  if (verb == "check") {
    const std::size_t blank = rest.rfind(' ');
    if (blank == std::string::npos) return false;
    QCheckBox* box = ShownWithText<QCheckBox>(QString::fromStdString(rest.substr(0, blank)));
    if (!box) return false;
    box->setChecked(rest.substr(blank + 1) == "on");
    return true;
  }
  if (verb == "spin") {
    QWidget* dialog = QApplication::activeModalWidget();
    auto* spin = dialog ? dialog->findChild<QSpinBox*>() : nullptr;
    if (!spin) return false;
    spin->setValue(std::atoi(rest.c_str()));
    return true;
  }
  if (verb == "press") {
    QPushButton* button = ShownWithText<QPushButton>(QString::fromStdString(rest));
    if (!button) return false;
    QTimer::singleShot(0, button, [button] { button->click(); });
    return true;
  }
  if (verb == "wait-file") {
    std::error_code error;
    return std::filesystem::exists(rest, error);
  }
  if (verb == "frame") return AScript.FramePainted;
  if (verb == "pause")
    return std::chrono::steady_clock::now() - AScript.StepStarted >= std::chrono::milliseconds(std::atoi(rest.c_str()));
  if (verb == "list") {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible())
        std::printf("Window: %s (%s) \"%s\"\n", window->objectName().toUtf8().constData(),
                    window->metaObject()->className(), window->windowTitle().toUtf8().constData());
    // A message's text and buttons.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* label = window->isVisible() ? window->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr) {
        std::printf("Message: %s\n", label->text().toUtf8().constData());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
          if (button->isVisible()) std::printf("Button: %s\n", button->text().toUtf8().constData());
      }
    return true;
  }
  if (verb == "menus") {
    QMainWindow* main = MainWindow();
    if (!main) return false;
    PrintMenus(main->menuBar()->actions(), {});
    return true;
  }
  if (verb == "menu" || verb == "menu-over-modal" || verb == "menu-on") {
    // "menu-on": a ticked entry chosen only when it is not ticked yet (a walk's setup, made again, leaves it on).
    // "menu-over-modal": past the modal window shown, as the accessibility bridge, a remote script or a posted
    // event reaches an entry that the modal window keeps from the mouse and the keys (it runs inside its loop).
    QMainWindow* main = MainWindow();
    // (Past a popup menu too, which holds the mouse and the keys as a modal window does.)
    const bool overModal = verb == "menu-over-modal";
    if (!main || (QApplication::activeModalWidget() != nullptr) != overModal) {
      if (!overModal || !QApplication::activePopupWidget()) return false;
    }
    QStringList path;
    for (const QString& caption : QString::fromStdString(rest).split(QStringLiteral(" > "))) path << caption.trimmed();
    QAction* action = MenuAction(main->menuBar()->actions(), path);
    if (!action) return false;
    if (verb == "menu-on" && action->isCheckable() && action->isChecked()) return true;
    // Later: the entry may open a modal window, whose loop must not run inside this step.
    QTimer::singleShot(0, action, [action] { action->trigger(); });
    return true;
  }
  if (verb == "button") {
    QMainWindow* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    const QString name = QString::fromStdString(rest);
    if (auto* button = main->findChild<QAbstractButton*>(name); button && button->isVisible() && button->isEnabled()) {
      QTimer::singleShot(0, button, [button] { button->click(); });
      return true;
    }
    if (auto* action = main->findChild<QAction*>(name); action && action->isEnabled()) {
      QTimer::singleShot(0, action, [action] { action->trigger(); });
      return true;
    }
    return false;
  }
  if (verb == "answer") {
    QWidget* modal = QApplication::activeModalWidget();
    // A window answered before may still be on its way out.
    if (!modal || modal == AScript.Answered) return false;
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
      if (button->isVisible() && PlainCaption(button->text()) == QString::fromStdString(rest)) {
        std::printf("Asked: %s\n",
                    modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                        ? modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().toUtf8().constData()
                        : modal->windowTitle().toUtf8().constData());
        // A report's own message (the error report's), one line.
        if (auto* message = modal->findChild<QLabel*>(QStringLiteral("lbMessage")))
          std::printf("Message: %s\n", message->text().simplified().toUtf8().constData());
        AScript.Answered = modal;
        QTimer::singleShot(0, button, [button] { button->click(); });
        return true;
      }
    return false;
  }
  if (verb == "gone") {
    const QString name = QString::fromStdString(rest);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() &&
          (window->objectName() == name || window->metaObject()->className() == name || window->windowTitle() == name))
        return false;
    return true;
  }
  if (verb == "view-caption") {
    QMainWindow* main = MainWindow();
    if (!main) return false;
    for (QMdiSubWindow* window : main->findChild<QMdiArea*>()->subWindowList())
      if (window->windowTitle().contains(QString::fromStdString(rest))) return true;
    return false;
  }
  if (verb == "form-command") {
    auto* form = dynamic_cast<TZirVstMainForm*>(MainWindow());
    if (!form || QApplication::activeModalWidget()) return false;
    const std::string command = rest;
    // Later, as a menu entry: the command may open a modal window.
    QTimer::singleShot(0, form, [form, command] {
      const std::string answer = form->HandleCommand(command);
      std::printf("Command: %s -> %s\n", command.c_str(), answer.c_str());
      std::fflush(stdout);
    });
    return true;
  }
  if (verb == "activate") {
    QMainWindow* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    auto* area = main->findChild<QMdiArea*>();
    for (QMdiSubWindow* window : area->subWindowList())
      if (window->windowTitle().contains(QString::fromStdString(rest))) {
        QTimer::singleShot(0, window, [area, window] { area->setActiveSubWindow(window); });
        return true;
      }
    return false;
  }
  if (verb == "activate-window") {
    QWidget* window = ShownWindow(QString::fromStdString(rest));
    if (!window) return false;
    window->activateWindow();
    QCoreApplication::processEvents();
    return QApplication::activeWindow() == window;
  }
  if (verb == "view-places") {
    QMainWindow* main = MainWindow();
    QMdiArea* area = main ? main->findChild<QMdiArea*>() : nullptr;
    if (!area) return false;
    QCoreApplication::processEvents();
    const QSize room = area->viewport()->size();
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
      const QRect place = window->geometry();
      std::printf("Place: %s | %dx%d%+d%+d in %dx%d\n", window->windowTitle().toUtf8().constData(), place.width(),
                  place.height(), place.x(), place.y(), room.width(), room.height());
    }
    return true;
  }
  if (verb == "views" || verb == "views-count") {
    QMainWindow* main = MainWindow();
    if (!main) return false;
    QMdiArea* area = main->findChild<QMdiArea*>();
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (verb == "views-count") return windows.size() == std::atoi(rest.c_str());
    for (QMdiSubWindow* window : windows)
      std::printf("View: %s | maximized=%d tabbed=%d icon=%s\n", window->windowTitle().toUtf8().constData(),
                  window->isMaximized() ? 1 : 0, area->viewMode() == QMdiArea::TabbedView ? 1 : 0,
                  IconKind(*window).toUtf8().constData());
    return true;
  }
  if (verb == "view-click" || verb == "view-popup" || verb == "view-click-node" || verb == "view-popup-node") {
    QMainWindow* main = MainWindow();
    QWidget* plot = main && !QApplication::activeModalWidget() ? ActiveViewPlot(*main) : nullptr;
    QPoint at;
    if (!plot || !PointIn(*plot, rest, at)) return false;
    if (verb.ends_with("-node")) {
      // The node nearest the point, as the view draws it now.
      auto* view = dynamic_cast<TPlot*>(plot);
      std::int32_t node = -1;
      if (!view || !NodePixelNear(*view, at, at, node)) return false;
      std::printf("Picked: node %d\n", node);
      std::fflush(stdout);
    }
    const QPoint global = plot->mapToGlobal(at);
    QPointer<QWidget> target = plot;
    if (verb == "view-click" || verb == "view-click-node") {
      QTimer::singleShot(0, plot, [target, at] {
        if (target) ClickAt(target, QPointF(at));
      });
    } else {
      // As a right click: the press and release, then the context-menu event Qt sends after them.
      QTimer::singleShot(0, plot, [target, at, global] {
        if (!target) return;
        ClickAt(target, QPointF(at), Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
        if (target) QCoreApplication::sendEvent(target, &menu);
      });
    }
    return true;
  }
  if (verb == "view-drag") {
    // A left drag in the picture: the press, moves on the way in ten steps, the release.
    QMainWindow* main = MainWindow();
    QWidget* plot = main && !QApplication::activeModalWidget() ? ActiveViewPlot(*main) : nullptr;
    std::istringstream in(rest);
    std::string fromX, fromY, toX, toY;
    QPoint from, to;
    if (!plot || !(in >> fromX >> fromY >> toX >> toY) || !PointIn(*plot, fromX + " " + fromY, from) ||
        !PointIn(*plot, toX + " " + toY, to))
      return false;
    QPointer<QWidget> target = plot;
    QTimer::singleShot(0, plot, [target, from, to] {
      const auto send = [&target](QEvent::Type AType, QPoint AAt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
        if (!target) return;
        QMouseEvent event(AType, AAt, target->mapToGlobal(AAt), AButton, AHeld, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
      };
      send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      constexpr int kSteps = 10;
      for (int i = 1; i <= kSteps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::NoButton, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    });
    return true;
  }
  if (verb == "tool") {
    // A tool button of the main window's tool bars whose hint begins with the line TEXT, clicked.
    QMainWindow* main = MainWindow();
    if (!main || QApplication::activeModalWidget()) return false;
    for (QToolBar* bar : main->findChildren<QToolBar*>()) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions()) {
        const QString first = action->text().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!action->isVisible() || !action->isEnabled() || !button ||
            PlainCaption(first) != QString::fromStdString(rest))
          continue;
        QTimer::singleShot(0, button, [button] { Click(button); });
        return true;
      }
    }
    return false;
  }
  if (verb == "popup") {
    // The entry of a shown popup menu, chosen as a user does: the menu closes, then the entry runs. A caption
    // path ("Length > mm") goes through the popup's submenus.
    QStringList path;
    for (const QString& caption : QString::fromStdString(rest).split(QStringLiteral(" > "))) path << caption.trimmed();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible()) continue;
      if (QAction* action = MenuAction(menu->actions(), path)) {
        // Later, the menu closed first as a user's click closes it: the entry may open a modal window, and a popup
        // that runs a loop of its own (a table's) frees its entries once that loop has returned.
        QPointer<QAction> entry = action;
        QTimer::singleShot(0, menu, [menu, entry] {
          menu->hide();
          if (entry) entry->trigger();
        });
        return true;
      }
    }
    return false;
  }
  if (verb == "popup-items") {
    // The entries of the shown popup menu, one a line (to write a script).
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible()) continue;
      for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
          std::printf("Popup: %s%s\n", PlainCaption(action->text()).toUtf8().constData(),
                      action->isEnabled() ? "" : " (disabled)");
      return true;
    }
    return false;
  }
  if (verb == "resize") {
    const std::size_t blank = rest.rfind(' ');
    QWidget* window = blank == std::string::npos ? nullptr : ShownWindow(QString::fromStdString(rest.substr(0, blank)));
    int width = 0, height = 0;
    if (!window || std::sscanf(rest.c_str() + blank + 1, "%dx%d", &width, &height) != 2) return false;
    window->resize(width, height);
    QCoreApplication::processEvents();
    return true;
  }
  if (verb == "placed") {
    QWidget* window = ShownWindow(QString::fromStdString(rest));
    if (!window || !window->screen()) return false;
    QCoreApplication::processEvents();
    const QRect frame = window->frameGeometry();
    const QRect area = window->screen()->availableGeometry();
    const QSize content = window->minimumSizeHint().expandedTo(window->sizeHint()).boundedTo(area.size());
    const bool whole =
        area.contains(frame) && window->width() >= content.width() && window->height() >= content.height();
    std::printf("Placed: %s %dx%d%+d%+d, content %dx%d, screen %dx%d%+d%+d: %s\n", rest.c_str(), frame.width(),
                frame.height(), frame.x(), frame.y(), content.width(), content.height(), area.width(), area.height(),
                area.x(), area.y(), whole ? "whole" : "NOT WHOLE");
    return true;
  }
  if (verb == "controls") {
    QMainWindow* main = MainWindow();
    if (!main) return false;
    for (QToolBar* bar : main->findChildren<QToolBar*>()) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions()) {
        QWidget* widget = bar->widgetForAction(action);
        if (!action->isVisible() || action->isSeparator()) continue;
        // A tool-bar widget (a button of its own) is named itself; an entry by its action.
        QString name = action->objectName();
        bool enabled = action->isEnabled();
        if (widget && !widget->objectName().isEmpty()) {
          name = widget->objectName();
          enabled = widget->isEnabled();
        }
        if (!name.isEmpty())
          std::printf("Control: %s %s\n", name.toUtf8().constData(), enabled ? "enabled" : "disabled");
      }
    }
    return true;
  }
  if (verb == "combo") {
    QMainWindow* main = MainWindow();
    auto* combo = main ? main->findChild<QComboBox*>(QString::fromStdString(rest)) : nullptr;
    if (!combo) return false;
    std::printf("Combo: %s: %s%s\n", rest.c_str(), combo->currentText().toUtf8().constData(),
                combo->isEnabled() ? "" : " (disabled)");
    const QColor grey = combo->palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < combo->count(); ++i) {
      const QVariant brush = combo->itemData(i, Qt::ForegroundRole);
      const bool isGrey = brush.canConvert<QBrush>() && brush.value<QBrush>().color() == grey;
      std::printf("Entry: %s%s\n", combo->itemText(i).toUtf8().constData(), isGrey ? " (grey)" : "");
    }
    return true;
  }
  if (verb == "grab-view") {
    QMainWindow* main = MainWindow();
    auto* plot = main ? qobject_cast<QOpenGLWidget*>(ActiveViewPlot(*main)) : nullptr;
    if (!plot || QApplication::activeModalWidget()) return false;
    // The frame the view shows, not one drawn for the picture.
    if (!plot->grabFramebuffer().save(QString::fromStdString(rest)))
      std::fprintf(stderr, "ResultViewer3D: the view's picture could not be written to %s\n", rest.c_str());
    return true;
  }
  if (verb == "screen-view") {
    QMainWindow* main = MainWindow();
    QWidget* plot = main ? ActiveViewPlot(*main) : nullptr;
    if (!plot || !main->screen() || QApplication::activeModalWidget()) return false;
    const QPoint at = plot->mapTo(main, QPoint(0, 0));
    const QPixmap shown = main->screen()->grabWindow(main->winId(), at.x(), at.y(), plot->width(), plot->height());
    if (!shown.save(QString::fromStdString(rest)))
      std::fprintf(stderr, "ResultViewer3D: the view's picture could not be written to %s\n", rest.c_str());
    return true;
  }
  if (verb == "command") {
    QMainWindow* main = MainWindow();
    QWidget* editor = main ? main->findChild<QWidget*>(QStringLiteral("CommandLineEditor")) : nullptr;
    auto* run = main ? main->findChild<QToolButton*>(QStringLiteral("btnRun")) : nullptr;
    if (!editor || !run || !editor->isVisible() || QApplication::activeModalWidget()) return false;
    const QString text = QString::fromStdString(rest);
    if (!QMetaObject::invokeMethod(editor, "setText", Q_ARG(QString, text)) &&
        !QMetaObject::invokeMethod(editor, "setPlainText", Q_ARG(QString, text)))
      return false;
    QTimer::singleShot(0, run, [run] { run->click(); });
    return true;
  }
  if (verb == "pick") {
    QMainWindow* main = MainWindow();
    const std::size_t blank = rest.find(' ');
    auto* combo = main && blank != std::string::npos
                      ? main->findChild<QComboBox*>(QString::fromStdString(rest.substr(0, blank)))
                      : nullptr;
    if (!combo || !combo->isEnabled() || QApplication::activeModalWidget()) return false;
    const QString text = QString::fromStdString(rest.substr(blank + 1));
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemText(i).startsWith(text)) {
        // Later: the choice may open a modal window.
        QTimer::singleShot(0, combo, [combo, i] {
          combo->setCurrentIndex(i);
          Q_EMIT combo->activated(i);
        });
        return true;
      }
    return false;
  }
  if (verb == "shortcuts") {
    QMainWindow* main = MainWindow();
    if (!main) return false;
    // As Qt's shortcut map decides it, with the focus where it is and on the menu bar (as the keyboard works
    // the bar).
    bool twice = false;
    for (QWidget* focus : {QApplication::focusWidget(), static_cast<QWidget*>(main->menuBar())})
      for (const auto& [keys, items] : KeysAnsweredTwice(main, focus)) {
        QStringList entries;
        for (QAction* item : items) entries << PlainCaption(item->text());
        twice = true;
        std::printf("Shortcut twice: %s: %s\n", keys.toString().toUtf8().constData(),
                    entries.join(QStringLiteral(" | ")).toUtf8().constData());
      }
    if (!twice) std::printf("Shortcuts: each bound once\n");
    return true;
  }
  if (verb == "key") {
    QMainWindow* main = MainWindow();
    const QKeySequence keys(QString::fromStdString(rest));
    if (!main || QApplication::activeModalWidget() || keys.isEmpty()) return false;
    const QKeyCombination combination = keys[0];
    // Where the keyboard's keys go: the focused part of the active window (a tool window's too).
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                      : main->focusWidget()       ? main->focusWidget()
                                                  : main;
    // Later, as a key press: the shortcut may open a modal window.
    QTimer::singleShot(0, target, [target, combination] {
      const auto timestamp = static_cast<ulong>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count());
      if (!qt_sendShortcutOverrideEvent(target, timestamp, static_cast<int>(combination.key()),
                                        combination.keyboardModifiers(), QString(), false, 1)) {
        std::printf("Key: no shortcut took %s\n", QKeySequence(combination).toString().toUtf8().constData());
        // Then the focused part has the key, and those around it when it leaves it.
        QPointer<QWidget> receiver = target;
        QKeyEvent press(QEvent::KeyPress, static_cast<int>(combination.key()), combination.keyboardModifiers());
        QCoreApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, static_cast<int>(combination.key()), combination.keyboardModifiers());
        if (receiver) QCoreApplication::sendEvent(receiver, &release);
      }
      std::fflush(stdout);
    });
    return true;
  }
  if (verb == "modal") {
    // A modal window (or a popup menu) is shown (its class and title printed).
    QWidget* modal = ShownModalOrPopup();
    if (!modal) return false;
    std::printf("Modal: %s \"%s\"\n", modal->metaObject()->className(), modal->windowTitle().toUtf8().constData());
    return true;
  }
  if (verb == "walk" || verb == "walk-start") {
    // "walk PROJECT | ROUTE [| SETUP]": from the project's first view alone (the other windows closed), the SETUP
    // steps make the windows walked; then ("walk-start") each item the main window's menus and tool bars offer,
    // each button of the tool windows shown, and each entry of the popups of the active view and of the tool
    // windows' lists is chosen in turn; a dialog it brings is met by ROUTE past it (see "past-dialog").
    auto* form = dynamic_cast<TZirVstMainForm*>(MainWindow());
    std::string project, route, setup;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // One that the closes of the windows left bring.
      if (verb == "walk") CloseBoxLater(*modal);
      return false;
    }
    if (!form || !WalkArguments(rest, project, route, &setup)) return false;
    if (verb == "walk" && !setup.empty()) {
      if (!WalkBaseReached(*form)) return false;
      std::vector<std::string> steps = SplitSteps(setup);
      steps.push_back("walk-start " + rest);
      AScript.Lines.insert(AScript.Lines.begin() + static_cast<std::ptrdiff_t>(AScript.Next) + 1, steps.begin(),
                           steps.end());
      return true;
    }
    AScript.WalkSetup = SplitSteps(setup);
    NoteWalkHome(AScript, *form);
    AScript.WalkKind = WalkKindOf(*form, AScript.WalkTools);
    // Over a tool window its own items; else the main window's, with its active view's.
    std::vector<std::vector<std::string>> items;
    for (const QPointer<QWidget>& tool : AScript.WalkTools)
      if (tool) CollectToolWindowItems(*tool, items);
    std::vector<std::string> menus;
    if (AScript.WalkTools.empty()) CollectMenuItems(form->menuBar()->actions(), {}, menus);
    for (const std::string& menu : menus) items.push_back({menu});
    std::set<QString> tools;
    for (QToolBar* bar : form->findChildren<QToolBar*>()) {
      if (!bar->isVisible() || !AScript.WalkTools.empty()) continue;
      for (QAction* action : bar->actions()) {
        const QString first = PlainCaption(action->text().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0));
        if (!action->isVisible() || !action->isEnabled() || !qobject_cast<QToolButton*>(bar->widgetForAction(action)) ||
            first.isEmpty() || !tools.insert(first).second)
          continue;
        items.push_back({"tool " + first.toStdString()});
      }
    }
    // Each popup, met as a dialog is (it runs a loop of its own, or stands over its window), then its entries.
    const std::vector<std::string> openers = PopupOpeners(*form, AScript.WalkTools);
    for (const std::string& opener : openers) items.push_back({opener});
    const std::size_t offered = items.size();
    std::erase_if(items, [&AScript](const std::vector<std::string>& AItem) { return WalkedBefore(AScript, AItem); });
    std::vector<std::string> popups;
    for (const std::string& opener : openers) {
      popups.push_back("try " + opener);
      popups.push_back("walk-popup " + rest + " || " + opener);
    }
    InsertWalk(AScript, items, rest, popups);
    std::printf("Walk: %zu items (%zu walked before)\n", items.size(), offered - items.size());
    return true;
  }
  if (verb == "walk-home") {
    // The windows the walk's setup made again: the session each item of the walk goes back to.
    auto* form = dynamic_cast<TZirVstMainForm*>(MainWindow());
    if (!form || QApplication::activeModalWidget()) return false;
    NoteWalkHome(AScript, *form);
    std::printf("Opened again\n");
    return true;
  }
  if (verb == "grid-popup") {
    // A right click on the first cell of the active view's table: its popup opens (later, so that the popup's own
    // loop never runs inside the step).
    QMainWindow* main = MainWindow();
    auto* area = main && !QApplication::activeModalWidget() ? main->findChild<QMdiArea*>() : nullptr;
    QTableView* grid = area && area->activeSubWindow() ? ShownTable(*area->activeSubWindow()) : nullptr;
    if (!grid) return false;
    const QModelIndex cell = grid->model()->index(0, std::min(1, grid->model()->columnCount() - 1));
    const QPoint at = grid->visualRect(cell).center();
    QPointer<QWidget> target = grid->viewport();
    // The press opens it (the release goes to the popup).
    QTimer::singleShot(0, target, [target, at] {
      if (!target) return;
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::RightButton,
                        Qt::RightButton, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &press);
    });
    return true;
  }
  if (verb == "list-popup") {
    // A right click on the first line of the shown list, tree or table of that object name, where a user clicks
    // it (later, so that a popup's own loop never runs inside the step).
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || QApplication::activeModalWidget()) continue;
      for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>(QString::fromStdString(rest))) {
        if (!list->isVisible() || !list->model() || list->model()->rowCount() == 0) continue;
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        QPointer<QWidget> target = list->viewport();
        QTimer::singleShot(0, target, [target, at] {
          if (!target) return;
          ClickAt(target, QPointF(at), Qt::RightButton);
          QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
          if (target) QCoreApplication::sendEvent(target, &request);
        });
        return true;
      }
    }
    return false;
  }
  if (verb == "walk-popup") {
    // "walk-popup PROJECT | ROUTE [| SETUP] || OPENER": the entries of the popup shown now (its submenus' too),
    // each chosen from the popup opened anew by the step OPENER.
    const std::size_t named = rest.find(" || ");
    if (named == std::string::npos) return false;
    const std::string opener = rest.substr(named + 4);
    QStringList entries;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible() || qobject_cast<QMenu*>(menu->parentWidget())) continue;
      CollectPopupEntries(menu->actions(), {}, entries);
      menu->hide();
    }
    if (entries.isEmpty()) {
      if (std::chrono::steady_clock::now() - AScript.StepStarted < std::chrono::seconds(1)) return false;
      std::printf("Walk: no popup (%s)\n", opener.c_str());
      return true;
    }
    std::vector<std::vector<std::string>> items;
    // (The popup opens once the opener's click has been handled.)
    for (const QString& entry : entries) items.push_back({opener, "soon popup " + entry.toStdString()});
    const std::size_t offered = items.size();
    std::erase_if(items, [&AScript](const std::vector<std::string>& AItem) { return WalkedBefore(AScript, AItem); });
    InsertWalk(AScript, items, rest.substr(0, named));
    std::printf("Walk: %zu popup items (%zu walked before)\n", items.size(), offered - items.size());
    return true;
  }
  if (verb == "past-dialog") {
    // "past-dialog PROJECT | ROUTE [| SETUP] || ITEM": when the item just chosen brought a modal window ("Dialog:
    // ..." printed), the main window's menu entry ROUTE is chosen past it (as the accessibility bridge reaches
    // it; "-" for none), then what still stands is closed as its Escape key would; and whether there was one or
    // not, the session is made whole again: the other windows closed, PROJECT opened again when it was closed,
    // the SETUP steps run again when the windows they made went.
    using namespace std::chrono;
    auto* form = dynamic_cast<TZirVstMainForm*>(MainWindow());
    std::string project, route;
    if (!form || !WalkArguments(rest, project, route)) return false;
    const std::size_t named = rest.find(" || ");
    const std::string item = named == std::string::npos ? std::string() : rest.substr(named + 4);
    QMainWindow* main = form;
    const auto now = steady_clock::now();
    // The dialog met: the route chosen past it.
    const auto meet = [&](QWidget& AModal) {
      std::printf("Dialog: %s \"%s\"\n", AModal.metaObject()->className(), AModal.windowTitle().toUtf8().constData());
      if (!BelongsTo(AModal, *main)) std::printf("Belongs to no window: %s\n", AModal.metaObject()->className());
      std::fflush(stdout);
      AScript.MetDialog = true;
      QMdiSubWindow* walked = form->MdiArea()->activeSubWindow();
      AScript.MetOwnDialog = walked && BelongsTo(AModal, *walked);
      for (const QPointer<QWidget>& tool : AScript.WalkTools)
        if (tool && BelongsTo(AModal, *tool)) AScript.MetOwnDialog = true;
      AScript.BeforeRoute.clear();
      for (QMdiSubWindow* window : form->MdiArea()->subWindowList()) AScript.BeforeRoute.emplace_back(window);
      for (QWidget* tool : ShownToolWindows(*main)) AScript.BeforeRoute.emplace_back(tool);
      if (route != "-") {
        QStringList path;
        for (const QString& caption : QString::fromStdString(route).split(QStringLiteral(" > ")))
          path << caption.trimmed();
        if (QAction* action = MenuAction(main->menuBar()->actions(), path))
          QTimer::singleShot(0, action, [action] { action->trigger(); });
        else std::printf("Route not offered: %s\n", route.c_str());
      }
      AScript.PastDialogPhase = 1;
      AScript.PhaseStarted = now;
    };
    switch (AScript.PastDialogPhase) {
      case 0: {
        // Most items bring their dialog at once; one that comes later is met while the session is made whole.
        QWidget* modal = ShownModalOrPopup();
        if (!modal && now - AScript.StepStarted < milliseconds(150)) return false;
        // A popup whose entry was chosen closes first (later, as a click closes it): the entry's dialog is the
        // one met. A popup that stays (the item opened it) is met itself.
        if (modal && !QApplication::activeModalWidget() && now - AScript.StepStarted < milliseconds(300)) return false;
        if (modal) meet(*modal);
        else {
          AScript.PastDialogPhase = 3;
          AScript.PhaseStarted = now;
        }
        return false;
      }
      case 1:
        // The route's work, and the closing of the dialogs it closes: none that belongs to a window it closed may
        // stand after it.
        if (now - AScript.PhaseStarted < milliseconds(400)) return false;
        for (const QPointer<QWidget>& window : AScript.BeforeRoute) {
          auto* view = qobject_cast<QMdiSubWindow*>(window.data());
          if (!window || (view ? view->mdiArea() != nullptr : window->isVisible())) continue;
          for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && IsModalOrPopup(*shown) && BelongsTo(*shown, *window))
              std::printf("Outlives its window: %s \"%s\"\n", shown->metaObject()->className(),
                          shown->windowTitle().toUtf8().constData());
        }
        CloseShownModals();
        AScript.PastDialogPhase = 2;
        AScript.PhaseStarted = now;
        return false;
      case 2:
        if (ShownModalOrPopup()) {
          // A box that a closed dialog's caller asks next is closed too; one that comes back holds the walk up.
          if (now - AScript.PhaseStarted > milliseconds(300)) {
            CloseShownModals();
            AScript.PhaseStarted = now;
          }
          return false;
        }
        AScript.PastDialogPhase = 6;
        AScript.PhaseStarted = now;
        return false;
      default: break;
    }
    // Whole again: the windows the walk began with, nothing else shown (the start page that comes when the last
    // project went is closed as the user closes it); the project opened again when it was closed, and the windows
    // of the setup made again.
    if (QWidget* modal = ShownModalOrPopup()) {
      if (modal->objectName() == QLatin1String("frmQuickStart")) {
        std::printf("Closed: start page\n");
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
      } else if (AScript.PastDialogPhase == 3 && now - AScript.PhaseStarted < milliseconds(3000)) {
        // The item's dialog, come late.
        meet(*modal);
      } else {
        CloseBoxLater(*modal);
      }
      return false;
    }
    std::erase_if(AScript.WalkHome, [](const QPointer<QMdiSubWindow>& A) { return A.isNull() || !A->mdiArea(); });
    std::erase_if(AScript.WalkTools, [](const QPointer<QWidget>& A) { return A.isNull() || !A->isVisible(); });
    bool closing = false;
    for (QWidget* window : ShownToolWindows(*main))
      if (std::find(AScript.WalkTools.begin(), AScript.WalkTools.end(), window) == AScript.WalkTools.end()) {
        QTimer::singleShot(0, window, [window] { window->close(); });
        closing = true;
      }
    const QList<QMdiSubWindow*> views = form->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    const bool homeLeft = !AScript.WalkHome.empty();
    for (QMdiSubWindow* view : views)
      if (homeLeft && std::find(AScript.WalkHome.begin(), AScript.WalkHome.end(), view) == AScript.WalkHome.end()) {
        CloseViewLater(*form, *view);
        closing = true;
      }
    if (closing) return false;
    if (views.isEmpty()) {
      // Once: the opening may take a while.
      if ((AScript.PastDialogPhase == 3 || AScript.PastDialogPhase == 6) &&
          now - AScript.PhaseStarted > milliseconds(100)) {
        AScript.PastDialogPhase = 4;
        QTimer::singleShot(0, form, [form, project] { form->OpenFiles({project}); });
      }
      return false;
    }
    // The item is done with: noted for the later walks of the run, the next one starts afresh.
    const auto done = [&AScript, &item] {
      NoteWalked(AScript, item);
      AScript.MetDialog = AScript.MetOwnDialog = false;
      AScript.PastDialogPhase = 0;
      return true;
    };
    if (AScript.WalkHome.size() < AScript.WalkHomeCount || AScript.WalkTools.size() < AScript.WalkToolsCount) {
      if (AScript.WalkSetup.empty()) {
        // The project opened again, or its window: its first view is the walk's now.
        NoteWalkHome(AScript, *form);
        std::printf("Opened again\n");
      } else {
        // The setup's windows made again from the project's first view alone.
        if (!WalkBaseReached(*form)) return false;
        std::vector<std::string> steps = AScript.WalkSetup;
        steps.push_back("walk-home");
        AScript.Lines.insert(AScript.Lines.begin() + static_cast<std::ptrdiff_t>(AScript.Next) + 1, steps.begin(),
                             steps.end());
        return done();
      }
    }
    QMdiSubWindow* home = AScript.WalkHome.back();
    if (form->MdiArea()->activeSubWindow() != home) form->MdiArea()->setActiveSubWindow(home);
    return done();
  }
  if (verb == "close") {
    QWidget* window = ShownWindow(QString::fromStdString(rest));
    if (!window) return false;
    QTimer::singleShot(0, window, [window] { window->close(); });
    return true;
  }
  std::fprintf(stderr, "ResultViewer3D: the script's step \"%s\" is not known\n", ALine.c_str());
  QCoreApplication::exit(1);
  return true;
}

void Poll(TScript& AScript) {
  while (AScript.Next < AScript.Lines.size()) {
    // A copy: a step may add steps after itself.
    const std::string line = AScript.Lines[AScript.Next];
    // "try STEP": the step is done if it can be done now, else skipped.
    if (line.rfind("try ", 0) == 0) {
      if (!TryStep(AScript, line.substr(4))) std::printf("Skipped: %s\n", line.c_str() + 4);
    } else if (line.rfind("soon ", 0) == 0) {
      // "soon STEP": the step is done once it can be done within a second, else skipped.
      if (!TryStep(AScript, line.substr(5))) {
        if (std::chrono::steady_clock::now() - AScript.StepStarted < std::chrono::seconds(1)) return;
        std::printf("Skipped: %s\n", line.c_str() + 5);
      }
    } else if (!TryStep(AScript, line)) {
      if (std::chrono::steady_clock::now() - AScript.StepStarted > std::chrono::seconds(60)) {
        std::fprintf(stderr, "ResultViewer3D: the script's step \"%s\" could not be done in time\n", line.c_str());
        AScript.Timer.stop();
        QCoreApplication::exit(1);
      }
      return;
    }
    std::printf("Script: %s\n", line.c_str());
    std::fflush(stdout);
    ++AScript.Next;
    AScript.StepStarted = std::chrono::steady_clock::now();
  }
  AScript.Timer.stop();
}

}  // namespace ui_script

void StartUiScriptFromEnvironment() {
  const QByteArray file = qgetenv("QVX_UI_SCRIPT");
  if (file.isEmpty() || ui_script::Running) return;
  std::ifstream in(file.constData());
  auto* script = new ui_script::TScript;  // lives as long as the application
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#') script->Lines.push_back(line);
  }
  ui_script::Running = script;
  QCoreApplication::instance()->installEventFilter(&script->PaintedWindows);
  script->Timer.setInterval(50);
  QObject::connect(&script->Timer, &QTimer::timeout, [script] { ui_script::Poll(*script); });
  script->Timer.start();
}

void UiScriptFramePainted() {
  if (ui_script::Running) ui_script::Running->FramePainted = true;
}

}  // namespace qvx
