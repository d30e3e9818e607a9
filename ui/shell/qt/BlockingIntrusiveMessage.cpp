/*
 * Lays a dimming overlay over a parent widget and a message window above it, one pair for each
 * message text. ShowIntrusiveMessage creates the pair, wires its callbacks and records it in a
 * static map, or shows the recorded pair again. When the parent is resized or moved, or its window
 * state changes, the overlay's OnRearrange asks the message to run its own, and
 * arrangeIntrusiveForms places both. Closing the message clears the callbacks, drops the map entry
 * and deletes both widgets later; the overlay is a child of the parent, and its end takes the
 * message along.
 */
#include "ui/shell/qt/BlockingIntrusiveMessage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <map>

#include "core/VersionInfo.h"
#include "ui/shell/qt/FeedbackFrame.h"
#include "ui/shell/qt/ShellQtText.h"

namespace qvx {

namespace blocking_message_detail {

// The guarded pointers turn null when Qt deletes a widget, so an entry can outlive its forms and
// both must be checked before use.
struct TIntrusiveMessageFormsRec {
  QPointer<TfrmBlockingIntrusiveTranslucent> TranslucentForm;
  QPointer<TfrmBlockingIntrusiveMessage> MessageForm;
};

// The messages up now, by text.
std::map<std::string, TIntrusiveMessageFormsRec>& intrusiveMessageForms() {
  static std::map<std::string, TIntrusiveMessageFormsRec> forms;
  return forms;
}

void showForms(const TIntrusiveMessageFormsRec& ARec) {
  if (!ARec.TranslucentForm || !ARec.MessageForm) return;
  ARec.TranslucentForm->hide();
  ARec.TranslucentForm->show();
  ARec.MessageForm->hide();
  ARec.MessageForm->show();
  ARec.MessageForm->raise();
  ARec.MessageForm->DoRearrange();
}

// Overlay coordinates are relative to the parent, while the message is a top-level window and
// needs the parent's origin in screen coordinates. The parent counts as minimized only when it is
// itself the window.
void arrangeIntrusiveForms(const QPointer<TfrmBlockingIntrusiveTranslucent>& AOverlay,
                           const QPointer<TfrmBlockingIntrusiveMessage>& AMessage, const QPointer<QWidget>& AParent) {
  if (!AOverlay || !AMessage || !AParent) return;
  AOverlay->setGeometry(AParent->contentsRect());
  QWidget* form = AParent->window();
  const bool minimized = form == AParent && (form->windowState() & Qt::WindowMinimized);
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  const QRect monitor = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const QPoint origin = AParent->mapToGlobal(AParent->contentsRect().topLeft());
  const TMessagePlace place = ArrangeMessageWindow(
      minimized, monitor.left(), monitor.top(), monitor.width(), monitor.height(), origin.x(), origin.y(),
      AParent->contentsRect().width(), AParent->contentsRect().height(), AMessage->width(), AMessage->height());
  AMessage->move(place.Left, place.Top);
  AOverlay->show();
  AOverlay->raise();
  AMessage->raise();
}

}  // namespace blocking_message_detail

using namespace blocking_message_detail;

// ---------------------------------------------------------------------------

TfrmBlockingIntrusiveTranslucent::TfrmBlockingIntrusiveTranslucent(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setEnabled(false);
  // The parent must not be null here. The filter sees the parent's own events only, so the timer
  // polls the state of the window around it every 100 ms.
  AParent->installEventFilter(this);
  FLastParentWindowState = AParent->window()->windowState();
  tmrCheckParentWindowState = new QTimer(this);
  tmrCheckParentWindowState->setInterval(100);
  QObject::connect(tmrCheckParentWindowState, &QTimer::timeout, this, [this] { checkParentWindowState(); });
  tmrCheckParentWindowState->start();
}

void TfrmBlockingIntrusiveTranslucent::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 127));
}

