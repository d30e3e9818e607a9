// The pictures, printouts and report pictures of a view: the page composition
// and the operations of TVisualizationData built on it.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/FileDialogs.h"
#include "project/manager/QvxPlotFrame.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/LegendDrawer.h"
#include "visualization/core/MPMRendererWrapper.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotOutputDevices.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/RenderOutput.h"
#include "visualization/core/RendererAbstract.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/RulerDrawer.h"
#include "visualization/core/ScreenMetrics.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace visualization_data_output {

// Margins of the page in pixels at the screen's resolution, times the page's scale.
constexpr double kLeftRulerWidth = 70;
// PageLayout multiplies the margins by the page's scale: at a scale of 2 the left ruler takes 140
// pixels, the top ruler 80 and the legend 224.
constexpr double kTopRulerHeight = 40;
constexpr double kLegendWidth = 112;
constexpr int kPageFontSize = 8;
// The title block reaches this far above its height into the plot image.
constexpr int kTitleOverlap = 4;
// The colour count of a true-colour device.
constexpr int kTrueColorNumColors = -1;
constexpr int kPngCompressionLevel = 7;

// A picture's pixels as a bitmap the canvases stretch (32 bits a pixel).
TRenderBitmap ToRenderBitmap(const TImageCanvas& APicture) {
  TRenderBitmap bitmap(APicture.Width(), APicture.Height(), TPixelFormat::pf32bit);
  // The sizes are widened before they are multiplied, so a large picture cannot overflow int. The
  // y * width offset below relies on the pixels lying row after row without padding.
  std::vector<TColor> pixels(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()));
  APicture.ReadPixels(pixels);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.Width()) * 4);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* source = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width());
    for (int x = 0; x < bitmap.Width(); ++x) {
      // A TColor has blue in its third byte and red in its lowest, while the row wants blue first:
      // 0x00FF8040 is written as FF 80 40 FF, the last byte making the pixel opaque.
      row[4 * x] = static_cast<std::uint8_t>(source[x] >> 16);
      row[4 * x + 1] = static_cast<std::uint8_t>(source[x] >> 8);
      row[4 * x + 2] = static_cast<std::uint8_t>(source[x]);
      row[4 * x + 3] = 0xFF;
    }
    bitmap.WriteBGRARow(y, row.data(), bitmap.Width());
  }
  return bitmap;
}

// Runs AAction; a lack of memory on the way is told in an error box with AMessage.
template <class TAction>
void TellingLackOfMemory(const char* AMessage, TAction&& AAction) {
  // The flag carries the failure out of the handlers, so the box opens after the exception is
  // released and after unwinding has freed what AAction's locals held. Other exceptions pass
  // through to the caller.
  bool outOfMemory = false;
  try {
    AAction();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  } catch (const EOutOfMemory&) {
    outOfMemory = true;
  }
  if (outOfMemory) ShowErrorMessage(TranslateText(AMessage), TranslateText("Error"));
}

// Puts the printer's orientation back and ends its document however printing ends.
class TPrintJobScope {
public:
  // The orientation to restore is read here, so the scope must be built before SetOrientation is
  // called. It keeps a reference, so the printer must outlive it.
  explicit TPrintJobScope(TPagePrinter& APrinter) : FPrinter(APrinter), FOrientation(APrinter.Orientation()) {}
  // Each step has its own try block, so a failing EndDoc does not keep the orientation from being
  // put back. No exception may leave the destructor, since that would terminate the program.
  ~TPrintJobScope() {
    try {
      FPrinter.EndDoc();
    } catch (...) {}
    try {
      FPrinter.SetOrientation(FOrientation);
    } catch (...) {}
  }
  TPrintJobScope(const TPrintJobScope&) = delete;
  TPrintJobScope& operator=(const TPrintJobScope&) = delete;

private:
  TPagePrinter& FPrinter;
  TPrinterOrientation FOrientation;
};

}  // namespace visualization_data_output

using namespace visualization_data_output;

// --- the page ----------------------------------------------------------------------------------

