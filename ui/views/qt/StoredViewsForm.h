// TStoredViewsForm: the "Stored views" dialog over a project's stored-view
// list. Each line shows the view's type icon beside three text lines: its
// description, the type text of its view data and "Step n (phase m)". "Open
// view" (or a double click) opens every selected stored view, in list order, as
// a new window on a copy of its data; the list stays as it is. "Close" closes
// the form. Deleting, loading and saving exist but are hidden. The form keeps
// its placement.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QListWidget;
class QPushButton;

namespace qvx {

class TStoredViewList;
class TVisualizationDataBase;
class TVistarProjectManager;

class TStoredViewsForm : public QDialog {
public:
  // Opens a window on a copy of the stored view's data; false when none opened.
  using TViewOpener = std::function<bool(const TVisualizationDataBase& AData)>;

  explicit TStoredViewsForm(QWidget* AOwner);
  ~TStoredViewsForm() override;

  // Shows the project's stored views modally; new windows come from its view factory.
  int ShowStoredViews(TVistarProjectManager* AProjectManager);
  // The list shown (not owned), how its views open and the file "Load" reads (may be empty).
  void SetStoredViews(TStoredViewList* AList, TViewOpener AOpener, std::string ALoadFileName = {});

  // The list box lines again from the list.
  void FillList();
  void OpenSelectedViews();
  void DeleteSelectedViews();
  void LoadViews();

  QListWidget* Views() const { return FLbViews; }
  QPushButton* RestoreButton() const { return FBtnRestore; }
  QPushButton* DeleteButton() const { return FBtnDelete; }
  QPushButton* LoadButton() const { return FBtnLoad; }
  QPushButton* SaveButton() const { return FBtnSave; }
  QPushButton* CancelButton() const { return FBtnCancel; }

private:
  TStoredViewList* FStoredViewList = nullptr;
  TViewOpener FOpener;
  std::string FLoadFileName;
  TVistarProjectManager* FProjectManager = nullptr;
  QListWidget* FLbViews = nullptr;
  QPushButton* FBtnRestore = nullptr;
  QPushButton* FBtnSave = nullptr;
  QPushButton* FBtnLoad = nullptr;
  QPushButton* FBtnDelete = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

}  // namespace qvx
