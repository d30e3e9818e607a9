/*
 * Shows a TExplorerTree in a Qt tree view and passes clicks, selection and F3 back to it. The item
 * model keeps no data of its own: its indexes carry raw node pointers, and captions, images and
 * colours are read from the tree on request. The delegate paints each row and turns a click on the
 * check image into setData, which lets the tree choose the new state. The tree answers through
 * callbacks that the view installs in its constructor and clears in its destructor, so the tree
 * must outlive the view. FSyncing keeps the two selections from calling each other in a loop.
 */
#include "ui/views/qt/ModelExplorerView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include "ui/views/ModelExplorer.h"

namespace qvx {

namespace model_explorer_view {

// The row's pieces from the left: check image, activity image, colour box, text.
constexpr int kImageSize = 16;
constexpr int kGap = 2;

// Red sits in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
QColor FromBGR(std::uint32_t AColor) {
  return QColor(static_cast<int>(AColor & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                static_cast<int>((AColor >> 16) & 0xFF));
}

// The side of the colour box: the menu check size less 2 pixels.
int ColorBoxSize(const QWidget* AWidget) {
  return AWidget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, AWidget) - 2;
}

// Painting, the click test and CheckImageRect share this rectangle, so the clickable area stays on
// the image. In a cell 20 pixels high the image starts 2 pixels below the top.
QRect CheckRectIn(const QRect& ACell) {
  return {ACell.left(), ACell.top() + (ACell.height() - kImageSize) / 2, kImageSize, kImageSize};
}

class TExplorerDelegate final : public QStyledItemDelegate {
public:
  explicit TExplorerDelegate(TModelExplorerView* AView) : QStyledItemDelegate(AView), FView(AView) {}

  // Works from left to right by moving the cell's left edge past each piece. With the cell at 0,
  // the check image is at 0, the activity image at 18 and the colour box at 36; without a colour
  // the text itself starts at 36.
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    // The background and selection as the style draws them, without text.
    option.text.clear();
    // Text and icon are emptied because both are painted by hand further down; otherwise the style
    // would draw the caption a second time.
    option.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, widget);

    QRect cell = AOption.rect;
    const int check = AIndex.data(TModelExplorerItemModel::CheckImageRole).toInt();
    // A negative index draws nothing, yet its width is still skipped below, so captions line up
    // with those of rows that have a box.
    if (check >= 0) APainter->drawPixmap(CheckRectIn(cell), TModelExplorerView::CheckImage(check, kImageSize));
    cell.setLeft(cell.left() + kImageSize + kGap);
    const int image = AIndex.data(TModelExplorerItemModel::NodeImageRole).toInt();
    APainter->drawPixmap(QRect(cell.left(), cell.top() + (cell.height() - kImageSize) / 2, kImageSize, kImageSize),
                         TModelExplorerView::ActivityImage(image, kImageSize));
    cell.setLeft(cell.left() + kImageSize + kGap);
    const QVariant colour = AIndex.data(TModelExplorerItemModel::ColorBoxRole);
    if (colour.isValid()) {
      const int side = ColorBoxSize(FView);
      const QRect box(cell.left(), cell.top() + (cell.height() - side) / 2, side, side);
      APainter->save();
      APainter->setPen(AOption.palette.color(QPalette::WindowText));
      APainter->setBrush(colour.value<QColor>());
      // A one pixel outline reaches one pixel past the rectangle at the right and bottom, hence
      // the reduced size.
      APainter->drawRect(box.adjusted(0, 0, -1, -1));
      APainter->restore();
      cell.setLeft(cell.left() + side + kGap);
    }
    APainter->save();
    const bool selected = AOption.state & QStyle::State_Selected;
    APainter->setPen(AOption.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
    APainter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, AIndex.data(Qt::DisplayRole).toString());
    APainter->restore();
  }

  // Room for the colour box is counted for every row, coloured or not. With a box of 11 pixels the
  // width is the text's plus 53. The height depends on the font alone, as uniform row heights
  // require.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const QFontMetrics metrics(AOption.font);
    const int width = 2 * (kImageSize + kGap) + ColorBoxSize(FView) + kGap +
                      metrics.horizontalAdvance(AIndex.data(Qt::DisplayRole).toString()) + 4;
    return {width, std::max(kImageSize + 2, metrics.height() + 2)};
  }

  // Acts on the release of the left button inside the check image; every other event returns false
  // and keeps the view's normal handling.
  bool editorEvent(QEvent* AEvent, QAbstractItemModel* AModel, const QStyleOptionViewItem& AOption,
                   const QModelIndex& AIndex) override {
    if (AEvent->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(AEvent);
    if (mouse->button() != Qt::LeftButton || !CheckRectIn(AOption.rect).contains(mouse->position().toPoint()))
      return false;
    if (AIndex.data(TModelExplorerItemModel::CheckImageRole).toInt() < 0) return false;
    // The value stays empty because setData does not read it: the tree works out the next state.
    return AModel->setData(AIndex, {}, Qt::CheckStateRole);
  }

private:
  TModelExplorerView* FView;
};

}  // namespace model_explorer_view

