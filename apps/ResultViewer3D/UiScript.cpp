#include "apps/ResultViewer3D/UiScript.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "ui/views/qt/QtProjectOpenDialog.h"

namespace qvx {

namespace ui_script {

struct TScript {
  std::vector<std::string> Lines;
  std::size_t Next = 0;
  std::chrono::steady_clock::time_point StepStarted = std::chrono::steady_clock::now();
  bool FramePainted = false;
  QTimer Timer;
};

TScript* Running = nullptr;

QWidget* ShownWindow(const QString& AName) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && (window->objectName() == AName || window->metaObject()->className() == AName))
      return window;
  return nullptr;
}

void Click(QWidget* AWidget) {
  const QPointF centre(AWidget->width() / 2.0, AWidget->height() / 2.0);
  const QPointF global = AWidget->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(AWidget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(AWidget, &release);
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

// Does the step when it can be done now; false to try again later.
bool TryStep(TScript& AScript, const std::string& ALine) {
  std::istringstream words(ALine);
  std::string verb;
  words >> verb;
  std::string rest;
  std::getline(words >> std::ws, rest);
  if (verb == "window") return ShownWindow(QString::fromStdString(rest)) != nullptr;
  if (verb == "grab") {
    const std::size_t blank = rest.find(' ');
    QWidget* window = ShownWindow(QString::fromStdString(rest.substr(0, blank)));
    if (!window || blank == std::string::npos) return false;
    QCoreApplication::processEvents();
    return window->grab().save(QString::fromStdString(rest.substr(blank + 1)));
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
  if (verb == "menu") {
    // The menus' items belong to their menus, which need not be children of a window.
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
    if (!TryStep(AScript, line)) {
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
  script->Timer.setInterval(50);
  QObject::connect(&script->Timer, &QTimer::timeout, [script] { ui_script::Poll(*script); });
  script->Timer.start();
}

void UiScriptFramePainted() {
  if (ui_script::Running) ui_script::Running->FramePainted = true;
}

}  // namespace qvx
