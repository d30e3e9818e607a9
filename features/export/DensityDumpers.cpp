/*
 * Samples one scalar result of the soil elements on a regular grid and writes one byte per point,
 * in two formats. Both Execute methods start with Prepare, which gathers the value range and the
 * node values of every element and warms up the point search. Then each grid point goes through
 * ElementAt, InterpolateAt and the dumper's own ByteOf into a buffer that WriteFile stores in one
 * go. After Prepare the shared state is only read, and each parallel step writes its own slab of
 * the buffer, so the loops need no lock.
 */
#include "features/export/DensityDumpers.h"

#include <oneapi/tbb/parallel_for.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "core/Box.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"

namespace qvx {

TDensitySampler::TDensitySampler(TDataModel& ADataModel)
    : FDataModel(ADataModel), FResultFilter(std::make_unique<TResultFilter>(&ADataModel)) {}

// Defined here because the header only forward-declares TResultFilter, and the unique_ptr needs
// the complete type to delete it.
TDensitySampler::~TDensitySampler() = default;

// Rebuilds the range and the node values from scratch, so a dumper can run again with another
// result. If no value counts, the minimum stays at 1e100 and the maximum at -1e100, and the test
// FMaxValue > FMinValue in both Execute methods then skips the sampling.
void TDensitySampler::Prepare(TContourType AContourType) {
  FContourType = AContourType;
  FMinValue = 1e100;
  FMaxValue = -1e100;
  // One entry more than there are elements, because the numbers start at 1; SIZE_MAX marks a
  // number without values.
  FFirstValue.assign(static_cast<std::size_t>(FDataModel.SoilElementList().Count()) + 1, SIZE_MAX);
  FFirstValueOfOthers.clear();
  FNodeValues.clear();
  std::int32_t place = 0;
  for (TSoilElem* element : FDataModel.SoilElementList()) {
    ++place;
    // Decides only whether the element widens the range. Its values are stored in any case, so
    // that InterpolateAt finds them for whichever element the point search returns.
    const bool counts =
        !element->IsFiltered() && element->IsActive() && !FResultFilter->IsResultFiltered(AContourType, *element);
    // The start is noted before the element's nodes are appended: with 10-node elements numbered
    // in list order, element 3 starts at 20. An element whose number is not its place in the list
    // goes into the map by its address.
    if (element->GlobalID().AsOneBasedIndex() == place)
      FFirstValue[static_cast<std::size_t>(place)] = FNodeValues.size();
    else FFirstValueOfOthers.emplace(element, FNodeValues.size());
    for (std::int32_t n = 0; n < element->NodeCount(); ++n) {
      bool hidden = false;
      double value = FDataModel.GetSoilNodeContourTypeData(AContourType, element, element->Node(n), nullptr, 0, 0.0,
                                                           true, &hidden);
      // Hidden, infinite and undefined values all become NaN, the single mark that InterpolateAt
      // skips. The slot is still filled, which keeps node n at offset n.
      if (hidden || !std::isfinite(value)) value = std::numeric_limits<double>::quiet_NaN();
      FNodeValues.push_back(value);
      if (!counts || std::isnan(value)) continue;
      if (value > FMaxValue) FMaxValue = value;
      if (value < FMinValue) FMinValue = value;
    }
  }
  // The point search fills its cells on the first query: do that here, before the threads ask.
  const TBox& bounds = FDataModel.GeometryBounds();
  if (!bounds.IsEmpty()) {
    TSoilElem* found = nullptr;
    FDataModel.FindSoilElementAt(TQvxPointRec::Average(bounds.Min().AsQvxPointRec(), bounds.Max().AsQvxPointRec()),
                                 found, {}, false);
  }
}

// Finds the point's local coordinates in the element and sums its node values weighted by the
// shape functions there.
double TDensitySampler::InterpolateAt(const TQvxPointRec& APoint, const TSoilElem& AElement) const {
  double xi = 0, eta = 0, zeta = 0;
  if (!AElement.GetPointFactors(APoint, xi, eta, zeta, false, false)) return 0.0;
  const auto id = static_cast<std::size_t>(AElement.GlobalID().AsOneBasedIndex());
  // A number outside the table is treated like one without an entry, and the map is asked next.
  std::size_t first = id < FFirstValue.size() ? FFirstValue[id] : SIZE_MAX;
  if (first == SIZE_MAX) {
    const auto other = FFirstValueOfOthers.find(&AElement);
    if (other == FFirstValueOfOthers.end()) return 0.0;
    first = other->second;
  }
  const TShapeArray shape = AElement.GetShapeArray(xi, eta, zeta);
  double value = 0.0;
  for (std::int32_t n = 0; n < AElement.NodeCount() && n < static_cast<std::int32_t>(shape.size()); ++n) {
    const double nodeValue = FNodeValues[first + static_cast<std::size_t>(n)];
    // A NaN node adds nothing, as adding it would turn the whole sum into NaN; the weights of the
    // other nodes stay as they are.
    if (!std::isnan(nodeValue)) value += shape[static_cast<std::size_t>(n)] * nodeValue;
  }
  return value;
}

const TSoilElem* TDensitySampler::ElementAt(const TQvxPointRec& APoint) const {
  TSoilElem* found = nullptr;
  FDataModel.FindSoilElementAt(APoint, found, {}, false);
  return found;
}

void TDensitySampler::WriteFile(const std::string& AFilename, const std::vector<unsigned char>& ABytes) const {
  std::ofstream out(AFilename, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + AFilename + "\"");
  out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
  if (!out) throw EInOutError("Cannot write file \"" + AFilename + "\"");
}

// --- the df3 grid ---------------------------------------------------------------------------------------

unsigned char TDF3Dumper::ByteOf(double AValue, double AMin, double AMax) {
  // Written as a negated comparison so that a NaN bound also gives 0.
  if (!(AMax > AMin)) return 0;
  const double t = (AValue - AMin) / (AMax - AMin);
  // A NaN value ends here too. The upper clamp below matters because an interpolated value can
  // exceed the largest node value, and converting more than 255 to a byte is undefined. In a range
  // of 0 to 10 the value 5 gives 127 and 12 gives 255.
  if (!(t > 0)) return 0;
  return static_cast<unsigned char>(std::trunc(255.0 * std::min(t, 1.0)));
}

// One step serves all three axes, so the cells are cubes: a box of 32 × 16 × 8 gives 0.5. An empty
// box gives 0, which Execute refuses.
void TDF3Dumper::DetermineGridStep() {
  const TBox& bounds = FDataModel.GeometryBounds();
  double s = 0;
  if (!bounds.IsEmpty()) {
    const TQvxPointRec low = bounds.Min().AsQvxPointRec(), high = bounds.Max().AsQvxPointRec();
    s = std::max({high.X - low.X, high.Y - low.Y, high.Z - low.Z}) / 64.0;
  }
  FResultGridStep = {s, s, s};
}

void TDF3Dumper::Execute(const std::string& AFilename, TContourType AContourType) {
  Prepare(AContourType);
  DetermineGridStep();
  const double s = FResultGridStep.X;
  if (!(s > 0) || !std::isfinite(s)) throw ERangeError("The model has no extent to sample");
  const TBox& bounds = FDataModel.GeometryBounds();
  const TQvxPointRec low = bounds.Min().AsQvxPointRec(), high = bounds.Max().AsQvxPointRec();
  const double lows[3] = {low.X, low.Y, low.Z}, highs[3] = {high.X, high.Y, high.Z};
  // Turns the box into whole multiples of the step. With a step of 0.5, a side from 0 to 32 has
  // first index 0 and 65 points, a side from 0 to 16 has 33.
  for (int axis = 0; axis < 3; ++axis) {
    const double first = std::trunc(lows[axis] / s), last = std::trunc(highs[axis] / s);
    constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
    // Checked before the casts, because converting a double outside the 32-bit range is undefined;
    // NaN fails the comparison as well. A box of size 1 at coordinate 1e12 ends here, its index
    // being 6.4e13. The limit of 65535 is what a 16-bit header field can hold.
    if (!(std::fabs(first) <= kIntMax && std::fabs(last) <= kIntMax) || last - first + 1 > 65535)
      throw ERangeError("Range check error");
    FFirst[axis] = static_cast<std::int32_t>(first);
    FSizes[axis] = static_cast<std::int32_t>(last - first + 1);
  }
  const std::size_t nx = static_cast<std::size_t>(FSizes[0]), ny = static_cast<std::size_t>(FSizes[1]),
                    nz = static_cast<std::size_t>(FSizes[2]);
  std::vector<unsigned char> bytes(6 + nx * ny * nz, 0);
  for (int axis = 0; axis < 3; ++axis) {
    // High byte first: 300 points are stored as 1 and 44.
    bytes[2 * axis] = static_cast<unsigned char>(FSizes[axis] >> 8);
    bytes[2 * axis + 1] = static_cast<unsigned char>(FSizes[axis] & 0xFF);
  }
  // Without a range of values every sample's byte is 0: nothing to sample.
  if (FMaxValue > FMinValue)
    tbb::parallel_for(std::size_t{0}, nx, [&](std::size_t i) {
      // The slab of index i starts after the 6 header bytes and holds ny × nz samples, so no two
      // steps touch the same byte.
      unsigned char* slab = bytes.data() + 6 + i * ny * nz;
      const double x = (FFirst[0] + static_cast<double>(i)) * s;
      for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t k = 0; k < nz; ++k) {
          const TQvxPointRec point{x, (FFirst[1] + static_cast<double>(j)) * s,
                                   (FFirst[2] + static_cast<double>(k)) * s};
          if (const TSoilElem* element = ElementAt(point))
            slab[j * nz + k] = ByteOf(InterpolateAt(point, *element), FMinValue, FMaxValue);
        }
    });
  WriteFile(AFilename, bytes);
}