using namespace model_explorer_view;

// --- the item model --------------------------------------------------------------------------------

TModelExplorerItemModel::TModelExplorerItemModel(TExplorerTree& ATree, QObject* AParent)
    : QAbstractItemModel(AParent), FTree(ATree) {}

// The pointer is not checked for being alive, so an index must not be used after its node is gone;
// the model reset around a rebuild discards the old ones.
TExplorerNode* TModelExplorerItemModel::Node(const QModelIndex& AIndex) const {
  return AIndex.isValid() ? static_cast<TExplorerNode*>(AIndex.internalPointer()) : nullptr;
}

// The root and nodes without a visible row have no index. For a top-level node's parent this
// yields the invalid index by which Qt recognises the top level.
QModelIndex TModelExplorerItemModel::IndexOf(const TExplorerNode* ANode) const {
  if (!ANode || ANode == &FTree.Root() || ANode->VisibleRow() < 0) return {};
  return createIndex(ANode->VisibleRow(), 0, const_cast<TExplorerNode*>(ANode));
}

void TModelExplorerItemModel::Repaint() {
  // A change over more than one row repaints the whole view, children included.
  const int rows = rowCount();
  // With no rows there is no valid index to announce.
  if (rows > 0) Q_EMIT dataChanged(index(0, 0), index(rows - 1, 0));
}

// Rows count visible children only, so a row number is a position among the shown nodes and can
// change when the tree's filter of visible nodes changes.
QModelIndex TModelExplorerItemModel::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  const TExplorerNode* parent = AParent.isValid() ? Node(AParent) : &FTree.Root();
  if (AColumn != 0 || ARow < 0 || ARow >= static_cast<int>(parent->VisibleChildren().size())) return {};
  return createIndex(ARow, 0, parent->VisibleChildren()[static_cast<std::size_t>(ARow)]);
}

QModelIndex TModelExplorerItemModel::parent(const QModelIndex& AChild) const {
  const TExplorerNode* node = Node(AChild);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

// By Qt's convention only the first column has children.
int TModelExplorerItemModel::rowCount(const QModelIndex& AParent) const {
  if (AParent.column() > 0) return 0;
  const TExplorerNode* parent = AParent.isValid() ? Node(AParent) : &FTree.Root();
  return static_cast<int>(parent->VisibleChildren().size());
}

// The check state maps 0 to unchecked, 1 to partly checked and anything else to checked. An empty
// value means no box or no colour; the delegate skips the colour box on it.
QVariant TModelExplorerItemModel::data(const QModelIndex& AIndex, int ARole) const {
  const TExplorerNode* node = Node(AIndex);
  if (!node) return {};
  switch (ARole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return QString::fromStdString(FTree.NodeText(*node));
    case Qt::CheckStateRole:
      if (!node->HasCheckBox()) return {};
      return FTree.NodeCheckState(*node) == 0   ? Qt::Unchecked
             : FTree.NodeCheckState(*node) == 1 ? Qt::PartiallyChecked
                                                : Qt::Checked;
    case CheckImageRole: return FTree.NodeCheckImageIndex(*node);
    case NodeImageRole: return FTree.NodeImageIndex(*node);
    case ColorBoxRole:
      if (!FTree.NodeHasColor(*node)) return {};
      return FromBGR(FTree.NodeColor(*node));
    default: return {};
  }
}

// Refuses other roles and nodes without a check box before touching the tree. Only the clicked row
// is announced here.
bool TModelExplorerItemModel::setData(const QModelIndex& AIndex, const QVariant&, int ARole) {
  TExplorerNode* node = Node(AIndex);
  if (!node || ARole != Qt::CheckStateRole || !node->HasCheckBox()) return false;
  FTree.ClickCheckBox(*node);
  Q_EMIT dataChanged(AIndex, AIndex);
  return true;
}

// ItemIsUserCheckable is not needed for toggling, since the delegate calls setData without asking
// for it.
Qt::ItemFlags TModelExplorerItemModel::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- the view -----------------------------------------------------------------------------------

TModelExplorerView::TModelExplorerView(TExplorerTree& ATree, QWidget* AParent)
    : QTreeView(AParent), FTree(ATree), FModel(new TModelExplorerItemModel(ATree, this)) {
  setObjectName("ModelExplorer");
  setModel(FModel);
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new TExplorerDelegate(this));
  // The two reset callbacks must come as a pair, the first before nodes are destroyed, so that Qt
  // lets go of indexes pointing at them.
  FTree.OnBeforeReset = [this] { FModel->BeginReset(); };
  FTree.OnReset = [this] { FModel->EndReset(); };
  FTree.OnRepaint = [this] {
    FModel->Repaint();
    // With a single top-level row dataChanged covers just that row; updating the viewport repaints
    // its children too.
    viewport()->update();
  };
  FTree.OnSelect = [this](TExplorerNode*) { showSelected(); };
  FTree.OnBeep = [] { QApplication::beep(); };
  // Must follow setModel, which creates the selection model connected here. A user's move goes to
  // the tree; if that fires OnSelect, the flag makes showSelected return at once. An invalid index
  // passes null to Select.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& ACurrent) {
    if (FSyncing) return;
    FSyncing = true;
    FTree.Select(FModel->Node(ACurrent));
    FSyncing = false;
  });
}

