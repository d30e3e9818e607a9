/*
 * Shows a tree of in-memory nodes in a Qt tree view, with cell text, drawing, row heights and
 * editors supplied by an attached tree control. The view owns the nodes; the item model reads them
 * in place, and the delegate hands each cell to the control's events. Changes to the nodes go
 * through the view's methods, which bracket them with the model's begin and end calls and keep
 * each node's Index equal to its place among its siblings. Expansion and visibility live both as
 * flags in the nodes and as state in the two Qt trees, so these methods also copy one onto the
 * other. A second tree laid over the left edge repeats the fixed columns and is tied to the first
 * by signals for scrolling, section widths and expansion.
 */
#include "ui/explorer/qt/QtVirtualTreeView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include <algorithm>

#include "ui/explorer/QvxVirtualTree.h"
#include "ui/explorer/qt/QtKeptPictureWidgets.h"
#include "ui/explorer/qt/QtTreeCanvas.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

// ---------------------------------------------------------------------------
// The item model over the view's nodes

class TQtVirtualTreeModel : public QAbstractItemModel {
public:
  explicit TQtVirtualTreeModel(TQtVirtualTreeView* AView) : QAbstractItemModel(AView), FView(AView) {}

  // An invalid index stands for the root here, as Qt's models expect. The view's own NodeOf
  // returns null for it instead, so the two are not interchangeable.
  TVirtualNode* nodeOf(const QModelIndex& AIndex) const {
    return AIndex.isValid() ? static_cast<TVirtualNode*>(AIndex.internalPointer()) : &FView->FRoot;
  }
  // The row comes straight from the node's Index, so a stale Index would yield an index that
  // points at the wrong row. Null and the root both give the invalid index.
  QModelIndex indexOf(TVirtualNode* ANode, int AColumn) const {
    if (!ANode || ANode == &FView->FRoot) return {};
    return createIndex(static_cast<int>(ANode->Index), AColumn, ANode);
  }

  // The node pointer travels inside the index, which is how nodeOf finds the node again without a
  // search. An index therefore must not be used after its node is destroyed.
  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent) const override {
    TVirtualNode* parent = nodeOf(AParent);
    if (ARow < 0 || AColumn < 0 || ARow >= static_cast<int>(parent->Children.size())) return {};
    return createIndex(ARow, AColumn, parent->Children[static_cast<std::size_t>(ARow)]);
  }
  // Parents are reported in column 0, the one column that has children; a top-level node's parent
  // is the root and so comes out invalid.
  QModelIndex parent(const QModelIndex& AIndex) const override {
    if (!AIndex.isValid()) return {};
    return indexOf(nodeOf(AIndex)->Parent, 0);
  }
  // Qt's convention for trees: cells beyond the first column have no children, otherwise the same
  // subtree would hang under every cell of a row.
  int rowCount(const QModelIndex& AParent) const override {
    if (AParent.isValid() && AParent.column() > 0) return 0;
    return static_cast<int>(nodeOf(AParent)->Children.size());
  }
  // At least one column is reported even before SetColumns, so nodes added early already have a
  // cell.
  int columnCount(const QModelIndex&) const override { return std::max(1, static_cast<int>(FView->FColumns.size())); }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (!AIndex.isValid()) return {};
    TVirtualNode* node = nodeOf(AIndex);
    if (ARole == Qt::DisplayRole) {
      TQvxVirtualTree* tree = FView->FTree;
      if (tree && tree->Renderer()) return QString::fromStdString(tree->Renderer()->GetText(node, AIndex.column()));
      return {};
    }
    if (ARole == Qt::AccessibleTextRole) {
      TQvxVirtualTree* tree = FView->FTree;
      if (tree && tree->Renderer())
        return QString::fromStdString(
            FormattedTextToReadableText(tree->Renderer()->GetAccessibleText(node, AIndex.column())));
      return {};
    }
    // Height alone, with the width left open at -1; the delegate's sizeHint supplies both for the
    // views here.
    if (ARole == Qt::SizeHintRole) return QSize(-1, FView->NodeHeight(node));
    return {};
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
    if (ASection < 0 || ASection >= static_cast<int>(FView->FColumns.size())) return {};
    return QString::fromStdString(FView->FColumns[static_cast<std::size_t>(ASection)].Caption);
  }
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
    return AIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  // Must be called while the parent's Children still lacks the new row, and endInsert once it is
  // there. The same pairing holds for removal, where the row must still be present at beginRemove.
  void beginInsert(TVirtualNode* AParent, int ARow) { beginInsertRows(indexOf(AParent, 0), ARow, ARow); }
  void endInsert() { endInsertRows(); }
  void beginRemove(TVirtualNode* AParent, int ARow) { beginRemoveRows(indexOf(AParent, 0), ARow, ARow); }
  void endRemove() { endRemoveRows(); }
  void beginReset() { beginResetModel(); }
  void endReset() { endResetModel(); }
  // Together with changePersistent this opens protected members of the Qt base class to the view,
  // whose Sort has to remap the indexes.
  QModelIndexList persistent() const { return persistentIndexList(); }
  void changePersistent(const QModelIndexList& AFrom, const QModelIndexList& ATo) {
    changePersistentIndexList(AFrom, ATo);
  }
  // Covers the whole row, first to last column; columnCount is at least 1, so the last column is
  // never negative.
  void changed(TVirtualNode* ANode) {
    const int last = columnCount({}) - 1;
    Q_EMIT dataChanged(indexOf(ANode, 0), indexOf(ANode, last));
  }

