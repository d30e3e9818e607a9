#include "ui/views/qt/ProjectOpenForms.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "runtime/Streams.h"
#include "core/Translate.h"
#include "objects/EnhancedMetafile.h"
#include "objects/QvxGraphics.h"
#include "project/manager/ProjectPhaseList.h"
#include "project/manager/ProjectPreviewPane.h"

namespace qvx {

namespace project_open_forms {

constexpr int kNodeRole = Qt::UserRole + 1;

QColor ColorOf(std::uint32_t AColorRef) {
  return QColor(static_cast<int>(AColorRef & 0xFF), static_cast<int>((AColorRef >> 8) & 0xFF),
                static_cast<int>((AColorRef >> 16) & 0xFF));
}

// An enhanced metafile's outlines and fills on white, fitted into ASize with a margin; null when it draws
// nothing.
QImage MetafileImage(const std::vector<std::uint8_t>& ABytes, const QSize& ASize) {
  TMetafileDrawing drawing;
  try {
    drawing = ReadEnhancedMetafile(ABytes);
  } catch (const Exception&) {
    return {};
  }
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const TMetafileShape& shape : drawing.Shapes)
    for (const TMetafilePoint& point : shape.Points) {
      left = any ? std::min<double>(left, point.X) : point.X;
      right = any ? std::max<double>(right, point.X) : point.X;
      top = any ? std::min<double>(top, point.Y) : point.Y;
      bottom = any ? std::max<double>(bottom, point.Y) : point.Y;
      any = true;
    }
  const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
  if (!any || bounds.width() <= 0 || bounds.height() <= 0) return {};
  QImage image(ASize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double margin = 4;
  const double scale = std::min((ASize.width() - 2 * margin) / std::max(bounds.width(), 1.0),
                                (ASize.height() - 2 * margin) / std::max(bounds.height(), 1.0));
  painter.translate(margin + (ASize.width() - 2 * margin - bounds.width() * scale) / 2,
                    margin + (ASize.height() - 2 * margin - bounds.height() * scale) / 2);
  painter.scale(scale, scale);
  painter.translate(-bounds.left(), -bounds.top());
  for (const TMetafileShape& shape : drawing.Shapes) {
    QPen pen(shape.PenVisible ? ColorOf(shape.PenColor) : Qt::transparent);
    pen.setCosmetic(true);
    pen.setWidthF(std::max(1.0, shape.PenWidth * scale));
    painter.setPen(shape.PenVisible ? pen : QPen(Qt::NoPen));
    painter.setBrush(shape.BrushVisible ? QBrush(ColorOf(shape.BrushColor)) : QBrush(Qt::NoBrush));
    QPolygonF polygon;
    for (const TMetafilePoint& point : shape.Points) polygon << QPointF(point.X, point.Y);
    switch (shape.Kind) {
      case TMetafileShape::TKind::mskPolyline: painter.drawPolyline(polygon); break;
      case TMetafileShape::TKind::mskPolygon: painter.drawPolygon(polygon); break;
      case TMetafileShape::TKind::mskRectangle:
        if (polygon.size() == 2) painter.drawRect(QRectF(polygon[0], polygon[1]).normalized());
        break;
      case TMetafileShape::TKind::mskEllipse:
        if (polygon.size() == 2) painter.drawEllipse(QRectF(polygon[0], polygon[1]).normalized());
        break;
    }
  }
  return image;
}

// The picture as Qt reads it from the bytes the graphic writes (PNG, BMP, ...); an enhanced metafile drawn
// by its outlines and fills.
QImage ImageOf(const TGraphic& AGraphic) {
  if (const auto* metafile = dynamic_cast<const TMetafile*>(&AGraphic); metafile && metafile->Enhanced())
    return MetafileImage(metafile->Bytes(), QSize(320, 240));
  TMemoryStream stream;
  AGraphic.SaveToStream(stream);
  QImage image;
  image.loadFromData(static_cast<const uchar*>(stream.Memory()), static_cast<int>(stream.Size()));
  return image;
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
  FPane->InitializePreview();
  Refresh();
}

TFrmProjectPreview::~TFrmProjectPreview() = default;

void TFrmProjectPreview::Refresh() {
  FLabelPhaseCaption->setText(QString::fromStdString(FPane->PreviewCaption()));
  FPnlPreview->setText(QString::fromStdString(FPane->PanelText()));
  const TGraphic* graphic = FPane->LastSetPreview();
  if (graphic != FShownGraphic) {
    FShownGraphic = graphic;
    QImage image = graphic ? ImageOf(*graphic) : QImage();
    FPreviewImage->setPixmap(
        image.isNull() ? QPixmap()
                       : QPixmap::fromImage(image.scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  const bool picture = FPane->ImageVisible() && !FPreviewImage->pixmap().isNull();
  FPreviewImage->setVisible(picture);
  FPnlPreview->setVisible(!picture);
}

TFrmProjectListView::TFrmProjectListView(QWidget* AParent, bool AShowSteps, TFrmProjectPreview* APreview)
    : QWidget(AParent), FPhaseList(std::make_unique<TProjectPhaseList>(AShowSteps)), FPreview(APreview) {
  setObjectName("TFrmProjectListView");
  if (FPreview) FPhaseList->SetPreviewPane(&FPreview->Pane());
  FPhaseList->SetPreviewIsVisible(FPreview != nullptr);
  FVirtualStringTree = new QTreeWidget(this);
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
    FPhaseList->SetFocusedNode(NodeOf(ACurrent));
    if (FPreview) FPreview->Refresh();
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FVirtualStringTree);
}

TFrmProjectListView::~TFrmProjectListView() = default;

TPhaseListNode* TFrmProjectListView::NodeOf(const QTreeWidgetItem* AItem) const {
  return AItem ? reinterpret_cast<TPhaseListNode*>(AItem->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

void TFrmProjectListView::AddNode(QTreeWidgetItem* AParent, TPhaseListNode& ANode) {
  auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FVirtualStringTree);
  item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&ANode)));
  for (int column = 2; column < TProjectPhaseList::ColumnCount; ++column)
    item->setText(column - 1, QString::fromStdString(FPhaseList->CellText(ANode, column)));
  if (ANode.Kind == TPhaseListNodeKind::Phase && FPhaseList->IsGrey(ANode))
    for (int column = 0; column < TProjectPhaseList::ColumnCount - 1; ++column) item->setForeground(column, Qt::gray);
  for (const std::unique_ptr<TPhaseListNode>& child : ANode.Children) AddNode(item, *child);
}

void TFrmProjectListView::Rebuild() {
  FRebuilding = true;
  FVirtualStringTree->clear();
  QTreeWidgetItem* focused = nullptr;
  for (const std::unique_ptr<TPhaseListNode>& node : FPhaseList->Nodes()) AddNode(nullptr, *node);
  for (int i = 0; i < FVirtualStringTree->topLevelItemCount(); ++i)
    if (NodeOf(FVirtualStringTree->topLevelItem(i)) == FPhaseList->FocusedNode())
      focused = FVirtualStringTree->topLevelItem(i);
  if (focused) FVirtualStringTree->setCurrentItem(focused);
  FRebuilding = false;
  if (FPreview) FPreview->Refresh();
}

void TFrmProjectListView::LoadList(TProjectLoader_Abstract* AProjectLoader) {
  try {
    FPhaseList->LoadList(AProjectLoader);
  } catch (const std::exception&) {
    // A project whose phases cannot be read lists none; opening it tells why.
    FPhaseList->Clear();
  }
  Rebuild();
}

void TFrmProjectListView::Clear() {
  FPhaseList->Clear();
  Rebuild();
}

std::string TFrmProjectListView::GetStep() { return FPhaseList->GetStep(); }

}  // namespace qvx
