/*
 * Provides a preview widget that displays the state of a TProjectPreviewPane and a tree widget
 * that displays the nodes of a TProjectPhaseList. Choosing a tree item sets the focused node of
 * the phase list, which has been given the preview's pane, and then the preview reads that pane
 * again. Tree items hold plain addresses of nodes the phase list owns, so a change of the list
 * must be followed by Rebuild. FRebuilding silences the tree's signal handlers while the code
 * itself replaces items.
 */
#include "ui/views/qt/ProjectOpenForms.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/Translate.h"
#include "objects/QvxGraphics.h"
#include "project/manager/ProjectPhaseList.h"
#include "project/manager/ProjectPreviewPane.h"
#include "project/manager/ProjectPreviews.h"
#include "visualization/core/qt/GraphicImage.h"

namespace qvx {

namespace project_open_forms {

constexpr int kNodeRole = Qt::UserRole + 1;

// The picture of the project's database: the word in red on a white square, its lower-right corner at the centre.
QImage DatabasePreviewImage() {
  const int size = TDatabasePreviewGraphic::Size;
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(TDatabasePreviewGraphic::BackgroundColor));
  QPainter painter(&image);
  QFont font(QString::fromLatin1(TDatabasePreviewGraphic::FontName));
  font.setPointSize(TDatabasePreviewGraphic::FontSize);
  font.setBold(TDatabasePreviewGraphic::FontBold);
  // The shrinking below ends at 8 points even if the word is still too wide: from 12 points it
  // goes through 11, 10 and 9 at most and stays at 8.
  const QString text = QString::fromLatin1(TDatabasePreviewGraphic::Text);
  // A face wider than the one the picture was made for is made smaller until the word fits left of the centre.
  while (font.pointSize() > 8 && QFontMetrics(font, &image).horizontalAdvance(text) > size / 2)
    font.setPointSize(font.pointSize() - 1);
  // The painter copies the font, so it gets it only once the size is final; the box is then
  // measured with the painter's own metrics.
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(TDatabasePreviewGraphic::TextColor));
  const QFontMetrics metrics = painter.fontMetrics();
  // Right and bottom edge meet the centre: in a picture of 200, a word 90 wide and 30 high starts
  // at (10, 70).
  const QRect box(size / 2 - metrics.horizontalAdvance(text), size / 2 - metrics.height(),
                  metrics.horizontalAdvance(text), metrics.height());
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  return image;
}

// The picture as the preview shows it: the database's own picture, or the graphic's decoded or drawn picture.
QImage ImageOf(const TGraphic& AGraphic) {
  // Tested first because this picture is drawn here at its own size; the 320 x 240 concerns only
  // the other graphics.
  if (dynamic_cast<const TDatabasePreviewGraphic*>(&AGraphic)) return DatabasePreviewImage();
  return GraphicImage(AGraphic, QSize(320, 240));
}

}  // namespace project_open_forms

using namespace project_open_forms;

QImage PreviewImageOf(const TGraphic& AGraphic) { return ImageOf(AGraphic); }

TFrmProjectPreview::TFrmProjectPreview(QWidget* AParent)
    : QWidget(AParent), FPane(std::make_unique<TProjectPreviewPane>()) {
  setObjectName("TFrmProjectPreview");
  FLabelPhaseCaption = new QLabel(this);
  FLabelPhaseCaption->setContentsMargins(8, 0, 0, 0);
  FPreviewImage = new QLabel(this);
  FPreviewImage->setAlignment(Qt::AlignCenter);
  FPreviewImage->setMinimumSize(160, 120);
  FPnlPreview = new QLabel(this);
  FPnlPreview->setAlignment(Qt::AlignCenter);
  FPnlPreview->setFrameShape(QFrame::StyledPanel);
  FPnlPreview->setMinimumSize(160, 120);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FLabelPhaseCaption);
  layout->addWidget(FPreviewImage, 1);
  layout->addWidget(FPnlPreview, 1);
  // The pane gets its starting state before Refresh copies it into the labels, which must exist by
  // then.
  FPane->InitializePreview();
  Refresh();
}

// Defined here, where TProjectPreviewPane is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TFrmProjectPreview::~TFrmProjectPreview() = default;

