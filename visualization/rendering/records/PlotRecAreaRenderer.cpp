/*
 * Draws the triangle faces of a record list in five modes, and selected faces with a depth offset.
 * Mode 1 draws face by face and mode 3 from client arrays; modes 2 and 4 wrap these two in call
 * lists, and mode 5 moves mode 3's arrays into buffer objects. Each mode has a normal pass and a
 * pick pass that paints faces in registered pick colours. Cached data are made on first use; Clear
 * drops those of the normal pass and ClearSelection those of the pick pass. AcceptPlotRec keeps a
 * list uniform enough for the first face to speak for the whole run.
 */
#include "visualization/rendering/records/PlotRecAreaRenderer.h"

#include <GL/gl.h>

#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_area_renderer {

using namespace record_gl;

// The pull of selected faces toward the viewer.
constexpr std::int32_t kHighlightOffset = -1;

// A null record fails the first cast and is no face. The text kinds are ruled out by name; any
// other class derived from TPlotRecTriangle passes.
bool IsFace(const TPlotRec* ARecord) {
  return dynamic_cast<const TPlotRecTriangle*>(ARecord) != nullptr &&
         dynamic_cast<const TPlotRecTriText*>(ARecord) == nullptr &&
         dynamic_cast<const TPlotRecQuadText*>(ARecord) == nullptr;
}

// Null stands both for an index out of range and for a record that is no triangle, so callers test
// the result once. This also lets Face(0) be asked of an empty list.
TPlotRecTriangle* FaceAt(const TBasePlotRecRenderer& ARenderer, int AIndex) {
  if (AIndex < 0 || AIndex >= ARenderer.PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecTriangle*>(ARenderer.PlotRecList()[AIndex]);
}

// Culling off and two-sided lighting on for a two-sided face; End undoes both.
void BeginTwoSided(TOpenGLRuntimeSettings& AState, bool ATwoSided, bool ALightModel) {
  if (!ATwoSided) return;
  AState.SetCull(false);
  // Pick passes give false for ALightModel and change the culling alone.
  if (ALightModel) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
}

// Takes the same flags as the matching BeginTwoSided. It switches culling on rather than restoring
// an earlier state, so culling is expected to be on outside the pair.
void EndTwoSided(TOpenGLRuntimeSettings& AState, bool ATwoSided, bool ALightModel) {
  if (!ATwoSided) return;
  AState.SetCull(true);
  if (ALightModel) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

// Writes four bytes, red first from the low byte of the colour, so AOut needs room for all four.
void PutColour(std::uint8_t* AOut, TColor AColor, std::uint8_t AAlpha) {
  AOut[0] = static_cast<std::uint8_t>(AColor & 0xFF);
  AOut[1] = static_cast<std::uint8_t>((AColor >> 8) & 0xFF);
  AOut[2] = static_cast<std::uint8_t>((AColor >> 16) & 0xFF);
  AOut[3] = AAlpha;
}

void PutPoint(float* AOut, const TQvxPointRec& P) {
  AOut[0] = static_cast<float>(P.X);
  AOut[1] = static_cast<float>(P.Y);
  AOut[2] = static_cast<float>(P.Z);
}

// Agreement in the switches a run of faces shares.
bool SameRun(const TPlotRec& AFirst, const TPlotRec& ARecord, bool ACompareTransparency) {
  // Modes 1 and 2 also compare transparency. The array modes do not, because they store an alpha
  // with each corner.
  return ARecord.GetSide() == AFirst.GetSide() && ARecord.IsTwoSided() == AFirst.IsTwoSided() &&
         (!ACompareTransparency || ARecord.GetIsTransparent() == AFirst.GetIsTransparent());
}

// One face as the immediate pass draws it.
void DrawFace(TPlotRecOpenGlRenderer& ARenderer, const TPlotRecTriangle& AFace) {
  TOpenGLRuntimeSettings& state = ARenderer.OpenGLRuntimeSettings();
  const bool twoSided = AFace.IsTwoSided();
  BeginTwoSided(state, twoSided, true);
  ARenderer.ApplyPlotRecState(&AFace);
  TPlotRecOpenGlRenderer::SetGLColor(AFace.Color(), AFace.GetIsTransparent());
  TPlotRecOpenGlRenderer::DrawFlatTriangle(AFace.P1(), AFace.P2(), AFace.P3());
  // Undone after each face, so the next one does not inherit the two-sided state.
  EndTwoSided(state, twoSided, true);
}

}  // namespace plot_rec_area_renderer

using namespace plot_rec_area_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecTriangle* TPlotRecTriangleRenderer1::Face(int Index) const { return FaceAt(*this, Index); }

bool TPlotRecTriangleRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // The first record is the yardstick, so an empty list accepts nothing, and the test also guards
  // the access to element 0 below.
  if (PlotRecList().Count() == 0 || !IsFace(PlotRec)) return false;
  return SameRun(*PlotRecList()[0], *PlotRec, true);
}

