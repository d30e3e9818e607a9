/*
 * Draws one record's triangles in bands of colour, with the corner values as coordinates into a
 * one-dimensional texture, in immediate mode, through display lists, from client arrays or from
 * buffer objects. A normal pass makes the texture if there is none, sets up the two-sided state,
 * sends white so that the texture gives the colour, and draws. A selection pass leaves the texture
 * out and gives the triangles pick colours counted up from the list's current colour. What a pass
 * builds is kept for the next ones: Clear drops the data of the normal pass and ClearSelection
 * that of picking, and the next pass builds it again.
 */
#include "visualization/rendering/records/PlotRecContourTrisRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gl/GLConstants.h"
#include "runtime/Exceptions.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/VisualizationItems.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_contour_tris_renderer {

using namespace record_gl;

constexpr const char* kContourCaller = "DrawContourTris";
constexpr const char* kPrepareCaller = "PrepareBeforeRendering";

std::int32_t ContourTextureWidth(std::int32_t AMaxTextureSize) {
  // The lower bound of 1 covers a size query that gave 0, so that the texture has at least one
  // texel; a driver size of 16384 comes out as 8192.
  return std::clamp(AMaxTextureSize, 1, kMaxContourTextureWidth);
}

float TextureValue(float AValue) {
  // NaN has to be caught first: it compares false with both limits, so the clamp would hand it
  // through unchanged.
  if (std::isnan(AValue)) return 0;
  return std::clamp(AValue, -kTextureValueLimit, kTextureValueLimit);
}

// Triangles to draw, and a colour map to draw them with (without one there is nothing to show).
bool HasColouredTriangles(const TPlotRecContourTris* ARecord) {
  return ARecord != nullptr && ARecord->Count() > 0 && !ARecord->ContourMap().empty();
}

void BindContourTexture(std::uint32_t ATexture) {
  glEnable(GL_TEXTURE_1D);
  glBindTexture(GL_TEXTURE_1D, ATexture);
}

// Makes AColours the pick colours of the record's corners from the list's current colour (when they are not yet).
void FillColours(std::vector<std::uint8_t>& AColours, TColor& ABase, TColor ACurrent,
                 const TPlotRecContourTris& ARecord) {
  // Both tests are needed: the size shows an emptied buffer or another triangle count, the base
  // shows that the colours have moved. A base going from 100 to 250 refills a buffer of the right
  // size.
  if (AColours.size() == ColourBytes(ARecord) && ABase == ACurrent) return;
  FillPickColours(AColours, ACurrent, ARecord.Count());
  ABase = ACurrent;
}

}  // namespace plot_rec_contour_tris_renderer

using namespace plot_rec_contour_tris_renderer;

// --- class 1 --------------------------------------------------------------------------------

TPlotRecContourTris* TPlotRecContourTrisRenderer1::Contour() const {
  if (PlotRecList().Count() == 0) return nullptr;
  // A record of another type gives null as an empty list does, so callers test the result before
  // they use it.
  return dynamic_cast<TPlotRecContourTris*>(PlotRecList()[0]);
}

std::int32_t TPlotRecContourTrisRenderer1::MaxTextureSize() const {
  // Starts at 0 so that a query that writes nothing still gives a defined size, which
  // ContourTextureWidth raises to 1.
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// The result points into the record or into FSafeValues, so it holds until the record changes, the
// next call is made, or the copy is dropped by ReleaseTextureValues or Clear.
const float* TPlotRecContourTrisRenderer1::TextureValues(const TPlotRecContourTris& Record) {
  const float* values = Record.GetValuesPointer();
  const auto count = static_cast<std::size_t>(Record.Count()) * kCornersPerTriangle;
  // The test is the limit, not just finiteness: one corner of 1500 is enough for a copy, in which
  // it becomes 1000. NaN fails the comparison too and so leads to the copy.
  if (std::all_of(values, values + count, [](float AValue) { return std::fabs(AValue) <= kTextureValueLimit; })) {
    FSafeValues = {};
    return values;
  }
  FSafeValues.assign(values, values + count);
  for (float& value : FSafeValues) value = TextureValue(value);
  return FSafeValues.data();
}

void TPlotRecContourTrisRenderer1::PrepareBeforeRendering(TPlotRecContourTris& Record) {
  // A texture name other than 0 means built, so a changed colour map shows only after Clear has
  // deleted the texture.
  if (FContourTextureIndex != 0) return;
  const std::int32_t width = ContourTextureWidth(MaxTextureSize());
  // The map is asked for at the texture's own width because the upload below reads exactly width
  // texels of four bytes from it.
  const TColorMap map = Record.GetContourMap(width);
  glEnable(GL_TEXTURE_1D);
  GLuint name = 0;
  glGenTextures(1, &name);
  // The name is kept before the upload, so that the handler below can delete the texture when a
  // later call fails.
  FContourTextureIndex = name;
  glBindTexture(GL_TEXTURE_1D, name);
  // Only level 0 is filled. The filter without mipmaps set next makes that enough; with GL's
  // default minifying filter the texture would be incomplete and not applied.
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, width, 0, GL_RGBA, GL_UNSIGNED_BYTE, map.data());
  // Sharp band edges: no blending between neighbouring colours.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Clamping keeps a value of exactly 1 on the last colour; with GL's default repeat it would wrap
  // round to the first.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  const GLfloat border[4] = {0, 0, 0, 1};
  glTexParameterfv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, border);
  // Lighting shades the band colours.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_1D);
  try {
    CheckGLError(kPrepareCaller);
  } catch (...) {
    // A texture that failed is made again by the next pass.
    DeleteTexture(FContourTextureIndex);
    throw;
  }
}