private:
  TQtVirtualTreeView* FView;
};

// ---------------------------------------------------------------------------
// The delegate: each cell through the renderer events

namespace {

// Used by both trees, so a fixed column's cell is drawn and measured by the same code as the
// others.
class TQtVirtualTreeDelegate : public QStyledItemDelegate {
public:
  explicit TQtVirtualTreeDelegate(TQtVirtualTreeView* AView) : QStyledItemDelegate(AView), FView(AView) {}

  // Draws the style's panel first, then runs the control's before, draw and after events on one
  // paint record. With no control attached, Qt's default painting shows the cell.
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    TQvxVirtualTree* tree = FView->Tree();
    if (!tree) {
      QStyledItemDelegate::paint(APainter, AOption, AIndex);
      return;
    }
    QStyleOptionViewItem option = AOption;
    // The cell's panel needs the item's text only where a selection is drawn behind it: elsewhere asking for
    // it would render every cell's text twice.
    if (option.state & QStyle::State_Selected) initStyleOption(&option, AIndex);
    else option.index = AIndex;
    // The option may come without a widget; the application's style then stands in.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, APainter, option.widget);

    APainter->save();
    // Keeps a handler's drawing inside its own cell; the matching restore at the end drops this
    // clip and any other painter state that was changed.
    APainter->setClipRect(option.rect);
    TQtTreeCanvas canvas(*APainter, FView->ImageLookup);
    TTreeEvents& events = tree->Events();
    // The paint's preparation ran once before the rows were laid out (it may
    // add and remove rows); each cell starts in the tree's face.
    canvas.SetFontName(kTreeFontName);
    canvas.SetFontSize(kTreeFontSize);
    TTreePaintInfo info;
    info.Canvas = &canvas;
    info.Node = FView->NodeOf(AIndex);
    info.Column = AIndex.column();
    // QRect's right and bottom are the last pixels inside, while this rectangle ends one past
    // them: a cell at left 10 with width 50 has right() 59, and 60 is passed on.
    info.ContentRect = {option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    if (events.OnBeforeCellPaint) events.OnBeforeCellPaint.Handler(info);
    if (events.OnDrawNode) {
      events.OnDrawNode.Handler(info);
    } else if (tree->Renderer()) {
      // No drawing handler: the cell's text, left and centred vertically.
      const std::string text = tree->Renderer()->GetText(info.Node, info.Column);
      // Half the spare height goes above the text: in a row of 18 with text 12 high, it starts 3
      // below the top.
      const int y = option.rect.top() + (option.rect.height() - canvas.TextHeight(text)) / 2;
      canvas.DrawFormattedText(option.rect.left() + 2, y, text, true);
    }
    if (events.OnAfterCellPaint) events.OnAfterCellPaint.Handler(info);
    APainter->restore();
  }

  // The fallback width of 100 serves the single column the model reports while no columns are set.
  // The height depends on the node alone, so it is the same across a row.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const int width = AIndex.column() < FView->ColumnCount() ? FView->HeaderColumn(AIndex.column()).Width : 100;
    return {width, FView->NodeHeight(FView->NodeOf(AIndex))};
  }

private:
  TQtVirtualTreeView* FView;
};

}  // namespace

// ---------------------------------------------------------------------------
// The view

