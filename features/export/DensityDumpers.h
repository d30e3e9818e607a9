// Two developer dumps of one scalar result of a 3D model, sampled on a regular
// grid over the model's bounding box, one byte per point (0 for the smallest,
// 255 for the largest value of the result), for ray tracers and volume tools:
// - TDF3Dumper: the longest side of the box cut into 64 steps, the points at
//   whole multiples of the step, behind the ray tracer's df3 header (three
//   16-bit big-endian sizes, X first); Z varies fastest, then Y, then X.
// - TRawDumper: 256 × 256 × 256 points from corner to corner, no header; the
//   byte of point (i, j, k) at offset (i × 256 + j) × 256 + k.
// Points outside every soil element give 0. The slabs of one x index are
// sampled in parallel, the file written whole at the end.
//
//   TRawDumper(model).Execute("/data/box.raw", TContourType::ctUtot);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TResultFilter;
class TSoilElem;

// What both dumps share: the value range over the model and the node values of every soil element.
class TDensitySampler {
public:
  explicit TDensitySampler(TDataModel& ADataModel);
  ~TDensitySampler();

  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }

protected:
  // The range over the active, unfiltered elements that show the result, and the node values of every
  // element (undefined ones as NaN).
  void Prepare(TContourType AContourType);
  // The interpolated value at a point of an element (undefined nodes left out); 0 when the point's local
  // coordinates cannot be found.
  double InterpolateAt(const TQvxPointRec& APoint, const TSoilElem& AElement) const;
  // The element holding the point (undeformed mesh), null outside; safe to call from several threads once
  // Prepare ran.
  const TSoilElem* ElementAt(const TQvxPointRec& APoint) const;
  void WriteFile(const std::string& AFilename, const std::vector<unsigned char>& ABytes) const;

  TDataModel& FDataModel;
  std::unique_ptr<TResultFilter> FResultFilter;
  TContourType FContourType = TContourType::ctUtot;
  double FMinValue = 1e100;
  double FMaxValue = -1e100;

private:
  // Where each element's node values start, by its number (elements numbered as their list places).
  std::vector<std::size_t> FFirstValue;
  std::unordered_map<const TSoilElem*, std::size_t> FFirstValueOfOthers;
  std::vector<double> FNodeValues;
};

class TDF3Dumper : public TDensitySampler {
public:
  using TDensitySampler::TDensitySampler;
  // Range, step and file (replaced); ERangeError for a grid no df3 header holds (a box without extent).
  void Execute(const std::string& AFilename, TContourType AContourType);
  const TQvxPointRec& ResultGridStep() const { return FResultGridStep; }
  // The first index and the number of points along each axis.
  const std::int32_t* FirstIndex() const { return FFirst; }
  const std::int32_t* Sizes() const { return FSizes; }

  // The byte of a value in the range: trunc(255 t) with t clamped to [0, 1]; 0 for an empty or flat range.
  static unsigned char ByteOf(double AValue, double AMin, double AMax);

private:
  void DetermineGridStep();

  TQvxPointRec FResultGridStep;
  std::int32_t FFirst[3] = {0, 0, 0};
  std::int32_t FSizes[3] = {0, 0, 0};
};

class TRawDumper : public TDensitySampler {
public:
  static constexpr std::int32_t kSize = 256;
  using TDensitySampler::TDensitySampler;
  // Range and file of 16,777,216 bytes (replaced).
  void Execute(const std::string& AFilename, TContourType AContourType);
  // The byte of a value: 0 when t > 0.9999, t < 0, or the range is empty or flat; else trunc(255 t).
  static unsigned char ByteOf(double AValue, double AMin, double AMax);
};

}  // namespace qvx