void TPlotRecContourTrisRenderer1::DrawContourTris() {
  TPlotRecContourTris* record = Contour();
  if (!HasColouredTriangles(record)) return;
  // Runs before BeginTwoSided, so an exception from a failed texture leaves the two-sided state
  // untouched.
  PrepareBeforeRendering(*record);
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, *record);
  BindContourTexture(FContourTextureIndex);
  ApplyPlotRecState(record);
  // The texture is modulated with the current colour, so any base other than white would tint the
  // bands.
  glColor3ub(255, 255, 255);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  const float* vertices = record->GetVectorPointer();
  const float* normals = record->GetNormalPointer();
  const float* values = record->GetValuesPointer();
  for (std::int32_t i = 0; i < record->Count(); ++i) {
    // Corners lie one after another, three floats each: triangle 2 starts at float 18, with
    // corners at 18, 21 and 24, and its values are numbers 6, 7 and 8.
    const std::size_t at = kFloatsPerTriangle * static_cast<std::size_t>(i);
    // The normal stored for the first corner serves all three corners here.
    if (!oneNormal) glNormal3fv(normals + at);
    glBegin(GL_TRIANGLES);
    for (std::size_t k = 0; k < static_cast<std::size_t>(kCornersPerTriangle); ++k) {
      // Values are cleaned one by one on the way out, so this path needs no copy from
      // TextureValues.
      glTexCoord1f(TextureValue(values[kCornersPerTriangle * static_cast<std::size_t>(i) + k]));
      glVertex3fv(vertices + at + 3 * k);
    }
    glEnd();
    // Errors may be asked for only outside glBegin and glEnd, hence after each triangle and not
    // after each corner.
    CheckGLError(kContourCaller);
  }
  EndTwoSided(state, *record);
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer1::RenderSelect(bool FirstTime) {
  TPlotRecContourTris* record = Contour();
  // The colour map is not asked for: picking needs the triangles alone.
  if (record == nullptr || record->Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Back faces have to be drawn as well, or a two-sided record could not be picked from behind.
  if (record->IsTwoSided()) state.SetCull(false);
  SetPickColor(FirstTime, record, 0);
  // Read after SetPickColor, so that the triangles count from the colour in force once the record
  // has been announced.
  const TColor base = ColorPlotRecRefList().CurrentColor();
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  const float* vertices = record->GetVectorPointer();
  const float* normals = record->GetNormalPointer();
  for (std::int32_t i = 0; i < record->Count(); ++i) {
    // A triangle without a side is left out but still uses up its number: with base 500 and no
    // side for triangle 2, triangles 0, 1 and 3 get 500, 501 and 503. Closing the gap would make
    // later picks name the wrong triangle.
    if (record->GetElementSide(i) == nullptr) continue;
    const std::size_t at = kFloatsPerTriangle * static_cast<std::size_t>(i);
    SetGLColor(base + static_cast<TColor>(i));
    if (!oneNormal) glNormal3fv(normals + at);
    glBegin(GL_TRIANGLES);
    glVertex3fv(vertices + at);
    glVertex3fv(vertices + at + 3);
    glVertex3fv(vertices + at + 6);
    glEnd();
    CheckGLError(kContourCaller);
  }
  EndTwoSided(state, *record);
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer1::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  DeleteTexture(FContourTextureIndex);
  FSafeValues = {};
}

// --- class 2 --------------------------------------------------------------------------------

void TPlotRecContourTrisRenderer2::RenderNormal() {
  // The class 1 method is named in full because a plain RenderNormal() would call this override
  // again without end. Later changes of the record do not reach a recorded list until Clear
  // deletes it.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecContourTrisRenderer1::RenderNormal(); });
}

void TPlotRecContourTrisRenderer2::RenderSelect(bool FirstTime) {
  if (FirstTime) DeleteList(FCallListSelect);
  // The body runs when the list is recorded, and passes true whatever FirstTime is: a list missing
  // in a later pass, as after ClearSelection, needs its colours set up as in a first one.
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(),
                   [this] { TPlotRecContourTrisRenderer1::RenderSelect(true); });
}