TPlotPageLayout TVisualizationData::PageLayout(TCanvas& ACanvas, const TRect& AArea, double AScale, bool ADrawTitle,
                                               bool ADrawLegend, bool ADrawRulers) const {
  // Splits the area into ruler strips at the left and top, the legend at the right, the title
  // below and the plot image in what remains. For an area from (0, 0) to (1000, 800) at scale 2
  // with a title 50 high, the image is 1000 - 224 - 140 = 636 wide and 800 - 50 - 80 = 670 high,
  // from (140, 80) to (776, 750).
  TPlotPageLayout layout;
  layout.LeftRulerWidth = ADrawRulers ? RoundPixel(AScale * kLeftRulerWidth) : 0;
  layout.TopRulerHeight = ADrawRulers ? RoundPixel(AScale * kTopRulerHeight) : 0;
  layout.DrawLegend = ADrawLegend && FDisplayManager->CanDisplayLegend();
  layout.LegendWidth = layout.DrawLegend ? RoundPixel(AScale * kLegendWidth) : 0;
  // The font size is set before the title is measured on the same canvas, and it stays set for the
  // drawing that follows in DrawPlotPageWith.
  ACanvas.SetFontSize(kPageFontSize);
  layout.TitleHeight = ADrawTitle ? FTitleDrawer->CalculateHeight(ACanvas) : 0;
  // The area's Top is its lower edge, its Bottom the upper edge.
  const std::int32_t x = AArea.Left + layout.LeftRulerWidth, y = AArea.Bottom + layout.TopRulerHeight;
  // The result can be zero or negative: an area 300 wide at scale 2 with rulers and legend gives
  // 300 - 224 - 140 = -64. RenderPlotImage and DrawPlotPageWith test the sizes before they use
  // them.
  const std::int32_t width = (AArea.Right - AArea.Left) - layout.LegendWidth - layout.LeftRulerWidth;
  const std::int32_t height = (AArea.Top - AArea.Bottom) - layout.TitleHeight - layout.TopRulerHeight;
  layout.Image = {x, y, x + width, y + height};
  return layout;
}

// The plot image of a page: the bitmap the renderer drew and what the legend
// and the rulers read from its camera, taken before the renderer goes.
struct TPlotImage {
  // The layout, resolution, scale and ruler flag record what the image was rendered for;
  // DrawPlotPageWith compares them with the page at hand before it uses the bitmap.
  TPlotPageLayout Layout;
  std::int32_t Resolution = 0;
  double Scale = 0;
  bool Rulers = false;
  TRenderBitmap Bitmap;
  // Filled only when the layout has a legend; the ruler ranges likewise only when rulers were
  // asked for.
  TRRect ViewRect;
  std::optional<TRulerRanges> RulerRanges;
};

// Brings the plot up to date, then has DrawPlotPageWith render the image itself by passing none.
void TVisualizationData::DrawPlotPage(TCanvas& ACanvas, const TRect& AArea, std::int32_t AResolution, double AScale,
                                      bool ADrawTitle, bool ADrawLegend, bool ADrawRulers) {
  if (FVisualization) FVisualization->DrawPlot();
  DrawPlotPageWith(ACanvas, AArea, AResolution, AScale, ADrawTitle, ADrawLegend, ADrawRulers, nullptr);
}

