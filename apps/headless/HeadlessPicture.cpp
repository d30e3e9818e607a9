#include "apps/headless/HeadlessPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/FileHelpers.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/AsciiText.h"
#include "runtime/Streams.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/OpenGLSupport.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/scene/ObservablePlot.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

namespace headless_picture {

// Qt keeps the arguments it is given for the life of the application.
int GuiArgumentCount = 1;
char GuiProgramName[] = "ResultViewer3D";
char* GuiArguments[] = {GuiProgramName, nullptr};

// Qt's messages on the error output, but for its note that the user's runtime
// folder is not set (services run without one; pictures need none).
void ForwardQtMessage(QtMsgType AType, const QMessageLogContext&, const QString& AMessage) {
  if (AType == QtDebugMsg || AType == QtInfoMsg) return;
  if (AType == QtWarningMsg && AMessage.startsWith(QStringLiteral("QStandardPaths:"))) return;
  std::fprintf(stderr, "%s\n", AMessage.toLocal8Bit().constData());
}

constexpr int kJpegQuality = 90;

bool IsJpegFileName(const std::string& AFileName) {
  return EndsTextAscii(".jpg", AFileName) || EndsTextAscii(".jpeg", AFileName);
}

}  // namespace headless_picture

using namespace headless_picture;

THeadlessGui::THeadlessGui() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(ForwardQtMessage);
  FApplication = std::make_unique<QGuiApplication>(GuiArgumentCount, GuiArguments);
  // Qt takes the user's locale for the C library; our number texts never depend on it, other libraries may.
  std::setlocale(LC_NUMERIC, "C");
}

THeadlessGui::~THeadlessGui() {
  FApplication.reset();
  qInstallMessageHandler(nullptr);
}

THeadlessPlotPicture::THeadlessPlotPicture(TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight)
    : FManager(AManager), FWidth(AWidth), FHeight(AHeight) {
  CheckPictureDriver();
  if (!ReportInfoManager().NamedItem(TNamedReportItem::nriTotalDisplacements))
    throw EHeadlessPicture("The report catalogue has no item \"Total displacements\".");
  FProject = std::make_unique<TVistarVisualizationProject>(AManager);
}

THeadlessPlotPicture::~THeadlessPlotPicture() {
  // The plot goes with the project manager's list before its view.
  if (FView) FManager.RemovePlotFromVisualizationData(FView.get());
  FView.reset();
  FProject.reset();
}

void THeadlessPlotPicture::AttachView(std::unique_ptr<TVisualizationData> AView, TPlotType APlotType) {
  FView = std::move(AView);
  FManager.AddPlotFromVisualizationData(FView.get());
  FPlot = dynamic_cast<TObservablePlot*>(FManager.GetPlotFromVisualizationData(FView.get()));
  if (!FPlot) throw EHeadlessPicture("The project manager made no plot for the view.");
  FPlot->SetPlotType(APlotType);
  FPlot->SetDrawFrame(false);
}

void THeadlessPlotPicture::FitToPage() {
  FView->Visualization()->DrawPlot();
  // What the scene's making freed goes back to the system before the picture's frame buffers are made.
  ::malloc_trim(0);
  FLayout = FView->PlotPageLayout(FPlot->FillPrintRecord(FHeight), FWidth, FHeight);
  FView->PlotWorld()->SetDrawingWidth(FLayout.ImageWidth());
  FView->PlotWorld()->SetDrawingHeight(FLayout.ImageHeight());
  FPlot->ResetZoom();
}

void THeadlessPlotPicture::WriteToStream(TStream& AStream) {
  if (!FPlot->ExportImageToStream(FWidth, FHeight, AStream))
    throw EHeadlessPicture("The project could not be shown at the step of the picture.");
}

void THeadlessPlotPicture::WriteToFile(const std::string& AFileName) {
  WritePlotPicture(*FPlot, AFileName, FWidth, FHeight);
}

THeadlessPicture::THeadlessPicture(TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight)
    : THeadlessPlotPicture(AManager, AWidth, AHeight) {
  const TReportInformation* displayType = ReportInfoManager().NamedItem(TNamedReportItem::nriTotalDisplacements);
  std::unique_ptr<TVisualizationDataModel> view =
      TVisualizationData::Create<TVisualizationDataModel>(Project(), nullptr, displayType);
  // The plot offers the plot types of the view's display type.
  view->DisplayManager()->SetPlotTypes();
  AttachView(std::move(view), TPlotType::ptShadings);
  // Shown once, as the view's window shows it: the scene and its legend range are made.
  ViewData().Initialize();
  FitToPage();
}

TVisualizationDataModel& THeadlessPicture::View() const { return static_cast<TVisualizationDataModel&>(ViewData()); }

void WritePlotPicture(TObservablePlot& APlot, const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight) {
  CheckPictureFileType(AFileName);
  CheckPictureFolder(AFileName);
  if (!IsJpegFileName(AFileName)) {
    // Drawn whole before the file is touched: a failed drawing leaves none.
    if (!APlot.ExportImage(AFileName, AWidth, AHeight))
      throw EHeadlessPicture(Format("The picture could not be written to %s", {AFileName}));
    return;
  }
  TMemoryStream png;
  if (!APlot.ExportImageToStream(AWidth, AHeight, png))
    throw EHeadlessPicture("The project could not be shown at the step of the picture.");
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(png.Memory()), static_cast<int>(png.Size()), "PNG"))
    throw EHeadlessPicture("The picture could not be made.");
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", kJpegQuality))
    throw EHeadlessPicture("Qt's JPEG writer is missing or failed (its image-format plugin qjpeg).");
  if (!ReplaceFileContent(AFileName, std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size()))))
    throw EHeadlessPicture(Format("The picture could not be written to %s", {AFileName}));
}

std::string DefaultPictureFileName(const TVistarProjectManager& AManager) {
  const std::string name = TextToFileName(ExtractFileNamePart(AManager.ProjectFileName()));
  return ChangeFileExtPart(name.empty() ? std::string("picture") : name, ".png");
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

void CheckPictureFolder(const std::string& AFileName) {
  const std::filesystem::path path(AFileName);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw EHeadlessPicture(Format("The folder of the picture does not exist: %s", {folder.string()}));
}

void CheckPictureFileType(const std::string& AFileName) {
  if (IsJpegFileName(AFileName) || EndsTextAscii(".png", AFileName)) return;
  throw EHeadlessPicture(
      Format("Pictures are written as PNG or JPEG: name a file ending in .png, .jpg or .jpeg, not %s", {AFileName}));
}

void CheckPictureDriver() {
  const TGLDriverFacts& facts = GetOpenGLSupport().Facts();
  if (facts.ContextCreated) return;
  // EGL loads the drivers its vendor files name; a file named in the environment is the first suspect.
  const char* vendors = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  const std::string driver =
      vendors && *vendors ? Format("the EGL driver of %s (__EGL_VENDOR_LIBRARY_FILENAMES)", {std::string(vendors)})
                          : std::string("the system's EGL driver");
  throw EHeadlessPicture(
      Format("No usable OpenGL driver for the picture: %s gives no context (%s).", {driver, facts.Error}));
}

}  // namespace qvx
