/*
 * Draws pipes as capped tubes, in normal and pick colours, and adds renderers for selected pipes
 * and for cluster borders seen on the silhouette. Mode 1 draws cylinder by cylinder and mode 2
 * records that in display lists. Mode 3 tessellates the whole list into one triangle run of a
 * single colour, which mode 4 records and mode 5 copies into buffer objects. FCount marks the
 * arrays as built and sizes the draw, and the pick colours need the arrays first because they take
 * their circle size from them. Clear and ClearSelection reset these marks so that the next pass
 * builds again.
 */
#include "visualization/rendering/records/PlotRecPipeRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gl/GLConstants.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_pipe_renderer {

using namespace record_gl;

// Ends closer than this make no tube.
constexpr double kMinPipeLength = 1e-5;
// The radius is this share of the line width in units of the symbol draw factor.
constexpr double kRadiusPerWidth = 0.1;
// Domed ends rise this share of the radius.
constexpr double kDomeHeight = 0.2;
// Two side triangles and one triangle in each cap make four triangles, so 12 vertices or 36
// floats.
constexpr std::int32_t kVerticesPerSegment = 12;
// Of a segment's 36 floats: 18 for its two side triangles, 9 for each cap triangle.
constexpr std::size_t kSideFloats = 18;
constexpr std::size_t kCapFloats = 9;
constexpr std::size_t kColourBytesPerVertex = 4;
// A draw factor of 2 and a line width of 3 give 2 * 0.1 * 3 = 0.6.
double Radius(double ASymbolDrawFactor, const TPlotRec& APipe) {
  return ASymbolDrawFactor * kRadiusPerWidth * APipe.LineWidth();
}

TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }

// Writes one pipe into its slot of both arrays: first the sides of all segments, then the start
// cap, then the end cap. With 8 segments the sides take floats 0 to 143, the start cap 144 to 215
// and the end cap 216 to 287. The caller must provide 36 floats per segment in each array.
void TessellatePipe(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1,
                    const TQvxPointRec& AP2, double ARadius, std::uint8_t ACapKind) {
  TQvxPointRec a = AP2 - AP1;
  const double length = a.Length();
  // The negated comparison also catches NaN, which a plain less-than test would let through.
  // Nothing is written then, so the zeros from BuildArrays stay and the triangles have no area.
  // The segment test also guards the division in circle.
  if (!(length >= kMinPipeLength) || !std::isfinite(length) || ASegments <= 0) return;
  a = Scaled(a, 1 / length);
  TQvxPointRec u, v;
  CircleFrame(a, u, v);
  // Point j of the circle as a direction from the axis. With 4 segments the points are v, u, -v
  // and -u.
  const auto circle = [&](std::int32_t j) {
    const double angle = 2 * std::numbers::pi * j / ASegments;
    return Scaled(u, std::sin(angle)) + Scaled(v, std::cos(angle));
  };
  // The tip is the shared middle point of a cap's triangles. A domed cap moves it outwards along
  // the axis, by 0.1 for a radius of 0.5; a flat cap keeps it on the end point.
  const TQvxPointRec startTip = ACapKind == kFlatCaps ? AP1 : AP1 - Scaled(a, kDomeHeight * ARadius);
  const TQvxPointRec endTip = ACapKind == kFlatCaps ? AP2 : AP2 + Scaled(a, kDomeHeight * ARadius);
  const TQvxPointRec back = Scaled(a, -1);
  // Three pairs of cursors let one loop fill the three blocks side by side. Positions and normals
  // must advance in step, as GL pairs them by index.
  float* side = AVectors;
  float* sideNormal = ANormals;
  const std::size_t segments = static_cast<std::size_t>(ASegments);
  float* start = AVectors + kSideFloats * segments;
  float* startNormal = ANormals + kSideFloats * segments;
  float* end = AVectors + (kSideFloats + kCapFloats) * segments;
  float* endNormal = ANormals + (kSideFloats + kCapFloats) * segments;
  TQvxPointRec c0 = circle(0);
  for (std::int32_t j = 0; j < ASegments; ++j) {
    // c(N) is c(0) again, so the tube closes exactly.
    const TQvxPointRec c1 = j + 1 == ASegments ? circle(0) : circle(j + 1);
    // A and B lie on the start circle, C and D on the end circle, with A and D on direction c0, B
    // and C on c1. The side quad is split into the triangles A C B and C A D.
    const TQvxPointRec A = AP1 + Scaled(c0, ARadius), B = AP1 + Scaled(c1, ARadius);
    const TQvxPointRec C = AP2 + Scaled(c1, ARadius), D = AP2 + Scaled(c0, ARadius);
    PutNext(side, A), PutNext(side, C), PutNext(side, B), PutNext(side, C), PutNext(side, A), PutNext(side, D);
    // Side normals point straight out from the axis, in the order of the vertices above.
    // Neighbouring segments share them along their common edge, so the tube is shaded as round.
    PutNext(sideNormal, c0), PutNext(sideNormal, c1), PutNext(sideNormal, c1);
    PutNext(sideNormal, c1), PutNext(sideNormal, c0), PutNext(sideNormal, c0);
    PutNext(start, A), PutNext(start, B), PutNext(start, startTip);
    // The rim keeps the outward normals and only the tip takes the axis direction, so the shading
    // runs smoothly from the side over the cap.
    PutNext(startNormal, c0), PutNext(startNormal, c1), PutNext(startNormal, back);
    PutNext(end, C), PutNext(end, D), PutNext(end, endTip);
    PutNext(endNormal, c1), PutNext(endNormal, c0), PutNext(endNormal, a);
    c0 = c1;
  }
}

}  // namespace plot_rec_pipe_renderer