void TPlotRecTriangleRenderer1::DrawFaces() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (const TPlotRecTriangle* face = Face(i)) DrawFace(*this, *face);
}

void TPlotRecTriangleRenderer1::RenderNormal() { DrawFaces(); }

void TPlotRecTriangleRenderer1::RenderSelect(bool FirstTime) {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Keys count the pickable faces, so that they run 0, 1, 2 … as the pick colours are registered.
  std::int32_t key = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    TPlotRecTriangle* face = Face(i);
    // A skipped face uses up no key: if the second of three faces has no ElemSide, the first and
    // third get keys 0 and 1.
    if (face == nullptr || face->ElemSide() == nullptr) continue;
    const bool twoSided = face->IsTwoSided();
    BeginTwoSided(state, twoSided, false);
    SetPickColor(FirstTime, face, key++);
    DrawFlatTriangle(face->P1(), face->P2(), face->P3());
    EndTwoSided(state, twoSided, false);
  }
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecTriangleRenderer2::RenderNormal() {
  // The base method is called by its qualified name; a plain RenderNormal() would come back to
  // this override without end.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecTriangleRenderer1::RenderNormal(); });
}

void TPlotRecTriangleRenderer2::RenderSelect(bool FirstTime) {
  // The list holds the pick colours it was compiled with, so a first pass must not replay an old
  // one.
  if (FirstTime) DeleteList(FCallListSelect);
  // Compiling always registers the faces anew, hence true whatever FirstTime says; later passes
  // only replay the list.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { TPlotRecTriangleRenderer1::RenderSelect(true); });
}

void TPlotRecTriangleRenderer2::Clear() {
  TPlotRecTriangleRenderer1::Clear();
  // The compiled list still shows the removed faces, so it has to go with them.
  DeleteList(FCallListNormal);
}

