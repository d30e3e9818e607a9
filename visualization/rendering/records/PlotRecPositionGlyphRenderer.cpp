/*
 * Turns position glyph records into OpenGL triangles along two paths. The immediate path walks the
 * records in GlyphPass, sets state and colour for each and calls the drawing method of its shape;
 * display lists and the 2D depth pass wrap that same walk. The array path works out one unit
 * shape, writes it moved and scaled into a fixed slot for each record of FArrays, and hands the
 * whole to one draw. A nonzero FArrays.IndexCount marks the arrays as built, so later passes reuse
 * them and changed records need a Clear first. Derived Clear methods call their base before
 * dropping their own list or buffers.
 */
#include "visualization/rendering/records/PlotRecPositionGlyphRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_position_glyph_renderer {

using namespace glyph_mesh;

constexpr double kPi = std::numbers::pi;
constexpr double kShapeExponent = 0.5;
// Normals use the complementary exponent, here 1.5: a cosine to the power 0.5 in the point times
// one to the power 1.5 in the normal gives the squared cosine, as the normal of a super-quadric
// requires. The two constants must change together.
constexpr double kNormalExponent = 2 - kShapeExponent;
// A box glyph: four vertices and six indices a face.
constexpr std::int32_t kBoxVertices = 24;
// Six faces of two triangles, so 6 × 2 × 3 indices. Corners are not shared between faces, because
// each face needs its own normal at them.
constexpr std::int32_t kBoxIndices = 36;
constexpr std::int32_t kFaceCorners = 4;
// The square of 2D views is the box's face toward +z.
constexpr std::size_t kTopFace = 5;

TQvxPointRec PositionOf(const TPlotRecPositionGlyph& G) { return G.Position().AsQvxPointRec(); }

// Tests only for finite numbers. A size of 0 passes, and BuildRingArrays rules it out by itself.
bool Drawable(const TPlotRecPositionGlyph& G) {
  const TQvxPointRec p = PositionOf(G);
  return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z) && std::isfinite(G.Size());
}

double HalfExtent(const TPlotRecPositionGlyph& G) { return 0.5 * G.Size(); }

TQvxPointRec FaceNormal(const TBoxFace& AFace) {
  TQvxPointRec n;
  (AFace.Axis == 0 ? n.X : (AFace.Axis == 1 ? n.Y : n.Z)) = AFace.Sign;
  return n;
}

// Moves from the centre by H along each axis in the direction of the sign: P (1, 2, 3), H 0.5 and
// signs (1, -1, 1) give (1.5, 1.5, 3.5).
TQvxPointRec Corner(const TQvxPointRec& P, double H, const std::int8_t (&ASigns)[3]) {
  return {P.X + ASigns[0] * H, P.Y + ASigns[1] * H, P.Z + ASigns[2] * H};
}

// The place of a triangle corner among the first four corners of its face.
std::int32_t FaceIndex(const TBoxFace& AFace, std::size_t ACorner) {
  // The first four entries of Corners must be the four different corners of the face, since only
  // those are stored as vertices. A later entry equal to entry 0 gives 0; one that matches none of
  // the four also falls through to 0.
  for (std::int32_t k = 0; k < kFaceCorners; ++k) {
    const auto& c = AFace.Corners[k];
    const auto& t = AFace.Corners[ACorner];
    if (c[0] == t[0] && c[1] == t[1] && c[2] == t[2]) return k;
  }
  return 0;
}

void SendFaceNormal(const TBoxFace& AFace) {
  const TQvxPointRec n = FaceNormal(AFace);
  glNormal3f(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
}

// Must run between glBegin and glEnd. OpenGL keeps the current normal, so the one sent first holds
// for every vertex of the face.
void DrawFace(const TQvxPointRec& P, double H, const TBoxFace& AFace) {
  SendFaceNormal(AFace);
  for (const auto& corner : AFace.Corners) TPlotRecOpenGlRenderer::SendVertex(Corner(P, H, corner));
}

}  // namespace plot_rec_position_glyph_renderer

namespace pos_glyph = plot_rec_position_glyph_renderer;
using namespace glyph_mesh;
using namespace record_gl;

// --- mode 1 ---------------------------------------------------------------------------------

bool TPlotRecPositionGlyphRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  if (PlotRecList().Count() == 0 || PlotRec == nullptr) return false;
  const TPlotRec& first = *PlotRecList()[0];
  // Compares the dynamic types exactly, so a record of a derived class is refused too.
  return typeid(*PlotRec) == typeid(first);
}

