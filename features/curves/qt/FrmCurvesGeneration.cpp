/*
 * Shows a TCurveGenerationModel as a tabbed dialog and hands the user's answers back to it. A
 * combo choice goes to the active frame model, then refresh() fills that tab's combos and trees
 * again, while FRefreshing keeps the signals of this filling from being taken for user input. A
 * tree choice goes to the model without a refill, and the check boxes, radio buttons and number
 * boxes are read when OK is pressed. Widget positions in FCombos and FTrees must match the frame
 * model's numbering, and the page order must match TCurveGenTab. ShowCurveGeneration runs the
 * dialog, and InstallCurveGenerationDialog hooks it into the program.
 */
#include "features/curves/qt/FrmCurvesGeneration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/curves/CurveOptionsModel.h"
#include "features/curves/qt/FrmCurvesSelPhases.h"
#include "runtime/Exceptions.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/qt/QtPainterCanvas.h"

#include "ui_FrmCurvesGeneration.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_curves_generation {

QString CgTr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

// The roles of a tree item's quantity.
constexpr int kCgContourTypeRole = TFrmCurveGen::ContourTypeRole;
// CgAddNodes writes these roles and CgQuantityOf reads them back, so a field added to the quantity
// needs a role in both.
constexpr int kCgProjectDataTypeRole = TFrmCurveGen::ContourTypeRole + 1;
constexpr int kCgStateParamRole = TFrmCurveGen::ContourTypeRole + 2;

// Appends the nodes depth first below AParent and leaves in AFound the first item whose quantity
// equals ASelected. AFound must come in null, as a set pointer ends the search; it stays null when
// no node matches.
void CgAddNodes(QStandardItem& AParent, const TCurveQuantityTree& ANodes, const TCurveQuantity& ASelected,
                QStandardItem*& AFound) {
  for (const TCurveQuantityNode& node : ANodes) {
    auto* item = new QStandardItem(QString::fromStdString(node.Text));
    item->setEditable(false);
    item->setData(static_cast<int>(node.Quantity.ContourType), kCgContourTypeRole);
    item->setData(static_cast<int>(node.Quantity.ProjectDataType), kCgProjectDataTypeRole);
    item->setData(node.Quantity.StateParam, kCgStateParamRole);
    AParent.appendRow(item);
    // Tested before the descent, so a parent with the same quantity as one of its children is the
    // one found.
    if (!AFound && node.Quantity == ASelected) AFound = item;
    CgAddNodes(*item, node.Children, ASelected, AFound);
  }
}

// A tree without a current item has an invalid index and gives a default-made quantity.
TCurveQuantity CgQuantityOf(const QModelIndex& AIndex) {
  if (!AIndex.isValid()) return {};
  return {static_cast<TContourType>(AIndex.data(kCgContourTypeRole).toInt()),
          static_cast<std::uint8_t>(AIndex.data(kCgProjectDataTypeRole).toInt()),
          AIndex.data(kCgStateParamRole).toInt()};
}

// Quantity names carry the program's text formatting (sub- and superscripts): drawn as formatted text at the
// item's left, vertically centred, in the selection's text colour when selected.
class TCgFormattedTextDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Paints in two passes: the style draws the item with its text emptied, which keeps the native
  // background and selection, then the formatted text goes on top. The text must therefore be
  // copied before it is cleared.
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    const std::string text = option.text.toStdString();
    option.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);
    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    const QColor color = option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::WindowText);
    // The view uses the same painter for the items that follow, so the font, colour and brush set
    // through the canvas have to be undone.
    APainter->save();
    TQtPainterCanvas canvas(*APainter);
    canvas.SetFontName(option.font.family().toStdString());
    canvas.SetFontHeight(option.fontMetrics.height());
    // The colour is packed with red in the low byte: pure red gives 0x0000FF, pure blue 0xFF0000.
    canvas.SetFontColor(color.red() | (color.green() << 8) | (color.blue() << 16));
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    const int height = FormattedTextVerticalExtent(canvas, text);
    // Centring example: a text 14 pixels high in a 20 pixel row starts 3 pixels below the row's
    // top.
    DrawFormattedText(canvas, rect.left(), rect.top() + (rect.height() - height) / 2, 0, text, TPosition::pLeft);
    APainter->restore();
  }
  // The base class measures the text as plain text, formatting marks included; 3 pixels are added
  // to its height, so a row of 17 becomes 20.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
    size.setHeight(size.height() + 3);
    return size;
  }
};

}  // namespace frm_curves_generation

