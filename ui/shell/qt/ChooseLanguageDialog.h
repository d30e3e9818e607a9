// The language window of the start: the form's radio buttons, its text and OK
// as a Qt dialog, installed with InstallChooseLanguageDialog.
#pragma once

#include <QDialog>

#include <vector>

#include "core/ChooseLanguage.h"

class QPushButton;
class QRadioButton;

namespace qvx {

class TQtChooseLanguageDialog : public QDialog {
public:
  TQtChooseLanguageDialog(TFrmChooseLanguage& AForm, QWidget* AParent = nullptr);
  const std::vector<QRadioButton*>& Buttons() const { return FButtons; }
  QPushButton* OKButton() const { return FOK; }

private:
  TFrmChooseLanguage& FForm;
  std::vector<QRadioButton*> FButtons;
  QPushButton* FOK = nullptr;
};

// Shows the dialog modally whenever the start asks for a language.
void InstallChooseLanguageDialog();

}  // namespace qvx
