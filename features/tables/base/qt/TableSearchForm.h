// The modal dialog in which the user types a value to find in a table column,
// or asks for the column's minimum or maximum. The answer is the dialog's
// result: Search (OK), "Min value" (Yes), "Max value" (No) or Cancel.
//
//   TTableSearchForm form(grid);
//   form.SetCaptionText(column.SearchData().Caption);
//   if (form.exec() == TTableSearchForm::mrOk) search(form.SearchString());
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TTableSearchForm;
}

namespace qvx {

class TTableSearchForm : public QDialog {
public:
  // The dialog's results, as the grid reads them.
  enum TModalResult { mrCancel = 0, mrOk = 1, mrYes = 6, mrNo = 7 };

  // Translated, placed where it was last (else centred on its owner).
  explicit TTableSearchForm(QWidget* AOwner);
  ~TTableSearchForm() override;

  void SetCaptionText(const std::string& AText);
  void SetLabeltText(const std::string& AText);
  std::string SearchString() const;
  void SetSearchString(const std::string& AText);

  // The buttons, for tests that press them.
  QWidget* ButtonMin() const;
  QWidget* ButtonMax() const;
  QWidget* ButtonSearch() const;
  QWidget* ButtonCancel() const;

private:
  std::unique_ptr<Ui::TTableSearchForm> FUi;
};

}  // namespace qvx