TQtVirtualTreeView::TQtVirtualTreeView(QWidget* AParent) : QTreeView(AParent) {
  // The root has no index in the widget, so no signal could ever set this flag; it is marked open
  // here once.
  FRoot.Expanded = true;
  // The scroll bar looks the same through most repaints (another page of the same length, a row changed).
  setVerticalScrollBar(new TQtKeptPictureScrollBar(Qt::Vertical));
  // The model is a child of the view, which deletes it. It must be set before the lines below that
  // use selectionModel(), since setModel creates that object.
  FModel = new TQtVirtualTreeModel(this);
  setModel(FModel);
  setItemDelegate(new TQtVirtualTreeDelegate(this));
  // Rows are measured one by one, because the measure event may give each node another height.
  setUniformRowHeights(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFont(QFont(QString::fromLatin1(kTreeFontName), kTreeFontSize));
  header()->setFont(font());
  header()->setStretchLastSection(true);
  // Reached when the user opens a row. SetExpanded and applyNodeStates raise FSettingExpanded
  // while they drive the widget, so that their changes do not come back here; SetExpanded calls
  // the handler itself, and it thus runs once per change.
  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& AIndex) {
    if (FSettingExpanded) return;
    TVirtualNode* node = NodeOf(AIndex);
    if (!node || node->Expanded) return;
    node->Expanded = true;
    if (FOnExpanded) FOnExpanded(this, node);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& AIndex) {
    if (FSettingExpanded) return;
    TVirtualNode* node = NodeOf(AIndex);
    if (!node || !node->Expanded) return;
    node->Expanded = false;
    if (FOnCollapsed) FOnCollapsed(this, node);
  });
  // The fixed columns' tree: same model, delegate and selection, no focus or scroll bars of its own.
  FFrozen = new QTreeView(this);
  FFrozen->setModel(FModel);
  FFrozen->setItemDelegate(itemDelegate());
  // Has to follow setModel, which gives a view a new selection model and would replace the shared
  // one.
  FFrozen->setSelectionModel(selectionModel());
  FFrozen->setUniformRowHeights(false);
  FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFrozen->setSelectionBehavior(QAbstractItemView::SelectItems);
  FFrozen->setFocusPolicy(Qt::NoFocus);
  FFrozen->setFont(font());
  FFrozen->header()->setFont(font());
  FFrozen->header()->setStretchLastSection(false);
  // The user cannot drag these sections; their widths follow the main header through the
  // sectionResized connection below.
  FFrozen->header()->setSectionResizeMode(QHeaderView::Fixed);
  FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both trees must count scroll positions in the same unit, rows or pixels, because the raw bar
  // values are copied across.
  FFrozen->setVerticalScrollMode(verticalScrollMode());
  FFrozen->setFrameShape(QFrame::NoFrame);
  FFrozen->hide();
  // The two connections form a loop that ends by itself: setting a bar to the value it already has
  // emits nothing. The hidden bar of the second tree still keeps its value.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFrozen->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(header(), &QHeaderView::sectionResized, this, [this](int ASection, int, int ASize) {
    FFrozen->header()->resizeSection(ASection, ASize);
    placeFrozenColumns();
  });
  // Clicks on the fixed columns expand and collapse as on the view.
  connect(FFrozen, &QTreeView::expanded, this, [this](const QModelIndex& AIndex) {
    if (!isExpanded(AIndex)) setExpanded(AIndex, true);
  });
  connect(FFrozen, &QTreeView::collapsed, this, [this](const QModelIndex& AIndex) {
    if (isExpanded(AIndex)) setExpanded(AIndex, false);
  });
  // FFrozen is the context object, so this connection ends when the destructor deletes it.
  connect(this, &QTreeView::expanded, FFrozen,
          [this](const QModelIndex& AIndex) { FFrozen->setExpanded(AIndex, true); });
  connect(this, &QTreeView::collapsed, FFrozen,
          [this](const QModelIndex& AIndex) { FFrozen->setExpanded(AIndex, false); });
  // Qt reports the change after it has happened, so a refusal by FocusChanging has to be undone
  // rather than prevented. The undo raises currentChanged again; FRevertingFocus keeps that second
  // signal from asking the control once more. A missing cell is passed as a null node with column
  // -1.
  connect(
      selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& ACurrent, const QModelIndex& APrevious) {
        if (FRevertingFocus || !FTree) return;
        if (!FTree->FocusChanging(NodeOf(APrevious), NodeOf(ACurrent), APrevious.isValid() ? APrevious.column() : -1,
                                  ACurrent.isValid() ? ACurrent.column() : -1)) {
          // Refused: the focus goes back where it was.
          FRevertingFocus = true;
          selectionModel()->setCurrentIndex(APrevious, QItemSelectionModel::ClearAndSelect);
          FRevertingFocus = false;
          return;
        }
        if (ACurrent.isValid()) FTree->FocusChanged(NodeOf(ACurrent), ACurrent.column());
      });
}

