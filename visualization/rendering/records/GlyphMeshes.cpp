/*
 * Computes super-quadric points from angle tables, keeps the data of many glyphs in flat arrays
 * and draws them in one indexed call. Size makes the room, PutVertex fills it vertex by vertex,
 * and Fill copies the result into buffer objects, after which ReleaseData may drop the client
 * copy. IndexCount ties the steps together: Size leaves it alone and DrawGlyphArrays draws nothing
 * while it is 0, so the builder has to set it once the indices are written.
 */
#include "visualization/rendering/records/GlyphMeshes.h"

#include <GL/gl.h>

#include "platform/gl/GLConstants.h"
#include "runtime/CheckedMath.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx::glyph_mesh {

namespace glyph_meshes_impl {

// Three floats make a position or normal and three bytes a colour, so one offset serves all the
// vertex arrays.
constexpr std::int32_t kComponents = 3;
constexpr std::size_t kIndexBytes = sizeof(std::uint32_t);
constexpr std::size_t kFloatBytes = sizeof(float);

double Sign(double A) { return A > 0 ? 1.0 : (A < 0 ? -1.0 : 0.0); }

// |x|^m with x^0 = 1 and 0^m = 0 for m > 0.
double Power(double AX, double AM) {
  if (AM == 0) return 1;
  // The fabs keeps a negative base away from a fractional exponent, which would give NaN; SuperCos
  // and SuperSin put the sign back.
  return std::pow(std::fabs(AX), AM);
}

void Table(double AFirst, double AStep, std::int32_t ACount, double AExponent, std::vector<double>& ACos,
           std::vector<double>& ASin) {
  // A negative count becomes an empty table instead of a huge unsigned size.
  const auto count = static_cast<std::size_t>(ACount > 0 ? ACount : 0);
  ACos.resize(count);
  ASin.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    // The angle is worked out from k afresh, so rounding errors do not add up along the table.
    const double w = AFirst + AStep * static_cast<double>(k);
    ACos[k] = SuperCos(w, AExponent);
    ASin[k] = SuperSin(w, AExponent);
  }
}

}  // namespace glyph_meshes_impl

using namespace glyph_meshes_impl;

double SuperCos(double w, double m) {
  const double c = std::cos(w);
  // For example, a cosine of -0.25 with m = 0.5 gives -1 * 0.5 = -0.5.
  return Sign(c) * Power(c, m);
}

double SuperSin(double w, double m) {
  const double s = std::sin(w);
  return Sign(s) * Power(s, m);
}

std::int32_t SuperQuadricRows(std::int32_t APrecision) {
  // Ties go to the even neighbour in the default rounding mode: precision 5 gives 7.5 and so 8
  // rows, precision 3 gives 4.5 and so 4.
  return static_cast<std::int32_t>(std::nearbyint(1.5 * APrecision));
}

std::int32_t SuperQuadricColumns(std::int32_t APrecision) { return CheckedMul<std::int32_t>(3, APrecision); }

std::int32_t RingVertices(std::int32_t ARows, std::int32_t AColumns) {
  return CheckedAdd<std::int32_t>(CheckedMul<std::int32_t>(AColumns, ARows - 1), 2);
}

std::int32_t RingIndices(std::int32_t ARows, std::int32_t AColumns) {
  // The R - 2 bands between rings hold 2 C triangles each and the two pole fans C each, together 2
  // C (R - 1). With R = 8 and C = 15 that is 180 + 30 = 210 triangles, or 630 indices.
  return CheckedMul<std::int32_t>(6, CheckedMul<std::int32_t>(AColumns, ARows - 1));
}

// Fills the four tables that At multiplies together, so the powers are taken once per angle and
// not once per grid point. At does not check its indices; they must stay below the counts given
// here.
void TSuperQuadricGrid::Build(double AOuterFirst, double AOuterStep, std::int32_t AOuterCount, double AOuterExponent,
                              double AInnerFirst, double AInnerStep, std::int32_t AInnerCount, double AInnerExponent) {
  Table(AOuterFirst, AOuterStep, AOuterCount, AOuterExponent, FOuterCos, FOuterSin);
  Table(AInnerFirst, AInnerStep, AInnerCount, AInnerExponent, FInnerCos, FInnerSin);
}

void TGlyphArrays::Size(std::int32_t ACount, std::int32_t AVertices, std::int32_t AIndices) {
  // The Part's 32-bit arithmetic: floats of all vertices and all indices must be countable.
  const std::int32_t floats = CheckedMul(CheckedMul(kComponents, AVertices), ACount);
  // Both products are checked before the first assign, so an overflow leaves the old contents
  // untouched.
  const std::int32_t indices = CheckedMul(AIndices, ACount);
  Vectors.assign(static_cast<std::size_t>(floats), 0.0F);
  Normals.assign(static_cast<std::size_t>(floats), 0.0F);
  Colours.assign(static_cast<std::size_t>(floats), 0);
  // A glyph that is never written keeps indices of 0, whose triangles have no area and draw
  // nothing.
  Indices.assign(static_cast<std::size_t>(indices), 0);
}

