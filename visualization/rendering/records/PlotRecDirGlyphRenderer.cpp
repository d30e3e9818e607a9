/*
 * Draws direction glyphs: boxes, ellipsoids and super-quadrics set at a position along three axes,
 * with three values for their sizes and either one colour or one colour per axis. Mode 1 sends
 * each glyph in immediate mode by its type, and mode 2 records that pass in a display list. Modes
 * 3 to 5 give all glyphs a super-quadric mesh, whatever their type, in shared arrays that are
 * drawn directly, through a list or from buffer objects. The index count of those arrays marks
 * them as built, so changes of the records or the precision show only after Clear.
 */
#include "visualization/rendering/records/PlotRecDirGlyphRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "core/BlockLoops.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace plot_rec_dir_glyph_renderer {

using namespace glyph_mesh;

constexpr double kPi = std::numbers::pi;
// Keeps the normals of a flat glyph finite.
constexpr double kNormalGuard = 1e-10;
// Exponents of the fixed super-quadric, for positions and for normal directions.
constexpr double kShapeExponent = 0.5;
// The normals of a super-quadric follow the same formula as its points with 2 minus the exponent,
// here 1.5.
constexpr double kNormalExponent = 2 - kShapeExponent;
// The multi-coloured glyphs of the arrays take their exponents from the values' measures to this power.
constexpr double kMeasurePower = 3.2;
constexpr float kByte = 1.0F / 255.0F;

bool IsFinite(const TQvxPointRec& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

// One number that is NaN or infinite hides the whole glyph, before it can spread through the
// vertices. Values of 0 pass and give a flat glyph.
bool Drawable(const TPlotRecDirectionGlyph& G) {
  return IsFinite(G.Position().AsQvxPointRec()) && IsFinite(G.Axis1()) && IsFinite(G.Axis2()) && IsFinite(G.Axis3()) &&
         std::isfinite(G.Value1()) && std::isfinite(G.Value2()) && std::isfinite(G.Value3());
}

// Such a glyph is drawn in Color(), and its axis colours are not sent.
bool SingleColoured(const TPlotRecDirectionGlyph& G) { return G.Color1() == G.Color2() && G.Color2() == G.Color3(); }

TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }

// P + x a1 + y a2 + z a3.
TQvxPointRec Along(const TPlotRecDirectionGlyph& G, double X, double Y, double Z) {
  // The axes are used at the length they have: an axis of length 2 doubles the glyph in that
  // direction.
  return G.Position().AsQvxPointRec() + Scaled(G.Axis1(), X) + Scaled(G.Axis2(), Y) + Scaled(G.Axis3(), Z);
}

// The normal of a unit normal direction M on a glyph of semi-axes S1, S2, S3.
TQvxPointRec NormalOf(const TPlotRecDirectionGlyph& G, const TQvxPointRec& M, double S1, double S2, double S3) {
  // Normals are divided by the semi-axes where points are multiplied by them. With semi-axes 2, 1,
  // 1 the direction (0.707, 0.707, 0) becomes (0.354, 0.707, 0), normalized (0.447, 0.894, 0),
  // leaning to the shorter axis. A semi-axis of 0 divides by 1e-10, so the normal turns to that
  // axis. This holds for axes at right angles and of length 1.
  return (Scaled(G.Axis1(), M.X / (S1 + kNormalGuard)) + Scaled(G.Axis2(), M.Y / (S2 + kNormalGuard)) +
          Scaled(G.Axis3(), M.Z / (S3 + kNormalGuard)))
      .Normalized();
}

// U is the direction in the glyph's own axes before scaling, so a glyph's sizes do not move the
// borders between its colours.
TColor ColourOf(const TPlotRecDirectionGlyph& G, const TQvxPointRec& U) {
  return DominantAxisColor(U, G.Color1(), G.Color2(), G.Color3());
}

void SendColour(TColor AColour) {
  // Red is the lowest byte, then green, then blue: 0x0080FF gives red 1, green about 0.5 and blue
  // 0.
  glColor3f(static_cast<float>(AColour & 0xFF) * kByte, static_cast<float>((AColour >> 8) & 0xFF) * kByte,
            static_cast<float>((AColour >> 16) & 0xFF) * kByte);
}

// One vertex of the immediate shapes: its colour (coloured shapes only), its normal, then the point.
struct TGridVertex {
  TQvxPointRec Position;
  TQvxPointRec Normal;
  TColor Colour = 0;
};

