// The borderless list over the command line while the user types: one row per
// match, the typed part of the name in bold black, the rest in navy and the
// information text in grey between angle brackets at the right edge. The
// command-line panel feeds it each request's results, places it at the caret
// and hears the chosen name; the pop-up never edits the line.
//
//   TFrmAutoComplete popup(mainWindow);
//   popup.SetOnSelectMatchHandler([&](const std::string& AName) { TakeCompletion(AName); });
//   popup.UpdatePopupData(results);
//   popup.PopupAt(caretInMainWindow);
//
// Enter takes the selected row; every key but Up and Down (Enter too) then
// closes the pop-up, a left click takes the row under it and closes. Closing
// on its own tells the close handler. Tab anywhere in the program takes the
// selected row of a shown pop-up (an application-wide filter sees it first).
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "ui/commandline/AutoCompletePopupLayout.h"
#include "ui/commandline/AutoCompleteResults.h"

class QListView;

namespace qvx {

class TFrmAutoComplete : public QWidget {
public:
  using TOnSelectMatchHandler = std::function<void(const std::string& AValue)>;
  using TOnCloseHandler = std::function<void()>;

  // Positions are in the client coordinates of AParent (the main window).
  explicit TFrmAutoComplete(QWidget* AParent);
  ~TFrmAutoComplete() override;

  // The typed part, then the rows; results without matches close the pop-up.
  void UpdatePopupData(const TAutoCompleteResults& AResults);
  // The list takes the keyboard focus; row 0 is selected when there is one.
  void FocusDefaultControl();
  void ResizePopup();
  // Left at the position but not beyond the parent's right edge (measured with
  // the width before resizing), lower edge at the position; shows it.
  void ShowAndResize(const QPoint& APosition);
  // ShowAndResize unless it is shown already (it keeps its place).
  void PopupAt(const QPoint& APosition);
  // The selected row's name to the select handler (the Tab key of the main window).
  void SelectCurrentMatch();
  // Hides, then tells the close handler.
  void CloseAndNotify();

  bool IsInteractive() const { return true; }
  void SetOnSelectMatchHandler(TOnSelectMatchHandler AHandler) { FOnSelectMatchHandler = std::move(AHandler); }
  const TOnSelectMatchHandler& OnSelectMatchHandler() const { return FOnSelectMatchHandler; }
  void SetOnCloseHandler(TOnCloseHandler AHandler) { FOnCloseHandler = std::move(AHandler); }

  const std::vector<std::string>& Matches() const { return FMatches; }
  const std::vector<std::string>& Infos() const { return FInfos; }
  const std::string& SelectedMatch() const { return FSelectedMatch; }
  const std::string& FixedText() const { return FFixedText; }
  QListView* List() const { return FMatchesList; }
  // The selected row, -1 for none; another row selects it (-1 or beyond: none).
  int CurrentRow() const;
  void SetCurrentRow(int ARow);
  QRect RowRect(int ARow) const;
  // The measure of the rows' font (plain and bold).
  TAutoCompleteMeasure Measure() const;
  int RowHeight() const;

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void SetMatches(const std::vector<std::string>& AMatches, const std::vector<std::string>& AInfos);

  class TRowModel;
  QListView* FMatchesList = nullptr;
  TRowModel* FRows = nullptr;
  std::vector<std::string> FMatches;
  std::vector<std::string> FInfos;
  std::string FSelectedMatch;
  std::string FFixedText;
  TOnSelectMatchHandler FOnSelectMatchHandler;
  TOnCloseHandler FOnCloseHandler;
};

}  // namespace qvx