// Tearing down the second tree and the model can still raise signals, so the control, the handlers
// and the focus connection are cut first.
TQtVirtualTreeView::~TQtVirtualTreeView() {
  // The model goes with the widget; no handler may run on a half-destroyed view.
  FTree = nullptr;
  FOnExpanded = nullptr;
  FOnCollapsed = nullptr;
  FOnMouseDown = nullptr;
  FOnMouseUp = nullptr;
  disconnect(selectionModel(), nullptr, this, nullptr);
  // Before the model and the selection it shares.
  delete FFrozen;
  FFrozen = nullptr;
}

// The reset comes first because the headers can size, hide and move sections only once the model
// reports them. It also drops the headers' earlier layout, so widths, visibility and order are set
// again on both headers.
void TQtVirtualTreeView::SetColumns(std::vector<TTreeColumn> AColumns) {
  FModel->beginReset();
  FColumns = std::move(AColumns);
  FModel->endReset();
  // A reset forgets expanded and hidden rows.
  applyNodeStates();
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const int section = static_cast<int>(i);
    header()->resizeSection(section, FColumns[i].Width);
    header()->setSectionHidden(section, !FColumns[i].Visible);
  }
  // Sections are named by their logical number and moved to their wanted place in turn. Columns A,
  // B, C with positions 2, 0, 1: moving A gives B, C, A, after which B and C already stand right.
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const int from = header()->visualIndex(static_cast<int>(i));
    if (from != FColumns[i].Position) header()->moveSection(from, FColumns[i].Position);
  }
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const int section = static_cast<int>(i);
    FFrozen->header()->resizeSection(section, FColumns[i].Width);
    // The second header keeps a section for every column, so the numbers match those of the model,
    // and hides those that are not both visible and fixed.
    FFrozen->header()->setSectionHidden(section, !FColumns[i].Visible || !FColumns[i].Fixed);
    const int from = FFrozen->header()->visualIndex(section);
    if (from != FColumns[i].Position) FFrozen->header()->moveSection(from, FColumns[i].Position);
  }
  placeFrozenColumns();
  Invalidate();
}

// Runs whenever the width of the fixed columns, the header or the viewport may have changed. The
// null test matters because the base class can call updateGeometries while the constructor has not
// yet made the second tree.
void TQtVirtualTreeView::placeFrozenColumns() {
  if (!FFrozen) return;
  const int width = FixedColumnsWidth();
  if (width <= 0) {
    FFrozen->hide();
    return;
  }
  const int frame = frameWidth();
  const int headerHeight = header()->isHidden() ? 0 : header()->height();
  FFrozen->header()->setVisible(!header()->isHidden());
  FFrozen->header()->setFixedHeight(headerHeight);
  FFrozen->setIndentation(indentation());
  FFrozen->setRootIsDecorated(rootIsDecorated());
  // Starts inside the frame and spans header and viewport: with a frame of 1, a header of 24 and a
  // viewport of 200, the overlay sits at 1, 1 and is 224 high, so its rows line up with those
  // beneath.
  FFrozen->setGeometry(frame, frame, width, viewport()->height() + headerHeight);
  FFrozen->show();
  FFrozen->raise();
}

// When the cell cannot be edited, or an edit is already open, the key goes on to Qt's usual
// handling.
void TQtVirtualTreeView::keyPressEvent(QKeyEvent* AEvent) {
  // Enter and F2 open the focused cell's editor.
  const int key = AEvent->key();
  if (FTree && !FEditing && !FReadOnly && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)) {
    if (TVirtualNode* node = FocusedNode(); node && FTree->IsCellEditable(node, FocusedColumn())) {
      FTree->DoEdit();
      AEvent->accept();
      return;
    }
  }
  QTreeView::keyPressEvent(AEvent);
}

