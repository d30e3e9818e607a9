/*
 * Shows faults as a modal crash report window and keeps the program running after them.
 * TQvxApplication::notify is where an exception from an event handler is caught; it goes to
 * ShowBugReport, either at once or, for a paint, after the painting has ended.
 * InstallBugReportDialogs registers the Qt side of reporting (screenshot, window, opener), each
 * run through RunPrompt, and adds one application-wide key filter. TFrmBugReport works on the
 * caller's report by reference, and its buttons run the report actions on it. Uninstalling clears
 * the three callbacks and deletes the filter.
 */
#include "ui/shell/qt/BugReportDialog.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "platform/os/Prompts.h"
#include "ui/shell/qt/ShellQtText.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace bug_report_dialog_detail {

// Sees every key of the application for the testers' key combination.
class TManualBugReportFilter : public QObject {
public:
  TManualBugReportFilter(std::function<bool()> AGuardHeld, QObject* AParent)
      : QObject(AParent), FKeys(std::move(AGuardHeld)) {}

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(AEvent);
      // A key event reaches the filter once for the window it came to, then for each widget on its
      // way up; the window's alone counts.
      if (AWatched->isWindowType()) {
        using TKey = TManualBugReportKeys::TKey;
        // Keys other than F5 and F9 are passed on as Other rather than dropped, and releases as
        // well as presses, so FKeys sees the whole sequence and not just the two keys it is about.
        const TKey which = key->key() == Qt::Key_F5 ? TKey::F5 : key->key() == Qt::Key_F9 ? TKey::F9 : TKey::Other;
        FKeys.KeyChanged(which, AEvent->type() == QEvent::KeyPress);
      }
    }
    // The base filter returns false, so the key still reaches its widget: the combination is
    // watched, not consumed.
    return QObject::eventFilter(AWatched, AEvent);
  }

private:
  TManualBugReportKeys FKeys;
};

// Being a QPointer, this turns null by itself when the filter is deleted, whether by
// UninstallBugReportDialogs or by its parent qApp, so a later install can create a new one.
QPointer<TManualBugReportFilter>& filter() {
  static QPointer<TManualBugReportFilter> instance;
  return instance;
}

}  // namespace bug_report_dialog_detail

// The report is kept by reference, not copied: it must outlive the dialog, and the actions work on
// the caller's object.
TFrmBugReport::TFrmBugReport(TBugReport& AReport, QWidget* AParent) : QDialog(AParent), FReport(AReport) {
  setObjectName(QStringLiteral("TFrmBugReport"));
  setWindowTitle(QStr(TranslateText("Error")));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  // An exception without a message is shown by its class name, so the text below the first
  // sentence does not stay blank for it.
  lbMessage = new QLabel(QStr(TranslateText("An error occurred in the application.")) + QStringLiteral("\n\n") +
                             QStr(AReport.Report.ExceptionMessage.empty() ? AReport.Report.ExceptionClass
                                                                          : AReport.Report.ExceptionMessage),
                         this);
  lbMessage->setObjectName(QStringLiteral("lbMessage"));
  lbMessage->setWordWrap(true);
  lbMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  meDetails = new QPlainTextEdit(QStr(AReport.BugReportText()), this);
  meDetails->setReadOnly(true);
  meDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
  meDetails->setVisible(false);
  btnDetails = new QPushButton(QStr(TranslateText("Show bug report")), this);
  btnSend = new QPushButton(QStr(TranslateText("Send bug report")), this);
  btnContinue = new QPushButton(QStr(TranslateText("Continue application")), this);
  btnSend->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(lbMessage, 1, Qt::AlignTop);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnDetails);
  buttons->addStretch(1);
  buttons->addWidget(btnSend);
  buttons->addWidget(btnContinue);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(meDetails, 1);
  layout->addStretch(0);
  layout->addLayout(buttons);
  resize(520, 180);

  // The button toggles the report text. The height goes from 180 to 480 and back while the width
  // the user has chosen stays.
  QObject::connect(btnDetails, &QPushButton::clicked, this, [this] {
    const bool show = !meDetails->isVisible();
    meDetails->setVisible(show);
    btnDetails->setText(QStr(TranslateText(show ? "Hide bug report" : "Show bug report")));
    resize(width(), show ? 480 : 180);
  });
  QObject::connect(btnSend, &QPushButton::clicked, this, [this] { RunAction(eaSendBugReport); });
  // Unlike RunAction alone, which closes the window only for a handled action, this closes it
  // whatever the action returns.
  QObject::connect(btnContinue, &QPushButton::clicked, this, [this] {
    RunAction(eaContinueApplication);
    accept();
  });
}

void TFrmBugReport::RunAction(TBugReportAction AAction) {
  if (RunBugReportAction(AAction, FReport)) accept();
}

