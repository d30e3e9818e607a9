/*
 * Draws stress-point symbols (flat in 2D views, solid in 3D views) by OpenGL instancing: one small
 * mesh repeated at many positions. RenderNormal and RenderSelect set the mode and run
 * DrawInstanced, which builds the mesh from the first record, sorts the positions into one group a
 * colour, uploads, draws group by group and deletes the buffers again. Attribute pointers set
 * during an upload serve the draws after it, so the order of these steps matters. Shader programs
 * are built on first use and kept for later passes until Clear. The descendants here supply their
 * own meshes and share the rest of the pass.
 */
#include "visualization/rendering/records/PlotRecPlasticPointRenderer.h"

#include <GL/gl.h>

#include <cstddef>
#include <initializer_list>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/gl/GLConstants.h"
#include "platform/gl/GLProbe.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_plastic_point_renderer {

using namespace record_gl;

// The sum of red, green and blue that a bright colour must exceed: full red with full green gives
// 510 and is bright, a single full channel gives 255 and is not, and a sum of exactly 500 is not
// either.
constexpr std::int32_t kBrightSum = 500;
// The builders give corners in units of the half size, mostly ±1, so that a symbol is ASize wide
// around its origin: a size of 4 gives h = 2 and corners at ±2.
constexpr double kHalf = 0.5;
// 1/√2, used by the two spike meshes for the x of the two rear base corners and for the height of
// the tip.
constexpr double kRoot = 0.7071067811865;
// The attribute locations of the programs.
constexpr GLuint kPosition = 0;
// These numbers must agree with the layout(location = ...) lines in the shader texts. Uniforms are
// looked up by name, attributes are not, so a change on one side alone feeds a shader the wrong
// array.
constexpr GLuint kNormal = 1;
constexpr GLuint kTranslation = 2;
constexpr GLuint kPickColor = 3;
// Apart from kPosition, so that the pointers of the mesh and of the outline, both set once a pass
// in UploadSymbolBuffers, can stand side by side.
constexpr GLuint kContourPosition = 4;
constexpr GLsizei kVertexStride = sizeof(TVertexData);
// The batched triangles: the symbol's mesh repeated kBatch times, each copy
// with its index (attribute 5), and one instance drawing kBatch symbols whose
// translations come from the attributes 6 to 6 + kBatch - 1 (GL's 16 at the least).
constexpr GLuint kCopy = 5;
constexpr GLuint kFirstBatchTranslation = 6;
// Tied to the shader: kBatchVertex declares the inputs T0 to T9 and chooses among them by index,
// so another batch size needs another text.
constexpr std::int32_t kBatch = 10;
// 6 + 10 = 16. A batch of 11 would need 17 locations, more than OpenGL guarantees.
constexpr GLint kRequiredAttributes = static_cast<GLint>(kFirstBatchTranslation) + kBatch;
// Three floats of position, three of normal and one for the copy's index, in the order in which
// UploadBatchBuffer writes them and DrawBatches reads them at the offsets 0, 3 and 6.
constexpr std::size_t kBatchVertexFloats = 7;
constexpr GLenum kMaxVertexAttribs = 0x8869;

// Programs are the program's own texts: lines end with LF CR.
constexpr const char* kTriangleVertex =
    "#version 330 core\n\r\n\rlayout(location = 0) in vec3 APosition;\n\rlayout(location = 1) in vec3 ANormal;\n\r"
    "layout(location = 2) in vec3 ATranslation;\n\r\n\runiform mat4 MVP;\n\r\n\rout vec3 fNormal;\n\r\n\rvoid "
    "main()\n\r{\n\r  gl_Position = MVP * vec4(APosition.xyz + ATranslation.xyz, 1.0);\n\r  fNormal = ANormal;\n\r}";
// The same sum and outputs as kTriangleVertex, the translation picked by the copy's index.
constexpr const char* kBatchVertex =
    "#version 330 core\n\r\n\rlayout(location = 0) in vec3 APosition;\n\rlayout(location = 1) in vec3 ANormal;\n\r"
    "layout(location = 5) in float ACopy;\n\rlayout(location = 6) in vec3 T0;\n\rlayout(location = 7) in vec3 T1;\n\r"
    "layout(location = 8) in vec3 T2;\n\rlayout(location = 9) in vec3 T3;\n\rlayout(location = 10) in vec3 T4;\n\r"
    "layout(location = 11) in vec3 T5;\n\rlayout(location = 12) in vec3 T6;\n\rlayout(location = 13) in vec3 T7;\n\r"
    "layout(location = 14) in vec3 T8;\n\rlayout(location = 15) in vec3 T9;\n\r\n\runiform mat4 MVP;\n\r\n\rout "
    "vec3 fNormal;\n\r\n\rvoid main()\n\r{\n\r  int c = int(ACopy + 0.5);\n\r  vec3 t = c == 0 ? T0 : c == 1 ? T1 "
    ": c == 2 ? T2 : c == 3 ? T3 : c == 4 ? T4 : c == 5 ? T5 : c == 6 ? T6 : c == 7 ? T7 : c == 8 ? T8 : T9;\n\r"
    "  gl_Position = MVP * vec4(APosition.xyz + t, 1.0);\n\r  fNormal = ANormal;\n\r}";
