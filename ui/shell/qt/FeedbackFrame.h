// Findings in a scrolling control: one frame per feedback (a severity bar, the
// bold title, the details wrapped to the width, the actions as blue links), the
// frames grouped under painted headers per severity, errors first. Filling the
// control again reuses the frames it holds.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CorrectnessCheckers.h"
#include "ui/shell/qt/QvxFrame.h"
#include "ui/shell/qt/QvxLabel.h"

class QLabel;
class QMenu;

namespace qvx {

// An action of a feedback as a link; an action with extra parameters opens a
// menu of them first.
class TFeedbackActionButton : public TQvxLabel {
public:
  explicit TFeedbackActionButton(QWidget* AParent = nullptr);
  ~TFeedbackActionButton() override;

  TFeedbackAction* FeedbackAction() const { return FFeedbackAction; }
  void SetFeedbackAction(TFeedbackAction* AAction);
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool AValue);

  // A click: runs the action, or pops the menu of its parameters up.
  void Click();
  // The menu of the parameters: the title (default, does nothing), a line, one
  // item per parameter; choosing one runs the action with it.
  QMenu* BuildPopupMenu();

  // An external parameter to run the action with (true when there is one).
  std::function<bool(TObject*& AParameter)> OnGetExternalParameter;
  std::function<void(bool AStart)> OnModalEvent;
  std::function<void(bool AActive)> OnHighlight;

protected:
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

private:
  void runAction(TObject* AChosen, bool AUseChosen);

  TFeedbackAction* FFeedbackAction = nullptr;
  std::unique_ptr<QMenu> FPopupMenu;
  bool FHighlighted = false;
};

class TFrameFeedback : public TfrQvxFrame {
public:
  explicit TFrameFeedback(QWidget* AParent = nullptr);
  ~TFrameFeedback() override;

  TFeedback* Feedback() const { return FFeedback; }
  // Shows the feedback (freeing the previous one when it was owned).
  void SetFeedback(TFeedback* AFeedback, bool AOwnsFeedback);
  // Title, details, objects and action links stacked; 0 without a feedback.
  void UpdateHeight();

  QLabel* TitleLabel() const { return lbTitle; }
  QLabel* DetailsLabel() const { return lbDetails; }
  QWidget* LevelBar() const { return shpLevel; }
  int ActionButtonCount() const { return static_cast<int>(FActionButtons.size()); }
  TFeedbackActionButton* ActionButton(int AIndex) const { return FActionButtons.at(AIndex); }

protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;

private:
  void displayFeedback();
  void updateActionButtons();
  void setBackground(const QColor& AColor);

  QWidget* shpLevel = nullptr;
  QLabel* imgLevel = nullptr;
  QLabel* lbTitle = nullptr;
  QLabel* lbDetails = nullptr;
  QWidget* shpSeparator = nullptr;
  QWidget* shpHighlightAction = nullptr;
  int FImageWidth = 0;
  TFeedback* FFeedback = nullptr;
  bool FOwnsFeedback = false;
  bool FLockedHighlight = false;
  std::unique_ptr<TFeedback> FEmptyFeedback;
  std::vector<TFeedbackActionButton*> FActionButtons;
};

// The header over the frames of one severity: its plural name on the severity's colour.
class TGroupHeader : public QWidget {
public:
  TGroupHeader(TFeedbackSeverity ASeverity, QWidget* AParent);
  TFeedbackSeverity Severity() const { return FSeverity; }
  QString Caption() const { return FCaption; }

protected:
  void paintEvent(QPaintEvent* AEvent) override;

private:
  TFeedbackSeverity FSeverity;
  QString FCaption;
};

class TFrameFeedbackManager {
public:
  TFrameFeedbackManager(TFeedbackList* AFeedbacks, bool AOwnsFeedbacks);
  ~TFrameFeedbackManager();
  TFrameFeedbackManager(const TFrameFeedbackManager&) = delete;
  TFrameFeedbackManager& operator=(const TFrameFeedbackManager&) = delete;

  int FeedbacksCount() const { return FFeedbacks ? FFeedbacks->Count() : 0; }
  TFeedback* GetFeedback(int AIndex) const { return FFeedbacks->Items(AIndex); }

  // Fills the control (the content of a scroll area, holding only frames and
  // headers made here) with a frame per feedback, reusing its frames; raises
  // Exception "Cannot populate %s (%s), because it contains an unknown control
  // %s (%s) at position %d" for anything else in it.
  void PopulateControl(QWidget* AControl);

private:
  TFeedbackList* FFeedbacks = nullptr;
  bool FOwnsFeedbacks = false;
};

}  // namespace qvx
