// The two small windows of model information. The tree form shows one
// information tree in a tree view with columns: group rows bold on light
// green, deeper rows with a light-green strip at the left, formatted cells with
// their sub- and superscripts, comment cells drawn by their nodes; it copies
// the tree as text and prints it. The model-table form shows the tables of one
// model-information table data in table grids: one grid filling the window,
// or one tab page per table; it copies and prints the grid shown, or prints
// all of them.
//
// Both are modeless and free themselves when closed; each owns what it shows.
//
//   auto* form = new TTreeDataForm(owner, std::move(root));
//   form->show();
//   auto* tables = new TFrmModelTable(owner, project, TTabelDataModel::Create<TTableDataInputNodes>(project));
//   tables->show();
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "features/tables/TabelDataModel.h"
#include "features/tables/TreeNodeInfo.h"

class QPushButton;
class QTabWidget;
class QTreeView;

namespace qvx {

class TInfoTreeModel;
class TTableGrid;
class TVisualizationProject_Abstract;

class TTreeDataForm : public QWidget {
public:
  // The light green of group rows and of the strip of deeper rows.
  static constexpr unsigned kGroupColor = 0xC7F9BB;  // $BBGGRR
  static constexpr int kStripWidth = 24;

  // Takes over the tree; AOwner may be null.
  TTreeDataForm(QWidget* AOwner, std::unique_ptr<TRootTreeNodeInfo> ARoot);
  ~TTreeDataForm() override;

  TRootTreeNodeInfo& Root() const { return *FRoot; }
  QTreeView& TreeMain() const { return *FTreeMain; }
  QPushButton& CopyButton() const { return *FCopy; }
  QPushButton& PrintButton() const { return *FPrint; }
  QPushButton& CloseButton() const { return *FClose; }
  // The height of rows without a height of their own.
  int DefaultNodeHeight() const { return FDefaultNodeHeight; }

  // The tree as text (formatted cells as plain text) on the clipboard.
  void CopyTree();
  // The tree on the program's printer (a PDF in the temporary folder without one).
  void PrintTree();
  // The root sets the columns of the tree.
  void ResizeTreeColumns();

protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  std::unique_ptr<TRootTreeNodeInfo> FRoot;
  std::unique_ptr<TInfoTreeModel> FModel;
  QTreeView* FTreeMain = nullptr;
  QPushButton* FCopy = nullptr;
  QPushButton* FPrint = nullptr;
  QPushButton* FClose = nullptr;
  int FDefaultNodeHeight = 22;
  bool FWidenedToColumns = false;
};

class TFrmModelTable : public QWidget {
public:
  // The gap between the tables and the buttons.
  static constexpr int kButtonGap = 8;

  // Takes over the data and builds its tables.
  TFrmModelTable(QWidget* AOwner, TVisualizationProject_Abstract* AProjectManager,
                 std::unique_ptr<TTabelDataModel> ATabelDataModel);
  ~TFrmModelTable() override;

  // The data rebuilds its rows (a new step), then the tables are built anew.
  void ReInitializeTableDataModel();

  TTabelDataModel& TabelDataModel() const { return *FTabelDataModel; }
  QTabWidget& MainPageControl() const { return *FPages; }
  QWidget& GridPanel() const { return *FGridPanel; }
  QPushButton& CopyButton() const { return *FCopy; }
  QPushButton& PrintButton() const { return *FPrint; }
  QPushButton& PrintAllButton() const { return *FPrintAll; }
  QPushButton& CloseButton() const { return *FClose; }
  // The grids of the last build, in table order.
  std::vector<TTableGrid*> Grids() const;
  // The grid shown: the single one, or the active page's.
  TTableGrid* ShownGrid() const;

  // The shown grid's selection, or its whole table when nothing is selected, on the clipboard.
  void CopyTable();
  void PrintTable();
  void PrintAllTables();

private:
  struct TGridEntry;
  void BuildTables();
  void ClearTables();
  TTableGrid* AddGrid(QWidget* AParent, int AIndex);

  TVisualizationProject_Abstract* FProjectManager = nullptr;  // not owned
  std::unique_ptr<TTabelDataModel> FTabelDataModel;
  std::vector<std::unique_ptr<TGridEntry>> FTableGridList;
  QTabWidget* FPages = nullptr;
  QWidget* FGridPanel = nullptr;
  QPushButton* FCopy = nullptr;
  QPushButton* FPrint = nullptr;
  QPushButton* FPrintAll = nullptr;
  QPushButton* FClose = nullptr;
};

}  // namespace qvx
