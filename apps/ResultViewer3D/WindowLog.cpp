/*
 * Times window events through an event filter on the whole application and writes a line for each
 * to a file. Starting needs the application object, since the filter is installed on it. Native
 * handles and view windows are handled in the filter itself, while other events go to a tracker
 * that tells which window changed. Stopping takes the filter off and closes the file.
 */
#include "apps/ResultViewer3D/WindowLog.h"

#include "apps/ResultViewer3D/PaintedWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace qvx {

namespace window_log {

// Owns the stream it is given: the destructor closes it.
class TWindowLog : public QObject {
public:
  explicit TWindowLog(std::FILE* AFile) : FFile(AFile) { FClock.start(); }
  ~TWindowLog() override { std::fclose(FFile); }

  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::WinIdChange || (type == QEvent::Show && qobject_cast<QMdiSubWindow*>(AObject))) {
      auto* widget = qobject_cast<QWidget*>(AObject);
      if (!widget) return false;
      // The id also changes when a native window is destroyed; it is then zero and nothing is
      // written. Child widgets with a native window of their own are left out.
      if (type == QEvent::Show) Write("view", *widget);
      else if (widget == widget->window() && widget->internalWinId()) Write("native", *widget);
      return false;
    }
    // Note must set this for each change but None, as it is dereferenced below.
    QWidget* window = nullptr;
    switch (FPainted.Note(AObject, AEvent, window)) {
      case TPaintedWindows::TChange::Shown: Write("show", *window); break;
      case TPaintedWindows::TChange::Hidden: Write("hide", *window); break;
      case TPaintedWindows::TChange::FirstPaint: Write("paint", *window); break;
      case TPaintedWindows::TChange::None: break;
    }
    // False lets the event go on to its receiver.
    return false;
  }

private:
  void Write(const char* AWhat, const QWidget& AWindow) {
    const QString name = AWindow.objectName().isEmpty() ? QStringLiteral("-") : AWindow.objectName();
    // An unnamed 800x600 QWidget shown after 1520 ms gives "1520 show QWidget - 800x600".
    std::fprintf(FFile, "%lld %s %s %s %dx%d\n", static_cast<long long>(FClock.elapsed()), AWhat,
                 AWindow.metaObject()->className(), name.toUtf8().constData(), AWindow.width(), AWindow.height());
    // Flushed line by line, so that what was logged survives a crash.
    std::fflush(FFile);
  }

  std::FILE* FFile;
  QElapsedTimer FClock;
  TPaintedWindows FPainted;
};

std::unique_ptr<TWindowLog> Log;

}  // namespace window_log

void StartWindowLogFromEnvironment() {
  const QByteArray file = qgetenv("QVX_WINDOW_LOG");
  // A second start while a log runs returns here, before "w" could empty the file.
  if (file.isEmpty() || window_log::Log || !QCoreApplication::instance()) return;
  std::FILE* stream = std::fopen(file.constData(), "w");
  if (!stream) {
    std::fprintf(stderr, "ResultViewer3D: the window log %s could not be written\n", file.constData());
    return;
  }
  window_log::Log = std::make_unique<window_log::TWindowLog>(stream);
  QCoreApplication::instance()->installEventFilter(window_log::Log.get());
}

void StopWindowLog() {
  if (window_log::Log && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(window_log::Log.get());
  // Closes the file even when the application is already gone; without a log it does nothing.
  window_log::Log.reset();
}

}  // namespace qvx