// Renders with a temporary renderer, so the picture's size, quality, fonts and background are set
// on copies and the view on the screen keeps its own. It does not call DrawPlot: callers do that
// first, or the image shows the plot data as it was last built.
std::unique_ptr<TPlotImage> TVisualizationData::RenderPlotImage(const TPlotPageLayout& ALayout,
                                                                std::int32_t AResolution, double AScale,
                                                                bool ADrawRulers) {
  auto image = std::make_unique<TPlotImage>();
  image->Layout = ALayout;
  image->Resolution = AResolution;
  image->Scale = AScale;
  image->Rulers = ADrawRulers;
  const std::int32_t imageWidth = ALayout.ImageWidth();
  const std::int32_t imageHeight = ALayout.ImageHeight();
  TColorManager* colors = ProjectManager() ? &ProjectManager()->GetColorManager() : nullptr;

  // The plot image, at most kMaxOffscreenImageWidth wide; none for an area
  // without room (the ratio of the sizes would be undefined).
  const bool hasImageArea = imageWidth > 0 && imageHeight > 0;
  // An image wider than the limit is rendered smaller and stretched on the page. At twice the
  // limit the ratio is 0.5, which halves the bitmap's height, the font resolution and the font
  // scale alike, so text has its intended size after stretching.
  const std::int32_t bitmapWidth = hasImageArea ? std::min(imageWidth, kMaxOffscreenImageWidth) : 0;
  const double ratio = hasImageArea ? static_cast<double>(bitmapWidth) / imageWidth : 0;
  // Truncation can give 0 for a very flat image, such as a height of 1 at ratio 0.5; rendering and
  // stretching are then both skipped.
  const std::int32_t bitmapHeight = hasImageArea ? static_cast<std::int32_t>(std::trunc(ratio * imageHeight)) : 0;
  TRenderBitmap& bitmap = image->Bitmap;
  bitmap.SetSize(bitmapWidth, bitmapHeight);

  // The off-screen renderer draws the on-screen plot data with copies of the
  // on-screen settings and camera.
  std::unique_ptr<TRenderer_Abstract> renderer = CreateRendererInstance(
      kRendererClass, this, GetIs3D(), colors, FVisualization ? &FVisualization->VisualizationItems() : nullptr);
  auto renderSettings = std::make_unique<TOpenGLRenderSettings>(renderer.get());
  if (FRenderer) renderSettings->Assign(FRenderer->RenderSettings());
  // The reference is taken before ownership moves to the renderer, as for the world and the output
  // settings below; it may be used only while the renderer lives.
  TOpenGLRenderSettings& settings = *renderSettings;
  renderer->SetRenderSettings(std::move(renderSettings));
  // The plot data is handed over as a pointer and not copied, so it must stay unchanged until the
  // rendering is done.
  renderer->SetPlotData(FRenderer ? FRenderer->PlotData() : FPlotData.get());
  // The camera on the screen comes first, the view's own world second. One of the two must exist,
  // because the clone is made without a test for null.
  TPlotWorld* sourceWorld = FRenderer && FRenderer->PlotWorld() ? FRenderer->PlotWorld() : FPlotWorld;
  std::unique_ptr<TPlotWorld> clonedWorld = sourceWorld->Clone(renderer.get());
  TPlotWorld& world = *clonedWorld;
  renderer->SetPlotWorld(std::move(clonedWorld));
  auto outputSettings = std::make_unique<TPlotOutputSettings>(renderer.get());
  if (FPlotOutputSettings) outputSettings->Assign(*FPlotOutputSettings);
  TPlotOutputSettings& output = *outputSettings;
  renderer->SetPlotOutputSettings(std::move(outputSettings));

  // Material points: a copy of the on-screen library renderer, its points scaled
  // from the screen's width to the picture's. It goes after the renderer.
  std::unique_ptr<TMPMRendererWrapper> mpmRenderer;
  if (FDataModel && FDataModel->IsMPM() && FRenderer && FRenderer->MPMRenderer()) {
    mpmRenderer = FRenderer->MPMRenderer()->Clone();
    const std::int32_t monitorWidth = GetScreenMetrics().PrimaryMonitorWidth;
    // A bitmap 3840 wide on a monitor 1920 wide doubles the point size, which keeps the points in
    // proportion to the picture. The test keeps an unknown monitor width of 0 from being a
    // divisor.
    if (monitorWidth >= 1) mpmRenderer->ScalePointSize(static_cast<double>(bitmapWidth) / monitorWidth);
    renderer->SetMPMRenderer(mpmRenderer.get());
  }

  // These follow the Assign and Clone calls above, which would otherwise overwrite them with the
  // values of the screen.
  world.SetDrawingWidth(bitmapWidth);
  world.SetDrawingHeight(bitmapHeight);
  settings.SetQuality(TRenderQuality::rqBetter);
  settings.SetFontResolution(static_cast<std::int32_t>(std::trunc(ratio * AResolution)));
  settings.SetFontScale(AScale * ratio);
  output.SetBackgroundColorIndex(clPrintBackground);
  if (bitmapWidth > 0 && bitmapHeight > 0) {
    // The bitmap is the render target just for this call; it is detached again because it leaves
    // with the image while the renderer is destroyed here.
    renderer->SetOutputObject(&bitmap);
    renderer->Render();
    renderer->SetOutputObject(nullptr);
  }

  // The aspect is taken from the size on the page and not from the bitmap, whose height was
  // truncated. Without an image area it is 1, which avoids a division by zero.
  const double aspect = hasImageArea ? static_cast<double>(imageWidth) / imageHeight : 1;
  // The camera belongs to the renderer, so the legend's view rectangle and the ruler ranges have
  // to be read before the reset below.
  if (ALayout.DrawLegend) image->ViewRect = world.GetViewRect(aspect);
  if (ADrawRulers) image->RulerRanges = RulerRanges(world, aspect);
  // The renderer points at the material point renderer and must go first. Left to the end of the
  // scope, the two would be destroyed in reverse order of declaration, the material point renderer
  // before its user.
  renderer.reset();
  mpmRenderer.reset();
  return image;
}