using namespace frm_curves_generation;

// The order of the steps matters: translation needs the widgets from setupUi, and the signal loops
// need the filled FCombos and FTrees. No tab is activated from here; showEvent does that.
TFrmCurveGen::TFrmCurveGen(QWidget* AOwner, TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                           TProjectManager* AProjectManager)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FModel(std::make_unique<TCurveGenerationModel>(AData, AGraph, ACurveNo, AProjectManager)),
      FUi(std::make_unique<Ui::TFrmCurveGen>()) {
  FUi->setupUi(this);
  setWindowTitle(CgTr(windowTitle()));
  for (QLabel* label : findChildren<QLabel*>()) label->setText(CgTr(label->text()));
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) button->setText(CgTr(button->text()));
  for (QGroupBox* group : findChildren<QGroupBox*>()) group->setTitle(CgTr(group->title()));
  for (int i = 0; i < FUi->pgMain->count(); ++i) FUi->pgMain->setTabText(i, CgTr(FUi->pgMain->tabText(i)));
  FUi->btnApply->hide();

  using T = TCurveGenTab;
  // The position in a list is the number given to ChoosePoint or ChooseQuantity: cbYData is combo
  // 1 of the normal tab, VDContourTreeX its tree 0. The amplification tab has two combos but one
  // tree.
  FCombos[Ord(T::cgtNormal)] = {FUi->cbXData, FUi->cbYData};
  FTrees[Ord(T::cgtNormal)] = {FUi->VDContourTreeX, FUi->VDContourTreeY};
  FCombos[Ord(T::cgtPSA)] = {FUi->cbYDataPSA};
  FTrees[Ord(T::cgtPSA)] = {FUi->VDContourTreePSA};
  FCombos[Ord(T::cgtAmplification)] = {FUi->cbTopData, FUi->cbBottomData};
  FTrees[Ord(T::cgtAmplification)] = {FUi->VDContourTreeAmplification};
  FCombos[Ord(T::cgtFourier)] = {FUi->cbYDataFourier};
  FTrees[Ord(T::cgtFourier)] = {FUi->VDContourTreeFourier};
  FCombos[Ord(T::cgtArias)] = {FUi->cbYDataArias};
  FTrees[Ord(T::cgtArias)] = {FUi->VDContourTreeArias};

  FUi->edtZeta->SetMinValue(0);
  FUi->edtZeta->SetMaxValue(100);
  FUi->edtZeta->SetPrecision(2);
  FUi->edtZeta->Rule().SetIncrement(0.1);
  FUi->edtEndTime->SetMinValue(0.1);
  FUi->edtEndTime->SetMaxValue(1000);
  FUi->edtEndTime->SetPrecision(2);
  FUi->edtEndTime->Rule().SetIncrement(1);

  for (std::size_t t = 0; t < FCombos.size(); ++t) {
    for (std::size_t c = 0; c < FCombos[t].size(); ++c)
      connect(FCombos[t][c], &QComboBox::currentIndexChanged, this, [this, t, c](int AIndex) {
        // Filling a box emits this signal too, with -1 on clear(). The tab test keeps a box of an
        // inactive tab from changing the active tab's frame, which numbers its combos from 0 as
        // well.
        if (FRefreshing || AIndex < 0 || Ord(FModel->ActiveTab()) != t) return;
        FModel->ActiveFrame()->ChoosePoint(static_cast<std::int32_t>(c), AIndex);
        refresh();
      });
    for (std::size_t k = 0; k < FTrees[t].size(); ++k) {
      // setModel() gives the view a new selection model, so the connection below must come after
      // it. Later fills clear this item model instead of replacing it, which keeps the connection
      // alive.
      auto* model = new QStandardItemModel(FTrees[t][k]);
      FTrees[t][k]->setModel(model);
      FTrees[t][k]->setItemDelegate(new TCgFormattedTextDelegate(FTrees[t][k]));
      connect(FTrees[t][k]->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, t, k] {
        if (!FRefreshing && Ord(FModel->ActiveTab()) == t) treeChanged(static_cast<std::int32_t>(k));
      });
    }
  }
  FModel->OnOkEnabledChanged = [this] { FUi->btnOK->setEnabled(FModel->OkEnabled()); };

  // Only the tabs the chart may have; the model's first active tab is the current page.
  for (int i = 0; i < FUi->pgMain->count(); ++i) {
    // Pages are hidden and not removed, because TabOf() casts the page index straight to
    // TCurveGenTab; a removed page would shift the tabs behind it.
    const bool shown = FModel->TabShown(TabOf(i));
    FUi->pgMain->setTabVisible(i, shown);
    FUi->pgMain->setTabEnabled(i, shown);
  }
  FUi->pgMain->setCurrentIndex(Ord(FModel->ActiveTab()));
  // Connected after the first page is set, so that choosing it does not run pgMainChange() before
  // the dialog is shown.
  connect(FUi->pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  RestoreFormPlacement(this, "");
}

