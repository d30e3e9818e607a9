// The project-wide quantities of a calculation step that curves can plot
// besides contour-type results (step number, time, reaction forces, the load
// multipliers, ...), and the physical quantity kind of each, which decides its
// unit and presentation like the kind of a contour type does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/QuantityTypeDataModel.h"
#include "runtime/Enum.h"

namespace qvx {

// The project-data kind of a curve axis; 0 means the axis shows a contour-type
// result. The ordinals are stored with curves and index the 27 project values of
// a step; those without a quantity are kept as placeholders.
// clang-format off
#define QVX_PROJECT_DATA_TYPE(X)                                                                                     \
  X(pdtContourResult) X(pdtStep) X(pdtTime) X(pdtDynamicTime) X(pdtUnused4) X(pdtForceX) X(pdtForceY) X(pdtForceZ)  \
  X(pdtUnused8) X(pdtUnused9) X(pdtUnused10) X(pdtSumMweight) X(pdtUnused12) X(pdtUnused13) X(pdtUnused14)          \
  X(pdtSumMarea) X(pdtSumMstage) X(pdtSumMsf) X(pdtUnused18) X(pdtMaxPorePressure) X(pdtUnused20) X(pdtUnused21)    \
  X(pdtUnused22) X(pdtUnused23) X(pdtUnused24) X(pdtCSP) X(pdtGlobalError)
// clang-format on
QVX_ENUM(TProjectDataType, std::uint8_t, QVX_PROJECT_DATA_TYPE)
#undef QVX_PROJECT_DATA_TYPE

inline constexpr std::size_t ProjectDataTypeCount = EnumCount<TProjectDataType>();
static_assert(ProjectDataTypeCount == 27);

using TProjectDataQuantityTypes = std::array<TQuantityType_DataModel, ProjectDataTypeCount>;

// The quantity kind of every project-data kind (constant; qtdmUndefined for the
// placeholders).
const TProjectDataQuantityTypes& ProjectDataQuantityTypes();
// The kind of one project-data kind; qtdmUndefined for an ordinal out of range
// (curves stored by another version may carry one).
TQuantityType_DataModel ProjectDataQuantityType(std::uint32_t AProjectDataType);

}  // namespace qvx