// A face turned away from the light keeps a grey of 0.15 whatever its colour; one that faces it
// fully gets 0.15 + 0.85 × colour, so pure red becomes (1.0, 0.15, 0.15). Both vectors are
// normalised here, which lets lightDir come in at any length but zero.
constexpr const char* kTriangleFragment =
    "#version 330 core\n\r\n\rin vec3 fNormal;\n\r\n\runiform vec3 lightDir;\n\runiform vec4 symbolColor;\n\r\n\rout "
    "vec4 color;\n\r\n\rvoid main()\n\r{\n\r  float diffuseTerm = clamp(dot(normalize(fNormal), normalize(lightDir)), "
    "0.0, 1.0);\n\r  color = clamp(vec4(vec4(0.15, 0.15, 0.15, 0.0) + 0.85 * diffuseTerm * symbolColor), 0.0, "
    "1.0);\n\r  color.a = symbolColor.a;\n\r}";
constexpr const char* kPickVertex =
    "#version 330 core\n\r\n\rlayout(location = 0) in vec3 APosition;\n\rlayout(location = 2) in vec3 "
    "ATranslation;\n\rlayout(location = 3) in vec4 APickColor;\n\r\n\runiform mat4 MVP;\n\r\n\rout vec3 "
    "fNormal;\n\rout vec4 fColor;\n\r\n\rvoid main()\n\r{\n\r  gl_Position = MVP * vec4(APosition.xyz + "
    "ATranslation.xyz, 1.0);\n\r  fColor = APickColor;\n\r}";
// No light is applied: shading would alter the colour by which a record is recognised. The three
// corners of a triangle carry the same value, as it advances by instance, so interpolation does
// not mix colours.
constexpr const char* kPickFragment =
    "#version 330 core\n\r\n\rin vec4 fColor;\n\r\n\rout vec4 color;\n\r\n\rvoid main()\n\r{\n\r  color = "
    "fColor;\n\r}";
constexpr const char* kContourVertex =
    "#version 330 core\n\r\n\rlayout(location = 2) in vec3 ATranslation;\n\rlayout(location = 4) in vec3 "
    "APosition;\n\r\n\runiform mat4 MVP;\n\r\n\rvoid main()\n\r{\n\r  gl_Position = MVP * vec4(APosition.xyz + "
    "ATranslation.xyz, 1.0);\n\r}";
constexpr const char* kContourFragment =
    "#version 330 core\n\r\n\runiform vec4 symbolColor;\n\r\n\rout vec4 color;\n\r\n\rvoid main()\n\r{\n\r  color = "
    "symbolColor;\n\r}";

// TColor holds red in the lowest byte, then green, then blue, hence the shifts 0, 8 and 16 at the
// callers. For 0x0000FF the three channels are 1, 0 and 0.
float Channel(TColor AColor, int AShift) { return static_cast<float>((AColor >> AShift) & 0xFF) / 255.0F; }

// Scales a corner given in units of the half size to model units.
TQvxPointRec Scaled(double X, double Y, double Z, double h) { return {X * h, Y * h, Z * h}; }

// Generic attribute arrays enabled for a draw and disabled (their divisors back at 0) on every way out.
class TAttributes {
public:
  explicit TAttributes(std::initializer_list<GLuint> ALocations) : FLocations(ALocations) { Enable(); }
  // For a set of locations put together at run time, as in DrawBatches; calls with a braced list
  // of locations take the other constructor.
  explicit TAttributes(std::vector<GLuint> ALocations) : FLocations(std::move(ALocations)) { Enable(); }
  ~TAttributes() {
    const TGLEntryPoints& gl = GLEntryPoints();
    for (const GLuint location : FLocations) {
      // A divisor belongs to the location and outlives the program: left at 1, it would make a
      // later draw that uses the location step once an instance instead of once a vertex.
      gl.VertexAttribDivisor(location, 0);
      gl.DisableVertexAttribArray(location);
    }
  }
  TAttributes(const TAttributes&) = delete;
  TAttributes& operator=(const TAttributes&) = delete;

private:
  void Enable() {
    for (const GLuint location : FLocations) GLEntryPoints().EnableVertexAttribArray(location);
  }
  std::vector<GLuint> FLocations;
};

// Generates ABuffer and fills it with the floats (bound to the array buffer afterwards).
void UploadFloats(std::uint32_t& ABuffer, const std::vector<float>& AValues) {
  // Overwrites the name held in ABuffer without deleting it, so the previous buffer has to be
  // deleted before the same member is uploaded to again.
  VBOGenBuffers(1, &ABuffer);
  // The binding has to stay after the upload, because the VertexAttribPointer call that follows
  // takes the bound buffer as its source.
  VBOBindBuffer(gl_constants::kArrayBuffer, ABuffer);
  VBOBufferData(gl_constants::kArrayBuffer, static_cast<std::ptrdiff_t>(AValues.size() * sizeof(float)), AValues.data(),
                gl_constants::kStaticDraw);
}

}  // namespace plot_rec_plastic_point_renderer