void TQtVirtualTreeView::RunBeforePaint() {
  if (!FTree || FInBeforePaint || !FTree->Events().OnBeforePaint) return;
  // The preparation may bring the rows up to date: never from inside a paint of them.
  FInBeforePaint = true;
  // A one-pixel image gives the canvas a painter to measure text with, since no paint of the
  // widget is running yet. NodeHeight holds an image of its own, so rows measured during the
  // preparation do not start a second painter on this one.
  static QImage measureImage(1, 1, QImage::Format_ARGB32);
  QPainter painter(&measureImage);
  TQtTreeCanvas canvas(painter);
  try {
    FTree->Events().OnBeforePaint.Handler(canvas);
  } catch (...) {
    // Without this a throwing handler would leave the flag set and block every later preparation.
    FInBeforePaint = false;
    throw;
  }
  FInBeforePaint = false;
}

void TQtVirtualTreeView::paintEvent(QPaintEvent* AEvent) {
  RunBeforePaint();
  QTreeView::paintEvent(AEvent);
}

// With a handler set, Qt's own response to a left press, such as selecting the cell, happens only
// if the handler calls the function it is given. It must do so before returning, because that
// function holds a pointer to the event, which lives just for this call.
void TQtVirtualTreeView::mousePressEvent(QMouseEvent* AEvent) {
  if (!FOnMouseDown || AEvent->button() != Qt::LeftButton) {
    QTreeView::mousePressEvent(AEvent);
    return;
  }
  const QPoint at = AEvent->position().toPoint();
  const bool ctrl = AEvent->modifiers().testFlag(Qt::ControlModifier);
  FOnMouseDown(ctrl, at.x(), at.y(), GetHitTestInfoAt(at.x(), at.y()),
               [this, AEvent](const THitInfo&) { QTreeView::mousePressEvent(AEvent); });
}

void TQtVirtualTreeView::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (!FOnMouseUp || AEvent->button() != Qt::LeftButton) {
    QTreeView::mouseReleaseEvent(AEvent);
    return;
  }
  const QPoint at = AEvent->position().toPoint();
  const bool ctrl = AEvent->modifiers().testFlag(Qt::ControlModifier);
  FOnMouseUp(ctrl, at.x(), at.y(), GetHitTestInfoAt(at.x(), at.y()),
             [this, AEvent](const THitInfo&) { QTreeView::mouseReleaseEvent(AEvent); });
}

// The base class settles the viewport's size first; the overlay is then fitted to the result.
void TQtVirtualTreeView::resizeEvent(QResizeEvent* AEvent) {
  QTreeView::resizeEvent(AEvent);
  placeFrozenColumns();
}

void TQtVirtualTreeView::updateGeometries() {
  QTreeView::updateGeometries();
  placeFrozenColumns();
}

void TQtVirtualTreeView::scrollContentsBy(int ADeltaX, int ADeltaY) {
  // The tree control moves the editor sideways (and hides it under the fixed
  // columns); the viewport's scroll would move it a second time.
  const TEditLinkRef link = FTree && ADeltaX != 0 ? FTree->ActiveEditLink() : nullptr;
  // An example with the editor at left 200 and a scroll of -30: TreeScroll puts it at 170, the
  // viewport's scroll carries its children along to 140, and SetLinkLeft brings it back to 170. If
  // TreeScroll leaves the position alone, the viewport's scroll stands.
  const int before = link ? link->LinkLeft() : 0;
  if (FTree && ADeltaX != 0) FTree->TreeScroll(ADeltaX, ADeltaY);
  const int wanted = link ? link->LinkLeft() : 0;
  QTreeView::scrollContentsBy(ADeltaX, ADeltaY);
  if (link && wanted != before) link->SetLinkLeft(wanted);
}

// A row hidden in one tree alone would shift the rows after it, and the fixed columns would no
// longer match the rest.
void TQtVirtualTreeView::setRowHiddenInBoth(int ARow, const QModelIndex& AParent, bool AHidden) {
  setRowHidden(ARow, AParent, AHidden);
  if (FFrozen) FFrozen->setRowHidden(ARow, AParent, AHidden);
}

void TQtVirtualTreeView::setExpandedInBoth(const QModelIndex& AIndex, bool AExpanded) {
  setExpanded(AIndex, AExpanded);
  if (FFrozen) FFrozen->setExpanded(AIndex, AExpanded);
}

QModelIndex TQtVirtualTreeView::IndexOf(TVirtualNode* ANode, int AColumn) const {
  return FModel->indexOf(ANode, AColumn);
}

TVirtualNode* TQtVirtualTreeView::NodeOf(const QModelIndex& AIndex) const {
  return AIndex.isValid() ? FModel->nodeOf(AIndex) : nullptr;
}

