/*
 * Draws feedbacks as a column of frames grouped under severity headers, with clickable labels for
 * their actions. TFrameFeedbackManager::PopulateControl matches the frames already in a control to
 * its list, reuses what it can and stacks the result. A frame computes its own height from its
 * width, and the manager relies on that height to place the next one. Buttons talk to their frame
 * through callbacks, which also freeze the frame's highlight while a popup menu is open. Frames
 * filled by the manager only borrow their feedbacks.
 */
#include "ui/shell/qt/FeedbackFrame.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/shell/FeedbackModel.h"
#include "ui/shell/qt/ShellQtText.h"

namespace qvx {

namespace feedback_frame_detail {

// One counter for frames and headers alike, never reset, so the object names stay unique:
// TFrameFeedback1 may be followed by TGroupHeader2.
int& nextNameCounter() {
  static int counter = 0;
  return counter;
}

QString nextComponentName(const char* AClassName) {
  return QStringLiteral("%1%2").arg(QLatin1String(AClassName)).arg(++nextNameCounter());
}

QColor qcolor(const TFeedbackColor& c) { return QColor(c.Red, c.Green, c.Blue); }

constexpr int kMargin = 4;

}  // namespace feedback_frame_detail

using namespace feedback_frame_detail;

// ---------------------------------------------------------------------------

TFeedbackActionButton::TFeedbackActionButton(QWidget* AParent) : TQvxLabel(AParent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(p);
  setMouseTracking(true);
}

TFeedbackActionButton::~TFeedbackActionButton() = default;

// The action is borrowed, not owned. Null empties the caption, and formatting is applied only for
// an action that says its title is formatted.
void TFeedbackActionButton::SetFeedbackAction(TFeedbackAction* AAction) {
  FFeedbackAction = AAction;
  SetCaption(AAction ? FeedbackActionCaption(*AAction) : std::string());
  SetSuppressFormatting(!(AAction && AAction->IsTitleFormatted()));
  adjustSize();
}

void TFeedbackActionButton::SetHighlighted(bool AValue) {
  if (AValue != FHighlighted) {
    FHighlighted = AValue;
    QFont f = font();
    f.setUnderline(AValue);
    setFont(f);
    if (AValue) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
  }
  // Called even when the state did not change: the frame uses a repeated false to make sure that
  // its outline is hidden.
  if (OnHighlight) OnHighlight(AValue);
}

// Picks one of four Run calls. The external parameter counts only if the callback is set and
// returns true; when both are present, it comes before the chosen one. The flag is separate from
// AChosen so that a null parameter chosen in the menu is still passed on.
void TFeedbackActionButton::runAction(TObject* AChosen, bool AUseChosen) {
  if (!FFeedbackAction) return;
  TObject* external = nullptr;
  const bool hasExternal = OnGetExternalParameter && OnGetExternalParameter(external);
  if (hasExternal && AUseChosen) FFeedbackAction->Run(external, AChosen);
  else if (hasExternal) FFeedbackAction->Run(external);
  else if (AUseChosen) FFeedbackAction->Run(AChosen);
  else FFeedbackAction->Run();
}

// The action must not be null; Click checks that before. The menu object is reused, and clear()
// deletes the old items together with their connections.
QMenu* TFeedbackActionButton::BuildPopupMenu() {
  if (!FPopupMenu) FPopupMenu = std::make_unique<QMenu>();
  FPopupMenu->clear();
  QAction* title = FPopupMenu->addAction(QStr(FFeedbackAction->Title()));
  // The title serves as a heading in the style of a default item; no handler is connected to it,
  // so choosing it runs nothing.
  FPopupMenu->setDefaultAction(title);
  FPopupMenu->addSeparator();
  for (int i = 0; i < FFeedbackAction->ExtraParametersCount(); ++i) {
    TExtraParameter* parameter = FFeedbackAction->GetExtraParameter(i);
    QAction* item = FPopupMenu->addAction(QStr(parameter->Caption()));
    // The parameter is fetched now and captured by itself, so the handler does not need to look it
    // up by index later.
    TObject* chosen = parameter->Parameter();
    QObject::connect(item, &QAction::triggered, this, [this, chosen] {
      // The menu is rebuilt on the next click; the action may change what it holds.
      runAction(chosen, true);
    });
  }
  return FPopupMenu.get();
}

void TFeedbackActionButton::Click() {
  if (!FFeedbackAction) return;
  if (FFeedbackAction->ExtraParametersCount() == 0) {
    runAction(nullptr, false);
    return;
  }
  QMenu* menu = BuildPopupMenu();
  // exec blocks until the menu closes. The two calls around it let the frame hold its highlight
  // meanwhile, as the mouse leaves the frame on its way to the menu.
  if (OnModalEvent) OnModalEvent(true);
  menu->exec(mapToGlobal(rect().bottomLeft()));
  if (OnModalEvent) OnModalEvent(false);
}

void TFeedbackActionButton::mouseReleaseEvent(QMouseEvent* AEvent) {
  TQvxLabel::mouseReleaseEvent(AEvent);
  // Counts only when the button is released inside the label, so dragging off it before releasing
  // cancels the click.
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) Click();
}