void TPlotRecContourTrisRenderer2::Clear() {
  TPlotRecContourTrisRenderer1::Clear();
  // The list binds the texture by name, and that texture has just been deleted, so the list cannot
  // outlive it.
  DeleteList(FCallListNormal);
}

void TPlotRecContourTrisRenderer2::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- class 3 --------------------------------------------------------------------------------

void TPlotRecContourTrisRenderer3::RenderNormal() {
  TPlotRecContourTris* record = Contour();
  if (!HasColouredTriangles(record)) return;
  PrepareBeforeRendering(*record);
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, *record);
  ApplyPlotRecState(record);
  BindContourTexture(ContourTextureIndex());
  glColor3ub(255, 255, 255);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  {
    // The braces end this object's life right after the draw, before the two-sided state is
    // closed.
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    // With one normal the array stays off, and the normal sent above remains the current one for
    // all corners.
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // GL keeps just the address and reads the data at glDrawArrays, so none of the arrays may
    // change or move before that call.
    glVertexPointer(3, GL_FLOAT, 0, record->GetVectorPointer());
    if (!oneNormal) glNormalPointer(GL_FLOAT, 0, record->GetNormalPointer());
    glTexCoordPointer(1, GL_FLOAT, 0, TextureValues(*record));
    // The count is in corners, not triangles: 4 triangles draw 12.
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(*record));
  }
  EndTwoSided(state, *record);
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer3::BuildSelectColours(TPlotRecContourTris& Record) {
  // Takes the list's current colour, so SetPickColor has to run first.
  FillColours(FColourBuffer, FColourBase, ColorPlotRecRefList().CurrentColor(), Record);
}

void TPlotRecContourTrisRenderer3::RenderSelect(bool FirstTime) {
  TPlotRecContourTris* record = Contour();
  if (record == nullptr || record->Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, *record);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  // A pass that finds its colours missing makes them as a first pass would.
  const bool missing = FColourBuffer.size() != ColourBytes(*record);
  // A later pass with its colours in place skips both steps and draws the same colours again.
  if (FirstTime || missing) {
    SetPickColor(true, record, 0);
    BuildSelectColours(*record);
  }
  {
    const TClientArraysDisabler disabler;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, record->GetVectorPointer());
    if (!oneNormal) glNormalPointer(GL_FLOAT, 0, record->GetNormalPointer());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FColourBuffer.data());
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(*record));
  }
  EndTwoSided(state, *record);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer3::Clear() {
  TPlotRecContourTrisRenderer1::Clear();
  FColourBuffer = {};
}

void TPlotRecContourTrisRenderer3::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  FColourBuffer = {};
}

// --- class 4 --------------------------------------------------------------------------------

void TPlotRecContourTrisRenderer4::RenderNormal() {
  // GL reads client arrays while a list is recorded, so the list holds its own copy of the corners
  // and does not depend on the arrays afterwards.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { TPlotRecContourTrisRenderer3::RenderNormal(); });
}

void TPlotRecContourTrisRenderer4::RenderSelect(bool FirstTime) {
  // The colours are fixed in the recorded list, so a first pass has to drop it to get new ones.
  if (FirstTime) DeleteList(FCallListSelect);
  CallCompiledList(FCallListSelect, OpenGLRuntimeSettings(),
                   [this] { TPlotRecContourTrisRenderer3::RenderSelect(true); });
}

void TPlotRecContourTrisRenderer4::Clear() {
  TPlotRecContourTrisRenderer3::Clear();
  DeleteList(FCallListNormal);
}

void TPlotRecContourTrisRenderer4::ClearSelection() {
  TPlotRecContourTrisRenderer3::ClearSelection();
  DeleteList(FCallListSelect);
}

// --- class 5 --------------------------------------------------------------------------------