// Answers null for an index out of range and for a record of another type, so callers test the
// result before using it.
const TPlotRecPositionGlyph* TPlotRecPositionGlyphRenderer1::Glyph(int Index) const {
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<const TPlotRecPositionGlyph*>(PlotRecList()[Index]);
}

void TPlotRecPositionGlyphRenderer1::GlyphPass() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecPositionGlyph* glyph = Glyph(i);
    if (glyph == nullptr) continue;
    // State and colour are set before the shape opens its glBegin block, because OpenGL does not
    // allow state changes such as glEnable inside one.
    ApplyPlotRecState(glyph);
    SetGLColor(glyph->Color(), glyph->GetIsTransparent());
    if (!pos_glyph::Drawable(*glyph)) continue;
    switch (glyph->GlyphType()) {
      // DrawBox is virtual: the 2D classes reach their single square through this same call.
      case TPosGlyphType::pgtBox: DrawBox(*glyph); break;
      case TPosGlyphType::pgtSphere: DrawSphere(pos_glyph::PositionOf(*glyph), pos_glyph::HalfExtent(*glyph)); break;
      case TPosGlyphType::pgtSuperQuadric: DrawSuperQuadric(*glyph); break;
      default: break;
    }
  }
}

void TPlotRecPositionGlyphRenderer1::DrawBox(const TPlotRecPositionGlyph& AGlyph) {
  const TQvxPointRec p = pos_glyph::PositionOf(AGlyph);
  const double h = pos_glyph::HalfExtent(AGlyph);
  glBegin(GL_TRIANGLES);
  for (const TBoxFace& face : kBoxFaces) pos_glyph::DrawFace(p, h, face);
  glEnd();
}

void TPlotRecPositionGlyphRenderer1::DrawSuperQuadric(const TPlotRecPositionGlyph& AGlyph) {
  using namespace pos_glyph;
  const std::int32_t Q = PrimitiveQuadricPrecision();
  const std::int32_t rows = SuperQuadricRows(Q), columns = SuperQuadricColumns(Q);
  // Keeps the divisions below from dividing by zero: the row step divides by rows - 1, the column
  // step by columns.
  if (rows < 2 || columns < 1) return;
  const TQvxPointRec p = PositionOf(AGlyph);
  const double h = HalfExtent(AGlyph);
  // Rows of angle -pi to pi over R rows, columns of angle 0 to 2 pi (the outer one of the shape functions).
  TSuperQuadricGrid points, normals;
  // Here rows counts lines of points, with rows - 1 bands between them. With 5 rows and 4 columns
  // both steps are a quarter turn, giving 5 × 5 points; the extra column at 2 pi closes the seam.
  const double rowStep = 2 * kPi / (rows - 1), columnStep = 2 * kPi / columns;
  // Columns are the first parameter of the grid here, so points are read as At(k, r).
  // BuildSuperQuadricArrays passes rows first and reads At(r, j); the order of arguments and of
  // indices must agree.
  points.Build(0, columnStep, columns + 1, kShapeExponent, -kPi, rowStep, rows, kShapeExponent);
  normals.Build(0, columnStep, columns + 1, kNormalExponent, -kPi, rowStep, rows, kNormalExponent);
  const auto send = [&](std::int32_t r, std::int32_t k) {
    // The normal goes first, because glVertex takes over whatever normal is current.
    SendNormal(normals.At(k, r));
    SendVertex(p + TQvxPointRec::MultiplyBy(points.At(k, r), h));
  };
  glBegin(GL_TRIANGLES);
  for (std::int32_t r = 0; r + 1 < rows; ++r)
    for (std::int32_t k = 0; k < columns; ++k) {
      // Each grid cell is cut along the diagonal from (r, k) to (r + 1, k + 1), both halves wound
      // the same way round.
      send(r, k), send(r + 1, k), send(r + 1, k + 1);
      send(r, k), send(r + 1, k + 1), send(r, k + 1);
    }
  glEnd();
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecPositionGlyphRenderer2::RenderNormal() {
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { GlyphPass(); });
}

void TPlotRecPositionGlyphRenderer2::Clear() {
  TPlotRecPositionGlyphRenderer1::Clear();
  // Without this the list would go on replaying the glyphs of the records just cleared.
  DeleteList(FCallListNormal);
}

// --- mode 3 ---------------------------------------------------------------------------------

void TPlotRecPositionGlyphRenderer3::BuildBuffers() {
  // The first record decides the shape for all. If it is not a position glyph, nothing is built.
  const TPlotRecPositionGlyph* first = Glyph(0);
  if (first == nullptr) return;
  switch (first->GlyphType()) {
    case TPosGlyphType::pgtBox: BuildBoxArrays(); break;
    case TPosGlyphType::pgtSphere: BuildSphereArrays(); break;
    case TPosGlyphType::pgtSuperQuadric: BuildSuperQuadricArrays(); break;
    default: break;
  }
}

