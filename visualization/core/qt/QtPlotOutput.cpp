/*
 * Turns a plot page drawn in memory into PNG, JPEG, BMP or PDF bytes, puts it on the clipboard,
 * and opens a painter on a printer for the drawing code. Picture files encoded here are built
 * completely in memory and handed to ReplaceFileContent last, so a failed encoding never reaches
 * the target file. The QPrinter is made on first need, and a document runs from BeginDoc through
 * Canvas and NewPage to EndDoc. Installing swaps these devices in and keeps the earlier ones,
 * which uninstalling puts back.
 */
#include "visualization/core/qt/QtPlotOutput.h"

#include <png.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "core/FileHelpers.h"
#include "platform/os/KnownFolders.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace qt_plot_output {

// --- PNG through libpng --------------------------------------------------------------------------
// libpng reports errors by longjmp to the setjmp of the encoder; nothing with a
// destructor is made between the two.

struct TPngOutput {
  std::vector<unsigned char>* Bytes = nullptr;
  // Set by PngWrite before it raises the libpng error, so that EncodePng can throw std::bad_alloc
  // instead of a general Exception.
  bool OutOfMemory = false;
  // Holds at most 199 characters, longer messages being cut by snprintf; stays empty when a
  // failure did not pass through PngError.
  char Message[200] = {};
};

// Appends one chunk of output. A C++ exception must not travel through libpng's C frames, so a
// failed insert is turned into a libpng error.
void PngWrite(png_structp APng, png_bytep AData, png_size_t ALength) {
  auto* output = static_cast<TPngOutput*>(png_get_io_ptr(APng));
  bool failed = false;
  try {
    output->Bytes->insert(output->Bytes->end(), AData, AData + ALength);
  } catch (...) {
    // Only noted here: png_error leaves by longjmp, and jumping out of a catch block would skip
    // the release of the exception object.
    failed = true;
  }
  if (failed) {
    output->OutOfMemory = true;
    png_error(APng, "out of memory");
  }
}

// Nothing to flush in a vector, but the function has to exist: given a null one, libpng would use
// its default, which treats the io pointer as a FILE.
void PngFlush(png_structp) {}

