/*
 * Puts a window's output on paper or the clipboard once the user has confirmed the settings and
 * printer. The request's record and printer pass through the optional service callbacks, then the
 * output runs while that printer stands in as the program-wide page printer. Widget printing
 * fetches that same page printer itself, so it has to be called from inside the output callback to
 * reach the chosen one. Page frames are callables stored on a window and later handed to the page
 * loop, which asks them for the area left to the content.
 */
#include "ui/views/qt/PrintOrCopyRun.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/VisualizationProject.h"
#include "project/manager/QvxPlotFrame.h"
#include "runtime/DateTime.h"

namespace qvx {

namespace print_or_copy_run {

// The chosen printer is the program's page printer until the scope ends.
class TPrinterScope {
public:
  // FActive must stay declared before FPrevious: members initialize in declaration order, and the
  // null test has to read APrinter before it is moved from. A null printer leaves the installed
  // one in place.
  explicit TPrinterScope(std::shared_ptr<TPagePrinter> APrinter)
      : FActive(APrinter != nullptr), FPrevious(FActive ? SetPagePrinter(std::move(APrinter)) : nullptr) {}
  ~TPrinterScope() {
    // Tests FActive rather than FPrevious, so that a previous printer of null is put back too.
    if (FActive) SetPagePrinter(std::move(FPrevious));
  }
  TPrinterScope(const TPrinterScope&) = delete;
  TPrinterScope& operator=(const TPrinterScope&) = delete;

private:
  bool FActive;
  std::shared_ptr<TPagePrinter> FPrevious;
};

// Walks the model depth first, each row before its children, with one leading tab per level: cells
// "a" and "b" at depth 1 give "\ta\tb\n". It reads the model and not the view, so rows collapsed
// on screen are included.
void AppendRows(const QAbstractItemModel& AModel, const QModelIndex& AParent, int ADepth, std::string& AText) {
  for (int row = 0; row < AModel.rowCount(AParent); ++row) {
    std::string line(static_cast<std::size_t>(ADepth), '\t');
    for (int column = 0; column < AModel.columnCount(AParent); ++column) {
      if (column > 0) line += '\t';
      line += AModel.index(row, column, AParent).data(Qt::DisplayRole).toString().toStdString();
    }
    AText += line + "\n";
    // Children are looked for under column 0 only, where Qt's tree models conventionally hang
    // them.
    const QModelIndex child = AModel.index(row, 0, AParent);
    if (AModel.hasChildren(child)) AppendRows(AModel, child, ADepth + 1, AText);
  }
}

// The page frame kept with a window, a child of it found by its name.
constexpr const char* kPageFrameHolderName = "qvxPageFrame";
// Has no Q_OBJECT, so Qt's typed child search can't find it; HolderOf goes by object name and
// dynamic_cast instead.
class TPageFrameHolder : public QObject {
public:
  explicit TPageFrameHolder(QObject* AParent) : QObject(AParent) { setObjectName(kPageFrameHolderName); }
  TPageFrame Frame;
  std::string Description;
};
TPageFrameHolder* HolderOf(const QObject* AWindow) {
  // Looks at direct children only, so a frame kept with a nested widget is not taken for the
  // window's own.
  for (QObject* child : AWindow->children())
    if (child->objectName() == QLatin1String(kPageFrameHolderName))
      if (auto* holder = dynamic_cast<TPageFrameHolder*>(child)) return holder;
  return nullptr;
}

// The table header's font; lengths are designed for a screen of this resolution.
constexpr const char* kTableHeaderFontName = "DejaVu Sans";
constexpr int kTableHeaderFontSize = 10;
// Divisor of the header scale: a canvas with 600 pixels per inch gives 600 / 96 = 6.25, and 1.2 *
// 6.25 = 7.5 for the line height.
constexpr double kScreenPixelsPerInch = 96.0;

}  // namespace print_or_copy_run

using namespace print_or_copy_run;

TPrintOrCopyServices& PrintOrCopyServices() {
  static TPrintOrCopyServices services;
  return services;
}

bool RunPrintOrCopy(const TPrintOrCopyRequest& ARequest, const std::function<void(const TPrintRecord&)>& AOutput) {
  TPrintRecord record = ARequest.Record;
  if (const auto& ask = PrintOrCopyServices().AskPrintRecord) {
    std::optional<TPrintRecord> confirmed = ask(ARequest);
    if (!confirmed) return false;
    record = std::move(*confirmed);
  }
  // A printer in the request is put in place for other destinations as well; only the question
  // below is limited to cdPrinter.
  std::shared_ptr<TPagePrinter> chosen = ARequest.Printer;
  if (ARequest.Destination == TCopyDestination::cdPrinter && !chosen)
    if (const auto& choose = PrintOrCopyServices().ChoosePrinter) {
      chosen = choose(ARequest.Owner);
      if (!chosen) return false;
    }
  try {
    // Lives inside the try block, so the previous printer is back before the error box opens.
    TPrinterScope scope(std::move(chosen));
    AOutput(record);
    return true;
  } catch (const std::exception& E) {
    ShowErrorMessage(E.what(), TranslateText("Error"));
  }
  return false;
}

TPageFrame ProjectTablePageFrame(TVisualizationProject_Abstract* AProject, std::string AOutput) {
  if (!AProject || !AProject->GetPlotFrame()) return {};
  // Holds the project by plain pointer, so the project must outlive every copy of this frame. The
  // plot frame is fetched anew for each page, and if it has gone by then, the whole page is left
  // to the content.
  return [AProject, AOutput = std::move(AOutput)](TCanvas& ACanvas, const TRect& APage, std::int32_t APageNumber) {
    TQvxPlotFrame* frame = AProject->GetPlotFrame();
    if (!frame) return APage;
    // The header's lengths are made for the screen: scaled to the page's resolution, lines a fifth taller.
    const double scale = static_cast<double>(ACanvas.GetFontPixelsPerInch()) / kScreenPixelsPerInch;
    ACanvas.SetFontName(kTableHeaderFontName);
    ACanvas.SetFontSize(kTableHeaderFontSize);
    ACanvas.SetFontColor(0x000000);
    ACanvas.SetPenColor(0x000000);
    // The step number belongs to the project's shared frame; it is set to -1 for the drawing and
    // put back whether DrawFrame returns or throws.
    const std::int32_t step = frame->StepNr();
    frame->SetStepNr(-1);
    frame->SetTableFrameParameters(scale, 1.2 * scale, AProject->GetCurrentProjectDescription(), AOutput,
                                   APage.Right - APage.Left, APage.Bottom - APage.Top, Now(), &ACanvas);
    frame->SetPageNumber(APageNumber);
    TRect content;
    try {
      content = frame->DrawFrame(TFrameType::ftTableFrame);
    } catch (...) {
      frame->SetStepNr(step);
      throw;
    }
    frame->SetStepNr(step);
    return content;
  };
}

void SetPageFrame(QWidget* AWindow, TPageFrame AFrame, std::string ADescription) {
  if (!AWindow) return;
  TPageFrameHolder* holder = HolderOf(AWindow);
  // A second call reuses the holder and replaces its contents, so a window keeps a single one. The
  // window, as its parent, deletes it.
  if (!holder) holder = new TPageFrameHolder(AWindow);
  holder->Frame = std::move(AFrame);
  holder->Description = std::move(ADescription);
}

std::string PageFrameDescriptionOf(const QWidget* AWindow) {
  const TPageFrameHolder* holder = AWindow ? HolderOf(AWindow) : nullptr;
  return holder ? holder->Description : std::string();
}

TPrintOrCopyRequest FormPrintRequest(QWidget* AOwner, std::shared_ptr<TPagePrinter> AChosenPrinter) {
  TPrintOrCopyRequest request;
  request.Owner = AOwner;
  request.Destination = TCopyDestination::cdPrinter;
  request.ShowLayout = false;
  request.Printer = std::move(AChosenPrinter);
  request.Record.PrintFrame = true;
  request.Record.ProjectDescription = PageFrameDescriptionOf(AOwner);
  return request;
}

TPageFrame PageFrameOf(const QWidget* AWindow) {
  const TPageFrameHolder* holder = AWindow ? HolderOf(AWindow) : nullptr;
  // Returns a copy, which stays callable after the window's frame is replaced.
  return holder ? holder->Frame : TPageFrame();
}

// Page numbers count printed pages, not indexes: with ACount 3 and null for index 1, widgets 0 and
// 2 become pages 1 and 2.
void PrintWidgetPages(const std::string& ATitle, std::int32_t ACount,
                      const std::function<QWidget*(std::int32_t)>& APage, const TPageFrame& AFrame) {
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  if (!printer) throw Exception(TranslateText("No printer is installed."));
  printer->SetTitle(ATitle);
  printer->BeginDoc();
  try {
    bool first = true;
    std::int32_t pageNumber = 0;
    for (std::int32_t i = 0; i < ACount; ++i) {
      QWidget* page = APage(i);
      if (!page) continue;
      // Called between pages only; the first widget goes on the page BeginDoc opened.
      if (!first) printer->NewPage();
      first = false;
      ++pageNumber;
      TRect area{0, 0, printer->PageWidth(), printer->PageHeight()};
      if (AFrame) area = AFrame(printer->Canvas(), area, pageNumber);
      auto* canvas = dynamic_cast<TQtCanvasBase<TImageCanvas>*>(&printer->Canvas());
      QPainter* painter = canvas ? canvas->DevicePainter() : nullptr;
      // The widget as the screen shows it, scaled into the area left for it.
      const QImage picture = page->grab().toImage();
      // The page has already been started and framed here, so an empty picture or area still uses
      // up a page and its number.
      if (picture.isNull() || area.Right <= area.Left || area.Bottom <= area.Top) continue;
      // The smaller ratio fits both sides: an 800 x 600 picture in a 1600 x 900 area gets min(2,
      // 1.5) = 1.5 and becomes 1200 x 900 at the area's top left. Small pictures are enlarged the
      // same way.
      const double scale = std::min(static_cast<double>(area.Right - area.Left) / picture.width(),
                                    static_cast<double>(area.Bottom - area.Top) / picture.height());
      const QRect target(area.Left, area.Top, static_cast<int>(picture.width() * scale),
                         static_cast<int>(picture.height() * scale));
      if (painter) painter->drawImage(target, picture);
    }
  } catch (...) {
    // Closes the document before the error travels on, so the printer is not left with an open
    // job.
    printer->EndDoc();
    throw;
  }
  printer->EndDoc();
}

std::string ItemViewsText(const QWidget& AWidget) {
  std::string text;
  // Searches descendants only, so AWidget's own rows are not listed if it is an item view itself.
  // isVisibleTo judges visibility relative to AWidget, so views still count while the window is
  // not on screen, but those on a hidden tab page don't.
  for (const QAbstractItemView* view : AWidget.findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(&AWidget) && view->model()) AppendRows(*view->model(), view->rootIndex(), 0, text);
  return text;
}

void CopyWidgetToClipboard(QWidget& AWidget) {
  auto mime = std::make_unique<QMimeData>();
  mime->setImageData(AWidget.grab().toImage());
  mime->setText(QString::fromStdString(ItemViewsText(AWidget)));
  // The clipboard takes ownership of the data, hence the release.
  QApplication::clipboard()->setMimeData(mime.release());
}

}  // namespace qvx