TFrmCurveGen::~TFrmCurveGen() { SaveFormPlacement(this, ""); }

QTabWidget& TFrmCurveGen::Pages() const { return *FUi->pgMain; }
QPushButton& TFrmCurveGen::OKButton() const { return *FUi->btnOK; }

void TFrmCurveGen::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A spontaneous show comes from the window system, for instance after minimising. Filling the
  // widgets then would overwrite options the user has changed but not yet confirmed with OK.
  if (!AEvent->spontaneous()) pgMainChange();
}

void TFrmCurveGen::pgMainChange() {
  const std::string error = FModel->ActivateTab(TabOf(FUi->pgMain->currentIndex()));
  if (!error.empty()) {
    ShowErrorMessage(error, TranslateText("Generating curves"));
    // Put off to the event loop, because on the first show the call comes from showEvent, before
    // the modal loop runs and could be ended by reject().
    if (FModel->CloseAtOnce()) QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  refresh();
}

void TFrmCurveGen::fillTree(QTreeView& AView, const TCurveGenQuantityTree& ATree) {
  auto* model = static_cast<QStandardItemModel*>(AView.model());
  model->clear();
  QStandardItem* selected = nullptr;
  CgAddNodes(*model->invisibleRootItem(), ATree.Nodes, ATree.Selected, selected);
  // scrollTo() below opens the parents of the selected item again, so after this collapse the
  // branch with the selection is the one left open.
  AView.collapseAll();
  // When no node equals the selected quantity, the first top-level item is taken; an empty tree
  // stays without a current item.
  if (!selected && model->rowCount() > 0) selected = model->item(0);
  if (!selected) return;
  const QModelIndex index = selected->index();
  AView.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  AView.scrollTo(index);
}

// Copies the active frame into its tab's widgets. The return for a missing frame stands before
// FRefreshing is set; a return added further down would have to reset the flag, or later choices
// would be ignored.
void TFrmCurveGen::refresh() {
  TCurveGenFrameModel* frame = FModel->ActiveFrame();
  if (!frame) return;
  FRefreshing = true;
  const std::size_t tab = Ord(FModel->ActiveTab());
  // Bounded by the model's count and by the tab's list, so a difference between the two cannot
  // index past either.
  for (std::int32_t c = 0; c < frame->ComboCount() && c < static_cast<std::int32_t>(FCombos[tab].size()); ++c) {
    QComboBox& box = *FCombos[tab][c];
    box.clear();
    for (const TCurveGenPointEntry& entry : frame->Combo(c).Entries) box.addItem(QString::fromStdString(entry.Text));
    box.setCurrentIndex(frame->Combo(c).ItemIndex);
  }
  for (std::int32_t k = 0; k < frame->TreeCount() && k < static_cast<std::int32_t>(FTrees[tab].size()); ++k)
    fillTree(*FTrees[tab][k], frame->Tree(k));
  // A frame of none of these three kinds has no options to show beyond its combos and trees.
  if (auto* normal = dynamic_cast<TCurveGenNormalModel*>(frame)) {
    FUi->ckXInvert->setChecked(normal->InvertX);
    FUi->ckYInvert->setChecked(normal->InvertY);
  } else if (auto* psa = dynamic_cast<TCurveGenPSAModel*>(frame)) {
    FUi->ckYInvertPSA->setChecked(psa->InvertY);
    FUi->edtZeta->SetValue(psa->Zeta);
    FUi->edtEndTime->SetValue(psa->EndTime);
  } else if (auto* fourier = dynamic_cast<TCurveGenFourierModel*>(frame)) {
    FUi->rbPowerSpectrum->setChecked(fourier->PowerSpectrum);
    FUi->rbFourierAmplitudeSpectrum->setChecked(fourier->AmplitudeSpectrum);
  }
  FUi->btnOK->setEnabled(FModel->OkEnabled());
  FRefreshing = false;
}

// Fills no widgets afterwards: a refill would clear the item model while its own selection signal
// is still being handled.
void TFrmCurveGen::treeChanged(std::int32_t ATree) {
  const QTreeView& view = *FTrees[Ord(FModel->ActiveTab())][ATree];
  FModel->ActiveFrame()->ChooseQuantity(ATree, CgQuantityOf(view.currentIndex()));
}

void TFrmCurveGen::btnOKClick() {
  TCurveGenFrameModel* frame = FModel->ActiveFrame();
  if (!frame) return;
  if (auto* normal = dynamic_cast<TCurveGenNormalModel*>(frame)) {
    normal->InvertX = FUi->ckXInvert->isChecked();
    normal->InvertY = FUi->ckYInvert->isChecked();
  } else if (auto* psa = dynamic_cast<TCurveGenPSAModel*>(frame)) {
    // The number boxes take over their typed text before Value() is read, since OK can be reached
    // while a text is still being edited.
    FUi->edtZeta->CommitText();
    FUi->edtEndTime->CommitText();
    psa->InvertY = FUi->ckYInvertPSA->isChecked();
    psa->Zeta = FUi->edtZeta->Value();
    psa->EndTime = FUi->edtEndTime->Value();
  } else if (auto* fourier = dynamic_cast<TCurveGenFourierModel*>(frame)) {
    fourier->PowerSpectrum = FUi->rbPowerSpectrum->isChecked();
    fourier->AmplitudeSpectrum = FUi->rbFourierAmplitudeSpectrum->isChecked();
  }
  // The options must be in the frame by now, as Save() takes no arguments. Exceptions of other
  // types than Exception are not handled here.
  try {
    FModel->Save();
  } catch (const Exception& e) {
    ShowErrorMessage(e.Message(), TranslateText("Generating curves"));
    return;
  }
  accept();
}

// One runner for the whole program, empty until someone assigns it.
TCurveGenRunner& CurveGenerationRunner() {
  static TCurveGenRunner runner;
  return runner;
}

bool ShowCurveGeneration(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                         TProjectManager* AProjectManager) {
  TFrmCurveGen dialog(nullptr, AData, AGraph, ACurveNo, AProjectManager);
  if (const TCurveGenRunner& runner = CurveGenerationRunner()) {
    runner(dialog);
    // A new dialog's result is Rejected, so a runner that neither accepts nor rejects makes the
    // function return false.
    return dialog.result() == QDialog::Accepted;
  }
  return ExecModal(dialog) == QDialog::Accepted;
}

void InstallCurveGenerationDialog() {
  CurveGenerationDialog() = &ShowCurveGeneration;
  // The outcome of the phases dialog is not passed on: the hook returns nothing to its caller.
  CurveGenerationPhasesDialog() = [](TGraph& AGraph, TCurve& ACurve) {
    TfrmShowPhases dialog(nullptr, AGraph, ACurve);
    ExecModal(dialog);
  };
}

}  // namespace qvx
