/*
 * Builds the hint window and fills it from a hit. The constructor creates the tree, chart, series
 * and axes once; after that ShowHitInformation only replaces their contents. It builds the hint
 * tree from the source, turns each group into a title row with child rows, then hands a chart to
 * ShowChart and finally enlarges the window if rows would be cut off. Closing by the user only
 * hides the window, so the same box can be shown again. InstallHintBox registers the factory that
 * makes these boxes.
 */
#include "ui/views/qt/FormHintBox.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineSeries>
#include <QPen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "ui/views/qt/QtFormPlacement.h"

namespace qvx {

namespace form_hint_box {

QString Q(const std::string& AText) { return QString::fromStdString(AText); }

// Formatted texts mark subscripts with "_" and the end of a script with "#": shown plainly here.
QString Plain(const std::string& AText) {
  // Only the "#" is taken out and the underscore stays, so "E_ref#" becomes "E_ref".
  QString text = Q(AText);
  text.remove('#');
  return text;
}

}  // namespace form_hint_box

using form_hint_box::Plain;
using form_hint_box::Q;

// Without a parent widget nothing in Qt deletes the box; its lifetime is that of the unique_ptr
// the factory hands out.
TFormHintBox::TFormHintBox() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("TFormHintBox");
  setWindowTitle(Q(TranslateText("Hint box")));
  // Keeps the keyboard focus in the window the user is pointing at.
  setAttribute(Qt::WA_ShowWithoutActivating);
  FModel = new QStandardItemModel(this);
  FTreeMain = new QTreeView(this);
  FTreeMain->setObjectName("TreeMain");
  FTreeMain->setModel(FModel);
  FTreeMain->setHeaderHidden(true);
  FTreeMain->setSelectionMode(QAbstractItemView::NoSelection);
  FTreeMain->setFocusPolicy(Qt::NoFocus);
  FTreeMain->setRootIsDecorated(false);
  FChartView = new QChartView(this);
  FChartView->setObjectName("pnlChart");
  FChartView->setMinimumHeight(192);
  FChartView->setRenderHint(QPainter::Antialiasing);
  auto* chart = FChartView->chart();
  chart->legend()->hide();
  FCircles = new QLineSeries(chart);
  FCircles->setPen(QPen(QColor(0, 0, 255), 2));
  FFailure = new QLineSeries(chart);
  FFailure->setName(Q(TranslateText("M-C failure")));
  FFailure->setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
  // Qt Charts attaches an axis only to a series of the same chart, so series and axes are both
  // added before the attachAxis loop.
  chart->addSeries(FCircles);
  chart->addSeries(FFailure);
  auto* x = new QValueAxis(chart);
  auto* y = new QValueAxis(chart);
  // Values grow from right to left.
  x->setReverse(true);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QLineSeries* series : {FCircles, FFailure}) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  FChartView->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(FTreeMain, 1);
  layout->addWidget(FChartView);
  resize(394, 400);
  // Comes after the default size, so that a restored placement overrides it and not the other way
  // round.
  RestoreFormPlacement(this, {});
}

// Saved here because closing only hides the box; the widget still has its geometry at this point.
TFormHintBox::~TFormHintBox() { SaveFormPlacement(this, {}); }

void TFormHintBox::ShowBox() { show(); }

void TFormHintBox::closeEvent(QCloseEvent* AEvent) {
  // Ignoring the event keeps Qt from closing the widget itself. Hiding precedes OnClose, so
  // IsShowing is already false when the listener runs.
  AEvent->ignore();
  hide();
  if (OnClose) OnClose();
}

