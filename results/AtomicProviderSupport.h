// What the atomic providers share: the model flags of a request, reads of the
// result buffers that answer MissingValue for a place beyond a buffer (a step whose
// groups were loaded for fewer places) instead of reading outside it, and the
// contour-type sets with which a slot tells its own requests from others'.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "core/QvxPoint.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/ResultData.h"
#include "project/GlobalDataModelDefinitions.h"
#include "results/DataProvider.h"
#include "runtime/Exceptions.h"

namespace qvx::atomic_providers {

inline constexpr double MissingValue = std::numeric_limits<double>::quiet_NaN();
inline TQvxPointRec MissingVector() { return {MissingValue, MissingValue, MissingValue}; }

// The contour types a slot answers, one bit each.
using TOwnContourTypes = TContourTypeSet;

inline bool Is3D(const TResultData& AResultData) {
  const TGenInfo* genInfo = AResultData.GenInfo();
  return genInfo && genInfo->Is3D();
}

inline bool UpdatedMesh(const TResultData& AResultData) {
  const TCalcInfo* calcInfo = AResultData.CalcInfo();
  return calcInfo && calcInfo->UpdatedMesh();
}

// The reached total time of the step, 0 without calculation information.
inline double ReachedSumMTime(const TResultData& AResultData) {
  const TCalcInfo* calcInfo = AResultData.CalcInfo();
  return calcInfo && calcInfo->Reached() ? calcInfo->Reached()->SumMTime() : 0.0;
}

inline double ReachedSumMSf(const TResultData& AResultData) {
  const TCalcInfo* calcInfo = AResultData.CalcInfo();
  return calcInfo && calcInfo->Reached() ? calcInfo->Reached()->SumMSf() : 0.0;
}

// ARead's answer, or AMissing when it would leave its buffer.
template <class T, class F>
T ReadInBuffer(F ARead, const T& AMissing) {
  try {
    return ARead();
  } catch (const ERangeError&) {
    return AMissing;
  }
}

// The position of a node or an element's own position in coordinates as shown:
// the updated coordinate on an updated mesh.
template <class TPlace>
TQvxPointRec PositionOf(const TPlace& APlace, bool AUpdatedMesh) {
  return AUpdatedMesh ? APlace.UpdatedCoord() : APlace.Coord();
}

}  // namespace qvx::atomic_providers
