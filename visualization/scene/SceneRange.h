// A running legend range of a scene builder: the smallest and largest value
// met, with the mesh point and element where each lies. A value strictly beyond
// an extreme replaces it, so of equal extremes the first met keeps its place,
// also when the ranges of blocks of elements are merged in element order.
#pragma once

#include <cstdint>

namespace qvx::scene_range {

// Where a search starts: no value yet.
inline constexpr double kEmptyMinimum = 1e100;
inline constexpr double kEmptyMaximum = -1e100;

struct TRange {
  double Min = kEmptyMinimum;
  double Max = kEmptyMaximum;
  std::int32_t MinID = -1;
  std::int32_t MaxID = -1;
  std::int32_t MinElement = -1;
  std::int32_t MaxElement = -1;

  void Take(double AValue, std::int32_t AID, std::int32_t AElement) {
    if (AValue > Max) {
      Max = AValue;
      MaxID = AID;
      MaxElement = AElement;
    }
    if (AValue < Min) {
      Min = AValue;
      MinID = AID;
      MinElement = AElement;
    }
  }
  // Takes the extremes of a range met later.
  void Merge(const TRange& ALater) {
    if (ALater.Max > Max) {
      Max = ALater.Max;
      MaxID = ALater.MaxID;
      MaxElement = ALater.MaxElement;
    }
    if (ALater.Min < Min) {
      Min = ALater.Min;
      MinID = ALater.MinID;
      MinElement = ALater.MinElement;
    }
  }
};

}  // namespace qvx::scene_range