void TFormHintBox::ShowHitInformation(const THintSource& ASource) {
  FTree = BuildHintTree(ASource);
  FModel->clear();
  // clear also drops the columns, so they are set again for name, value and unit.
  FModel->setColumnCount(3);
  for (const THintGroup& group : FTree.Groups) {
    auto* title = new QStandardItem(Plain(group.Title));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setBackground(QColor(0xBB, 0xF8, 0xC7));
    for (const THintRow& row : group.Rows)
      title->appendRow({new QStandardItem(Plain(row.Name)), new QStandardItem(Plain(row.Value)),
                        new QStandardItem(Plain(row.Unit))});
    FModel->appendRow({title, new QStandardItem, new QStandardItem});
    // The span is a property of an existing row, hence after appendRow; the title then runs over
    // all three columns.
    FTreeMain->setFirstColumnSpanned(FModel->rowCount() - 1, QModelIndex(), true);
  }
  FTreeMain->expandAll();
  const int width = FTreeMain->viewport()->width();
  const double scale = logicalDpiX() / 96.0;
  // Widths are given for 96 dpi. With a viewport of 450 pixels at 144 dpi the scale is 1.5: 300
  // and 150 pixels leave nothing, so the unit column takes its minimum of 20.
  FTreeMain->setColumnWidth(0, static_cast<int>(std::lround(200 * scale)));
  FTreeMain->setColumnWidth(1, static_cast<int>(std::lround(100 * scale)));
  FTreeMain->setColumnWidth(2, std::max(20, width - static_cast<int>(std::lround(300 * scale))));
  ShowChart(FTree.Empty() ? THintChart{} : BuildHintChart(ASource), ASource.DataModel);
  // The box grows until every row fits (it never shrinks here).
  layout()->activate();
  int needed = 0;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const QModelIndex group = FModel->index(row, 0);
    // One line for the title plus one for each child, all taken as high as the first: groups of 3
    // and 4 rows at 20 pixels need 20 * (4 + 5) = 180. A viewport of 150 makes the box 30 taller.
    needed += FTreeMain->sizeHintForRow(0) * (1 + FModel->rowCount(group));
  }
  if (const int missing = needed - FTreeMain->viewport()->height(); missing > 0 && !FTree.Empty())
    resize(QWidget::width(), QWidget::height() + missing);
}

void TFormHintBox::ShowChart(const THintChart& AChart, const TDataModel* AModel) {
  if (!AChart.Shown) {
    FChartView->hide();
    return;
  }
  const auto fill = [](QLineSeries* ASeries, const std::vector<TChartPoint>& APoints) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(APoints.size()));
    for (const auto& [x, y] : APoints) points.append(QPointF(x, y));
    ASeries->replace(points);
  };
  fill(FCircles, AChart.Circles);
  fill(FFailure, AChart.FailureLine);
  // Starting from 1, 1 and 0 keeps both ranges non-empty even without points and keeps zero on the
  // horizontal axis. Points with x from -120 to -20 and y up to 45 give -120 to 1 and 0 to 45.
  double maxX = 1, maxY = 1, minX = 0;
  for (const auto* list : {&AChart.Circles, &AChart.FailureLine})
    for (const auto& [x, y] : *list) {
      maxX = std::max(maxX, x);
      minX = std::min(minX, x);
      maxY = std::max(maxY, y);
    }
  // Without a model or its general information the unit stays empty and the titles end in "[]".
  const std::string unit = AModel && AModel->GenInfo()
                               ? AModel->GenInfo()->QuantityTypeToString(static_cast<TQuantityType_DataModel>(11))
                               : std::string();
  const QList<QAbstractAxis*> bottom = FChartView->chart()->axes(Qt::Horizontal);
  const QList<QAbstractAxis*> left = FChartView->chart()->axes(Qt::Vertical);
  if (!bottom.isEmpty()) {
    bottom.front()->setRange(minX, maxX);
    bottom.front()->setTitleText(Q(TranslateText("σ' [%s]")).replace("%s", Q(unit)));
  }
  if (!left.isEmpty()) {
    left.front()->setRange(0, maxY);
    left.front()->setTitleText(Q(TranslateText("τ [%s]")).replace("%s", Q(unit)));
  }
  FChartView->show();
}

// Each call of the factory makes a new box, which the caller owns.
void InstallHintBox() {
  SetHintBoxFactory([]() -> std::unique_ptr<THintBox_Abstract> { return std::make_unique<TFormHintBox>(); });
}

}  // namespace qvx
