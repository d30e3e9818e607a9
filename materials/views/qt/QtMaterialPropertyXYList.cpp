/*
 * Shows a material property's X-Y points as a table and a line chart, and passes clicks and typed
 * text on to the TMaterialPropertyXYList control. The control keeps the data: cell texts, colours
 * and button states are read from it, and an edit reaches its model through CellTextSet. Refresh
 * copies the model into the grid, the series and the buttons. InstallQtXYListFrames registers the
 * factory that builds the widgets, and the handle it returns lets the control call Refresh and
 * SelectRow. Keys and focus changes of the grid and its cell editors meet in the frame's
 * eventFilter.
 */
#include "materials/views/qt/QtMaterialPropertyXYList.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "runtime/FormatSettings.h"
#include "runtime/Utf.h"
#include "ui/explorer/qt/QtTreeCanvas.h"
#include "ui_MaterialPropertyXYListFrame.h"

namespace qvx {

namespace {

// A TColor keeps red in its lowest byte, then green, then blue: 0xD77800 gives red 0x00, green
// 0x78 and blue 0xD7, that is RGB (0, 120, 215). clBtnFace is tested first because it gets a fixed
// light grey instead of having its bits read as channels.
QColor qcolorOf(TColor AColor) {
  if (AColor == clBtnFace) return QColor(0xF0, 0xF0, 0xF0);
  return QColor(static_cast<int>(AColor & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                static_cast<int>((AColor >> 16) & 0xFF));
}

// Paints every cell from the control's description of it; edits go to the control.
class TXYListCellDelegate : public QStyledItemDelegate {
public:
  TXYListCellDelegate(TQtMaterialPropertyXYListFrame& AFrame, QObject* AParent)
      : QStyledItemDelegate(AParent), FFrame(AFrame) {}

  // Draws from the inside out: background, then header borders or the cell frame, then the centred
  // text. The grid item's own text is not used, so what appears is what CellPaint answers for the
  // cell's selection and focus state.
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const bool selected = AOption.state & QStyle::State_Selected;
    const bool focused = AOption.state & QStyle::State_HasFocus;
    // The control takes the column before the row, the reverse of Qt's usual order.
    const TXYCellPaint cell = FFrame.Control().CellPaint(AIndex.column(), AIndex.row(), selected, focused);
    const QRect rect = AOption.rect;
    APainter->save();
    // An empty data cell is plain white whatever its background says; an empty header cell keeps
    // its background. Both end here, without border, frame or text.
    APainter->fillRect(rect, cell.Empty && !cell.Fixed ? QColor(Qt::white) : qcolorOf(cell.Background));
    if (!cell.Empty) {
      if (cell.Fixed) {
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(Qt::black);
        // QRect's right() is the last pixel inside, hence the + 1. In a cell at left 0 and 100
        // wide, right() is 99, so a border of 2 starts at 98 and fills pixels 98 and 99.
        if (cell.RightBorder > 0)
          APainter->drawRect(rect.right() + 1 - cell.RightBorder, rect.top(), cell.RightBorder, rect.height());
        if (cell.BottomBorder > 0)
          APainter->drawRect(rect.left(), rect.bottom() + 1 - cell.BottomBorder, rect.width(), cell.BottomBorder);
      } else if (cell.Frame != TXYCellFrame::cfNone) {
        QPen pen(cell.Frame == TXYCellFrame::cfDotted ? QColor(Qt::black) : QColor(Qt::white));
        if (cell.Frame == TXYCellFrame::cfDotted) pen.setStyle(Qt::DotLine);
        APainter->setPen(pen);
        APainter->setBrush(Qt::NoBrush);
        // A one-pixel pen outlines one pixel beyond the rectangle's width and height, so 1 is
        // taken off the right and bottom to stay in the cell. For pixels 0 to 99 the outline runs
        // from 0 to 99 without inset, and from 1 to 98 with an inset of 1.
        const int inset = cell.Frame == TXYCellFrame::cfWhiteInside ? 1 : 0;
        APainter->drawRect(rect.adjusted(inset, inset, -1 - inset, -1 - inset));
      }
      TQtTreeCanvas canvas(*APainter);
      canvas.SetFontColor(cell.TextColor);
      canvas.SetBrushStyle(TBrushStyle::bsClear);
      // Measured with the same text and flag as the drawing below, or the centring would be off. A
      // text 40 wide in a cell from 0 to 99 starts at 49 - 20 = 29.
      const int width = canvas.FormattedTextWidth(cell.Text, false);
      const int height = canvas.FormattedTextHeight(cell.Text, false);
      canvas.DrawFormattedText(rect.center().x() - width / 2, rect.center().y() - height / 2, cell.Text, false);
    }
    APainter->restore();
  }

  // Puts the frame's filter on the editor, so that its character check and keypad handling also
  // work while a cell is being edited.
  QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                        const QModelIndex& AIndex) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
    if (editor) editor->installEventFilter(&FFrame);
    return editor;
  }
  // Enter in a cell editor is the frame's travel, which stores the text and closes the editor
  // itself; the base would close it once more later, after it has gone from the grid.
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    // The view installs the delegate on the editor after createEditor has run, and Qt calls the
    // filter installed last first. This one therefore sees a key before the frame does; keys the
    // base leaves alone go on to the frame's filter.
    if (AEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(AEvent)->key();
      // The call goes through QObject because eventFilter is protected in the frame but public in
      // QObject.
      if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return static_cast<QObject&>(FFrame).eventFilter(AObject, AEvent);
    }
    return QStyledItemDelegate::eventFilter(AObject, AEvent);
  }
  // Loads the model's text, not the grid item's, so editing starts from the value the control
  // holds.
  void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override {
    if (auto* line = qobject_cast<QLineEdit*>(AEditor))
      line->setText(QString::fromStdString(FFrame.Control().Model().CellText(AIndex.column(), AIndex.row())));
  }
  // Hands the text to the control and leaves the grid's model alone. The item's text follows when
  // Refresh copies the control's model.
  void setModelData(QWidget* AEditor, QAbstractItemModel*, const QModelIndex& AIndex) const override {
    if (auto* line = qobject_cast<QLineEdit*>(AEditor))
      FFrame.Control().CellTextSet(AIndex.column(), AIndex.row(), line->text().toStdString());
  }

