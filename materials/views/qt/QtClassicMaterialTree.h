// The classic material tree on the Qt tree view: no indentation of Qt's own
// (the tree paints its level bands and the advanced groups' buttons into the
// caption cell), group rows spanning the row in both the scrolling and the
// fixed part, a press on an advanced group's button expanding or collapsing
// it, the mouse button's state reported to the tree, editors placed over
// their cells, the check-box pictures of Booleans served from the library's
// resources, and the column widths scaled to the screen's dots per inch.
//
//   TQtClassicMaterialTreeView view(parent);      // sets the screen's dpi first
//   TMaterialTree tree(&view, StandardMaterialColumnsDefinition());
//   view.SetMaterialTree(&tree);
//   tree.SetMaterials(&materials);
//   controller->SetMaterialTree(&tree);
//   view.ApplyGroupSpans();
#pragma once

#include <QImage>

#include <string>

#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {

class TMaterialTree;

class TQtClassicMaterialTreeView : public TQtVirtualTreeView {
public:
  explicit TQtClassicMaterialTreeView(QWidget* AParent = nullptr);
  ~TQtClassicMaterialTreeView() override;

  // Attaches the tree (and its renderer's paint events); null detaches.
  void SetMaterialTree(TMaterialTree* ATree);
  TMaterialTree* MaterialTree() const { return FMaterialTree; }
  // Group rows span their row; the others do not (the spans go with a header rebuild).
  void ApplyGroupSpans();

protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  // True when the press was on an advanced group's button, which then toggles.
  bool pressOnButton(QTreeView* AView, const QPoint& APoint);

  TMaterialTree* FMaterialTree = nullptr;
};

// The check-box picture of a name the Boolean viewer draws ("TRUE_CHECKBOX",
// "FALSE_CHECKBOX_DISABLED" ...), 13 x 13; a null image for other names.
QImage ClassicTreeCheckBoxPicture(const std::string& AName);

// The screen's logical dots per inch, handed to the column widths.
void ApplyScreenPixelsPerInchToMaterialTrees(const QWidget* AWidget);

}  // namespace qvx