void Send(const TGridVertex& V, bool AColoured) {
  // GL attaches the current colour and normal to a vertex when the vertex is sent, so both have to
  // come before it.
  if (AColoured) SendColour(V.Colour);
  TPlotRecOpenGlRenderer::SendNormal(V.Normal);
  TPlotRecOpenGlRenderer::SendVertex(V.Position);
}

// The measures of a multi-coloured glyph's values as the exponents of its
// shape: false for values of sum 0 (no shape to show).
bool ColouredExponents(const TPlotRecDirectionGlyph& G, double& AAlpha, double& ABeta) {
  // The values are taken in their given order, not sorted. For 2, 1, 1 the sum is 4, cl is 0.25
  // and cp is 0, so linear is 0.75 to the power 3.2, about 0.4, and planar is 1. As cl is the
  // larger, alpha becomes 1 and beta 0.4. Three equal values give 1 for both.
  const double m1 = std::fabs(G.Value1()), m2 = std::fabs(G.Value2()), m3 = std::fabs(G.Value3());
  const double sum = m1 + m2 + m3;
  // Written as a negation so that NaN is refused too. The second test catches finite values so
  // large that their sum overflows.
  if (!(sum > 0) || !std::isfinite(sum)) return false;
  const double cl = (m1 - m2) / sum, cp = 2 * (m2 - m3) / sum;
  // A measure above 1 would raise a negative number to a power: it gives the exponent 0.
  const double linear = std::pow(std::max(1 - cl, 0.0), kMeasurePower);
  // Without order among the values cp can reach 2: for 0, 1, 0 it is 2 * 1 / 1, and 1 - cp is then
  // -1, which is raised to 0.
  const double planar = std::pow(std::max(1 - cp, 0.0), kMeasurePower);
  AAlpha = cl >= cp ? planar : linear;
  ABeta = cl >= cp ? linear : planar;
  return true;
}

}  // namespace plot_rec_dir_glyph_renderer

namespace dir_glyph = plot_rec_dir_glyph_renderer;
using namespace glyph_mesh;
using namespace record_gl;

// --- mode 1 ---------------------------------------------------------------------------------

bool TPlotRecDirectionGlyphRenderer1::AcceptPlotRec(const TPlotRec* PlotRec) const {
  // The first record fixes the type, so an empty renderer accepts nothing here. The null test has
  // to precede typeid, which throws for a null pointer.
  if (PlotRecList().Count() == 0 || PlotRec == nullptr) return false;
  const TPlotRec& first = *PlotRecList()[0];
  // The types must match exactly; a class derived from the first record's type is refused.
  return typeid(*PlotRec) == typeid(first);
}

const TPlotRecDirectionGlyph* TPlotRecDirectionGlyphRenderer1::Glyph(int Index) const {
  // An index out of range gives null, as does a record of another type, and the loops skip both.
  if (Index < 0 || Index >= PlotRecList().Count()) return nullptr;
  return dynamic_cast<const TPlotRecDirectionGlyph*>(PlotRecList()[Index]);
}

void TPlotRecDirectionGlyphRenderer1::RenderNormal() { ImmediatePass(); }

void TPlotRecDirectionGlyphRenderer1::ImmediatePass() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecDirectionGlyph* glyph = Glyph(i);
    if (glyph == nullptr) continue;
    ApplyPlotRecState(glyph);
    const bool single = dir_glyph::SingleColoured(*glyph);
    // One colour is set once for the whole glyph, and the shapes called below then send none of
    // their own. Glyphs with several colours set them while they draw.
    if (single) SetGLColor(glyph->Color(), glyph->GetIsTransparent());
    if (!dir_glyph::Drawable(*glyph)) continue;
    switch (glyph->GlyphType()) {
      case TDirGlyphType::dgtBox: single ? DrawBox(*glyph) : DrawColoredBox(*glyph); break;
      case TDirGlyphType::dgtEllips: single ? DrawEllipsoid(*glyph) : DrawColoredEllipsoid(*glyph); break;
      case TDirGlyphType::dgtSuperQuadric: single ? DrawSuperQuadric(*glyph) : DrawColoredSuperQuadric(*glyph); break;
      default: break;  // another type draws nothing
    }
  }
}