void TFeedbackActionButton::enterEvent(QEnterEvent* AEvent) {
  TQvxLabel::enterEvent(AEvent);
  SetHighlighted(true);
}

void TFeedbackActionButton::leaveEvent(QEvent* AEvent) {
  TQvxLabel::leaveEvent(AEvent);
  SetHighlighted(false);
}

// ---------------------------------------------------------------------------

TFrameFeedback::TFrameFeedback(QWidget* AParent) : TfrQvxFrame(AParent) {
  setObjectName(nextComponentName("TFrameFeedback"));
  resize(481, 131);
  setAutoFillBackground(true);
  setBackground(Qt::white);
  shpLevel = new QWidget(this);
  shpLevel->setAutoFillBackground(true);
  imgLevel = new QLabel(this);
  imgLevel->move(4, 4);
  lbTitle = new QLabel(this);
  QFont bold = lbTitle->font();
  bold.setBold(true);
  lbTitle->setFont(bold);
  lbDetails = new QLabel(this);
  lbDetails->setWordWrap(true);
  lbDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  shpSeparator = new QWidget(this);
  shpSeparator->setAutoFillBackground(true);
  QPalette sep = shpSeparator->palette();
  sep.setColor(QPalette::Window, QColor(116, 118, 120));
  shpSeparator->setPalette(sep);
  shpHighlightAction = new QWidget(this);
  shpHighlightAction->setStyleSheet(QStringLiteral("border: 1px solid rgb(238, 238, 224);"));
  shpHighlightAction->hide();
  // A new frame shows an empty tip until it is given a feedback.
  FEmptyFeedback = std::make_unique<TFeedback>(fsTip, "", "");
  // Passed as not owned because FEmptyFeedback already owns it; true would delete it twice.
  SetFeedback(FEmptyFeedback.get(), false);
}

TFrameFeedback::~TFrameFeedback() {
  if (FOwnsFeedback) delete FFeedback;
}

void TFrameFeedback::setBackground(const QColor& AColor) {
  QPalette p = palette();
  p.setColor(QPalette::Window, AColor);
  setPalette(p);
}

void TFrameFeedback::SetFeedback(TFeedback* AFeedback, bool AOwnsFeedback) {
  // Setting the same feedback again must not delete it; then only the ownership flag and the
  // display are renewed.
  if (FOwnsFeedback && FFeedback != AFeedback) delete FFeedback;
  FFeedback = AFeedback;
  FOwnsFeedback = AOwnsFeedback;
  displayFeedback();
}

void TFrameFeedback::displayFeedback() {
  // Without a feedback the frame shrinks to height 0. The resize event this causes ends early in
  // UpdateHeight.
  if (!FFeedback) {
    resize(width(), 0);
    return;
  }
  FImageWidth = 0;  // the program's feedbacks carry no picture the widgets could show
  imgLevel->setVisible(FImageWidth > 0);
  QPalette level = shpLevel->palette();
  level.setColor(QPalette::Window, qcolor(SeverityToColor(FFeedback->Severity())));
  shpLevel->setPalette(level);
  lbTitle->setText(QStr(FFeedback->Title()));
  lbDetails->setText(QStr(CutFeedbackDetails(FFeedback->Details())));
  updateActionButtons();
  UpdateHeight();
}

void TFrameFeedback::updateActionButtons() {
  const int count = FFeedback ? FFeedback->ActionsCount() : 0;
  while (static_cast<int>(FActionButtons.size()) > count) {
    TFeedbackActionButton* surplus = FActionButtons.back();
    FActionButtons.pop_back();
    surplus->hide();
    // Deleted later, not at once, since the change may have been set off by this very button's
    // click, whose handler is then still running.
    surplus->deleteLater();
  }
  while (static_cast<int>(FActionButtons.size()) < count) {
    auto* button = new TFeedbackActionButton(this);
    button->OnHighlight = [this, button](bool active) {
      if (FLockedHighlight) return;
      if (active) {
        // The outline is one pixel larger on each side: a button at (10, 50) of 100 by 16 gets one
        // at (9, 49) of 102 by 18. It is lowered behind the button so that it does not cover the
        // text.
        shpHighlightAction->setGeometry(button->geometry().adjusted(-1, -1, 1, 1));
        shpHighlightAction->show();
        shpHighlightAction->lower();
      } else {
        shpHighlightAction->hide();
      }
    };
    button->OnModalEvent = [this](bool start) {
      FLockedHighlight = start;
      // A leave event during the menu was ignored because of the lock, so the normal background is
      // restored here if the mouse is elsewhere by now.
      if (!start && !underMouse()) setBackground(Qt::white);
    };
    button->show();
    FActionButtons.push_back(button);
  }
  // Kept buttons are set again too, since their actions belonged to the feedback shown before.
  for (int i = 0; i < count; ++i) FActionButtons[i]->SetFeedbackAction(FFeedback->GetAction(i));
}

