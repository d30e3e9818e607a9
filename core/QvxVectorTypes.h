// The fixed-size vector and matrix types of the whole program, plane keys and
// the interval overlap used by the triangle intersection.
#pragma once

#include <array>
#include <cstdint>

namespace qvx {

// Vectors are indexed 0, 1, 2 (, 3) = X, Y, Z (, W); matrices row by row, M[row][column].
using TVector2d = std::array<double, 2>;
using TVector3d = std::array<double, 3>;
using TVector4d = std::array<double, 4>;
using TMatrix3d = std::array<TVector3d, 3>;
using TMatrix4d = std::array<TVector4d, 4>;

// True when every component pair differs by at most Epsilon (the larger minus the smaller).
bool SameVector4d(const TVector4d& A, const TVector4d& B, double Epsilon);

// Hash of a plane: each component truncated toward zero to a whole multiple of
// Epsilon, then the lookup3 hash chained over the four components. Two planes that
// are the same by SameVector4d but lie on both sides of a multiple of Epsilon hash
// differently, so this hash alone cannot key a dictionary whose keys compare with a
// tolerance: TPlaneDictionary (ToleranceDictionary.h) finds such keys.
std::int32_t Vector4dHash(const TVector4d& A, double Epsilon);

// Overlap of [A0, A1] and [B0, B1] (each start <= end): 0 when apart; 2 when they
// overlap, with AStart..AEnd the common part; 1 when they only touch, with AStart
// the common end and AEnd untouched.
int IntersectIntervals(double A0, double A1, double B0, double B1, double& AStart, double& AEnd);

namespace vector_types_detail {
// c truncated toward zero to a whole multiple of Epsilon, through a 64-bit integer;
// +0 for a zero result, so that -0.3·Epsilon and 0.3·Epsilon give the same bytes.
// Values whose quotient does not fit a 64-bit integer (or NaN, or Epsilon <= 0)
// are kept as they are.
double TruncToMultipleForHash(double c, double Epsilon);
}  // namespace vector_types_detail

}  // namespace qvx
