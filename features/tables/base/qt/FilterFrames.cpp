/*
 * Connects the toolkit-free filter pages to Qt widgets. Each frame owns a page model and a widget:
 * filling lets the model take the filter's settings and copies them to the controls, reading
 * copies the controls to the model and lets it write the filter. The installed factory chooses the
 * model by frame kind, and the value, column and coordinates kinds share one widget class.
 */
#include "features/tables/base/qt/FilterFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

#include "features/tables/base/qt/QtTableTexts.h"
#include "ui_FilterEnumFrame.h"
#include "ui_FilterValueFrame.h"

namespace qvx {

namespace {

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Serves three page kinds. The parts for coordinates work only when FCoordinates is set, that is,
// when the model is a TFilterCoordinatesPage.
class TQtFilterValueFrame : public TQtFilterFrame {
public:
  explicit TQtFilterValueFrame(std::unique_ptr<TFilterValuePage> AModel)
      : FModel(std::move(AModel)), FWidget(std::make_unique<QWidget>()) {
    FUi.setupUi(FWidget.get());
    FWidget->setObjectName("TFilterValueFrame");
    TranslateWidgetTexts(*FWidget);
    FCoordinates = dynamic_cast<TFilterCoordinatesPage*>(FModel.get());
    // The activated signal comes only from a user's choice, so Load can refill the box without
    // running this handler. The new coordinate has its own extremes, hence the two refreshed
    // labels; the other inputs keep what the user entered. With FWidget as context the connection
    // ends when the widget does.
    QObject::connect(FUi.cbCoordinates, &QComboBox::activated, FWidget.get(), [this](int AIndex) {
      if (!FCoordinates) return;
      FCoordinates->SetCoordinateIndex(AIndex);
      FUi.lblMinValue->setText(Q(FModel->MinValueText));
      FUi.lbMaxValue->setText(Q(FModel->MaxValueText));
    });
  }

  QWidget* Widget() const override { return FWidget.get(); }
  TFilterBaseFrame& Model() const override { return *FModel; }
  std::string GetCaption() const override { return FModel->GetCaption(); }
  void SetCaption(const std::string& AValue) override { FModel->SetCaption(AValue); }

  void FillFrame(const TBaseFilter& AFilter) override {
    FModel->FillFrame(AFilter);
    Load();
  }
  void ReadFrame(TBaseFilter& AFilter) override {
    // The controls go to the model first, since the model writes the filter from its own fields.
    // The final Load shows the values the model holds afterwards, so the compare field gets
    // CompareValueText() rather than the raw typed text.
    Store();
    FModel->ReadFrame(AFilter);
    Load();
  }

private:
  void Load() {
    TFilterValuePage& m = *FModel;
    FUi.lblfilterType->setText(Q(m.FilterTypeText));
    FUi.lblfilterType->setVisible(m.FilterTypeVisible);
    FUi.lblMinValue->setText(Q(m.MinValueText));
    FUi.lbMaxValue->setText(Q(m.MaxValueText));
    FUi.cbCompare->setCurrentIndex(m.CompareIndex);
    FUi.edtCompareValue->setText(Q(m.CompareValueText()));
    FUi.cbWholeItem->setVisible(m.WholeItemVisible);
    FUi.cbWholeItem->setChecked(m.WholeItemChecked);
    // Index 0 checks the first radio button of a pair and any other value the second. Checking one
    // unchecks its partner.
    FUi.rbStartFrom->setVisible(m.StartFromVisible);
    (m.StartFromIndex == 0 ? FUi.rbStartFrom0 : FUi.rbStartFrom1)->setChecked(true);
    (m.DirectionIndex == 0 ? FUi.rgDirection0 : FUi.rgDirection1)->setChecked(true);
    if (FCoordinates) {
      FUi.lblFilterTypeCaption->setText(TrText("Coordinate"));
      FUi.cbCoordinates->setVisible(true);
      // Load runs after every fill and read, so the old items go first or they would pile up. The
      // index is set last because clearing and adding items change the current one.
      FUi.cbCoordinates->clear();
      for (const std::string& item : FCoordinates->CoordinateItems) FUi.cbCoordinates->addItem(Q(item));
      FUi.cbCoordinates->setCurrentIndex(FCoordinates->CoordinateIndex);
    }
  }

  void Store() {
    TFilterValuePage& m = *FModel;
    m.CompareIndex = FUi.cbCompare->currentIndex();
    m.CompareText = FUi.edtCompareValue->text().toStdString();
    m.WholeItemChecked = FUi.cbWholeItem->isChecked();
    m.StartFromIndex = FUi.rbStartFrom0->isChecked() ? 0 : 1;
    m.DirectionIndex = FUi.rgDirection1->isChecked() ? 1 : 0;
    // Sets the field directly; the handler of the combo box has already called SetCoordinateIndex
    // for a user's choice.
    if (FCoordinates) FCoordinates->CoordinateIndex = FUi.cbCoordinates->currentIndex();
  }