namespace plot_rec_dir_glyph_renderer {

// The box, in the current colour or, when AColoured, with the colour of the axis each face pair lies across.
void DrawBoxShape(const TPlotRecDirectionGlyph& G, bool AColoured) {
  // Sizes count from the centre: a value of 4 reaches 2 to either side of the position.
  const double h[3] = {G.Value1() / 2, G.Value2() / 2, G.Value3() / 2};
  const TQvxPointRec* axes[3] = {&G.Axis1(), &G.Axis2(), &G.Axis3()};
  const TColor colours[3] = {G.Color1(), G.Color2(), G.Color3()};
  glBegin(GL_TRIANGLES);
  for (const TBoxFace& face : kBoxFaces) {
    // The colour is set at the negative face alone and stays for the positive one, so kBoxFaces
    // has to list the negative face of each axis first. This runs between glBegin and glEnd, where
    // GL allows little more than vertex data, so SetGLColor may do nothing beyond setting the
    // colour.
    if (AColoured && face.Sign < 0) TPlotRecOpenGlRenderer::SetGLColor(colours[face.Axis], G.GetIsTransparent());
    TPlotRecOpenGlRenderer::SendNormal(Scaled(*axes[face.Axis], face.Sign));
    for (const auto& corner : face.Corners)
      TPlotRecOpenGlRenderer::SendVertex(Along(G, corner[0] * h[0], corner[1] * h[1], corner[2] * h[2]));
  }
  glEnd();
}

}  // namespace plot_rec_dir_glyph_renderer

void TPlotRecDirectionGlyphRenderer1::DrawBox(const TPlotRecDirectionGlyph& AGlyph) {
  dir_glyph::DrawBoxShape(AGlyph, false);
}

void TPlotRecDirectionGlyphRenderer1::DrawColoredBox(const TPlotRecDirectionGlyph& AGlyph) {
  dir_glyph::DrawBoxShape(AGlyph, true);
}

void TPlotRecDirectionGlyphRenderer1::DrawEllipsoid(const TPlotRecDirectionGlyph& AGlyph) {
  DrawEllipsoidShape(AGlyph, false);
}

void TPlotRecDirectionGlyphRenderer1::DrawColoredEllipsoid(const TPlotRecDirectionGlyph& AGlyph) {
  DrawEllipsoidShape(AGlyph, true);
}

void TPlotRecDirectionGlyphRenderer1::DrawSuperQuadric(const TPlotRecDirectionGlyph& AGlyph) {
  DrawSuperQuadricShape(AGlyph, false);
}

void TPlotRecDirectionGlyphRenderer1::DrawColoredSuperQuadric(const TPlotRecDirectionGlyph& AGlyph) {
  DrawSuperQuadricShape(AGlyph, true);
}

void TPlotRecDirectionGlyphRenderer1::DrawEllipsoidShape(const TPlotRecDirectionGlyph& AGlyph, bool AColoured) {
  using namespace dir_glyph;
  const std::int32_t P = PrimitiveQuadricPrecision();
  const std::int32_t rows = SuperQuadricRows(P), columns = SuperQuadricColumns(P);
  // One row would divide by zero in the polar angle, and no columns would do so in the azimuth.
  if (rows < 2 || columns < 1) return;
  const double L1 = AGlyph.Value1(), L2 = AGlyph.Value2(), L3 = AGlyph.Value3();
  // The grid: rows of polar angle 0 to pi, columns of azimuth 0 to 2 pi; the semi-axes are the full values.
  std::vector<TGridVertex> grid(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns + 1));
  // Rows lie one after another. Each has one vertex more than there are columns: the last repeats
  // the first at 2 pi, so the cells need no wrapping round.
  const auto at = [&](std::int32_t i, std::int32_t j) -> TGridVertex& {
    return grid[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(j)];
  };
  for (std::int32_t i = 0; i < rows; ++i) {
    // The first row is at 0 and the last at pi, so 5 rows stand 45 degrees apart. At both ends the
    // row shrinks to a point on the third axis, where half of the triangles have no area.
    const double theta = i * kPi / (rows - 1);
    for (std::int32_t j = 0; j <= columns; ++j) {
      const double phi = j * 2 * kPi / columns;
      const TQvxPointRec u(std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), std::cos(theta));
      TGridVertex& v = at(i, j);
      // With the values as semi-axes, a value of 4 makes an ellipsoid 8 long, while a box or a
      // super-quadric of mode 1 is 4 long.
      v.Position = Along(AGlyph, u.X * L1, u.Y * L2, u.Z * L3);
      // On the unit sphere the direction is its own normal; NormalOf fits it to the stretched
      // shape.
      v.Normal = NormalOf(AGlyph, u, L1, L2, L3);
      v.Colour = ColourOf(AGlyph, u);
    }
  }
  glBegin(GL_TRIANGLES);
  for (std::int32_t i = 0; i + 1 < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      // Two triangles fill a cell. Their order is counter-clockwise seen from outside for
      // right-handed axes and positive values, which culling and two-sided lighting depend on.
      Send(at(i, j), AColoured), Send(at(i + 1, j + 1), AColoured), Send(at(i + 1, j), AColoured);
      Send(at(i, j), AColoured), Send(at(i, j + 1), AColoured), Send(at(i + 1, j + 1), AColoured);
    }
  glEnd();
}