using namespace record_gl;
namespace plastic_points = plot_rec_plastic_point_renderer;

TVertexData TVertexData::Create(const TQvxPointRec& AP, const TQvxPointRec& ANormal) {
  return {{static_cast<float>(AP.X), static_cast<float>(AP.Y), static_cast<float>(AP.Z)},
          {static_cast<float>(ANormal.X), static_cast<float>(ANormal.Y), static_cast<float>(ANormal.Z)}};
}

TPlotRecPlasticPointRenderer::~TPlotRecPlasticPointRenderer() = default;

const char* TPlotRecPlasticPointRenderer::TriangleVertexText() { return plastic_points::kTriangleVertex; }
const char* TPlotRecPlasticPointRenderer::TriangleFragmentText() { return plastic_points::kTriangleFragment; }
const char* TPlotRecPlasticPointRenderer::PickVertexText() { return plastic_points::kPickVertex; }
const char* TPlotRecPlasticPointRenderer::PickFragmentText() { return plastic_points::kPickFragment; }
const char* TPlotRecPlasticPointRenderer::ContourVertexText() { return plastic_points::kContourVertex; }
const char* TPlotRecPlasticPointRenderer::ContourFragmentText() { return plastic_points::kContourFragment; }

bool TPlotRecPlasticPointRenderer::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // Exactly the class: a descendant gets a renderer of its own.
  if (PlotRecList().Count() == 0 || PlotRec == nullptr) return false;
  // The first record fixes the class for the whole renderer. With none held there is nothing to
  // compare with, so an empty renderer refuses every record here.
  const TPlotRec& first = *PlotRecList()[0];
  return typeid(*PlotRec) == typeid(first);
}

bool TPlotRecPlasticPointRenderer::IsBrightColor(TColor AColor) {
  const std::int32_t sum = static_cast<std::int32_t>(AColor & 0xFF) + static_cast<std::int32_t>((AColor >> 8) & 0xFF) +
                           static_cast<std::int32_t>((AColor >> 16) & 0xFF);
  return sum > plastic_points::kBrightSum;
}

void TPlotRecPlasticPointRenderer::RenderNormal() {
  FDrawSelection = false;
  DrawInstanced();
}

void TPlotRecPlasticPointRenderer::RenderSelect(bool FirstTime) {
  const TPlotWorld* world = Renderer().PlotWorld();
  // The test comes before the flags are touched, so a skipped pick pass leaves the previous mode
  // in place. Without a plot world the pass goes ahead.
  if (world != nullptr && world->IsBeingManipulated()) return;
  FDrawSelection = true;
  FIsFirstTimeSelected = FirstTime;
  DrawInstanced();
}

void TPlotRecPlasticPointRenderer::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  // Renderers are made anew with every rebuild of the view: their programs go with them.
  DeleteProgram(FTriangleShaderHandle);
  DeleteProgram(FBatchShaderHandle);
  DeleteProgram(FTriangleSelectionShaderHandle);
  DeleteProgram(FContourShaderHandle);
}

std::uint32_t TPlotRecPlasticPointRenderer::BuildProgram(const char* AVertex, const char* AFragment) {
  return CreateShaderProgram(AVertex, AFragment);
}

bool TPlotRecPlasticPointRenderer::CheckOpenGLVersion() {
  // Asked once and remembered, at the first pass, when a context is current. Version 3.2 is
  // refused and 4.0 accepted, as the minor number counts only for major version 3; the shaders are
  // written for 330 core.
  if (FIsFirstTime) {
    std::int32_t major = 0, minor = 0;
    ReadCurrentGLVersion(major, minor);
    FIsOpenGLVersionOK = (major > 3 || (major == 3 && minor >= 3)) && GLEntryPoints().HasInstancing();
    FIsFirstTime = false;
  }
  return FIsOpenGLVersionOK;
}

// --- meshes ---------------------------------------------------------------------------------

void TPlotRecPlasticPointRenderer::AddTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  // One normal for all three corners gives flat shading, which is why corners are repeated instead
  // of shared between faces. Its direction depends on the order of A, B and C, so the builders
  // must list the corners of every face in the same sense.
  const TQvxPointRec n = TQvxPointRec::MultiplyBy(TQvxPointRec::TriNormal(A, B, C), -1);
  FVertexDataList.push_back(TVertexData::Create(A, n));
  FVertexDataList.push_back(TVertexData::Create(B, n));
  FVertexDataList.push_back(TVertexData::Create(C, n));
}

void TPlotRecPlasticPointRenderer::AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                           const TQvxPointRec& P4) {
  // Split along the diagonal P2-P4. Both halves keep the turning sense of the quad, so their
  // normals agree; the corners must follow each other around the edge, not cross over.
  AddTriangle(P1, P2, P4);
  AddTriangle(P2, P3, P4);
}