using namespace plot_rec_pipe_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecPipe* TPlotRecPipeRenderer1::Pipe(int Index) const {
  // Gives null for an index out of range as well as for another kind of record, so Pipe(0) may be
  // asked of an empty list.
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecPipe*>(PlotRecList()[Index]);
}

// Record 0 stands for the whole run, and a pipe joins only on the same side. An empty list has
// nothing to compare with and accepts none.
bool TPlotRecPipeRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  if (PlotRecList().Count() == 0 || dynamic_cast<const TPlotRecPipe*>(PlotRec) == nullptr) return false;
  return PlotRec->GetSide() == PlotRecList()[0]->GetSide();
}

double TPlotRecPipeRenderer1::PipeRadius(const TPlotRec& APipe) const { return Radius(SymbolDrawFactor(), APipe); }

std::uint8_t TPlotRecPipeRenderer1::CapKind() const { return Is3D() ? kDomedCaps : kFlatCaps; }

void TPlotRecPipeRenderer1::DrawPipe(const TPlotRecPipe& APipe, std::uint8_t ACapKind) {
  // Coordinates that are infinite or NaN are dropped here, before they reach the cylinder.
  if (!IsFinite(APipe.StartPoint()) || !IsFinite(APipe.EndPoint())) return;
  DrawCylinder(APipe.StartPoint(), APipe.EndPoint(), PipeRadius(APipe), ACapKind);
}

void TPlotRecPipeRenderer1::CylinderPass() { CylinderPass(CapKind()); }

// Takes the caps as a parameter so that selected pipes can have domed ends whatever CapKind says.
void TPlotRecPipeRenderer1::CylinderPass(std::uint8_t ACapKind) {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecPipe* pipe = Pipe(i);
    if (pipe == nullptr) continue;
    ApplyPlotRecState(pipe);
    SetGLColor(pipe->Color(), pipe->GetIsTransparent());
    DrawPipe(*pipe, ACapKind);
  }
}

void TPlotRecPipeRenderer1::RenderSelect(bool FirstTime) {
  const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
  glDisable(GL_LIGHTING);
  const std::uint8_t caps = CapKind();
  // Keys count the pickable pipes, so that they run 0, 1, 2 … as the pick colours are registered.
  std::int32_t key = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    TPlotRecPipe* pipe = Pipe(i);
    if (pipe == nullptr || pipe->ElemSide() == nullptr) continue;
    // The key advances only for pipes that get this far: if the second of three has no ElemSide,
    // the first and third get keys 0 and 1.
    SetPickColor(FirstTime, pipe, key++);
    DrawPipe(*pipe, caps);
  }
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecPipeRenderer2::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { CylinderPass(); });
}

void TPlotRecPipeRenderer2::RenderQuick() {
  CallCompiledList(FCallListQuick, OpenGLRuntimeSettings(), [this] { CylinderPass(); });
}

void TPlotRecPipeRenderer2::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  // Passes true whatever FirstTime says: the body fills a new list, so its pick colours have to be
  // registered, also when ClearSelection dropped the old list. The qualified name is needed, as a
  // plain call would come back to this override.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { TPlotRecPipeRenderer1::RenderSelect(true); });
}