TVirtualNode* TQtVirtualTreeView::FirstChild(TVirtualNode* ANode) {
  return ANode && !ANode->Children.empty() ? ANode->Children.front() : nullptr;
}

// Found through Index without a search, so it is right only while the siblings are numbered in
// order. The root has no parent and yields null, as does the last child.
TVirtualNode* TQtVirtualTreeView::NextSibling(TVirtualNode* ANode) {
  if (!ANode || !ANode->Parent) return nullptr;
  const auto& siblings = ANode->Parent->Children;
  return ANode->Index + 1 < siblings.size() ? siblings[ANode->Index + 1] : nullptr;
}

TModelTreeNodeData* TQtVirtualTreeView::NodeData(TVirtualNode* ANode) {
  return ANode && ANode->Data ? &*ANode->Data : nullptr;
}

// A null parent means the root. FNodes owns the node while Children holds a plain pointer to it.
// The node gets its data and Index before the insert is announced, because the views may ask for
// its text and height as soon as endInsert runs. Under a parent with two children it becomes row
// 2.
TVirtualNode* TQtVirtualTreeView::AddChild(TVirtualNode* AParent) {
  if (!AParent) AParent = &FRoot;
  auto owned = std::make_unique<TVirtualNode>();
  TVirtualNode* node = owned.get();
  node->Parent = AParent;
  node->Data.emplace();
  node->Data->DoCreate();
  node->Index = AParent->Children.size();
  FModel->beginInsert(AParent, static_cast<int>(node->Index));
  FNodes.push_back(std::move(owned));
  AParent->Children.push_back(node);
  FModel->endInsert();
  return node;
}

// Frees a node and everything below it, children first, since the list of children goes with the
// node. The caller must already have taken the node out of its parent's Children, which is not
// touched here.
void TQtVirtualTreeView::destroyNode(TVirtualNode* ANode) {
  for (TVirtualNode* child : ANode->Children) destroyNode(child);
  auto it = std::find_if(FNodes.begin(), FNodes.end(), [&](const auto& owned) { return owned.get() == ANode; });
  if (it != FNodes.end()) FNodes.erase(it);
}

// Needed after any change that moves siblings, before new indexes are made from them.
void TQtVirtualTreeView::reindex(TVirtualNode* AParent) {
  for (std::size_t i = 0; i < AParent->Children.size(); ++i) AParent->Children[i]->Index = i;
}

// The edit is cancelled while the node still exists, as the control is told the focused column.
// beginRemove comes before the list changes, so views can move their focus and selection away from
// a live node. Removing row 1 of four then renumbers the old rows 2 and 3 to 1 and 2.
void TQtVirtualTreeView::DeleteNode(TVirtualNode* ANode) {
  if (!ANode || ANode == &FRoot || !ANode->Parent) return;
  if (FEditing && FocusedNode() == ANode) CancelEditNode();
  TVirtualNode* parent = ANode->Parent;
  const int row = static_cast<int>(ANode->Index);
  FModel->beginRemove(parent, row);
  parent->Children.erase(parent->Children.begin() + row);
  reindex(parent);
  destroyNode(ANode);
  FModel->endRemove();
}

// Tells the views to show the row afresh; the node's data is left as it is. The root has no row
// and is skipped.
void TQtVirtualTreeView::ReinitNode(TVirtualNode* ANode) {
  if (ANode && ANode != &FRoot) FModel->changed(ANode);
}

// Orders the direct children of one node; a negative result puts the first argument ahead, and
// equal nodes keep their order. The persistent indexes, by which Qt remembers such things as
// selection and open rows, are noted by node before the sort.
void TQtVirtualTreeView::Sort(TVirtualNode* ANode, const TTreeNodeComparer& AComparer) {
  if (!ANode) return;
  Q_EMIT FModel->layoutAboutToBeChanged();
  const QModelIndexList before = FModel->persistent();
  std::vector<TVirtualNode*> nodes;
  for (const QModelIndex& index : before) nodes.push_back(NodeOf(index));
  std::stable_sort(ANode->Children.begin(), ANode->Children.end(),
                   [&](TVirtualNode* a, TVirtualNode* b) { return AComparer(a, b) < 0; });
  reindex(ANode);
  // Built after reindex, so each index gets its node's new row and keeps its column: a node that
  // moved from row 0 to row 2 takes its index at column 1 along to row 2, column 1.
  QModelIndexList after;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    after.push_back(IndexOf(nodes[i], before[static_cast<int>(i)].column()));
  FModel->changePersistent(before, after);
  Q_EMIT FModel->layoutChanged();
}