void TPlotRecDirectionGlyphRenderer1::DrawSuperQuadricShape(const TPlotRecDirectionGlyph& AGlyph, bool AColoured) {
  using namespace dir_glyph;
  const std::int32_t P = PrimitiveQuadricPrecision();
  const std::int32_t rows = SuperQuadricRows(P), columns = SuperQuadricColumns(P);
  if (rows < 1 || columns < 1) return;
  const double S1 = AGlyph.Value1() / 2, S2 = AGlyph.Value2() / 2, S3 = AGlyph.Value3() / 2;
  // Rows of angle -pi to pi, columns of angle 0 to 2 pi (the outer one of the shape functions).
  TSuperQuadricGrid points, normals;
  // Both grids are built over the same angles, so one pair of indices names a point and its
  // normal. The extra row and column close the surface: 8 columns give steps of 45 degrees and 9
  // entries.
  points.Build(0, 2 * kPi / columns, columns + 1, kShapeExponent, -kPi, 2 * kPi / rows, rows + 1, kShapeExponent);
  normals.Build(0, 2 * kPi / columns, columns + 1, kNormalExponent, -kPi, 2 * kPi / rows, rows + 1, kNormalExponent);
  std::vector<TGridVertex> grid(static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1));
  const auto at = [&](std::int32_t i, std::int32_t j) -> TGridVertex& {
    return grid[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns + 1) + static_cast<std::size_t>(j)];
  };
  for (std::int32_t i = 0; i <= rows; ++i)
    for (std::int32_t j = 0; j <= columns; ++j) {
      // The shape grids take the column first and the row second, the reverse of the local at.
      const TQvxPointRec u = points.At(j, i);
      TGridVertex& v = at(i, j);
      v.Position = Along(AGlyph, u.X * S1, u.Y * S2, u.Z * S3);
      v.Normal = NormalOf(AGlyph, normals.At(j, i), S1, S2, S3);
      v.Colour = ColourOf(AGlyph, u);
    }
  glBegin(GL_TRIANGLES);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      // The corners run round the cell the other way from the ellipsoid's; the order belongs to
      // this grid's angles and cannot be exchanged with that one.
      Send(at(i, j), AColoured), Send(at(i + 1, j), AColoured), Send(at(i + 1, j + 1), AColoured);
      Send(at(i, j), AColoured), Send(at(i + 1, j + 1), AColoured), Send(at(i, j + 1), AColoured);
    }
  glEnd();
}

// --- mode 2 ---------------------------------------------------------------------------------

void TPlotRecDirectionGlyphRenderer2::RenderNormal() {
  // The recorded pass fixes states, colours and shapes, so later changes of the glyphs appear only
  // after Clear.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(), [this] { ImmediatePass(); });
}

void TPlotRecDirectionGlyphRenderer2::Clear() {
  TPlotRecDirectionGlyphRenderer1::Clear();
  DeleteList(FCallListNormal);
}

// --- mode 3 ---------------------------------------------------------------------------------

std::int32_t TPlotRecDirectionGlyphRenderer3::VerticesPerGlyph() const {
  // Worked out from the precision as it is now, while built arrays keep the precision they were
  // made with until Clear.
  const std::int32_t P = PrimitiveQuadricPrecision();
  return RingVertices(SuperQuadricRows(P), SuperQuadricColumns(P));
}

