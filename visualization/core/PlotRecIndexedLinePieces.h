// A batch of line pieces whose ends index one array of vertices: pieces that
// meet at one place in one colour share the vertex there, as the outlines of
// a mesh meet at its nodes. Each vertex is x, y, z in single precision; each
// piece two 32-bit vertex numbers, with its colour and element side kept as
// line pieces keep them (one pair while all share it). It draws the pixels of
// the line pieces it is made from and, as they, is never picked.
//
// Pieces drawn on a batch of triangles (the outlines of the elements the
// triangles fill) index the triangles' vertices: an end drawn exactly at a
// corner takes the corner's vertex, the others get vertices of their own,
// kept after the triangles' in the same array.
//
// Parts made side by side (each from the pieces of one block of elements)
// are joined in order: Extend makes room for a part, CopyFrom writes it, the
// copies of several parts running side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"

namespace qvx {

class TPlotRecLinePieces;
class TPlotRecIndexedTris;

namespace shared_vertices {
struct TVertexStore;
}

class TPlotRecIndexedLinePieces : public TModelPlotRec {
public:
  // Alpha of every end of a transparent batch drawn from arrays (as line pieces).
  static constexpr std::uint8_t kTransparentAlpha = 204;

  // Line width 0, no pieces.
  TPlotRecIndexedLinePieces();
  std::string ClassName() const override { return "TPlotRecIndexedLinePieces"; }

  // From here on the pieces index the vertices of ATriangles, their own kept
  // after them; only before the first piece (EInvalidOperation after). The
  // triangles take no more vertices once the pieces have some.
  void DrawOn(const TPlotRecIndexedTris& ATriangles);
  // Appends the Count pieces of ASource as it stores them (ends, colours,
  // sides): drawn on triangles, an end exactly at a corner takes a vertex of
  // that place which no piece of another colour ends at; any other end takes
  // a vertex of its own at its place and colour, made when there is none yet.
  void AddPieces(const TPlotRecLinePieces& ASource);
  // Room for APart's pieces and own vertices after those there: answers
  // where the part's first piece and first own vertex (counted among the own
  // ones) go. Drawn on triangles, the triangles take in their parts first; a
  // part drawn on triangles needs a batch drawn on triangles (EInvalidOperation).
  std::pair<std::int32_t, std::int32_t> Extend(const TPlotRecIndexedLinePieces& APart);
  // Writes APart into the room Extend made for it at AFirstPiece and
  // AFirstVertex, the vertices of the triangles it is drawn on numbered from
  // ATrianglesFirstVertex (where their part went); ERangeError beyond the counts.
  void CopyFrom(const TPlotRecIndexedLinePieces& APart, std::int32_t AFirstPiece, std::int32_t AFirstVertex,
                std::int32_t ATrianglesFirstVertex = 0);
  // Room for AVertices own vertices and APieces pieces in all (never less than there is).
  void Reserve(std::int32_t AVertices, std::int32_t APieces);
  // No spare room beyond the pieces and vertices.
  void FitToCount();

  std::int32_t Count() const { return FCount; }
  // The vertices the pieces index (those of the triangles drawn on, then their own).
  std::int32_t VertexCount() const;
  // The vertices of the pieces' own.
  std::int32_t OwnVertexCount() const;
  // x, y, z of each vertex; ERangeError when there is none.
  const float* GetVertexPointer() const;
  // The two vertex numbers of each piece; ERangeError when there is none.
  const std::uint32_t* GetIndexPointer() const { return FIndices.First(); }
  // The ends of piece AIndex as stored; ERangeError outside the pieces.
  std::pair<TQvxPointRec, TQvxPointRec> PieceAt(std::int32_t AIndex) const;
  // The colour and side of piece AIndex; ERangeError outside the pieces.
  TColor GetColorAt(std::int32_t AIndex) const;
  T3DElemSide* GetElementSide(std::int32_t AIndex) const;
  // RGBA per vertex (each in the colour of the pieces that end there) with the given alpha.
  void FillVertexColours(std::vector<std::uint8_t>& ABytes, std::uint8_t AAlpha) const;

protected:
  // Every end; nothing for an empty batch.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec VertexAt(std::uint32_t AVertex) const;
  // AVertices own vertices and APieces pieces in all, those there kept.
  void Resize(std::int32_t AVertices, std::int32_t APieces);
  // From one colour and side for all to one per piece.
  void Diversify();

  // The triangles' vertices (none unless drawn on some), then the own ones.
  std::shared_ptr<shared_vertices::TVertexStore> FStore;
  bool FDrawnOn = false;
  plot_rec_arrays::TPodArray<std::uint32_t> FIndices;
  std::int32_t FCount = 0;
  // One colour and side for all pieces while they share them, else one per piece.
  bool FPerPiece = false;
  TColor FColor = 0;
  T3DElemSide* FSide = nullptr;
  plot_rec_arrays::TPodArray<TColor> FColors;
  plot_rec_arrays::TPodArray<T3DElemSide*> FSides;
};

}  // namespace qvx
