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

namespace qvx {

namespace print_or_copy_run {

// The chosen printer is the program's page printer until the scope ends.
class TPrinterScope {
public:
  explicit TPrinterScope(std::shared_ptr<TPagePrinter> APrinter)
      : FActive(APrinter != nullptr), FPrevious(FActive ? SetPagePrinter(std::move(APrinter)) : nullptr) {}
  ~TPrinterScope() {
    if (FActive) SetPagePrinter(std::move(FPrevious));
  }
  TPrinterScope(const TPrinterScope&) = delete;
  TPrinterScope& operator=(const TPrinterScope&) = delete;

private:
  bool FActive;
  std::shared_ptr<TPagePrinter> FPrevious;
};

void AppendRows(const QAbstractItemModel& AModel, const QModelIndex& AParent, int ADepth, std::string& AText) {
  for (int row = 0; row < AModel.rowCount(AParent); ++row) {
    std::string line(static_cast<std::size_t>(ADepth), '\t');
    for (int column = 0; column < AModel.columnCount(AParent); ++column) {
      if (column > 0) line += '\t';
      line += AModel.index(row, column, AParent).data(Qt::DisplayRole).toString().toStdString();
    }
    AText += line + "\n";
    const QModelIndex child = AModel.index(row, 0, AParent);
    if (AModel.hasChildren(child)) AppendRows(AModel, child, ADepth + 1, AText);
  }
}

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
  std::shared_ptr<TPagePrinter> chosen = ARequest.Printer;
  if (ARequest.Destination == TCopyDestination::cdPrinter && !chosen)
    if (const auto& choose = PrintOrCopyServices().ChoosePrinter) {
      chosen = choose(ARequest.Owner);
      if (!chosen) return false;
    }
  try {
    TPrinterScope scope(std::move(chosen));
    AOutput(record);
    return true;
  } catch (const std::exception& E) {
    ShowErrorMessage(E.what(), TranslateText("Error"));
  }
  return false;
}

void PrintWidgetPages(const std::string& ATitle, std::int32_t ACount,
                      const std::function<QWidget*(std::int32_t)>& APage) {
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  if (!printer) throw Exception(TranslateText("No printer is installed."));
  printer->SetTitle(ATitle);
  printer->BeginDoc();
  try {
    bool first = true;
    for (std::int32_t i = 0; i < ACount; ++i) {
      QWidget* page = APage(i);
      if (!page) continue;
      if (!first) printer->NewPage();
      first = false;
      auto* canvas = dynamic_cast<TQtCanvasBase<TImageCanvas>*>(&printer->Canvas());
      QPainter* painter = canvas ? canvas->DevicePainter() : nullptr;
      // The widget as the screen shows it, scaled to the page.
      const QImage picture = page->grab().toImage();
      if (picture.isNull()) continue;
      const double scale = std::min(static_cast<double>(printer->PageWidth()) / picture.width(),
                                    static_cast<double>(printer->PageHeight()) / picture.height());
      const QRect target(0, 0, static_cast<int>(picture.width() * scale), static_cast<int>(picture.height() * scale));
      if (painter) painter->drawImage(target, picture);
    }
  } catch (...) {
    printer->EndDoc();
    throw;
  }
  printer->EndDoc();
}

std::string ItemViewsText(const QWidget& AWidget) {
  std::string text;
  for (const QAbstractItemView* view : AWidget.findChildren<QAbstractItemView*>())
    if (view->isVisibleTo(&AWidget) && view->model()) AppendRows(*view->model(), view->rootIndex(), 0, text);
  return text;
}

void CopyWidgetToClipboard(QWidget& AWidget) {
  auto mime = std::make_unique<QMimeData>();
  mime->setImageData(AWidget.grab().toImage());
  mime->setText(QString::fromStdString(ItemViewsText(AWidget)));
  QApplication::clipboard()->setMimeData(mime.release());
}

}  // namespace qvx
