/*
 * Draws three labelled axis arrows in a small square viewport over the finished 3D view.
 * RenderNormal saves both matrices, narrows the viewport, lets SetupAxisCamera aim a separate
 * camera along the main viewing direction, and then draws arrows and letters. A local guard object
 * puts the matrices and the viewport back when the method is left.
 */
#include "visualization/rendering/records/PlotRecModelAxis3DRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>

#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"

namespace qvx {

namespace plot_rec_model_axis_renderer {

// The triad's square is this many pixels at 96 pixels per inch.
constexpr double kTriadPixels = 150;
constexpr double kReferenceResolution = 96;
// An axis runs to 10; its shaft to 0.8 of that, its head from 0.75; the letters stand at 12.
constexpr double kTip = 10;
// With the tip at 10 the shaft ends at 8 and the head starts at 7.5, so they overlap by 0.5 and no
// gap shows between them.
constexpr double kShaftEnd = 0.8;
constexpr double kHeadStart = 0.75;
constexpr double kShaftRadius = 0.175;
constexpr double kHeadRadius = 0.7;
constexpr double kLetterAt = 12;
constexpr double kLetterSize = 3;
constexpr std::uint8_t kFlatEnds = 1;
// The triad's camera: 50 from the origin, a 35 degree view between 30 and 70.
constexpr double kEyeDistance = 50;
// At distance 50 a 35 degree view reaches about 15.8 to either side of the origin, so letters
// centred at 12 fit in the square whichever way the axes point.
constexpr double kFieldOfView = 35;
constexpr double kNear = 30;
constexpr double kFar = 70;
constexpr const char* kLetterFont = "Tahoma";
constexpr std::int32_t kCentred = 2;
// The axis and pen colours where the renderer has no colour manager: the defaults of their slots.
constexpr std::array<TColor, 3> kDefaultAxisColors{0x0000FF, 0x008000, 0xFF0000};
constexpr TColor kDefaultPenColor = 0x000000;

}  // namespace plot_rec_model_axis_renderer

std::int32_t TPlotRecModelAxis3DRenderer1::TriadSize(std::int32_t AFontResolution) {
  using namespace plot_rec_model_axis_renderer;
  // nearbyint rounds halves to even in the default rounding mode: 96 gives 150, 120 gives 187.5
  // and so 188, 72 gives 112.5 and so 112.
  return static_cast<std::int32_t>(std::nearbyint(AFontResolution * kTriadPixels / kReferenceResolution));
}

void TPlotRecModelAxis3DRenderer1::SetupAxisCamera() {
  using namespace plot_rec_model_axis_renderer;
  // Relies on RenderNormal having checked the plot world and a height of at least 1, which is the
  // divisor below.
  const TPlotWorld& world = *Renderer().PlotWorld();
  const double aspect = static_cast<double>(world.DrawingWidth()) / world.DrawingHeight();
  const TQvxPointRec d = (world.CamPosition() - world.LookAtPoint(aspect)).Normalized();
  const TQvxPointRec eye = TQvxPointRec::MultiplyBy(d, kEyeDistance);
  const TQvxPointRec up = world.VUV();
  // Multiplies onto the current matrix, so the caller must have selected and reset the projection
  // matrix. The aspect is 1 because the viewport is square, whatever the shape of the drawing.
  gluPerspective(kFieldOfView, 1, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(eye.X, eye.Y, eye.Z, 0, 0, 0, up.X, up.Y, up.Z);
}

void TPlotRecModelAxis3DRenderer1::RenderNormal() {
  using namespace plot_rec_model_axis_renderer;
  const TPlotWorld* world = Renderer().PlotWorld();
  if (world == nullptr || world->DrawingWidth() < 1 || world->DrawingHeight() < 1) return;
  const std::int32_t width = world->DrawingWidth(), height = world->DrawingHeight();
  const std::int32_t size =
      TriadSize(OpenGLRenderSettings() != nullptr ? OpenGLRenderSettings()->FontResolution()
                                                  : static_cast<std::int32_t>(kReferenceResolution));

  // Projection, viewport and model-view matrix back as they were on every way out.
  struct TRestore {
    std::int32_t Width, Height;
    ~TRestore() {
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glViewport(0, 0, Width, Height);
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
    }
  };
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // Made after both pushes, so that its two pops always find their match.
  const TRestore restore{width, height};
  glViewport(width - size, 0, size, size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  SetupAxisCamera();
  // Without a depth test the order of drawing decides what covers what: z lies over y and y over
  // x, and the letters come last.
  OpenGLRuntimeSettings().SetDepthTest(false);

  const TColorManager* colors = ColorManager();
  const std::array<int, 3> slots{clAxes1, clAxes2, clAxes3};
  const std::array<TQvxPointRec, 3> axes{TQvxPointRec::UnitX(), TQvxPointRec::UnitY(), TQvxPointRec::UnitZ()};
  for (std::size_t k = 0; k < axes.size(); ++k) {
    SetGLColor(colors != nullptr ? colors->GetColor(slots[k]) : kDefaultAxisColors[k]);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const TQvxPointRec tip = TQvxPointRec::MultiplyBy(axes[k], kTip);
    DrawCylinder({}, TQvxPointRec::MultiplyBy(tip, kShaftEnd), kShaftRadius, kFlatEnds);
    // The second radius of 0 makes the cylinder a cone that ends in the tip.
    DrawCylinder(TQvxPointRec::MultiplyBy(tip, kHeadStart), tip, kHeadRadius, 0, kFlatEnds);
  }
  OpenGLRuntimeSettings().SetBlend(true);
  const TColor pen = colors != nullptr ? colors->GetColor(clPenColor) : kDefaultPenColor;
  const std::array<const char*, 3> letters{"Z", "Y", "X"};
  const std::array<TQvxPointRec, 3> at{TQvxPointRec(0, 0, kLetterAt), TQvxPointRec(0, kLetterAt, 0),
                                       TQvxPointRec(kLetterAt, 0, 0)};
  for (std::size_t k = 0; k < letters.size(); ++k)
    DrawHighResLabelText(at[k], letters[k], kCentred, kCentred, 0, kLetterFont, kLetterSize, TFontStyles{}, pen);
}

}  // namespace qvx
