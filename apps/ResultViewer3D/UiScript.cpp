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
#include <vector>

#include "apps/ResultViewer3D/PaintedWindows.h"
#include "ui/views/qt/KeyOwners.h"
#include "ui/views/qt/ModalDialogs.h"
#include "ui/views/qt/QtProjectOpenDialog.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/PlotRec.h"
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
  // "walk": the view windows it began with (the last the one worked in), and the menu entry that made the last
  // of them once the project was open, to make them again when the project was closed.
  std::vector<QPointer<QMdiSubWindow>> WalkHome;
  std::size_t WalkHomeCount = 0;
  std::string WalkSetup;
  // The number of view windows before the setup entry was chosen again.
  std::size_t SetupFrom = 0;
  // "past-dialog": the main window's view windows when the route was chosen.
  std::vector<QPointer<QMdiSubWindow>> BeforeRoute;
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
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = rect;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = AText;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        ClickAt(list->viewport(), QPointF(box.center()));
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
          QStyleOptionViewItem option;
          option.initFrom(tree);
          option.rect = rect;
          option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
          option.text = AText;
          const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
          ClickAt(tree->viewport(), QPointF(box.center()));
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

// The per-item steps of a walk: the item chosen, the dialog it brought (if any) met past it by the route, the
// session made whole again.
void InsertWalk(TScript& AScript, const std::vector<std::vector<std::string>>& AItems, const std::string& ARest,
                const std::vector<std::string>& AThen = {}) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& item : AItems) {
    for (const std::string& step : item) lines.push_back("try " + step);
    lines.push_back("past-dialog " + ARest);
  }
  lines.insert(lines.end(), AThen.begin(), AThen.end());
  AScript.Lines.insert(AScript.Lines.begin() + static_cast<std::ptrdiff_t>(AScript.Next) + 1, lines.begin(),
                       lines.end());
}

// The project file, the route and the setup entry of "walk PROJECT | ROUTE [| SETUP]".
bool WalkArguments(const std::string& ARest, std::string& AProject, std::string& ARoute,
                   std::string* ASetup = nullptr) {
  const std::size_t bar = ARest.find(" | ");
  if (bar == std::string::npos) return false;
  AProject = ARest.substr(0, bar);
  ARoute = ARest.substr(bar + 3);
  const std::size_t second = ARoute.find(" | ");
  if (ASetup) *ASetup = second == std::string::npos ? std::string() : ARoute.substr(second + 3);
  if (second != std::string::npos) ARoute.resize(second);
  return true;
}