void TPlotRecPlasticPointRenderer::AddOutline(std::initializer_list<TQvxPointRec> ACorners) {
  const TQvxPointRec* corners = ACorners.begin();
  // Writes each edge as a pair of points for GL_LINES, the modulo closing the loop from the last
  // corner to the first: 4 corners give 4 edges, 8 points and 24 floats.
  for (std::size_t i = 0; i < ACorners.size(); ++i)
    for (const TQvxPointRec& P : {corners[i], corners[(i + 1) % ACorners.size()]}) {
      FContourVertices.push_back(static_cast<float>(P.X));
      FContourVertices.push_back(static_cast<float>(P.Y));
      FContourVertices.push_back(static_cast<float>(P.Z));
    }
}

void TPlotRecPlasticPointRenderer::Build2DSymbol(double ASize, bool AWithOutline) {
  // A square in the plane z = 0, counter-clockwise seen from +z: two triangles, hence 6 vertices.
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec a = plastic_points::Scaled(1, -1, 0, h), b = plastic_points::Scaled(1, 1, 0, h),
                     c = plastic_points::Scaled(-1, 1, 0, h), d = plastic_points::Scaled(-1, -1, 0, h);
  AddQuad(a, b, c, d);
  if (AWithOutline) AddOutline({a, b, c, d});
}

void TPlotRecPlasticPointRenderer::Build3DSymbol(double ASize) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec a = plastic_points::Scaled(-1, -1, -1, h), b = plastic_points::Scaled(1, -1, -1, h),
                     c = plastic_points::Scaled(1, 1, -1, h), d = plastic_points::Scaled(-1, 1, -1, h),
                     e = plastic_points::Scaled(-1, -1, 1, h), f = plastic_points::Scaled(1, -1, 1, h),
                     g = plastic_points::Scaled(1, 1, 1, h), k = plastic_points::Scaled(-1, 1, 1, h);
  // A cube: a to d are the corners at -z, e to k those at +z. Each face is listed
  // counter-clockwise as seen from outside; reversing one would turn its normal inward and light
  // it from the wrong side. Six quads make 36 vertices.
  AddQuad(d, c, b, a);
  AddQuad(e, f, g, k);
  AddQuad(b, c, g, f);
  AddQuad(c, d, k, g);
  AddQuad(d, a, e, k);
  AddQuad(a, b, f, e);
}

void TPlotRecHardeningRenderer::Build2DSymbol(double ASize, bool AWithOutline) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec t = plastic_points::Scaled(0, 1, 0, h), r = plastic_points::Scaled(1, -1, 0, h),
                     l = plastic_points::Scaled(-1, -1, 0, h);
  // Tip toward +y. The triangle runs counter-clockwise like the other flat symbols; for the
  // outline the order does not matter, as it has no normal.
  AddTriangle(t, l, r);
  if (AWithOutline) AddOutline({t, r, l});
}

void TPlotRecHardeningRenderer::Build3DSymbol(double ASize) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec p = plastic_points::Scaled(1, 0, -1, h),
                     q = plastic_points::Scaled(-plastic_points::kRoot, -1, -1, h),
                     u = plastic_points::Scaled(-plastic_points::kRoot, 1, -1, h),
                     w = plastic_points::Scaled(0, 0, plastic_points::kRoot, h);
  // A spike with its base p, q, u at z = -h and its tip w at +0.7071 h on the axis. The first
  // three triangles are the sides, the last is the base, which faces -z.
  AddTriangle(q, w, u);
  AddTriangle(u, w, p);
  AddTriangle(p, w, q);
  AddTriangle(u, p, q);
}

void TPlotRecCapRenderer::Build2DSymbol(double ASize, bool AWithOutline) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec t = plastic_points::Scaled(0, -1, 0, h), l = plastic_points::Scaled(-1, 1, 0, h),
                     r = plastic_points::Scaled(1, 1, 0, h);
  // The hardening triangle turned over, tip toward -y. The corners are reordered to stay
  // counter-clockwise after the flip.
  AddTriangle(t, r, l);
  if (AWithOutline) AddOutline({t, l, r});
}

void TPlotRecCapRenderer::Build3DSymbol(double ASize) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec p = plastic_points::Scaled(1, 0, 1, h),
                     q = plastic_points::Scaled(-plastic_points::kRoot, -1, 1, h),
                     u = plastic_points::Scaled(-plastic_points::kRoot, 1, 1, h),
                     w = plastic_points::Scaled(0, 0, -plastic_points::kRoot, h);
  // The same spike mirrored in z: base at +h, tip at -0.7071 h. Mirroring reverses the turning
  // sense, so the corner order differs from the hardening mesh to keep the normals outward.
  AddTriangle(w, q, u);
  AddTriangle(w, u, p);
  AddTriangle(w, p, q);
  AddTriangle(p, u, q);
}

