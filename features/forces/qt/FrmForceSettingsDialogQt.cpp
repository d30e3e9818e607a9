/*
 * Builds a two-group settings window over a model whose control enumeration drives everything: a
 * control's value is also its index in FControls. A user's click goes out to the model's Click,
 * and the model's state comes back only through Refresh, which reads mark, availability and reason
 * per control. FRefreshing is up while Refresh writes, and the click handler passes nothing on
 * meanwhile. Closing tells the model and hides the window without destroying it, so it can be
 * shown again.
 */
#include "features/forces/qt/FrmForceSettingsDialogQt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace force_settings_dialog {
QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
}  // namespace force_settings_dialog

TQtForceSettingsDialog::TQtForceSettingsDialog(TFrmForceSettingsDialog& AModel, QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), FModel(AModel) {
  using D = TFrmForceSettingsDialog;
  using force_settings_dialog::Tr;
  setObjectName("TFrmForceSettingsDialog");
  setWindowTitle(Tr("Forces"));
  setModal(false);
  auto* stresses = new QGroupBox(Tr("Stresses"), this);
  auto* forces = new QGroupBox(Tr("Forces"), this);
  auto* stressLayout = new QVBoxLayout(stresses);
  auto* forceLayout = new QVBoxLayout(forces);
  auto* choices = new QButtonGroup(this);
  for (int c = 0; c < D::fcCount; ++c) {
    const auto control = static_cast<D::TControl>(c);
    QAbstractButton* button = nullptr;
    // Stress choices exclude each other through the shared button group; the other controls are
    // independent check boxes.
    if (D::IsStressChoice(control)) {
      button = new QRadioButton(Tr(D::CaptionOf(control)));
      choices->addButton(button);
    } else {
      button = new QCheckBox(Tr(D::CaptionOf(control)));
    }
    const bool first = control == D::fcShowStresses || control == D::fcShowForces;
    // The split relies on the enumeration's order: values below fcShowForces go to the stress
    // group, fcShowForces and those after it to the forces group.
    QVBoxLayout* layout = control < D::fcShowForces ? stressLayout : forceLayout;
    if (first) {
      layout->addWidget(button);
    } else {
      auto* indented = new QHBoxLayout();
      indented->addSpacing(16);
      indented->addWidget(button);
      layout->addLayout(indented);
    }
    FControls[static_cast<std::size_t>(c)] = button;
    connect(button, &QAbstractButton::clicked, this, [this, control](bool AChecked) {
      if (!FRefreshing) FModel.Click(control, AChecked);
    });
  }
  stressLayout->addStretch();
  forceLayout->addStretch();
  FClose = new QPushButton(Tr("&Close"), this);
  FClose->setDefault(true);
  connect(FClose, &QPushButton::clicked, this, [this] {
    // hide() does not emit rejected, so the model has to be told here as well as in the handler
    // below.
    FModel.Close();
    hide();
  });
  // Escape and the title bar's close button close it as Close does.
  connect(this, &QDialog::rejected, this, [this] { FModel.Close(); });
  auto* groups = new QHBoxLayout();
  groups->addWidget(stresses);
  groups->addWidget(forces);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(FClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups, 1);
  layout->addLayout(buttons);
  resize(387, 244);
  Refresh();
  // Comes after resize, so that a kept placement replaces the default size and not the other way
  // round.
  RestoreFormPlacement(this, "");
}

TQtForceSettingsDialog::~TQtForceSettingsDialog() { SaveFormPlacement(this, ""); }

void TQtForceSettingsDialog::Refresh() {
  FRefreshing = true;
  for (int c = 0; c < TFrmForceSettingsDialog::fcCount; ++c) {
    const auto control = static_cast<TFrmForceSettingsDialog::TControl>(c);
    QAbstractButton* button = Control(control);
    // A radio group lets go of its last choice only when it is not exclusive.
    if (auto* group = button->group()) group->setExclusive(false);
    // Two choices can be marked for a moment: when a later choice gives way to an earlier one, the
    // earlier is checked first and the later is cleared on its own turn.
    button->setChecked(FModel.Checked(control));
    if (auto* group = button->group()) group->setExclusive(true);
    // What the step does not hold is grey, and its tip says why.
    button->setEnabled(FModel.Available(control));
    button->setToolTip(QString::fromStdString(FModel.Reason(control)));
  }
  FRefreshing = false;
}

}  // namespace qvx
