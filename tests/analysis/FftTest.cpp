// The forward transform against the direct O(N²) transform for every length up
// to 64 and for lengths with large prime factors (which take the chirp-z path),
// the small cases worked by hand, padding and cutting, and the complex value type.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "features/curves/Fft.h"
#include "runtime/Exceptions.h"
#include "tests/support/SpectraReferences.h"

namespace qvx {
namespace {

TArrayComplex RandomData(std::size_t ACount, unsigned ASeed) {
  std::mt19937 random(ASeed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  TArrayComplex data(ACount);
  for (TComplex& x : data) x = TComplex(value(random), value(random));
  return data;
}

double MaxError(const TArrayComplex& AActual, const TArrayComplex& AExpected) {
  double error = 0.0;
  for (std::size_t j = 0; j < AExpected.size(); ++j) error = std::max(error, (AActual[j] - AExpected[j]).Magnitude());
  return error;
}

void ExpectTransform(const TArrayComplex& AActual, const std::vector<TComplex>& AExpected, double ATolerance) {
  ASSERT_EQ(AActual.size(), AExpected.size());
  for (std::size_t j = 0; j < AExpected.size(); ++j) {
    EXPECT_NEAR(AActual[j].Re, AExpected[j].Re, ATolerance) << "X[" << j << "]";
    EXPECT_NEAR(AActual[j].Im, AExpected[j].Im, ATolerance) << "X[" << j << "]";
  }
}

TEST(Fft, EqualsTheDirectTransform) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= 64; ++n) lengths.push_back(n);
  // 97: kissfft's general pass; 1000 and 4096: its radix passes; 202, 3093 (3·1031)
  // and the prime 10,007: the chirp-z convolution.
  for (std::size_t n : {97, 202, 1000, 3093, 4096, 10007}) lengths.push_back(n);
  for (std::size_t n : lengths) {
    const TArrayComplex data = RandomData(n, static_cast<unsigned>(n));
    double sum = 0.0;
    for (const TComplex& x : data) sum += x.Magnitude();
    const double tolerance = 1e-12 * sum * std::log2(static_cast<double>(n));
    EXPECT_LE(MaxError(FFT(data), test::DirectDft(data)), tolerance) << "N = " << n;
  }
}

TEST(Fft, WorkedCases) {
  const TComplex one(1, 0);
  const TComplex zero(0, 0);
  // One value: the transform is the value itself.
  EXPECT_EQ(FFT({TComplex(2.5, -1.5)}), TArrayComplex({TComplex(2.5, -1.5)}));
  ExpectTransform(FFT({1, 0, 0, 0}), {one, one, one, one}, 1e-15);
  ExpectTransform(FFT({1, 1, 1, 1}), {4, zero, zero, zero}, 1e-15);
  // Eight values: X[0] is their sum; a unit impulse gives (1, 0) throughout.
  const TArrayComplex eight = {TComplex(1, 2), 3, TComplex(-4, 1), 0.5, 7, TComplex(0, -3), -2, 1};
  ExpectTransform({FFT(eight)[0]}, {TComplex(6.5, 0)}, 1e-14);
  ExpectTransform(FFT({1, 0, 0, 0, 0, 0, 0, 0}), std::vector<TComplex>(8, one), 1e-15);
  // One cycle of a cosine over 12 samples: 6 at the first and the last bin.
  TArrayComplex cosine(12);
  for (int k = 0; k < 12; ++k) cosine[k] = std::cos(2 * std::numbers::pi * k / 12);
  std::vector<TComplex> expected(12, zero);
  expected[1] = 6;
  expected[11] = 6;
  ExpectTransform(FFT(cosine), expected, 1e-14);
}

TEST(Fft, PadsWithZerosOrCutsToTheLength) {
  const TArrayComplex data = {TComplex(1, 1), 2, TComplex(0, -3), 4};
  const TArrayComplex saved = data;
  const TArrayComplex padded = {TComplex(1, 1), 2, TComplex(0, -3), 4, 0, 0};
  EXPECT_LE(MaxError(FFT(data, 6), test::DirectDft(padded)), 1e-14);
  EXPECT_LE(MaxError(FFT(data, 2), test::DirectDft({TComplex(1, 1), 2})), 1e-15);
  EXPECT_EQ(FFT(data, 2).size(), 2u);
  EXPECT_EQ(data, saved);
}

TEST(Fft, RefusesAnEmptyOrNegativeLength) {
  try {
    FFT({});
    FAIL() << "no exception";
  } catch (const ERangeError& error) {
    EXPECT_EQ(error.Message(), "FFT of empty data");
  }
  EXPECT_THROW(FFT({1, 2}, -1), ERangeError);
}

TEST(Fft, ComplexValues) {
  const TComplex a = TComplex::Create(3, -4);
  const TComplex b(0.5, 2);
  EXPECT_EQ(a * b, TComplex(3 * 0.5 + 4 * 2, 3 * 2 - 4 * 0.5));
  EXPECT_EQ(a + b, TComplex(3.5, -2));
  EXPECT_EQ(a - b, TComplex(2.5, -6));
  EXPECT_EQ(a.Conjugate(), TComplex(3, 4));
  EXPECT_EQ(a.Magnitude(), 5.0);
  const TComplex real = 2.0;
  EXPECT_EQ(real, TComplex(2, 0));
  const TComplex notANumber(std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_FALSE(notANumber == notANumber);
}

}  // namespace
}  // namespace qvx
