// The calculated-results forms over the rules of ui/views/CalculationResultForms.h:
// - TCalculationResultsForm ("Calculation results"): the project's and the
//   global custom formulas side by side, with New, Edit, Delete, "<<" and
//   ">>"; closing it writes the global list to its file;
// - TCalculationResultForm ("Calculation result"): one entry's description,
//   unit, formula and variables, chosen from the tree of soil results.
// Both are modal and keep their placement. RunCalculationResultsForm is what a
// view's "Custom formulas" command calls.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "ui/views/CalculationResultForms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace qvx {

class TVisualizationProject_Abstract;

class TCalculationResultForm final : public QDialog {
public:
  // AEntry is edited in place on OK only; ATree is the variable tree to offer.
  TCalculationResultForm(QWidget* AOwner, TCalculatedResult& AEntry, const TDataModel* ADataModel,
                         const std::vector<TFormulaTreeNode>& ATree);
  ~TCalculationResultForm() override;

  TCalculationResultModel& Model() { return FModel; }
  QLineEdit* DescriptionEdit() const { return FEdtDescription; }
  QComboBox* UnitBox() const { return FCbQuantityType; }
  QLabel* UnitLabel() const { return FLblQuantityType; }
  QLineEdit* FormulaEdit() const { return FEdtFormula; }
  QTreeWidget* ContourTree() const { return FTree; }
  QListWidget* ValuesList() const { return FLbValues; }
  QPushButton* AddButton() const { return FBtnAdd; }
  QPushButton* DeleteButton() const { return FBtnDelete; }
  QPushButton* TestButton() const { return FBtnTest; }
  QPushButton* OkButton() const { return FBtnOk; }
  QPushButton* CancelButton() const { return FBtnCancel; }

  // Shows the result of "Test Formula" (AError: the formula could not be read);
  // a message box unless replaced.
  std::function<void(const QString& AText, bool AError)> ShowMessage;

private:
  void fillValues();
  void accept() override;

  TCalculationResultModel FModel;
  std::vector<const TFormulaTreeNode*> FNodes;
  QLineEdit* FEdtDescription = nullptr;
  QComboBox* FCbQuantityType = nullptr;
  QLabel* FLblQuantityType = nullptr;
  QLineEdit* FEdtFormula = nullptr;
  QTreeWidget* FTree = nullptr;
  QListWidget* FLbValues = nullptr;
  QPushButton* FBtnAdd = nullptr;
  QPushButton* FBtnDelete = nullptr;
  QPushButton* FBtnTest = nullptr;
  QPushButton* FBtnOk = nullptr;
  QPushButton* FBtnCancel = nullptr;
};

class TCalculationResultsForm final : public QDialog {
public:
  // The lists are not owned; AGlobalFile is where the global list is written
  // when the form goes (nothing when empty). ATree is handed to the entry form.
  TCalculationResultsForm(QWidget* AOwner, TCalculatedResults* AProjectResults, TCalculatedResults* AGlobalResults,
                          const TDataModel* ADataModel, std::vector<TFormulaTreeNode> ATree,
                          std::string AGlobalFile = {});
  ~TCalculationResultsForm() override;

  TCalculationResultsModel& Model() { return FModel; }
  QListWidget* ProjectList() const { return FLbProject; }
  QListWidget* GlobalList() const { return FLbGlobal; }
  QPushButton* Button(const char* AObjectName) const;
  // Edits an entry; the entry form unless replaced.
  TCalculationResultEditor Editor;

private:
  void refresh();
  QListWidget* list(TCalculationResultsModel::TSide ASide) const;

  TCalculationResultsModel FModel;
  const TDataModel* FDataModel;
  std::vector<TFormulaTreeNode> FTree;
  std::string FGlobalFile;
  QListWidget* FLbProject = nullptr;
  QListWidget* FLbGlobal = nullptr;
  bool FRefreshing = false;
};

// Runs the list form modally over the project's and the program's lists.
void RunCalculationResultsForm(QWidget* AOwner, TVisualizationProject_Abstract* AProject);

}  // namespace qvx
