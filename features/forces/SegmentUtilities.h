// Chains of straight segments: the point halfway along a chain and the segment
// that holds it (where the centre-line view draws a line's local axes).
#pragma once

#include <utility>

#include "core/ArrayTools.h"
#include "core/Optional.h"
#include "core/QvxPoint.h"

namespace qvx {

struct TSegment {
  TQvxPointRec Start;
  TQvxPointRec Finish;

  static TSegment Create(const TQvxPointRec& AStart, const TQvxPointRec& AFinish) { return {AStart, AFinish}; }
};

// The position halfway along the chain and the index of the segment holding it;
// empty for no segments; the start of segment 0 when every segment has length 0.
TOptional<std::pair<TQvxPointRec, int>> FindMedianLocation(const TArray2<TSegment>& ASegments);

}  // namespace qvx