void TGlyphArrays::ReleaseData() {
  // Clear zeroes the count, but a buffered draw still needs it. From here on the arrays can be
  // drawn only through filled buffers.
  const std::int32_t count = IndexCount;
  Clear();
  IndexCount = count;
}

void TGlyphArrays::Clear() {
  IndexCount = 0;
  // Swapped with empty vectors, so that the storage goes too (assigning {} keeps it).
  std::vector<float>().swap(Vectors);
  std::vector<float>().swap(Normals);
  std::vector<std::uint8_t>().swap(Colours);
  std::vector<std::uint32_t>().swap(Indices);
}

void TGlyphArrays::PutVertex(std::int32_t AVertex, const TQvxPointRec& P, const TQvxPointRec& N, TColor AColour) {
  // AVertex counts through all glyphs, not within one, and must lie inside the room made by Size.
  const std::size_t at = static_cast<std::size_t>(AVertex) * kComponents;
  Vectors[at] = static_cast<float>(P.X);
  Vectors[at + 1] = static_cast<float>(P.Y);
  Vectors[at + 2] = static_cast<float>(P.Z);
  Normals[at] = static_cast<float>(N.X);
  Normals[at + 1] = static_cast<float>(N.Y);
  Normals[at + 2] = static_cast<float>(N.Z);
  // The low byte is red: 0xFF8040 is stored as 0x40, 0x80, 0xFF.
  Colours[at] = static_cast<std::uint8_t>(AColour & 0xFF);
  Colours[at + 1] = static_cast<std::uint8_t>((AColour >> 8) & 0xFF);
  Colours[at + 2] = static_cast<std::uint8_t>((AColour >> 16) & 0xFF);
}

void TGlyphBuffers::Fill(const TGlyphArrays& AArrays) {
  // Vertex stands for all four buffers, so changed arrays are not uploaded again until Delete has
  // run.
  if (Vertex != 0) return;
  record_gl::FillBuffer(Vertex, AArrays.Vectors.data(), AArrays.Vectors.size() * kFloatBytes);
  record_gl::FillBuffer(Normal, AArrays.Normals.data(), AArrays.Normals.size() * kFloatBytes);
  record_gl::FillBuffer(Colors, AArrays.Colours.data(), AArrays.Colours.size());
  VBOGenBuffers(1, &Index);
  if (AArrays.Indices.empty()) return;
  VBOBindBuffer(gl_constants::kElementArrayBuffer, Index);
  VBOBufferData(gl_constants::kElementArrayBuffer, static_cast<std::ptrdiff_t>(AArrays.Indices.size() * kIndexBytes),
                AArrays.Indices.data(), gl_constants::kStaticDraw);
  // While an element buffer stays bound, glDrawElements reads its pointer as an offset, which
  // would break later draws from client memory.
  VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
}

void TGlyphBuffers::Delete() {
  record_gl::DeleteBuffer(Vertex);
  record_gl::DeleteBuffer(Normal);
  record_gl::DeleteBuffer(Colors);
  record_gl::DeleteBuffer(Index);
}

void DrawGlyphArrays(const TGlyphArrays& AArrays, const TGlyphBuffers* ABuffers) {
  if (AArrays.IndexCount <= 0) return;
  // Buffers that were given but never filled fall back to client memory.
  const bool buffered = ABuffers != nullptr && ABuffers->Vertex != 0;
  glColor3ub(255, 0, 0);
  const record_gl::TClientArraysDisabler disabler;
  const record_gl::TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // A pointer call takes up the array buffer bound at that moment, so each bind must come directly
  // before its own pointer; nullptr then means offset 0.
  if (buffered) VBOBindBuffer(gl_constants::kArrayBuffer, ABuffers->Vertex);
  glVertexPointer(3, GL_FLOAT, 0, buffered ? nullptr : AArrays.Vectors.data());
  if (buffered) VBOBindBuffer(gl_constants::kArrayBuffer, ABuffers->Normal);
  glNormalPointer(GL_FLOAT, 0, buffered ? nullptr : AArrays.Normals.data());
  if (buffered) VBOBindBuffer(gl_constants::kArrayBuffer, ABuffers->Colors);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, buffered ? nullptr : AArrays.Colours.data());
  if (!buffered) {
    glDrawElements(GL_TRIANGLES, AArrays.IndexCount, GL_UNSIGNED_INT, AArrays.Indices.data());
    return;
  }
  VBOBindBuffer(gl_constants::kElementArrayBuffer, ABuffers->Index);
  glDrawElements(GL_TRIANGLES, AArrays.IndexCount, GL_UNSIGNED_INT, nullptr);
  VBOBindBuffer(gl_constants::kElementArrayBuffer, 0);
}

}  // namespace qvx::glyph_mesh