// When no window of the program is active, the first visible top-level window serves, but not a
// report window, which would only picture itself. No window, or a failed PNG encoding, gives an
// empty result.
std::vector<std::uint8_t> GrabActiveWindowPng() {
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    for (QWidget* candidate : QApplication::topLevelWidgets())
      if (candidate->isVisible() && !dynamic_cast<TFrmBugReport*>(candidate)) {
        window = candidate;
        break;
      }
  }
  if (!window) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!window->grab().save(&buffer, "PNG")) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void InstallBugReportDialogs(std::function<bool()> AGuardHeld) {
  // The inner lambda fills png by reference, so this relies on RunPrompt returning only after the
  // lambda has run.
  SetBugReportScreenshot([] {
    std::vector<std::uint8_t> png;
    RunPrompt([&] {
      png = GrabActiveWindowPng();
      return 0;
    });
    return png;
  });
  // The dialog lives on the stack of the prompt, so ExecModal has to block until the user closes
  // it. The parent may be null when no window is active.
  SetBugReportPresenter([](TBugReport& AReport) {
    RunPrompt([&] {
      TFrmBugReport dialog(AReport, QApplication::activeWindow());
      ExecModal(dialog);
      return 0;
    });
  });
  SetBugReportOpener([](const std::string& ATarget, bool AIsFolder) {
    // A folder is a file system path and needs fromLocalFile to become a file URL; other targets
    // are already URLs in text form and are parsed as such.
    const QUrl url = AIsFolder ? QUrl::fromLocalFile(QStr(ATarget)) : QUrl(QStr(ATarget));
    RunPrompt([&] {
      QDesktopServices::openUrl(url);
      return 0;
    });
  });
  auto& filter = bug_report_dialog_detail::filter();
  // A second install replaces the three callbacks but keeps the existing filter and its first
  // AGuardHeld. Without an application object no filter is made, so the keys work only if qApp
  // exists by now.
  if (!filter && qApp) {
    filter = new bug_report_dialog_detail::TManualBugReportFilter(std::move(AGuardHeld), qApp);
    qApp->installEventFilter(filter);
  }
}

void UninstallBugReportDialogs() {
  SetBugReportScreenshot({});
  SetBugReportPresenter({});
  SetBugReportOpener({});
  // Deleting the filter also takes it off the application's event filters, and deleting null does
  // nothing, so this may run without an install.
  if (auto& filter = bug_report_dialog_detail::filter()) delete filter.data();
}

namespace bug_report_dialog_detail {

// A fault while a part of a window is painted, said as the user sees it: which window it is (a view by its
// caption), that the part is not drawn any more (its background and the parts inside it that draw themselves
// still show, so the window may show it incomplete), and then the fault itself.
std::exception_ptr PaintFaultAsSeen(const QWidget& AWidget, const std::exception_ptr& AError) {
  std::string what;
  // The message can be read only by throwing the exception again. Something not derived from
  // std::exception leaves it empty, and then only the sentence about the window is reported.
  try {
    std::rethrow_exception(AError);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {}
  // Climbs from the widget to the view or top-level window around it. A view inside an MDI area is
  // a child widget, for which isWindow() is false, hence the separate QMdiSubWindow test;
  // otherwise the main window's caption would be named.
  const QWidget* window = &AWidget;
  while (window && !qobject_cast<const QMdiSubWindow*>(window) && !window->isWindow()) window = window->parentWidget();
  const std::string caption = window ? window->windowTitle().toStdString() : std::string();
  std::string text =
      Format(TranslateText("A part of the window \"%s\" could not be drawn: it is not drawn any more, and the window "
                           "may show it incomplete."),
             {caption});
  if (!what.empty()) text += "\n" + what;
  return std::make_exception_ptr(std::runtime_error(text));
}

}  // namespace bug_report_dialog_detail

// Paint events are treated apart from the others because a paint failure would come back with each
// repaint: the widget goes on FUnpaintable and gets a plain background from then on. Other events
// are simply delivered again the next time, and a failure is reported each time.
bool TQvxApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  const bool paint = AEvent->type() == QEvent::Paint && AReceiver->isWidgetType();
  // Entries of destroyed widgets are dropped first, which keeps the list short; as the pointers
  // turn null, a new widget at a reused address is not mistaken for a failed one.
  if (paint) {
    // A widget whose painting failed is not painted again (each paint would fail, the report's screenshot too):
    // its area shows its background.
    std::erase_if(FUnpaintable, [](const QPointer<QWidget>& AWidget) { return AWidget.isNull(); });
    auto* widget = static_cast<QWidget*>(AReceiver);
    if (std::find(FUnpaintable.begin(), FUnpaintable.end(), widget) != FUnpaintable.end()) {
      QPainter painter(widget);
      painter.fillRect(static_cast<QPaintEvent*>(AEvent)->rect(), widget->palette().brush(widget->backgroundRole()));
      return true;
    }
  }
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    if (!paint) {
      // Outside painting the report can be shown right here. The false returned afterwards tells
      // Qt that the event was not handled.
      ShowBugReport(std::current_exception());
      return false;
    }
    // The report comes once the painting under way is over: it must not paint while a paint is in progress.
    auto* widget = static_cast<QWidget*>(AReceiver);
    // Listed before the report is scheduled, so that the repaints and the screenshot the report
    // causes already find the widget excluded.
    FUnpaintable.emplace_back(widget);
    // The text is built now, while the widget surely exists, and the lambda holds only the
    // exception pointer; the widget may be gone when the timer fires. A zero timeout fires once
    // control is back in the event loop.
    QTimer::singleShot(0, this,
                       [error = bug_report_dialog_detail::PaintFaultAsSeen(*widget, std::current_exception())] {
                         ShowBugReport(error);
                       });
    return true;
  }
}

}  // namespace qvx
