/*
 * Shows a TStepSelectionTree in a QTreeWidget and passes the user's ticks back to it. The
 * selection tree holds the real state; each line only carries a pointer to its node. LoadProject
 * fills the selection tree and calls Refill, which rebuilds the lines and then has UpdateChecks
 * copy the check states. A tick travels the other way, through itemChanged into the selection
 * tree, after which UpdateChecks redraws every box. FUpdating marks changes made by the code
 * itself, so that they are not taken for ticks.
 */
#include "ui/views/qt/FrameSelectSteps.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/FileHelpers.h"
#include "core/QuantityTypeDataModel.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/ProjectManager.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace frame_select_steps {

// The node pointer is kept under this role in column 0, apart from the texts and check states.
constexpr int kNodeRole = Qt::UserRole + 1;

Qt::CheckState CheckStateOf(TStepCheckState AState) {
  switch (AState) {
    case TStepCheckState::Checked: return Qt::Checked;
    case TStepCheckState::Mixed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

// Null for a line that carries no pointer yet. The pointer does not own the node, so lines must be
// refilled whenever the selection tree replaces its nodes.
TStepSelectionTree::TNode* NodeOf(const QTreeWidgetItem* AItem) {
  return static_cast<TStepSelectionTree::TNode*>(AItem->data(0, kNodeRole).value<void*>());
}

}  // namespace frame_select_steps

TFrameSelectSteps::TFrameSelectSteps(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FrameSelectSteps"));
  FView = new QTreeWidget(this);
  FView->setObjectName(QStringLiteral("StepTree"));
  FView->setFrameShape(QFrame::StyledPanel);
  FView->setColumnCount(TStepSelectionTree::ColumnCount);
  QStringList captions;
  for (int c = 0; c < TStepSelectionTree::ColumnCount; ++c)
    captions << (c == TStepSelectionTree::colCheck || c == TStepSelectionTree::colImage
                     ? QString()
                     : QString::fromStdString(TStepSelectionTree::ColumnCaption(c)));
  FView->setHeaderLabels(captions);
  // The check boxes go with the phase and step texts.
  FView->setColumnHidden(TStepSelectionTree::colCheck, true);
  FView->setColumnHidden(TStepSelectionTree::colImage, true);
  // Puts the expand arrows beside the phase and step texts.
  FView->setTreePosition(TStepSelectionTree::colPhaseStep);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  // A phase opened shows its steps' texts whole ("Step 5 (cannot be read)"): the columns were fitted to the
  // phases alone.
  QObject::connect(FView, &QTreeWidget::itemExpanded, this, [this] {
    for (int c = TStepSelectionTree::colPhaseStep; c < TStepSelectionTree::ColumnCount; ++c)
      FView->resizeColumnToContents(c);
  });
  QObject::connect(FView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int AColumn) {
    // itemChanged is emitted for texts, colours and flags as well as for ticks, and also for
    // changes made by Refill and UpdateChecks.
    if (FUpdating || AColumn != TStepSelectionTree::colPhaseStep) return;
    TStepSelectionTree::TNode* node = frame_select_steps::NodeOf(AItem);
    if (!node) return;
    // Clicking a partially checked phase makes Qt set it to checked, so a mixed phase becomes
    // fully ticked first and is cleared by the next click.
    const bool checked = AItem->checkState(AColumn) != Qt::Unchecked;
    FTree.SetCheckState(*node, checked);
    // One tick can alter a phase and its steps together, so every box is read again.
    UpdateChecks();
  });
}

TFrameSelectSteps::~TFrameSelectSteps() = default;

void TFrameSelectSteps::LoadProject(const TVisualizationProject_Abstract& AProject, bool AShowSteps) {
  const TDataModel* model = AProject.GetDataModel();
  const std::string timeUnit =
      model && model->GenInfo() ? model->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmTime) : "";
  FTree.SetShowSteps(AShowSteps);
  // The steps the project cannot read are marked and left out.
  FTree.SetStepProblem([&AProject](std::int32_t AStepNr) {
    TProjectManager* manager = AProject.GetProjectManager();
    return manager ? manager->StepProblem(AStepNr) : std::string();
  });
  FTree.SetPhaseSelectionStyle(AShowSteps ? TPhaseSelectionStyle::pssAllSteps : TPhaseSelectionStyle::pssLastStepOnly);
  FTree.LoadList(
      AProject.GetPhaseList(), AProject.GetPhaseResults(), timeUnit,
      [&AProject](std::int32_t AStepNr) {
        const std::string file = AProject.GetStepFile(AStepNr);
        // A step without a file name counts as having no file, and the disk is not asked.
        return !file.empty() && FileExistsLongPath(file);
      },
      AProject.GetIsMPM());
  Refill();
}