void TPlotRecContourTrisRenderer5::BuildBuffers(TPlotRecContourTris& Record) {
  // The vertex buffer stands for the whole set: a name here means that the other buffers have been
  // dealt with too, and Clear deletes them together.
  if (FVBOVertex != 0) return;
  FillBuffer(FVBOVertex, Record.GetVectorPointer(), FloatBytes(Record));
  // With one normal there is no array to upload, and RenderNormal then does not touch this buffer.
  FillBuffer(FVBONormal, Record.OneNormal() ? nullptr : Record.GetNormalPointer(), FloatBytes(Record));
  FillBuffer(FVBOTextureValue, TextureValues(Record), ValueBytes(Record));
  // The cleaned copy is in the buffer now.
  ReleaseTextureValues();
}

void TPlotRecContourTrisRenderer5::RenderNormal() {
  TPlotRecContourTris* record = Contour();
  if (!HasColouredTriangles(record)) return;
  if (!HasBufferObjects()) {
    DrawContourTris();
    return;
  }
  PrepareBeforeRendering(*record);
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, *record);
  BuildBuffers(*record);
  ApplyPlotRecState(record);
  BindContourTexture(ContourTextureIndex());
  glColor3ub(255, 255, 255);
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
  {
    const TClientArraysDisabler disabler;
    // A buffer left bound would make GL take a later client array address for an offset into it.
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!oneNormal) glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Each pointer call takes the buffer bound at that moment, so every bind has to stand directly
    // before its own pointer call. The null pointer then means offset 0 in the buffer.
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOVertex);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (!oneNormal) {
      VBOBindBuffer(gl_constants::kArrayBuffer, FVBONormal);
      glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    VBOBindBuffer(gl_constants::kArrayBuffer, FVBOTextureValue);
    glTexCoordPointer(1, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, CornerCount(*record));
  }
  EndTwoSided(state, *record);
  glDisable(GL_TEXTURE_1D);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer5::BuildSelectBuffers(TPlotRecContourTris& Record) {
  // Kept before FillColours overwrites the field, since the comparison below needs the colour the
  // old buffer was made for.
  const TColor base = FColourBase;
  const bool hadColours = FColourBuffer.size() == ColourBytes(Record);
  FillColours(FColourBuffer, FColourBase, ColorPlotRecRefList().CurrentColor(), Record);
  const bool changed = !hadColours || base != FColourBase;
  // With an unchanged base and a full colour buffer the upload is spared; a base moving from 100
  // to 102 makes a new one.
  if (FVBOSelectColors != 0 && !changed) return;
  DeleteBuffer(FVBOSelectColors);
  FillBuffer(FVBOSelectColors, FColourBuffer.data(), FColourBuffer.size());
  // Positions and normals do not depend on the pick colours, so they outlast a change of colours.
  if (FVBOSelectVertex == 0) {
    FillBuffer(FVBOSelectVertex, Record.GetVectorPointer(), FloatBytes(Record));
    // With one normal no selection normal buffer is made.
    if (!Record.OneNormal()) FillBuffer(FVBOSelectNormal, Record.GetNormalPointer(), FloatBytes(Record));
  }
}

void TPlotRecContourTrisRenderer5::RenderSelect(bool FirstTime) {
  TPlotRecContourTris* record = Contour();
  if (record == nullptr || record->Count() == 0) return;
  if (!HasBufferObjects()) {
    TPlotRecContourTrisRenderer1::RenderSelect(FirstTime);
    return;
  }
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  BeginTwoSided(state, *record);
  // The normal buffer is not tested, because it is rightly absent for a record with one normal.
  const bool missing = FVBOSelectColors == 0 || FVBOSelectVertex == 0;
  if (FirstTime || missing) {
    SetPickColor(true, record, 0);
    BuildSelectBuffers(*record);
  }
  const bool oneNormal = record->OneNormal();
  if (oneNormal) SendRecordNormal(*record);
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
  EndTwoSided(state, *record);
  CheckGLError(kContourCaller);
}

void TPlotRecContourTrisRenderer5::Clear() {
  // Picking data stays here and is dropped by ClearSelection.
  TPlotRecContourTrisRenderer1::Clear();
  DeleteBuffer(FVBOVertex);
  DeleteBuffer(FVBONormal);
  DeleteBuffer(FVBOTextureValue);
}

void TPlotRecContourTrisRenderer5::ClearSelection() {
  TPlotRecContourTrisRenderer1::ClearSelection();
  // Emptied together with the buffers, so that the next BuildSelectBuffers sees its colours as
  // changed and uploads them.
  FColourBuffer = {};
  DeleteBuffer(FVBOSelectVertex);
  DeleteBuffer(FVBOSelectNormal);
  DeleteBuffer(FVBOSelectColors);
}

}  // namespace qvx
