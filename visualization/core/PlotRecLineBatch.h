// A batch of single lines that share their colour, width, pen style and
// element side (the cluster borders of a 2D view): one record for what would
// otherwise be a record per line, its end points kept as x, y, z in single
// precision. It is drawn and picked as that many single lines: every line gets
// its own pick colour, and a pick hands out the line as a single-line record
// with the batch's properties.
//
// Lines that all end exactly at vertices other batches keep (the cluster
// borders at the corners of the elements' shading or outlines) can keep two
// vertex numbers each in place of their ends and draw from those vertices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"
#include "visualization/core/PlotRecLines.h"

namespace qvx {

namespace shared_vertices {
struct TVertexStore;
class TPlaceTable;
}  // namespace shared_vertices

class TPlotRecLineBatch : public TModelPlotRec {
public:
  // Alpha of every end point of a transparent batch.
  static constexpr std::uint8_t kTransparentAlpha = 204;

  // The colour resolved to RGB, as single lines keep it; no lines.
  TPlotRecLineBatch(TColor AColor, TPenStyle AStyle, double ALineWidth, T3DElemSide* AElemSide);
  std::string ClassName() const override { return "TPlotRecLineBatch"; }
  // Exactly when LineWidth is 0, as for a single line.
  bool IsLinear() const override { return LineWidth() == 0; }
  // One pick colour per line (one for an empty batch).
  int GetNrSubItems() const override { return Count() > 1 ? Count() : 1; }
  // Line AIndex as a single-line record, made at its first pick and kept with
  // the batch; ERangeError outside the lines.
  TPlotRec* GetSubItem(int AIndex) override;

  TPenStyle LineStyle() const { return FLineStyle; }
  // Stores the line from P1 to P2; a full batch grows first (and keeps its
  // ends again when it indexed vertices).
  void AddLine(const TQvxPointRec& P1, const TQvxPointRec& P2);
  // No spare room beyond the lines.
  void FitToCount();
  std::int32_t Count() const { return FCount; }
  // When every end lies exactly (x, y, z as kept) at one of the vertices
  // APlaces finds in AStore, the lines keep those vertices' numbers instead of
  // their ends and draw from AStore; answers whether they do. Else, and for
  // an empty batch, nothing changes.
  bool IndexVertices(std::shared_ptr<const shared_vertices::TVertexStore> AStore,
                     const shared_vertices::TPlaceTable& APlaces);
  bool IsIndexed() const { return FStore != nullptr; }
  // x, y, z of both end points of each line, kept unless indexed; ERangeError
  // for an empty batch and an indexed one.
  const float* GetVectorPointer() const { return FVectors.First(); }
  // Indexed: x, y, z of the vertices and the two vertex numbers of each line;
  // ERangeError unless indexed.
  const float* GetVertexPointer() const;
  const std::uint32_t* GetIndexPointer() const { return FIndices.First(); }
  // x, y, z of both end points of each line, in order (what GetVectorPointer
  // points at when not indexed).
  void FillEnds(std::vector<float>& AValues) const;
  // The stored end points of line AIndex (single precision); ERangeError outside the lines.
  TQvxPointRec StartPoint(std::int32_t AIndex) const { return PointAt(AIndex, 0); }
  TQvxPointRec EndPoint(std::int32_t AIndex) const { return PointAt(AIndex, 1); }

protected:
  // The end points as given (double precision), those a box leaves out
  // (not a finite number, or too far out to square) left out, as for single lines.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  TQvxPointRec PointAt(std::int32_t AIndex, std::int32_t AEnd) const;
  void Include(const TQvxPointRec& APoint);

  // Back to ends of its own.
  void KeepEnds();

  TPenStyle FLineStyle = TPenStyle::psSolid;
  std::int32_t FCount = 0;
  plot_rec_arrays::TPodArray<float> FVectors;
  // Indexed: the vertices and each line's two vertex numbers.
  std::shared_ptr<const shared_vertices::TVertexStore> FStore;
  plot_rec_arrays::TPodArray<std::uint32_t> FIndices;
  // The corners of the box of the end points, when there is one.
  bool FHasBox = false;
  TQvxPointRec FLow, FHigh;
  std::unordered_map<std::int32_t, std::unique_ptr<TPlotRecLine>> FPicked;
};

}  // namespace qvx