// Destroys all lines, so QTreeWidgetItem pointers obtained earlier, for instance from ItemOf, are
// invalid afterwards.
void TFrameSelectSteps::Refill() {
  FUpdating = true;
  FView->clear();
  for (int c = TStepSelectionTree::colPhaseStep; c < TStepSelectionTree::ColumnCount; ++c)
    FView->setColumnHidden(c, !FTree.IsColumnVisible(c));
  const auto fill = [this](QTreeWidgetItem* AItem, TStepSelectionTree::TNode& ANode) {
    for (int c = TStepSelectionTree::colPhaseStep; c < TStepSelectionTree::ColumnCount; ++c)
      AItem->setText(c, QString::fromStdString(FTree.CellText(ANode, c)));
    AItem->setData(0, frame_select_steps::kNodeRole, QVariant::fromValue(static_cast<void*>(&ANode)));
    AItem->setFlags(AItem->flags() | Qt::ItemIsUserCheckable);
    if (!ANode.Problem.empty()) {
      // A node with a problem can be neither ticked nor selected; the tooltip gives the reason.
      AItem->setFlags(AItem->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
      AItem->setToolTip(TStepSelectionTree::colPhaseStep, QString::fromStdString(ANode.Problem));
    }
    if (FTree.IsGreyed(ANode))
      for (int c = 0; c < TStepSelectionTree::ColumnCount; ++c)
        AItem->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
  };
  for (std::int32_t p = 0; p < FTree.PhaseCount(); ++p) {
    TStepSelectionTree::TNode& phase = FTree.Phase(p);
    auto* item = new QTreeWidgetItem(FView);
    fill(item, phase);
    // Otherwise phases stay without child lines and cannot be opened.
    if (FTree.ShowSteps() && FTree.PhaseSelectionStyle() == TPhaseSelectionStyle::pssAllSteps)
      for (const auto& step : phase.Children) fill(new QTreeWidgetItem(item), *step);
  }
  FUpdating = false;
  // Runs after the flag is cleared, because UpdateChecks sets and clears it itself.
  UpdateChecks();
  // Each column as wide as its caption and texts, the last one too (stretched afterwards to the rest of the width).
  QHeaderView* header = FView->header();
  // A stretched last column would be measured with the spare width. Columns that need 120, 60 and
  // 80 add up to 260; in a view 400 wide, stretching would make that 400.
  header->setStretchLastSection(false);
  FColumnsWidth = 0;
  for (int c = TStepSelectionTree::colPhaseStep; c < TStepSelectionTree::ColumnCount; ++c) {
    FView->resizeColumnToContents(c);
    if (!FView->isColumnHidden(c)) FColumnsWidth += FView->columnWidth(c);
  }
  header->setStretchLastSection(true);
}

void TFrameSelectSteps::UpdateChecks() {
  // Without the flag, setting a phase to partially checked would come back through itemChanged, be
  // read as a tick and tick the whole phase. Every line must already carry its node, since the
  // pointers are used unchecked here.
  FUpdating = true;
  for (int p = 0; p < FView->topLevelItemCount(); ++p) {
    QTreeWidgetItem* item = FView->topLevelItem(p);
    item->setCheckState(TStepSelectionTree::colPhaseStep,
                        frame_select_steps::CheckStateOf(frame_select_steps::NodeOf(item)->CheckState));
    for (int s = 0; s < item->childCount(); ++s)
      item->child(s)->setCheckState(
          TStepSelectionTree::colPhaseStep,
          frame_select_steps::CheckStateOf(frame_select_steps::NodeOf(item->child(s))->CheckState));
  }
  FUpdating = false;
}

int TFrameSelectSteps::ColumnsWidth() const {
  // Room for the vertical scroll bar is counted even while none is shown: 260 for the columns, a
  // frame of 1 on both sides and a bar of 17 give 279. Before the first Refill the columns count
  // as 0.
  return FColumnsWidth + 2 * FView->frameWidth() + FView->verticalScrollBar()->sizeHint().width();
}

// Compares addresses, so ANode must be the tree's own node and not a copy. Null when the node has
// no line, such as a step while only phases are listed.
QTreeWidgetItem* TFrameSelectSteps::ItemOf(const TStepSelectionTree::TNode& ANode) const {
  for (int p = 0; p < FView->topLevelItemCount(); ++p) {
    QTreeWidgetItem* item = FView->topLevelItem(p);
    if (frame_select_steps::NodeOf(item) == &ANode) return item;
    for (int s = 0; s < item->childCount(); ++s)
      if (frame_select_steps::NodeOf(item->child(s)) == &ANode) return item->child(s);
  }
  return nullptr;
}

}  // namespace qvx
