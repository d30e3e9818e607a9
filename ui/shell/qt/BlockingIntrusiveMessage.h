// A notice that must not be overlooked: a translucent black overlay darkens a
// window (as a rule the main form) and a small stay-on-top window shows the
// message as a warning over it until the user closes it. The same text is never
// up twice: asking again brings its windows to the front.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ui/shell/BlockingMessages.h"

class QScrollArea;
class QTimer;

namespace qvx {

class TFrameFeedbackManager;

// The overlay: a child of the darkened window, covering its client area, taking no input.
class TfrmBlockingIntrusiveTranslucent : public QWidget {
public:
  explicit TfrmBlockingIntrusiveTranslucent(QWidget* AParent);
  // Runs when the overlay has to be placed again (the parent resized, minimised or restored).
  std::function<void()> OnRearrange;

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void checkParentWindowState();

  QTimer* tmrCheckParentWindowState = nullptr;
  Qt::WindowStates FLastParentWindowState;
};

class TfrmBlockingIntrusiveMessage : public QWidget {
public:
  TfrmBlockingIntrusiveMessage();
  ~TfrmBlockingIntrusiveMessage() override;

  // Darkens AParent and shows the message over it (returns at once).
  static void ShowIntrusiveMessage(QWidget* AParent, const std::string& ATitle, const std::string& AMessage);
  static void ShowIntrusiveMessage(QWidget* AParent, const TBlockingIntrusiveMessage& AMessage);
  // The caption of the message windows: the program's application name.
  static std::string GetApplicationName();
  // The message window and the overlay of a text now up (null when none).
  static TfrmBlockingIntrusiveMessage* MessageFormOf(const std::string& AMessage);
  static TfrmBlockingIntrusiveTranslucent* TranslucentFormOf(const std::string& AMessage);

  const std::string& MessageText() const { return FMessageText; }
  void SetMessage(const std::string& ACaption, const std::string& ATitle, const std::string& AText);
  void DoRearrange();
  QScrollArea* Feedbacks() const { return sbFeedbacks; }

  std::function<void()> OnClose;
  std::function<void()> OnRearrange;

protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

private:
  void fitHeight();

  QScrollArea* sbFeedbacks = nullptr;
  QWidget* FContent = nullptr;
  int FLastClientWidth = -1;
  std::unique_ptr<TFrameFeedbackManager> FFeedbacksManager;
  std::string FMessageText;
};

// Shows the messages held before the main form existed over the main form.
void ShowSavedBlockingIntrusiveMessages(QWidget* AMainForm);

}  // namespace qvx