// The nodes are freed between the two reset calls, so views drop their indexes instead of keeping
// pointers to them. Children holds bare pointers and must be emptied along with FNodes.
void TQtVirtualTreeView::Clear() {
  if (FEditing) CancelEditNode();
  FModel->beginReset();
  FRoot.Children.clear();
  FNodes.clear();
  FModel->endReset();
}

// Asking for the state a node already has does nothing and calls no handler. The flag is stored
// before the widgets change, and the handler runs last, when node and both trees agree.
void TQtVirtualTreeView::SetExpanded(TVirtualNode* ANode, bool AValue) {
  if (!ANode || ANode == &FRoot || ANode->Expanded == AValue) return;
  ANode->Expanded = AValue;
  FSettingExpanded = true;
  setExpandedInBoth(IndexOf(ANode, 0), AValue);
  FSettingExpanded = false;
  const TTreeNodeEvent& handler = AValue ? FOnExpanded : FOnCollapsed;
  if (handler) handler(this, ANode);
}

// The flag stays in the node so that applyNodeStates can hide the row again after a reset. For a
// top-level node the parent index is invalid, which Qt reads as the top level.
void TQtVirtualTreeView::SetVisible(TVirtualNode* ANode, bool AValue) {
  if (!ANode || ANode == &FRoot) return;
  ANode->Visible = AValue;
  setRowHiddenInBoth(static_cast<int>(ANode->Index), IndexOf(ANode->Parent, 0), !AValue);
}

void TQtVirtualTreeView::Invalidate() {
  if (FUpdateLevel == 0) viewport()->update();
}

// Calls nest: after two BeginUpdate calls the first EndUpdate goes from 2 to 1 and does nothing,
// the second reaches 0 and refreshes. An extra call at 0 is ignored.
void TQtVirtualTreeView::EndUpdate() {
  if (FUpdateLevel > 0 && --FUpdateLevel == 0) {
    // Rows added while updating keep their flags: bring the widget's state in line.
    applyNodeStates();
    Invalidate();
  }
}

// Walks from the root downwards and overwrites the widgets' state with the nodes' flags.
// FSettingExpanded is raised around each expansion, so no expand or collapse handler runs.
void TQtVirtualTreeView::applyNodeStates() {
  std::function<void(TVirtualNode*)> apply = [&](TVirtualNode* AParent) {
    for (TVirtualNode* child : AParent->Children) {
      FSettingExpanded = true;
      setExpandedInBoth(IndexOf(child, 0), child->Expanded);
      FSettingExpanded = false;
      setRowHiddenInBoth(static_cast<int>(child->Index), IndexOf(AParent, 0), !child->Visible);
      apply(child);
    }
  };
  apply(&FRoot);
}

void TQtVirtualTreeView::CancelEditNode() {
  if (!FEditing) return;
  // Cleared before the control is told, so a nested call from its handling returns at once.
  FEditing = false;
  if (FTree) FTree->TreeEditCancelled(FocusedColumn());
}

// The pointer may outlive its node, so it is compared with the owned nodes by address and not
// followed until it has been found there.
void TQtVirtualTreeView::EditNodeLater(TVirtualNode* ANode, int AColumn) {
  Post([this, ANode, AColumn] {
    // Skipped when the node has gone meanwhile.
    const bool alive =
        std::any_of(FNodes.begin(), FNodes.end(), [&](const auto& owned) { return owned.get() == ANode; });
    if (alive) EditNode(ANode, AColumn);
  });
}

// The focus moves to the cell before the editor is made; a negative column focuses the first one.
// The view counts as editing only if the control filled in a link.
void TQtVirtualTreeView::EditNode(TVirtualNode* ANode, int AColumn) {
  if (!ANode || FReadOnly) return;
  if (FocusedNode() != ANode || FocusedColumn() != AColumn) setCurrentIndex(IndexOf(ANode, std::max(0, AColumn)));
  if (!FTree) return;
  TEditLinkRef link;
  FTree->CreateEditor(ANode, AColumn, link);
  FEditing = static_cast<bool>(link);
}

