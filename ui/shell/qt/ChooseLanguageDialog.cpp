/*
 * Shows the language form as a modal Qt dialog. The form holds the state: a click is passed to it
 * and the OK button follows its answer, so the caller reads the choice from the form after
 * ExecModal returns.
 */
#include "ui/shell/qt/ChooseLanguageDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Translate.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

TQtChooseLanguageDialog::TQtChooseLanguageDialog(TFrmChooseLanguage& AForm, QWidget* AParent)
    : QDialog(AParent), FForm(AForm) {
  setObjectName("FrmChooseLanguage");
  setWindowTitle(QString::fromStdString(TranslateText(TFrmChooseLanguage::Caption)));
  setFixedSize(TFrmChooseLanguage::ClientWidth, TFrmChooseLanguage::ClientHeight);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromStdString(TranslateText(TFrmChooseLanguage::LabelText)), this);
  text->setWordWrap(true);
  layout->addWidget(text);
  for (int i = 0; i < TFrmChooseLanguage::kButtonCount; ++i) {
    const TFrmChooseLanguage::TLanguageButton& button = FForm.Buttons()[static_cast<std::size_t>(i)];
    // Hidden languages get no radio button, so positions in FButtons can differ from the form's.
    // With button 1 hidden, the form's button 2 is FButtons[1]; the click handler therefore
    // captures i, the form's index.
    if (!button.Visible) continue;
    auto* radio = new QRadioButton(QString::fromStdString(button.Caption), this);
    radio->setObjectName(QString::fromStdString(button.Name));
    radio->setToolTip(QString::fromStdString(button.Hint));
    radio->setChecked(button.Checked);
    // clicked comes from the user and not from the setChecked above. FOK does not exist yet at
    // this point; the handler reads it through this when it runs, after the constructor.
    connect(radio, &QRadioButton::clicked, this, [this, i] {
      FForm.rbLang01Click(i);
      FOK->setEnabled(FForm.OKEnabled());
    });
    layout->addWidget(radio);
    FButtons.push_back(radio);
  }
  layout->addStretch();
  FOK = new QPushButton(QStringLiteral("OK"), this);
  FOK->setDefault(true);
  FOK->setEnabled(FForm.OKEnabled());
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(FOK, 0, Qt::AlignRight);
}

void InstallChooseLanguageDialog() {
  SetChooseLanguageDialog([](TFrmChooseLanguage& AForm) {
    TQtChooseLanguageDialog dialog(AForm);
    ExecModal(dialog);
  });
}

}  // namespace qvx
