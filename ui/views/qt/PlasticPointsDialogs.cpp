/*
 * Builds two check box windows that choose which plastic points a view shows, one general and one
 * for plates, and a small read-only window with a spring force. The base class supplies the group
 * box, the Close button and the list of boxes; the derived constructors add their boxes, then
 * restore the window's placement or centre it. Get and Set convert between the boxes and a
 * geometry flag set by way of a choice structure. A user's click reaches the owner through
 * OnChange, while setting the boxes from flags stays silent.
 */
#include "ui/views/qt/PlasticPointsDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/QvxValueEdit.h"

namespace qvx {

namespace plastic_points_dialogs {

QString TrCaption(std::string_view AText) { return QString::fromStdString(TranslateText(std::string(AText))); }

// Centred on the window of the owner (the main form's when the view is docked in it).
void CentreOnOwner(QDialog& ADialog) {
  // The size must be settled first, because the offset is half of it: with the owner's centre at
  // (800, 500) and a dialog of 300 by 200, the corner goes to (650, 400). Without an owner the
  // dialog is not moved.
  ADialog.adjustSize();
  if (QWidget* owner = ADialog.parentWidget()) {
    const QWidget* top = owner->window();
    const QPoint centre = top->mapToGlobal(top->rect().center());
    ADialog.move(centre - QPoint(ADialog.width() / 2, ADialog.height() / 2));
  }
}

}  // namespace plastic_points_dialogs

using plastic_points_dialogs::TrCaption;

// --- the plastic-points dialogs ------------------------------------------------------------------

TFrmPlasticPointsDialogBase::TFrmPlasticPointsDialogBase(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(TrCaption("Plastic points"));
  FGbPlasticPoints = new QGroupBox(this);
  FGbPlasticPoints->setObjectName("gbPlasticPoints");
  // A layout constructed with a widget installs itself there, and AddBox later fetches it through
  // layout().
  new QVBoxLayout(FGbPlasticPoints);
  FBtnClose = new QPushButton(TrCaption("&Close"), this);
  FBtnClose->setDefault(true);
  // Close only hides the dialog, so the boxes keep their states for the next time it is shown.
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::hide);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FBtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FGbPlasticPoints);
  layout->addLayout(bottom);
  // The dialog is held at its size hint: it grows as derived constructors add boxes, and the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Runs after the derived destructor, when only the base and QDialog parts are left; the object
// name set by the derived constructor is still there.
TFrmPlasticPointsDialogBase::~TFrmPlasticPointsDialogBase() { SaveFormPlacement(this, {}); }

QCheckBox* TFrmPlasticPointsDialogBase::AddBox(std::string_view ACaption, bool AChecked) {
  auto* box = new QCheckBox(TrCaption(ACaption), FGbPlasticPoints);
  box->setChecked(AChecked);
  FGbPlasticPoints->layout()->addWidget(box);
  // The untranslated caption is the key, so Box() finds a box by the same text in any language.
  FBoxes.emplace_back(std::string(ACaption), box);
  // Only the user's clicks (and click()) report; setChecked in code does not.
  connect(box, &QCheckBox::clicked, this, [this] {
    // OnChange is tested at the click, so it may be assigned after the boxes are made, or left
    // empty.
    if (OnChange) OnChange(*this);
  });
  return box;
}

// Compares the whole caption, case included, and returns null when no box has it.
QCheckBox* TFrmPlasticPointsDialogBase::Box(std::string_view ACaption) const {
  for (const auto& [caption, box] : FBoxes)
    if (caption == ACaption) return box;
  return nullptr;
}

void TFrmPlasticPointsDialogBase::SetQuietly(const std::function<void()>& ASet) {
  auto saved = std::move(OnChange);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. A handler
  // assigned inside ASet is lost, because the saved one is put back afterwards.
  OnChange = nullptr;
  ASet();
  OnChange = std::move(saved);
}

TFrmPlasticPointsDialog::TFrmPlasticPointsDialog(QWidget* AOwner, std::uint8_t AOptions)
    : TFrmPlasticPointsDialogBase(AOwner) {
  setObjectName("FrmPlasticPointsDialog");
  FChkStress = AddBox("Elastic points", false);
  FChkStress->setObjectName("chkStress");
  // The array is indexed by the kind's enum value, so KindBox does not depend on the order in
  // which PlasticKinds() lists them.
  for (const TPlasticKindInfo& kind : PlasticKinds())
    FKindBoxes[static_cast<std::size_t>(kind.Kind)] = AddBox(kind.Caption, true);
  FChkInaccurate = AddBox("Show only inaccurate points", false);
  FChkInaccurate->setObjectName("chkInaccurate");
  if (!RestoreFormPlacement(this, {})) plastic_points_dialogs::CentreOnOwner(*this);
  // Comes after the boxes exist, since it reaches them through KindBox, and it unchecks those of
  // the four optional kinds that AOptions does not offer.
  ReInitialize(AOptions);
}

// Availability sets both the enabled and the checked state, so a call checks an available kind
// again even if the user had unchecked it. The remaining boxes keep their states, and OnChange is
// not called.
void TFrmPlasticPointsDialog::ReInitialize(std::uint8_t AOptions) {
  for (TPlasticKind kind :
       {TPlasticKind::Cap, TPlasticKind::CapHardening, TPlasticKind::Hardening, TPlasticKind::Liquefaction}) {
    const bool available = IsPlasticKindAvailable(AOptions, kind);
    KindBox(kind)->setEnabled(available);
    KindBox(kind)->setChecked(available);
  }
}