// Draws title, legend, rulers and plot image into the area, using AImage if it was rendered for
// exactly this page. It owns the image, so the bitmap is freed on return.
void TVisualizationData::DrawPlotPageWith(TCanvas& ACanvas, const TRect& AArea, std::int32_t AResolution, double AScale,
                                          bool ADrawTitle, bool ADrawLegend, bool ADrawRulers,
                                          std::unique_ptr<TPlotImage> AImage) {
  const TPlotPageLayout layout = PageLayout(ACanvas, AArea, AScale, ADrawTitle, ADrawLegend, ADrawRulers);
  const std::int32_t leftRulerWidth = layout.LeftRulerWidth, topRulerHeight = layout.TopRulerHeight;
  const bool drawLegend = layout.DrawLegend;
  const std::int32_t legendWidth = layout.LegendWidth, titleHeight = layout.TitleHeight;

  // The area's Top is its lower edge, its Bottom the upper edge.
  const std::int32_t left = AArea.Left, right = AArea.Right, lower = AArea.Top, upper = AArea.Bottom;
  const std::int32_t imageWidth = layout.ImageWidth();
  const std::int32_t imageHeight = layout.ImageHeight();
  ACanvas.SetFontStyle({});
  TColorManager* colors = ProjectManager() ? &ProjectManager()->GetColorManager() : nullptr;
  if (colors) ACanvas.SetBrushColor(colors->GetColor(clPrintBackground));

  // The scales are compared exactly, which works because PlotToGraphicImageFirst passes the same
  // value to the rendering and to the drawing.
  const bool fits = AImage && AImage->Layout == layout && AImage->Resolution == AResolution &&
                    AImage->Scale == AScale && AImage->Rulers == ADrawRulers;
  // An image made for another layout would be stretched out of proportion and its ranges would not
  // match, so it is dropped and rendered anew. A null image takes the same path.
  if (!fits) AImage = RenderPlotImage(layout, AResolution, AScale, ADrawRulers);
  const TRenderBitmap& bitmap = AImage->Bitmap;

  // The title runs below the image from the area's left edge, under the left ruler, up to the
  // legend's column.
  if (ADrawTitle)
    FTitleDrawer->DrawToPrinter(ACanvas, {left, lower - titleHeight + kTitleOverlap, right - legendWidth, lower});

  if (drawLegend) {
    // The view rectangle was stored by RenderPlotImage, since the camera it came from no longer
    // exists here.
    const TRRect& view = AImage->ViewRect;
    FLegendDrawer->SetLengthScaleParameters((lower - upper - titleHeight) / (view.Bottom - view.Top),
                                            FDisplayManager->GetScaleGroup(), &FDisplayManager->ScaleFactors());
    FLegendDrawer->DrawToCanvas(ACanvas, {right - legendWidth, upper, right, lower - titleHeight}, false);
  }
  if (ADrawRulers) {
    // Without ranges the ruler strips stay empty, but the layout has still kept their room free.
    if (const std::optional<TRulerRanges>& ranges = AImage->RulerRanges) {
      // One drawer serves both directions, so its parameters are set again before each drawing.
      // Each ruler's rectangle has the same extent as the image along its axis, which lines its
      // ends up with the image's edges.
      FRulerDrawer->SetParameters(TDir::rHorz, ranges->HorizontalMin, ranges->HorizontalMax);
      FRulerDrawer->DrawToCanvas(
          ACanvas, {left + leftRulerWidth, upper, left + leftRulerWidth + imageWidth, upper + topRulerHeight});
      FRulerDrawer->SetParameters(TDir::rVert, ranges->VerticalMin, ranges->VerticalMax);
      FRulerDrawer->DrawToCanvas(ACanvas, {left, upper + topRulerHeight, left + leftRulerWidth, lower - titleHeight});
    }
  }

  // Below the minimum size the image is left out, while title, legend and rulers are still drawn.
  // The height test covers a bitmap whose height was truncated to 0.
  if (imageWidth >= kMinPlotImageSize && imageHeight >= kMinPlotImageSize && bitmap.Height() > 0) {
    const std::int32_t x = left + leftRulerWidth, y = upper + topRulerHeight;
    // The stretch brings a bitmap that was reduced to the width limit back to the full size on the
    // page. It comes last, so it covers whatever else was drawn inside its rectangle.
    ACanvas.StretchDraw({x, y, x + imageWidth, y + imageHeight}, bitmap);
  }
}