bool TfrmBlockingIntrusiveTranslucent::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == parentWidget() && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Move)) {
    // The filter runs before the parent handles the event, so placing waits for the event loop.
    // The overlay as context cancels the call if it is deleted first, and OnRearrange is tested
    // again because closing may have cleared it meanwhile.
    if (OnRearrange)
      QTimer::singleShot(0, this, [this] {
        if (OnRearrange) OnRearrange();
      });
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TfrmBlockingIntrusiveTranslucent::checkParentWindowState() {
  if (!parentWidget()) return;
  const Qt::WindowStates state = parentWidget()->window()->windowState();
  if (state == FLastParentWindowState) return;
  FLastParentWindowState = state;
  // Hidden only for the moment: arrangeIntrusiveForms shows it again at its new place.
  hide();
  if (OnRearrange) OnRearrange();
}

// ---------------------------------------------------------------------------

TfrmBlockingIntrusiveMessage::TfrmBlockingIntrusiveMessage()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  sbFeedbacks = new QScrollArea(this);
  sbFeedbacks->setFrameShape(QFrame::NoFrame);
  sbFeedbacks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbFeedbacks->setPalette(p);
  FContent = new QWidget;
  FContent->setAutoFillBackground(true);
  FContent->setPalette(p);
  // The scroll area takes ownership of the content widget here, which is why that was made without
  // a parent.
  sbFeedbacks->setWidget(FContent);
  resize(544, 144);
}

TfrmBlockingIntrusiveMessage::~TfrmBlockingIntrusiveMessage() = default;

std::string TfrmBlockingIntrusiveMessage::GetApplicationName() {
  const TProgramInfo* info = ProgramInfo();
  return info && !info->ApplicationName().empty() ? info->ApplicationName() : std::string("Quelto");
}

void TfrmBlockingIntrusiveMessage::SetMessage(const std::string& ACaption, const std::string& ATitle,
                                              const std::string& AText) {
  FMessageText = AText;
  setWindowTitle(QStr(ACaption));
  auto* list = new TFeedbackList(true);
  list->Add(new TFeedback(fsWarning, ATitle, AText));
  auto manager = std::make_unique<TFrameFeedbackManager>(list, true);
  FContent->resize(sbFeedbacks->viewport()->width(), FContent->height());
  manager->PopulateControl(FContent);
  FFeedbacksManager = std::move(manager);
  FLastClientWidth = -1;
  fitHeight();
}

void TfrmBlockingIntrusiveMessage::fitHeight() {
  FContent->resize(width(), FContent->height());
  if (FFeedbacksManager) FFeedbacksManager->PopulateControl(FContent);
  // The height follows the wrapped text: the lowest control and the scroll box's frame.
  int bottom = 0;
  // QRect's bottom is top + height - 1, hence the 1 added: a control at 10 with height 50 has
  // bottom 59 and needs 60 pixels.
  for (QObject* o : FContent->children())
    if (auto* w = qobject_cast<QWidget*>(o)) bottom = std::max(bottom, w->geometry().bottom() + 1);
  const int frame = sbFeedbacks->height() - sbFeedbacks->viewport()->height();
  const int h = std::max(1, bottom + std::max(0, frame));
  // Only the width is the user's: the height stays the content's.
  if (h != height() || minimumHeight() != h) setFixedHeight(h);
  sbFeedbacks->setGeometry(rect());
}

void TfrmBlockingIntrusiveMessage::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  sbFeedbacks->setGeometry(rect());
  if (width() != FLastClientWidth) {
    // Stored before fitHeight, whose setFixedHeight can bring a nested resize event; that one
    // finds the width unchanged and does not fit again.
    FLastClientWidth = width();
    fitHeight();
  }
  DoRearrange();
}

void TfrmBlockingIntrusiveMessage::DoRearrange() {
  if (OnRearrange) OnRearrange();
}