// The callbacks capture this view, so a tree that lives on would otherwise call into a destroyed
// object.
TModelExplorerView::~TModelExplorerView() {
  FTree.OnBeforeReset = nullptr;
  FTree.OnReset = nullptr;
  FTree.OnRepaint = nullptr;
  FTree.OnSelect = nullptr;
  FTree.OnBeep = nullptr;
}

// Carries the tree's selection into the view, the opposite way to the currentChanged handler,
// which the flag silences meanwhile. Ancestors are expanded first so that the row can be scrolled
// to.
void TModelExplorerView::showSelected() {
  if (FSyncing) return;
  FSyncing = true;
  const QModelIndex index = FModel->IndexOf(FTree.Selected());
  if (index.isValid()) {
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
  } else {
    // Removes the highlight only; the view's current index stays.
    selectionModel()->clearSelection();
  }
  FSyncing = false;
}

// The result is in viewport coordinates, and empty when the node has no index or no check box.
QRect TModelExplorerView::CheckImageRect(const TExplorerNode* ANode) const {
  const QModelIndex index = FModel->IndexOf(ANode);
  if (!index.isValid() || !ANode->HasCheckBox()) return {};
  return CheckRectIn(visualRect(index));
}

// F3 searches on with false and Shift+F3 with true; the key is consumed, and all others go to
// QTreeView.
void TModelExplorerView::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_F3) {
    FTree.IncrementSearch(AEvent->modifiers() & Qt::ShiftModifier);
    AEvent->accept();
    return;
  }
  QTreeView::keyPressEvent(AEvent);
}

// The index packs two facts: modulo 3 gives the state (0 empty, 1 partial, 2 checked), and 3 or
// more means automatic. So 4 is automatic and partial. Outside 0 to 5 the pixmap stays
// transparent.
QPixmap TModelExplorerView::CheckImage(std::int32_t AIndex, int ASize) {
  QPixmap pixmap(ASize, ASize);
  pixmap.fill(Qt::transparent);
  if (AIndex < 0 || AIndex > 5) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool automatic = AIndex >= 3;
  const int state = AIndex % 3;
  const QRectF box(1.5, 1.5, ASize - 3, ASize - 3);
  // Automatic items have a blue frame, the others a dark grey one.
  painter.setPen(QPen(automatic ? QColor(0x1E, 0x6F, 0xD9) : QColor(0x50, 0x50, 0x50), 1.2));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, 2, 2);
  if (state == 1) {
    painter.fillRect(box.adjusted(3.5, 3.5, -3.5, -3.5), QColor(0x70, 0x70, 0x70));
  } else if (state == 2) {
    QPen tick(QColor(0x20, 0x20, 0x20), 2);
    tick.setCapStyle(Qt::RoundCap);
    painter.setPen(tick);
    painter.drawPolyline(
        QPolygonF{{ASize * 0.25, ASize * 0.52}, {ASize * 0.43, ASize * 0.72}, {ASize * 0.76, ASize * 0.3}});
  }
  if (automatic) {
    // A small "A" in the lower right corner.
    QFont font = painter.font();
    // At 16 pixels the letter is 7 high; below 14 the minimum of 6 applies.
    font.setPixelSize(std::max(6, ASize * 7 / 16));
    font.setBold(true);
    painter.setFont(font);
    const QRectF corner(ASize * 0.5, ASize * 0.5, ASize * 0.5, ASize * 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1E, 0x6F, 0xD9));
    painter.drawEllipse(corner);
    painter.setPen(Qt::white);
    painter.drawText(corner, Qt::AlignCenter, QStringLiteral("A"));
  }
  return pixmap;
}

// Inactive gives a grey ring and active a filled green dot; any other index starts as a green
// ring, to which the partly active one adds its half.
QPixmap TModelExplorerView::ActivityImage(std::int32_t AImageIndex, int ASize) {
  QPixmap pixmap(ASize, ASize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF dot(ASize * 0.2, ASize * 0.2, ASize * 0.6, ASize * 0.6);
  const QColor active(0x2E, 0xA0, 0x43);
  painter.setPen(QPen(AImageIndex == TExplorerTree::kImageInactive ? QColor(0x99, 0x99, 0x99) : active, 1.2));
  painter.setBrush(AImageIndex == TExplorerTree::kImageActive ? QBrush(active) : QBrush(Qt::white));
  painter.drawEllipse(dot);
  if (AImageIndex == TExplorerTree::kImagePartlyActive) {
    // The left half filled.
    painter.setPen(Qt::NoPen);
    painter.setBrush(active);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: starting at 90
    // and sweeping 180 covers the left side.
    painter.drawPie(dot, 90 * 16, 180 * 16);
  }
  return pixmap;
}

}  // namespace qvx
