/*
 * Draws collections of stress points as octahedra with text labels, and draws them again in pick
 * colours for selection, in six classes for six modes. The first sends point by point and the
 * second replays that from display lists; the third draws arrays the collection prepares, and the
 * next three put these into lists, into buffer objects and under a shader program. Labels are
 * drawn apart from the symbols. Clear drops what is kept for drawing and ClearSelection what is
 * kept for picking; the next pass builds it anew.
 */
#include "visualization/rendering/records/PlotRecStressPointCollectionRenderer.h"

#include <GL/gl.h>

#include <array>
#include <vector>

#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/CollectionShaderTexts.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {

namespace plot_rec_stress_point_collection_renderer {

using namespace record_gl;

constexpr double kHalfDiagonal = 0.5;
constexpr double kLabelLift = 0.5;
constexpr std::int32_t kStandsOn = 1;
constexpr std::int32_t kCorners = 6;
// Six corners of three floats make 72 bytes a point, and three colour bytes a corner make 18; both
// must agree with the tightly packed arrays the collection hands out.
constexpr std::size_t kVertexBytesPerPoint = kCorners * 3 * sizeof(float);
constexpr std::size_t kColourBytesPerPoint = kCorners * 3;
constexpr const char* kCaller = "DrawStressPointCollection";
// The unit offsets of an octahedron's corners, in the order the record places them.
constexpr std::array<float, 3 * kCorners> kCornerOffsets = {0, 1, 0, 0, -1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, -1};

// Collection gives null for a bad index or another record type, so one test covers absent, foreign
// and empty records.
bool HasPoints(const TPlotRecStressPointCollection* ACollection) {
  return ACollection != nullptr && ACollection->Count() > 0;
}

// Generates ABuffer with the corner offsets of ACount stress points.
void FillOffsets(std::uint32_t& ABuffer, std::int32_t ACount) {
  // Every point repeats the same 18 floats, so 10 points take 180 floats or 720 bytes. A corner's
  // place here must match its place in the vertex array, as one index reads both.
  std::vector<float> offsets(static_cast<std::size_t>(ACount) * kCornerOffsets.size());
  for (std::size_t i = 0; i < offsets.size(); i += kCornerOffsets.size())
    std::copy(kCornerOffsets.begin(), kCornerOffsets.end(), offsets.begin() + static_cast<std::ptrdiff_t>(i));
  FillBuffer(ABuffer, offsets.data(), offsets.size() * sizeof(float));
}

}  // namespace plot_rec_stress_point_collection_renderer

using namespace record_gl;
namespace stress_points = plot_rec_stress_point_collection_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecStressPointCollection* TPlotRecStressPointCollectionRenderer1::Collection(int AIndex) const {
  if (AIndex < 0 || AIndex >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecStressPointCollection*>(PlotRecList()[AIndex]);
}

void TPlotRecStressPointCollectionRenderer1::DrawStressPoint(const TPlotRecSymbolStressPoint& APoint) {
  // A symbol factor of 0.4 gives a half diagonal of 0.2. The arrays of mode 3 are prepared with
  // the same half factor, so the modes agree in size.
  const double half = SymbolDrawFactor() * stress_points::kHalfDiagonal;
  if (Is3D()) symbol_shapes::DrawOctahedron(APoint.Position().AsQvxPointRec(), half);
  else symbol_shapes::DrawUpperOctahedron(APoint.Position().AsQvxPointRec(), half);
}

void TPlotRecStressPointCollectionRenderer1::DrawSymbols() {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecStressPointCollection* collection = Collection(r);
    if (!stress_points::HasPoints(collection)) continue;
    ApplyPlotRecState(collection);
    for (std::int32_t i = 0; i < collection->Count(); ++i) {
      const TPlotRecSymbolStressPoint& point = *collection->GetStressPoint(i);
      SetGLColor(point.Color(), point.GetIsTransparent());
      DrawStressPoint(point);
    }
  }
}

// The anchor lies half a factor above the point in y, as far as the symbol's half diagonal, so the
// text begins at the top corner when AFactor equals the symbol factor. A point for which LabelText
// returns false draws nothing.
void TPlotRecStressPointCollectionRenderer1::DrawStressPointLabel(const TPlotRecSymbolStressPoint& APoint,
                                                                  double AFactor) {
  std::string text;
  if (!symbol_shapes::LabelText(APoint, APoint.ID(), false, text)) return;
  const TQvxPointRec P = APoint.Position().AsQvxPointRec();
  symbol_shapes::DrawLabel(*this, P, P + TQvxPointRec(0, AFactor * stress_points::kLabelLift, 0), Is3D(),
                           stress_points::kStandsOn, text);
}