TGeometryFlagSet TFrmPlasticPointsDialog::GetPlasticPointsOptions() const {
  TPlasticPointsChoice choice;
  choice.Elastic = FChkStress->isChecked();
  for (const TPlasticKindInfo& kind : PlasticKinds()) choice.Kind(kind.Kind) = KindBox(kind.Kind)->isChecked();
  choice.OnlyInaccurate = FChkInaccurate->isChecked();
  return PlasticPointsFlagsOf(choice);
}

// The reverse of GetPlasticPointsOptions: the flags are decoded once into a choice, which is then
// copied to the boxes without reporting a change.
void TFrmPlasticPointsDialog::SetPlasticPointsOptions(const TGeometryFlagSet& AFlags) {
  const TPlasticPointsChoice choice = PlasticPointsChoiceOf(AFlags);
  SetQuietly([&] {
    FChkStress->setChecked(choice.Elastic);
    for (const TPlasticKindInfo& kind : PlasticKinds()) KindBox(kind.Kind)->setChecked(choice.Kind(kind.Kind));
    FChkInaccurate->setChecked(choice.OnlyInaccurate);
  });
}

// All four boxes start checked, unlike the general dialog, where the elastic points start
// unchecked.
TFrmPlatePlasticPointsDialog::TFrmPlatePlasticPointsDialog(QWidget* AOwner) : TFrmPlasticPointsDialogBase(AOwner) {
  setObjectName("FrmPlatePlasticPointsDialog");
  FChkStress = AddBox("Elastic points", true);
  FChkStress->setObjectName("chkStress");
  FChkDirection1 = AddBox("Plasticity in local 1 direction only", true);
  FChkDirection1->setObjectName("chkFailureDirection1");
  FChkDirection2 = AddBox("Plasticity in local 2 direction only", true);
  FChkDirection2->setObjectName("chkFailureDirection2");
  FChkDirectionBoth = AddBox("Plasticity in local 1 and 2 directions", true);
  FChkDirectionBoth->setObjectName("chkFailureDirectionBoth");
  if (!RestoreFormPlacement(this, {})) plastic_points_dialogs::CentreOnOwner(*this);
}

TGeometryFlagSet TFrmPlatePlasticPointsDialog::GetPlasticPointsOptions() const {
  // The braced values are matched by position, so their order must follow the fields of the
  // choice; two swapped booleans would still compile.
  return PlatePlasticPointsFlagsOf({FChkStress->isChecked(), FChkDirection1->isChecked(), FChkDirection2->isChecked(),
                                    FChkDirectionBoth->isChecked()});
}

void TFrmPlatePlasticPointsDialog::SetPlasticPointsOptions(const TGeometryFlagSet& AFlags) {
  const TPlatePlasticPointsChoice choice = PlatePlasticPointsChoiceOf(AFlags);
  SetQuietly([&] {
    FChkStress->setChecked(choice.Elastic);
    FChkDirection1->setChecked(choice.Direction1);
    FChkDirection2->setChecked(choice.Direction2);
    FChkDirectionBoth->setChecked(choice.DirectionBoth);
  });
}

// AOptions matters only for the general dialog. The result is also a Qt child of AOwner, so the
// unique_ptr must release it before AOwner is destroyed, as a parent deletes its remaining
// children.
std::unique_ptr<TFrmPlasticPointsDialogBase> MakePlasticPointsDialog(QWidget* AOwner, bool APlatesOnly,
                                                                     std::uint8_t AOptions) {
  if (APlatesOnly) return std::make_unique<TFrmPlatePlasticPointsDialog>(AOwner);
  return std::make_unique<TFrmPlasticPointsDialog>(AOwner, AOptions);
}

// --- the spring force ----------------------------------------------------------------------------

TFrmSpringForceInformationDialog::TFrmSpringForceInformationDialog(QWidget* AOwner, double AForce,
                                                                   const std::string& AUnit)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("FrmSpringForceInformationDialog");
  setWindowTitle(TrCaption("Fixed-end anchor information"));
  auto* group = new QGroupBox(this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(TrCaption("Force"), group));
  // The local value edit serves only to format the number; the line edit keeps the text, so the
  // window shows the force as it was at construction.
  TQvxValueEdit value;
  value.SetValue(AForce);
  FEdSpringForce = new QLineEdit(QString::fromStdString(value.Text()), group);
  FEdSpringForce->setObjectName("edSpringForce");
  FEdSpringForce->setReadOnly(true);
  FEdSpringForce->setAlignment(Qt::AlignRight);
  row->addWidget(FEdSpringForce, 1);
  FLblUnit = new QLabel(QString::fromStdString(AUnit), group);
  FLblUnit->setObjectName("lblUnit");
  row->addWidget(FLblUnit);
  FBtnClose = new QPushButton(TrCaption("&Close"), this);
  FBtnClose->setDefault(true);
  // Unlike the plastic-points dialogs, Close accepts here, which ends a modal exec() with the
  // Accepted result.
  connect(FBtnClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(FBtnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(bottom);
  RestoreFormPlacement(this, {});
}

TFrmSpringForceInformationDialog::~TFrmSpringForceInformationDialog() { SaveFormPlacement(this, {}); }

}  // namespace qvx