std::optional<TRulerRanges> TVisualizationData::RulerRanges(const TPlotWorld& AWorld, double AAspect) const {
  // The ranges are the edges of the whole view, so they hold for a ruler as long as the image. A
  // value is returned in every case here, though the caller also copes with none.
  const TRRect view = AWorld.GetViewRect(AAspect);
  return TRulerRanges{view.Left, view.Right, view.Top, view.Bottom};
}

TRect TVisualizationData::PageArea(TCanvas* ACanvas, std::int32_t AWidth, std::int32_t AHeight,
                                   std::int32_t AResolution, const TPrintRecord& APrintRecord) {
  // A project without a plot frame of its own gets the plain one (margins only).
  TQvxPlotFrame plainFrame("", "", "", "", "", 0, 0, 0, 0, 0);
  // The plain frame is a local object that stands in when there is no project or the project has
  // no frame; it is not kept after the call.
  TQvxPlotFrame* frame = ProjectManager() ? ProjectManager()->GetPlotFrame() : nullptr;
  if (!frame) frame = &plainFrame;
  // The parameters are set on each call because the project's frame is reused for pages of other
  // sizes and resolutions, and they must be in place before DrawFrame. Height comes before width
  // in this call. PlotPageLayout passes a null canvas to get the area without drawing.
  frame->SetPlotFrameParameters(APrintRecord.ProjectDescription, APrintRecord.PrintProjectDirectory, Now(), AResolution,
                                AHeight, AWidth, kTrueColorNumColors, ACanvas);
  frame->SetDoDrawCompanyLogo(APrintRecord.PrintCompanyLogo);
  return frame->DrawFrame(APrintRecord.PrintFrame ? TFrameType::ftPlotFrame : TFrameType::ftDefaultPlotFrame);
}

void TVisualizationData::ComposePage(TCanvas& ACanvas, std::int32_t AWidth, std::int32_t AHeight,
                                     std::int32_t AResolution, double AScale, const TPrintRecord& APrintRecord) {
  // The frame is drawn first, because the area it leaves free is what the plot page is laid out
  // in.
  const TRect area = PageArea(&ACanvas, AWidth, AHeight, AResolution, APrintRecord);
  DrawPlotPage(ACanvas, area, AResolution, AScale, APrintRecord.PrintTitle, APrintRecord.PrintLegend,
               APrintRecord.PrintRulers);
}