void TPlotRecStressPointCollectionRenderer1::DrawLabels() {
  const double factor = LabelFactor();
  BeginBitmapTextBatch();
  for (int r = 0; r < PlotRecList().Count(); ++r)
    if (const TPlotRecStressPointCollection* collection = Collection(r))
      for (std::int32_t i = 0; i < collection->Count(); ++i)
        DrawStressPointLabel(*collection->GetStressPoint(i), factor);
  EndBitmapTextBatch();
}

void TPlotRecStressPointCollectionRenderer1::RenderNormal() {
  DrawSymbols();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer1::PickPoints(bool FirstTime) {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    const TPlotRecStressPointCollection* collection = Collection(r);
    if (!stress_points::HasPoints(collection)) continue;
    for (std::int32_t i = 0; i < collection->Count(); ++i) {
      TPlotRecSymbolStressPoint* point = collection->GetStressPoint(i);
      // Each point gets a pick colour with its index in the collection, which starts at 0 again
      // for each record. Drawing with DrawStressPoint keeps the pickable shape equal to the
      // visible one.
      SetPickColor(FirstTime, point, i);
      DrawStressPoint(*point);
    }
  }
}

void TPlotRecStressPointCollectionRenderer1::RenderSelect(bool FirstTime) { PickPoints(FirstTime); }

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecStressPointCollectionRenderer2::RenderNormal() {
  CallCompiledList(FCallListNodes, OpenGLRuntimeSettings(), [this] { DrawSymbols(); });
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer2::RenderSelect(bool FirstTime) {
  // Pick colours are compiled into the list, so a first pass must drop it: they belong to an
  // earlier round of registration. Later passes replay it.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickPoints(FirstTime); });
}

void TPlotRecStressPointCollectionRenderer2::Clear() {
  TPlotRecStressPointCollectionRenderer1::Clear();
  DeleteList(FCallListNodes);
}

void TPlotRecStressPointCollectionRenderer2::ClearSelection() {
  TPlotRecStressPointCollectionRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecStressPointCollectionRenderer3::PrepareIfNeeded(TPlotRecStressPointCollection& ACollection) {
  // One flag serves the renderer: the corners keep the symbol factor of the first call, and a
  // changed factor reaches them only after Clear.
  if (FListPrepared) return;
  ACollection.Prepare(SymbolDrawFactor() / 2);
  FListPrepared = true;
}

void TPlotRecStressPointCollectionRenderer3::DrawFaces(const TPlotRecStressPointCollection& ACollection) {
  // Each face call draws one triangle for every point, so 100 points give 300 indices. Going face
  // by face lets a single current normal serve all points, without a normal array.
  const GLsizei indices = static_cast<GLsizei>(ACollection.Count()) * 3;
  for (std::int32_t face = 0; face < TPlotRecStressPointCollection::kFaceCount; ++face) {
    glNormal3fv(ACollection.GetNormal(face));
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, ACollection.GetIndexPointer(face));
  }
}

void TPlotRecStressPointCollectionRenderer3::DrawSymbols() {
  for (int r = 0; r < PlotRecList().Count(); ++r) {
    TPlotRecStressPointCollection* collection = Collection(r);
    if (!stress_points::HasPoints(collection)) continue;
    glColor3ub(255, 0, 0);
    ApplyPlotRecState(collection);
    OpenGLRuntimeSettings().SetCull(false);
    PrepareIfNeeded(*collection);
    // Declared before the arrays are enabled, so that they are switched off again at the end of
    // each turn of the loop.
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, collection->GetVectorPointer());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, collection->GetColourPointer());
    DrawFaces(*collection);
  }
  CheckGLError(stress_points::kCaller);
}

// The call names its class, so an override further down is bypassed and the export draws from
// client arrays.
void TPlotRecStressPointCollectionRenderer3::RenderExport() {
  TPlotRecStressPointCollectionRenderer3::DrawSymbols();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer3::PickArrays(bool FirstTime) {
  if (PlotRecList().Count() == 0) return;
  {
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int r = 0; r < PlotRecList().Count(); ++r) {
      TPlotRecStressPointCollection* collection = Collection(r);
      if (!stress_points::HasPoints(collection)) continue;
      PrepareIfNeeded(*collection);
      // A first pass registers again even if the flag is set; a later pass registers only while it
      // is unset, as after ClearSelection.
      if (FirstTime || !FPickRegistered) {
        ColorPlotRecRefList().Add(collection);
        // The colour is read after Add, so that it is the one current for this collection. The
        // whole picking array is prepared from it, where mode 1 sets a pick colour point by point.
        collection->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
        FPickRegistered = true;
      }
      glColor3ub(255, 0, 0);
      glVertexPointer(3, GL_FLOAT, 0, collection->GetVectorPointer());
      glColorPointer(3, GL_UNSIGNED_BYTE, 0, collection->GetPickingColourPointer());
      DrawFaces(*collection);
    }
  }
  CheckGLError(stress_points::kCaller);
}

