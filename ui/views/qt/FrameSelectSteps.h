// TFrameSelectSteps: the step-selection frame, a check tree over a
// TStepSelectionTree: phases at the top, their saved steps beneath (expandable
// for individual steps only), the columns the tree shows, phases without
// results grey. Ticking a node ticks its steps; a phase follows its steps.
#pragma once

#include <QWidget>

#include "visualization/core/StepSelection.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TVisualizationProject_Abstract;

class TFrameSelectSteps : public QWidget {
public:
  explicit TFrameSelectSteps(QWidget* AParent);
  ~TFrameSelectSteps() override;

  // Loads the project's phases and saved steps (AShowSteps: single steps, else phases by their last steps).
  void LoadProject(const TVisualizationProject_Abstract& AProject, bool AShowSteps);
  TStepSelectionTree& Tree() { return FTree; }
  // The tree's lines again from the tree.
  void Refill();
  // The check states again from the tree.
  void UpdateChecks();
  QTreeWidget* View() const { return FView; }
  // The width that shows every shown column whole, each as wide as its caption and texts ask.
  int ColumnsWidth() const;
  // The line of a node.
  QTreeWidgetItem* ItemOf(const TStepSelectionTree::TNode& ANode) const;

private:
  TStepSelectionTree FTree;
  QTreeWidget* FView = nullptr;
  bool FUpdating = false;
  int FColumnsWidth = 0;  // of the shown columns, as Refill sized them
};

}  // namespace qvx
