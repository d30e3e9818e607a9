// What the position-glyph and direction-glyph renderers share: the
// super-quadric shape functions, separable tables of a super-quadric grid, the
// ring mesh that the array and buffer classes store every glyph in, and the
// client arrays and buffer objects of such meshes with their one indexed draw.
//
// A ring mesh of R rows and C columns (grid rows 0 to R, column C repeating
// column 0) stores the grid rows 1 to R - 1 as rings of C vertices, then the
// grid points (0, 0) and (R, 0) as its two poles: V = C (R - 1) + 2 vertices
// and I = 6 C (R - 1) indices a glyph. Glyph k owns the vertices k V to
// k V + V - 1 and the indices k I to k I + I - 1.
//
//   glyph_mesh::TGlyphArrays arrays;
//   arrays.Size(count, V, I);                      // EIntOverflow beyond 32 bits
//   glyph_mesh::WriteRingMesh(arrays, k, R, C, [&](r, j, TQvxPointRec& p, TQvxPointRec& n, TColor& c) {...});
//   glyph_mesh::DrawGlyphArrays(arrays, nullptr);  // or the buffers Fill made
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"

namespace qvx::glyph_mesh {

// Sign(cos w) |cos w|^m and Sign(sin w) |sin w|^m: a zero cosine or sine gives 0, x^0 is 1.
double SuperCos(double w, double m);
double SuperSin(double w, double m);

// A super-quadric grid of precision P: R = 1.5 P rounded (halves to even) rows, C = 3 P columns.
std::int32_t SuperQuadricRows(std::int32_t APrecision);
std::int32_t SuperQuadricColumns(std::int32_t APrecision);

// Vertices and indices of one glyph's ring mesh; EIntOverflow beyond 32 bits.
std::int32_t RingVertices(std::int32_t ARows, std::int32_t AColumns);
std::int32_t RingIndices(std::int32_t ARows, std::int32_t AColumns);
// A ring mesh needs two rows and two columns at the least; smaller grids are not written.
inline bool RingMeshPossible(std::int32_t ARows, std::int32_t AColumns) { return ARows >= 2 && AColumns >= 2; }

// The unit points of a super-quadric over two lists of angles, kept as four
// tables: the point of outer angle o and inner angle i is
// (SuperCos(o, a) SuperCos(i, b), SuperCos(o, a) SuperSin(i, b), SuperSin(o, a)).
class TSuperQuadricGrid {
public:
  // Outer angles AOuterFirst + k AOuterStep for k = 0 to AOuterCount - 1, the inner likewise.
  void Build(double AOuterFirst, double AOuterStep, std::int32_t AOuterCount, double AOuterExponent, double AInnerFirst,
             double AInnerStep, std::int32_t AInnerCount, double AInnerExponent);
  TQvxPointRec At(std::int32_t AOuter, std::int32_t AInner) const {
    const double c = FOuterCos[static_cast<std::size_t>(AOuter)];
    return {c * FInnerCos[static_cast<std::size_t>(AInner)], c * FInnerSin[static_cast<std::size_t>(AInner)],
            FOuterSin[static_cast<std::size_t>(AOuter)]};
  }

private:
  std::vector<double> FOuterCos, FOuterSin, FInnerCos, FInnerSin;
};

// The box of the glyphs: six faces of two triangles each, counter-clockwise
// seen from outside, face by face across axis 0 (x), 1 and 2, the negative
// side first; a corner is given by its signs along the three axes.
struct TBoxFace {
  std::int32_t Axis;
  std::int32_t Sign;
  std::int8_t Corners[6][3];
};
inline constexpr TBoxFace kBoxFaces[6] = {
    {0, -1, {{-1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, -1, -1}}},
    {0, 1, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, 1}}},
    {1, -1, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, 1}}},
    {1, 1, {{-1, 1, -1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}}},
    {2, -1, {{-1, -1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}}},
    {2, 1, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, 1, 1}}},
};

// The colour of a unit point by its dominant axis: AColor1 when |x| is larger
// than |y| and |z|, else AColor2 when |y| is larger than |z|, else AColor3.
inline TColor DominantAxisColor(const TQvxPointRec& U, TColor AColor1, TColor AColor2, TColor AColor3) {
  const double x = std::fabs(U.X), y = std::fabs(U.Y), z = std::fabs(U.Z);
  if (x > y && x > z) return AColor1;
  return y > z ? AColor2 : AColor3;
}

