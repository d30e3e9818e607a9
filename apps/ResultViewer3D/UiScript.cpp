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

// Whether the entry's shortcut is live in the window, as Qt's shortcut map decides it for a window's
// shortcuts: an entry of the window's context, shown on an enabled, visible widget of the window (a view's only while
// its window is the active one), or in a menu reached so.
bool AnswersKeysIn(const QAction& AAction, const QMainWindow& AMain, int ADepth = 0) {
  // A widget's own shortcut is live only while the widget has the focus (a view's items while their menu is open).
  if (ADepth > 8 || (ADepth == 0 && AAction.shortcutContext() != Qt::WindowShortcut &&
                     AAction.shortcutContext() != Qt::ApplicationShortcut))
    return false;
  for (QObject* object : AAction.associatedObjects()) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) continue;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
      if (AnswersKeysIn(*menu->menuAction(), AMain, ADepth + 1)) return true;
      continue;
    }
    if (!widget->isVisible() || !widget->isEnabled() || widget->window() != &AMain) continue;
    QWidget* parent = widget;
    while (parent && !qobject_cast<QMdiSubWindow*>(parent)) parent = parent->parentWidget();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parent);
        sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
      continue;
    return true;
  }
  return false;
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
    std::map<QString, QStringList> bound;
    // Every entry shown anywhere: a view's menus have no parent in the window, a view window's own entries do.
    std::set<QAction*> actions;
    for (QWidget* widget : QApplication::allWidgets())
      for (QAction* action : widget->actions()) actions.insert(action);
    for (QAction* action : actions)
      if (action->isEnabled() && action->isVisible() && AnswersKeysIn(*action, *main))
        for (const QKeySequence& keys : action->shortcuts())
          if (!keys.isEmpty()) bound[keys.toString()] << PlainCaption(action->text());
    bool twice = false;
    for (const auto& [keys, entries] : bound)
      if (entries.size() > 1) {
        twice = true;
        std::printf("Shortcut twice: %s: %s\n", keys.toUtf8().constData(),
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
    const std::string& line = AScript.Lines[AScript.Next];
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