void CloseShownModals() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->isWindow() && window->windowModality() != Qt::NonModal) {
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
  if (verb == "menu" || verb == "menu-over-modal") {
    // "menu-over-modal": past the modal window shown, as the accessibility bridge, a remote script or a posted
    // event reaches an entry that the modal window keeps from the mouse and the keys (it runs inside its loop).
    QMainWindow* main = MainWindow();
    if (!main || (QApplication::activeModalWidget() != nullptr) != (verb == "menu-over-modal")) return false;
    QStringList path;
    for (const QString& caption : QString::fromStdString(rest).split(QStringLiteral(" > "))) path << caption.trimmed();
    QAction* action = MenuAction(main->menuBar()->actions(), path);
    if (!action) return false;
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
        menu->hide();
        QTimer::singleShot(0, action, [action] { action->trigger(); });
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
    // A modal window is shown (its class and title printed).
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return false;
    std::printf("Modal: %s \"%s\"\n", modal->metaObject()->className(), modal->windowTitle().toUtf8().constData());
    return true;
  }
  if (verb == "walk") {
    // "walk PROJECT | ROUTE": each item the main window's menus and tool bars offer now, and then each of its
    // view's popup, is chosen in turn; a dialog it brings is met by ROUTE past it (see "past-dialog").
    QMainWindow* main = MainWindow();
    std::string project, route, setup;
    auto* area = main ? main->findChild<QMdiArea*>() : nullptr;
    if (!area || QApplication::activeModalWidget() || !WalkArguments(rest, project, route, &setup)) return false;
    AScript.WalkSetup = setup;
    AScript.WalkHome.clear();
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) AScript.WalkHome.emplace_back(window);
    AScript.WalkHomeCount = AScript.WalkHome.size();
    // The one worked in last.
    if (QMdiSubWindow* active = area->activeSubWindow()) {
      std::erase(AScript.WalkHome, QPointer<QMdiSubWindow>(active));
      AScript.WalkHome.emplace_back(active);
    }
    std::vector<std::string> menus;
    CollectMenuItems(main->menuBar()->actions(), {}, menus);
    std::vector<std::vector<std::string>> items;
    for (const std::string& menu : menus) items.push_back({menu});
    std::set<QString> tools;
    for (QToolBar* bar : main->findChildren<QToolBar*>()) {
      if (!bar->isVisible()) continue;
      for (QAction* action : bar->actions()) {
        const QString first = PlainCaption(action->text().section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0));
        if (!action->isVisible() || !action->isEnabled() || !qobject_cast<QToolButton*>(bar->widgetForAction(action)) ||
            first.isEmpty() || !tools.insert(first).second)
          continue;
        items.push_back({"tool " + first.toStdString()});
      }
    }
    // The popup's entries once it is shown.
    InsertWalk(AScript, items, rest, {"try view-popup 0.5 0.5", "walk-popup " + rest});
    std::printf("Walk: %zu items\n", items.size());
    return true;
  }
  if (verb == "walk-popup") {
    // The entries of the view's popup shown now, each chosen from the popup opened anew.
    QStringList entries;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible()) continue;
      for (QAction* action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() && !action->menu())
          entries << PlainCaption(action->text());
      menu->hide();
    }
    if (entries.isEmpty()) {
      // A view without a popup (a table's grid has its own).
      if (std::chrono::steady_clock::now() - AScript.StepStarted < std::chrono::seconds(1)) return false;
      std::printf("Walk: no popup\n");
      return true;
    }
    std::vector<std::vector<std::string>> items;
    for (const QString& entry : entries) items.push_back({"view-popup 0.5 0.5", "popup " + entry.toStdString()});
    InsertWalk(AScript, items, rest);
    std::printf("Walk: %zu popup items\n", items.size());
    return true;
  }
  if (verb == "past-dialog") {
    // "past-dialog PROJECT | ROUTE": when the item just chosen brought a modal window ("Dialog: ..." printed),
    // the main window's menu entry ROUTE is chosen past it (as the accessibility bridge reaches it; "-" for none),
    // then what still stands is closed as its Escape key would; and whether there was one or not, the session
    // is made whole again: the other windows closed, PROJECT opened again when it was closed.
    using namespace std::chrono;
    QMainWindow* main = MainWindow();
    std::string project, route;
    if (!main || !WalkArguments(rest, project, route)) return false;
    const auto now = steady_clock::now();
    // The dialog met: the route chosen past it.
    const auto meet = [&](QWidget& AModal) {
      std::printf("Dialog: %s \"%s\"\n", AModal.metaObject()->className(), AModal.windowTitle().toUtf8().constData());
      if (!BelongsTo(AModal, *main)) std::printf("Belongs to no window: %s\n", AModal.metaObject()->className());
      std::fflush(stdout);
      AScript.BeforeRoute.clear();
      if (auto* area = main->findChild<QMdiArea*>())
        for (QMdiSubWindow* window : area->subWindowList()) AScript.BeforeRoute.emplace_back(window);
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
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && now - AScript.StepStarted < milliseconds(150)) return false;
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
        for (const QPointer<QMdiSubWindow>& window : AScript.BeforeRoute) {
          if (!window || window->mdiArea()) continue;
          for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->isVisible() && shown->windowModality() != Qt::NonModal && BelongsTo(*shown, *window))
              std::printf("Outlives its window: %s \"%s\"\n", shown->metaObject()->className(),
                          shown->windowTitle().toUtf8().constData());
        }
        CloseShownModals();
        AScript.PastDialogPhase = 2;
        AScript.PhaseStarted = now;
        return false;
      case 2:
        if (QApplication::activeModalWidget()) {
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
    // Whole again: the views the walk began with, nothing else shown (the start page that comes when the last
    // project went is closed as the user closes it); the project opened again, and its last view made again,
    // when it was closed.
    auto* form = dynamic_cast<TZirVstMainForm*>(main);
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal->objectName() == QLatin1String("frmQuickStart")) {
        std::printf("Closed: start page\n");
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
      } else if (AScript.PastDialogPhase == 3 && now - AScript.PhaseStarted < milliseconds(3000)) {
        // The item's dialog, come late.
        meet(*modal);
      }
      return false;
    }
    if (!form) return false;
    std::erase_if(AScript.WalkHome, [](const QPointer<QMdiSubWindow>& A) { return A.isNull() || !A->mdiArea(); });
    bool closing = false;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != main && window->isVisible() && !qobject_cast<QMenu*>(window) &&
          window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup) {
        QTimer::singleShot(0, window, [window] { window->close(); });
        closing = true;
      }
    const QList<QMdiSubWindow*> views = form->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    const bool homeLeft = !AScript.WalkHome.empty();
    // (Not the one the setup entry is making.)
    for (QMdiSubWindow* view : views)
      if (homeLeft && AScript.PastDialogPhase != 5 &&
          std::find(AScript.WalkHome.begin(), AScript.WalkHome.end(), view) == AScript.WalkHome.end()) {
        form->CloseView(view);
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
    // The view the setup entry made gone with the project or alone: made again, in the project as it is now.
    if (!homeLeft || AScript.WalkHome.size() < AScript.WalkHomeCount) {
      if (!AScript.WalkSetup.empty() && AScript.PastDialogPhase != 5) {
        // From the window left, its menus the bar's.
        if (form->CurrentViewWindow() != views.back()) {
          form->MdiArea()->setActiveSubWindow(views.back());
          return false;
        }
        QStringList path;
        for (const QString& caption : QString::fromStdString(AScript.WalkSetup).split(QStringLiteral(" > ")))
          path << caption.trimmed();
        QAction* action = MenuAction(main->menuBar()->actions(), path);
        if (!action) return false;
        AScript.PastDialogPhase = 5;
        AScript.PhaseStarted = now;
        AScript.SetupFrom = static_cast<std::size_t>(views.size());
        QTimer::singleShot(0, action, [action] { action->trigger(); });
        return false;
      }
      if (!AScript.WalkSetup.empty() && static_cast<std::size_t>(views.size()) <= AScript.SetupFrom) {
        // Chosen again when it made nothing (the bar still had the menus of the window that went).
        if (now - AScript.PhaseStarted > milliseconds(1500)) AScript.PastDialogPhase = 6;
        return false;
      }
      AScript.WalkHome.clear();
      for (QMdiSubWindow* view : views) AScript.WalkHome.emplace_back(view);
      AScript.WalkHomeCount = AScript.WalkHome.size();
      std::printf("Opened again\n");
    }
    QMdiSubWindow* home = AScript.WalkHome.back();
    if (form->MdiArea()->activeSubWindow() != home) form->MdiArea()->setActiveSubWindow(home);
    AScript.PastDialogPhase = 0;
    return true;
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