std::int32_t TPlotRecDirectionGlyphRenderer3::IndicesPerGlyph() const {
  const std::int32_t P = PrimitiveQuadricPrecision();
  return RingIndices(SuperQuadricRows(P), SuperQuadricColumns(P));
}

void TPlotRecDirectionGlyphRenderer3::BuildBuffers() {
  if (PlotRecList().Count() > 0) BuildArrays();
}

void TPlotRecDirectionGlyphRenderer3::BuildArrays() {
  using namespace dir_glyph;
  // An index count other than 0 means built. It is set as the last step below, so a fill broken
  // off by an exception is not taken for finished arrays.
  if (FArrays.IndexCount != 0) return;
  const std::int32_t P = PrimitiveQuadricPrecision();
  FRows = SuperQuadricRows(P);
  FColumns = SuperQuadricColumns(P);
  const std::int32_t n = PlotRecList().Count();
  // Too few rows or columns for a mesh leave the arrays empty and the count at 0, so the next pass
  // tries again.
  if (!RingMeshPossible(FRows, FColumns)) {
    FArrays.Clear();
    return;
  }
  const std::int32_t indices = RingIndices(FRows, FColumns);
  // Room is made for all records, drawable or not, so that glyph k has its place by its number
  // alone and the blocks need not know of each other.
  FArrays.Size(n, RingVertices(FRows, FColumns), indices);
  // These tables stop one column short of 2 pi: with 8 columns the last is at 315 degrees, and the
  // mesh has no repeated seam column as the immediate grids have. They must be complete before the
  // blocks start, which all read them.
  FUnitPoints.Build(0, 2 * kPi / FColumns, FColumns, kShapeExponent, -kPi, 2 * kPi / FRows, FRows + 1, kShapeExponent);
  FUnitNormals.Build(0, 2 * kPi / FColumns, FColumns, kNormalExponent, -kPi, 2 * kPi / FRows, FRows + 1,
                     kNormalExponent);
  // Each glyph writes its own slots only, so blocks of glyphs fill in parallel,
  // each with its own tables of the multi-coloured glyphs' exponents.
  struct TBlockTables {
    TSuperQuadricGrid Points, Normals;
  };
  ForBlocksInOrder<TBlockTables>(
      "Direction glyphs", n,
      [this](std::int32_t AFrom, std::int32_t ATo, TBlockTables& ATables) {
        for (std::int32_t k = AFrom; k < ATo; ++k) {
          const TPlotRecDirectionGlyph* glyph = Glyph(k);
          // A skipped glyph writes nothing, and its slots stay as Size left them.
          if (glyph == nullptr || !Drawable(*glyph)) continue;
          if (SingleColoured(*glyph)) FillSuperQuadric(k, *glyph);
          else FillColoredSuperQuadric(k, *glyph, ATables.Points, ATables.Normals);
        }
      },
      [](TBlockTables&) {});
  // Skipped glyphs count as well, since their slots lie between the others: 3 glyphs of 600
  // indices give 1800.
  FArrays.IndexCount = indices * n;
}

void TPlotRecDirectionGlyphRenderer3::FillSuperQuadric(std::int32_t AGlyph, const TPlotRecDirectionGlyph& ARecord) {
  using namespace dir_glyph;
  if (FColumns < 2 || !RingMeshPossible(FRows, FColumns)) return;
  const double S1 = ARecord.Value1() / 2, S2 = ARecord.Value2() / 2, S3 = ARecord.Value3() / 2;
  const TColor colour = ARecord.Color();
  // The function given here is asked for the vertex at row r and column j and hands back its
  // point, normal and colour.
  WriteRingMesh(FArrays, AGlyph, FRows, FColumns,
                [&](std::int32_t r, std::int32_t j, TQvxPointRec& p, TQvxPointRec& normal, TColor& c) {
                  const TQvxPointRec u = FUnitPoints.At(j, r);
                  p = Along(ARecord, u.X * S1, u.Y * S2, u.Z * S3);
                  normal = NormalOf(ARecord, FUnitNormals.At(j, r), S1, S2, S3);
                  c = colour;
                });
}

