/*
 * Draws triangle records, normally and in pick colours, with one renderer class per hardware mode.
 * Mode 1 sends triangles in immediate mode, mode 3 draws client arrays and mode 5 buffer objects;
 * modes 2 and 4 record the passes of 1 and 3 in display lists, and mode 6 runs the normal pass of
 * 5 under a noise shader. In a pick pass SetPickColor comes first, because the triangles' colours
 * are counted from the current colour it leaves. Lists and buffers outlive a pass: Clear drops the
 * normal ones, ClearSelection those for picking, and until then a changed record still shows its
 * old data.
 */
#include "visualization/rendering/records/PlotRecTrisRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "model/datamodel/ElementSides.h"
#include "platform/gl/GLConstants.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/NoiseShaderTexts.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_tris_renderer {

using namespace record_gl;

// The name handed to CheckGLError by the normal and the pick passes alike.
constexpr const char* kTrisCaller = "DrawTriArea";
// The noise has this many cells across the model's bounding box, whatever its size.
constexpr double kNoiseCellsAcrossModel = 70;
// GLSL texts end their lines with LF CR.
constexpr const char* kLineEnd = "\n\r";
// Put in front of the fragment text only. GLSL wants the version directive before any other
// statement, so nothing but blanks or comments may precede it.
constexpr const char* kVersionLine = "#version 130";

// Copies a zero-terminated text and widens its line feeds: "a\nb" becomes "a\n\rb". An empty text
// gives an empty string.
std::string WithLineEnds(const char* ALines) {
  std::string result;
  for (const char* c = ALines; *c != 0; ++c) {
    if (*c == '\n') result += kLineEnd;
    else result += *c;
  }
  return result;
}

// The side of the first triangle speaks for the whole record. An empty record, or a first triangle
// without side, counts as not phreatic; the count is tested first because triangle 0 need not
// exist.
bool IsPhreatic(const TPlotRecTris& ARecord) {
  if (ARecord.Count() == 0) return false;
  const T3DElemSide* side = ARecord.GetElementSide(0);
  return side != nullptr && side->Side() == T3DElemSide::PhreaticSide;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::string& NoiseVertexShader() {
  static const std::string text = WithLineEnds(kNoiseVertexLines);
  return text;
}

const std::string& NoiseFragmentShader() {
  static const std::string text = std::string(kVersionLine) + kLineEnd + WithLineEnds(kNoiseFragmentLines);
  return text;
}

// The quick rule: the first record is drawn unless it is empty or the phreatic surface.
bool DrawnQuickly(const TPlotRecTris* AFirst) {
  return AFirst != nullptr && AFirst->Count() > 0 && !IsPhreatic(*AFirst);
}

// Null for an index outside the list and for a record of another class. Callers therefore test the
// result, and Tris(0) may be asked of an empty list.
TPlotRecTris* TrisAt(const TBasePlotRecRenderer& ARenderer, int AIndex) {
  if (AIndex < 0 || AIndex >= ARenderer.PlotRecList().Count()) return nullptr;
  return dynamic_cast<TPlotRecTris*>(ARenderer.PlotRecList()[AIndex]);
}

// Switches the offset on for records that want it and otherwise leaves the settings as they are;
// it does not switch the offset off.
void ApplyPolygonOffset(TOpenGLRuntimeSettings& ASettings, const TPlotRec* APlotRec) {
  const auto* tris = dynamic_cast<const TPlotRecTris*>(APlotRec);
  if (tris == nullptr || !tris->UsePolygonOffset()) return;
  ASettings.SetPolygonOffset(true);
  ASettings.SetPolygonOffsetValue(tris->PolygonOffsetValue());
}

// Reads nine floats, x, y and z of three corners. Colour and normal must be set before the call.
// The begin/end pair is closed per triangle, as GL allows no error query inside one.
void SendTriangle(const float* AVertices) {
  glBegin(GL_TRIANGLES);
  glVertex3fv(AVertices);
  glVertex3fv(AVertices + 3);
  glVertex3fv(AVertices + 6);
  glEnd();
}

}  // namespace plot_rec_tris_renderer