// Predicts the layout that DrawPlotPageWith will compute for a page of this size, so the plot
// image can be rendered before the page exists. Both must measure with the same resolution, scale
// and print record, or the image will not fit.
TPlotPageLayout TVisualizationData::PlotPageLayout(const TPrintRecord& APrintRecord, std::int32_t AWidth,
                                                   std::int32_t AHeight) {
  // Text is measured on a canvas of the page's resolution; its size plays no part.
  const std::unique_ptr<TPlotPicture> probe = CreatePlotPicture(1, 1);
  TCanvas& canvas = probe->Canvas();
  canvas.SetFontPixelsPerInch(APrintRecord.FontScaling);
  // The scale is the page's resolution against the screen's: 192 on a screen of 96 gives 2.
  const double scale = static_cast<double>(APrintRecord.FontScaling) / GetScreenMetrics().PixelsPerInch;
  const TRect area = PageArea(nullptr, AWidth, AHeight, APrintRecord.FontScaling, APrintRecord);
  return PageLayout(canvas, area, scale, APrintRecord.PrintTitle, APrintRecord.PrintLegend, APrintRecord.PrintRulers);
}

void TVisualizationData::PreparePicture(TCanvas& ACanvas, std::int32_t AWidth, std::int32_t AHeight,
                                        const TPrintRecord& APrintRecord) {
  // The resolution must be set before the page is composed, since the title's height is measured
  // on this canvas and decides the room left for the image.
  ACanvas.SetFontPixelsPerInch(APrintRecord.FontScaling);
  const double scale = static_cast<double>(APrintRecord.FontScaling) / GetScreenMetrics().PixelsPerInch;
  ComposePage(ACanvas, AWidth, AHeight, APrintRecord.FontScaling, scale, APrintRecord);
}

// --- pictures ----------------------------------------------------------------------------------

std::unique_ptr<TPlotPicture> TVisualizationData::PlotToBitmap(std::int32_t AWidth, std::int32_t AHeight,
                                                               const TPrintRecord& APrintRecord) {
  std::unique_ptr<TPlotPicture> picture = CreatePlotPicture(AWidth, AHeight);
  // The sizes are read back from the picture, so the page is composed for the pixels it really
  // has.
  PreparePicture(picture->Canvas(), picture->Width(), picture->Height(), APrintRecord);
  return picture;
}

std::unique_ptr<TPlotPicture> TVisualizationData::PlotToGraphic(const TPrintRecord& APrintRecord, std::int32_t AWidth,
                                                                std::int32_t AHeight) {
  return PlotToBitmap(AWidth, AHeight, APrintRecord);
}

std::unique_ptr<TPlotPicture> TVisualizationData::PlotToGraphicImageFirst(const TPrintRecord& APrintRecord,
                                                                          std::int32_t AWidth, std::int32_t AHeight) {
  // The plot image is rendered before the page is made: the renderer's frame
  // buffers are gone by the time the page's pixels are allocated, so the two
  // never add up. The page's area is measured first without drawing.
  if (FVisualization) FVisualization->DrawPlot();
  const double scale = static_cast<double>(APrintRecord.FontScaling) / GetScreenMetrics().PixelsPerInch;
  // The asked size is used here, as there is no picture yet. If the picture created below had
  // another size, the layouts would differ and DrawPlotPageWith would render a second time.
  std::unique_ptr<TPlotImage> image = RenderPlotImage(PlotPageLayout(APrintRecord, AWidth, AHeight),
                                                      APrintRecord.FontScaling, scale, APrintRecord.PrintRulers);
  std::unique_ptr<TPlotPicture> picture = CreatePlotPicture(AWidth, AHeight);
  TCanvas& canvas = picture->Canvas();
  canvas.SetFontPixelsPerInch(APrintRecord.FontScaling);
  // This time the frame is really drawn; the earlier measurement had no canvas.
  const TRect area = PageArea(&canvas, picture->Width(), picture->Height(), APrintRecord.FontScaling, APrintRecord);
  DrawPlotPageWith(canvas, area, APrintRecord.FontScaling, scale, APrintRecord.PrintTitle, APrintRecord.PrintLegend,
                   APrintRecord.PrintRulers, std::move(image));
  return picture;
}

