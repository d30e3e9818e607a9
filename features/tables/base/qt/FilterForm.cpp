/*
 * Moves filter pages in and out of a dialog, one at a time. The tab bar's change signal drives
 * this: HidePage reads the outgoing page into its filter and detaches its widget, then ShowPage
 * attaches the next widget and fills it. FShownIndex links the two and serves as an index into
 * FFilterList, so SetFilters hides the page before it replaces the list. The widgets stay owned by
 * the filters' frames and are only lent to the dialog.
 */
#include "features/tables/base/qt/FilterForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "features/tables/base/qt/FilterFrames.h"
#include "features/tables/base/qt/QtTableTexts.h"
#include "features/tables/base/qt/TabControlEx.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace {

// Null when the filter's frame is not a Qt one; callers then skip the widget work but still fill
// and read the frame.
TQtFilterFrame* QtFrameOf(const TFramedFilter& AFilter) {
  return dynamic_cast<TQtFilterFrame*>(&AFilter.FilterFrame());
}

}  // namespace

TFilterForm::TFilterForm(QWidget* AParent) : QDialog(AParent) {
  setObjectName("TFilterForm");
  setWindowTitle(TrText("Filter"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(479, 381);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->setSpacing(0);
  FTabControl = new TTabControlEx(this);
  FTabControl->SetOwnerDraw(true);
  // The tab height is 24 pixels at 96 dpi and grows with the screen: 144 dpi gives 24 * 144 / 96 =
  // 36. Without a primary screen 96 dpi is assumed.
  const double ppi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
  FTabControl->SetTabHeight(static_cast<int>(std::lround(24 * ppi / 96)));
  layout->addWidget(FTabControl);
  auto* pane = new QFrame(this);
  pane->setFrameShape(QFrame::StyledPanel);
  FPageHost = pane;
  FPageLayout = new QVBoxLayout(pane);
  FPageLayout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(pane, 1);
  layout->addSpacing(6);
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 0, 8, 0);
  buttons->addStretch(1);
  FEnableAll = new QPushButton(TrText("&Show all"), this);
  FApply = new QPushButton(TrText("&Apply"), this);
  FClose = new QPushButton(TrText("&Cancel"), this);
  FApply->setDefault(true);
  FEnableAll->setVisible(false);
  FEnableAll->setEnabled(false);
  buttons->addWidget(FEnableAll);
  buttons->addWidget(FApply);
  buttons->addWidget(FClose);
  layout->addLayout(buttons);
  QObject::connect(FApply, &QPushButton::clicked, this, [this] { Apply(); });
  // Closes without reading the visible page. Pages left earlier through a tab change have already
  // been read into their filters.
  QObject::connect(FClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
  QObject::connect(FEnableAll, &QPushButton::clicked, this, [this] {
    if (FOnShowAll) FOnShowAll();
    done(mrYes);
  });
  QObject::connect(FTabControl, &QTabBar::currentChanged, this, [this](int AIndex) {
    HidePage();
    ShowPage(AIndex);
  });
  RestoreFormPlacement(this, "");
}

TFilterForm::~TFilterForm() {
  SaveFormPlacement(this, "");
  // The pages own their widgets: take the shown one out before the filters go.
  if (FShownIndex >= 0) {
    if (TQtFilterFrame* frame = QtFrameOf(*FFilterList[static_cast<std::size_t>(FShownIndex)]))
      frame->Widget()->setParent(nullptr);
  }
  FFilterList.clear();
}

void TFilterForm::SetFilters(TFilterList AFilters) {
  // Must come before the move, because FShownIndex still refers to the old list and its page is
  // read back into the old filter.
  HidePage();
  FFilterList = std::move(AFilters);
  if (CanShow()) FillTabs();
}

void TFilterForm::FillTabs() {
  // Adding and removing tabs changes the current index; with the signal live, each change would
  // show and hide pages halfway through the rebuild. ShowPage is therefore called once by hand at
  // the end.
  const QSignalBlocker blocker(FTabControl);
  while (FTabControl->count() > 0) FTabControl->removeTab(0);
  for (const auto& filter : FFilterList) {
    if (TQtFilterFrame* frame = QtFrameOf(*filter)) TranslateWidgetTexts(*frame->Widget());
    FTabControl->addTab(QString::fromStdString(filter->FilterFrame().GetCaption()));
  }
  // A tab bar not yet shown keeps its height of no tabs in the layout until told.
  FTabControl->updateGeometry();
  FTabControl->setCurrentIndex(FTabControl->count() - 1);
  ShowPage(FTabControl->currentIndex());
}

void TFilterForm::SetActiveIndex(int AIndex) {
  // Kept even when the index is out of range and no tab changes.
  FStartTab = AIndex;
  if (AIndex < 0 || AIndex >= FTabControl->count()) return;
  if (AIndex == FTabControl->currentIndex()) return;
  FTabControl->setCurrentIndex(AIndex);  // reads the shown page back and shows the new one
}

void TFilterForm::SetOnShowAll(std::function<void()> AValue) {
  FOnShowAll = std::move(AValue);
  FEnableAll->setVisible(static_cast<bool>(FOnShowAll));
  FEnableAll->setEnabled(static_cast<bool>(FOnShowAll));
}

void TFilterForm::HidePage() {
  if (FShownIndex < 0 || FShownIndex >= static_cast<int>(FFilterList.size())) {
    FShownIndex = -1;
    return;
  }
  const TFramedFilter& filter = *FFilterList[static_cast<std::size_t>(FShownIndex)];
  // Reads while FShownIndex still names this filter. Resetting it to -1 at the end makes a second
  // call do nothing.
  filter.ReadFrame();
  if (TQtFilterFrame* frame = QtFrameOf(filter)) {
    FPageLayout->removeWidget(frame->Widget());
    frame->Widget()->hide();
    frame->Widget()->setParent(nullptr);
  }
  FShownIndex = -1;
}

// Does not remove a page already shown, so HidePage has to run first. An index of -1, as from an
// empty tab bar, shows nothing.
void TFilterForm::ShowPage(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FFilterList.size())) return;
  const TFramedFilter& filter = *FFilterList[static_cast<std::size_t>(AIndex)];
  if (TQtFilterFrame* frame = QtFrameOf(filter)) {
    frame->Widget()->setParent(FPageHost);
    FPageLayout->addWidget(frame->Widget());
    frame->Widget()->show();
  }
  FShownIndex = AIndex;
  filter.FillFrame();
}

void TFilterForm::Apply() {
  // A click by the Enter key leaves the focus in the input field; moving it lets that field finish
  // its editing before the page is read.
  FApply->setFocus();
  if (FShownIndex >= 0) {
    const TFramedFilter& filter = *FFilterList[static_cast<std::size_t>(FShownIndex)];
    filter.ReadFrame();
    filter.ExecuteFilter();
  }
  done(mrOk);
}

}  // namespace qvx
