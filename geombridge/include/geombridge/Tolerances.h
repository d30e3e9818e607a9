#pragma once

// The tolerances GeomBridge works with, in one place. The exported default tolerances report the
// first four.

namespace qvx::tolerance {

// Lengths and distances at or below this are zero to the kernel (its confusion tolerance).
inline constexpr double Linear3D = 1e-7;
// The same in the parameter plane of a surface.
inline constexpr double Linear2D = Linear3D / 100.0;
// Angles at or below this are zero.
inline constexpr double Angular = 1e-12;
// The shortest length the creation functions accept; points closer than this coincide.
inline constexpr double MinPointDistance = 1e-5;
// The relative precision of the integration of lengths, areas and volumes (centres of mass).
inline constexpr double PropertiesPrecision = 1e-7;

}  // namespace qvx::tolerance

namespace qvx {

// What a query reports for a coordinate, parameter or distance it has no answer for (a null
// object, a point off the face).
inline constexpr double NoValue = 2e100;
// A coordinate or parameter of this magnitude or more has no value (NoValue is one).
inline constexpr double UndefinedMagnitude = 1e100;

}  // namespace qvx
