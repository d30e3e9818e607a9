// Complex numbers and the forward discrete Fourier transform of complex data of
// any length, which the Fourier spectra of curves use.
//
// FFT gives the unnormalised forward transform X[j] = sum_k x[k]·exp(-2πi·j·k/N)
// (no scaling by N). It runs on Eigen's FFT module (kissfft: radix 2, 3, 4 and 5
// passes and a general pass for other factors); a length whose largest prime
// factor is large is transformed through Bluestein's chirp-z convolution of
// power-of-two transforms instead, so that a prime length costs O(N log N) rather
// than O(N²). Nothing is cached between calls.
#pragma once

#include <cstdint>
#include <vector>

namespace qvx {

struct TComplex {
  double Re = 0.0;
  double Im = 0.0;

  constexpr TComplex() = default;
  // Also the implicit conversion of a real value: (value, 0).
  constexpr TComplex(double ARe, double AIm = 0.0) : Re(ARe), Im(AIm) {}
  static constexpr TComplex Create(double ARe, double AIm) { return TComplex(ARe, AIm); }

  // sqrt(Re² + Im²).
  double Magnitude() const;
  constexpr TComplex Conjugate() const { return TComplex(Re, -Im); }

  friend constexpr TComplex operator+(const TComplex& A, const TComplex& B) { return {A.Re + B.Re, A.Im + B.Im}; }
  friend constexpr TComplex operator-(const TComplex& A, const TComplex& B) { return {A.Re - B.Re, A.Im - B.Im}; }
  friend constexpr TComplex operator*(const TComplex& A, const TComplex& B) {
    return {A.Re * B.Re - A.Im * B.Im, A.Re * B.Im + A.Im * B.Re};
  }
  // Both parts compare equal (a NaN part is never equal).
  friend constexpr bool operator==(const TComplex& A, const TComplex& B) { return A.Re == B.Re && A.Im == B.Im; }
};

using TArrayComplex = std::vector<TComplex>;

// The forward transform of the first ALength elements of AData (0: all of them),
// AData extended with zeros when it is shorter. AData is not changed.
// ERangeError "FFT of empty data" when the length is 0, and for a negative length.
TArrayComplex FFT(const TArrayComplex& AData, std::int32_t ALength = 0);

}  // namespace qvx