  std::unique_ptr<TFilterValuePage> FModel;
  // Points into FModel, not owned; null for pages without coordinates.
  TFilterCoordinatesPage* FCoordinates = nullptr;
  // Owned here even while a dialog is its Qt parent. It must be detached before that parent is
  // destroyed, or it would be deleted twice. FUi holds only pointers to its child controls.
  std::unique_ptr<QWidget> FWidget;
  Ui::TFilterValueFrame FUi;
};

// Shows the options as a checkable list whose rows match FModel->Options by position, so the rows
// must keep the order FillFrame gave them.
class TQtFilterEnumFrame : public TQtFilterFrame {
public:
  explicit TQtFilterEnumFrame(std::unique_ptr<TFilterEnumPage> AModel)
      : FModel(std::move(AModel)), FWidget(std::make_unique<QWidget>()) {
    FUi.setupUi(FWidget.get());
    FWidget->setObjectName("TFilterEnumFrame");
    TranslateWidgetTexts(*FWidget);
  }

  QWidget* Widget() const override { return FWidget.get(); }
  TFilterBaseFrame& Model() const override { return *FModel; }
  std::string GetCaption() const override { return FModel->GetCaption(); }
  void SetCaption(const std::string& AValue) override { FModel->SetCaption(AValue); }
  void FillFrame(const TBaseFilter& AFilter) override {
    FModel->FillFrame(AFilter);
    FUi.rbStartFrom->setVisible(FModel->StartFromVisible);
    (FModel->StartFromIndex == 0 ? FUi.rbStartFrom0 : FUi.rbStartFrom1)->setChecked(true);
    QRadioButton* directions[] = {FUi.rgDirection0, FUi.rgDirection1, FUi.rgDirection2};
    // The clamp keeps the array access in range: -1 checks the first direction, 5 the third.
    directions[std::clamp(FModel->DirectionIndex, 0, 2)]->setChecked(true);
    FUi.clbOptions->clear();
    for (const TFilterEnumPage::TOption& option : FModel->Options) {
      // Constructing the item with the list as parent appends it and makes the list its owner;
      // clear() deletes it on the next fill.
      auto* item = new QListWidgetItem(Q(option.Description), FUi.clbOptions);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(option.Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  void ReadFrame(TBaseFilter& AFilter) override {
    FModel->StartFromIndex = FUi.rbStartFrom0->isChecked() ? 0 : 1;
    FModel->DirectionIndex = FUi.rgDirection1->isChecked() ? 1 : (FUi.rgDirection2->isChecked() ? 2 : 0);
    // Stops at the shorter of list and options. With 3 rows and 5 options the last two keep their
    // Checked state, and before the first fill the empty list changes nothing.
    for (int i = 0; i < FUi.clbOptions->count() && i < static_cast<int>(FModel->Options.size()); ++i)
      FModel->Options[static_cast<std::size_t>(i)].Checked = FUi.clbOptions->item(i)->checkState() == Qt::Checked;
    FModel->ReadFrame(AFilter);
  }

private:
  std::unique_ptr<TFilterEnumPage> FModel;
  std::unique_ptr<QWidget> FWidget;
  Ui::TFilterEnumFrame FUi;
};

}  // namespace

std::unique_ptr<TQtFilterFrame> MakeQtFilterValueFrame(std::unique_ptr<TFilterValuePage> AModel) {
  return std::make_unique<TQtFilterValueFrame>(std::move(AModel));
}

std::unique_ptr<TQtFilterFrame> MakeQtFilterEnumFrame(std::unique_ptr<TFilterEnumPage> AModel) {
  return std::make_unique<TQtFilterEnumFrame>(std::move(AModel));
}

// Has to run before the filters make their frames: the dialog finds a widget only in a
// TQtFilterFrame, and a frame from another factory would leave its tab without a page.
TFilterFrameFactory InstallQtFilterFrames() {
  return SetFilterFrameFactory([](TFilterFrameKind AKind, const TBaseFilter&) -> std::unique_ptr<TFilterBaseFrame> {
    switch (AKind) {
      case TFilterFrameKind::ffkEnum: return MakeQtFilterEnumFrame(std::make_unique<TFilterEnumPage>());
      case TFilterFrameKind::ffkColumn: return MakeQtFilterValueFrame(std::make_unique<TFilterColumnPage>());
      case TFilterFrameKind::ffkCoordinates: return MakeQtFilterValueFrame(std::make_unique<TFilterCoordinatesPage>());
      case TFilterFrameKind::ffkValue: return MakeQtFilterValueFrame(std::make_unique<TFilterValuePage>());
    }
    // Reached only for a kind outside the four cases above.
    return nullptr;
  });
}

}  // namespace qvx