void TPlotRecPipeRenderer2::Clear() {
  TPlotRecPipeRenderer1::Clear();
  DeleteList(FCallListNormal);
  DeleteList(FCallListQuick);
}

void TPlotRecPipeRenderer2::ClearSelection() {
  TPlotRecPipeRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

bool TPlotRecPipeRenderer3::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // The run is drawn with one colour, that of its first pipe, so a pipe of another colour cannot
  // join it.
  return TPlotRecPipeRenderer1::AcceptPlotRec(PlotRec) && PlotRec->Color() == PlotRecList()[0]->Color();
}

// With a circle size of 8 and 10 pipes this is 12 * 8 * 10 = 960.
std::int32_t TPlotRecPipeRenderer3::VertexCount() const { return kVerticesPerSegment * FCircleSize * FCount; }

// Builds nothing while FCount is set, so changed pipes show only after Clear.
void TPlotRecPipeRenderer3::BuildArrays() {
  if (FCount != 0) return;
  // A negative precision would turn into a huge size in the unsigned arithmetic below; 0 gives
  // empty arrays.
  FCircleSize = std::max(PrimitiveQuadricPrecision(), 0);
  const std::int32_t n = PlotRecList().Count();
  const std::size_t perPipe = kFloatsPerCircleSegment * static_cast<std::size_t>(FCircleSize);
  // Each record has a slot of fixed size at its list index: with 8 segments, record 2 starts at
  // float 576. A pipe that is not tessellated leaves zeros, so the slots after it still line up
  // with the pick colours.
  FVectors.assign(perPipe * static_cast<std::size_t>(n), 0.0F);
  FNormals.assign(perPipe * static_cast<std::size_t>(n), 0.0F);
  const std::uint8_t caps = CapKind();
  for (std::int32_t i = 0; i < n; ++i)
    if (const TPlotRecPipe* pipe = Pipe(i))
      TessellatePipe(FVectors.data() + perPipe * static_cast<std::size_t>(i),
                     FNormals.data() + perPipe * static_cast<std::size_t>(i), FCircleSize, pipe->StartPoint(),
                     pipe->EndPoint(), PipeRadius(*pipe), caps);
  // Set last, since a count other than 0 tells the other methods that the arrays are ready.
  FCount = n;
}

void TPlotRecPipeRenderer3::BuildSelectArrays() {
  if (!FSelectColors.empty()) return;
  // Has to come first because it sets FCircleSize, which gives the colour bytes per pipe: 4 * 12 *
  // 8 = 384 for 8 segments.
  BuildArrays();
  const std::int32_t n = PlotRecList().Count();
  const std::size_t perPipe = kColourBytesPerVertex * kVerticesPerSegment * static_cast<std::size_t>(FCircleSize);
  FSelectColors.assign(perPipe * static_cast<std::size_t>(n), 0);
  for (std::int32_t j = 0; j < n; ++j) {
    // Registers the record, after which the list's current colour is the one to copy to each
    // vertex of its slot. Index j keeps colours and positions on the same pipe.
    SetPickColor(true, PlotRecList()[j], j);
    const TColor colour = ColorPlotRecRefList().CurrentColor();
    std::uint8_t* out = FSelectColors.data() + perPipe * static_cast<std::size_t>(j);
    for (std::size_t k = 0; k < perPipe; k += kColourBytesPerVertex) {
      // The lowest byte is red: 0x030201 becomes 1, 2, 3 and then the alpha.
      out[k] = static_cast<std::uint8_t>(colour & 0xFF);
      out[k + 1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
      out[k + 2] = static_cast<std::uint8_t>((colour >> 16) & 0xFF);
      out[k + 3] = kOpaqueAlpha;
    }
  }
}

// State and colour come from the first pipe for the whole run. A buffer name of 0 selects the
// client arrays.
void TPlotRecPipeRenderer3::DrawRun(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer) {
  const TPlotRecPipe* first = Pipe(0);
  if (FCount == 0 || first == nullptr) return;
  ApplyPlotRecState(first);
  SetGLColor(first->Color(), first->GetIsTransparent());
  DrawTriangleRun(AVertexBuffer, FVectors.data(), ANormalBuffer, FNormals.data(), VertexCount());
}

void TPlotRecPipeRenderer3::RenderNormal() {
  BuildArrays();
  DrawRun(0, 0);
}

// The buffer names are references because BuildSelectArrays may create the buffers during this
// call. Copies taken at the call would still hold 0 and send the draw to client memory.
void TPlotRecPipeRenderer3::PickRun(bool FirstTime, bool AApplyState, const std::uint32_t& AVertexBuffer,
                                    const std::uint32_t& AColourBuffer) {
  const TPlotRecPipe* first = Pipe(0);
  // A run whose first pipe stands for nothing is left out of picking.
  if (first == nullptr || first->GetSide() == TModelComponentType::esNone) return;
  // A first pass follows a cleared colour list: colours made before would lead nowhere.
  if (FirstTime) FSelectColors.clear();
  const TEnableBitsScope enableBits(OpenGLRuntimeSettings());
  glDisable(GL_LIGHTING);
  BuildSelectArrays();
  // Tested only after the build, because FCount may still be 0 when the pass begins.
  if (FCount == 0) return;
  if (AApplyState) ApplyPlotRecState(first);
  const TClientArraysDisabler disabler;
  const TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, AVertexBuffer);
  // With a buffer bound the pointer is an offset, so null means its start; with name 0 it is a
  // real address.
  glVertexPointer(3, GL_FLOAT, 0, AVertexBuffer != 0 ? nullptr : FVectors.data());
  VBOBindBuffer(gl_constants::kArrayBuffer, AColourBuffer);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, AColourBuffer != 0 ? nullptr : FSelectColors.data());
  glDrawArrays(GL_TRIANGLES, 0, VertexCount());
}