void TPlotRecStressPointCollectionRenderer3::RenderSelect(bool FirstTime) { PickArrays(FirstTime); }

void TPlotRecStressPointCollectionRenderer3::Clear() {
  TPlotRecStressPointCollectionRenderer1::Clear();
  FListPrepared = false;
}

void TPlotRecStressPointCollectionRenderer3::ClearSelection() {
  TPlotRecStressPointCollectionRenderer1::ClearSelection();
  FPickRegistered = false;
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecStressPointCollectionRenderer4::RenderNormal() {
  // glDrawElements reads the client arrays while the list is compiled, so the list holds copies of
  // the vertices and colours; later changes to the arrays show only after Clear has dropped it.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(),
                   [this] { TPlotRecStressPointCollectionRenderer3::DrawSymbols(); });
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer4::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this, FirstTime] { PickArrays(FirstTime); });
}

void TPlotRecStressPointCollectionRenderer4::Clear() {
  TPlotRecStressPointCollectionRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecStressPointCollectionRenderer4::ClearSelection() {
  TPlotRecStressPointCollectionRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecStressPointCollectionRenderer5::Setup() {
  // The buffer modes work on record 0 alone, so they count on one collection per renderer.
  TPlotRecStressPointCollection* collection = Collection(0);
  if (!stress_points::HasPoints(collection)) return;
  // Comes before the test for existing buffers because DrawFaces takes normals and indices from
  // the collection's own memory, not from a buffer.
  PrepareIfNeeded(*collection);
  if (FVBOVertex != 0) return;
  const auto points = static_cast<std::size_t>(collection->Count());
  FillBuffer(FVBOVertex, collection->GetVectorPointer(), points * stress_points::kVertexBytesPerPoint);
  FillBuffer(FVBOColors, collection->GetColourPointer(), points * stress_points::kColourBytesPerPoint);
}

void TPlotRecStressPointCollectionRenderer5::SetupSelect() {
  TPlotRecStressPointCollection* collection = Collection(0);
  if (!stress_points::HasPoints(collection) || FVBOSelectColors != 0) return;
  PrepareIfNeeded(*collection);
  const auto points = static_cast<std::size_t>(collection->Count());
  // The colours are registered once per buffer life.
  ColorPlotRecRefList().Add(collection);
  collection->PreparePickingColour(static_cast<std::int32_t>(ColorPlotRecRefList().CurrentColor()));
  FPickRegistered = true;
  // The vertices do not depend on registration, so they survive a first pass, which deletes only
  // the colours.
  if (FVBOSelectVertex == 0)
    FillBuffer(FVBOSelectVertex, collection->GetVectorPointer(), points * stress_points::kVertexBytesPerPoint);
  FillBuffer(FVBOSelectColors, collection->GetPickingColourPointer(), points * stress_points::kColourBytesPerPoint);
}

void TPlotRecStressPointCollectionRenderer5::DrawBuffers(std::uint32_t AVertex, std::uint32_t AColours,
                                                         std::uint32_t ATextures) {
  const TPlotRecStressPointCollection* collection = Collection(0);
  if (!stress_points::HasPoints(collection) || AVertex == 0) return;
  {
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Class 5 itself leaves the texture name at 0; class 6 fills it with corner offsets for its
    // vertex program.
    if (ATextures != 0) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor3ub(255, 0, 0);
    VBOBindBuffer(gl_constants::kArrayBuffer, AVertex);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    VBOBindBuffer(gl_constants::kArrayBuffer, AColours);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, nullptr);
    if (ATextures != 0) {
      VBOBindBuffer(gl_constants::kArrayBuffer, ATextures);
      glTexCoordPointer(3, GL_FLOAT, 0, nullptr);
    }
    // glVertexPointer and its kin noted the bound buffer when they were called, so unbinding here
    // does not detach the arrays.
    VBOBindBuffer(gl_constants::kArrayBuffer, 0);
    DrawFaces(*collection);
  }
  CheckGLError(stress_points::kCaller);
}

void TPlotRecStressPointCollectionRenderer5::RenderBuffers() {
  if (!stress_points::HasPoints(Collection(0))) return;
  // Must precede the call below, whose arguments are the names created here; a vertex name of 0
  // draws nothing.
  Setup();
  DrawBuffers(FVBOVertex, FVBOColors, FVBOTextures);
}

void TPlotRecStressPointCollectionRenderer5::RenderSelectBuffers(bool FirstTime) {
  if (!stress_points::HasPoints(Collection(0))) return;
  // A first pass follows a cleared colour list: colours registered before lead nowhere.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  SetupSelect();
  DrawBuffers(FVBOSelectVertex, FVBOSelectColors, FVBOSelectTextures);
}

void TPlotRecStressPointCollectionRenderer5::RenderNormal() {
  // Without buffer objects the record is drawn from client arrays.
  if (!HasBufferObjects()) {
    TPlotRecStressPointCollectionRenderer3::RenderNormal();
    return;
  }
  RenderBuffers();
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecStressPointCollectionRenderer3::RenderSelect(FirstTime);
    return;
  }
  RenderSelectBuffers(FirstTime);
}