using namespace plot_rec_tris_renderer;

// --- mode 1 ---------------------------------------------------------------------------------

TPlotRecTris* TPlotRecTrisRenderer1::Tris(int Index) const { return TrisAt(*this, Index); }

void TPlotRecTrisRenderer1::ApplyPlotRecState(const TPlotRec* PlotRec) {
  TPlotRecOpenGlRenderer::ApplyPlotRecState(PlotRec);
  ApplyPolygonOffset(OpenGLRuntimeSettings(), PlotRec);
}

void TPlotRecTrisRenderer1::RenderQuick() {
  // The first record decides for the whole list: if it passes, all records are drawn, through the
  // virtual RenderNormal, so a derived class uses its own pass.
  if (DrawnQuickly(Tris(0))) RenderNormal();
}

void TPlotRecTrisRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecTris* record = Tris(i)) DrawTriArea(*record);
}

void TPlotRecTrisRenderer1::RenderExport() { RenderNormal(); }

void TPlotRecTrisRenderer1::RenderSelect(bool FirstTime) {
  // The list index goes along even for records that are then skipped, so a record is registered
  // under its own place in the list.
  for (int i = 0; i < PlotRecList().Count(); ++i) DrawTriAreaSelect(FirstTime, i);
}

void TPlotRecTrisRenderer1::DrawTriArea(TPlotRecTris& PlotRec) {
  if (PlotRec.Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  ApplyPlotRecState(&PlotRec);
  const bool phreatic = IsPhreatic(PlotRec);
  // GL_LEQUAL lets the phreatic surface show where it coincides with a face already drawn: at
  // equal depth GL_LESS would reject it. GL_LESS is put back after the record.
  glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
  BeginTwoSided(state, PlotRec);
  const bool oneNormal = PlotRec.OneNormal();
  // The current normal persists in GL, so sending it once before the loop serves all triangles.
  if (oneNormal) SendRecordNormal(PlotRec);
  const float* vertices = PlotRec.GetVectorPointer();
  const float* normals = PlotRec.GetNormalPointer();
  const bool transparent = PlotRec.GetIsTransparent();
  for (std::int32_t i = 0; i < PlotRec.Count(); ++i) {
    SetGLColor(PlotRec.GetColorAt(i), transparent);
    // The first corner's normal serves the whole triangle.
    if (!oneNormal) glNormal3fv(normals + kFloatsPerTriangle * static_cast<std::size_t>(i));
    // The cast comes before the multiplication, so the offset is computed in size_t and not in
    // 32-bit int.
    SendTriangle(vertices + kFloatsPerTriangle * static_cast<std::size_t>(i));
    CheckGLError(kTrisCaller);
  }
  EndTwoSided(state, PlotRec);
  if (phreatic) glDepthFunc(GL_LESS);
}

void TPlotRecTrisRenderer1::DrawTriAreaSelect(bool FirstTime, int Index) {
  TPlotRecTris* record = Tris(Index);
  // The phreatic surface cannot be picked.
  if (record == nullptr || record->Count() == 0 || IsPhreatic(*record)) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  if (record->IsTwoSided()) state.SetCull(false);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  SetPickColor(FirstTime, record, Index);
  // Read after SetPickColor has run for this record; read earlier, it would be the colour of
  // whatever was registered before.
  const TColor base = ColorPlotRecRefList().CurrentColor();
  const float* vertices = record->GetVectorPointer();
  const float* normals = record->GetNormalPointer();
  for (std::int32_t i = 0; i < record->Count(); ++i) {
    // A triangle without element side is not drawn but still uses up its number. With base 100,
    // triangle 3 has colour 103 whether or not triangle 2 was skipped.
    if (record->GetElementSide(i) == nullptr) continue;
    SetGLColor(base + static_cast<TColor>(i));
    if (!oneNormal) glNormal3fv(normals + kFloatsPerTriangle * static_cast<std::size_t>(i));
    SendTriangle(vertices + kFloatsPerTriangle * static_cast<std::size_t>(i));
    CheckGLError(kTrisCaller);
  }
  // Culling is switched on here, not restored to a remembered value, so the pass counts on it
  // being on at entry.
  if (record->IsTwoSided()) state.SetCull(true);
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecTrisRenderer2::RenderNormal() {
  // The qualified name matters: a plain RenderNormal() would be the virtual call and lead back
  // into this method.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecTrisRenderer1::RenderNormal(); });
}

// Draws directly, neither using nor creating the list of the normal pass.
void TPlotRecTrisRenderer2::RenderExport() { TPlotRecTrisRenderer1::RenderNormal(); }

void TPlotRecTrisRenderer2::RenderSelect(bool FirstTime) {
  // A first pass may bring other pick colours, and those in a recorded list are fixed, so the old
  // list has to go.
  if (FirstTime) DeleteList(FCallListSelect);
  // A list recorded now registers the records' colours while it is recorded.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { TPlotRecTrisRenderer1::RenderSelect(true); });
}

void TPlotRecTrisRenderer2::Clear() {
  TPlotRecTrisRenderer1::Clear();
  // The pick list is not touched here; ClearSelection deletes it.
  DeleteList(FCallListNormal);
}

void TPlotRecTrisRenderer2::ClearSelection() {
  TPlotRecTrisRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 3 ---------------------------------------------------------------------------------

TPlotRecTris* TPlotRecTrisRenderer3::Tris(int Index) const { return TrisAt(*this, Index); }

void TPlotRecTrisRenderer3::ApplyPlotRecState(const TPlotRec* PlotRec) {
  TPlotRecOpenGlRenderer::ApplyPlotRecState(PlotRec);
  ApplyPolygonOffset(OpenGLRuntimeSettings(), PlotRec);
}

void TPlotRecTrisRenderer3::RenderQuick() {
  if (DrawnQuickly(Tris(0))) RenderNormal();
}

void TPlotRecTrisRenderer3::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecTris* record = Tris(i)) DrawTriArea(*record);
}

// The qualified call keeps the export on the array pass even where a derived class overrides
// RenderNormal.
void TPlotRecTrisRenderer3::RenderExport() { TPlotRecTrisRenderer3::RenderNormal(); }

void TPlotRecTrisRenderer3::RenderSelect(bool FirstTime) {
  for (int i = 0; i < PlotRecList().Count(); ++i) DrawTriAreaSelect(FirstTime, i);
}

void TPlotRecTrisRenderer3::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  // The slots are addressed by list index, so they mean nothing once the list is emptied.
  FColourBuffer.clear();
}