void TPlotRecCapHardeningRenderer::Build2DSymbol(double ASize, bool AWithOutline) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec a = plastic_points::Scaled(0, 1, 0, h), b = plastic_points::Scaled(-1, 0, 0, h),
                     c = plastic_points::Scaled(0, -1, 0, h), d = plastic_points::Scaled(1, 0, 0, h);
  // A square standing on its corner, which reaches h along both axes.
  AddQuad(a, b, c, d);
  if (AWithOutline) AddOutline({a, b, c, d});
}

void TPlotRecCapHardeningRenderer::Build3DSymbol(double ASize) {
  const double h = ASize * plastic_points::kHalf;
  const TQvxPointRec top = plastic_points::Scaled(0, 1, 0, h), bottom = plastic_points::Scaled(0, -1, 0, h),
                     a = plastic_points::Scaled(-1, 0, 1, h), b = plastic_points::Scaled(1, 0, 1, h),
                     c = plastic_points::Scaled(1, 0, -1, h), d = plastic_points::Scaled(-1, 0, -1, h);
  // Two four-sided pyramids joined at a square in the plane y = 0, with the points at ±h on the y
  // axis. The lower four triangles go around the other way than the upper four, so that they too
  // face outward.
  AddTriangle(top, d, a);
  AddTriangle(top, a, b);
  AddTriangle(top, b, c);
  AddTriangle(top, c, d);
  AddTriangle(bottom, a, d);
  AddTriangle(bottom, b, a);
  AddTriangle(bottom, c, b);
  AddTriangle(bottom, d, c);
}

// --- the pass -------------------------------------------------------------------------------

void TPlotRecPlasticPointRenderer::DrawInstanced() {
  // The containers are members filled afresh in each pass; without clearing, the symbols of the
  // previous pass would be drawn again. This precedes the early returns, so those leave them
  // empty.
  FVertexDataList.clear();
  FContourVertices.clear();
  FGroupIndex.clear();
  FColorOrder.clear();
  FGroups.clear();
  if (!CheckOpenGLVersion()) return;
  if (PlotRecList().Count() == 0) return;
  const auto* first = dynamic_cast<const TPlotRecSymbolStressPoint*>(PlotRecList()[0]);
  if (first == nullptr) return;

  // The first record's size holds for all symbols of the renderer, since they share one mesh. Its
  // colour likewise decides whether a 2D mesh gets an outline; pick passes draw none.
  const double size = first->RelativeSize() * SymbolDrawFactor();
  if (Is3D()) Build3DSymbol(size);
  else Build2DSymbol(size, IsBrightColor(first->Color()) && !FDrawSelection);

  // Renderers hold records of one class: each is a stress-point symbol.
  const int count = PlotRecList().Count();
  TColor lastColor = 0;
  TColorGroup* group = nullptr;
  for (int i = 0; i < count; ++i) {
    TPlotRec* record = PlotRecList()[i];
    const auto* symbol = dynamic_cast<const TPlotRecSymbolStressPoint*>(record);
    if (symbol == nullptr) continue;
    const TColor key = record->Color();
    // The lookup is skipped while the colour stays the same, so runs of one colour cost one
    // lookup. The null test covers a first record whose colour equals the initial 0.
    if (group == nullptr || key != lastColor) {
      // Stores the index the new group is about to get; for a known colour the stored index stays
      // and added is false. Colours red, red, blue, red give two groups, red with index 0 and blue
      // with 1, and the last record joins group 0.
      const auto [found, added] = FGroupIndex.try_emplace(key, FGroups.size());
      if (added) {
        FGroups.emplace_back();
        // Parallel to FGroups: entry g is the colour of group g, which the drawing loop relies on.
        FColorOrder.push_back(key);
      }
      // Taken after the insertion, as emplace_back may move the groups and leave an earlier
      // pointer dangling.
      group = &FGroups[found->second];
      lastColor = key;
    }
    const TQvxPoint& position = symbol->Position();
    // Narrowed to float for the shader, so fine detail is lost far from the origin: near 1,000,000
    // the steps between floats are 0.0625.
    group->Translations.insert(
        group->Translations.end(),
        {static_cast<float>(position.X()), static_cast<float>(position.Y()), static_cast<float>(position.Z())});
    if (FDrawSelection) {
      TColor pick = 0;
      // The index is the position in the record list, not in the colour group, so grouping does
      // not change which record a colour stands for.
      SetPickColor(FIsFirstTimeSelected, record, i, pick);
      // Four floats a symbol beside its three floats of translation, added in the same turn, so
      // that instance n reads the position and the pick colour of the same record.
      group->PickColors.insert(group->PickColors.end(),
                               {plastic_points::Channel(pick, 0), plastic_points::Channel(pick, 8),
                                plastic_points::Channel(pick, 16), 1.0F});
    }
  }

  const TArrayBufferUnbinder unbinder;
  UploadSymbolBuffers();
  try {
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
      // The instance buffers live for one group: the members hold one name each, and the next
      // group's upload overwrites it, so they are deleted at the end of each turn. The symbol
      // buffers serve all groups.
      UploadInstanceBuffers(FGroups[g]);
      DrawTriangles(FGroups[g], FColorOrder[g]);
      DrawContours(FGroups[g], FColorOrder[g]);
      DeleteInstanceBuffers();
    }
  } catch (...) {
    // A program that does not build ends the pass: nothing of it survives.
    DeleteInstanceBuffers();
    DeleteSymbolBuffers();
    throw;
  }
  DeleteSymbolBuffers();
}