// Must not return, since libpng counts on its error handler to leave. The text is copied before
// the jump because it may sit in a stack frame that the jump discards.
[[noreturn]] void PngError(png_structp APng, png_const_charp AMessage) {
  if (auto* output = static_cast<TPngOutput*>(png_get_error_ptr(APng)))
    std::snprintf(output->Message, sizeof(output->Message), "%s", AMessage ? AMessage : "");
  png_longjmp(APng, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Encodes rows of 8-bit RGB; false when libpng failed (the message in AOutput).
bool EncodeRgbRows(png_bytep const* ARows, png_uint_32 AWidth, png_uint_32 AHeight, int ALevel, TPngOutput& AOutput) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &AOutput, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 on the direct call and 1 when PngError jumps back, from whichever call below failed.
  // png and info are set before this point and not changed between it and a jump, so their values
  // are still defined here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // The same AOutput is registered a second time: PngWrite finds it as the io pointer, PngError as
  // the error pointer given at creation.
  png_set_write_fn(png, &AOutput, PngWrite, PngFlush);
  png_set_compression_level(png, ALevel);
  png_set_IHDR(png, info, AWidth, AHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(ARows));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace qt_plot_output

using namespace qt_plot_output;

// An empty image raises Exception before libpng is involved. The level is clamped, so 12 encodes
// as 9 and -1 as 0.
std::vector<unsigned char> EncodePng(const QImage& AImage, int ACompressionLevel) {
  if (AImage.isNull() || AImage.width() <= 0 || AImage.height() <= 0)
    throw Exception("A PNG file needs a picture of at least one pixel");
  // RGB888 stores three bytes a pixel in the order PNG_COLOR_TYPE_RGB expects. Scan lines may be
  // padded, for example 15 bytes of pixels in a 16-byte line at width 5, hence one pointer per
  // row. The pointers refer into rgb, which has to live until the encoding is done.
  const QImage rgb = AImage.convertToFormat(QImage::Format_RGB888);
  std::vector<png_bytep> rows(static_cast<std::size_t>(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgb.constScanLine(y));
  std::vector<unsigned char> bytes;
  // A starting capacity only; PngWrite grows the vector beyond it. 800 by 600 reserves 480000 / 8
  // + 1024 = 61024 bytes. Widening before the multiplication keeps large sizes from overflowing
  // int.
  bytes.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()) / 8 + 1024);
  TPngOutput output;
  output.Bytes = &bytes;
  if (!EncodeRgbRows(rows.data(), static_cast<png_uint_32>(rgb.width()), static_cast<png_uint_32>(rgb.height()),
                     std::clamp(ACompressionLevel, 0, 9), output)) {
    if (output.OutOfMemory) throw std::bad_alloc();
    throw Exception(std::string("PNG encoding failed: ") + output.Message);
  }
  return bytes;
}

void TQtPlotPicture::SaveToPngFile(const std::string& AFileName) const {
  const std::vector<unsigned char> bytes = EncodePng(FCanvas.Image(), CompressionLevel());
  if (!ReplaceFileContent(AFileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    // Read at once, because the formatting that follows may change errno.
    const int error = errno;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", {AFileName, std::string(std::strerror(error))}));
  }
}

void TQtPlotPicture::SaveToImageFile(const std::string& AFileName) const {
  const TPictureFileType type = PictureFileTypeOf(AFileName);
  if (type == TPictureFileType::pftPng || type == TPictureFileType::pftNone) {
    TPlotPicture::SaveToImageFile(AFileName);
    return;
  }
  // QBuffer writes into this array; the file is touched only after the chosen writer has finished
  // without throwing.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QImage& image = FCanvas.Image();
  if (type == TPictureFileType::pftPdf) {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPdfPixelsPerInch);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Pixels become millimetres at 25.4 per inch, so an image kPdfPixelsPerInch pixels wide gives
    // a page 25.4 mm wide. With no margins the writer's width and height span the whole page, and
    // the picture is scaled to them.
    pdf.setPageSize(
        QPageSize(QSizeF(image.width() * 25.4 / kPdfPixelsPerInch, image.height() * 25.4 / kPdfPixelsPerInch),
                  QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&pdf)) throw EFCreateError(Format("Cannot create file \"%s\".", {AFileName}));
    painter.drawImage(QRect(0, 0, pdf.width(), pdf.height()), image);
    // Completes the PDF in the buffer; without it the bytes saved below would lack the end of the
    // document.
    painter.end();
  } else {
    QImageWriter writer(&buffer, type == TPictureFileType::pftJpeg ? "jpeg" : "bmp");
    if (type == TPictureFileType::pftJpeg) writer.setQuality(kJpegQuality);
    // JPEG and BMP files hold no transparency: the picture on white.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
      throw EFCreateError(Format("Cannot create file \"%s\". %s", {AFileName, writer.errorString().toStdString()}));
  }
  buffer.close();
  if (!ReplaceFileContent(AFileName, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    const int error = errno;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", {AFileName, std::string(std::strerror(error))}));
  }
}

void TQtPlotPicture::SaveToPngStream(TStream& AStream) const {
  const std::vector<unsigned char> bytes = EncodePng(FCanvas.Image(), CompressionLevel());
  AStream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// --- clipboard -----------------------------------------------------------------------------------

bool TQtClipboard::IsAvailable() const { return qGuiApp != nullptr && QGuiApplication::clipboard() != nullptr; }

// Without the application there is no clipboard: texts read empty and what is put on it is dropped.
std::string TQtClipboard::GetText() {
  return IsAvailable() ? QGuiApplication::clipboard()->text().toStdString() : std::string();
}

void TQtClipboard::SetText(const std::string& AText) {
  if (IsAvailable()) QGuiApplication::clipboard()->setText(QString::fromStdString(AText));
}

// The pointer form of dynamic_cast gives null for a foreign type, so such objects fall through
// both tests. A renderer bitmap is first drawn on an image canvas, because the clipboard takes a
// QImage.
void TQtClipboard::AssignGraphic(const TObject& AGraphic) {
  if (!IsAvailable()) return;
  if (const auto* picture = dynamic_cast<const TQtPlotPicture*>(&AGraphic)) {
    QGuiApplication::clipboard()->setImage(picture->Image());
  } else if (const auto* bitmap = dynamic_cast<const TRenderBitmap*>(&AGraphic)) {
    TQtImageCanvas canvas(bitmap->Width(), bitmap->Height());
    canvas.Draw(0, 0, *bitmap);
    QGuiApplication::clipboard()->setImage(canvas.Image());
  }
}

// --- printer -------------------------------------------------------------------------------------

class TQtPagePrinter::TDeviceCanvas final : public TQtImageCanvas {
public:
  // The page size is passed in once by BeginDoc and stays fixed for the document.
  TDeviceCanvas(QPainter& APainter, int AWidth, int AHeight, int APixelsPerInch)
      : TQtImageCanvas(APainter, APixelsPerInch), FWidth(AWidth), FHeight(AHeight) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }

private:
  int FWidth = 0;
  int FHeight = 0;
};

TQtPagePrinter::TQtPagePrinter(std::string APdfFileName) : FPdfFileName(std::move(APdfFileName)) {}

// Takes over the orientation already chosen on the printer, so Orientation() agrees with it. A
// null APrinter is accepted: Printer() then makes one on demand.
TQtPagePrinter::TQtPagePrinter(std::unique_ptr<QPrinter> APrinter) : FPrinter(std::move(APrinter)) {
  if (FPrinter)
    FOrientation = FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                                  : TPrinterOrientation::poPortrait;
}

TQtPagePrinter::~TQtPagePrinter() { EndDoc(); }

// Made lazily, even by a const query such as PageWidth. A named file always means PDF; without a
// name the default printer is used, or the fallback PDF when no printer is available.
QPrinter& TQtPagePrinter::Printer() const {
  if (!FPrinter) {
    const bool toPdf = !FPdfFileName.empty() || QPrinterInfo::availablePrinters().isEmpty();
    FPrinter = std::make_unique<QPrinter>(toPdf ? QPrinter::HighResolution : QPrinter::PrinterResolution);
    if (toPdf) {
      const std::string file =
          !FPdfFileName.empty() ? FPdfFileName : IncludeTrailingPathDelimiter(GetTemporaryFolder()) + kFallbackPdfName;
      FPrinter->setOutputFormat(QPrinter::PdfFormat);
      FPrinter->setResolution(kPdfResolution);
      FPrinter->setOutputFileName(QString::fromStdString(file));
    }
    // SetOrientation only stores its value while no printer exists, so it is applied here.
    FPrinter->setPageOrientation(FOrientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
  }
  return *FPrinter;
}

void TQtPagePrinter::SetOrientation(TPrinterOrientation AValue) {
  FOrientation = AValue;
  if (FPrinter)
    FPrinter->setPageOrientation(AValue == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
}

void TQtPagePrinter::BeginDoc() {
  if (Printing()) throw Exception("Printing in progress");
  QPrinter& printer = Printer();
  // The title is read here, so a later SetTitle counts from the next BeginDoc.
  printer.setDocName(QString::fromStdString(FTitle));
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&printer)) {
    const std::string target =
        printer.outputFileName().isEmpty() ? printer.printerName().toStdString() : OutputFileName();
    throw Exception(Format("Cannot print to \"%s\"", {target}));
  }
  // Stored only once begin has succeeded: after a failure Printing() stays false and BeginDoc can
  // be called again.
  FPainter = std::move(painter);
  FCanvas = std::make_unique<TDeviceCanvas>(*FPainter, printer.width(), printer.height(), printer.logicalDpiX());
}

// The canvas goes first because it draws through the painter. A second call finds both null and
// does nothing, which the destructor relies on.
void TQtPagePrinter::EndDoc() {
  FCanvas.reset();
  if (FPainter) {
    FPainter->end();
    FPainter.reset();
  }
}

// Ignored outside a document, whereas Canvas() raises there.
void TQtPagePrinter::NewPage() {
  if (FPainter) Printer().newPage();
}

TCanvas& TQtPagePrinter::Canvas() {
  if (!FCanvas) throw Exception("Not printing");
  return *FCanvas;
}

int TQtPagePrinter::PageWidth() const { return Printer().width(); }
int TQtPagePrinter::PageHeight() const { return Printer().height(); }
int TQtPagePrinter::PixelsPerInchX() const { return Printer().logicalDpiX(); }

std::string TQtPagePrinter::OutputFileName() const { return Printer().outputFileName().toStdString(); }

// --- installation --------------------------------------------------------------------------------

namespace qt_plot_output {

std::shared_ptr<IClipboard> PreviousClipboard;
std::shared_ptr<TPagePrinter> PreviousPrinter;
// Keeps a repeated install from storing Qt's own devices as the previous ones.
bool Installed = false;

}  // namespace qt_plot_output

// The picture maker is set on every call; the clipboard and printer are exchanged only on the
// first.
void installQtPlotOutputDevices() {
  SetPlotPictureMaker([](int AWidth, int AHeight) -> std::unique_ptr<TPlotPicture> {
    return std::make_unique<TQtPlotPicture>(AWidth, AHeight);
  });
  if (Installed) return;
  Installed = true;
  PreviousClipboard = SetClipboardService(std::make_shared<TQtClipboard>());
  PreviousPrinter = SetPagePrinter(std::make_shared<TQtPagePrinter>());
}

void uninstallQtPlotOutputDevices() {
  SetPlotPictureMaker({});
  if (!Installed) return;
  Installed = false;
  // Moving hands the earlier service back and leaves the holder null, so it keeps nothing alive.
  SetClipboardService(std::move(PreviousClipboard));
  SetPagePrinter(std::move(PreviousPrinter));
}

}  // namespace qvx
