#include "visualization/rendering/PlotRecOpenGlRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/Poly.h"
#include "runtime/Exceptions.h"
#include "visualization/core/Canvas.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/StringDrawingUtil.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRenderer.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_opengl_renderer {

// Font size of high-resolution labels before they are scaled to their world size.
constexpr std::int32_t kHighResFontSize = 96;
// A raster move beyond this many pixels lands far outside any drawing anyway.
constexpr double kMaxRasterMove = 1 << 24;
// The flattening of the half-sphere caps of kind 2.
constexpr double kCapFlattening = 0.2;

std::uint8_t Red(TColor AColor) { return static_cast<std::uint8_t>(AColor & 0xFF); }
std::uint8_t Green(TColor AColor) { return static_cast<std::uint8_t>((AColor >> 8) & 0xFF); }
std::uint8_t Blue(TColor AColor) { return static_cast<std::uint8_t>((AColor >> 16) & 0xFF); }

// Deletes a GLU quadric on every way out.
class TQuadric {
public:
  TQuadric() : FQuadric(gluNewQuadric()) {
    if (FQuadric == nullptr) throw Exception("GLU could not make a quadric");
    gluQuadricDrawStyle(FQuadric, GLU_FILL);
    gluQuadricNormals(FQuadric, GLU_SMOOTH);
    gluQuadricOrientation(FQuadric, GLU_OUTSIDE);
  }
  ~TQuadric() { gluDeleteQuadric(FQuadric); }
  TQuadric(const TQuadric&) = delete;
  TQuadric& operator=(const TQuadric&) = delete;
  GLUquadric* get() const { return FQuadric; }

private:
  GLUquadric* FQuadric;
};

// Deletes the shader objects and the program a failed build made.
void DeleteShaderObjects(const TGLEntryPoints& AGL, GLuint AVertex, GLuint AFragment, GLuint AProgram) {
  if (AVertex != 0) AGL.DeleteShader(AVertex);
  if (AFragment != 0) AGL.DeleteShader(AFragment);
  if (AProgram != 0) AGL.DeleteProgram(AProgram);
}

GLuint CompileShader(const TGLEntryPoints& AGL, GLenum AKind, const std::string& ASource) {
  const GLuint shader = AGL.CreateShader(AKind);
  if (shader == 0) throw Exception("GL could not make a shader object");
  const char* text = ASource.data();
  const GLint length = static_cast<GLint>(ASource.size());
  AGL.ShaderSource(shader, 1, &text, &length);
  AGL.CompileShader(shader);
  GLint status = GL_FALSE;
  AGL.GetShaderiv(shader, gl_constants::kCompileStatus, &status);
  if (status != GL_TRUE) {
    std::string log = TPlotRecOpenGlRenderer::ShaderInfoLog(shader);
    AGL.DeleteShader(shader);
    throw Exception(log);
  }
  return shader;
}

}  // namespace plot_rec_opengl_renderer

void SphereTessellation(std::int32_t APrecision, std::int32_t& ASlices, std::int32_t& AStacks) {
  ASlices = static_cast<std::int32_t>(std::nearbyint(APrecision * 1.5));
  AStacks = static_cast<std::int32_t>(std::nearbyint(APrecision * 0.75));
}

void CylinderRotation(const TQvxPointRec& ADirection, double& AAngleDegrees, TQvxPointRec& AAxis) {
  constexpr double kTolerance = TPlotRecOpenGlRenderer::kZeroTolerance;
  const TQvxPointRec z = TQvxPointRec::UnitZ();
  double angle = 0;
  if (std::fabs(ADirection.X) >= kTolerance || std::fabs(ADirection.Y) >= kTolerance) {
    AAxis = TQvxPointRec::Cross(z, ADirection);
    angle = TQvxPointRec::Angle(ADirection, z);
  } else {
    AAxis = TQvxPointRec::UnitX();
    angle = ADirection.Z < 0 ? std::numbers::pi : 0;
  }
  AAngleDegrees = angle * 180 / std::numbers::pi;
}

bool LineStipplePattern(TPenStyle AStyle, std::uint16_t& APattern) {
  switch (AStyle) {
    case TPenStyle::psSolid:
    case TPenStyle::psInsideFrame: return false;
    case TPenStyle::psDash: APattern = 0xF0F0; return true;
    case TPenStyle::psDot: APattern = 0xCCCC; return true;
    case TPenStyle::psDashDot: APattern = 0xE4E4; return true;
    case TPenStyle::psDashDotDot: APattern = 0xEAEA; return true;
    case TPenStyle::psClear: APattern = 0x0000; return true;
    default: APattern = 0xFFFF; return true;
  }
}

TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer(TRenderer& ARenderer) : FRenderer(&ARenderer) {
  FOpenGLRenderSettings = ARenderer.RenderSettings();
  auto* openGL = dynamic_cast<TOpenGLRenderer*>(&ARenderer);
  if (openGL == nullptr) throw EInvalidCast("Invalid class typecast");
  FOpenGLRuntimeSettings = &openGL->OpenGLRuntimeSettings();
  FColorPlotRecRefList = &openGL->ColorPlotRecRefList();
  FColorManager = ARenderer.ColorManager();
  FIs3D = openGL->Is3D();
  TakeFactors(ARenderer);
}

TOpenGLRenderer& TPlotRecOpenGlRenderer::OpenGLRenderer() const { return static_cast<TOpenGLRenderer&>(*FRenderer); }

void TPlotRecOpenGlRenderer::TakeFactors(TRenderer& ARenderer) {
  auto& openGL = static_cast<TOpenGLRenderer&>(ARenderer);
  FPrimitiveQuadricPrecision = openGL.PrimitiveQuadricPrecision();
  FSymbolDrawFactor = ARenderer.GetSymbolDrawFactor();
  FPixelSize = 1;
  FScreenFactor = 1;
  if (const TPlotWorld* world = ARenderer.PlotWorld()) {
    const double factor = world->ZoomInfo().Factor();
    FPixelSize = factor != 0 ? 1 / factor : 1;
    const double width = world->DrawingWidth(), height = world->DrawingHeight();
    const double diagonal = std::sqrt(width * width + height * height);
    FScreenFactor = diagonal == 0 ? 1 : diagonal / kReferenceScreenDiagonal;
  }
}

void TPlotRecOpenGlRenderer::Update(TRenderer& ARenderer) {
  TakeFactors(ARenderer);
  if (IsZoomDepenant()) Clear();
}

void TPlotRecOpenGlRenderer::ClearSelection() {
  TBasePlotRecRenderer::ClearSelection();
  FPickIds.clear();
}

void TPlotRecOpenGlRenderer::ApplyPlotRecState(const TPlotRec* PlotRec) {
  FOpenGLRuntimeSettings->SetBlend(PlotRec->GetIsTransparent());
  FOpenGLRuntimeSettings->SetDepthTest(PlotRec->GetIsDepthSensitive());
  FOpenGLRuntimeSettings->SetDepthMask(PlotRec->GetIsDepthLeading());
}

void TPlotRecOpenGlRenderer::SetPickColor(bool ForceNew, TPlotRec* PlotRec, std::int32_t Key, TColor& Color) {
  TColorPlotRecRefList& colors = *FColorPlotRecRefList;
  // A key registered before keeps its colour, also one beyond the count (records
  // the pass leaves out make gaps between the keys), so that a repeated pass
  // neither grows the shared list nor changes colours.
  const auto found = ForceNew ? FPickIds.end() : FPickIds.find(Key);
  if (found != FPickIds.end()) {
    colors.SetCurrentColor(found->second);
    SetGLColor(found->second);
  } else if (ForceNew || Key >= PickIdCount()) {
    colors.Add(PlotRec);
    SetGLColor(colors.CurrentColor());
    FPickIds[Key] = colors.CurrentColor();
  } else {
    throw EListError("Item not found");
  }
  Color = colors.CurrentColor();
  ApplyPlotRecState(PlotRec);
}

void TPlotRecOpenGlRenderer::SetPickColor(bool ForceNew, TPlotRec* PlotRec, std::int32_t Key) {
  TColor color = 0;
  SetPickColor(ForceNew, PlotRec, Key, color);
}

void TPlotRecOpenGlRenderer::SetGLColor(TColor Color, bool Transparent) {
  using namespace plot_rec_opengl_renderer;
  if (Transparent) glColor4ub(Red(Color), Green(Color), Blue(Color), kTransparentAlpha);
  else glColor3ub(Red(Color), Green(Color), Blue(Color));
}

void TPlotRecOpenGlRenderer::CheckGLError(const std::string& Caller) { qvx::CheckGLError(Caller); }

