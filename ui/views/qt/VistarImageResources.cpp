#include "ui/views/qt/VistarImageResources.h"

#include "ui/views/qt/Plot.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgRenderer>
#include <QWidget>

#include <array>
#include <cstdio>

// The pictures of the resource file (a static library's resources are linked in only when asked for).
void QvxInitViewImages() { Q_INIT_RESOURCE(qvx_views_images); }

namespace qvx {

namespace vistar_image_resources {

constexpr std::array<TVistarImageListInfo, 15> kLists{{
    {"imlPhaseCalculation", 6, 16, false},
    {"SavedViewsImages", 12, 20, false},
    {"CurveMenuImages", 2, 20, false},
    {"TableMenuImagesDEV", 12, 20, false},
    {"TableMenuImages", 13, 20, false},
    {"VisualizationMenuImages", 43, 20, false},
    {"VisualizationMenuImagesDEV", 42, 20, false},
    {"ReportGenBtnImages", 3, 20, false},
    {"TreeImages", 0, 16, false},
    {"ManipulationImages", 34, 20, true},
    {"MainMenuImages", 73, 20, true},
    {"MainMenuImagesDEV", 63, 20, true},
    {"ManipulatorIcons", 14, 20, true},
    {"LockImages", 2, 16, false},
    {"ModelExplorerImages", 6, 16, false},
}};

constexpr const char* kManipulatorIconNames[14] = {
    "null",     "pan",      "rotate",   "zoomwindow", "zoomout", "windowselect", "pointselect",
    "polyline", "scanline", "distance", "nodeselect", "hint",    "ruler",        "crosssection",
};

// Where a picture comes from: one of our SVGs (":" first) or a theme icon's name.
struct TImageSource {
  TVistarImageList List;
  std::int32_t Index;
  const char* Source;
};

// The pictures of the lists beyond the manipulator icons, where one fits.
constexpr TImageSource kSources[] = {
    // The manipulators' tool buttons, by the manipulators' image indexes.
    {TVistarImageList::ManipulationImages, 0, ":/qvx/images/manipulator-02-rotate.svg"},
    {TVistarImageList::ManipulationImages, 1, ":/qvx/images/manipulator-01-pan.svg"},
    {TVistarImageList::ManipulationImages, 2, ":/qvx/images/manipulator-03-zoomwindow.svg"},
    {TVistarImageList::ManipulationImages, 9, ":/qvx/images/manipulator-09-distance.svg"},
    {TVistarImageList::ManipulationImages, 11, ":/qvx/images/manipulator-04-zoomout.svg"},
    {TVistarImageList::ManipulationImages, 12, "zoom-original"},
    // The cut drawn in a model view, and the line cut through two picked points.
    {TVistarImageList::ManipulationImages, 13, ":/qvx/images/manipulator-13-crosssection.svg"},
    {TVistarImageList::ManipulationImages, 14, ":/qvx/images/cut-points.svg"},
    {TVistarImageList::ManipulationImages, 22, "view-refresh"},
    // Picking tools: the scan line, visibility, structures (in the model and in a cut), points for curves,
    // the hint, the windows over soil and over structures, the ruler.
    {TVistarImageList::ManipulationImages, 6, ":/qvx/images/manipulator-08-scanline.svg"},
    {TVistarImageList::ManipulationImages, 7, ":/qvx/images/tool-visibility.svg"},
    {TVistarImageList::ManipulationImages, 8, ":/qvx/images/tool-structure-select.svg"},
    {TVistarImageList::ManipulationImages, 10, ":/qvx/images/manipulator-10-nodeselect.svg"},
    {TVistarImageList::ManipulationImages, 16, ":/qvx/images/manipulator-11-hint.svg"},
    {TVistarImageList::ManipulationImages, 17, ":/qvx/images/tool-structure-select-cut.svg"},
    {TVistarImageList::ManipulationImages, 19, ":/qvx/images/manipulator-05-windowselect.svg"},
    {TVistarImageList::ManipulationImages, 20, ":/qvx/images/tool-structure-window.svg"},
    {TVistarImageList::ManipulationImages, 21, ":/qvx/images/manipulator-12-ruler.svg"},
    // The center lines of structural forces: drawn, their radii edited, imported, found automatically.
    {TVistarImageList::ManipulationImages, 25, ":/qvx/images/manipulator-07-polyline.svg"},
    {TVistarImageList::ManipulationImages, 26, ":/qvx/images/tool-centerline-radii.svg"},
    {TVistarImageList::ManipulationImages, 32, ":/qvx/images/tool-centerline-import.svg"},
    {TVistarImageList::ManipulationImages, 33, ":/qvx/images/tool-centerline-automatic.svg"},
    {TVistarImageList::LockImages, 0, "object-unlocked"},
    {TVistarImageList::LockImages, 1, "object-locked"},
    {TVistarImageList::ModelExplorerImages, 0, "visibility"},
    {TVistarImageList::ModelExplorerImages, 1, "view-visible"},
    {TVistarImageList::ModelExplorerImages, 2, "view-visible"},
    {TVistarImageList::ModelExplorerImages, 3, "visibility"},
    {TVistarImageList::ModelExplorerImages, 4, "view-visible"},
    {TVistarImageList::ModelExplorerImages, 5, "view-visible"},
    {TVistarImageList::MainMenuImages, 0, "document-open"},
    {TVistarImageList::MainMenuImages, 1, "document-close"},
    {TVistarImageList::MainMenuImages, 2, "document-print"},
    {TVistarImageList::MainMenuImages, 3, "edit-copy"},
    {TVistarImageList::MainMenuImages, 4, "configure"},
    {TVistarImageList::MainMenuImages, 5, "help-about"},
    {TVistarImageList::MainMenuImages, 31, "document-export"},
    {TVistarImageList::CurveMenuImages, 0, "document-print"},
    {TVistarImageList::CurveMenuImages, 1, "edit-copy"},
    {TVistarImageList::TableMenuImages, 0, "document-print"},
    {TVistarImageList::TableMenuImages, 1, "edit-copy"},
    {TVistarImageList::VisualizationMenuImages, 0, "document-print"},
    {TVistarImageList::VisualizationMenuImages, 1, "edit-copy"},
    {TVistarImageList::VisualizationMenuImages, 2, "document-save"},
    // The cut kinds of the cross-section views: vertical, horizontal, free, 2D line, 3D line.
    {TVistarImageList::VisualizationMenuImages, 12, "view-split-left-right"},
    {TVistarImageList::VisualizationMenuImages, 17, "view-split-top-bottom"},
    {TVistarImageList::VisualizationMenuImages, 18, "draw-polygon"},
    {TVistarImageList::VisualizationMenuImages, 29, "draw-line"},
    {TVistarImageList::VisualizationMenuImages, 30, "draw-polyline"},
    // Forces on a soil body.
    {TVistarImageList::VisualizationMenuImages, 22, "draw-arrow-down"},
    // Structural forces in volume plates and in volume piles.
    {TVistarImageList::VisualizationMenuImages, 41, "office-chart-area"},
    {TVistarImageList::VisualizationMenuImages, 42, "office-chart-line"},
    // The stored-view kinds: model 3D / table / model 2D, structures 2D / 3D, cross sections 3D / 2D,
    // forces and structural forces in volumes.
    {TVistarImageList::SavedViewsImages, 0, "draw-cuboid"},
    {TVistarImageList::SavedViewsImages, 1, "table"},
    {TVistarImageList::SavedViewsImages, 2, "draw-rectangle"},
    {TVistarImageList::SavedViewsImages, 5, "draw-polyline"},
    {TVistarImageList::SavedViewsImages, 6, "shape-cuboid"},
    {TVistarImageList::SavedViewsImages, 8, "view-split-left-right"},
    {TVistarImageList::SavedViewsImages, 9, "draw-line"},
    {TVistarImageList::SavedViewsImages, 10, "draw-arrow"},
    {TVistarImageList::SavedViewsImages, 11, "office-chart-area"},
};

QString ManipulatorIconPath(std::int32_t AIndex) {
  char name[64];
  std::snprintf(name, sizeof name, ":/qvx/images/manipulator-%02d-%s.svg", AIndex, kManipulatorIconNames[AIndex]);
  return QString::fromLatin1(name);
}

const char* SourceOf(TVistarImageList AList, std::int32_t AIndex) {
  for (const TImageSource& s : kSources)
    if (s.List == AList && s.Index == AIndex) return s.Source;
  return nullptr;
}

QImage RenderSvg(const QString& APath, int ASize) {
  QSvgRenderer renderer(APath);
  if (!renderer.isValid()) return {};
  QImage image(ASize, ASize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// The key colour of the arrow's work picture: pixels left in it become transparent.
constexpr QRgb kKeyColour = qRgb(0x25, 0x7B, 0xC1);

}  // namespace vistar_image_resources

using namespace vistar_image_resources;

QCursor TScreenCursors::Cursor(std::int32_t ANumber) const {
  if (const auto it = FCursors.find(ANumber); it != FCursors.end()) return it->second;
  switch (ANumber) {
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -11: return Qt::WaitCursor;
    case -13: return Qt::ForbiddenCursor;
    case -14: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

TVistarImageResources::TVistarImageResources() { QvxInitViewImages(); }

const TVistarImageListInfo& TVistarImageResources::ListInfo(TVistarImageList AList) {
  return kLists[static_cast<std::size_t>(AList)];
}

QImage TVistarImageResources::Image(TVistarImageList AList, std::int32_t AIndex) const {
  const TVistarImageListInfo& info = ListInfo(AList);
  if (AIndex < 0 || AIndex >= info.Count) return {};
  if (AList == TVistarImageList::ManipulatorIcons) return RenderSvg(ManipulatorIconPath(AIndex), info.Size);
  const char* source = SourceOf(AList, AIndex);
  if (!source) return {};
  if (source[0] == ':') return RenderSvg(QString::fromLatin1(source), info.Size);
  const QIcon icon = QIcon::fromTheme(QString::fromLatin1(source));
  return icon.isNull() ? QImage() : icon.pixmap(info.Size, info.Size).toImage();
}

void UseProgramIconTheme() {
  if (QIcon::hasThemeIcon("document-open")) return;
  // Platforms without a desktop theme (offscreen, bare X servers) look in the system's icon folders too.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
    if (!paths.contains(folder)) paths << folder;
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName("breeze");
}

QIcon TVistarImageResources::Icon(TVistarImageList AList, std::int32_t AIndex) const {
  const TVistarImageListInfo& info = ListInfo(AList);
  if (AIndex < 0 || AIndex >= info.Count) return {};
  if (AList == TVistarImageList::ManipulatorIcons) return QIcon(ManipulatorIconPath(AIndex));
  const char* source = SourceOf(AList, AIndex);
  if (!source) return {};
  if (source[0] == ':') return QIcon(QString::fromLatin1(source));
  // The theme is settled once, at the first theme icon any window asks for.
  static const bool themed = [] {
    UseProgramIconTheme();
    return true;
  }();
  (void)themed;
  return QIcon::fromTheme(QString::fromLatin1(source));
}

QImage TVistarImageResources::ArrowImage() {
  // The arrow at 32 x 32 on the key colour, its hot spot (the tip) at the corner: a black
  // arrow with a white rim, as the desktop's arrow looks.
  QImage work(32, 32, QImage::Format_RGB32);
  work.fill(kKeyColour);
  {
    QPainter painter(&work);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}});
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
  }
  // The arrow's hot spot lies on the top-left pixel already: no shift, nothing vacated.
  constexpr int hotX = 0, hotY = 0;
  QImage shifted(32, 32, QImage::Format_RGB32);
  shifted.fill(kKeyColour);
  for (int y = hotY; y < 32; ++y)
    for (int x = hotX; x < 32; ++x) shifted.setPixel(x - hotX, y - hotY, work.pixel(x, y));
  QImage result(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = shifted.pixel(x, y);
      result.setPixel(x, y, (c & 0xFFFFFF) == (kKeyColour & 0xFFFFFF) ? qRgba(0, 0, 0, 0) : (c | 0xFF000000u));
    }
  return result;
}

QImage TVistarImageResources::ComposeCursorImage(const QImage& ABase, const QImage& AManipulator) {
  const int width = AManipulator.width() + ABase.width();
  const int height = AManipulator.height() + ABase.height();
  QImage canvas(width, height, QImage::Format_ARGB32);
  canvas.fill(qRgba(0, 0, 0, 0));
  const QImage arrow = ArrowImage();
  for (int y = 0; y < std::min(32, height); ++y)
    for (int x = 0; x < std::min(32, width); ++x) canvas.setPixel(x, y, arrow.pixel(x, y));
  // The manipulator's picture with its own alpha, below and right of the arrow's tip.
  const QImage picture = AManipulator.convertToFormat(QImage::Format_ARGB32);
  const int left = ABase.width() / 2, top = ABase.height();
  for (int y = 0; y < picture.height() && top + y < height; ++y)
    for (int x = 0; x < picture.width() && left + x < width; ++x)
      canvas.setPixel(left + x, top + y, picture.pixel(x, y));
  return canvas;
}

void TVistarImageResources::BuildManipulatorCursors() {
  const TVistarImageListInfo& info = ListInfo(TVistarImageList::ManipulatorIcons);
  const QImage base = Image(TVistarImageList::ManipulatorIcons, 0);
  FCursorCount = kFirstCursorNumber;
  for (std::int32_t i = 1; i < info.Count; ++i) {
    const QImage manipulator = Image(TVistarImageList::ManipulatorIcons, i);
    if (base.isNull() || manipulator.isNull()) continue;
    const QPixmap pixmap = QPixmap::fromImage(ComposeCursorImage(base, manipulator));
    if (pixmap.isNull()) continue;  // a failed cursor takes no number
    ++FCursorCount;
    FCursors.Set(FCursorCount, QCursor(pixmap, 0, 0));
  }
}

TVistarImageResources& GetVistarImageResources() {
  static TVistarImageResources resources;
  return resources;
}

void TQtManipulatorScreen::SetCursor(std::int16_t ACursor) {
  FCursor = ACursor;
  if (FTarget) FTarget->setCursor(GetVistarImageResources().Cursors().Cursor(ACursor));
}

bool TQtManipulatorScreen::IsShiftKeyDown() const { return KeyboardShiftState().Contains(TShiftStateItem::ssShift); }

bool TQtManipulatorScreen::IsControlKeyDown() const { return KeyboardShiftState().Contains(TShiftStateItem::ssCtrl); }

void TQtManipulatorScreen::SetTarget(QWidget* AWidget) {
  FTarget = AWidget;
  if (FTarget) FTarget->setCursor(GetVistarImageResources().Cursors().Cursor(FCursor));
}

namespace vistar_image_resources {

std::unique_ptr<TQtManipulatorScreen>& InstalledScreen() {
  static std::unique_ptr<TQtManipulatorScreen> screen;
  return screen;
}

}  // namespace vistar_image_resources

TQtManipulatorScreen& InstallQtManipulatorScreen() {
  if (!InstalledScreen()) {
    InstalledScreen() = std::make_unique<TQtManipulatorScreen>();
    SetManipulatorScreen(InstalledScreen().get());
  }
  return *InstalledScreen();
}

void UninstallQtManipulatorScreen() {
  if (!InstalledScreen()) return;
  SetManipulatorScreen(nullptr);
  InstalledScreen().reset();
}

}  // namespace qvx
