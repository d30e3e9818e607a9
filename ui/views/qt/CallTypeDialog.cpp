/*
 * Asks how to open a project and turns the clicked button into a TCallType. The static Choose
 * creates the dialog, runs it modally and reads the stored choice afterwards; the private Choose
 * stores that choice and closes the dialog.
 */
#include "ui/views/qt/CallTypeDialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "runtime/Format.h"
#include "core/Translate.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

TFrmVistarCallTypeDialog::TFrmVistarCallTypeDialog(QWidget* AOwner, const std::string& AProjectFileName,
                                                   const std::string& AMessage)
    : QDialog(AOwner) {
  setObjectName("TFrmVistarCallTypeDialog");
  setWindowTitle(QString::fromStdString(TranslateText("Open project dialog")));
  // Explicit flags replace Qt's defaults, so the title bar has the system menu and the close box
  // but no context-help button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  const std::string question =
      !AMessage.empty()
          ? AMessage
          : Format(TranslateText("The selected calculation step was not found. The file \"%s\" has probably been "
                                 "removed. Do you want to view the generated mesh or the staged construction preview?"),
                   {StripLongPathPrefix(AProjectFileName)});
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  FMmoCallTypeSelection = new QLabel(QString::fromStdString(question), this);
  FMmoCallTypeSelection->setWordWrap(true);
  FMmoCallTypeSelection->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FMmoCallTypeSelection->setFocusPolicy(Qt::NoFocus);
  FMmoCallTypeSelection->setMinimumWidth(320);
  FBtnOpenMesh = new QPushButton(QString::fromStdString(TranslateText("Open &mesh")), this);
  FBtnPreview = new QPushButton(QString::fromStdString(TranslateText("Open &preview")), this);
  FBtnCancel = new QPushButton(QString::fromStdString(TranslateText("&Cancel")), this);
  // Enter opens the mesh unless another button has the focus.
  FBtnOpenMesh->setDefault(true);
  connect(FBtnOpenMesh, &QPushButton::clicked, this, [this] { Choose(TCallType::cltGeneratedMesh); });
  connect(FBtnPreview, &QPushButton::clicked, this, [this] { Choose(TCallType::cltPreview); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { Choose(TCallType::cltUndefined); });

  auto* text = new QHBoxLayout;
  text->addWidget(icon);
  text->addWidget(FMmoCallTypeSelection, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FBtnOpenMesh);
  buttons->addWidget(FBtnPreview);
  buttons->addWidget(FBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(text, 1);
  layout->addLayout(buttons);
  resize(391, 118);
  // boundedTo takes the smaller value per dimension: a hint of 420 × 100 gives a minimum of 391 ×
  // 100, so the minimum never exceeds the initial size.
  setMinimumSize(sizeHint().boundedTo(QSize(391, 118)));
  // Escape and the close box reject: the choice stays 0.
  FSelectedCallType = TCallType::cltUndefined;
}

QString TFrmVistarCallTypeDialog::Question() const { return FMmoCallTypeSelection->text(); }

// The choice is stored before accept() or reject() ends the modal run, because the caller reads it
// right after. cltUndefined counts as a rejection.
void TFrmVistarCallTypeDialog::Choose(TCallType ACallType) {
  FSelectedCallType = ACallType;
  if (ACallType == TCallType::cltUndefined) reject();
  else accept();
}

// The dialog's result code is not needed: Escape bypasses the other Choose and leaves cltUndefined
// in place, the same answer as Cancel.
TCallType TFrmVistarCallTypeDialog::Choose(QWidget* AOwner, const std::string& AProjectFileName) {
  TFrmVistarCallTypeDialog dialog(AOwner, AProjectFileName);
  ExecModal(dialog);
  return dialog.SelectedCallType();
}

}  // namespace qvx