void TPlotRecTrisRenderer3::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FColourBuffer.clear();
}

void TPlotRecTrisRenderer3::DrawTriArea(TPlotRecTris& PlotRec) {
  if (PlotRec.Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, PlotRec);
  ApplyPlotRecState(&PlotRec);
  const bool phreatic = IsPhreatic(PlotRec);
  glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
  const bool oneNormal = PlotRec.OneNormal();
  if (oneNormal) SendRecordNormal(PlotRec);
  {
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    // While the normal array is disabled, GL uses the current normal for all vertices, which is
    // the one sent above.
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    if (state.DrawBatch() > 0) {
      // A picture's batches: the colours of one batch at a time.
      const TItemArrays items{PlotRec.GetVectorPointer(), oneNormal ? nullptr : PlotRec.GetNormalPointer(),
                              kCornersPerTriangle,
                              [&PlotRec](std::int32_t AFirst, std::int32_t ACount, std::uint8_t* ATarget) {
                                // The range is counted in triangles, like the 0 to Count() given
                                // to DrawItemsInBatches, not in corners.
                                PlotRec.FillColours(AFirst, ACount, ATarget);
                              }};
      DrawItemsInBatches(state, GL_TRIANGLES, items, 0, PlotRec.Count(), FBatchColours);
    } else {
      glVertexPointer(3, GL_FLOAT, 0, PlotRec.GetVectorPointer());
      if (!oneNormal) glNormalPointer(GL_FLOAT, 0, PlotRec.GetNormalPointer());
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, PlotRec.GetColourPointer());
      DrawArraysInBatches(state, GL_TRIANGLES, CornerCount(PlotRec), kCornersPerTriangle);
    }
  }
  EndTwoSided(state, PlotRec);
  if (phreatic) glDepthFunc(GL_LESS);
  CheckGLError(kTrisCaller);
}

