/*
 * Builds and runs two modal dialogs: a list form that manages project and global results, and an
 * entry form that edits one of them. RunCalculationResultsForm collects the lists and the variable
 * tree and runs the list form, whose Editor opens an entry form for New and Edit. In both dialogs
 * a model object holds the state: button handlers change the model, then refill the list widgets
 * from it. The entry form writes its fields back in accept() only, while the list form saves the
 * global list when it is destroyed.
 */
#include "ui/views/qt/CalculationResultForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationProject.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace calculation_result_forms_qt {

QString TrText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }
// Text the user enters or the model holds goes through untranslated. fromStdString reads UTF-8 and
// toStdString writes it, so a text survives the trip to a widget and back.
QString QText(const std::string& AText) { return QString::fromStdString(AText); }
// Result names and symbols carry the markup of formatted texts ("σ'_xx#"): shown plainly.
QString PlainText(const std::string& AText) { return QString::fromStdString(FormattedTextToPlainText(AText)); }

// Qt makes push buttons in a dialog auto-default, so Enter could press whichever of them has the
// focus. With that off, Enter goes to a button set as default explicitly, as OK is in the entry
// form. AName is the object name by which Button() finds the widget.
QPushButton* MakeButton(QWidget* AParent, const char* ACaption, const char* AName) {
  auto* button = new QPushButton(TrText(ACaption), AParent);
  button->setObjectName(AName);
  button->setAutoDefault(false);
  return button;
}

// Walks the nodes depth first, parent before children, and gives each item its node's position in
// AIndex. For roots A (with child B) and C the items carry 0, 1 and 2, and AIndex holds A, B, C.
// AIndex points into ANodes, so that tree must stay alive and unchanged while the items are in
// use.
void AddNodes(QTreeWidgetItem* AParent, QTreeWidget* ATree, const std::vector<TFormulaTreeNode>& ANodes,
              std::vector<const TFormulaTreeNode*>& AIndex) {
  for (const TFormulaTreeNode& node : ANodes) {
    auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(ATree);
    item->setText(0, PlainText(node.Text));
    // The size is read before push_back, so it equals the index the node is about to get.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(AIndex.size()));
    AIndex.push_back(&node);
    AddNodes(item, ATree, node.Children, AIndex);
  }
}

}  // namespace calculation_result_forms_qt

using namespace calculation_result_forms_qt;

// --- one entry ----------------------------------------------------------------------------------

