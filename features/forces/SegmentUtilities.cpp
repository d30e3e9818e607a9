/*
 * Finds the halfway point of a chain from the running sum of its segment lengths.
 */
#include "features/forces/SegmentUtilities.h"

namespace qvx {

TOptional<std::pair<TQvxPointRec, int>> FindMedianLocation(const TArray2<TSegment>& ASegments) {
  if (ASegments.Length() == 0) return TEmpty{};
  const TArray2<double> lengths =
      ASegments.Map([](const TSegment& ASegment) { return TQvxPointRec::Distance(ASegment.Start, ASegment.Finish); });
  const TArray2<double> cumulative = lengths.InclusiveScan([](double ALeft, double ARight) { return ALeft + ARight; });
  const double half = cumulative.Back().GetValue() / 2;
  // The first running sum above half. Lengths 1 and 3 give sums 1 and 4 and half 2, so index 1,
  // with t = (2 - 1) / (4 - 1) = 1/3. The strict comparison also passes over zero-length segments,
  // which keeps the divisor above zero.
  const TOptional<int> k = cumulative.UpperBoundIndex(half);
  if (!k.HasValue()) return std::pair<TQvxPointRec, int>(ASegments[0].Start, 0);
  const int index = k.GetValue();
  const double before = cumulative[index] - lengths[index];
  const double t = (half - before) / (cumulative[index] - before);
  const TSegment& segment = ASegments[index];
  return std::pair<TQvxPointRec, int>(segment.Start + t * (segment.Finish - segment.Start), index);
}

}  // namespace qvx
