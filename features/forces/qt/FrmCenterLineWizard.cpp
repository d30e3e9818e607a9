/*
 * Builds the centre-line wizard: a dialog with a tab strip, a page for materials and clusters, an
 * optional page for symmetry planes and a tree of centre lines. The widgets hold little state of
 * their own: edits go into models or the criteria object, and the models' callbacks refresh the
 * widgets. Detect and Close pass to handlers kept in the form, and FModel's active tab decides
 * which page is visible. Pages are made before the tabs that refer to them, and the tree view must
 * be destroyed before the explorer it shows.
 */
#include "features/forces/qt/FrmCenterLineWizard.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityProxies.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "ui/commandline/qt/CustomTabsFrame.h"
#include "ui/shell/qt/QvxLabel.h"
#include "ui/views/qt/ModelExplorerView.h"
#include "ui_FrmCenterLineWizard.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_center_line_wizard {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// Colours as 0x00BBGGRR.
constexpr TColor kCriteriaTabColor = 0x00EFAE00;     // red 0, green 174, blue 239
constexpr TColor kCenterLinesTabColor = 0x000083E9;  // red 233, green 131, blue 0
constexpr TColor kSeparatorColor = 0x00787674;       // red 116, green 118, blue 120
constexpr TColor kWhite = 0x00FFFFFF;

std::vector<int> SelectedRows(const QListWidget& AList) {
  std::vector<int> rows;
  for (const QModelIndex& index : AList.selectionModel()->selectedIndexes()) rows.push_back(index.row());
  // selectedIndexes comes in no promised order; the model gets the rows ascending.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A formatted label that toggles its box when clicked.
class TBoxLabel final : public TQvxLabel {
public:
  TBoxLabel(const QString& ACaption, QCheckBox* ABox, QWidget* AParent) : TQvxLabel(ACaption, AParent), FBox(ABox) {
    setCursor(Qt::PointingHandCursor);
  }

protected:
  // Acts on release and only inside the label, so a press can be cancelled by dragging off.
  // click() does nothing on a disabled box and otherwise fires toggled just as a click on the box
  // itself.
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    TQvxLabel::mouseReleaseEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) FBox->click();
  }

private:
  QCheckBox* FBox;
};

// The model's plan: a rectangle whose sides are the four boundary planes, a
// chosen one drawn thick.
class TPlanPicture final : public QWidget {
public:
  // ABoxes is the symmetry frame's own array of four, in the order x min, x max, y min, y max.
  // Only its address is kept, so the array must outlive the picture; the boxes are read at each
  // paint.
  TPlanPicture(QCheckBox* const* ABoxes, QWidget* AParent) : QWidget(AParent), FBoxes(ABoxes) {
    setMinimumSize(160, 120);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the axes. At the minimum size of 160 by 120 the plan runs from
    // (36, 22) to (124, 98), which is 88 by 76.
    const QRectF plan = QRectF(rect()).adjusted(36, 22, -36, -22);
    painter.fillRect(plan, QColor(0xE8, 0xDC, 0xC0));
    // The corner order is bottom left, bottom right, top right, top left. The pairs below index
    // it: entry 0, {3, 0}, joins top left to bottom left and so draws the left side, x minimum.
    const QPointF corners[4] = {plan.bottomLeft(), plan.bottomRight(), plan.topRight(), plan.topLeft()};
    // x minimum: left, x maximum: right, y minimum: bottom, y maximum: top.
    const std::pair<int, int> sides[4] = {{3, 0}, {1, 2}, {0, 1}, {2, 3}};
    for (int i = 0; i < 4; ++i) {
      const bool chosen = FBoxes[i] && FBoxes[i]->isChecked();
      painter.setPen(QPen(chosen ? QColor(0xD0, 0x20, 0x20) : QColor(0x60, 0x60, 0x60), chosen ? 4 : 1,
                          chosen ? Qt::DashLine : Qt::SolidLine));
      painter.drawLine(corners[sides[i].first], corners[sides[i].second]);
    }
    // The axes.
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    // In the margin below and to the left of the plan: with the corner at (36, 98) the origin is
    // (16, 112), and the y axis goes up to 94 because Qt's y grows downwards.
    const QPointF origin = plan.bottomLeft() + QPointF(-20, 14);
    painter.drawLine(origin, origin + QPointF(18, 0));
    painter.drawLine(origin, origin + QPointF(0, -18));
    painter.drawText(origin + QPointF(21, 4), QStringLiteral("x"));
    painter.drawText(origin + QPointF(-3, -21), QStringLiteral("y"));
  }

private:
  QCheckBox* const* FBoxes;
};

}  // namespace frm_center_line_wizard

