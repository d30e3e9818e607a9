/*
 * Decides whether two doubles count as equal by folding a program-wide chain of tests, and
 * supplies case-insensitive text hashing and three-way comparisons that keep no state.
 * InitializeComparisonUtils has to run before the evaluator is used: it creates the one instance,
 * which empties the chain, and then registers the two standard tests. DoubleEqualityEvaluator
 * hands that instance out until FinalizeComparisonUtils destroys it. The instance mutex guards the
 * pointer and the list's lock guards the tests; code that needs both takes the instance mutex
 * first.
 */
#include "core/ComparisonUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "core/BobJenkinsHash.h"
#include "runtime/AsciiText.h"
#include "runtime/Utf.h"

namespace qvx {

namespace comparison_utils_detail {

// Called through a pointer, so both operands are already computed and && cannot skip a test.
bool LogicalAnd(bool a, bool b) { return a && b; }
bool LogicalOr(bool a, bool b) { return a || b; }

// The class-level list of tests. Registration happens at start; Evaluate may run
// on worker threads (the material framework compares derived values there).
struct TEvaluationList {
  std::shared_mutex Lock;
  bool Created = false;
  std::vector<TDoubleEqualityEvaluator::TEqualityEvaluationRec> Records;
};

TEvaluationList& EvaluationList() {
  static TEvaluationList list;
  return list;
}

std::mutex& InstanceMutex() {
  static std::mutex m;
  return m;
}

// The instance clears the list when it is destroyed, also at the exit of a
// process that never ran the unit's end: the list is made first, so that it is
// destroyed after the instance.
std::unique_ptr<TDoubleEqualityEvaluator>& Instance() {
  EvaluationList();
  static std::unique_ptr<TDoubleEqualityEvaluator> instance;
  return instance;
}

constexpr double kAbsoluteTolerance = 1e-12;
constexpr double kRelativeTolerance = 1e-5;

}  // namespace comparison_utils_detail

TLogicalOperatorFunc GetLogicalOperatorFunc(TLogicalOperator ALogicalOperator) {
  switch (ALogicalOperator) {
    case TLogicalOperator::loAnd: return comparison_utils_detail::LogicalAnd;
    case TLogicalOperator::loOr: return comparison_utils_detail::LogicalOr;
  }
  throw EComparisonException("Unable to find logical comparison function for for operator of type " +
                             std::to_string(static_cast<int>(ALogicalOperator)) + "!");
}

// ---------------------------------------------------------------------------
// TDoubleEqualityEvaluator

TDoubleEqualityEvaluator::TDoubleEqualityEvaluator() {
  // The list is static, not a member, so constructing or destroying any evaluator empties the
  // chain for all of them.
  auto& list = comparison_utils_detail::EvaluationList();
  std::unique_lock lock(list.Lock);
  list.Records.clear();
  list.Created = true;
}

TDoubleEqualityEvaluator::~TDoubleEqualityEvaluator() {
  auto& list = comparison_utils_detail::EvaluationList();
  std::unique_lock lock(list.Lock);
  list.Records.clear();
  list.Created = false;
}

void TDoubleEqualityEvaluator::AddEvaluationFunction(TDoubleEqualityEvaluationFuncRef AEvaluationFunc,
                                                     TLogicalOperator ALogicalOperator) {
  auto& list = comparison_utils_detail::EvaluationList();
  std::unique_lock lock(list.Lock);
  list.Records.push_back({std::move(AEvaluationFunc), ALogicalOperator});
}

// The shared lock is held while the tests run, so evaluations may overlap, but a test must not
// call AddEvaluationFunction, which needs the same lock exclusively. Folding goes left to right
// without precedence: false with loAnd, then true with loOr, gives (true && false) || true, which
// is true.
bool TDoubleEqualityEvaluator::Evaluate(double ALeft, double ARight) const {
  auto& list = comparison_utils_detail::EvaluationList();
  std::shared_lock lock(list.Lock);
  if (list.Records.empty()) throw EComparisonException("No equality evaluation function registered");
  bool result = true;
  // Every test runs; there is no early exit.
  for (const auto& rec : list.Records)
    result = GetLogicalOperatorFunc(rec.LogicalOperator)(result, rec.EvaluationFunc(ALeft, ARight));
  return result;
}

TDoubleEqualityEvaluator& DoubleEqualityEvaluator() {
  std::lock_guard lock(comparison_utils_detail::InstanceMutex());
  auto& instance = comparison_utils_detail::Instance();
  if (!instance) throw EComparisonException("The double equality evaluator does not exist");
  // The mutex covers only the lookup; the reference is valid until FinalizeComparisonUtils, so
  // users must be done by then.
  return *instance;
}

bool DoubleEqualAbsolute(double ALeft, double ARight) {
  // Equal values pass, also equal infinities, whose difference is NaN.
  return ALeft == ARight || std::fabs(ALeft - ARight) <= comparison_utils_detail::kAbsoluteTolerance;
}

bool DoubleEqualRelative(double ALeft, double ARight) {
  using namespace comparison_utils_detail;
  if (ALeft == ARight) return true;
  // Near zero the quotient says little: 1e-13 and -1e-13 would give 2e-13 / 1e-13 = 2 and fail
  // without this line.
  if (std::fabs(ALeft) <= kAbsoluteTolerance && std::fabs(ARight) <= kAbsoluteTolerance) return true;
  const double larger = std::max(std::fabs(ALeft), std::fabs(ARight));
  // The divisor is above 1e-12 here. One infinity gives NaN, and so does a NaN operand, and NaN <=
  // tolerance is false. For 3e-12 and 3.5e-12 the quotient is about 0.14, so this test rejects a
  // pair the absolute test accepts.
  return std::fabs(ALeft - ARight) / larger <= kRelativeTolerance;
}

// ---------------------------------------------------------------------------
// TCaseInsensitiveStringComparer

bool TCaseInsensitiveStringComparer::Equals(std::string_view ALeft, std::string_view ARight) {
  return SameTextAscii(ALeft, ARight);
}

std::int32_t TCaseInsensitiveStringComparer::GetHashCode(std::string_view AValue) {
  // Folding ASCII letters in UTF-8 folds the same letters as in UTF-16.
  const std::u16string units = Utf8ToUtf16(AsciiLowerCase(AValue));
  // lookup3 reads bytes; UTF-16 units go in little-endian order on every host.
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    // Low byte first: U+20AC adds AC, then 20.
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return static_cast<std::int32_t>(HashLittle(bytes.data(), bytes.size(), 0));
}

// ---------------------------------------------------------------------------
// Three-way comparisons

int CompareUInt64Values(std::uint64_t A, std::uint64_t B) { return A < B ? -1 : (A > B ? 1 : 0); }

int CompareDoubleValues(double A, double B) {
  if (A == B) return 0;
  if (A < B) return -1;
  return 1;
}

int CompareDoubleValuesSignedZero(double A, double B) {
  // == treats both zeros as equal, so only the sign bit can separate them.
  if (A == 0 && B == 0) {
    const bool negA = std::signbit(A), negB = std::signbit(B);
    if (negA == negB) return 0;
    return negA ? -1 : 1;
  }
  return CompareDoubleValues(A, B);
}

int CompareDoubleValuesForSort(double A, double B) {
  const bool nanA = std::isnan(A), nanB = std::isnan(B);
  // NaNs are settled before delegating, because CompareDoubleValues answers 1 in both directions.
  // Here NaN against 5 gives 1 and 5 against NaN gives -1, as a sort needs.
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
  return CompareDoubleValuesSignedZero(A, B);
}

// ---------------------------------------------------------------------------
// Unit start and end

void InitializeComparisonUtils() {
  std::lock_guard lock(comparison_utils_detail::InstanceMutex());
  auto& instance = comparison_utils_detail::Instance();
  // A repeated call leaves the chain alone, including tests added since.
  if (instance) return;
  instance = std::make_unique<TDoubleEqualityEvaluator>();
  // Registration follows construction because the constructor clears the list. The mutex is still
  // held, so DoubleEqualityEvaluator cannot return an instance whose chain is half filled. With
  // loAnd twice, a pair must pass both tests.
  TDoubleEqualityEvaluator::AddEvaluationFunction(DoubleEqualAbsolute, TLogicalOperator::loAnd);
  TDoubleEqualityEvaluator::AddEvaluationFunction(DoubleEqualRelative, TLogicalOperator::loAnd);
}

void FinalizeComparisonUtils() {
  std::lock_guard lock(comparison_utils_detail::InstanceMutex());
  comparison_utils_detail::Instance().reset();
}

}  // namespace qvx
