// The common base of every OpenGL record renderer. It draws nothing itself;
// it gives the record-renderer families what they all need of the driving
// OpenGL renderer (settings, the shared GL state cache, the colour manager,
// quadric precision, symbol and screen factors, 2D or 3D), hands out pick
// colours for the selection pass from the renderer's shared colour list,
// applies a record's blending and depth flags, checks for GL errors with the
// caller's name, and offers immediate-mode drawing helpers: lines, polygons,
// flat triangles, spheres, tubes with caps, pen-style stippling, bitmap text
// at the projection of a world point, high-resolution text as a textured quad
// and the build of a GLSL program.
//
//   class TMyRenderer : public TPlotRecOpenGlRenderer {
//     void RenderSelect(bool FirstTime) override {
//       for (int i = 0; i < PlotRecList().Count(); ++i) {
//         SetPickColor(FirstTime, PlotRecList()[i], i);   // colour i of this renderer's records
//         ...draw record i...
//       }
//       CheckGLError("DrawMyRecords");
//     }
//   };
//
// Texts are rasterised on an image canvas (CreateImageCanvas, Canvas.h),
// white on black, so that the coverage of every pixel is known whatever the
// colours the text is shown in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/rendering/TextBitmaps.h"

namespace qvx {

class TColorPlotRecRefList;
class TOpenGLRenderSettings;
class TOpenGLRenderer;
class TOpenGLRuntimeSettings;
class TPlotRec;
class TPoly;
class TRenderer;

// The slice and stack counts of a sphere of the given quadric precision (1.5
// and 0.75 times it, halves to even).
void SphereTessellation(std::int32_t APrecision, std::int32_t& ASlices, std::int32_t& AStacks);

// The turn that takes the z axis onto ADirection: an angle in degrees about an axis.
void CylinderRotation(const TQvxPointRec& ADirection, double& AAngleDegrees, TQvxPointRec& AAxis);

// The line-stipple pattern of a pen style (F0F0 dash, CCCC dot, E4E4 dash-dot,
// EAEA dash-dot-dot, 0000 clear, FFFF user and alternate); solid and
// inside-frame pens are not stippled (answer false).
bool LineStipplePattern(TPenStyle AStyle, std::uint16_t& APattern);

class TPlotRecOpenGlRenderer : public TBasePlotRecRenderer {
public:
  // The draw factor's screen diagonal: the factor is 1 for a drawing whose diagonal has this many pixels.
  static constexpr double kReferenceScreenDiagonal = 1810;
  // Alpha of transparent records drawn in immediate mode.
  static constexpr std::uint8_t kTransparentAlpha = 89;
  // Below this a vector component, a radius or an extent counts as zero.
  static constexpr double kZeroTolerance = 1e-10;

  // Takes everything from ARenderer, which must be an OpenGL renderer
  // (EInvalidCast "Invalid class typecast" otherwise).
  explicit TPlotRecOpenGlRenderer(TRenderer& ARenderer);
  std::string ClassName() const override { return "TPlotRecOpenGlRenderer"; }

  void ClearSelection() override;
  // The record's blending, depth test and depth writes on the state cache.
  virtual void ApplyPlotRecState(const TPlotRec* PlotRec);

  // Takes the factors anew from the renderer; a zoom-dependent renderer is cleared.
  void Update(TRenderer& ARenderer);

  // The pick-colour step of the selection pass: a record registered anew
  // (ForceNew, or a key not registered yet) gets the next colours of the
  // shared list; otherwise the colour of an earlier pass is reused. Keys are
  // registered in rising order, gaps allowed: a key below the count that was
  // never registered raises EListError. The colour is made current and the
  // record's state applied; Color answers it.
  void SetPickColor(bool ForceNew, TPlotRec* PlotRec, std::int32_t Key, TColor& Color);
  void SetPickColor(bool ForceNew, TPlotRec* PlotRec, std::int32_t Key);
  // The current GL colour from a 0x00BBGGRR colour; transparent with alpha 89.
  static void SetGLColor(TColor Color, bool Transparent = false);
  // Raises "GL error <n>: <text>; caller=<Caller>" for a pending GL error.
  static void CheckGLError(const std::string& Caller);
  void ApplyLineStyle(TPenStyle Style);