using namespace frm_center_line_wizard;

// --- the criteria frame ----------------------------------------------------------------

TFraMaterialClusterSelection::TFraMaterialClusterSelection(
    TDataModel* ADataModel, TMaterialClusterSelectionModel::TClusterProxiesSource AClusters, QWidget* AParent)
    : QWidget(AParent), FModel(ADataModel, std::move(AClusters)) {
  setObjectName(QStringLiteral("fraMaterialClusterSelection"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter);

  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 2, 0);
  leftLayout->addWidget(new QLabel(Tr("Select materials"), left));
  FMaterials = new QListWidget(left);
  FMaterials->setObjectName(QStringLiteral("clbMaterials"));
  FMaterials->setSelectionMode(QAbstractItemView::ExtendedSelection);
  leftLayout->addWidget(FMaterials);

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(2, 0, 0, 0);
  FSpecifyClusters = new QCheckBox(Tr("Specify clusters"), right);
  rightLayout->addWidget(FSpecifyClusters);
  FClusters = new QListWidget(right);
  FClusters->setObjectName(QStringLiteral("clbClusters"));
  FClusters->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FClusters->setEnabled(false);
  rightLayout->addWidget(FClusters);

  FMaterials->installEventFilter(this);
  FClusters->installEventFilter(this);
  QObject::connect(FMaterials, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
    // itemChanged also fires when showModel writes text, flags or check state. FShowing holds
    // those back; otherwise a refresh would be taken for a user's edit and call the model again.
    if (!FShowing) FModel.SetMaterialChecked(FMaterials->row(AItem), AItem->checkState() == Qt::Checked);
  });
  QObject::connect(FClusters, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
    if (!FShowing) FModel.SetClusterChecked(FClusters->row(AItem), AItem->checkState() == Qt::Checked);
  });
  QObject::connect(FSpecifyClusters, &QCheckBox::toggled, this, [this](bool AChecked) {
    FModel.SetSpecifyClusters(AChecked);
    FClusters->setEnabled(AChecked);
  });
  FModel.OnChanged = [this] { showModel(); };
}