// Returns true when the colours had to be made anew. Two triangles take 2 × 3 corners × 4 bytes =
// 24 bytes; a slot of 24 bytes with base 100 is kept while the current colour is 100 and refilled
// when it is 250. SetPickColor must have run for the record.
bool TPlotRecTrisRenderer3::FillSlot(TPickColours& ASlot, const TPlotRecTris& ARecord) const {
  const TColor base = ColorPlotRecRefList().CurrentColor();
  if (ASlot.Bytes.size() == ColourBytes(ARecord) && ASlot.Base == base) return false;
  FillPickColours(ASlot.Bytes, base, ARecord.Count());
  ASlot.Base = base;
  return true;
}

void TPlotRecTrisRenderer3::BuildSelectColours(int Index, TPlotRecTris& Record) {
  // One slot per record of the list, so Index is in range below. Growing keeps the slots already
  // filled.
  if (FColourBuffer.size() != static_cast<std::size_t>(PlotRecList().Count()))
    FColourBuffer.resize(static_cast<std::size_t>(PlotRecList().Count()));
  FillSlot(FColourBuffer[static_cast<std::size_t>(Index)], Record);
}

void TPlotRecTrisRenderer3::DrawTriAreaSelect(bool FirstTime, int Index) {
  TPlotRecTris* record = Tris(Index);
  if (record == nullptr || record->Count() == 0 || IsPhreatic(*record)) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  if (record->IsTwoSided()) state.SetCull(false);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  const auto slot = static_cast<std::size_t>(Index);
  // A pass that finds its colours missing makes them as a first pass would.
  const bool missing = slot >= FColourBuffer.size() || FColourBuffer[slot].Bytes.size() != ColourBytes(*record);
  if (FirstTime || missing) {
    // Must precede BuildSelectColours: FillSlot takes the current colour as the record's base.
    SetPickColor(FirstTime || missing, record, Index);
    BuildSelectColours(Index, *record);
  }
  {
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, record->GetVectorPointer());
    if (!oneNormal) glNormalPointer(GL_FLOAT, 0, record->GetNormalPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FColourBuffer[slot].Bytes.data());
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(*record));
  }
  if (record->IsTwoSided()) state.SetCull(true);
  CheckGLError(kTrisCaller);
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecTrisRenderer4::RenderNormal() {
  // Array pointers and enables are not stored in a display list, but glDrawArrays copies the
  // vertices it reads while the list is recorded. The replay therefore needs neither the record's
  // arrays nor the client state.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecTrisRenderer3::RenderNormal(); });
}

void TPlotRecTrisRenderer4::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  // Passing true makes the recording register the pick colours, even if this is not a first pass.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(), [this] { TPlotRecTrisRenderer3::RenderSelect(true); });
}

void TPlotRecTrisRenderer4::Clear() {
  TPlotRecTrisRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecTrisRenderer4::ClearSelection() {
  TPlotRecTrisRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecTrisRenderer5::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (TPlotRecTris* record = Tris(i)) {
      // Without buffer objects the record is drawn from its own arrays.
      if (HasBufferObjects()) DrawTriAreaBuffers(*record);
      else DrawTriArea(*record);
    }
}

void TPlotRecTrisRenderer5::RenderSelect(bool FirstTime) {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    if (HasBufferObjects()) DrawTriAreaSelectBuffers(FirstTime, i);
    else DrawTriAreaSelect(FirstTime, i);
  }
}