void TPlotRecPipeRenderer3::RenderSelect(bool FirstTime) {
  static constexpr std::uint32_t kClientMemory = 0;
  PickRun(FirstTime, true, kClientMemory, kClientMemory);
}

void TPlotRecPipeRenderer3::Clear() {
  TPlotRecPipeRenderer1::Clear();
  FVectors.clear();
  FNormals.clear();
  // This is what makes BuildArrays run again; emptying the vectors alone would not.
  FCount = 0;
}

void TPlotRecPipeRenderer3::ClearSelection() {
  TPlotRecPipeRenderer1::ClearSelection();
  FSelectColors.clear();
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecPipeRenderer4::RenderNormal() {
  // The client arrays are copied into the list while it is recorded. The qualified call avoids
  // running into this override again.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecPipeRenderer3::RenderNormal(); });
}

void TPlotRecPipeRenderer4::RenderSelect(bool FirstTime) {
  // Without this a first pass would replay the old pick colours and register none.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(),
                   [this, FirstTime] { TPlotRecPipeRenderer3::RenderSelect(FirstTime); });
}

void TPlotRecPipeRenderer4::Clear() {
  TPlotRecPipeRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecPipeRenderer4::ClearSelection() {
  TPlotRecPipeRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecPipeRenderer5::BuildBuffers() {
  BuildArrays();
  // FVBOVertex marks both buffers as filled. For 10 pipes of 8 segments each buffer holds 2880
  // floats, or 11520 bytes.
  if (FVBOVertex != 0 || FCount == 0) return;
  FillBuffer(FVBOVertex, FVectors.data(), FVectors.size() * sizeof(float));
  FillBuffer(FVBONormal, FNormals.data(), FNormals.size() * sizeof(float));
}

void TPlotRecPipeRenderer5::BuildSelectArrays() {
  TPlotRecPipeRenderer3::BuildSelectArrays();
  if (FCount == 0) return;
  // Picking has its own copy of the positions, so Clear and ClearSelection can each delete their
  // buffers without touching the other's. These survive a first pass, which renews only the
  // colours.
  if (FVBOSelectVertex == 0) {
    FillBuffer(FVBOSelectVertex, FVectors.data(), FVectors.size() * sizeof(float));
    FillBuffer(FVBOSelectNormal, FNormals.data(), FNormals.size() * sizeof(float));
  }
  if (FVBOSelectColors == 0) FillBuffer(FVBOSelectColors, FSelectColors.data(), FSelectColors.size());
}

void TPlotRecPipeRenderer5::RenderNormal() {
  // Without buffer objects the run is drawn from the client arrays.
  if (!HasBufferObjects()) {
    TPlotRecPipeRenderer3::RenderNormal();
    return;
  }
  BuildBuffers();
  DrawRun(FVBOVertex, FVBONormal);
}

void TPlotRecPipeRenderer5::RenderSelect(bool FirstTime) {
  if (!HasBufferObjects()) {
    TPlotRecPipeRenderer3::RenderSelect(FirstTime);
    return;
  }
  // The upload in BuildSelectArrays is skipped while this name is set, so the old colours must go
  // before PickRun registers new ones.
  if (FirstTime) DeleteBuffer(FVBOSelectColors);
  // The buffers are made while the pass runs; it reads their names then.
  PickRun(FirstTime, false, FVBOSelectVertex, FVBOSelectColors);
}

void TPlotRecPipeRenderer5::Clear() {
  TPlotRecPipeRenderer3::Clear();
  // Goes with the arrays dropped above, or BuildBuffers would keep the old geometry.
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
}

void TPlotRecPipeRenderer5::ClearSelection() {
  TPlotRecPipeRenderer3::ClearSelection();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

// --- selected pipes -------------------------------------------------------------------------

bool TPlotRecSelectedPipeRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // Needs no first record to compare with, so an empty list accepts a selected pipe, and sides may
  // differ.
  return dynamic_cast<const TPlotRecPipeSelected*>(PlotRec) != nullptr;
}

void TPlotRecSelectedPipeRenderer1::RenderNormal() {
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Switched on before the value is set, since the value is only taken over while the offset is
  // on. The offset shifts the tubes in depth against surfaces at the same place.
  state.SetPolygonOffset(true);
  state.SetPolygonOffsetValue(plot_rec_pipe_renderer::kHighlightOffset);
  CylinderPass(kDomedCaps);
  // The value stays: the cache changes it only while the offset is on.
  state.SetPolygonOffset(false);
}

// --- soft-cluster borders -------------------------------------------------------------------

bool TPlotRecSoftClusterPipeRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  if (PlotRecList().Count() == 0 || dynamic_cast<const TPlotRecSoftClusterPipe*>(PlotRec) == nullptr) return false;
  return PlotRec->GetSide() == PlotRecList()[0]->GetSide();
}

// True unless both normals lean towards the view vector or both lean away. Angles of 60 and 120
// degrees give true, 60 and 80 give false. A normal at exactly 90 degrees fits neither case, so
// its border is drawn.
bool TPlotRecSoftClusterPipeRenderer1::OnSilhouette(const TQvxPointRec& AViewVector, const TQvxPointRec& ANormal1,
                                                    const TQvxPointRec& ANormal2) {
  constexpr double kRightAngle = std::numbers::pi / 2;
  const double alpha1 = TQvxPointRec::Angle(AViewVector, ANormal1);
  const double alpha2 = TQvxPointRec::Angle(AViewVector, ANormal2);
  const bool bothToward = alpha1 < kRightAngle && alpha2 < kRightAngle;
  const bool bothAway = alpha1 > kRightAngle && alpha2 > kRightAngle;
  return !bothToward && !bothAway;
}

void TPlotRecSoftClusterPipeRenderer1::RenderNormal() {
  const TPlotWorld* world = Renderer().PlotWorld();
  // Without a camera there is no silhouette to find.
  if (world == nullptr) return;
  // Points from the target to the camera. One direction serves all borders, so perspective within
  // the scene is not taken into account.
  TQvxPointRec view = world->CamPosition() - world->LookAtPoint(1);
  // An infinite or NaN length fails the test below as well and takes the z axis too.
  const double length = view.Length();
  // A camera at its target (the plan view of 2D worlds) looks down the z axis.
  view = length > 0 && std::isfinite(length) ? TQvxPointRec::MultiplyBy(view, 1 / length) : TQvxPointRec::UnitZ();
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const auto* border = dynamic_cast<const TPlotRecSoftClusterPipe*>(PlotRecList()[i]);
    // The choice depends on the camera, so it is made anew at each call and not kept.
    if (border == nullptr || !OnSilhouette(view, border->Normal1(), border->Normal2())) continue;
    if (!IsFinite(border->StartPoint()) || !IsFinite(border->EndPoint())) continue;
    ApplyPlotRecState(border);
    SetGLColor(border->Color(), border->GetIsTransparent());
    DrawCylinder(border->StartPoint(), border->EndPoint(), Radius(SymbolDrawFactor(), *border), kDomedCaps);
  }
}

}  // namespace qvx