void TPlotRecTriangleRenderer2::ClearSelection() {
  TPlotRecTriangleRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

TPlotRecTriangle* TPlotRecTriangleRenderer3::Face(int Index) const { return FaceAt(*this, Index); }

bool TPlotRecTriangleRenderer3::AcceptPlotRec(const TPlotRec* PlotRec) const {
  if (PlotRecList().Count() == 0 || !IsFace(PlotRec)) return false;
  return SameRun(*PlotRecList()[0], *PlotRec, false);
}

void TPlotRecTriangleRenderer3::BuildArrays() {
  // FCount doubles as the built flag: records added after a build stay out of the arrays until
  // Clear resets it.
  if (FCount != 0) return;
  const std::int32_t n = PlotRecList().Count();
  // The count is widened before the multiplication, so a long list cannot overflow 32 bits here.
  FVectors.assign(static_cast<std::size_t>(n) * kFloatsPerTriangle, 0.0F);
  FNormals.assign(static_cast<std::size_t>(n) * kFloatsPerTriangle, 0.0F);
  FColours.assign(static_cast<std::size_t>(n) * kColourBytesPerTriangle, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    const TPlotRecTriangle* face = Face(k);
    // Anything else keeps a slot of zeros, which draws nothing.
    if (face == nullptr) continue;
    float* corners = FVectors.data() + static_cast<std::size_t>(k) * kFloatsPerTriangle;
    PutPoint(corners, face->P1());
    PutPoint(corners + 3, face->P2());
    PutPoint(corners + 6, face->P3());
    // One normal goes to all three corners, which gives flat shading; corners are therefore not
    // shared between neighbouring faces.
    const TQvxPointRec normal =
        TQvxPointRec::MultiplyBy(TQvxPointRec::TriNormal(face->P1(), face->P2(), face->P3()), -1);
    const std::uint8_t alpha = face->GetIsTransparent() ? kTransparentAlpha : kOpaqueAlpha;
    for (int corner = 0; corner < kCornersPerTriangle; ++corner) {
      PutPoint(FNormals.data() + static_cast<std::size_t>(k) * kFloatsPerTriangle + 3 * corner, normal);
      PutColour(FColours.data() + static_cast<std::size_t>(k) * kColourBytesPerTriangle + 4 * corner, face->Color(),
                alpha);
    }
  }
  // Set last, so a build cut short by an exception is started again on the next call.
  FCount = n;
}

void TPlotRecTriangleRenderer3::BuildSelectArrays() {
  if (!FSelectColours.empty()) return;
  // The pick pass draws the same positions, and it may run before any normal pass has built them.
  BuildArrays();
  const std::int32_t n = PlotRecList().Count();
  FSelectColours.assign(static_cast<std::size_t>(n) * kColourBytesPerTriangle, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    // The key is the list index here, unlike in mode 1, because every record owns a slot in the
    // arrays.
    SetPickColor(true, PlotRecList()[k], k);
    // SetPickColor sets the colour for drawing; it is read back from the list here to be copied
    // into the array. The alpha is opaque even for a transparent face, since a blended pick colour
    // would no longer match its record.
    const TColor colour = ColorPlotRecRefList().CurrentColor();
    for (int corner = 0; corner < kCornersPerTriangle; ++corner)
      PutColour(FSelectColours.data() + static_cast<std::size_t>(k) * kColourBytesPerTriangle + 4 * corner, colour,
                kOpaqueAlpha);
  }
}

void TPlotRecTriangleRenderer3::BeginRun(bool APicking) {
  // The first face can decide for all, as AcceptPlotRec admits only faces of equal two-sidedness.
  const TPlotRecTriangle* first = Face(0);
  BeginTwoSided(OpenGLRuntimeSettings(), first != nullptr && first->IsTwoSided(), !APicking);
}

void TPlotRecTriangleRenderer3::EndRun(bool APicking) {
  // Asks the first face again, so the list must not change between BeginRun and EndRun.
  const TPlotRecTriangle* first = Face(0);
  EndTwoSided(OpenGLRuntimeSettings(), first != nullptr && first->IsTwoSided(), !APicking);
}

void TPlotRecTriangleRenderer3::DrawRun(bool APicking, std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer,
                                        std::uint32_t AColourBuffer) {
  // Leaves before any state is touched, so nothing needs undoing.
  if (FCount == 0) return;
  BeginRun(APicking);
  {
    // The inner block ends the lifetime of both guards before EndRun is called.
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A name of 0 leaves the pointer in client memory.
    VBOBindBuffer(gl_constants::kArrayBuffer, AVertexBuffer);
    glVertexPointer(3, GL_FLOAT, 0, AVertexBuffer != 0 ? nullptr : FVectors.data());
    VBOBindBuffer(gl_constants::kArrayBuffer, ANormalBuffer);
    glNormalPointer(GL_FLOAT, 0, ANormalBuffer != 0 ? nullptr : FNormals.data());
    VBOBindBuffer(gl_constants::kArrayBuffer, AColourBuffer);
    const std::uint8_t* colours = APicking ? FSelectColours.data() : FColours.data();
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, AColourBuffer != 0 ? nullptr : colours);
    // The count is in corners, not faces: 100 faces make 300.
    glDrawArrays(GL_TRIANGLES, 0, kCornersPerTriangle * FCount);
  }
  EndRun(APicking);
}

void TPlotRecTriangleRenderer3::DrawArrays() {
  // Must come first, as it sets the FCount tested below.
  BuildArrays();
  // The first face's blending and depth flags govern the run.
  if (FCount > 0) ApplyPlotRecState(PlotRecList()[0]);
  DrawRun(false, 0, 0, 0);
}

void TPlotRecTriangleRenderer3::RenderNormal() { DrawArrays(); }

void TPlotRecTriangleRenderer3::RenderSelect(bool FirstTime) {
  // A first pass follows a cleared colour list: colours made before would lead nowhere.
  if (FirstTime) FSelectColours.clear();
  BuildSelectArrays();
  DrawRun(true, 0, 0, 0);
}

void TPlotRecTriangleRenderer3::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  FVectors.clear();
  FNormals.clear();
  FColours.clear();
  // Without this reset BuildArrays would take the emptied arrays for built. The pick colours are
  // left to ClearSelection.
  FCount = 0;
}