// The vertices (x, y, z floats), normals, colours (red, green, blue bytes) and
// triangle indices of all glyphs of a renderer; IndexCount 0 while not built.
struct TGlyphArrays {
  std::vector<float> Vectors;
  std::vector<float> Normals;
  std::vector<std::uint8_t> Colours;
  std::vector<std::uint32_t> Indices;
  std::int32_t IndexCount = 0;

  // Zero-filled room for ACount glyphs of AVertices vertices and AIndices indices;
  // the counts of floats and indices are checked in 32 bits (EIntOverflow), nothing is sized then.
  void Size(std::int32_t ACount, std::int32_t AVertices, std::int32_t AIndices);
  void Clear();
  // Frees the vertex and index data and keeps IndexCount (the data live on in buffer objects).
  void ReleaseData();
  void PutVertex(std::int32_t AVertex, const TQvxPointRec& P, const TQvxPointRec& N, TColor AColour);
};

// Writes glyph AGlyph's ring mesh: AVertex(r, j, position, normal, colour)
// gives the grid point of row r and column j (rows 1 to R - 1 with every
// column, then (0, 0) and (R, 0)); the indices follow the rings, then the fans
// of the first and of the second pole.
template <class Vertex>
void WriteRingMesh(TGlyphArrays& AArrays, std::int32_t AGlyph, std::int32_t ARows, std::int32_t AColumns,
                   Vertex&& AVertex) {
  const std::int32_t perGlyph = RingVertices(ARows, AColumns);
  const std::int32_t b = AGlyph * perGlyph;
  TQvxPointRec p, n;
  TColor colour = 0;
  for (std::int32_t r = 1; r < ARows; ++r)
    for (std::int32_t j = 0; j < AColumns; ++j) {
      AVertex(r, j, p, n, colour);
      AArrays.PutVertex(b + (r - 1) * AColumns + j, p, n, colour);
    }
  const std::int32_t pole1 = b + (ARows - 1) * AColumns, pole2 = pole1 + 1;
  AVertex(0, 0, p, n, colour);
  AArrays.PutVertex(pole1, p, n, colour);
  AVertex(ARows, 0, p, n, colour);
  AArrays.PutVertex(pole2, p, n, colour);
  std::uint32_t* out = AArrays.Indices.data() +
                       static_cast<std::size_t>(AGlyph) * static_cast<std::size_t>(RingIndices(ARows, AColumns));
  const auto put = [&out](std::int32_t A, std::int32_t B, std::int32_t C) {
    *out++ = static_cast<std::uint32_t>(A);
    *out++ = static_cast<std::uint32_t>(B);
    *out++ = static_cast<std::uint32_t>(C);
  };
  for (std::int32_t s = 1; s <= ARows - 2; ++s) {
    const std::int32_t A = b + (s - 1) * AColumns, B = b + s * AColumns;
    for (std::int32_t j = 0; j < AColumns; ++j) {
      const std::int32_t j1 = (j + 1) % AColumns;
      put(A + j, A + j1, B + j1);
      put(A + j, B + j1, B + j);
    }
  }
  for (std::int32_t j = 0; j < AColumns; ++j) put(pole1, b + (j + 1) % AColumns, b + j);
  const std::int32_t E = b + (ARows - 2) * AColumns;
  for (std::int32_t j = 0; j < AColumns; ++j) put(pole2, E + j, E + (j + 1) % AColumns);
}

// The four buffer objects of a renderer's glyph arrays (names 0 when none).
struct TGlyphBuffers {
  std::uint32_t Vertex = 0;
  std::uint32_t Normal = 0;
  std::uint32_t Colors = 0;
  std::uint32_t Index = 0;

  // Makes the four buffers from the arrays (static draw) when they are not made yet.
  void Fill(const TGlyphArrays& AArrays);
  void Delete();
};

// All built glyphs in one indexed draw, from client memory or, when ABuffers
// is given, from its buffers; the current colour red, the vertex, normal and
// colour arrays switched off again afterwards.
void DrawGlyphArrays(const TGlyphArrays& AArrays, const TGlyphBuffers* ABuffers);

}  // namespace qvx::glyph_mesh