void TfrmBlockingIntrusiveMessage::closeEvent(QCloseEvent* AEvent) {
  QWidget::closeEvent(AEvent);
  if (OnClose) {
    // The copy keeps the routine alive while it runs, since it sets OnClose to null and would
    // otherwise destroy its own captures.
    const std::function<void()> close = OnClose;
    close();
  }
}

void TfrmBlockingIntrusiveMessage::ShowIntrusiveMessage(QWidget* AParent, const TBlockingIntrusiveMessage& AMessage) {
  ShowIntrusiveMessage(AParent, AMessage.Title, AMessage.Text);
}

void TfrmBlockingIntrusiveMessage::ShowIntrusiveMessage(QWidget* AParent, const std::string& ATitle,
                                                        const std::string& AMessage) {
  auto& forms = intrusiveMessageForms();
  // A text already up is shown again with its first title and parent; ATitle and AParent are then
  // ignored. If either form is gone, a new pair replaces the entry.
  if (auto found = forms.find(AMessage); found != forms.end()) {
    if (found->second.TranslucentForm && found->second.MessageForm) {
      showForms(found->second);
      return;
    }
    forms.erase(found);
  }
  QPointer<TfrmBlockingIntrusiveTranslucent> overlay = new TfrmBlockingIntrusiveTranslucent(AParent);
  QPointer<TfrmBlockingIntrusiveMessage> message = new TfrmBlockingIntrusiveMessage;
  // Freed with the overlay (its owner), though a top-level window of its own.
  QObject::connect(overlay.data(), &QObject::destroyed, message.data(), [message] {
    if (message) message->deleteLater();
  });
  message->SetMessage(GetApplicationName(), ATitle, AMessage);
  forms[AMessage] = {overlay, message};
  const QPointer<QWidget> parent = AParent;
  const std::string key = AMessage;
  // The key is a copy because AMessage is a reference that need not outlive the call. Deletion is
  // deferred as this runs inside the message's own closeEvent, and erasing the entry lets the same
  // text make a new pair.
  message->OnClose = [overlay, message, key] {
    if (message) {
      message->OnClose = nullptr;
      message->OnRearrange = nullptr;
    }
    if (overlay) overlay->OnRearrange = nullptr;
    intrusiveMessageForms().erase(key);
    if (overlay) overlay->deleteLater();
    if (message) message->deleteLater();
  };
  // The captured pointers are guarded, so a call after the parent is gone does nothing.
  message->OnRearrange = [overlay, message, parent] { arrangeIntrusiveForms(overlay, message, parent); };
  overlay->OnRearrange = [message] {
    if (message) message->DoRearrange();
  };
  // Comes last because showForms ends in DoRearrange, which places the forms only once the
  // callbacks are set.
  showForms(forms[AMessage]);
}

// Null when the text has no entry or its form is already deleted.
TfrmBlockingIntrusiveMessage* TfrmBlockingIntrusiveMessage::MessageFormOf(const std::string& AMessage) {
  const auto found = intrusiveMessageForms().find(AMessage);
  return found == intrusiveMessageForms().end() ? nullptr : found->second.MessageForm.data();
}

TfrmBlockingIntrusiveTranslucent* TfrmBlockingIntrusiveMessage::TranslucentFormOf(const std::string& AMessage) {
  const auto found = intrusiveMessageForms().find(AMessage);
  return found == intrusiveMessageForms().end() ? nullptr : found->second.TranslucentForm.data();
}

void ShowSavedBlockingIntrusiveMessages(QWidget* AMainForm) {
  // Without a main form it returns before the saved messages are taken.
  if (!AMainForm) return;
  // When texts are equal, a later message only brings the first one's pair up again.
  for (const TBlockingIntrusiveMessage& m : TakeSavedBlockingIntrusiveMessages())
    TfrmBlockingIntrusiveMessage::ShowIntrusiveMessage(AMainForm, m);
}

}  // namespace qvx
