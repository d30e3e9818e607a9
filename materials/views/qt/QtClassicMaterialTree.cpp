/*
 * Fits a TMaterialTree to the Qt tree view through callbacks: SetMaterialTree lets the tree ask
 * for cell rectangles and passes the view's mouse button events back to it. Left presses go
 * through eventFilter first, installed on the scrolling and the fixed viewport, which toggles a
 * group when its button was hit and otherwise hands the event to the base class. Each paint first
 * brings the row spans in line with the tree's groups. The check-box pictures are drawn from SVG
 * resources once and then kept.
 */
#include "materials/views/qt/QtClassicMaterialTree.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <map>
#include <string>

#include <cmath>

#include "materials/views/classic/ClassicMaterialTree.h"

// Links the check-box pictures of this library in (resources of a static library).
static void initClassicTreeResources() { Q_INIT_RESOURCE(qvx_matviews_qt_resources); }

namespace qvx {

QImage ClassicTreeCheckBoxPicture(const std::string& AName) {
  static const std::map<std::string, QString> files = {{"FALSE_CHECKBOX", "false_checkbox"},
                                                       {"FALSE_CHECKBOX_DISABLED", "false_disabled_checkbox"},
                                                       {"TRUE_CHECKBOX", "true_checkbox"},
                                                       {"TRUE_CHECKBOX_DISABLED", "true_disabled_checkbox"}};
  static std::map<std::string, QImage> pictures;
  const auto file = files.find(AName);
  if (file == files.end()) return {};
  // A picture that failed to render is cached as a null image too, so it is not tried again.
  if (auto cached = pictures.find(AName); cached != pictures.end()) return cached->second;
  // Must run before the renderer opens the file. The helper stands outside the namespace because
  // Q_INIT_RESOURCE cannot be used inside one.
  initClassicTreeResources();
  QSvgRenderer renderer(QStringLiteral(":/qvx/matviews/images/") + file->second + QStringLiteral(".svg"));
  QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it is cleared before the drawing is blended onto it.
  image.fill(Qt::transparent);
  if (renderer.isValid()) {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  return pictures[AName] = renderer.isValid() ? image : QImage();
}

void ApplyScreenPixelsPerInchToMaterialTrees(const QWidget* AWidget) {
  const QScreen* screen = AWidget && AWidget->screen() ? AWidget->screen() : QApplication::primaryScreen();
  // Rounded, not cut off: 95.9 dots per inch count as 96, not 95.
  if (screen) SetMaterialTreeScreenPixelsPerInch(static_cast<int>(std::lround(screen->logicalDotsPerInch())));
}

TQtClassicMaterialTreeView::TQtClassicMaterialTreeView(QWidget* AParent) : TQtVirtualTreeView(AParent) {
  ApplyScreenPixelsPerInchToMaterialTrees(this);
  setIndentation(0);
  setRootIsDecorated(false);
  // Qt's own expanding by mouse is off in both parts, so that it does not compete with the toggle
  // in pressOnButton.
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  FrozenColumnsView()->setItemsExpandable(false);
  FrozenColumnsView()->setExpandsOnDoubleClick(false);
  FrozenColumnsView()->viewport()->installEventFilter(this);
  viewport()->installEventFilter(this);
  QPalette ground = palette();
  ground.setColor(QPalette::Base, QColor(249, 249, 249));
  setPalette(ground);
  FrozenColumnsView()->setPalette(ground);
  ImageLookup = [](const TTreeImageList& AImages, int) { return ClassicTreeCheckBoxPicture(AImages.Name); };
}

TQtClassicMaterialTreeView::~TQtClassicMaterialTreeView() {
  if (FrozenColumnsView()) FrozenColumnsView()->viewport()->removeEventFilter(this);
  viewport()->removeEventFilter(this);
  SetMaterialTree(nullptr);
}

// The old tree's callback captures this view, so it is cleared before FMaterialTree is
// overwritten. Null ends here with everything detached, which is also how the destructor uses it.
void TQtClassicMaterialTreeView::SetMaterialTree(TMaterialTree* ATree) {
  if (FMaterialTree) {
    FMaterialTree->CellRect = nullptr;
    SetOnMouseDown(nullptr);
    SetOnMouseUp(nullptr);
  }
  FMaterialTree = ATree;
  SetTree(ATree);
  if (!ATree) return;
  ATree->SetDefaultNodeHeightFromTextHeight(QFontMetrics(font()).height());
  ATree->CellRect = [this](TVirtualNode* ANode, int AColumn) {
    const QRect cell = visualRect(IndexOf(ANode, AColumn));
    // QRect's right and bottom are the last pixel inside, TRect gets the edge after it: a cell at
    // left 10, 50 wide, has right() 59 and yields 60.
    return TRect{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
  };
  SetOnMouseDown([this](bool, int, int, const THitInfo& AHit, const std::function<void(const THitInfo&)>& AInherited) {
    if (FMaterialTree) FMaterialTree->MouseDown();
    AInherited(AHit);
  });
  SetOnMouseUp([this](bool, int, int, const THitInfo& AHit, const std::function<void(const THitInfo&)>& AInherited) {
    if (FMaterialTree) FMaterialTree->MouseUp();
    AInherited(AHit);
  });
}

// Walks all nodes, expanded or not, and compares before it sets. This runs in every paint, and
// setting a span requests another repaint, so setting unconditionally would keep the view
// painting.
void TQtClassicMaterialTreeView::ApplyGroupSpans() {
  if (!FMaterialTree) return;
  std::function<void(TVirtualNode*)> walk = [&](TVirtualNode* AParent) {
    // Qt names the top level by an invalid index, so the root node is not looked up.
    const QModelIndex parent = AParent == RootNode() ? QModelIndex() : IndexOf(AParent);
    for (TVirtualNode* node : AParent->Children) {
      const bool span = FMaterialTree->NodeGroup(node) != nullptr;
      const int row = static_cast<int>(node->Index);
      if (isFirstColumnSpanned(row, parent) != span) setFirstColumnSpanned(row, parent, span);
      if (FrozenColumnsView()->isFirstColumnSpanned(row, parent) != span)
        FrozenColumnsView()->setFirstColumnSpanned(row, parent, span);
      walk(node);
    }
  };
  walk(RootNode());
}

void TQtClassicMaterialTreeView::paintEvent(QPaintEvent* AEvent) {
  ApplyGroupSpans();
  TQtVirtualTreeView::paintEvent(AEvent);
}

bool TQtClassicMaterialTreeView::pressOnButton(QTreeView* AView, const QPoint& APoint) {
  const QModelIndex index = AView->indexAt(APoint);
  if (!index.isValid() || !FMaterialTree) return false;
  TVirtualNode* node = NodeOf(index);
  // The button lies in the caption cell, so the distance is taken from column 0 whichever column
  // was hit. Scrolled to left -30, a press at x 5 is 35 into the cell.
  const QRect cell = AView->visualRect(index.siblingAtColumn(0));
  if (!FMaterialTree->IsOnNodeButton(node, APoint.x() - cell.left())) return false;
  SetExpanded(node, !IsExpanded(node));
  return true;
}

bool TQtClassicMaterialTreeView::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Qt reports the second press of a quick pair as a double click; taking both lets two fast
  // clicks toggle twice.
  if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(AEvent);
    QTreeView* view = AWatched == FrozenColumnsView()->viewport() ? FrozenColumnsView() : this;
    if (mouse->button() == Qt::LeftButton && pressOnButton(view, mouse->position().toPoint())) return true;
  }
  return TQtVirtualTreeView::eventFilter(AWatched, AEvent);
}

}  // namespace qvx
