#include "features/curves/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

#include <unsupported/Eigen/FFT>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace fft_detail {

using TStdComplex = std::complex<double>;

// Above this prime factor kissfft's general pass (N·p operations for the factor p)
// costs more than the three power-of-two transforms of the chirp-z convolution.
constexpr std::int64_t BluesteinPrimeFactor = 100;
// Eigen's transforms count in int: the convolution length stays within this.
constexpr std::int64_t MaxConvolutionLength = std::int64_t{1} << 30;

std::int64_t LargestPrimeFactor(std::int64_t AValue) {
  std::int64_t largest = 1;
  for (std::int64_t p = 2; p * p <= AValue; ++p) {
    while (AValue % p == 0) {
      largest = p;
      AValue /= p;
    }
  }
  return AValue > 1 ? AValue : largest;
}

void DirectTransform(std::vector<TStdComplex>& AData) {
  std::vector<TStdComplex> result(AData.size());
  Eigen::FFT<double> fft;
  fft.fwd(result.data(), AData.data(), static_cast<Eigen::Index>(AData.size()));
  AData.swap(result);
}

// X[j] = w[j] · sum_k (x[k]·w[k]) · conj(w[j-k]) with the chirp w[k] = exp(-iπk²/N),
// the sum a cyclic convolution of length M >= 2N-1 done by power-of-two transforms.
void BluesteinTransform(std::vector<TStdComplex>& AData, std::int64_t AConvolutionLength) {
  const std::int64_t n = static_cast<std::int64_t>(AData.size());
  const std::int64_t m = AConvolutionLength;
  std::vector<TStdComplex> chirp(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    // k² modulo 2N keeps the angle within one turn, so it stays exact for large k.
    const auto square = static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(k);
    const auto reduced = static_cast<double>(square % static_cast<std::uint64_t>(2 * n));
    const double angle = std::numbers::pi * reduced / static_cast<double>(n);
    chirp[static_cast<std::size_t>(k)] = TStdComplex(std::cos(angle), -std::sin(angle));
  }
  std::vector<TStdComplex> a(static_cast<std::size_t>(m));
  std::vector<TStdComplex> b(static_cast<std::size_t>(m));
  for (std::int64_t k = 0; k < n; ++k) a[static_cast<std::size_t>(k)] = AData[k] * chirp[k];
  b[0] = std::conj(chirp[0]);
  for (std::int64_t k = 1; k < n; ++k) {
    b[static_cast<std::size_t>(k)] = std::conj(chirp[k]);
    b[static_cast<std::size_t>(m - k)] = std::conj(chirp[k]);
  }
  Eigen::FFT<double> fft;
  std::vector<TStdComplex> spectrumA(static_cast<std::size_t>(m));
  std::vector<TStdComplex> spectrumB(static_cast<std::size_t>(m));
  fft.fwd(spectrumA.data(), a.data(), m);
  fft.fwd(spectrumB.data(), b.data(), m);
  for (std::size_t i = 0; i < spectrumA.size(); ++i) spectrumA[i] *= spectrumB[i];
  fft.inv(a.data(), spectrumA.data(), m);  // scaled by 1/M
  for (std::int64_t j = 0; j < n; ++j) AData[j] = chirp[j] * a[static_cast<std::size_t>(j)];
}

std::int64_t ConvolutionLength(std::int64_t ALength) {
  std::int64_t m = 1;
  while (m < 2 * ALength - 1) m *= 2;
  return m;
}

}  // namespace fft_detail

double TComplex::Magnitude() const { return std::sqrt(Re * Re + Im * Im); }

TArrayComplex FFT(const TArrayComplex& AData, std::int32_t ALength) {
  using namespace fft_detail;
  if (ALength < 0) throw ERangeError(Format("FFT of a negative length: %d", {ALength}));
  const std::size_t n = ALength == 0 ? AData.size() : static_cast<std::size_t>(ALength);
  if (n == 0) throw ERangeError("FFT of empty data");
  if (n > static_cast<std::size_t>(INT32_MAX)) throw ERangeError("FFT of more than 2147483647 values");
  std::vector<TStdComplex> data(n);
  const std::size_t given = std::min(n, AData.size());
  for (std::size_t k = 0; k < given; ++k) data[k] = TStdComplex(AData[k].Re, AData[k].Im);
  if (n > 1) {
    const auto length = static_cast<std::int64_t>(n);
    const std::int64_t convolution = ConvolutionLength(length);
    if (LargestPrimeFactor(length) > BluesteinPrimeFactor && convolution <= MaxConvolutionLength)
      BluesteinTransform(data, convolution);
    else DirectTransform(data);
  }
  TArrayComplex result(n);
  for (std::size_t j = 0; j < n; ++j) result[j] = TComplex(data[j].real(), data[j].imag());
  return result;
}

}  // namespace qvx