void TPlotRecPositionGlyphRenderer3::BuildBoxArrays() {
  using namespace pos_glyph;
  if (FArrays.IndexCount != 0) return;
  const std::int32_t n = PlotRecList().Count();
  FArrays.Size(n, kBoxVertices, kBoxIndices);
  for (std::int32_t k = 0; k < n; ++k) {
    const TPlotRecPositionGlyph* glyph = Glyph(k);
    if (glyph == nullptr || !Drawable(*glyph)) continue;
    const TQvxPointRec p = PositionOf(*glyph);
    const double h = HalfExtent(*glyph);
    // The slot follows from the record number, not from the number of glyphs drawn: record 2 owns
    // vertices 48 to 71 and indices 72 to 107. A skipped record leaves its indices at zero, so its
    // triangles all name vertex 0 and have no area.
    std::int32_t vertex = k * kBoxVertices;
    std::uint32_t* index = FArrays.Indices.data() + static_cast<std::size_t>(k) * kBoxIndices;
    for (const TBoxFace& face : kBoxFaces) {
      const TQvxPointRec normal = FaceNormal(face);
      for (std::int32_t c = 0; c < kFaceCorners; ++c)
        FArrays.PutVertex(vertex + c, Corner(p, h, face.Corners[c]), normal, glyph->Color());
      // Six corners become six indices into the four vertices just stored, offset by the first
      // vertex of this face.
      for (std::size_t t = 0; t < std::size(face.Corners); ++t)
        *index++ = static_cast<std::uint32_t>(vertex + FaceIndex(face, t));
      vertex += kFaceCorners;
    }
  }
  // Counts the slots of skipped records as well, since they lie between the others: three records
  // give 108.
  FArrays.IndexCount = kBoxIndices * n;
}

void TPlotRecPositionGlyphRenderer3::BuildSphereArrays() {
  using namespace pos_glyph;
  if (FArrays.IndexCount != 0) return;
  std::int32_t columns = 0, rows = 0;
  SphereTessellation(PrimitiveQuadricPrecision(), columns, rows);
  if (!RingMeshPossible(rows, columns)) return;
  // Unit normals of the grid, the same for every sphere, and its points.
  std::vector<TQvxPointRec> unit(static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns));
  // Rows run from +z (theta 0) to -z (theta pi), and columns start at +y and turn toward +x. With
  // 4 rows and 8 columns, r = 2 and j = 2 give (1, 0, 0) at place 18. No column is repeated at 2
  // pi.
  for (std::int32_t r = 0; r <= rows; ++r) {
    const double theta = kPi * r / rows;
    for (std::int32_t j = 0; j < columns; ++j) {
      const double phi = 2 * kPi * j / columns;
      unit[static_cast<std::size_t>(r * columns + j)] = {std::sin(theta) * std::sin(phi),
                                                         std::sin(theta) * std::cos(phi), std::cos(theta)};
    }
  }
  // On a unit sphere around the origin a point is its own normal, so one grid serves as both.
  BuildRingArrays(rows, columns, unit, unit);
}

void TPlotRecPositionGlyphRenderer3::BuildSuperQuadricArrays() {
  using namespace pos_glyph;
  if (FArrays.IndexCount != 0) return;
  const std::int32_t Q = PrimitiveQuadricPrecision();
  const std::int32_t rows = SuperQuadricRows(Q), columns = SuperQuadricColumns(Q);
  if (!RingMeshPossible(rows, columns)) return;
  // Rows of angle -pi to pi (the outer one of the shape functions), columns of angle 0 to 2 pi.
  TSuperQuadricGrid points, normals;
  // Here rows counts bands, so rows + 1 lines of points are built: 5 rows give 6 lines, 72 degrees
  // apart.
  points.Build(-kPi, 2 * kPi / rows, rows + 1, kShapeExponent, 0, 2 * kPi / columns, columns, kShapeExponent);
  normals.Build(-kPi, 2 * kPi / rows, rows + 1, kNormalExponent, 0, 2 * kPi / columns, columns, kNormalExponent);
  std::vector<TQvxPointRec> unit, unitNormals;
  for (std::int32_t r = 0; r <= rows; ++r)
    for (std::int32_t j = 0; j < columns; ++j) {
      // The order of appending must stay row by row, as BuildRingArrays looks points up at r *
      // AColumns + j.
      unit.push_back(points.At(r, j));
      unitNormals.push_back(normals.At(r, j));
    }
  BuildRingArrays(rows, columns, unit, unitNormals);
}

