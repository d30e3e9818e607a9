/*
 * Lets four dialogs share one base class that carries numbers between value edits and a dialog
 * model. A derived constructor runs setupUi and then Bind, which stores the widgets, connects them
 * and fills them from the model. An edit and its model value are matched by position alone, so the
 * order of the edits handed to Bind is part of the contract with the model. Setters write to the
 * model first and then call ShowValues, which raises FShowing so that the edits do not write back.
 * The free functions at the end serve view windows that show a cut or move it by key.
 */
#include "features/sections/qt/FrmCrossSectionPoints.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <span>

#include "core/Translate.h"
#include "features/sections/MeshCrossSection.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/shell/qt/QvxValueEdit.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui_FrmCrossSectionHeight.h"
#include "ui_FrmCrossSectionPoints.h"
#include "ui_FrmCrossSectionThreePoints.h"
#include "ui_FrmCrossSectionTwoPoints.h"

namespace qvx {

namespace frm_cross_section_points {

// The edits show three significant digits and step by 1.
void SetUpEdit(ui::TQvxValueEdit& AEdit) {
  AEdit.SetPrecision(3);
  AEdit.Rule().SetIncrement(1.0);
}

QString Text(const std::string& AText) { return QString::fromStdString(AText); }

// The pixels a title bar takes beside its title: the window's icon, its buttons and margins.
constexpr int kTitleBarButtons = 140;

}  // namespace frm_cross_section_points

namespace fcsp = frm_cross_section_points;

// Only the model is stored here. The widgets belong to the derived class's Ui object, which does
// not exist yet, so the button pointers stay null until Bind is called; members such as
// SetEditable must not run before that.
TFrmCrossSectionDialog::TFrmCrossSectionDialog(QWidget* AOwner, std::unique_ptr<TCrossSectionDialogModel> AModel)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      FModel(std::move(AModel)) {}

// The derived part, with its Ui object, is already gone when this runs, so only the form itself
// may be used here, not FUi of a derived class.
TFrmCrossSectionDialog::~TFrmCrossSectionDialog() { SaveFormPlacement(this, {}); }

void TFrmCrossSectionDialog::Bind(QPushButton* AOK, QPushButton* AClose, std::vector<ui::TQvxValueEdit*> AEdits,
                                  std::vector<QGroupBox*> AGroups, std::vector<QLabel*> AUnitLabels) {
  FOK = AOK;
  FClose = AClose;
  FEdits = std::move(AEdits);
  FGroups = std::move(AGroups);
  FUnitLabels = std::move(AUnitLabels);
  // 190 / 255 is about 0.75, so the dialog starts roughly three quarters opaque.
  setWindowOpacity(kAlphaBlendValue / 255.0);
  setWindowTitle(fcsp::Text(TranslateText(windowTitle().toStdString())));
  // Wide enough that the title bar shows the whole title beside its buttons.
  const QFont title = QApplication::font("QMdiSubWindowTitleBar");
  // The larger of the designed minimum and the title's need wins: a title 200 pixels wide asks for
  // 200 + 140 = 340 pixels, so a designed minimum of 400 would stay. The title must be translated
  // before it is measured.
  setMinimumWidth(
      std::max(minimumWidth(), QFontMetrics(title).horizontalAdvance(windowTitle()) + fcsp::kTitleBarButtons));
  for (std::size_t i = 0; i < FEdits.size(); ++i) {
    ui::TQvxValueEdit* edit = FEdits[i];
    fcsp::SetUpEdit(*edit);
    // Captured by value, because the loop has ended long before the handler runs. The index is
    // what ties this edit to its value in the model.
    const int index = static_cast<int>(i);
    connect(edit, &ui::TQvxValueEdit::valueChanged, this, [this, index](double AValue) {
      if (FShowing) return;
      FModel->SetEditValue(index, AValue);
    });
  }
  // The shorter of the two lists ends the loop, so a dialog without group boxes, such as the
  // height dialog, passes an empty list and nothing is read out of range.
  for (std::size_t i = 0; i < FGroups.size() && i < FModel->GroupCaptions().size(); ++i)
    FGroups[i]->setTitle(fcsp::Text(FModel->GroupCaptions()[i]));
  FOK->setDefault(true);
  connect(FOK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(FClose, &QPushButton::clicked, this, [this] { close(); });
  // Needs FOK and FEdits, which were set at the top of Bind. It brings the widgets in line with
  // the state the model already has.
  SetEditable(FModel->Editable());
  ShowValues();
  RestoreFormPlacement(this, {});
}

void TFrmCrossSectionDialog::SetEditable(bool AValue) {
  FModel->SetEditable(AValue);
  FOK->setVisible(AValue);
  for (ui::TQvxValueEdit* edit : FEdits) {
    edit->SetReadOnly(!AValue);
    edit->SetEnabled(AValue);
  }
}

void TFrmCrossSectionDialog::SetUnit(const std::string& ALengthUnit) {
  FModel->SetUnit(ALengthUnit);
  for (QLabel* label : FUnitLabels) label->setText(fcsp::Text(ALengthUnit));
}

// The model takes the label first, since the captions read in the loop are those it holds after
// the change.
void TFrmCrossSectionDialog::SetCrossSectionLabelID(const std::string& ALabelID) {
  FModel->SetCrossSectionLabelID(ALabelID);
  for (std::size_t i = 0; i < FGroups.size() && i < FModel->GroupCaptions().size(); ++i)
    FGroups[i]->setTitle(fcsp::Text(FModel->GroupCaptions()[i]));
}

// The edits share one handler that writes to the model. FShowing makes it ignore a valueChanged
// raised by SetValue, so filling the first edit cannot alter the model while the later ones still
// wait for their values.
void TFrmCrossSectionDialog::ShowValues() {
  FShowing = true;
  for (std::size_t i = 0; i < FEdits.size(); ++i) FEdits[i]->SetValue(FModel->EditValue(static_cast<int>(i)));
  FShowing = false;
}

void TFrmCrossSectionDialog::OKClick() {
  // The focus leaves the edit being typed in, which commits its text.
  FOK->setFocus();
  // All edits are read again after the focus change, so the model holds what the dialog shows
  // before ClickOK acts on it, including text that was still being typed when OK was pressed.
  for (std::size_t i = 0; i < FEdits.size(); ++i) FModel->SetEditValue(static_cast<int>(i), FEdits[i]->Value());
  FModel->ClickOK();
}

// --- height ---------------------------------------------------------------------------------

TFrmCrossSectionHeight::TFrmCrossSectionHeight(QWidget* AOwner, const TGenInfo* AGenInfo)
    : TFrmCrossSectionDialog(AOwner, std::make_unique<TCrossSectionHeightModel>(AGenInfo)),
      FUi(std::make_unique<Ui::TFrmCrossSectionHeight>()) {
  FUi->setupUi(this);
  setObjectName("TFrmCrossSectionHeight");
  // Bind has to follow setupUi, which creates the widgets that the FUi members point to. There is
  // one value, at index 0, and no group box.
  Bind(FUi->btnOK, FUi->btnClose, {FUi->seHeight}, {}, {FUi->lblUnit1});
}

TFrmCrossSectionHeight::~TFrmCrossSectionHeight() = default;

void TFrmCrossSectionHeight::SetHeight(double AValue) {
  HeightModel().SetHeight(AValue);
  ShowValues();
}

// The event also arrives when the dialog loses activation, hence the isActiveWindow test. Nothing
// here lowers the opacity again, so after the first activation the dialog stays opaque. The base
// class still gets every event.
void TFrmCrossSectionHeight::changeEvent(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow()) setWindowOpacity(1.0);
  QDialog::changeEvent(AEvent);
}

// --- two points of two coordinates ------------------------------------------------------------

TFrmCrossSectionPoints::TFrmCrossSectionPoints(QWidget* AOwner, const TGenInfo* AGenInfo)
    : TFrmCrossSectionDialog(AOwner, std::make_unique<TCrossSectionPointsModel>(AGenInfo)),
      FUi(std::make_unique<Ui::TFrmCrossSectionPoints>()) {
  FUi->setupUi(this);
  setObjectName("TFrmCrossSectionPoints");
  // The indexes run point by point: 0 and 1 are the first point's two coordinates, 2 and 3 the
  // second's.
  Bind(FUi->btnOK, FUi->btnClose, {FUi->sePoint1X, FUi->sePoint1Z, FUi->sePoint2X, FUi->sePoint2Z},
       {FUi->gbPoint1, FUi->gbPoint2}, {FUi->lblUnit1, FUi->lblUnit2, FUi->lblUnit3, FUi->lblUnit4});
}

TFrmCrossSectionPoints::~TFrmCrossSectionPoints() = default;

// Changes the caption of the second coordinate, not the numbers; the model decides the text and
// both labels get the same one.
void TFrmCrossSectionPoints::SetIs3D(bool AValue) {
  PointsModel().SetIs3D(AValue);
  for (QLabel* label : {FUi->lblPoint1Z, FUi->lblPoint2Z})
    label->setText(fcsp::Text(PointsModel().SecondCoordinateCaption()));
}

QString TFrmCrossSectionPoints::SecondCoordinateCaption() const { return FUi->lblPoint1Z->text(); }

// The second coordinate is called Y here, while its edits are named Z. ShowValues comes last, so
// the edits are refreshed once, from a complete set of values.
void TFrmCrossSectionPoints::SetPoints(double APoint1X, double APoint1Y, double APoint2X, double APoint2Y) {
  TCrossSectionPointsModel& model = PointsModel();
  model.SetPoint1X(APoint1X);
  model.SetPoint1Y(APoint1Y);
  model.SetPoint2X(APoint2X);
  model.SetPoint2Y(APoint2Y);
  ShowValues();
}

// --- two and three 3D points ----------------------------------------------------------------------

TFrmCrossSectionTwoPoints::TFrmCrossSectionTwoPoints(QWidget* AOwner, const TGenInfo* AGenInfo)
    : TFrmCrossSectionDialog(AOwner, std::make_unique<TCrossSectionTwoPointsModel>(AGenInfo)),
      FUi(std::make_unique<Ui::TFrmCrossSectionTwoPoints>()) {
  FUi->setupUi(this);
  setObjectName("TFrmCrossSectionTwoPoints");
  // Three edits for each point: the second point's Y is at index 3 + 1 = 4. The unit labels all
  // get the same text, so their order does not matter.
  Bind(FUi->btnOK, FUi->btnClose,
       {FUi->sePoint1X, FUi->sePoint1Y, FUi->sePoint1Z, FUi->sePoint2X, FUi->sePoint2Y, FUi->sePoint2Z},
       {FUi->gbPoint1, FUi->gbPoint2},
       {FUi->lblUnit1, FUi->lblUnit2, FUi->lblUnit3, FUi->lblUnit4, FUi->lblUnit5, FUi->lblUnit6});
}

TFrmCrossSectionTwoPoints::~TFrmCrossSectionTwoPoints() = default;

void TFrmCrossSectionTwoPoints::SetPoints(const TQvxPointRec& APoint1, const TQvxPointRec& APoint2) {
  PointsModel().SetPoint1(APoint1);
  PointsModel().SetPoint2(APoint2);
  ShowValues();
}

TFrmCrossSectionThreePoints::TFrmCrossSectionThreePoints(QWidget* AOwner, const TGenInfo* AGenInfo)
    : TFrmCrossSectionDialog(AOwner, std::make_unique<TCrossSectionThreePointsModel>(AGenInfo)),
      FUi(std::make_unique<Ui::TFrmCrossSectionThreePoints>()) {
  FUi->setupUi(this);
  setObjectName("TFrmCrossSectionThreePoints");
  // Nine edits in the same pattern, the third point's Z being the last at index 2 * 3 + 2 = 8.
  Bind(FUi->btnOK, FUi->btnClose,
       {FUi->sePoint1X, FUi->sePoint1Y, FUi->sePoint1Z, FUi->sePoint2X, FUi->sePoint2Y, FUi->sePoint2Z, FUi->sePoint3X,
        FUi->sePoint3Y, FUi->sePoint3Z},
       {FUi->gbPoint1, FUi->gbPoint2, FUi->gbPoint3},
       {FUi->lblUnit1, FUi->lblUnit2, FUi->lblUnit3, FUi->lblUnit4, FUi->lblUnit5, FUi->lblUnit6, FUi->lblUnit7,
        FUi->lblUnit8, FUi->lblUnit9});
}

TFrmCrossSectionThreePoints::~TFrmCrossSectionThreePoints() = default;

void TFrmCrossSectionThreePoints::SetPoints(const TQvxPointRec& APoint1, const TQvxPointRec& APoint2,
                                            const TQvxPointRec& APoint3) {
  PointsModel().SetPoint1(APoint1);
  PointsModel().SetPoint2(APoint2);
  PointsModel().SetPoint3(APoint3);
  ShowValues();
}

// Without a model or its general information the unit labels keep the text they had.
void ShowViewCrossSectionDialog(TFrmCrossSectionDialog& ADialog, const TDataModel* AModel) {
  ADialog.SetEditable(false);
  if (AModel && AModel->GenInfo())
    ADialog.SetUnit(AModel->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  ADialog.show();
}

// The caller gets a dialog that is filled but not yet shown, and whose lifetime hangs on AOwner as
// its Qt parent.
TFrmCrossSectionHeight* MakeViewCrossSectionHeightDialog(QWidget* AOwner, const TDataModel* AModel,
                                                         const TBaseCrossSection& ACut) {
  auto* dialog = new TFrmCrossSectionHeight(AOwner, AModel ? AModel->GenInfo() : nullptr);
  dialog->SetHeight(ACut.HeightValue());
  return dialog;
}

// With steps of 0.01 and 0.001, Ctrl and "+" give 0.01, and Ctrl+Shift and "-" give -0.001. The
// shift state is compared as a whole, so Shift alone or Ctrl together with Alt gives 0.
double CrossSectionKeyMove(int AKey, TShiftState AShift, double AStep, double AFineStep) {
  using enum TShiftStateItem;
  // The lists hold characters such as '=' next to key codes such as VK_ADD, so that a key is
  // recognised in either form.
  constexpr int kForwardKeys[] = {VK_ADD, 0xBB, '=', '+', ']', 0xDD};
  constexpr int kBackwardKeys[] = {VK_SUBTRACT, 0xBD, '-', '[', 0xDB};
  const auto isOneOf = [AKey](std::span<const int> AKeys) {
    return std::find(AKeys.begin(), AKeys.end(), AKey) != AKeys.end();
  };
  double step = 0;
  if (AShift == TShiftState{ssCtrl}) step = AStep;
  else if (AShift == TShiftState{ssCtrl, ssShift}) step = AFineStep;
  if (step == 0) return 0;
  if (isOneOf(kForwardKeys)) return step;
  if (isOneOf(kBackwardKeys)) return -step;
  return 0;
}

}  // namespace qvx
