// A batch of single lines that share their colour, width, pen style and
// element side (the cluster borders of a 2D view): one record for what would
// otherwise be a record per line, its end points kept as x, y, z in single
// precision. It is drawn and picked as that many single lines: every line gets
// its own pick colour, and a pick hands out the line as a single-line record
// with the batch's properties.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"
#include "visualization/core/PlotRecLines.h"

namespace qvx {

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
  // Stores the line from P1 to P2; a full batch grows first.
  void AddLine(const TQvxPointRec& P1, const TQvxPointRec& P2);
  // No spare room beyond the lines.
  void FitToCount();
  std::int32_t Count() const { return FCount; }
  // x, y, z of both end points of each line; ERangeError for an empty batch.
  const float* GetVectorPointer() const { return FVectors.First(); }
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

  TPenStyle FLineStyle = TPenStyle::psSolid;
  std::int32_t FCount = 0;
  plot_rec_arrays::TPodArray<float> FVectors;
  // The corners of the box of the end points, when there is one.
  bool FHasBox = false;
  TQvxPointRec FLow, FHigh;
  std::unordered_map<std::int32_t, std::unique_ptr<TPlotRecLine>> FPicked;
};

}  // namespace qvx
