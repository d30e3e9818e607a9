/*
 * Wires the four buttons of the generated form to done(), so that exec() returns a different code
 * for each, and converts the caption, label and search text between std::string and the widgets.
 * The edit keeps its text after the dialog closes, so SearchString() can be read as long as the
 * form object lives.
 */
#include "features/tables/base/qt/TableSearchForm.h"

#include <QPushButton>

#include "features/tables/base/qt/QtTableTexts.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui_TableSearchForm.h"

namespace qvx {

TTableSearchForm::TTableSearchForm(QWidget* AOwner) : QDialog(AOwner), FUi(std::make_unique<Ui::TTableSearchForm>()) {
  setObjectName("TTableSearchForm");
  FUi->setupUi(this);
  // Has to follow setupUi, which creates the widgets whose texts are translated.
  TranslateWidgetTexts(*this);
  QObject::connect(FUi->btnMin, &QPushButton::clicked, this, [this] { done(mrYes); });
  QObject::connect(FUi->btnMax, &QPushButton::clicked, this, [this] { done(mrNo); });
  QObject::connect(FUi->btnSearch, &QPushButton::clicked, this, [this] { done(mrOk); });
  QObject::connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  RestoreFormPlacement(this, "");
}

TTableSearchForm::~TTableSearchForm() { SaveFormPlacement(this, ""); }

void TTableSearchForm::SetCaptionText(const std::string& AText) { setWindowTitle(QString::fromStdString(AText)); }
void TTableSearchForm::SetLabeltText(const std::string& AText) {
  FUi->lblAskText->setText(QString::fromStdString(AText));
}
std::string TTableSearchForm::SearchString() const { return FUi->edtSearch->text().toStdString(); }
void TTableSearchForm::SetSearchString(const std::string& AText) {
  FUi->edtSearch->setText(QString::fromStdString(AText));
  // The preset text is selected, so that the first key typed replaces it.
  FUi->edtSearch->selectAll();
}

QWidget* TTableSearchForm::ButtonMin() const { return FUi->btnMin; }
QWidget* TTableSearchForm::ButtonMax() const { return FUi->btnMax; }
QWidget* TTableSearchForm::ButtonSearch() const { return FUi->btnSearch; }
QWidget* TTableSearchForm::ButtonCancel() const { return FUi->btnCancel; }

}  // namespace qvx