// Failures reach the user in different ways: export and clipboard show their own error boxes,
// while printing without a printer throws to the caller.
void TVisualizationData::PrintDisplay(TCopyDestination ADestination, const TPrintRecord& APrintRecord) {
  switch (ADestination) {
    case TCopyDestination::cdPrinter: PrintToPrinter(APrintRecord); break;
    case TCopyDestination::cdClipBoard: CopyToClipboard(APrintRecord); break;
    // Metafiles do not exist on this platform; the plot page is a picture, so its file stands in for them.
    case TCopyDestination::cdExport:
    case TCopyDestination::cdWMFFile:
    case TCopyDestination::cdEMFFile: ExportImageToFile(APrintRecord); break;
  }
}

std::string TVisualizationData::AskImageFileName() {
  TSaveFileRequest request;
  // An owner of 0 is passed when there is no main window.
  request.Owner = GetPromptService()->MainFormWindow().value_or(0);
  // The description as the user reads it: no formatting codes (a subscript's underscore, an escape) in the name.
  request.FileName = FormattedTextToFileName(GetDescription()) + ".PNG";
  request.Title = TranslateText("Export image");
  // PNG first, as ever; the other picture types the plot page can be written in beside it.
  request.Filter = TranslateText("Image files (*.PNG)|*.PNG") + "|" +
                   TranslateText("JPEG images (*.JPG)|*.JPG;*.JPEG") + "|" + TranslateText("Bitmaps (*.BMP)|*.BMP") +
                   "|" + TranslateText("PDF documents (*.PDF)|*.PDF");
  request.DefaultExtension = "PNG";
  request.FolderMustExist = true;
  return AskSaveFileName(request);
}

void TVisualizationData::ExportImageToFile(const TPrintRecord& APrintRecord) {
  try {
    // The name is asked before anything is rendered, so an empty answer ends the export without
    // the cost of a picture.
    const std::string fileName = AskImageFileName();
    if (fileName.empty()) return;
    // A name of no picture type is a PNG file, as the dialog's first type proposes.
    const std::string target = PictureFileTypeOf(fileName) == TPictureFileType::pftNone ? fileName + ".PNG" : fileName;
    std::unique_ptr<TPlotPicture> picture = PlotToGraphic(APrintRecord, kPictureWidth, kPictureHeight);
    // The level must be set before saving, as it is stored in the picture and not passed to the
    // save call.
    picture->SetCompressionLevel(kPngCompressionLevel);
    picture->SaveToImageFile(target);
  } catch (const std::exception& E) {
    // The user learns why: the file's own error (a folder without rights, a full disk) after the message.
    ShowErrorMessage(TranslateText("Problem exporting image.") + "\n" + E.what(), TranslateText("Error"));
  } catch (...) {
    ShowErrorMessage(TranslateText("Problem exporting image."), TranslateText("Error"));
  }
}

void TVisualizationData::CopyToClipboard(const TPrintRecord& APrintRecord) {
  try {
    // Lack of memory is caught inside the outer try block. std::bad_alloc is also a
    // std::exception, so otherwise it would be told as a clipboard error.
    TellingLackOfMemory("Not enough memory for copying the image to the clipboard.", [&] {
      std::unique_ptr<TPlotPicture> picture = CreatePlotPicture(kPictureWidth, kPictureHeight);
      PreparePicture(picture->Canvas(), picture->Width(), picture->Height(), APrintRecord);
      SetClipboardWithAssign(*picture);
    });
  } catch (const std::exception& E) {
    // The clipboard has no owning window here; the text is the error's own.
    const std::int64_t self = static_cast<std::int64_t>(GetPromptService()->ApplicationWindow());
    ShowErrorMessage(Format("Clipboard OSError %s Owner %x Self %x", {std::string(E.what()), std::int64_t{0}, self}),
                     TranslateText("Error"));
  }
}

// --- printing ----------------------------------------------------------------------------------