void TFraMaterialClusterSelection::showModel() {
  FShowing = true;
  const auto fill = [](QListWidget& AList, int ACount, const auto& AItemOf) {
    // Items are made anew only when their number changes; otherwise they are updated in place,
    // which keeps the user's selection and current row.
    if (AList.count() != ACount) {
      AList.clear();
      for (int i = 0; i < ACount; ++i) AList.addItem(QString());
    }
    for (int i = 0; i < ACount; ++i) AItemOf(*AList.item(i), i);
  };
  fill(*FMaterials, static_cast<int>(FModel.Materials().size()), [this](QListWidgetItem& AItem, int AIndex) {
    const auto& material = FModel.Materials()[static_cast<std::size_t>(AIndex)];
    AItem.setText(QString::fromStdString(material.Name));
    AItem.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    AItem.setCheckState(material.Checked ? Qt::Checked : Qt::Unchecked);
  });
  fill(*FClusters, static_cast<int>(FModel.Clusters().size()), [this](QListWidgetItem& AItem, int AIndex) {
    const auto& cluster = FModel.Clusters()[static_cast<std::size_t>(AIndex)];
    AItem.setText(QString::fromStdString(cluster.Name));
    // A cluster that is not enabled loses ItemIsEnabled, so the user cannot tick it, but its check
    // mark is still shown.
    AItem.setFlags(cluster.Enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                   : Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    AItem.setCheckState(cluster.Checked ? Qt::Checked : Qt::Unchecked);
  });
  FShowing = false;
}

// Space toggles the whole selection through the model, where the list alone would toggle just the
// current item. Returning true ends the event here; passed on, the list would toggle the current
// item itself as well.
bool TFraMaterialClusterSelection::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space &&
      (AWatched == FMaterials || AWatched == FClusters)) {
    auto* list = static_cast<QListWidget*>(AWatched);
    if (list == FMaterials) FModel.ToggleMaterials(list->currentRow(), SelectedRows(*list));
    else FModel.ToggleClusters(list->currentRow(), SelectedRows(*list));
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

// Selects rows and does not check them; space then toggles the selection. The material list is
// served if it has the focus; otherwise the clusters are selected, but only while they can be
// specified.
void TFraMaterialClusterSelection::SelectAllClusters() {
  if (FMaterials->hasFocus()) FMaterials->selectAll();
  else if (FSpecifyClusters->isChecked()) FClusters->selectAll();
}

// --- the symmetry frame ----------------------------------------------------------------

TFraSymmetryAxesSelection::TFraSymmetryAxesSelection(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("fraSymmetryAxesSelection"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(Tr("Symmetry planes"), this));
  // An index from 0 to 3 means the same plane in these arrays, in FBoxes and FLabels, in setFlag
  // and in the picture; a change of order has to be made in all of them.
  const char* const names[4] = {"cbXMin", "cbXMax", "cbYMin", "cbYMax"};
  const char* const captions[4] = {"x_min#", "x_max#", "y_min#", "y_max#"};
  // What a screen reader says of each box and its label: the caption as it reads, without its codes.
  const char* const spoken[4] = {"x min", "x max", "y min", "y max"};
  auto* grid = new QGridLayout();
  for (int i = 0; i < 4; ++i) {
    FBoxes[i] = new QCheckBox(this);
    FBoxes[i]->setObjectName(QString::fromLatin1(names[i]));
    FBoxes[i]->setAccessibleName(Tr("Symmetry plane %1").arg(Tr(spoken[i])));
    FLabels[i] = new TBoxLabel(QString::fromLatin1(captions[i]), FBoxes[i], this);
    FLabels[i]->setAccessibleName(Tr(spoken[i]));
    QObject::connect(FBoxes[i], &QCheckBox::toggled, this, [this, i](bool AChecked) { setFlag(i, AChecked); });
  }
  auto* picture = new TPlanPicture(FBoxes, this);
  // y max above the plan, y min below, x min to its left, x max to its right.
  const auto place = [&](int AIndex, int ARow, int AColumn, Qt::Alignment AAlign) {
    auto* row = new QHBoxLayout();
    row->addWidget(FBoxes[AIndex]);
    row->addWidget(FLabels[AIndex]);
    row->setAlignment(AAlign);
    grid->addLayout(row, ARow, AColumn, AAlign);
  };
  // The arguments are box, row and column: box 3, y max, goes to row 0, column 1, above the
  // picture in the middle cell (1, 1).
  place(3, 0, 1, Qt::AlignHCenter);
  place(0, 1, 0, Qt::AlignVCenter | Qt::AlignRight);
  grid->addWidget(picture, 1, 1);
  place(1, 1, 2, Qt::AlignVCenter | Qt::AlignLeft);
  place(2, 2, 1, Qt::AlignHCenter);
  layout->addLayout(grid);
  layout->addStretch(1);
}

void TFraSymmetryAxesSelection::setFlag(int AIndex, bool AValue) {
  if (FCriteriaObject) {
    switch (AIndex) {
      case 0: FCriteriaObject->SetXMinSymmetry(AValue); break;
      case 1: FCriteriaObject->SetXMaxSymmetry(AValue); break;
      case 2: FCriteriaObject->SetYMinSymmetry(AValue); break;
      default: FCriteriaObject->SetYMaxSymmetry(AValue); break;
    }
  }
  // The picture is a child of this frame and is repainted with it, showing the box's new state.
  update();
}

// --- the form ------------------------------------------------------------------------

TCenterLineWizardSources TFrmCenterLineWizard::SourcesOf(TVistarProjectManager& AProjectManager) {
  TCenterLineWizardSources sources;
  sources.DataModel = AProjectManager.DataModel();
  // Clusters are collected at each call, so the result follows the project. The lambda refers to
  // the project manager, which must outlive the use of these sources.
  sources.ClusterProxies = [&AProjectManager] {
    std::vector<TEntityProxy*> clusters;
    for (TEntityProxy* proxy : AProjectManager.GetEntityProxies())
      if (proxy && dynamic_cast<TSoilClusterEntity*>(proxy->Entity())) clusters.push_back(proxy);
    return clusters;
  };
  TQvxObjectManager* objects = AProjectManager.ObjectManager();
  if (objects && objects->ObjectRegistry())
    sources.CenterLines = dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"));
  sources.Interpreter = AProjectManager.Interpreter();
  return sources;
}

TFrmCenterLineWizard::TFrmCenterLineWizard(const TCenterLineWizardSources& ASources,
                                           TCenterLineWizardStrategyType AStrategyType, QWidget* AParent)
    : QDialog(AParent), FUi(std::make_unique<::Ui::TFrmCenterLineWizard>()), FModel(AStrategyType) {
  FUi->setupUi(this);
  setWindowTitle(Tr(TCenterLineWizardModel::kCaption));
  FUi->btnDetect->setText(Tr("&Detect"));
  FUi->btnClose->setText(Tr("&Close"));
  OnError = [this](const std::string& AMessage) {
    ModalMessage(TModalMessageKind::Critical, this, windowTitle(), QString::fromStdString(AMessage));
  };

  // The tool bar (shown for testing only).
  FToolBar = new QToolBar(FUi->pnlToolBar);
  FUi->layToolBar->addWidget(FToolBar);
  FLoad = FToolBar->addAction(Tr("Load criteria"));
  FLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FSave = FToolBar->addAction(Tr("Save criteria"));
  FSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // The dialog holds the actions too, so their shortcuts work while the tool bar is hidden.
  addAction(FLoad);
  addAction(FSave);
  QObject::connect(FLoad, &QAction::triggered, this, [this] { runGuarded([this] { FModel.LoadCriteria(); }); });
  QObject::connect(FSave, &QAction::triggered, this, [this] { runGuarded([this] { FModel.SaveCriteria(); }); });
  FUi->pnlToolBar->setVisible(FModel.ToolBarVisible());
  FSelectAll = new QAction(this);
  FSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  addAction(FSelectAll);
  // FCriteria is created further down; the lambda reads it only when the shortcut is used.
  QObject::connect(FSelectAll, &QAction::triggered, this, [this] { FCriteria->SelectAllClusters(); });

  // The tab strip.
  FTabs = new TframeCustomTabs(FUi->pnlTabs);
  FUi->layTabs->addWidget(FTabs);
  TCustomTabStrip& strip = FTabs->Strip();
  strip.DefaultNormalDrawingOptions().SetTextColor(kWhite);
  strip.DefaultActiveDrawingOptions().SetTextColor(kWhite);
  strip.DefaultActiveDrawingOptions().SetFontStyles(TFontStyles{TFontStyle::fsBold});
  strip.SetDefaultSeparatorColor(kSeparatorColor);
  strip.SetCaption("");
  strip.SetTabSpacing(1);
  strip.SetOnBeforeUserTabChange([this](int ANewIndex) {
    SetActiveTab(ANewIndex);
    return true;
  });

  // The pages.
  FCriteria = new TFraMaterialClusterSelection(ASources.DataModel, ASources.ClusterProxies, FUi->pnlPages);
  FExplorer = std::make_unique<TCenterLinesModelExplorer>(ASources.CenterLines, ASources.Interpreter);
  // The symmetry page exists only for a strategy that supports it, hence the test of FSymmetry in
  // SetCriteriaObject.
  if (FModel.WizardStrategy().AreSymmetryPlanesSupported()) FSymmetry = new TFraSymmetryAxesSelection(FUi->pnlPages);
  FExplorerView = new TModelExplorerView(*FExplorer, FUi->pnlPages);
  FExplorerView->setObjectName(QStringLiteral("CenterLinesModelExplorer"));
  FExplorerView->expandAll();
  // A model reset collapses the tree, so it is expanded again each time.
  QObject::connect(FExplorerView->ItemModel(), &QAbstractItemModel::modelReset, FExplorerView,
                   [this] { FExplorerView->expandAll(); });
  const auto page = [&](const TCenterLineWizardModel::TTab& ATab, TColor AColor, QWidget* AWidget) {
    // Tabs are added in the model's order, so that the strip's index equals the model's;
    // OnActiveTabChanged relies on this. Only tabs with a widget enter FPages: for criteria,
    // separator and centre lines in that order it would hold 0 and 2.
    const int index = ATab.Separator ? strip.AddSeparatorTab() : strip.AddTab(ATab.Caption, AColor);
    if (AWidget) {
      AWidget->hide();
      FUi->layPages->addWidget(AWidget);
      FPages[index] = AWidget;
    }
  };
  for (int i = 0; i < static_cast<int>(FModel.Tabs().size()); ++i) {
    const TCenterLineWizardModel::TTab& tab = FModel.Tabs()[static_cast<std::size_t>(i)];
    if (i == FModel.TabIndex(TCenterLineWizardModel::tpCriteria)) page(tab, kCriteriaTabColor, FCriteria);
    else if (i == FModel.TabIndex(TCenterLineWizardModel::tpSymmetry)) page(tab, kCriteriaTabColor, FSymmetry);
    else if (i == FModel.TabIndex(TCenterLineWizardModel::tpCenterLines))
      page(tab, kCenterLinesTabColor, FExplorerView);
    else page(tab, 0, nullptr);
  }
  FModel.OnActiveTabChanged = [this](int ATabIndex) {
    for (const auto& [index, widget] : FPages) widget->setVisible(index == ATabIndex);
    // Set only when it differs, so that a change already made in the strip is not repeated.
    if (FTabs->Strip().ActiveTabIndex() != ATabIndex) FTabs->Strip().SetActiveTabIndex(ATabIndex);
  };
  strip.SetActiveTabIndex(0);
  // The page lambda hid every widget, so the first is shown here. Tab 0 must be one with a page,
  // since operator[] would otherwise add a null entry.
  FPages[0]->show();

  QObject::connect(FUi->btnDetect, &QPushButton::clicked, this, [this] {
    // Without an accept handler the button does nothing. Otherwise the call goes through the
    // model, whose OnAccept leads back to FOnAccept with this form, and an Exception on the way
    // ends in OnError.
    if (!FOnAccept) return;
    FModel.OnAccept = [this] { FOnAccept(*this); };
    runGuarded([this] { FModel.Accept(); });
  });
  QObject::connect(FUi->btnClose, &QPushButton::clicked, this, [this] { closeButton(); });
}

// Members are destroyed before the QDialog base deletes its child widgets. Left to Qt, the view
// would therefore outlive FExplorer, which it was built on. Deleting a child widget also takes it
// out of its parent, so Qt does not delete it a second time.
TFrmCenterLineWizard::~TFrmCenterLineWizard() {
  // The view listens to the explorer: it goes first.
  delete FExplorerView;
  FExplorerView = nullptr;
}

TCenterLineCriteriaObject* TFrmCenterLineWizard::CriteriaObject() { return FCriteria->CriteriaObject(); }

void TFrmCenterLineWizard::SetCriteriaObject(TCenterLineCriteriaObject* AValue) {
  FCriteria->SetCriteriaObject(AValue);
  if (FSymmetry) FSymmetry->SetCriteriaObject(AValue);
}

const TBaseCrossSection* TFrmCenterLineWizard::CrossSection() const { return FCriteria->CrossSection(); }

void TFrmCenterLineWizard::SetCrossSection(const TBaseCrossSection* AValue) { FCriteria->SetCrossSection(AValue); }

void TFrmCenterLineWizard::SetActiveTab(int ATabIndex) { FModel.SetActiveTab(ATabIndex); }

// Null for a separator, for a tab without a widget and for an index that does not exist.
QWidget* TFrmCenterLineWizard::Page(int ATabIndex) const {
  const auto found = FPages.find(ATabIndex);
  return found == FPages.end() ? nullptr : found->second;
}

QPushButton* TFrmCenterLineWizard::DetectButton() const { return FUi->btnDetect; }

QPushButton* TFrmCenterLineWizard::CloseButton() const { return FUi->btnClose; }

// Keeps errors of the model from leaving a Qt slot. Only Exception and classes derived from it are
// caught; others pass through, and without OnError the message is dropped.
void TFrmCenterLineWizard::runGuarded(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    if (OnError) OnError(E.Message());
  }
}

// The handler decides by setting close, which starts as false: a handler that leaves it alone
// keeps the dialog open, and without a handler the button does nothing. The dialog is hidden, not
// destroyed.
void TFrmCenterLineWizard::closeButton() {
  bool close = false;
  if (FOnClose) FOnClose(*this, close);
  if (close) hide();
}

// Here close starts as true, unlike in closeButton: without a handler, or with one that leaves the
// value alone, the window closes.
void TFrmCenterLineWizard::closeEvent(QCloseEvent* AEvent) {
  bool close = true;
  if (FOnClose) FOnClose(*this, close);
  // Not the dialog's own closing, which would ask reject and so the handler again.
  if (close) QWidget::closeEvent(AEvent);
  else AEvent->ignore();
}

// The Escape key arrives here. With a handler it takes the path of the Close button, so the
// handler can keep the dialog open; only without one does QDialog's own reject run.
void TFrmCenterLineWizard::reject() {
  if (FOnClose) closeButton();
  else QDialog::reject();
}

}  // namespace qvx