void TPlotRecOpenGlRenderer::ApplyLineStyle(TPenStyle Style) {
  std::uint16_t pattern = 0;
  const bool stippled = LineStipplePattern(Style, pattern);
  FOpenGLRuntimeSettings->SetLineStipple(stippled);
  if (stippled) glLineStipple(1, pattern);
}

void TPlotRecOpenGlRenderer::SendVertex(const TQvxPointRec& P) { glVertex3d(P.X, P.Y, P.Z); }
void TPlotRecOpenGlRenderer::SendNormal(const TQvxPointRec& P) { glNormal3d(P.X, P.Y, P.Z); }

void TPlotRecOpenGlRenderer::DrawLineSegment(const TQvxPointRec& P1, const TQvxPointRec& P2) {
  glBegin(GL_LINES);
  SendVertex(P1);
  SendVertex(P2);
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawPolygon(const TPoly& Poly) {
  glBegin(GL_POLYGON);
  const TQvxPointList& points = Poly.PointList();
  for (int i = 0; i < points.Count(); ++i) glVertex3d(points[i]->X(), points[i]->Y(), points[i]->Z());
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawFlatTriangle(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3) {
  const TQvxPointRec normal = TQvxPointRec::TriNormal(P1, P2, P3);
  glNormal3d(-normal.X, -normal.Y, -normal.Z);
  glBegin(GL_TRIANGLES);
  SendVertex(P1);
  SendVertex(P2);
  SendVertex(P3);
  glEnd();
}

void TPlotRecOpenGlRenderer::DrawSphere(const TQvxPointRec& Center, double Radius) {
  plot_rec_opengl_renderer::TQuadric quadric;
  std::int32_t slices = 0, stacks = 0;
  SphereTessellation(FPrimitiveQuadricPrecision, slices, stacks);
  // Pushed and popped, not moved back: a centre beyond the matrix's range would leave it broken for what follows.
  glPushMatrix();
  glTranslated(Center.X, Center.Y, Center.Z);
  gluSphere(quadric.get(), Radius, slices, stacks);
  glPopMatrix();
}

void TPlotRecOpenGlRenderer::DrawCylinder(const TQvxPointRec& FromPoint, const TQvxPointRec& ToPoint, double Radius1,
                                          double Radius2, std::uint8_t CapKind) {
  using plot_rec_opengl_renderer::kCapFlattening;
  const TQvxPointRec d = ToPoint - FromPoint;
  const double length = d.Length();
  double angle = 0;
  TQvxPointRec axis;
  CylinderRotation(d, angle, axis);
  const std::int32_t slices = FPrimitiveQuadricPrecision;
  glPushMatrix();
  glTranslated(FromPoint.X, FromPoint.Y, FromPoint.Z);
  glRotated(angle, axis.X, axis.Y, axis.Z);
  {
    plot_rec_opengl_renderer::TQuadric quadric;
    gluCylinder(quadric.get(), Radius1, Radius2, length, slices, 1);
    if (CapKind == 1 || CapKind == 2) {
      const auto cap = [&](double ARadius, GLenum AOrientation) {
        if (CapKind == 1) {
          gluQuadricOrientation(quadric.get(), AOrientation);
          gluDisk(quadric.get(), 0, ARadius, slices, 1);
        } else {
          glScaled(1, 1, kCapFlattening);
          gluSphere(quadric.get(), ARadius, slices, 2);
          glScaled(1, 1, 1 / kCapFlattening);
        }
      };
      if (std::fabs(Radius1) > kZeroTolerance) cap(Radius1, GLU_INSIDE);
      if (std::fabs(Radius2) > kZeroTolerance) {
        glTranslated(0, 0, length);
        cap(Radius2, GLU_OUTSIDE);
      }
    }
  }
  glPopMatrix();
}

void TPlotRecOpenGlRenderer::DrawBitmapText(const TQvxPointRec& Position, const std::string& Text,
                                            const TQvxPointRec& PixelOffset, std::int32_t HorzAlign,
                                            std::int32_t VertAlign, double Anchor, const std::string& FontName,
                                            std::int32_t FontSize, TFontStyles FontStyle, TColor TextColor,
                                            TColor BoxColor, bool Transparent, bool Smooth) {
  using plot_rec_opengl_renderer::kMaxRasterMove;
  // A point or offset that is no number has no pixel to draw at.
  if (!record_gl::IsFinite(Position) || !std::isfinite(PixelOffset.X) || !std::isfinite(PixelOffset.Y)) return;
  TTextBitmapStyle style;
  style.FontName = FontName;
  style.FontSize = FontSize;
  style.FontStyle = FontStyle;
  style.TextColor = TextColor;
  style.BoxColor = BoxColor;
  style.Transparent = Transparent;
  style.Smooth = Smooth;
  if (FOpenGLRenderSettings != nullptr) style.FontResolution = FOpenGLRenderSettings->FontResolution();
  if (FBatchingTexts) {
    // Placed at the end of the batch, when the bitmaps of all its texts are made together.
    FPendingTexts.push_back(
        {Position, std::floor(PixelOffset.X), std::floor(PixelOffset.Y), HorzAlign, VertAlign, Anchor});
    FPendingRequests.push_back({Text, std::move(style)});
    return;
  }
  const std::shared_ptr<const TTextBitmap> bitmap = TextBitmaps().Get(Text, style);
  std::int32_t x0 = 0, y0 = 0;
  TextBitmapShift(bitmap->Width, bitmap->Height, HorzAlign, VertAlign, Anchor, x0, y0);
  const double moveX = std::clamp(std::floor(PixelOffset.X) + x0, -kMaxRasterMove, kMaxRasterMove);
  const double moveY = std::clamp(std::floor(PixelOffset.Y) + y0, -kMaxRasterMove, kMaxRasterMove);
  glRasterPos3d(Position.X, Position.Y, Position.Z);
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(moveX), static_cast<GLfloat>(moveY), nullptr);
  glDrawPixels(bitmap->Width, bitmap->Height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap->RGBA.data());
}

void TPlotRecOpenGlRenderer::BeginBitmapTextBatch() {
  // The batch is kept, so that its atlas memory serves the next pass too.
  if (!FTextBatch) FTextBatch = std::make_unique<TBitmapTextBatch>();
  FTextBatch->Begin();
  FPendingTexts.clear();
  FPendingRequests.clear();
  FBatchingTexts = true;
}

void TPlotRecOpenGlRenderer::EndBitmapTextBatch(bool ACheckErrors) {
  using plot_rec_opengl_renderer::kMaxRasterMove;
  if (!FBatchingTexts) return;
  FBatchingTexts = false;
  std::vector<std::shared_ptr<const TTextBitmap>> bitmaps;
  try {
    bitmaps = TextBitmaps().GetAll(FPendingRequests);
  } catch (...) {
    FPendingTexts.clear();
    FPendingRequests.clear();
    throw;
  }
  for (std::size_t i = 0; i < FPendingTexts.size(); ++i) {
    const TPendingText& text = FPendingTexts[i];
    std::int32_t x0 = 0, y0 = 0;
    TextBitmapShift(bitmaps[i]->Width, bitmaps[i]->Height, text.HorzAlign, text.VertAlign, text.Anchor, x0, y0);
    FTextBatch->Add(text.Position, std::clamp(text.OffsetX + x0, -kMaxRasterMove, kMaxRasterMove),
                    std::clamp(text.OffsetY + y0, -kMaxRasterMove, kMaxRasterMove), std::move(bitmaps[i]));
  }
  FPendingTexts.clear();
  FPendingRequests.clear();
  FTextBatch->Draw();
  if (ACheckErrors) CheckGLError("DrawBitmapText");
}

TTextBitmapCache& TPlotRecOpenGlRenderer::TextBitmaps() { return OpenGLRenderer().TextBitmapCache(); }

void TPlotRecOpenGlRenderer::DrawHighResLabelText(const TQvxPointRec& Position, const std::string& Text,
                                                  std::int32_t HorzAlign, std::int32_t VertAlign, std::int32_t,
                                                  const std::string& FontName, double Size, TFontStyles, TColor Color) {
  if (Text.empty()) return;
  if (!record_gl::IsFinite(Position) || !std::isfinite(Size)) return;
  TTextBitmapStyle style;
  style.FontName = FontName;
  style.FontSize = plot_rec_opengl_renderer::kHighResFontSize;
  style.TextColor = Color;
  if (FOpenGLRenderSettings != nullptr) style.FontResolution = FOpenGLRenderSettings->FontResolution();
  const std::shared_ptr<const TTextBitmap> shared = TextBitmaps().Get(Text, style);
  const TTextBitmap& bitmap = *shared;

  TQvxPointRec right = TQvxPointRec::UnitX(), up = TQvxPointRec::UnitY();
  if (FIs3D && FRenderer->PlotWorld() != nullptr) {
    const TPlotWorld& world = *FRenderer->PlotWorld();
    const double height = world.DrawingHeight();
    const double aspect = height != 0 ? world.DrawingWidth() / height : 1;
    const TQvxPointRec view = world.LookAtPoint(aspect) - world.CamPosition();
    right = TQvxPointRec::Cross(view, world.VUV()).Normalized();
    up = TQvxPointRec::Cross(right, view).Normalized();
  }
  const double longer = std::max(bitmap.Width, bitmap.Height);
  up = TQvxPointRec::MultiplyBy(up, bitmap.Height / longer * Size);
  right = TQvxPointRec::MultiplyBy(right, bitmap.Width / longer * Size);
  const TQvxPointRec halfUp = TQvxPointRec::MultiplyBy(up, 0.5), halfRight = TQvxPointRec::MultiplyBy(right, 0.5);
  TQvxPointRec shift;
  if (HorzAlign == 0) shift = shift + halfRight;
  if (HorzAlign == 1) shift = shift - halfRight;
  if (VertAlign == 0) shift = shift - halfUp;
  if (VertAlign == 1) shift = shift + halfUp;
  const TQvxPointRec centre = Position + shift;
  const TQvxPointRec corners[4] = {centre - halfUp - halfRight, centre - halfUp + halfRight,
                                   centre + halfUp + halfRight, centre + halfUp - halfRight};
  static constexpr GLdouble kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

  FOpenGLRuntimeSettings->SetBlend(true);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, bitmap.Width, bitmap.Height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.RGBA.data());
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glColor3ub(255, 255, 255);
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2d(kTexCoords[i][0], kTexCoords[i][1]);
    SendVertex(corners[i]);
  }
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glDeleteTextures(1, &texture);
  CheckGLError("DrawHighResLabelText");
}