void TPlotRecTrisRenderer5::Clear() {
  TPlotRecTrisRenderer3::Clear();
  // Left in place, a non-zero FVBOVertex would make BuildBuffers keep the old data.
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOColors);
}

void TPlotRecTrisRenderer5::ClearSelection() {
  TPlotRecTrisRenderer3::ClearSelection();
  FColourBuffer.clear();
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

void TPlotRecTrisRenderer5::BuildBuffers(TPlotRecTris& PlotRec) {
  // The vertex buffer's name stands for all three: once it exists, nothing is uploaded until
  // Clear.
  if (FVBOVertex != 0) return;
  FillBuffer(FVBOVertex, PlotRec.GetVectorPointer(), FloatBytes(PlotRec));
  // With one normal the name exists but holds nothing.
  FillBuffer(FVBONormal, PlotRec.OneNormal() ? nullptr : PlotRec.GetNormalPointer(), FloatBytes(PlotRec));
  FillBuffer(FVBOColors, PlotRec.GetColourPointer(), ColourBytes(PlotRec));
}

void TPlotRecTrisRenderer5::DrawTriAreaBuffers(TPlotRecTris& PlotRec) {
  if (PlotRec.Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, PlotRec);
  ApplyPlotRecState(&PlotRec);
  const bool phreatic = IsPhreatic(PlotRec);
  glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
  BuildBuffers(PlotRec);
  const bool oneNormal = PlotRec.OneNormal();
  if (oneNormal) SendRecordNormal(PlotRec);
  {
    const TClientArraysDisabler disabler;
    // While a buffer stays bound, GL takes array pointers as offsets into it, which would break
    // later drawing from client memory. Being declared last, the unbinder is destroyed first, then
    // the disabler.
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // glVertexPointer and its kin remember the buffer bound at the time of the call, so the right
    // one is bound before each. The null pointer means offset 0 in that buffer.
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOVertex);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (!oneNormal) {
      VBOBindBuffer(gl_constants::kArrayBuffer, FVBONormal);
      glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOColors);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(PlotRec));
  }
  EndTwoSided(state, PlotRec);
  if (phreatic) glDepthFunc(GL_LESS);
  CheckGLError(kTrisCaller);
}

void TPlotRecTrisRenderer5::BuildSelectBuffers(int Index, TPlotRecTris& Record) {
  if (FColourBuffer.size() != static_cast<std::size_t>(PlotRecList().Count()))
    FColourBuffer.resize(static_cast<std::size_t>(PlotRecList().Count()));
  TPickColours& slot = FColourBuffer[static_cast<std::size_t>(Index)];
  // With a new base, say 250 after 100, this is true and the colours are uploaded again. With the
  // same base and size the existing buffer serves and the method returns.
  const bool changed = FillSlot(slot, Record);
  if (FVBOSelectColors != 0 && !changed) return;
  // Colours made for other pick colours are uploaded again; positions and normals stay.
  DeleteBuffer(FVBOSelectColors);
  FillBuffer(FVBOSelectColors, slot.Bytes.data(), slot.Bytes.size());
  if (FVBOSelectVertex == 0) {
    FillBuffer(FVBOSelectVertex, Record.GetVectorPointer(), FloatBytes(Record));
    // With one normal no buffer is made, and the pick pass does not bind one either.
    if (!Record.OneNormal()) FillBuffer(FVBOSelectNormal, Record.GetNormalPointer(), FloatBytes(Record));
  }
}