void TVisualizationData::PrintToPrinter(const TPrintRecord& APrintRecord) {
  // The shared pointer is held until the method ends, which keeps the printer alive for the job
  // scope that refers to it.
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  if (!printer) throw Exception(TranslateText("No printer is installed."));
  // Built outside TellingLackOfMemory, so a memory message is shown first and the document is
  // ended afterwards, when the method returns or throws.
  TPrintJobScope job(*printer);
  TellingLackOfMemory("Not enough memory for printing please try again using a lower resolution.", [&] {
    // The orientation comes before BeginDoc and before the page sizes are read, so that the page
    // is composed with landscape sizes.
    printer->SetOrientation(TPrinterOrientation::poLandscape);
    printer->SetTitle(ProjectManager() ? ProjectManager()->GetCurrentProjectDescription() : std::string());
    printer->BeginDoc();
    // Material points go to the printer as one finished picture; other models are composed
    // directly on the printer's canvas at its own resolution.
    if (FDataModel && FDataModel->IsMPM()) {
      PrintAsBitmap(APrintRecord);
    } else {
      const std::int32_t resolution = printer->PixelsPerInchX();
      // With a default of 96, a printer of 600 pixels per inch gives 6.25, which makes the legend
      // 700 pixels wide. The horizontal resolution serves both directions.
      const double scale = resolution / static_cast<double>(TCanvas::kDefaultPixelsPerInch);
      ComposePage(printer->Canvas(), printer->PageWidth(), printer->PageHeight(), resolution, scale, APrintRecord);
    }
  });
}

void TVisualizationData::PrintAsBitmap(const TPrintRecord& APrintRecord) {
  const std::shared_ptr<TPagePrinter> printer = GetPagePrinter();
  // A page without width or height would make the ratio below divide by zero.
  if (!printer || printer->PageWidth() == 0 || printer->PageHeight() == 0) return;
  const double pageWidth = printer->PageWidth(), pageHeight = printer->PageHeight();
  // The picture gets the page's proportions: for a page of 7000 by 5000 and a picture width of
  // 2800, the height is 2800 / 1.4 = 2000.
  const auto height = static_cast<std::int32_t>(std::trunc(kPictureWidth / (pageWidth / pageHeight)));
  std::unique_ptr<TPlotPicture> picture = PlotToBitmap(kPictureWidth, height, APrintRecord);
  if (picture->Width() == 0) return;
  // One factor is used for both directions, so the picture is not distorted: 7000 / 2800 = 2.5
  // stretches 2800 by 2000 to the full 7000 by 5000.
  const double f = pageWidth / picture->Width();
  printer->Canvas().StretchDraw({0, 0, static_cast<std::int32_t>(std::trunc(picture->Width() * f)),
                                 static_cast<std::int32_t>(std::trunc(picture->Height() * f))},
                                ToRenderBitmap(picture->Canvas()));
}

// --- reports -----------------------------------------------------------------------------------

void TVisualizationData::AddImageToReport(TReportResultData& AReportResultData, const std::string& AChapterNr,
                                          const std::string& ACustomDescription) {
  Initialize();
  if (FVisualization) FVisualization->DrawPlot();
  TPrintRecord record;
  // The report has its own page, so the picture carries just the title and, where the view has
  // one, the legend.
  record.PrintFrame = false;
  record.PrintProjectDirectory = false;
  record.PrintTitle = true;
  record.PrintLegend = FDisplayManager->CanDisplayLegend();
  record.PrintRulers = false;
  record.PrintCompanyLogo = false;
  record.FontScaling = kReportFontScaling;
  record.ProjectDescription = ProjectManager() ? ProjectManager()->GetCurrentProjectDescription() : std::string();
  const std::unique_ptr<TPlotPicture> picture = PlotToGraphic(record, kPictureWidth, kPictureHeight);
  const std::string name =
      Format("%s %s", {AChapterNr, ACustomDescription.empty() ? GetDescription() : ACustomDescription});
  // The directory and the name are joined without a separator, so the working directory must end
  // with one. Chapter "3.2" with the description "Settlement" gives the name "3.2 Settlement".
  const std::string fileName = AReportResultData.WorkingDirectory() + ToValidFileName(name + ".PNG");
  // If the file may not be written, the picture is not saved, but the entry below is added with
  // the same file name.
  if (AReportResultData.CanWriteFile(fileName)) picture->SaveToPngFile(fileName);
  AReportResultData.Add(AChapterNr, FormattedTextToReportText(name), fileName);
}

}  // namespace qvx