  static void SendVertex(const TQvxPointRec& P);
  static void SendNormal(const TQvxPointRec& P);
  static void DrawLineSegment(const TQvxPointRec& P1, const TQvxPointRec& P2);
  static void DrawPolygon(const TPoly& Poly);
  // With the negated triangle normal.
  static void DrawFlatTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3);
  void DrawSphere(const TQvxPointRec& Center, double Radius);
  // A tube from FromPoint to ToPoint; CapKind 1 closes its ends with disks,
  // 2 with flattened half-spheres, anything else leaves them open.
  void DrawCylinder(const TQvxPointRec& FromPoint, const TQvxPointRec& ToPoint, double Radius1, double Radius2,
                    std::uint8_t CapKind);
  void DrawCylinder(const TQvxPointRec& FromPoint, const TQvxPointRec& ToPoint, double Radius, std::uint8_t CapKind) {
    DrawCylinder(FromPoint, ToPoint, Radius, Radius, CapKind);
  }
  // A text in window pixels at the projection of Position, moved by whole
  // pixels of PixelOffset (MakeTextBitmap, TextBitmapShift). Between
  // BeginBitmapTextBatch and EndBitmapTextBatch the texts are gathered and
  // drawn together at the end, as textured quads in one texture (much faster
  // than one pixel transfer per text); the projection must not change meanwhile.
  void DrawBitmapText(const TQvxPointRec& Position, const std::string& Text, const TQvxPointRec& PixelOffset,
                      std::int32_t HorzAlign, std::int32_t VertAlign, double Anchor, const std::string& FontName,
                      std::int32_t FontSize, TFontStyles FontStyle, TColor TextColor, TColor BoxColor, bool Transparent,
                      bool Smooth);
  void DrawBitmapText(const TQvxPointRec& Position, const std::string& Text, std::int32_t HorzAlign,
                      std::int32_t VertAlign, double Anchor, const std::string& FontName, std::int32_t FontSize,
                      TFontStyles FontStyle, TColor TextColor, TColor BoxColor, bool Transparent, bool Smooth) {
    DrawBitmapText(Position, Text, {}, HorzAlign, VertAlign, Anchor, FontName, FontSize, FontStyle, TextColor, BoxColor,
                   Transparent, Smooth);
  }
  void BeginBitmapTextBatch();
  // Draws the batch and, unless told otherwise, checks for a GL error ("…; caller=DrawBitmapText").
  void EndBitmapTextBatch(bool ACheckErrors = true);
  // A text as a textured quad facing the camera whose longer side measures
  // Size world units; nothing for an empty text. Anchor and FontStyle are not used.
  void DrawHighResLabelText(const TQvxPointRec& Position, const std::string& Text, std::int32_t HorzAlign,
                            std::int32_t VertAlign, std::int32_t Anchor, const std::string& FontName, double Size,
                            TFontStyles FontStyle, TColor Color);
  // A linked GLSL program (without a vertex text, vertices go through the fixed
  // functions); a shader that does not compile or a program that does not link
  // raises Exception with the GL info log, after deleting what it made.
  static std::uint32_t CreateShaderProgram(const std::string& VertexSource, const std::string& FragmentSource);
  static std::string ShaderInfoLog(std::uint32_t Shader);

  TRenderer& Renderer() const { return *FRenderer; }
  TOpenGLRenderer& OpenGLRenderer() const;
  // Null when the driving renderer has no settings.
  TOpenGLRenderSettings* OpenGLRenderSettings() const { return FOpenGLRenderSettings; }
  TOpenGLRuntimeSettings& OpenGLRuntimeSettings() const { return *FOpenGLRuntimeSettings; }
  TColorPlotRecRefList& ColorPlotRecRefList() const { return *FColorPlotRecRefList; }
  TColorManager* ColorManager() const { return FColorManager; }
  std::int32_t PrimitiveQuadricPrecision() const { return FPrimitiveQuadricPrecision; }
  double SymbolDrawFactor() const { return FSymbolDrawFactor; }
  bool Is3D() const { return FIs3D; }
  double PixelSize() const { return FPixelSize; }
  double ScreenFactor() const { return FScreenFactor; }
  std::int32_t PickIdCount() const { return static_cast<std::int32_t>(FPickIds.size()); }

protected:
  ~TPlotRecOpenGlRenderer() override = default;

private:
  void TakeFactors(TRenderer& ARenderer);

  TTextBitmapCache& TextBitmaps();

  std::unordered_map<std::int32_t, TColor> FPickIds;
  // A text of the open batch, placed once its bitmap is known.
  struct TPendingText {
    TQvxPointRec Position;
    double OffsetX;  // whole pixels
    double OffsetY;
    std::int32_t HorzAlign;
    std::int32_t VertAlign;
    double Anchor;
  };
  std::unique_ptr<TBitmapTextBatch> FTextBatch;
  bool FBatchingTexts = false;
  // The open batch's texts: bitmaps are made at its end, all at once.
  std::vector<TPendingText> FPendingTexts;
  std::vector<TTextBitmapCache::TRequest> FPendingRequests;
  TRenderer* FRenderer = nullptr;
  TOpenGLRenderSettings* FOpenGLRenderSettings = nullptr;
  TOpenGLRuntimeSettings* FOpenGLRuntimeSettings = nullptr;
  TColorPlotRecRefList* FColorPlotRecRefList = nullptr;
  TColorManager* FColorManager = nullptr;
  std::int32_t FPrimitiveQuadricPrecision = 0;
  double FSymbolDrawFactor = 0;
  bool FIs3D = true;
  double FPixelSize = 1;
  double FScreenFactor = 1;
};

}  // namespace qvx
