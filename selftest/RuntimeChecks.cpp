/*
 * Checks number formatting, message parameter widths, pair hashing and the contour table, and
 * fills and empties the registry that the runner walks. The checks report a mismatch by throwing,
 * so a test method that returns has passed. initializeSelfTests() adds to whatever root is current
 * and finalizeSelfTests() replaces that root, so a run of these suites belongs between the two
 * calls.
 */
#include "selftest/RuntimeChecks.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/datamodel/ResultGroups.h"
#include "runtime/CheckedMath.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "selftest/GeometrySuites.h"

namespace qvx {

void TestKnownMarlinBugs::TestFormat() {
  const double value = 1.2345678901234567;
  const std::string text = Format("%.19g", {value}, InvariantFormatSettings());
  for (std::size_t i = 0; i < text.size(); ++i)
    Check(text[i] != '\0', "Should not have zero character at position " + std::to_string(i + 1));
  CheckEquals(value, StrToFloat(text, InvariantFormatSettings()), 1e-14, "Incorrect value after reconversion");
}

void TestKnownMarlinBugs::TestIncorrectWParamDefinition() {
  const TLParam signedParameter = -1;
  Check(signedParameter < 0, "Expected LPARAM type to accept signed values.");
  // The cast has to throw ERangeError. If it returns, the ETestFailure raised after it passes
  // through GeneralizedCheckException unchanged, so the report shows the converted value.
  GeneralizedCheckException(
      [] {
        const TWParam converted = RangeCheckedCast<TWParam>(std::int64_t{-1});
        throw ETestFailure(
            Format("WPARAM definition is incorrect. LWParam=%d", {static_cast<std::int64_t>(converted)}));
      },
      ExceptionClassOf<ERangeError>());
}

namespace runtime_checks {

using TKey = std::pair<std::int32_t, std::uint8_t>;

struct TKeyHash {
  std::size_t operator()(const TKey& AKey) const noexcept {
    // The byte fills the low eight bits below the shifted integer, so different pairs give
    // different 64-bit values: {1, 2} becomes 256 + 2 = 258.
    return std::hash<std::int64_t>()((static_cast<std::int64_t>(AKey.first) << 8) | AKey.second);
  }
};

}  // namespace runtime_checks

void TTestGenericsCollectionsPatched::TestPackedTPair() {
  using runtime_checks::TKey;
  std::unordered_map<TKey, bool, runtime_checks::TKeyHash> dictionary;
  dictionary.emplace(TKey{1, 2}, true);
  // The second key is built apart over bytes that are not zero: only its parts may count.
  alignas(TKey) unsigned char storage[sizeof(TKey)];
  std::memset(storage, 0xFF, sizeof storage);
  const TKey* key = ::new (storage) TKey{1, 2};
  Check(dictionary.contains(*key));
}

void TTestResultGroup::TestResultGroup() {
  // The results are dropped on purpose: a contour type fails this test only by making the call
  // throw.
  for (std::size_t ordinal = 0; ordinal < ContourTypeCount; ++ordinal)
    (void)ContourTypesToResultGroups({static_cast<TContourType>(ordinal)});
}

void initializeSelfTests() {
  RegisterCenterLineHelpersSuite();
  RegisterSelfTestCase<TestKnownMarlinBugs>(
      "", "TestKnownMarlinBugs",
      {{"TestFormat", &TestKnownMarlinBugs::TestFormat},
       {"TestIncorrectWParamDefinition", &TestKnownMarlinBugs::TestIncorrectWParamDefinition}});
  RegisterCylinderFitSuite();
  RegisterSelfTestCase<TTestGenericsCollectionsPatched>(
      "", "TTestGenericsCollectionsPatched", {{"TestPackedTPair", &TTestGenericsCollectionsPatched::TestPackedTPair}});
  RegisterSelfTestCase<TTestResultGroup>("", "TTestResultGroup",
                                         {{"TestResultGroup", &TTestResultGroup::TestResultGroup}});
}

// The returned old root is destroyed at once, so references obtained earlier from
// SelfTestRegistry() dangle afterwards.
void finalizeSelfTests() { ExchangeSelfTestRegistry(std::make_unique<TSelfTestSuite>("All tests")); }

}  // namespace qvx