void TPlotRecTriangleRenderer3::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FSelectColours.clear();
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecTriangleRenderer4::RenderNormal() {
  // Compiling reads the client arrays into the list, so later changes to them do not show until
  // the list is deleted.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecTriangleRenderer3::RenderNormal(); });
}

void TPlotRecTriangleRenderer4::RenderSelect(bool FirstTime) {
  // Both caches are renewed on a first pass: the list here, the colour array in the mode 3 method
  // called while compiling.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(),
                   [this, FirstTime] { TPlotRecTriangleRenderer3::RenderSelect(FirstTime); });
}

void TPlotRecTriangleRenderer4::Clear() {
  TPlotRecTriangleRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecTriangleRenderer4::ClearSelection() {
  TPlotRecTriangleRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecTriangleRenderer5::BuildBuffers() {
  BuildArrays();
  // FVBOVertex stands for all three buffers, and an empty run makes none.
  if (FVBOVertex != 0 || FCount == 0) return;
  // This is a size in bytes: nine floats of 4 bytes make 36 a face, so 100 faces take 3600 for
  // positions and as many for normals.
  const std::size_t floats = static_cast<std::size_t>(FCount) * kFloatsPerTriangle * sizeof(float);
  FillBuffer(FVBOVertex, FVectors.data(), floats);
  FillBuffer(FVBONormal, FNormals.data(), floats);
  FillBuffer(FVBOColors, FColours.data(), FColours.size());
}

void TPlotRecTriangleRenderer5::BuildSelectArrays() {
  TPlotRecTriangleRenderer3::BuildSelectArrays();
  if (FCount == 0) return;
  // The pick pass has its own copies of positions and normals, so Clear and ClearSelection can
  // each free their buffers without harming the other pass.
  if (FVBOSelectVertex == 0) {
    const std::size_t floats = static_cast<std::size_t>(FCount) * kFloatsPerTriangle * sizeof(float);
    FillBuffer(FVBOSelectVertex, FVectors.data(), floats);
    FillBuffer(FVBOSelectNormal, FNormals.data(), floats);
  }
  // Tested apart from the positions, because a first pass renews the colours alone.
  if (FVBOSelectColors == 0) FillBuffer(FVBOSelectColors, FSelectColours.data(), FSelectColours.size());
}

void TPlotRecTriangleRenderer5::RenderNormal() {
  // Without buffer objects the run is drawn from the client arrays.
  if (!HasBufferObjects()) {
    DrawArrays();
    return;
  }
  BuildBuffers();
  if (FCount > 0) ApplyPlotRecState(PlotRecList()[0]);
  DrawRun(false, FVBOVertex, FVBONormal, FVBOColors);
}

void TPlotRecTriangleRenderer5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecTriangleRenderer3::RenderSelect(FirstTime);
    return;
  }
  if (FirstTime) {
    // Both steps are needed: the emptied array makes the colours be registered again, and the
    // deleted buffer makes them be uploaded. With either one missing the old colours would be
    // drawn.
    FSelectColours.clear();
    DeleteBuffer(FVBOSelectColors);
  }
  BuildSelectArrays();
  DrawRun(true, FVBOSelectVertex, FVBOSelectNormal, FVBOSelectColors);
}

void TPlotRecTriangleRenderer5::Clear() {
  TPlotRecTriangleRenderer3::Clear();
  // These buffers are copies of the arrays just emptied; a name left here would make BuildBuffers
  // skip the next upload.
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOColors);
}

void TPlotRecTriangleRenderer5::ClearSelection() {
  TPlotRecTriangleRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

// --- selected faces -------------------------------------------------------------------------

bool TPlotRecSelectedTriangleRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  if (PlotRecList().Count() == 0 || dynamic_cast<const TPlotRecTriangleSelected*>(PlotRec) == nullptr) return false;
  // Side and transparency may differ, since DrawFaces applies the state of each face by itself.
  return PlotRec->IsTwoSided() == PlotRecList()[0]->IsTwoSided();
}

void TPlotRecSelectedTriangleRenderer1::RenderNormal() {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // The offset is switched on before its value is set, because the value would not be taken over
  // otherwise.
  state.SetPolygonOffset(true);
  state.SetPolygonOffsetValue(kHighlightOffset);
  DrawFaces();
  // The value stays: the cache changes it only while the offset is on.
  state.SetPolygonOffset(false);
}

}  // namespace qvx
