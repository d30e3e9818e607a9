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
// Curves are discretised and sampled within this distance of the curve...
inline constexpr double CurveDeflection = 0.01;
// ...or within this share of the curve's extent, when that is larger: a curve of continental size
// would otherwise need an unbounded number of points (a circle of radius R about pi * sqrt(2 R / d)).
inline constexpr double RelativeCurveDeflection = 1e-6;

}  // namespace qvx::tolerance

namespace qvx {

// What a query reports for a coordinate, parameter or distance it has no answer for (a null
// object, a point off the face).
inline constexpr double NoValue = 2e100;
// A coordinate or parameter of this magnitude or more has no value (NoValue is one).
inline constexpr double UndefinedMagnitude = 1e100;

}  // namespace qvx