void TPlotRecStressPointCollectionRenderer5::Clear() {
  TPlotRecStressPointCollectionRenderer3::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBOColors);
}

void TPlotRecStressPointCollectionRenderer5::ClearSelection() {
  TPlotRecStressPointCollectionRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectColors);
}

// --- mode 6 ---------------------------------------------------------------------------------

void TPlotRecStressPointCollectionRenderer6::Setup() {
  TPlotRecStressPointCollectionRenderer5::Setup();
  const TPlotRecStressPointCollection* collection = Collection(0);
  // The offsets depend only on the number of points, so they are loaded once and kept until Clear.
  if (stress_points::HasPoints(collection) && FVBOTextures == 0)
    stress_points::FillOffsets(FVBOTextures, collection->Count());
}

void TPlotRecStressPointCollectionRenderer6::SetupSelect() {
  TPlotRecStressPointCollectionRenderer5::SetupSelect();
  const TPlotRecStressPointCollection* collection = Collection(0);
  if (stress_points::HasPoints(collection) && FVBOSelectTextures == 0)
    stress_points::FillOffsets(FVBOSelectTextures, collection->Count());
}

// The program is handed this factor along with SymbolDrawFactor(); the labels are drawn without
// the program, so they take the renderer's factor directly.
double TPlotRecStressPointCollectionRenderer6::LabelFactor() { return Renderer().GetSymbolDrawFactor(); }

const char* TPlotRecStressPointCollectionRenderer6::VertexText() const {
  return Is3D() ? collection_shader_texts::kVertex3D : collection_shader_texts::kStressPointVertex2D;
}

const char* TPlotRecStressPointCollectionRenderer6::FragmentText(bool APicking) const {
  return collection_shader_texts::Fragment(APicking);
}

void TPlotRecStressPointCollectionRenderer6::RenderNormal() {
  // Needs both buffer objects and programs; otherwise class 5 draws, which in turn falls back to
  // client arrays when buffers are missing.
  if (!HasBufferObjects() || !TScaledProgramInUse::Available()) {
    TPlotRecStressPointCollectionRenderer5::RenderNormal();
    return;
  }
  {
    // Both factors go to the program, so vertices loaded at one size can be drawn at another
    // without a reload. The block ends the program's use before the labels are drawn.
    const TScaledProgramInUse program(FNormalShaderHandle, VertexText(), FragmentText(false),
                                      Renderer().GetSymbolDrawFactor(), SymbolDrawFactor());
    RenderBuffers();
  }
  DrawLabels();
}

void TPlotRecStressPointCollectionRenderer6::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects() || !TScaledProgramInUse::Available()) {
    TPlotRecStressPointCollectionRenderer5::RenderSelect(FirstTime);
    return;
  }
  if (!stress_points::HasPoints(Collection(0))) return;
  const TScaledProgramInUse program(FSelectShaderHandle, VertexText(), FragmentText(true),
                                    Renderer().GetSymbolDrawFactor(), SymbolDrawFactor());
  RenderSelectBuffers(FirstTime);
}

void TPlotRecStressPointCollectionRenderer6::Clear() {
  TPlotRecStressPointCollectionRenderer5::Clear();
  // The offsets must go with the vertices, as a changed number of points needs a buffer of
  // matching length.
  DeleteBuffer(FVBOTextures);
  DeleteProgram(FNormalShaderHandle);
}

void TPlotRecStressPointCollectionRenderer6::ClearSelection() {
  TPlotRecStressPointCollectionRenderer5::ClearSelection();
  DeleteBuffer(FVBOSelectTextures);
  DeleteProgram(FSelectShaderHandle);
}

}  // namespace qvx