// Takes viewport coordinates. Any point on a cell counts as both item and label; a point outside
// the rows reports hiNowhere.
THitInfo TQtVirtualTreeView::GetHitTestInfoAt(int X, int Y) {
  THitInfo info;
  const QModelIndex index = indexAt(QPoint(X, Y));
  if (!index.isValid()) {
    info.HitPositions = {hiNowhere};
    return info;
  }
  info.HitNode = NodeOf(index);
  info.HitColumn = index.column();
  info.HitPositions = {hiOnItem, hiOnItemLabel};
  return info;
}

// Includes descendants, so the view still counts as focused while an editor inside its viewport
// has the keyboard.
bool TQtVirtualTreeView::FocusIsWithin() {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == this || isAncestorOf(focus));
}

void TQtVirtualTreeView::Post(std::function<void()> ACall) {
  // Queued on this object: dropped with it when it goes first.
  QPointer<TQtVirtualTreeView> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, call = std::move(ACall)] {
        if (self) call();
      },
      Qt::QueuedConnection);
}

// Caption and the fixed flag come from the stored column, but width, position and visibility are
// read from the header, where the user's changes end up. A number out of range gives a default
// column.
TTreeColumn TQtVirtualTreeView::HeaderColumn(int AIndex) {
  if (AIndex < 0 || AIndex >= ColumnCount()) return {};
  TTreeColumn column = FColumns[static_cast<std::size_t>(AIndex)];
  column.Width = header()->sectionSize(AIndex);
  column.Position = header()->visualIndex(AIndex);
  column.Visible = !header()->isSectionHidden(AIndex);
  return column;
}

int TQtVirtualTreeView::HeaderHeight() { return header()->isHidden() ? 0 : header()->sizeHint().height(); }

// Starts from DefaultNodeHeight, which stands when there is no control, node or measure handler;
// otherwise the handler may replace it.
int TQtVirtualTreeView::NodeHeight(TVirtualNode* ANode) {
  int height = DefaultNodeHeight;
  if (!FTree || !ANode || !FTree->Events().OnMeasureItem) return height;
  static QImage measureImage(1, 1, QImage::Format_ARGB32);
  QPainter painter(&measureImage);
  TQtTreeCanvas canvas(painter);
  FTree->Events().OnMeasureItem.Handler(canvas, ANode, height);
  return height;
}

// An open edit is ended before the focus moves. A null node ends the edit but leaves the focus
// where it is.
void TQtVirtualTreeView::SetFocusedNodeAndColumn(TVirtualNode* ANode, int AColumn) {
  if (FEditing) (void)EndEditNode();
  if (ANode) setCurrentIndex(IndexOf(ANode, std::max(0, AColumn)));
}

void TQtVirtualTreeView::SetFocusedColumn(int AColumn) {
  if (TVirtualNode* node = FocusedNode()) setCurrentIndex(IndexOf(node, std::max(0, AColumn)));
}

// Returns true when nothing is being edited. If the link declines to end, the result is false and
// the edit stays open, with EditEnded not called.
bool TQtVirtualTreeView::EndEditNode() {
  if (!FEditing) return true;
  if (FTree && FTree->ActiveEditLink() && !FTree->ActiveEditLink()->EndLinkEdit()) return false;
  FEditing = false;
  if (FTree) FTree->EditEnded(true);
  return true;
}

// Uses the header's present widths, so it follows the user's resizing; hidden columns add nothing.
// A fixed column of 160 beside a free one of 120 gives 160.
int TQtVirtualTreeView::FixedColumnsWidth() {
  int width = 0;
  for (int i = 0; i < ColumnCount(); ++i)
    if (FColumns[static_cast<std::size_t>(i)].Fixed && !header()->isSectionHidden(i)) width += header()->sectionSize(i);
  return width;
}

// A negative column means the focused cell itself. The result tells whether the view moved
// sideways; scrolling up or down alone gives false.
bool TQtVirtualTreeView::ScrollColumnIntoView(int AColumn, bool ACenter) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return false;
  const int before = horizontalScrollBar()->value();
  const QModelIndex target = AColumn >= 0 ? current.siblingAtColumn(AColumn) : current;
  scrollTo(target, ACenter ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
  return horizontalScrollBar()->value() != before;
}

// Names QWidget's version on purpose: the item view's override can turn the request into a step
// between cells, which would keep the focus inside the tree.
void TQtVirtualTreeView::FocusNeighbourOfParent(bool ADown) {
  Post([this, ADown] { QWidget::focusNextPrevChild(ADown); });
}

}  // namespace qvx