void TFrmProjectPreview::Refresh() {
  FLabelPhaseCaption->setText(QString::fromStdString(FPane->PreviewCaption()));
  FPnlPreview->setText(QString::fromStdString(FPane->PanelText()));
  const TGraphic* graphic = FPane->LastSetPreview();
  // Decoding and scaling happen only when the pane names another graphic; the address is kept for
  // this comparison alone.
  if (graphic != FShownGraphic) {
    FShownGraphic = graphic;
    // The picture is scaled to fit 240 x 180, small ones upwards too: 400 x 200 becomes 240 x 120,
    // and 100 x 100 becomes 180 x 180.
    QImage image = graphic ? ImageOf(*graphic) : QImage();
    FPreviewImage->setPixmap(
        image.isNull() ? QPixmap()
                       : QPixmap::fromImage(image.scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  // A graphic that yields no image leaves the pixmap null, so the text panel takes its place.
  // Exactly one of the two is shown, and it gets all the stretch of the layout.
  const bool picture = FPane->ImageVisible() && !FPreviewImage->pixmap().isNull();
  FPreviewImage->setVisible(picture);
  FPnlPreview->setVisible(!picture);
}

// APreview may be null, which gives a list without preview; otherwise it is borrowed and must
// outlive this widget's use of it.
TFrmProjectListView::TFrmProjectListView(QWidget* AParent, bool AShowSteps, TFrmProjectPreview* APreview)
    : QWidget(AParent), FPhaseList(std::make_unique<TProjectPhaseList>(AShowSteps)), FPreview(APreview) {
  setObjectName("TFrmProjectListView");
  if (FPreview) FPhaseList->SetPreviewPane(&FPreview->Pane());
  FPhaseList->SetPreviewIsVisible(FPreview != nullptr);
  FVirtualStringTree = new QTreeWidget(this);
  // Column 0 of the phase list is not shown, so list column n is tree column n - 1 throughout:
  // list column 2 is tree column 1.
  FVirtualStringTree->setColumnCount(TProjectPhaseList::ColumnCount - 1);
  QStringList headers;
  for (int column = 1; column < TProjectPhaseList::ColumnCount; ++column)
    headers << QString::fromStdString(TProjectPhaseList::HeaderText(column));
  FVirtualStringTree->setHeaderLabels(headers);
  for (int column = 1; column < TProjectPhaseList::ColumnCount; ++column)
    FVirtualStringTree->setColumnHidden(column - 1, !FPhaseList->ColumnVisible(column));
  FVirtualStringTree->header()->setSectionResizeMode(QHeaderView::Interactive);
  FVirtualStringTree->setColumnWidth(0, 56);
  FVirtualStringTree->setColumnWidth(1, 220);
  FVirtualStringTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FVirtualStringTree->setMinimumHeight(160);
  FVirtualStringTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* collapse = new QAction(QString::fromStdString(TranslateText("Collapse all phases")), FVirtualStringTree);
  connect(collapse, &QAction::triggered, FVirtualStringTree, &QTreeWidget::collapseAll);
  FVirtualStringTree->addAction(collapse);
  // Children are filled in when a node is first opened. The items made from its earlier children
  // are deleted before the new ones are added, or both would be listed. Deleting can move the
  // current item, and the flag keeps that from changing the focused node.
  connect(FVirtualStringTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* AItem) {
    TPhaseListNode* node = NodeOf(AItem);
    if (!node || node->Expanded || FRebuilding) return;
    FPhaseList->Expand(*node);
    FRebuilding = true;
    qDeleteAll(AItem->takeChildren());
    for (const std::unique_ptr<TPhaseListNode>& child : node->Children) AddNode(AItem, *child);
    FRebuilding = false;
  });
  connect(FVirtualStringTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ACurrent) {
    if (FRebuilding) return;
    // The focus must be set before the preview refreshes, as Refresh only reads what the pane
    // holds at that moment.
    FPhaseList->SetFocusedNode(NodeOf(ACurrent));
    if (FPreview) FPreview->Refresh();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FVirtualStringTree);
}

TFrmProjectListView::~TFrmProjectListView() = default;

// The address is good only as long as the phase list keeps the node; a null item gives null.
TPhaseListNode* TFrmProjectListView::NodeOf(const QTreeWidgetItem* AItem) const {
  return AItem ? reinterpret_cast<TPhaseListNode*>(AItem->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// Adds the node and, by recursion, the children it has now; a null AParent makes a top-level item.
void TFrmProjectListView::AddNode(QTreeWidgetItem* AParent, TPhaseListNode& ANode) {
  auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FVirtualStringTree);
  item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&ANode)));
  // Starts at 2, so tree column 0 gets no text and shows just the branch arrows.
  for (int column = 2; column < TProjectPhaseList::ColumnCount; ++column)
    item->setText(column - 1, QString::fromStdString(FPhaseList->CellText(ANode, column)));
  if (ANode.Kind == TPhaseListNodeKind::Phase && FPhaseList->IsGrey(ANode))
    for (int column = 0; column < TProjectPhaseList::ColumnCount - 1; ++column) item->setForeground(column, Qt::gray);
  for (const std::unique_ptr<TPhaseListNode>& child : ANode.Children) AddNode(item, *child);
}

void TFrmProjectListView::Rebuild() {
  // Clearing the tree changes its current item; without the flag that would reset the focused node
  // looked up below.
  FRebuilding = true;
  FVirtualStringTree->clear();
  QTreeWidgetItem* focused = nullptr;
  for (const std::unique_ptr<TPhaseListNode>& node : FPhaseList->Nodes()) AddNode(nullptr, *node);
  // Only top-level items are compared, so a focused node further down is not selected again.
  for (int i = 0; i < FVirtualStringTree->topLevelItemCount(); ++i)
    if (NodeOf(FVirtualStringTree->topLevelItem(i)) == FPhaseList->FocusedNode())
      focused = FVirtualStringTree->topLevelItem(i);
  if (focused) FVirtualStringTree->setCurrentItem(focused);
  FRebuilding = false;
  // The handler that normally refreshes the preview was silenced while the item was selected, so
  // it is done here.
  if (FPreview) FPreview->Refresh();
}

void TFrmProjectListView::LoadList(TProjectLoader_Abstract* AProjectLoader) {
  try {
    FPhaseList->LoadList(AProjectLoader);
  } catch (const std::exception&) {
    // A project whose phases cannot be read lists none; opening it tells why.
    FPhaseList->Clear();
  }
  // Needed after success and failure alike, since the old items still carry addresses of the
  // former nodes.
  Rebuild();
}

void TFrmProjectListView::Clear() {
  // Emptied first, because Rebuild fills the tree from the list and then refreshes the preview.
  FPhaseList->Clear();
  Rebuild();
}

std::string TFrmProjectListView::GetStep() { return FPhaseList->GetStep(); }

}  // namespace qvx