void TPlotRecDirectionGlyphRenderer3::FillColoredSuperQuadric(std::int32_t AGlyph,
                                                              const TPlotRecDirectionGlyph& ARecord,
                                                              TSuperQuadricGrid& APoints, TSuperQuadricGrid& ANormals) {
  using namespace dir_glyph;
  if (FColumns < 2 || !RingMeshPossible(FRows, FColumns)) return;
  double alpha = 1, beta = 1;
  // Values of sum 0 give no shape, so the glyph's slots stay unwritten.
  if (!ColouredExponents(ARecord, alpha, beta)) return;
  // The glyph's own exponents, in tables kept from glyph to glyph.
  TSuperQuadricGrid& points = APoints;
  TSuperQuadricGrid& normals = ANormals;
  points.Build(0, 2 * kPi / FColumns, FColumns, alpha, -kPi, 2 * kPi / FRows, FRows + 1, beta);
  // The normals take 2 minus each exponent: alpha 1 and beta 0.4 give 1 and 1.6.
  normals.Build(0, 2 * kPi / FColumns, FColumns, 2 - alpha, -kPi, 2 * kPi / FRows, FRows + 1, 2 - beta);
  // The size is the symbol draw factor's, the normals follow the values.
  const double h = SymbolDrawFactor() / 2;
  const double S1 = ARecord.Value1() / 2, S2 = ARecord.Value2() / 2, S3 = ARecord.Value3() / 2;
  WriteRingMesh(FArrays, AGlyph, FRows, FColumns,
                [&](std::int32_t r, std::int32_t j, TQvxPointRec& p, TQvxPointRec& normal, TColor& c) {
                  const TQvxPointRec u = points.At(j, r);
                  // All three axes get the same size, so with a draw factor of 3 each
                  // multi-coloured glyph is scaled by 1.5 whatever its values. The values show in
                  // the exponents, and so in how round or sharp-edged the shape is.
                  p = Along(ARecord, u.X * h, u.Y * h, u.Z * h);
                  normal = NormalOf(ARecord, normals.At(j, r), S1, S2, S3);
                  c = ColourOf(ARecord, u);
                });
}

void TPlotRecDirectionGlyphRenderer3::RenderNormal() {
  if (PlotRecList().Count() == 0) return;
  BuildBuffers();
  // Null in place of buffers has the draw read the client arrays.
  DrawGlyphArrays(FArrays, nullptr);
}

void TPlotRecDirectionGlyphRenderer3::Clear() {
  TPlotRecDirectionGlyphRenderer1::Clear();
  // This takes the index count back to 0, without which BuildArrays would keep the old glyphs.
  FArrays.Clear();
}

// --- mode 4 ---------------------------------------------------------------------------------

void TPlotRecDirectionGlyphRenderer4::RenderNormal() {
  // The mode 3 method is named in full, as a plain call would come back to this override. GL
  // copies the array data into the list while recording.
  CallCompiledList(FCallListNormal, OpenGLRuntimeSettings(),
                   [this] { TPlotRecDirectionGlyphRenderer3::RenderNormal(); });
}

void TPlotRecDirectionGlyphRenderer4::Clear() {
  TPlotRecDirectionGlyphRenderer3::Clear();
  DeleteList(FCallListNormal);
}

// --- mode 5 ---------------------------------------------------------------------------------

void TPlotRecDirectionGlyphRenderer5::BuildBuffers() {
  TPlotRecDirectionGlyphRenderer3::BuildBuffers();
  if (FArrays.IndexCount <= 0 || !HasBufferObjects()) return;
  // BuildBuffers runs in each pass, so this line is reached again after the client copies have
  // gone. It relies on Fill leaving buffers alone that it has already made.
  FBuffers.Fill(FArrays);
  // The buffers hold everything the draws read: the client copies go, the count stays.
  if (FBuffers.Vertex != 0) FArrays.ReleaseData();
}

void TPlotRecDirectionGlyphRenderer5::RenderNormal() {
  if (!HasBufferObjects()) {
    // Without buffer objects the glyphs are drawn from client arrays, which BuildBuffers does not
    // release in that case.
    TPlotRecDirectionGlyphRenderer3::RenderNormal();
    return;
  }
  if (PlotRecList().Count() == 0) return;
  BuildBuffers();
  DrawGlyphArrays(FArrays, &FBuffers);
}

void TPlotRecDirectionGlyphRenderer5::Clear() {
  TPlotRecDirectionGlyphRenderer3::Clear();
  // Arrays and buffers go together, so that the next pass uploads newly built glyphs.
  FBuffers.Delete();
}

}  // namespace qvx