// --- the raw cube ---------------------------------------------------------------------------------------

unsigned char TRawDumper::ByteOf(double AValue, double AMin, double AMax) {
  if (!(AMax > AMin)) return 0;
  const double t = (AValue - AMin) / (AMax - AMin);
  // The negated test also sends NaN to 0.
  if (!(t >= 0) || t > 0.9999) return 0;
  return static_cast<unsigned char>(std::trunc(t * 255.0));
}

void TRawDumper::Execute(const std::string& AFilename, TContourType AContourType) {
  Prepare(AContourType);
  constexpr std::size_t n = kSize;
  std::vector<unsigned char> bytes(n * n * n, 0);
  const TBox& bounds = FDataModel.GeometryBounds();
  // Without a range of values every sample's byte is 0: nothing to sample.
  if (!bounds.IsEmpty() && FMaxValue > FMinValue) {
    const TQvxPointRec low = bounds.Min().AsQvxPointRec(), high = bounds.Max().AsQvxPointRec();
    // Dividing by 255, not 256, puts index 0 on the low corner and index 255 on the high one. Each
    // axis is scaled by its own length, so the cells need not be cubes.
    const auto along = [](double ALow, double AHigh, std::size_t AIndex) {
      return ALow + static_cast<double>(AIndex) / 255.0 * (AHigh - ALow);
    };
    tbb::parallel_for(std::size_t{0}, n, [&](std::size_t i) {
      unsigned char* slab = bytes.data() + i * n * n;
      const double x = along(low.X, high.X, i);
      for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < n; ++k) {
          const TQvxPointRec point{x, along(low.Y, high.Y, j), along(low.Z, high.Z, k)};
          if (const TSoilElem* element = ElementAt(point))
            slab[j * n + k] = ByteOf(InterpolateAt(point, *element), FMinValue, FMaxValue);
        }
    });
  }
  WriteFile(AFilename, bytes);
}

}  // namespace qvx