// Lays the parts out from top to bottom, with y as the running height. At width 481 without a
// picture, left is 6, the title gets 481 - 6 - 8 = 467 pixels and the details 452. A title 16 high
// brings y to 20, and details 32 high bring it to 56.
void TFrameFeedback::UpdateHeight() {
  if (!FFeedback) return;
  const int left = 6 + FImageWidth;
  const int infoWidth = std::max(0, width() - left);
  const int textWidth = std::max(0, infoWidth - 2 * kMargin);
  int y = 0;
  // Title: margins 4 left, top and right.
  const bool hasTitle = !FFeedback->Title().empty();
  lbTitle->setVisible(hasTitle);
  if (hasTitle) {
    const int h = lbTitle->fontMetrics().height();
    lbTitle->setGeometry(left + kMargin, y + kMargin, textWidth, h);
    // Shortened from the feedback's full title and not from the label's text, so a title cut in a
    // narrow frame grows back when the frame widens.
    lbTitle->setText(lbTitle->fontMetrics().elidedText(QStr(FFeedback->Title()), Qt::ElideRight, textWidth));
    y += h + kMargin;
  }
  // Details: wrapped in the width less 15.
  const QString details = lbDetails->text();
  if (!details.isEmpty()) {
    const QRect box = lbDetails->fontMetrics().boundingRect(QRect(0, 0, std::max(1, textWidth - 15), 1000),
                                                            Qt::TextWordWrap, details);
    lbDetails->setGeometry(left + kMargin, y + kMargin, std::max(1, textWidth - 15), box.height());
    lbDetails->show();
    y += box.height() + kMargin;
  } else {
    lbDetails->hide();
  }
  y += 4;
  // The first button stands 8 pixels below y and the others 4. From y = 60, two buttons 16 high
  // end at 84 and 104.
  for (std::size_t i = 0; i < FActionButtons.size(); ++i) {
    TFeedbackActionButton* button = FActionButtons[i];
    const int top = kMargin + (i == 0 ? 4 : 0);
    button->adjustSize();
    button->move(left + kMargin, y + top);
    y += button->height() + top;
  }
  shpLevel->setGeometry(0, 0, 6, y);
  shpSeparator->setGeometry(0, y - 1, width(), 1);
  // Resizing sends a resize event, which calls this method again. The width is unchanged, so the
  // second pass finds the same height and the recursion ends.
  if (height() != y) resize(width(), y);
}

void TFrameFeedback::resizeEvent(QResizeEvent* AEvent) {
  TfrQvxFrame::resizeEvent(AEvent);
  UpdateHeight();
}

void TFrameFeedback::enterEvent(QEnterEvent* AEvent) {
  TfrQvxFrame::enterEvent(AEvent);
  // While an action's menu is open the highlight stays as it was.
  if (FLockedHighlight) return;
  setBackground(QColor(255, 255, 240));
  for (TFeedbackActionButton* b : FActionButtons) b->SetHighlighted(false);
}

void TFrameFeedback::leaveEvent(QEvent* AEvent) {
  TfrQvxFrame::leaveEvent(AEvent);
  if (FLockedHighlight) return;
  setBackground(Qt::white);
  for (TFeedbackActionButton* b : FActionButtons) b->SetHighlighted(false);
}

// ---------------------------------------------------------------------------

TGroupHeader::TGroupHeader(TFeedbackSeverity ASeverity, QWidget* AParent)
    : QWidget(AParent), FSeverity(ASeverity), FCaption(QStr(TFeedbackSeverityTool::GetPluralCaption(ASeverity))) {
  setObjectName(nextComponentName("TGroupHeader"));
  QFont f = font();
  f.setBold(true);
  setFont(f);
  // 1.4 times the text height, rounded to the nearest whole pixel: 16 gives 22.4 and so 22.
  setFixedHeight(static_cast<int>(std::nearbyint(1.4 * fontMetrics().boundingRect(QStringLiteral("Wq")).height())));
}

void TGroupHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRect(-1, -1, width() + 2, height() + 1), qcolor(SeverityToColor(FSeverity)));
  // The white laid over the severity colour runs from fully transparent at the left to about half
  // at the right, so the colour is strongest where the caption begins.
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0, QColor(255, 255, 255, 0));
  gradient.setColorAt(1, QColor(255, 255, 255, 125));
  painter.fillRect(rect(), gradient);
  painter.setPen(Qt::white);
  painter.drawText(QRect(4, 0, width() - 8, height()), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}

// ---------------------------------------------------------------------------

TFrameFeedbackManager::TFrameFeedbackManager(TFeedbackList* AFeedbacks, bool AOwnsFeedbacks)
    : FFeedbacks(AFeedbacks), FOwnsFeedbacks(AOwnsFeedbacks) {}

TFrameFeedbackManager::~TFrameFeedbackManager() {
  if (FOwnsFeedbacks) delete FFeedbacks;
}

void TFrameFeedbackManager::PopulateControl(QWidget* AControl) {
  AControl->setUpdatesEnabled(false);
  // A guard object, so that updates are switched on again on each way out, including the exception
  // below; otherwise the control would stay frozen.
  struct TRedraw {
    QWidget* Control;
    ~TRedraw() {
      Control->setUpdatesEnabled(true);
      Control->update();
    }
  } redraw{AControl};

  // The control's frames, last made first; its headers go.
  std::vector<TFrameFeedback*> frames;
  // A copy of the child list, because deleting a header changes the control's own one. Positions
  // refer to this copy.
  const QObjectList children = AControl->children();
  for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
    QObject* child = children[i];
    if (auto* frame = dynamic_cast<TFrameFeedback*>(child)) {
      frames.push_back(frame);
    } else if (auto* header = dynamic_cast<TGroupHeader*>(child)) {
      delete header;
    } else if (child->isWidgetType()) {
      // Only foreign widgets are refused, as they would collide with the stacked frames; children
      // that are not widgets, such as timers, are left alone.
      throw Exception(Format("Cannot populate %s (%s), because it contains an unknown control %s (%s) at position %d",
                             {AControl->objectName().toStdString(), std::string(AControl->metaObject()->className()),
                              child->objectName().toStdString(), std::string(child->metaObject()->className()), i}));
    }
  }

  std::vector<const TFeedback*> shown, list;
  for (TFrameFeedback* f : frames) shown.push_back(f->Feedback());
  for (int i = 0; i < FeedbacksCount(); ++i) list.push_back(GetFeedback(i));
  // match[i] is the index in frames of the frame to reuse for list[i], or negative for none. With
  // two frames and match {1, -1}, the first feedback keeps frames[1], the second gets a new frame
  // and frames[0] is deleted.
  const std::vector<int> match = MatchFeedbackFrames(shown, list, FOwnsFeedbacks);

  std::vector<TFrameFeedback*> byFeedback(list.size(), nullptr);
  std::vector<bool> kept(frames.size(), false);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (match[i] >= 0) {
      byFeedback[i] = frames[match[i]];
      kept[match[i]] = true;
    }
  for (std::size_t j = 0; j < frames.size(); ++j)
    if (!kept[j]) delete frames[j];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!byFeedback[i]) {
      byFeedback[i] = new TFrameFeedback(AControl);
      byFeedback[i]->hide();
    }
    // The width is set before the feedback so that its details wrap for the final width. The
    // feedback is passed as not owned, so it has to live as long as the frame shows it.
    byFeedback[i]->resize(AControl->width(), byFeedback[i]->height());
    byFeedback[i]->SetFeedback(const_cast<TFeedback*>(list[i]), false);
  }

  int y = 0;
  bool first = true;
  TFeedbackSeverity last = fsTip;
  // A header is made whenever the severity differs from the previous one, so the display order has
  // to keep equal severities together for each to get a single header.
  for (int i : FeedbackDisplayOrder(list)) {
    TFrameFeedback* frame = byFeedback[i];
    if (first || list[i]->Severity() != last) {
      auto* header = new TGroupHeader(list[i]->Severity(), AControl);
      header->setGeometry(0, y + 10, AControl->width(), header->height());
      header->show();
      // bottom() is the last row inside the header, so the first 1 steps past it and the second
      // leaves a gap. From y = 0, a header 22 high covers rows 10 to 31 and the frame starts at
      // 33.
      y = header->geometry().bottom() + 1 + 1;
      last = list[i]->Severity();
      first = false;
    }
    frame->setGeometry(0, y, AControl->width(), frame->height());
    // Called directly because no resize event comes for an unchanged size, and a hidden widget
    // gets its event only when shown; y needs the right height now.
    frame->UpdateHeight();
    frame->show();
    y += frame->height();
  }
  // The total height also becomes the minimum, so the control cannot be squeezed below its
  // contents. An empty list gives 0.
  AControl->setMinimumHeight(y);
  AControl->resize(AControl->width(), y);
}

}  // namespace qvx