private:
  TQtMaterialPropertyXYListFrame& FFrame;
};

}  // namespace

// Starts at width 0 and thus hidden, until SetPanelWidth is given a positive width. The layout is
// what a new frame adds itself to.
TQtPropertyControlPanel::TQtPropertyControlPanel(QWidget* AParent) : QWidget(AParent) {
  setLayout(new QVBoxLayout);
  layout()->setContentsMargins(0, 0, 0, 0);
  SetPanelWidth(0);
}

// A width of 0 also hides the panel, so that it takes no room in a surrounding layout.
void TQtPropertyControlPanel::SetPanelWidth(int AWidth) {
  setFixedWidth(AWidth);
  setVisible(AWidth > 0);
}

// Builds the grid, then the chart, then the button connections. Refresh comes near the end because
// it needs the series with its axes attached. The control is kept by reference and must outlive
// the frame.
TQtMaterialPropertyXYListFrame::TQtMaterialPropertyXYListFrame(TMaterialPropertyXYList& AControl, QWidget* AParent)
    : QWidget(AParent), FControl(AControl), FUi(std::make_unique<Ui::TMaterialPropertyXYListFrame>()) {
  FUi->setupUi(this);
  // The captions set in the form serve as the keys for the translation.
  for (QPushButton* button : {FUi->btnAdd, FUi->btnInsert, FUi->btnDelete})
    button->setText(QString::fromStdString(TranslateText(button->text().toStdString())));
  QTableWidget* grid = FUi->StringGridNonLinear;
  grid->setColumnCount(TXYListTableModel::kColumnCount);
  for (int c = 0; c < TXYListTableModel::kColumnCount; ++c) grid->setColumnWidth(c, TXYListTableModel::kColumnWidth);
  grid->setItemDelegate(new TXYListCellDelegate(*this, grid));
  grid->setSelectionMode(FControl.CellSelectable() ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::NoSelection);
  grid->setEditTriggers(FControl.Editable() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
  // Without a focus policy neither a click nor Tab moves the focus into a grid whose cells cannot
  // be selected.
  if (!FControl.CellSelectable()) grid->setFocusPolicy(Qt::NoFocus);
  grid->installEventFilter(this);

  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setTitle(QString());
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  FSeries = new QLineSeries(chart);
  FSeries->setPointsVisible(true);
  FSeries->setMarkerSize(7);
  chart->addSeries(FSeries);
  // The axes are not shown; they only fit the diagram into the chart.
  for (Qt::Alignment alignment : {Qt::AlignBottom, Qt::AlignLeft}) {
    // The order matters: an axis can be attached to a series once both belong to the same chart,
    // so addSeries and addAxis come before attachAxis.
    auto* axis = new QValueAxis(chart);
    chart->addAxis(axis, alignment);
    FSeries->attachAxis(axis);
    axis->setVisible(false);
  }
  // The view takes ownership of the chart, and with it of the series and axes created under it.
  FUi->ChartNonLinear->setChart(chart);
  FUi->ChartNonLinear->setRenderHint(QPainter::Antialiasing);

  QObject::connect(FUi->btnAdd, &QPushButton::clicked, this, [this] { FControl.AddClick(); });
  QObject::connect(FUi->btnInsert, &QPushButton::clicked, this, [this] { FControl.InsertClick(CurrentRow()); });
  QObject::connect(FUi->btnDelete, &QPushButton::clicked, this, [this] { FControl.DeleteClick(CurrentRow()); });
  if (AParent && AParent->layout()) AParent->layout()->addWidget(this);
  Refresh();
  show();
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
TQtMaterialPropertyXYListFrame::~TQtMaterialPropertyXYListFrame() = default;

QTableWidget* TQtMaterialPropertyXYListFrame::Grid() const { return FUi->StringGridNonLinear; }
QChartView* TQtMaterialPropertyXYListFrame::Chart() const { return FUi->ChartNonLinear; }
QPushButton* TQtMaterialPropertyXYListFrame::AddButton() const { return FUi->btnAdd; }
QPushButton* TQtMaterialPropertyXYListFrame::InsertButton() const { return FUi->btnInsert; }
QPushButton* TQtMaterialPropertyXYListFrame::DeleteButton() const { return FUi->btnDelete; }

// Qt answers -1 when no cell is current, and a header row may be current too. Both are raised to
// kFixedRows, the index of the first data row.
int TQtMaterialPropertyXYListFrame::CurrentRow() const {
  return std::max(Grid()->currentRow(), TXYListTableModel::kFixedRows);
}

// Brings the widgets in line with the control's model after a change. Existing items are reused;
// rows new to the grid have none yet and get them here.
void TQtMaterialPropertyXYListFrame::Refresh() {
  FLoading = true;
  const TXYListTableModel& model = FControl.Model();
  QTableWidget* grid = Grid();
  grid->setRowCount(model.RowCount());
  for (int r = 0; r < model.RowCount(); ++r)
    for (int c = 0; c < TXYListTableModel::kColumnCount; ++c) {
      QTableWidgetItem* item = grid->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(r, c, item);
      }
      Qt::ItemFlags flags = Qt::ItemIsEnabled;
      // Header rows and column 0 are no data: they stay enabled but can be neither selected nor
      // edited, whatever the control allows.
      const bool data = r >= TXYListTableModel::kFixedRows && c > 0;
      if (data && FControl.CellSelectable()) flags |= Qt::ItemIsSelectable;
      if (data && FControl.Editable()) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      item->setText(QString::fromStdString(model.CellText(c, r)));
    }
  QList<QPointF> points;
  for (const TXYPoint& point : model.Points()) points.append(QPointF(point.X, point.Y));
  FSeries->replace(points);
  fitAxes();
  FUi->btnAdd->setEnabled(FControl.ButtonsEnabled());
  FUi->btnInsert->setEnabled(FControl.ButtonsEnabled());
  FUi->btnDelete->setEnabled(FControl.DeleteEnabled());
  FLoading = false;
  // Cells are painted from CellPaint, so the whole viewport is redrawn whether or not an item's
  // text has changed.
  grid->viewport()->update();
}

// Sets both axes to the range of the points plus a margin, so that markers at the ends are not cut
// off. Without points the former ranges stay.
void TQtMaterialPropertyXYListFrame::fitAxes() {
  const std::vector<TXYPoint>& points = FControl.Model().Points();
  if (points.empty()) return;
  double minX = points[0].X, maxX = points[0].X, minY = points[0].Y, maxY = points[0].Y;
  for (const TXYPoint& point : points) {
    minX = std::min(minX, point.X);
    maxX = std::max(maxX, point.X);
    minY = std::min(minY, point.Y);
    maxY = std::max(maxY, point.Y);
  }
  const auto pad = [](double& ALow, double& AHigh) {
    // The margin is 5 % of the span: 20 to 120 becomes 15 to 125. When all values are equal the
    // span is 0, so 5 % of the value is taken, but at least 1: 50 becomes 47.5 to 52.5, and 0
    // becomes -1 to 1.
    const double margin = AHigh > ALow ? (AHigh - ALow) * 0.05 : std::max(1.0, std::fabs(ALow) * 0.05);
    ALow -= margin;
    AHigh += margin;
  };
  pad(minX, maxX);
  pad(minY, maxY);
  // Holds both axes despite its name; the orientation decides which range each one gets.
  const QList<QAbstractAxis*> horizontal = FSeries->attachedAxes();
  for (QAbstractAxis* axis : horizontal) {
    if (axis->orientation() == Qt::Horizontal) axis->setRange(minX, maxX);
    else axis->setRange(minY, maxY);
  }
}

// ARow counts the header rows as well. Column 1 is the first data column.
void TQtMaterialPropertyXYListFrame::SelectRow(int ARow) {
  if (!FControl.CellSelectable()) return;
  Grid()->setCurrentCell(ARow, 1);
}

// Serves the grid and the cell editors the delegate creates. True swallows the event; false lets
// the receiver handle it as usual.
bool TQtMaterialPropertyXYListFrame::eventFilter(QObject* AObject, QEvent* AEvent) {
  QTableWidget* grid = Grid();
  if (AObject == grid && AEvent->type() == QEvent::FocusOut) {
    // Leaving the grid for its own cell editor is no exit.
    auto* focus = static_cast<QFocusEvent*>(AEvent);
    // When the event arrives, focusWidget() already names the new holder. A popup or a widget
    // inside the grid does not count as leaving; if no widget has the focus, isAncestorOf answers
    // false and Exit runs.
    if (focus->reason() != Qt::PopupFocusReason && !grid->isAncestorOf(QApplication::focusWidget())) FControl.Exit();
    return false;
  }
  if (AEvent->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(AEvent);
  const bool editorOpen = AObject != grid;
  const std::string& separator = UserFormatSettings().DecimalSeparator;
  const char32_t separatorChar = separator.empty() ? U'.' : static_cast<char32_t>(separator[0]);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (editorOpen) {
      auto* editor = static_cast<QWidget*>(AObject);
      // Commit comes first, since it reads the text out of the editor that closeEditor then gives
      // up.
      Q_EMIT grid->itemDelegate()->commitData(editor);
      Q_EMIT grid->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    int col = grid->currentColumn();
    int row = grid->currentRow();
    // col and row are moved to the next cell by the call; when it answers false there is none, and
    // the focus goes on to the next widget.
    if (FControl.NextCellAfterEnter(col, row)) grid->setCurrentCell(row, col);
    else focusNextChild();
    return true;
  }
  // The keypad's decimal key types the user's separator. With "," set, a keypad "." is swallowed
  // and "," inserted; a key that already gives the separator takes the normal check below.
  if (editorOpen && (key->modifiers() & Qt::KeypadModifier) &&
      (key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma) &&
      key->text() != QString::fromStdString(separator)) {
    if (auto* line = qobject_cast<QLineEdit*>(AObject)) line->insert(QString::fromStdString(separator));
    return true;
  }
  const QString text = key->text();
  // Arrows, function keys and the like carry no text and pass unchecked.
  if (text.isEmpty()) return false;
  const char32_t typed = text.toUcs4().value(0);
  // A refused character is swallowed before the grid sees it, so it does not open an editor
  // either.
  return !TMaterialPropertyXYList::AcceptsChar(typed, editorOpen, separatorChar);
}

namespace {

// The control's hold on its widgets: they belong to the panel too, so the
// control frees them only while the panel has not done so.
class TQtXYListFrameHandle : public IXYListFrame {
public:
  explicit TQtXYListFrameHandle(TQtMaterialPropertyXYListFrame* AFrame) : FFrame(AFrame) {}
  // The QPointer turns null once the panel has deleted the frame. The delete then does nothing,
  // and Refresh and SelectRow do nothing either.
  ~TQtXYListFrameHandle() override { delete FFrame.data(); }
  void Refresh() override {
    if (FFrame) FFrame->Refresh();
  }
  void SelectRow(int ARow) override {
    if (FFrame) FFrame->SelectRow(ARow);
  }
  TQtMaterialPropertyXYListFrame* Widget() const { return FFrame.data(); }

private:
  QPointer<TQtMaterialPropertyXYListFrame> FFrame;
};

}  // namespace

// Null as well when the control has no frame or one that another factory made.
TQtMaterialPropertyXYListFrame* QtXYListFrameOf(const TMaterialPropertyXYList& AControl) {
  auto* handle = dynamic_cast<TQtXYListFrameHandle*>(AControl.Frame());
  return handle ? handle->Widget() : nullptr;
}

void InstallQtXYListFrames() {
  SetXYListFrameFactory(
      [](TMaterialPropertyXYList& AControl, IPropertyControlPanel* AParent) -> std::unique_ptr<IXYListFrame> {
        // A panel of another kind, or none, yields no frame.
        auto* panel = dynamic_cast<TQtPropertyControlPanel*>(AParent);
        if (!panel) return nullptr;
        // The frame's constructor already calls Refresh, so the control must have its model ready
        // before it asks for a frame.
        return std::make_unique<TQtXYListFrameHandle>(new TQtMaterialPropertyXYListFrame(AControl, panel));
      });
}

}  // namespace qvx