void TPlotRecTrisRenderer5::DrawTriAreaSelectBuffers(bool FirstTime, int Index) {
  TPlotRecTris* record = Tris(Index);
  if (record == nullptr || record->Count() == 0 || IsPhreatic(*record)) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  if (record->IsTwoSided()) state.SetCull(false);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  // After ClearSelection a pass that is not the first still finds its buffers gone and builds them
  // as a first pass would.
  const bool missing = FVBOSelectColors == 0 || FVBOSelectVertex == 0;
  if (FirstTime || missing) {
    SetPickColor(FirstTime || missing, record, Index);
    BuildSelectBuffers(Index, *record);
  }
  {
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOSelectVertex);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (!oneNormal) {
      VBOBindBuffer(gl_constants::kArrayBuffer, FVBOSelectNormal);
      glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOSelectColors);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(*record));
  }
  if (record->IsTwoSided()) state.SetCull(true);
  CheckGLError(kTrisCaller);
}

// --- mode 6 ---------------------------------------------------------------------------------

namespace plot_rec_tris_renderer {

// Exactly the entry points SetNoiseUniforms calls; if one is null, mode 6 draws without the
// shader.
bool HasUniforms(const TGLEntryPoints& AGL) { return AGL.GetUniformLocation && AGL.Uniform1f && AGL.Uniform4fv; }

// The program must already be in use, since glUniform calls act on the current program. A location
// of -1 means it has no such active uniform, and that value is skipped.
void SetNoiseUniforms(const TGLEntryPoints& AGL, std::uint32_t AProgram, const TPlotWorld* AWorld) {
  if (AWorld == nullptr) return;
  const GLint light = AGL.GetUniformLocation(AProgram, "light");
  if (light >= 0) {
    // GetLightPosition fills the first three components for light 0; the fourth stays 0.
    float position[4] = {0, 0, 0, 0};
    AWorld->GetLightPosition(0, position[0], position[1], position[2]);
    AGL.Uniform4fv(light, 1, position);
  }
  // The factor is 70 divided by the bounding box diagonal: a diagonal of 35 gives 2, one of 140
  // gives 0.5, and both models show 70 cells across.
  const GLint factor = AGL.GetUniformLocation(AProgram, "factor");
  const double diagonal = AWorld->BoundingBox().Diagonal();
  // A model without extent keeps the program's default scale rather than an infinite one.
  if (factor >= 0 && std::isfinite(diagonal) && diagonal > 0)
    AGL.Uniform1f(factor, static_cast<float>(kNoiseCellsAcrossModel / diagonal));
}

}  // namespace plot_rec_tris_renderer

void TPlotRecTrisRenderer6::RenderNormal() {
  const TPlotRecTris* first = Tris(0);
  const T3DElemSide* side = first != nullptr && first->Count() > 0 ? first->GetElementSide(0) : nullptr;
  const TGLEntryPoints& gl = GLEntryPoints();
  // The first triangle of the first record decides for the whole list. Without a soil element
  // behind it, or without shader support, the pass is that of mode 5.
  if (side == nullptr || side->SoilElem() == nullptr || !gl.HasShaders() || !HasUniforms(gl)) {
    TPlotRecTrisRenderer5::RenderNormal();
    return;
  }
  // A program that fails to build leaves the handle 0: the next pass tries again.
  if (FShaderHandle == 0) FShaderHandle = CreateShaderProgram(VertexShaderText(), FragmentShaderText());
  // Comes before the uniforms, which need a current program, and lives to the end of the method,
  // so it spans the drawing.
  const TProgramInUse program(FShaderHandle);
  SetNoiseUniforms(gl, FShaderHandle, Renderer().PlotWorld());
  TPlotRecTrisRenderer5::RenderNormal();
}

// A virtual call, so exports get the noise as well, unlike the export of mode 3, which is tied to
// its own pass.
void TPlotRecTrisRenderer6::RenderExport() { RenderNormal(); }

const std::string& TPlotRecTrisRenderer6::VertexShaderText() const { return NoiseVertexShader(); }

const std::string& TPlotRecTrisRenderer6::FragmentShaderText() const { return NoiseFragmentShader(); }

void TPlotRecTrisRenderer6::Clear() {
  TPlotRecTrisRenderer5::Clear();
  // The program goes with the records; the next shaded pass builds it again.
  DeleteProgram(FShaderHandle);
}

}  // namespace qvx
