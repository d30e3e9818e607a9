// The curve view over a chart model: series of joined phases with their
// markers and hints, the legend placed and dragged inside the chart, the
// graph's axis and grid settings, the pictures (SVG file, printer page as PDF,
// report picture) with the plot frame around the chart, and the extreme values
// window (tabs per curve, selection, copying, printing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLegend>
#include <QLineSeries>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabBar>
#include <QValueAxis>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "features/curves/CurveSeriesBuilder.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/curves/qt/FrmExtremeValuesTable.h"
#include "features/curves/qt/VisualizationCurveChart.h"
#include "features/curves/qt/VisualizationDataCurves.h"
#include "features/curves/qt/VisualizationDataCurvesBase.h"
#include "features/tables/base/qt/TableGrid.h"
#include "model/datamodel/DataModelInit.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/QvxPlotFrame.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/ChartImage.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {
namespace curve_view_test {

using test::ScopedTempFolder;

// The text comes from the pdftotext program through a pipe. If the pipe cannot be opened or the
// program is not installed, the result is empty, so a caller that searches it for a text fails.
std::string PdfText(const std::string& AFile) {
  std::string text;
  FILE* pipe = ::popen(("pdftotext -layout '" + AFile + "' - 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  // The output is read in pieces until fread returns 0: 10000 bytes arrive as 4096, 4096 and 1808.
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

// A file that cannot be opened gives an empty string, not an error, so callers check for content.
std::string ReadText(const std::string& AFile) {
  std::ifstream in(AFile);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A frame that writes the project description in its top margin and, on table
// pages, "Page : n" and the printed item: enough to find on the page.
class TTextPlotFrame final : public TQvxPlotFrame {
public:
  TTextPlotFrame() : TQvxPlotFrame("Company", "dam.q3d", "/projects", "Subtitle", "Vistar", 1, 2, 3, 4, 5) {}
  // The base class draws first because its rectangle tells how high the top margin is; the page
  // line of a table goes halfway down to that edge.
  TRect DrawFrame(TFrameType AFrameType) override {
    const TRect rect = TQvxPlotFrame::DrawFrame(AFrameType);
    // On a canvas of another kind no text is written, but the call still counts in Frames.
    if (auto* canvas = dynamic_cast<TCanvas*>(Canvas())) {
      // Without a positive printer resolution the font is scaled for 96 pixels per inch.
      canvas->SetFontPixelsPerInch(PrinterResolution() > 0 ? PrinterResolution() : 96);
      canvas->SetFontColor(0);
      canvas->SetBrushStyle(TBrushStyle::bsClear);
      canvas->TextOut(10, 2, "Project " + ProjectDescription());
      if (AFrameType == TFrameType::ftTableFrame)
        canvas->TextOut(10, rect.Top / 2, "Page : " + PageNumber() + " " + Output());
    }
    ++Frames;
    return rect;
  }
  int Frames = 0;
};

// Each test starts with an empty graph that has a title and axis captions; the test adds the
// curves itself and then builds a view, since the views read the graph.
class CurveView : public test::TwoTetrahedraCurvesTest {
protected:
  void SetUp() override {
    // The base class goes first, because the graph below is built on FModel.
    TwoTetrahedraCurvesTest::SetUp();
    FGraph = std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
    FGraph->SettingsStrings.ChartTitle = "Settlement chart";
    FGraph->SettingsStrings.XLabel = "Time axis";
    FGraph->SettingsStrings.YLabel = "Settlement axis";
  }
  // The joined curve in blue with markers, and a straight red one.
  void AddTwoCurves() {
    TCurve& joined = FGraph->AddCurve();
    test::FillPhaseJoinCurve(joined);
    joined.SetVisible(true);
    // Colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue here and
    // appears as #0000ff in the SVG.
    joined.DisplayOptions().LineColor = 0xFF0000;  // blue
    joined.DisplayOptions().LineWidth = 1;
    joined.DisplayOptions().Markers = true;
    joined.DisplayOptions().MarkStartOfPhase = true;
    // The drawn sizes follow from this width: the tests expect 8 for the interval markers and 16
    // for the start of a phase.
    joined.DisplayOptions().MarkerWidth = 10;
    // Every third value gets a marker, counted from value index 2.
    joined.DisplayOptions().SetInterval(3);
    // With its extremes switched off, the joined curve adds nothing to the extreme value series,
    // so those found belong to the straight curve.
    joined.SetIsMinimaShown(false);
    joined.SetIsMaximaShown(false);
    TCurve& straight = FGraph->AddCurve();
    test::FillPhaseJoinCurve(straight);
    // Each point is linked to the one before it, and the first gets -1 for none. That makes one
    // chain without the phase join that the fill put in.
    for (TPointRec& p : straight.Points) {
      p.FPrevPoint = static_cast<std::int32_t>(&p - straight.Points.data()) - 1;
      p.FPhaseNr = 1;
      // The line falls from y = 90 at x = 0 to y = 45 at x = 9; the tests look for exactly these
      // two ends.
      p.FCoordinates[1] = 90.0 - 5.0 * p.X();
    }
    straight.SetCurveTitle("Straight");
    straight.SetVisible(true);
    straight.DisplayOptions().LineColor = 0x0000FF;  // red
    straight.DisplayOptions().Markers = false;
    straight.DisplayOptions().LineWidth = 1;
    FGraph->SettingsFlags.NumCurves = 2;
    // A chart's second curve clears the axis captions.
    FGraph->SettingsStrings.XLabel = "Time axis";
    FGraph->SettingsStrings.YLabel = "Settlement axis";
  }

  // Created with the fixture and declared before the graph, so prompts are caught during the whole
  // test and the graph is destroyed first.
  test::ScopedPrompts FPrompts;
  std::unique_ptr<TGraph> FGraph;
};

TEST_F(CurveView, DrawsPhaseJoinsAsRunsWithMarkersAndHints) {
  AddTwoCurves();
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  TVisualizationCurveChart& chart = view.Chart();
  ASSERT_EQ(chart.CurveCount(), 2);
  // Each run is a series of its own. The first holds 8 points; the second goes back to point 5,
  // where the new phase starts, and continues with points 8 and 9.
  const std::vector<QLineSeries*>& runs = chart.CurveSeries(0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->count(), 8);
  ASSERT_EQ(runs[1]->count(), 3);
  EXPECT_EQ(runs[1]->at(0), QPointF(5, 50));
  EXPECT_EQ(runs[1]->at(1), QPointF(8, 80));
  // Chart values are not point numbers: the first run takes indexes 0 to 7, the null between the
  // runs takes 8, and so index 9 is point 5 again.
  EXPECT_EQ(view.GetIndexFromChart(0, 9), 5);

  // Markers on value indexes 2, 5, 8 (8 is the null) and 11; the phase start
  // at point 5 with twice the marker size.
  bool phaseStart = false;
  // These flags prove that the branches below were reached; without them a chart with no marker
  // series would pass the loop unnoticed.
  bool intervalMarkers = false;
  std::vector<QPointF> extremes;
  for (QAbstractSeries* s : chart.chart()->series()) {
    auto* line = qobject_cast<QLineSeries*>(s);
    // Marker series are line series without a pen but with a marker image; the curves' own lines
    // and other kinds of series are skipped.
    if (!line || line->pen().style() != Qt::NoPen || line->lightMarker().isNull()) continue;
    if (IsExtremeValueSeries(*line)) {
      for (const QPointF& p : line->points()) extremes.push_back(p);
    } else if (line->name() == "Start of phase") {
      phaseStart = true;
      ASSERT_EQ(line->count(), 1);
      EXPECT_EQ(line->at(0), QPointF(5, 50));
      EXPECT_EQ(line->markerSize(), 16);
      EXPECT_TRUE(line->isVisible());
    } else {
      intervalMarkers = true;
      // Four value indexes fall on the interval, but the null at index 8 draws nothing, which
      // leaves three markers.
      ASSERT_EQ(line->count(), 3);
      EXPECT_EQ(line->at(0), QPointF(2, 20));
      EXPECT_EQ(line->at(1), QPointF(5, 50));
      EXPECT_EQ(line->at(2), QPointF(9, 90));
      EXPECT_EQ(line->markerSize(), 8);
    }
  }
  EXPECT_TRUE(phaseStart);
  EXPECT_TRUE(intervalMarkers);
  // The straight curve's minimum, then its maximum; the joined curve shows none.
  EXPECT_EQ(extremes, (std::vector<QPointF>{QPointF(9, 45), QPointF(0, 90)}));

  // The hint of the point under the mouse; none with value indication off.
  test::RenderChart(chart, QSize(800, 500));
  // The value is mapped to the chart's position and then to widget coordinates, as HintAt takes
  // them. The chart has to be rendered before this, because the position depends on its layout.
  const QPointF at = chart.mapFromScene(chart.chart()->mapToPosition(QPointF(9, 90), runs[1]));
  EXPECT_EQ(chart.HintAt(at.toPoint()), "");
  chart.SetShowValues(true);
  const std::string hint = chart.HintAt(at.toPoint());
  // The title itself reads "Joined | curve"; in the hint the bar is replaced by the letter l, and
  // the lines are separated by carriage returns.
  EXPECT_NE(hint.find("Series: Joined l curve\r"), std::string::npos) << hint;
  EXPECT_NE(hint.find("Point: 9\rPhase: 2 (Dig)\rStep: 109"), std::string::npos) << hint;
  EXPECT_EQ(chart.HintAt(QPoint(2, 2)), "");
}

TEST_F(CurveView, TheLegendGoesIntoTheChartAtEightyPercentAndIsDragged) {
  AddTwoCurves();
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  TVisualizationCurveChart& chart = view.Chart();
  test::RenderChart(chart, QSize(800, 500));
  chart.SetShowLegendInChart(true);
  QApplication::processEvents();
  EXPECT_TRUE(FGraph->ShowLegendInChart);
  // The position is a fraction of the plot area's width, not pixels, so it keeps its meaning when
  // the chart has another size.
  EXPECT_DOUBLE_EQ(FGraph->LegendPosX, 0.8);
  const QRect area = chart.ChartRect();
  EXPECT_NEAR(chart.LegendRect().left(), area.left() + 0.8 * area.width(), 2.0);

  // A drag of 40 pixels left and 30 down moves the legend and is saved on release.
  const QPoint start = chart.LegendRect().center();
  // The rectangle is copied before the drag, as the legend has moved by the time it is compared.
  const QRect before = chart.LegendRect();
  QMouseEvent press(QEvent::MouseButtonPress, start, chart.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // A chart view gets its mouse events through its viewport, so the events are sent there and not
  // to the chart itself.
  QApplication::sendEvent(chart.viewport(), &press);
  EXPECT_TRUE(chart.LegendDragging());
  const QPoint end = start + QPoint(-40, 30);
  // By Qt's convention a move names no button as its cause and lists the left one as held; the
  // release below does the reverse.
  QMouseEvent move(QEvent::MouseMove, end, chart.mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(chart.viewport(), &move);
  QMouseEvent release(QEvent::MouseButtonRelease, end, chart.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(chart.viewport(), &release);
  EXPECT_FALSE(chart.LegendDragging());
  EXPECT_NEAR(chart.LegendRect().left(), before.left() - 40, 2.0);
  EXPECT_NEAR(chart.LegendRect().top(), before.top() + 30, 2.0);
  // The 40 pixels are turned into a fraction of the width: in an area 640 pixels wide, 0.8 becomes
  // 0.8 - 0.0625 = 0.7375.
  EXPECT_NEAR(FGraph->LegendPosX, 0.8 - 40.0 / area.width(), 0.01);

  // A second chart takes the graph's settings.
  TVisualizationDataCurves other(nullptr, FGraph.get());
  EXPECT_TRUE(other.Chart().ShowLegendInChart());
  EXPECT_DOUBLE_EQ(other.Chart().LegendPosX(), FGraph->LegendPosX);
}

TEST_F(CurveView, GraphSettingsReachTheAxes) {
  AddTwoCurves();
  TGraphSettingsFlags& f = FGraph->SettingsFlags;
  // Automatic scaling is switched off so that the limits below are used instead of the range of
  // the curves.
  f.XAutoScale = false;
  f.XMin = -2;
  f.XMax = 12;
  f.XFlip = true;
  f.GridCol = 0x000080;  // dark red
  f.HorGrid = false;
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  TVisualizationCurveChart& chart = view.Chart();
  test::RenderChart(chart, QSize(800, 500));
  auto* bottom = qobject_cast<QValueAxis*>(chart.BottomAxis());
  ASSERT_NE(bottom, nullptr);
  EXPECT_DOUBLE_EQ(bottom->min(), -2);
  EXPECT_DOUBLE_EQ(bottom->max(), 12);
  EXPECT_TRUE(bottom->isReverse());
  // Vertical grid lines belong to the bottom axis and horizontal ones to the left axis, so
  // switching HorGrid off hides only those of the left axis.
  EXPECT_TRUE(bottom->isGridLineVisible());
  EXPECT_EQ(bottom->gridLinePen().color(), QColor(0x80, 0, 0));
  // The minor lines are a paler shade of the grid colour: the numbers fit 0xC0 plus a quarter of
  // each channel, so 0x80 gives 0xE0 and 0 gives 0xC0.
  EXPECT_EQ(bottom->minorGridLinePen().color(), QColor(0xE0, 0xC0, 0xC0));
  EXPECT_FALSE(chart.LeftAxis()->isGridLineVisible());
  EXPECT_EQ(chart.BottomAxisTitleText(), "Time axis");
  EXPECT_EQ(chart.TitleText(), "Settlement chart");
}

TEST_F(CurveView, LargeFramesAreDrawnAtAHigherResolution) {
  AddTwoCurves();
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  // The image is smaller than both frames, which does not matter here: the test reads the sizes
  // the chart reports and no pixels.
  QImage image(500, 500, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  struct TCase {
    int Size, Ppi, Width;
  };
  // Above a certain size the chart is laid out smaller at a higher resolution: 5000 × 96 / 129 =
  // 3720.9, rounded to 3721. The frame of 4000 keeps both its size and its 96 pixels per inch.
  for (const TCase& c : {TCase{5000, 129, 3721}, TCase{4000, 96, 4000}}) {
    // The rectangle starts at the bottom edge and has a negative height, so it spans the same
    // square from bottom to top.
    view.Chart().PrintToCanvas(96, true, QRect(0, c.Size, c.Size, -c.Size), painter);
    EXPECT_EQ(view.Chart().LastPrintSize().PixelsPerInch, c.Ppi);
    EXPECT_EQ(view.Chart().LastPrintSize().Width, c.Width);
  }
  // The painter has to finish before the image it draws on is destroyed.
  painter.end();
  EXPECT_FALSE(view.Chart().isVisible());
}

// The lines the SVG draws in a stroke colour: its polylines (the chart draws
// a line segment by segment) joined where one ends at the next one's start.
int CountLines(const std::string& ASvg, const std::string& AColour) {
  // The first part captured is the group's attributes, which carry the stroke colour; the second
  // is the unbroken row of polylines directly inside the group.
  const std::regex group("<g ([^>]*)>\\s*((?:<polyline[^>]*>\\s*)+)");
  const std::regex stroke("stroke=\"" + AColour + "\"");
  const std::regex points("points=\"([^\"]*)\"");
  std::vector<std::vector<std::string>> polylines;
  for (auto g = std::sregex_iterator(ASvg.begin(), ASvg.end(), group); g != std::sregex_iterator(); ++g) {
    const std::string attributes = (*g)[1].str(), body = (*g)[2].str();
    if (!std::regex_search(attributes, stroke)) continue;
    for (auto p = std::sregex_iterator(body.begin(), body.end(), points); p != std::sregex_iterator(); ++p) {
      std::istringstream in((*p)[1].str());
      // Corners stay text such as "10,20" and are compared as written, so two segments join only
      // when their coordinates are printed alike.
      std::vector<std::string> corners;
      for (std::string corner; in >> corner;) corners.push_back(corner);
      // A polyline without corners is left out, because the count below reads the first and last
      // corner of each.
      if (!corners.empty()) polylines.push_back(corners);
    }
  }
  // A new line starts where a segment does not begin at the end of the one before. Segments A-B,
  // B-C and D-E make two lines, so the order in which they were drawn has to be kept.
  int lines = 0;
  for (std::size_t i = 0; i < polylines.size(); ++i)
    if (i == 0 || polylines[i - 1].back() != polylines[i].front()) ++lines;
  return lines;
}

TEST_F(CurveView, EndToEndPicturesCarryTheChartAndTheFrame) {
  AddTwoCurves();
  // Declared before the view, which holds its address, so the frame lives longer.
  TTextPlotFrame frame;
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.SetPlotFrame(&frame);
  view.DrawChart();
  TPrintRecord record;
  record.PrintFrame = true;
  record.PrintLegend = true;
  record.FontScaling = 150;
  record.ProjectDescription = "Harbour dam";
  ScopedTempFolder folder;

  // An empty name writes nothing and draws nothing.
  view.ExportPlot("", record);
  EXPECT_EQ(frame.Frames, 0);

  const std::string svg = folder.Path("chart.svg");
  view.ExportPlot(svg, record);
  const std::string text = ReadText(svg);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Settlement chart"), std::string::npos);
  EXPECT_NE(text.find("Project Harbour dam"), std::string::npos);
  EXPECT_NE(text.find("viewBox=\"0 0 1800 1250\""), std::string::npos);
  // One line of the straight curve; the joined one in its two runs.
  EXPECT_EQ(CountLines(text, "#ff0000"), 1);
  EXPECT_EQ(CountLines(text, "#0000ff"), 2);
  // Another program reads it: rsvg-convert, when installed, makes a PNG of it
  // 1800 pixels wide (the file's own size is in inches), of the picture's shape.
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
    const std::string png = folder.Path("chart-from-svg.png");
    ASSERT_EQ(std::system(("rsvg-convert -w 1800 -o '" + png + "' '" + svg + "'").c_str()), 0);
    QImage read(QString::fromStdString(png));
    EXPECT_EQ(read.width(), 1800);
    EXPECT_NEAR(read.height(), 1250, 1);  // inches to pixels round
  }

  // The printer page as PDF: title, axis captions and the frame's texts.
  const std::string pdf = folder.Path("chart.pdf");
  {
    // The test shares ownership of the printer, so it can still ask for its state after the page
    // is printed. The block releases it before the file is read.
    auto pagePrinter = std::make_shared<TQtPagePrinter>(pdf);
    test::ScopedPagePrinter printer(pagePrinter);
    view.PlotToPrinter(record);
    // Printed landscape, the printer's orientation given back afterwards.
    EXPECT_EQ(pagePrinter->Orientation(), TPrinterOrientation::poPortrait);
    EXPECT_FALSE(pagePrinter->Printing());
  }
  // The pipe opens even where pdfinfo is not installed, because it starts a shell. Only the exit
  // status from pclose shows whether there is output to check.
  if (FILE* info = ::popen(("pdfinfo '" + pdf + "' 2>/dev/null").c_str(), "r")) {
    std::string text;
    char buffer[1024];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, info)) text.append(buffer, n);
    if (::pclose(info) == 0) {
      std::smatch size;
      // Landscape means wider than high: an A4 page would read about 842 x 595 points.
      ASSERT_TRUE(std::regex_search(text, size, std::regex("Page size: *([0-9.]+) x ([0-9.]+)"))) << text;
      EXPECT_GT(std::stod(size[1].str()), std::stod(size[2].str())) << text;
    }
  }
  // Unlike the page size, these texts are not optional: without pdftotext the string is empty and
  // each search fails.
  const std::string pdfText = PdfText(pdf);
  for (const char* expected : {"Settlement chart", "Time axis", "Settlement axis", "Project Harbour dam", "Straight"})
    EXPECT_NE(pdfText.find(expected), std::string::npos) << expected << "\n" << pdfText;

  // The report picture: 1800 × 1250, the curves' colours along their lines.
  const QImage picture = view.PlotToGraphic(record);
  EXPECT_EQ(picture.size(), QSize(1800, 1250));
  EXPECT_GT(test::CountColour(picture, Qt::red, {}, 40), 500);
  EXPECT_GT(test::CountColour(picture, Qt::blue, {}, 40), 500);
  const std::string png = folder.Path("chart.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  // When the variable names an existing folder, the pictures are copied there to be looked at,
  // replacing earlier ones. When it is not set, nothing is kept.
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES")) {
    std::filesystem::copy_file(png, std::string(keep) + "/curve-chart.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(svg, std::string(keep) + "/curve-chart.svg",
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(1800, 1250));

  // The chart on screen, the legend inside it: grabbed and read back.
  TVisualizationCurveChart& chart = view.Chart();
  chart.SetShowValues(true);
  chart.resize(900, 560);
  chart.show();
  chart.SetShowLegendInChart(true);
  QApplication::processEvents();
  const std::string screen = folder.Path("chart-window.png");
  ASSERT_TRUE(chart.grab().save(QString::fromStdString(screen)));
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    std::filesystem::copy_file(screen, std::string(keep) + "/curve-chart-window.png",
                               std::filesystem::copy_options::overwrite_existing);
  const QImage shown(QString::fromStdString(screen));
  EXPECT_EQ(shown.width(), 900);
  // These are the ends of the straight curve, (0, 90) and (9, 45); red has to be found along more
  // than 0.8 of the way between them.
  const std::vector<double> xs{0, 9}, ys{90, 45};
  EXPECT_GT(test::ColourAlongPath(chart, shown.convertToFormat(QImage::Format_ARGB32), xs, ys, Qt::red), 0.8);
  EXPECT_TRUE(chart.LegendRect().intersects(chart.ChartRect()));
  chart.hide();

  // The clipboard gets SVG beside PNG.
  view.PlotToClipboardWMF(record);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->data("image/svg+xml").contains("Settlement chart"));
  EXPECT_TRUE(copied->hasImage());
}

// Copy puts each curve's points on the clipboard as text under its title as it reads, without the codes of its
// lowered and raised groups and its escapes.
TEST_F(CurveView, CopyGivesTheTitlesAsTheyRead) {
  AddTwoCurves();
  // An underscore lowers and a caret raises what follows up to the next #, while a backslash keeps
  // the underscore after it as plain text. The lowered x just loses its codes; the raised -3
  // becomes superscript characters.
  FGraph->Curves[1]->SetCurveTitle("u_x# at A\\_1, 10^-3#");
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  view.PlotToClipboard(TPrintRecord{});
  const std::string text = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(text.find("\"ux at A_1, 10⁻³\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find_first_of("\\^#"), std::string::npos) << text;
}

TEST_F(CurveView, ReportsGetTheChartAsSvgAndTheCurvesAsTables) {
  AddTwoCurves();
  TVisualizationDataCurves view(nullptr, FGraph.get());
  view.DrawChart();
  ScopedTempFolder folder;
  TReportResultData report;
  // The folder has to be set before anything is added, since the picture's file is written into
  // it.
  report.SetWorkingDirectory(folder.Folder());
  view.AddImageToReport(report, "2.1");
  view.AddTablesToReport(report, "2.2", false);
  // One chapter is the picture and two are the tables, one for each curve; the number of the curve
  // is appended to "2.2".
  ASSERT_EQ(report.Chapters().size(), 3u);
  EXPECT_EQ(report.Chapters()[0]->Filename(), folder.Folder() + ToValidFileName("2.1 Settlement chart.svg"));
  EXPECT_NE(ReadText(report.Chapters()[0]->Filename()).find("Settlement chart"), std::string::npos);
  EXPECT_EQ(report.Chapters()[2]->Description(), "2.2.2 Settlement chart(Straight)");
  // The table has one row for each of the 10 points, not the 12 values of the chart, where the
  // join repeats point 5 and adds a null.
  EXPECT_EQ(view.FillTables().Rows(0).size(), 10u);
  TPrintRecord record;
  record.PrintLegend = true;
  record.FontScaling = 96;
  const QImage png = view.PlotToPNG(record);
  EXPECT_EQ(png.size(), QSize(1800, 1250));
  EXPECT_EQ(png.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(CurveView, TablesGetAGridPerCurveThatFollowsEveryFill) {
  AddTwoCurves();
  TVisualizationDataCurves view(nullptr, FGraph.get());
  TCurveTables& tables = view.FillTables();
  ASSERT_EQ(view.TableGridCount(), 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TTableGrid& grid = view.TableGrid(i);
    EXPECT_EQ(grid.TableManager(), &tables.Table(i));
    EXPECT_EQ(grid.parentWidget(), nullptr);
    // The grid counts its header line as a row, hence one more than the table.
    EXPECT_EQ(grid.RowCount(), static_cast<int>(tables.Rows(i).size()) + 1);
    EXPECT_EQ(grid.ColCount(), 4);
  }
  EXPECT_EQ(view.TableGrid(1).TableManager()->Caption(), "Settlement chart(Straight)");
  // A curve that loses points shows fewer rows after the next fill, in the same grid.
  TTableGrid* first = &view.TableGrid(0);
  // Four points remain, so the grid is expected to have 4 + 1 = 5 rows.
  FGraph->Curves[0]->SetNumSteps(4);
  view.FillTables();
  EXPECT_EQ(&view.TableGrid(0), first);
  EXPECT_EQ(view.TableGrid(0).RowCount(), 5);
  // A report of a spectrum fills the tables again: their grids lose the step column with them, and get it back.
  for (const auto& curve : FGraph->Curves) curve->TimeStep = 0.1;
  FGraph->SetGraphType(TGraphType::gtFourierAmplitude);
  ScopedTempFolder folder;
  TReportResultData report;
  report.SetWorkingDirectory(folder.Folder());
  view.AddTablesToReport(report, "1", false);
  EXPECT_EQ(view.TableGrid(1).ColCount(), 3);
  // The type is set back before the save, so that the tables written by it have the step column
  // again.
  FGraph->SetGraphType(TGraphType::gtNormal);
  view.SaveTablesToFile(folder.Path("chart"));
  EXPECT_EQ(view.TableGrid(1).ColCount(), 4);
}

// The curves view of a kind that only records how it was made.
class TRecordingCurvesView final : public TVisualizationDataCurvesBase {
public:
  explicit TRecordingCurvesView(TVisualizationProject_Abstract* AProject) : TVisualizationDataCurvesBase(AProject) {}
  bool GetIs3D() const override { return false; }
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }

  std::string Made;
  // Starts as a non-null address that is never dereferenced, so finding null later proves that
  // CreateDisplayManager ran and was given null.
  const TDisplayManager* CopiedFrom = reinterpret_cast<const TDisplayManager*>(1);
  std::unique_ptr<TVisualizationCurvesBase> Curves;

protected:
  // Valid only after CreateVisualizationCurves has run, because it dereferences the pointer set
  // there.
  TVisualizationCurvesBase& GetVisualizationCurvesBase() const override { return *Curves; }
  void CreateVisualizationCurves() override {
    Made += "curves ";
    Curves = std::make_unique<TVisualizationCurvesBase>(nullptr);
  }
  // Only the argument is recorded and no manager is made, which is why the view's DisplayManager()
  // is still null in the test.
  void CreateDisplayManager(const TDisplayManager* ADisplayManager) override {
    Made += "display ";
    CopiedFrom = ADisplayManager;
  }
};

TEST(CurvesViewData, TheDisplayManagerIsMadeBeforeTheCurvesWhileTheViewIsCreated) {
  // The view is made through Create and not by its constructor alone: a virtual call from a base
  // class constructor would not reach the overrides that record the order.
  auto view = TVisualizationDataCurvesBase::Create<TRecordingCurvesView>(nullptr, nullptr);
  EXPECT_EQ(view->Made, "display curves ");
  EXPECT_EQ(view->CopiedFrom, nullptr);
  EXPECT_EQ(&view->VisualizationCurvesBase(), view->Curves.get());
  EXPECT_EQ(view->VistarProjectManager(), nullptr);
  EXPECT_EQ(view->DisplayManager(), nullptr);
}

// --- the extreme values window --------------------------------------------------------------

class ExtremeValues : public CurveView {
protected:
  // Three curves: the joined one, a sine-like one with two minima and two maxima, and one without valid points.
  void AddThreeCurves() {
    AddTwoCurves();
    TCurve& wave = FGraph->AddCurve();
    test::FillPhaseJoinCurve(wave);
    // The peaks of 4 lie at x = 1 and 5, the troughs of -2 at x = 3 and 7; the curve begins and
    // ends at 0, which is neither extreme.
    const double ys[] = {0, 4, 0, -2, 0, 4, 0, -2, 0, 0};
    for (std::size_t k = 0; k < 10; ++k) {
      wave.Points[k].FPhaseNr = 1;
      wave.Points[k].FPrevPoint = static_cast<std::int32_t>(k) - 1;
      wave.Points[k].FCoordinates[1] = ys[k];
    }
    wave.SetCurveTitle("Wave");
    // This is the straight curve from AddTwoCurves, changed in place: its points remain, but NaN
    // as y makes none of them valid.
    TCurve& empty = *FGraph->Curves[1];
    for (TPointRec& p : empty.Points) p.FCoordinates[1] = std::numeric_limits<double>::quiet_NaN();
    empty.SetCurveTitle("No values");
    FGraph->SettingsFlags.NumCurves = 3;
  }
};

TEST_F(ExtremeValues, TabsPerCurveSelectionAndCopying) {
  AddThreeCurves();
  TFrmExtremeValueTable window;
  // Curves are numbered from 1 here, while tabs and ActiveCurveIndex count from 0: number 3 opens
  // tab 2.
  window.UpdateTable(nullptr, FGraph.get(), 3);
  EXPECT_EQ(window.windowTitle(), "Extreme values");
  ASSERT_EQ(window.Tabs().count(), 3);
  EXPECT_EQ(window.Tabs().tabText(0), "Joined | curve");
  EXPECT_EQ(window.Tabs().tabText(1), "No values");
  EXPECT_EQ(window.Tabs().tabText(2), "Wave");
  EXPECT_EQ(window.Tabs().currentIndex(), 2);
  // The extremes in the list's order, by x: (1, 4), (3, -2), (5, 4), (7, -2).
  TTableManager* table = window.Grid().TableManager();
  ASSERT_EQ(table->RowCount(), 4);
  // Column 0 holds x and column 1 holds y; rows of the table count from 0 without the header.
  EXPECT_EQ(table->ColumnList()[1]->GetAsDouble(0), 4.0);
  EXPECT_EQ(table->ColumnList()[0]->GetAsDouble(1), 3.0);
  EXPECT_EQ(table->ColumnList()[1]->GetAsDouble(3), -2.0);
  EXPECT_EQ(table->ColumnList()[0]->Header(), FGraph->GetAxesDescription(TAxes::XAxis));

  // GotoPoint selects the row of an extreme, and leaves the selection for other values.
  window.GotoPoint(5.0, 4.0);
  // Grid rows count the header as 0, so the third extreme, (5, 4), is row 3.
  EXPECT_EQ(window.Grid().Row(), 3);
  window.GotoPoint(5.0, 4.5);
  EXPECT_EQ(window.Grid().Row(), 3);
  // The value is off by about 2e-14, which a comparison for exact equality would reject; GotoPoint
  // has to allow for rounding.
  window.GotoPoint(7.0, -2.0 * (1 + 1e-14));
  EXPECT_EQ(window.Grid().Row(), 4);

  // Ctrl+A, Ctrl+C: the whole table on the clipboard.
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
  QApplication::sendEvent(&window.Grid(), &selectAll);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
  QApplication::sendEvent(&window.Grid(), &copy);
  // One header line and four extremes make five; a line break at the end would only add an empty
  // part, which is skipped.
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 5) << QApplication::clipboard()->text().toStdString();

  // Another tab: the curve without valid points has an empty table.
  window.Tabs().setCurrentIndex(1);
  EXPECT_EQ(window.ActiveCurveIndex(), 1);
  EXPECT_EQ(window.Grid().TableManager()->RowCount(), 0);
}

TEST_F(ExtremeValues, AnExtremeHeldOverRepeatedPointsIsOneLabelledRow) {
  // A curve that stays at its minimum and at its maximum over three equal points each.
  AddThreeCurves();
  TCurve& wave = *FGraph->Curves[2];
  // Points 2 to 4 all lie at (2, -2) and points 6 to 8 at (6, 5).
  const double xs[] = {0, 1, 2, 2, 2, 3, 6, 6, 6, 7};
  const double ys[] = {0, 1, -2, -2, -2, 0, 5, 5, 5, 0};
  for (std::size_t k = 0; k < 10; ++k) {
    wave.Points[k].FCoordinates[0] = xs[k];
    wave.Points[k].FCoordinates[1] = ys[k];
  }
  TFrmExtremeValueTable window;
  window.UpdateTable(nullptr, FGraph.get(), 3);
  TTableManager* table = window.Grid().TableManager();
  // Six points hold an extreme value, but each group of equal points gives one row. The small peak
  // of y = 1 at x = 1 gets none, as it is not the highest value of the curve.
  ASSERT_EQ(table->RowCount(), 2);
  const TColumnList& columns = table->ColumnList();
  ASSERT_EQ(columns.Count(), 3);
  EXPECT_EQ(columns[2]->Header(), "Extreme");
  const std::pair<double, std::string> rows[] = {{-2.0, "Minimum"}, {5.0, "Maximum"}};
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(columns[1]->GetAsDouble(row), rows[row].first) << row;
    EXPECT_EQ(columns[2]->GetAsString(row), rows[row].second) << row;
  }
  window.GotoPoint(6.0, 5.0);
  EXPECT_EQ(window.Grid().Row(), 2);
}

TEST_F(ExtremeValues, ColumnCaptionsFollowTheGraphType) {
  AddThreeCurves();
  TFrmExtremeValueTable window;
  // The type is set before the table is filled, so that the captions are made for it.
  FGraph->SetGraphType(TGraphType::gtArias);
  for (auto& curve : FGraph->Curves) curve->TimeStep = 0.1;
  window.UpdateTable(nullptr, FGraph.get(), 1);
  TTableManager* table = window.Grid().TableManager();
  EXPECT_EQ(table->ColumnList()[0]->Header(), FGraph->GetAxesDescription(TAxes::XAxis));
  EXPECT_EQ(table->ColumnList()[1]->Header(), "Arias intensity");
  EXPECT_EQ(table->ColumnList()[0]->Header(), "Dynamic time");
}

TEST_F(ExtremeValues, AnInvalidCurveIndexIsReportedAndClosesTheWindow) {
  AddThreeCurves();
  // With three curves the valid numbers are 1 to 3, so 0 and 4 lie just outside on either side.
  for (const int index : {0, 4}) {
    TFrmExtremeValueTable window;
    window.show();
    window.UpdateTable(nullptr, FGraph.get(), index);
    EXPECT_FALSE(window.isVisible());
    // Checked before back() is called, which is undefined on an empty list. The last request is
    // read because those of both rounds are collected in the same service.
    ASSERT_FALSE(FPrompts.Service().Requests().empty());
    EXPECT_EQ(FPrompts.Service().Requests().back().Text,
              "Active curve index " + std::to_string(index) + " is not valid");
  }
}

TEST_F(ExtremeValues, APrintThatCannotBeMadeSaysThereIsNoPrinter) {
  AddThreeCurves();
  TFrmExtremeValueTable window;
  // The folder does not exist, so the PDF cannot be created and the print fails.
  window.SetPrintFileName("/nonexistent-folder/extremes.pdf");
  window.UpdateTable(nullptr, FGraph.get(), 1);
  window.PrintButton().click();
  ASSERT_EQ(FPrompts.Service().Requests().size(), 1u);
  EXPECT_EQ(FPrompts.Service().Requests()[0].Text, "There is no default printer available.");
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/extremes.pdf"));
}

TEST_F(ExtremeValues, EndToEndThePrintedTableCarriesThePageFrame) {
  AddThreeCurves();
  // The window keeps a pointer to the frame, so the frame is declared first and destroyed last.
  TTextPlotFrame frame;
  TFrmExtremeValueTable window;
  window.SetPlotFrame(&frame);
  ScopedTempFolder folder;
  const std::string pdf = folder.Path("extremes.pdf");
  window.SetPrintFileName(pdf);
  window.UpdateTable(nullptr, FGraph.get(), 3);
  window.resize(420, 360);
  window.show();
  QApplication::processEvents();
  window.PrintButton().click();
  const std::string text = PdfText(pdf);
  // The frame writes this line itself for a table page: its page number, then the printed item,
  // here the chart title with the curve's title in brackets.
  EXPECT_NE(text.find("Page : 1 Settlement chart (Wave)"), std::string::npos) << text;
  EXPECT_NE(text.find("-2"), std::string::npos) << text;
  const QImage shot = window.grab().toImage();
  const std::string png = folder.Path("extremes.png");
  ASSERT_TRUE(shot.save(QString::fromStdString(png)));
  if (const char* keep = std::getenv("QVX_KEEP_PICTURES"))
    std::filesystem::copy_file(png, std::string(keep) + "/extreme-values.png",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), window.size());
}

}  // namespace curve_view_test
}  // namespace qvx
