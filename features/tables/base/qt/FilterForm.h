// The filter dialog: one tab per filter, each showing the settings page of its
// filter. A page is filled from its filter when its tab is shown and read back
// when the user leaves the tab or presses "&Apply"; "&Apply" runs the filter
// of the visible tab only. "&Show all" (only with a callback) calls it and
// closes the dialog with Yes. The dialog owns its filters.
//
//   TFilterForm form(parent);
//   form.SetFilters(std::move(filters));
//   form.SetActiveIndex(2);
//   if (form.CanShow()) form.exec();
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "features/tables/base/TableFilters.h"

class QPushButton;
class QVBoxLayout;

namespace qvx {

class TTabControlEx;

class TFilterForm : public QDialog {
public:
  enum TModalResult { mrCancel = 0, mrOk = 1, mrYes = 6 };
  using TFilterList = std::vector<std::unique_ptr<TFramedFilter>>;

  explicit TFilterForm(QWidget* AParent);
  ~TFilterForm() override;

  // Takes the filters and, when there is one, makes the tabs (the last selected).
  void SetFilters(TFilterList AFilters);
  bool CanShow() const { return !FFilterList.empty(); }
  // Reads the shown page back and shows the tab of that index (when there is one).
  void SetActiveIndex(int AIndex);
  int StartTab() const { return FStartTab; }
  void SetOnShowAll(std::function<void()> AValue);

  TTabControlEx& TabControl() const { return *FTabControl; }
  const TFilterList& Filters() const { return FFilterList; }
  // The index of the page shown; -1 for none.
  int ShownIndex() const { return FShownIndex; }
  QPushButton* ButtonApply() const { return FApply; }
  QPushButton* ButtonClose() const { return FClose; }
  QPushButton* ButtonEnableAll() const { return FEnableAll; }

private:
  void FillTabs();
  void ShowPage(int AIndex);
  void HidePage();
  void Apply();

  TTabControlEx* FTabControl = nullptr;
  QWidget* FPageHost = nullptr;
  QVBoxLayout* FPageLayout = nullptr;
  QPushButton* FApply = nullptr;
  QPushButton* FClose = nullptr;
  QPushButton* FEnableAll = nullptr;
  TFilterList FFilterList;
  int FStartTab = 0;
  int FShownIndex = -1;
  std::function<void()> FOnShowAll;
};

}  // namespace qvx