void TPlotRecPositionGlyphRenderer3::BuildRingArrays(std::int32_t ARows, std::int32_t AColumns,
                                                     const std::vector<TQvxPointRec>& AUnitPoints,
                                                     const std::vector<TQvxPointRec>& AUnitNormals) {
  using namespace pos_glyph;
  const std::int32_t n = PlotRecList().Count();
  const std::int32_t indices = RingIndices(ARows, AColumns);
  FArrays.Size(n, RingVertices(ARows, AColumns), indices);
  for (std::int32_t k = 0; k < n; ++k) {
    const TPlotRecPositionGlyph* glyph = Glyph(k);
    if (glyph == nullptr || !Drawable(*glyph) || HalfExtent(*glyph) == 0) continue;
    const TQvxPointRec p = PositionOf(*glyph);
    const double h = HalfExtent(*glyph);
    WriteRingMesh(FArrays, k, ARows, AColumns,
                  [&](std::int32_t r, std::int32_t j, TQvxPointRec& position, TQvxPointRec& normal, TColor& c) {
                    const auto at = static_cast<std::size_t>(r * AColumns + j);
                    // Only the point is scaled and moved. Equal scaling on all axes leaves
                    // directions alone, so the unit normal is used as it is.
                    position = p + TQvxPointRec::MultiplyBy(AUnitPoints[at], h);
                    normal = AUnitNormals[at];
                    c = glyph->Color();
                  });
  }
  FArrays.IndexCount = indices * n;
}

void TPlotRecPositionGlyphRenderer3::RenderNormal() {
  if (PlotRecList().Count() == 0) return;
  BuildBuffers();
  DrawGlyphArrays(FArrays, nullptr);
}

void TPlotRecPositionGlyphRenderer3::Clear() {
  TPlotRecPositionGlyphRenderer1::Clear();
  FArrays.Clear();
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecPositionGlyphRenderer4::RenderNormal() {
  // The base method is named in full, since a plain RenderNormal call would come back to this
  // override. OpenGL reads client arrays while a list is compiled, so replaying it does not read
  // them again.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(),
                   [this] { TPlotRecPositionGlyphRenderer3::RenderNormal(); });
}

void TPlotRecPositionGlyphRenderer4::Clear() {
  TPlotRecPositionGlyphRenderer3::Clear();
  DeleteList(FCallListNormal);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecPositionGlyphRenderer5::BuildBuffers() {
  TPlotRecPositionGlyphRenderer3::BuildBuffers();
  if (FArrays.IndexCount > 0) FBuffers.Fill(FArrays);
}

void TPlotRecPositionGlyphRenderer5::RenderNormal() {
  if (!HasBufferObjects()) {
    TPlotRecPositionGlyphRenderer3::RenderNormal();
    return;
  }
  if (PlotRecList().Count() == 0) return;
  BuildBuffers();
  DrawGlyphArrays(FArrays, &FBuffers);
}

void TPlotRecPositionGlyphRenderer5::Clear() {
  TPlotRecPositionGlyphRenderer3::Clear();
  FBuffers.Delete();
}

// --- 2D views -------------------------------------------------------------------------------

void TPlotRecPositionGlyphRenderer2D1::PlanePass() {
  // Straight to GL: the state cache of a 2D view keeps depth testing off.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  GlyphPass();
  // Set back by hand, as these changes went past the state cache. Both end up off whatever they
  // were before the pass.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

void TPlotRecPositionGlyphRenderer2D1::DrawBox(const TPlotRecPositionGlyph& AGlyph) {
  // The square lies at the top of the box, not at its centre: position z 2 and size 1 put it at z
  // 2.5, the height the depth test compares.
  const TBoxFace& top = kBoxFaces[pos_glyph::kTopFace];
  glBegin(GL_TRIANGLES);
  pos_glyph::DrawFace(pos_glyph::PositionOf(AGlyph), pos_glyph::HalfExtent(AGlyph), top);
  glEnd();
}

void TPlotRecPositionGlyphRenderer2D2::RenderNormal() {
  // Records PlanePass rather than GlyphPass, so the depth switches are part of the list and take
  // effect on each replay.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { PlanePass(); });
}

void TPlotRecPositionGlyphRenderer2D2::Clear() {
  TPlotRecPositionGlyphRenderer2D1::Clear();
  DeleteList(FCallListNormal);
}

}  // namespace qvx