bool TPlotRecPlasticPointRenderer::CanBatch() {
  // A negative value means not asked yet; the limit is read from OpenGL once and reused.
  if (FMaxAttributes < 0) {
    GLint attributes = 0;
    glGetIntegerv(plastic_points::kMaxVertexAttribs, &attributes);
    FMaxAttributes = attributes;
  }
  return FMaxAttributes >= plastic_points::kRequiredAttributes && GLEntryPoints().VertexAttribDivisor != nullptr;
}

void TPlotRecPlasticPointRenderer::UploadBatchBuffer() {
  bool large = false;
  // One group of ten symbols (30 floats) is enough to make the batch mesh worthwhile; with smaller
  // groups only, it would be uploaded and not used.
  for (const TColorGroup& group : FGroups)
    large = large || group.Translations.size() >= 3 * static_cast<std::size_t>(plastic_points::kBatch);
  if (!large || FDrawSelection || FVertexDataList.size() <= 2 || !CanBatch()) return;
  // Position, normal and the copy's index of every vertex of the kBatch copies.
  std::vector<float> vertices;
  // A cube of 36 vertices takes 36 × 10 × 7 = 2520 floats.
  vertices.reserve(FVertexDataList.size() * plastic_points::kBatch * plastic_points::kBatchVertexFloats);
  for (std::int32_t copy = 0; copy < plastic_points::kBatch; ++copy)
    for (const TVertexData& vertex : FVertexDataList) {
      vertices.insert(vertices.end(), vertex.Position, vertex.Position + 3);
      vertices.insert(vertices.end(), vertex.Normal, vertex.Normal + 3);
      // Kept as a float beside the others; the shader adds 0.5 before cutting to an integer, so
      // that a value slightly below 3 still gives copy 3.
      vertices.push_back(static_cast<float>(copy));
    }
  plastic_points::UploadFloats(FBatchBufferId, vertices);
}

GLsizei TPlotRecPlasticPointRenderer::DrawBatches(GLsizei ASymbols, TColor AColor) {
  namespace pp = plastic_points;
  // Integer division: 23 symbols give 2 batches, 20 is returned, and the caller draws the other 3.
  // Fewer than ten symbols, or no batch buffer, return 0 before any pointer is changed.
  const GLsizei batches = ASymbols / pp::kBatch;
  if (batches == 0 || FBatchBufferId == 0) return 0;
  const TGLEntryPoints& gl = GLEntryPoints();
  // The fragment shader of the single symbols serves here too, so batched and leftover symbols of
  // one colour look the same.
  if (FBatchShaderHandle == 0) FBatchShaderHandle = BuildProgram(pp::kBatchVertex, pp::kTriangleFragment);
  constexpr GLsizei kStride = pp::kBatchVertexFloats * sizeof(float);
  // An instance steps over ten translations, 120 bytes, and input T0 + n starts 12 n bytes in.
  // Copy 2 of instance 1 thus reads at byte 120 + 24 = 144, the translation of symbol 12.
  constexpr GLsizei kTranslationStride = 3 * sizeof(float) * pp::kBatch;
  std::vector<GLuint> locations{pp::kPosition, pp::kNormal, pp::kCopy};
  VBOBindBuffer(gl_constants::kArrayBuffer, FBatchBufferId);
  gl.VertexAttribPointer(pp::kPosition, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  gl.VertexAttribPointer(pp::kNormal, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl.VertexAttribPointer(pp::kCopy, 1, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(6 * sizeof(float)));
  VBOBindBuffer(gl_constants::kArrayBuffer, FTranslationBufferId);
  for (std::int32_t copy = 0; copy < pp::kBatch; ++copy) {
    const GLuint location = pp::kFirstBatchTranslation + static_cast<GLuint>(copy);
    gl.VertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, kTranslationStride,
                           reinterpret_cast<const void*>(3 * sizeof(float) * static_cast<std::size_t>(copy)));
    locations.push_back(location);
  }
  {
    // The block ends the use of these 13 arrays and resets their divisors before the pointers are
    // set back for single symbols.
    const pp::TAttributes attributes(std::move(locations));
    for (std::int32_t copy = 0; copy < pp::kBatch; ++copy)
      gl.VertexAttribDivisor(pp::kFirstBatchTranslation + static_cast<GLuint>(copy), 1);
    const TProgramInUse program(FBatchShaderHandle);
    SetMVP(FBatchShaderHandle);
    SetLightDir(FBatchShaderHandle);
    SetSymbolColor(FBatchShaderHandle, AColor);
    // The vertex count covers all ten copies of the mesh, while the instance count is in batches,
    // not symbols.
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(FVertexDataList.size()) * pp::kBatch, batches);
  }
  // The symbols left over are drawn one an instance from the symbol's own mesh.
  VBOBindBuffer(gl_constants::kArrayBuffer, FVertexBufferId);
  // Later groups need this as well: one with fewer than ten symbols leaves DrawBatches early and
  // relies on locations 0 and 1 pointing at the symbol's own mesh.
  gl.VertexAttribPointer(pp::kPosition, 3, GL_FLOAT, GL_FALSE, pp::kVertexStride, nullptr);
  gl.VertexAttribPointer(pp::kNormal, 3, GL_FLOAT, GL_FALSE, pp::kVertexStride,
                         reinterpret_cast<const void*>(offsetof(TVertexData, Normal)));
  const GLsizei drawn = batches * pp::kBatch;
  VBOBindBuffer(gl_constants::kArrayBuffer, FTranslationBufferId);
  gl.VertexAttribPointer(pp::kTranslation, 3, GL_FLOAT, GL_FALSE, 0,
                         reinterpret_cast<const void*>(3 * sizeof(float) * static_cast<std::size_t>(drawn)));
  return drawn;
}