TCalculationResultForm::TCalculationResultForm(QWidget* AOwner, TCalculatedResult& AEntry, const TDataModel* ADataModel,
                                               const std::vector<TFormulaTreeNode>& ATree)
    : QDialog(AOwner), FModel(AEntry, ADataModel) {
  setObjectName("CalculationResultForm");
  setWindowTitle(TrText("Calculation result"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TrText("Description"), this), 0, 0);
  FEdtDescription = new QLineEdit(QText(FModel.Description), this);
  FEdtDescription->setObjectName("edtDescription");
  layout->addWidget(FEdtDescription, 0, 1, 1, 3);
  layout->addWidget(new QLabel(TrText("Units"), this), 1, 0);
  FCbQuantityType = new QComboBox(this);
  FCbQuantityType->setObjectName("cbQuantityType");
  // Editable, so a unit outside the offered list can be shown and typed as well. An entry without
  // a unit starts on the first one offered.
  FCbQuantityType->setEditable(true);
  for (const std::string& unit : TCalculationResultModel::UnitTexts()) FCbQuantityType->addItem(QText(unit));
  FCbQuantityType->setCurrentIndex(0);
  if (!FModel.Unit.empty()) FCbQuantityType->setCurrentText(QText(FModel.Unit));
  layout->addWidget(FCbQuantityType, 1, 1);
  FLblQuantityType = new QLabel(this);
  FLblQuantityType->setObjectName("lblQuantityType");
  layout->addWidget(FLblQuantityType, 1, 2, 1, 2);
  layout->addWidget(new QLabel(TrText("Formula"), this), 2, 0);
  FEdtFormula = new QLineEdit(QText(FModel.Formula), this);
  FEdtFormula->setObjectName("edtFormula");
  layout->addWidget(FEdtFormula, 2, 1, 1, 3);

  FTree = new QTreeWidget(this);
  FTree->setObjectName("VDContourTree");
  FTree->setHeaderHidden(true);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setMinimumSize(260, 260);
  AddNodes(nullptr, FTree, ATree, FNodes);
  layout->addWidget(FTree, 3, 0, 1, 2);
  auto* middle = new QVBoxLayout;
  FBtnAdd = MakeButton(this, "Add", "btnAdd");
  FBtnDelete = MakeButton(this, "Delete", "btnDelete");
  middle->addStretch();
  middle->addWidget(FBtnAdd);
  middle->addWidget(FBtnDelete);
  middle->addStretch();
  layout->addLayout(middle, 3, 2);
  auto* values = new QVBoxLayout;
  values->addWidget(new QLabel(TrText("Values"), this));
  FLbValues = new QListWidget(this);
  FLbValues->setObjectName("lbValues");
  FLbValues->setMinimumWidth(160);
  values->addWidget(FLbValues);
  layout->addLayout(values, 3, 3);

  auto* buttons = new QHBoxLayout;
  FBtnTest = MakeButton(this, "Test Formula", "btnTestFormula");
  FBtnOk = MakeButton(this, "OK", "btnOK");
  // Enter in one of the line edits therefore confirms the dialog.
  FBtnOk->setDefault(true);
  FBtnCancel = MakeButton(this, "Cancel", "btnCancel");
  buttons->addWidget(FBtnTest);
  buttons->addStretch();
  buttons->addWidget(FBtnOk);
  buttons->addWidget(FBtnCancel);
  layout->addLayout(buttons, 4, 0, 1, 4);

  ShowMessage = [this](const QString& AText, bool AError) {
    ModalMessage(AError ? TModalMessageKind::Critical : TModalMessageKind::Information, this, windowTitle(), AText);
  };
  // The label is worked out by the model from its Unit, so Unit has to be set first.
  const auto updateUnit = [this] {
    FModel.Unit = FCbQuantityType->currentText().toStdString();
    FLblQuantityType->setText(QText(FModel.UnitLabel()));
  };
  connect(FCbQuantityType, &QComboBox::currentTextChanged, this, updateUnit);
  // The combo box got its text before the signal was connected, so the first label needs a direct
  // call.
  updateUnit();
  connect(FBtnAdd, &QPushButton::clicked, this, [this] {
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    if (selected.isEmpty()) return;
    // The item carries only an index, which FNodes turns back into the node. Branches are passed
    // on like leaves; no level is filtered out here.
    FModel.Add(*FNodes[selected.front()->data(0, Qt::UserRole).toULongLong()]);
    fillValues();
  });
  connect(FBtnDelete, &QPushButton::clicked, this, [this] {
    FModel.Delete(FLbValues->currentRow());
    fillValues();
  });
  connect(FBtnTest, &QPushButton::clicked, this, [this] {
    // TestFormula takes no argument and works on the model, so the text on screen is copied there
    // first. The description is not copied until accept().
    FModel.Formula = FEdtFormula->text().toStdString();
    // An exception must not travel through Qt's event loop, so it is caught inside the handler and
    // its text is shown as an error.
    try {
      ShowMessage(QText(FModel.TestFormula()), false);
    } catch (const std::exception& AError) {
      ShowMessage(QString::fromUtf8(AError.what()), true);
    }
  });
  // accept is virtual, so this reaches the override below, which stores the fields before closing.
  connect(FBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  fillValues();
  // Expanded and collapsed again: every branch is known to the view, none is open.
  FTree->expandAll();
  FTree->collapseAll();
  RestoreFormPlacement(this, {});
}

// Runs after OK and Cancel alike, so the placement is kept either way. The child widgets still
// exist at this point; QWidget's destructor deletes them later.
TCalculationResultForm::~TCalculationResultForm() { SaveFormPlacement(this, {}); }

// Rebuilds the list from the model and keeps the current row by number. With row 2 of three lines
// current, deleting that line leaves two, and clamp(2, 0, 1) selects row 1. On the first fill the
// row is -1 and becomes 0. An empty list is skipped, because clamp needs an upper bound that is
// not below the lower one.
void TCalculationResultForm::fillValues() {
  const int row = FLbValues->currentRow();
  FLbValues->clear();
  // Markup can be dropped because these lines are never read back; the formula edit, which is,
  // shows its text unconverted.
  for (const std::string& line : FModel.ValueLines()) FLbValues->addItem(PlainText(line));
  if (FLbValues->count() > 0) FLbValues->setCurrentRow(std::clamp(row, 0, FLbValues->count() - 1));
}

// Copies the three fields into the model and stores them before the base class closes the dialog.
// Cancel and Escape go through reject(), so Store() is not called for them.
void TCalculationResultForm::accept() {
  FModel.Description = FEdtDescription->text().toStdString();
  FModel.Unit = FCbQuantityType->currentText().toStdString();
  FModel.Formula = FEdtFormula->text().toStdString();
  FModel.Store();
  QDialog::accept();
}

// --- the two lists ------------------------------------------------------------------------------

TCalculationResultsForm::TCalculationResultsForm(QWidget* AOwner, TCalculatedResults* AProjectResults,
                                                 TCalculatedResults* AGlobalResults, const TDataModel* ADataModel,
                                                 std::vector<TFormulaTreeNode> ATree, std::string AGlobalFile)
    : QDialog(AOwner),
      FModel(AProjectResults, AGlobalResults),
      FDataModel(ADataModel),
      FTree(std::move(ATree)),
      FGlobalFile(std::move(AGlobalFile)) {
  using TSide = TCalculationResultsModel::TSide;
  setObjectName("CalculationResultsForm");
  // Named as the Tools item that opens it: "Calculation results" is the call type every results window shows.
  setWindowTitle(TrText("Custom formulas"));
  // Answers true only for OK. The entry form keeps pointers into FTree, which is a member here and
  // so outlives it. The buttons read Editor when clicked, so a replacement set after construction
  // takes effect.
  Editor = [this](TCalculatedResult& AEntry) {
    TCalculationResultForm form(this, AEntry, FDataModel, FTree);
    return ExecModal(form) == QDialog::Accepted;
  };
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TrText("Project"), this), 0, 0);
  layout->addWidget(new QLabel(TrText("Global"), this), 0, 2);
  FLbProject = new QListWidget(this);
  FLbProject->setObjectName("lbProjectCalcResults");
  FLbGlobal = new QListWidget(this);
  FLbGlobal->setObjectName("lbGlobalCalcResults");
  for (QListWidget* box : {FLbProject, FLbGlobal}) box->setMinimumSize(220, 200);
  layout->addWidget(FLbProject, 1, 0);
  layout->addWidget(FLbGlobal, 1, 2);
  auto* arrows = new QVBoxLayout;
  QPushButton* toProject = MakeButton(this, "<<", "btnToProject");
  QPushButton* toGlobal = MakeButton(this, ">>", "btnToGlobal");
  arrows->addStretch();
  arrows->addWidget(toProject);
  arrows->addWidget(toGlobal);
  arrows->addStretch();
  layout->addLayout(arrows, 1, 1);
  // Builds the New, Edit and Delete row of one side. Object names are prefix plus command, so
  // "btnProject" gives "btnProjectNew". The handlers capture ASide by value because they run long
  // after this call has returned.
  const auto sideButtons = [this](TSide ASide, const char* APrefix) {
    auto* row = new QHBoxLayout;
    const std::string prefix = APrefix;
    QPushButton* add = MakeButton(this, "New", (prefix + "New").c_str());
    QPushButton* edit = MakeButton(this, "Edit", (prefix + "Edit").c_str());
    QPushButton* remove = MakeButton(this, "Delete", (prefix + "Delete").c_str());
    for (QPushButton* button : {add, edit, remove}) row->addWidget(button);
    connect(add, &QPushButton::clicked, this, [this, ASide] {
      FModel.New(ASide, Editor);
      refresh();
    });
    connect(edit, &QPushButton::clicked, this, [this, ASide] {
      FModel.Edit(ASide, Editor);
      refresh();
    });
    connect(remove, &QPushButton::clicked, this, [this, ASide] {
      FModel.Delete(ASide);
      refresh();
    });
    return row;
  };
  layout->addLayout(sideButtons(TSide::Project, "btnProject"), 2, 0);
  layout->addLayout(sideButtons(TSide::Global, "btnGlobal"), 2, 2);
  QPushButton* close = MakeButton(this, "Close", "btnClose");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom, 3, 0, 1, 3);
  connect(toProject, &QPushButton::clicked, this, [this] {
    FModel.CopyToProject();
    refresh();
  });
  connect(toGlobal, &QPushButton::clicked, this, [this] {
    FModel.CopyToGlobal();
    refresh();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  for (TSide side : {TSide::Project, TSide::Global})
    connect(list(side), &QListWidget::currentRowChanged, this, [this, side](int ARow) {
      // Only row changes made by the user reach the model; those caused by refresh() are ignored.
      if (!FRefreshing) FModel.Select(side, ARow);
    });
  RestoreFormPlacement(this, {});
  refresh();
}

// The form has no Cancel: Close, Escape and the close box all lead here, and the global list is
// written each time if there is a file name and a list. The list is not owned, so it must outlive
// the form.
TCalculationResultsForm::~TCalculationResultsForm() {
  SaveFormPlacement(this, {});
  if (!FGlobalFile.empty() && FModel.List(TCalculationResultsModel::TSide::Global))
    FModel.List(TCalculationResultsModel::TSide::Global)->SaveToFile(FGlobalFile);
}

QListWidget* TCalculationResultsForm::list(TCalculationResultsModel::TSide ASide) const {
  return ASide == TCalculationResultsModel::TSide::Project ? FLbProject : FLbGlobal;
}

// Searches nested children too and answers nullptr when no button has that name.
QPushButton* TCalculationResultsForm::Button(const char* AObjectName) const {
  return findChild<QPushButton*>(QString::fromLatin1(AObjectName));
}

// Refills both lists, since a copy changes the side opposite the button's source. The flag covers
// the whole rebuild, so that row changes made by code do not overwrite the selection the model
// holds.
void TCalculationResultsForm::refresh() {
  FRefreshing = true;
  for (TCalculationResultsModel::TSide side :
       {TCalculationResultsModel::TSide::Project, TCalculationResultsModel::TSide::Global}) {
    QListWidget* box = list(side);
    box->clear();
    for (const std::string& line : FModel.Lines(side)) box->addItem(QText(line));
    // The model decides which row is current after a command, not the widget's former row.
    box->setCurrentRow(FModel.Selected(side));
  }
  FRefreshing = false;
}

// Works without a project: the project list is then null and the tree is built for ptUndefined.
// Without a catalogue the tree stays empty.
void RunCalculationResultsForm(QWidget* AOwner, TVisualizationProject_Abstract* AProject) {
  TDataModel* model = AProject ? AProject->GetDataModel() : nullptr;
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  std::vector<TFormulaTreeNode> tree;
  if (catalogue)
    tree = BuildFormulaTree(
        *catalogue, FormulaTreeContextOf(model, AProject ? AProject->GetProjectType() : TProjectType::ptUndefined));
  TCalculationResultsForm form(AOwner, model ? &model->CalculatedResults() : nullptr, GlobalCalculatedResults(), model,
                               std::move(tree),
                               // Without the toggle the list is never written: no folder is made for it.
                               GetHiddenSetting("FORMULA_EDITOR") ? TCalculatedResults::GetGlobalFilename() : "");
  ExecModal(form);
}

}  // namespace qvx