std::uint32_t TPlotRecOpenGlRenderer::CreateShaderProgram(const std::string& VertexSource,
                                                          const std::string& FragmentSource) {
  using namespace plot_rec_opengl_renderer;
  const TGLEntryPoints& gl = GLEntryPoints();
  if (!gl.HasShaders()) throw Exception("This OpenGL driver has no shader programs");
  const GLuint vertex =
      VertexSource.empty() ? 0 : plot_rec_opengl_renderer::CompileShader(gl, gl_constants::kVertexShader, VertexSource);
  GLuint fragment = 0;
  try {
    fragment = plot_rec_opengl_renderer::CompileShader(gl, gl_constants::kFragmentShader, FragmentSource);
  } catch (...) {
    DeleteShaderObjects(gl, vertex, 0, 0);
    throw;
  }
  const GLuint program = gl.CreateProgram();
  if (program == 0) {
    DeleteShaderObjects(gl, vertex, fragment, 0);
    throw Exception("GL could not make a shader program");
  }
  if (vertex != 0) gl.AttachShader(program, vertex);
  gl.AttachShader(program, fragment);
  gl.LinkProgram(program);
  GLint status = GL_FALSE;
  gl.GetProgramiv(program, gl_constants::kLinkStatus, &status);
  // The program keeps its shaders alive.
  DeleteShaderObjects(gl, vertex, fragment, 0);
  if (status != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program, gl_constants::kInfoLogLength, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 0)), '\0');
    GLsizei written = 0;
    if (length > 0) gl.GetProgramInfoLog(program, length, &written, log.data());
    log.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, std::max(length, 0))));
    DeleteShaderObjects(gl, 0, 0, program);
    throw Exception(log);
  }
  return program;
}

std::string TPlotRecOpenGlRenderer::ShaderInfoLog(std::uint32_t Shader) {
  const TGLEntryPoints& gl = GLEntryPoints();
  if (!gl.HasShaders()) return {};
  GLint length = 0;
  gl.GetShaderiv(Shader, gl_constants::kInfoLogLength, &length);
  if (length <= 1) return {};
  std::string log(static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  gl.GetShaderInfoLog(Shader, length, &written, log.data());
  log.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, length)));
  return log;
}

}  // namespace qvx