void TPlotRecPlasticPointRenderer::UploadSymbolBuffers() {
  const TGLEntryPoints& gl = GLEntryPoints();
  UploadBatchBuffer();
  // Fewer than three vertices make no triangle, so no buffer is generated.
  if (FVertexDataList.size() > 2) {
    VBOGenBuffers(1, &FVertexBufferId);
    VBOBindBuffer(gl_constants::kArrayBuffer, FVertexBufferId);
    VBOBufferData(gl_constants::kArrayBuffer, static_cast<std::ptrdiff_t>(FVertexDataList.size() * sizeof(TVertexData)),
                  FVertexDataList.data(), gl_constants::kStaticDraw);
    // The pointers record the buffer bound at this moment, so they must be set before the
    // outline's upload below binds another one.
    gl.VertexAttribPointer(plastic_points::kPosition, 3, GL_FLOAT, GL_FALSE, plastic_points::kVertexStride, nullptr);
    gl.VertexAttribPointer(plastic_points::kNormal, 3, GL_FLOAT, GL_FALSE, plastic_points::kVertexStride,
                           reinterpret_cast<const void*>(offsetof(TVertexData, Normal)));
  }
  if (FContourVertices.size() > 1) {
    plastic_points::UploadFloats(FContourBufferId, FContourVertices);
    gl.VertexAttribPointer(plastic_points::kContourPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
}

void TPlotRecPlasticPointRenderer::UploadInstanceBuffers(const TColorGroup& AGroup) {
  const TGLEntryPoints& gl = GLEntryPoints();
  // Only pick passes fill the pick colours. Each pointer directly follows its own upload, since
  // the second upload changes the binding.
  if (!AGroup.PickColors.empty()) {
    plastic_points::UploadFloats(FPickColorBufferId, AGroup.PickColors);
    gl.VertexAttribPointer(plastic_points::kPickColor, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  plastic_points::UploadFloats(FTranslationBufferId, AGroup.Translations);
  gl.VertexAttribPointer(plastic_points::kTranslation, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void TPlotRecPlasticPointRenderer::ApplyFirstRecordState() {
  const TPlotRec* first = PlotRecList()[0];
  // Blending and depth handling follow the first record for all groups, even where later records
  // differ.
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  state.SetBlend(first->GetIsTransparent());
  state.SetDepthTest(first->GetIsDepthSensitive());
  state.SetDepthMask(first->GetIsDepthLeading());
}

void TPlotRecPlasticPointRenderer::DrawTriangles(const TColorGroup& AGroup, TColor AColor) {
  // An instanced draw without vertices or without instances has nothing to show, so the state is
  // left untouched as well.
  if (FVertexDataList.empty() || AGroup.Translations.empty()) return;
  ApplyFirstRecordState();
  const TGLEntryPoints& gl = GLEntryPoints();
  const auto symbols = static_cast<GLsizei>(AGroup.Translations.size() / 3);
  // The software renderers pay for every instance: symbols go kBatch to an instance where they can.
  const GLsizei batched = FDrawSelection ? 0 : DrawBatches(symbols, AColor);
  // When the count is a multiple of ten nothing is left over, and the program for single symbols
  // need not be built.
  if (batched == symbols) return;
  // A reference, so that the program built below is stored in the member of its own mode and found
  // there by the next group or pass.
  std::uint32_t& handle = FDrawSelection ? FTriangleSelectionShaderHandle : FTriangleShaderHandle;
  if (handle == 0)
    handle = FDrawSelection ? BuildProgram(plastic_points::kPickVertex, plastic_points::kPickFragment)
                            : BuildProgram(plastic_points::kTriangleVertex, plastic_points::kTriangleFragment);
  // Only the arrays the program reads: a shorter array enabled beside them would be read past its end.
  const plastic_points::TAttributes attributes{plastic_points::kPosition, plastic_points::kTranslation,
                                               FDrawSelection ? plastic_points::kPickColor : plastic_points::kNormal};
  // Steps the translation once an instance instead of once a vertex; with a divisor of 0 the
  // corners of one symbol would be moved by different records' positions.
  gl.VertexAttribDivisor(plastic_points::kTranslation, 1);
  if (FDrawSelection) gl.VertexAttribDivisor(plastic_points::kPickColor, 1);
  const TProgramInUse program(handle);
  SetMVP(handle);
  if (!FDrawSelection) {
    SetLightDir(handle);
    SetSymbolColor(handle, AColor);
  }
  gl.DrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(FVertexDataList.size()), symbols - batched);
}

void TPlotRecPlasticPointRenderer::DrawContours(const TColorGroup& AGroup, TColor AColor) {
  if (FContourVertices.empty() || AGroup.Translations.empty()) return;
  ApplyFirstRecordState();
  glLineWidth(1);
  const TGLEntryPoints& gl = GLEntryPoints();
  if (FContourShaderHandle == 0)
    FContourShaderHandle = BuildProgram(plastic_points::kContourVertex, plastic_points::kContourFragment);
  const plastic_points::TAttributes attributes{plastic_points::kTranslation, plastic_points::kContourPosition};
  gl.VertexAttribDivisor(plastic_points::kTranslation, 1);
  const TProgramInUse program(FContourShaderHandle);
  SetMVP(FContourShaderHandle);
  SetSymbolColor(FContourShaderHandle, AColor);
  gl.DrawArraysInstanced(GL_LINES, 0, static_cast<GLsizei>(FContourVertices.size() / 3),
                         static_cast<GLsizei>(AGroup.Translations.size() / 3));
}

void TPlotRecPlasticPointRenderer::DeleteInstanceBuffers() {
  DeleteBuffer(FPickColorBufferId);
  DeleteBuffer(FTranslationBufferId);
}

void TPlotRecPlasticPointRenderer::DeleteSymbolBuffers() {
  DeleteBuffer(FBatchBufferId);
  DeleteBuffer(FVertexBufferId);
  DeleteBuffer(FContourBufferId);
}

// Needs AProgram in use, as do the two setters below: glUniform calls write to the current
// program, while AProgram serves only to find the location.
void TPlotRecPlasticPointRenderer::SetMVP(std::uint32_t AProgram) {
  GLfloat projection[16] = {}, modelView[16] = {}, mvp[16] = {};
  // The view is set up through the fixed-function matrix stacks, which a 330 core shader cannot
  // read, so their product is passed on as a uniform.
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  // Column-major: element [c, r] at 4 c + r.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      // Projection × model-view, so that the model-view acts on a point first. With an identity
      // projection and a shift of t along x, the sum for c = 3, r = 0 is 1 × t and lands in
      // mvp[12], where OpenGL expects it.
      for (int k = 0; k < 4; ++k) sum += projection[4 * k + r] * modelView[4 * c + k];
      mvp[4 * c + r] = sum;
    }
  const TGLEntryPoints& gl = GLEntryPoints();
  // GL_FALSE, no transposing: the product is already stored by columns.
  gl.UniformMatrix4fv(gl.GetUniformLocation(AProgram, "MVP"), 1, GL_FALSE, mvp);
}

void TPlotRecPlasticPointRenderer::SetLightDir(std::uint32_t AProgram) {
  TQvxPointRec eye;
  // The camera's position is taken as a direction from the origin, the same for all symbols of the
  // pass, so equal faces are shaded equally wherever their symbol stands.
  if (const TPlotWorld* world = Renderer().PlotWorld()) eye = world->CamPosition();
  auto x = static_cast<float>(eye.X), y = static_cast<float>(eye.Y), z = static_cast<float>(eye.Z);
  // A camera at the origin lights from +z.
  if (x == 0 && y == 0 && z == 0) z = 1;
  const TGLEntryPoints& gl = GLEntryPoints();
  // Sent unnormalised, as the shader normalises it; a zero vector has no direction, which is why
  // it is replaced above.
  gl.Uniform3f(gl.GetUniformLocation(AProgram, "lightDir"), x, y, z);
}

void TPlotRecPlasticPointRenderer::SetSymbolColor(std::uint32_t AProgram, TColor AColor) {
  const TGLEntryPoints& gl = GLEntryPoints();
  // Alpha is fixed at 1, so a symbol's colour is opaque even where blending is switched on for its
  // record.
  gl.Uniform4f(gl.GetUniformLocation(AProgram, "symbolColor"), plastic_points::Channel(AColor, 0),
               plastic_points::Channel(AColor, 8), plastic_points::Channel(AColor, 16), 1.0F);
}

}  // namespace qvx
