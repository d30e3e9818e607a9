// Comparison services used in a uniform way across the program: combining
// Boolean results, deciding whether two doubles count as equal through a
// configurable chain of tests, comparing lists element by element and closures by
// kind, hashing texts without regard to case, and three-way comparisons.
//
// Three-way functions and sorting: CompareDoubleValues answers 1 for any NaN on
// either side, so it tells "different" reliably but is no ordering; never pass it
// (or a comparison with tolerances) to std::sort, whose behaviour is undefined for
// such comparators. Sort with CompareDoubleValuesForSort, which is a total order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EComparisonException, Exception);

#define QVX_LOGICAL_OPERATOR(X) X(loAnd) X(loOr)
QVX_ENUM(TLogicalOperator, std::uint8_t, QVX_LOGICAL_OPERATOR)

using TLogicalOperatorFunc = bool (*)(bool, bool);

// loAnd: logical and; loOr: logical or. Any other value raises EComparisonException
// "Unable to find logical comparison function for for operator of type %i!".
TLogicalOperatorFunc GetLogicalOperatorFunc(TLogicalOperator ALogicalOperator);

using TDoubleEqualityEvaluationFuncRef = std::function<bool(double ALeft, double ARight)>;

// Decides whether two doubles count as equal: every registered test is evaluated,
// in the order of registration, and folded into a result that starts true with the
// test's logical operator. The list of tests is one for the whole program; the
// program's one instance (DoubleEqualityEvaluator()) exists from the start of the
// core to its end, with the absolute and the relative test registered.
class TDoubleEqualityEvaluator {
public:
  struct TEqualityEvaluationRec {
    TDoubleEqualityEvaluationFuncRef EvaluationFunc;
    TLogicalOperator LogicalOperator = TLogicalOperator::loAnd;
  };

  // Creates the (empty) list of tests; frees it again on destruction.
  TDoubleEqualityEvaluator();
  ~TDoubleEqualityEvaluator();
  TDoubleEqualityEvaluator(const TDoubleEqualityEvaluator&) = delete;
  TDoubleEqualityEvaluator& operator=(const TDoubleEqualityEvaluator&) = delete;

  static void AddEvaluationFunction(TDoubleEqualityEvaluationFuncRef AEvaluationFunc,
                                    TLogicalOperator ALogicalOperator);
  // Raises EComparisonException when no test is registered. Safe from any thread.
  bool Evaluate(double ALeft, double ARight) const;
};

// The program's evaluator; raises EComparisonException before the core is initialised.
TDoubleEqualityEvaluator& DoubleEqualityEvaluator();

// The tests the program registers: both true when the values are equal (also two
// equal infinities). Absolute: |l - r| <= 1e-12. Relative: both within 1e-12 of
// zero, or |l - r| / max(|l|, |r|) <= 1e-5.
bool DoubleEqualAbsolute(double ALeft, double ARight);
bool DoubleEqualRelative(double ALeft, double ARight);

// Closures compare by kind: equal when both are empty, or both hold a closure
// made by the same closure expression (lambdas of one expression share their type,
// whatever they captured); a plain function must be the same function.
class TAnonymousFunctionComparer {
public:
  template <class R, class... Args>
  static bool AreEqual(const std::function<R(Args...)>& ALeft, const std::function<R(Args...)>& ARight) {
    if (!ALeft || !ARight) return !ALeft && !ARight;
    if (ALeft.target_type() != ARight.target_type()) return false;
    using Plain = R (*)(Args...);
    if (ALeft.target_type() != typeid(Plain)) return true;
      // g++ 12 sees the target read through std::function's manager as uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    return *ALeft.template target<Plain>() == *ARight.template target<Plain>();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  }
};

// Element-wise equality of two lists: equal when they have the same length and
// every pair of elements is equal by `AComparer` (empty: the type's ==).
class TListComparer {
public:
  template <class T>
  static bool AreEqual(std::span<const T> AList1, std::span<const T> AList2,
                       const std::function<bool(const T&, const T&)>& AComparer = nullptr) {
    if (AList1.size() != AList2.size()) return false;
    for (std::size_t i = 0; i < AList1.size(); ++i) {
      const bool equal = AComparer ? AComparer(AList1[i], AList2[i]) : AList1[i] == AList2[i];
      if (!equal) return false;
    }
    return true;
  }
  template <class T>
  static bool AreEqual(const std::vector<T>& AList1, const std::vector<T>& AList2,
                       const std::function<bool(const T&, const T&)>& AComparer = nullptr) {
    return AreEqual<T>(std::span<const T>(AList1), std::span<const T>(AList2), AComparer);
  }
};

// Texts compared ignoring the case of the ASCII letters, for hashed containers.
// The hash is Bob Jenkins' lookup3 (hashlittle, initial value 0) of the UTF-16
// code units of the text with its ASCII letters lower-cased. Both fold the same
// letters, so texts that are equal always hash alike, in every locale.
// Usable as both the hash and the equality of std::unordered_map.
class TCaseInsensitiveStringComparer {
public:
  static bool Equals(std::string_view ALeft, std::string_view ARight);
  static std::int32_t GetHashCode(std::string_view AValue);

  std::size_t operator()(std::string_view AValue) const { return static_cast<std::uint32_t>(GetHashCode(AValue)); }
  bool operator()(std::string_view ALeft, std::string_view ARight) const { return Equals(ALeft, ARight); }
};

// Unsigned 64-bit comparison: -1, 0 or 1.
int CompareUInt64Values(std::uint64_t A, std::uint64_t B);
// 0 when equal, -1 when A < B, 1 otherwise (so any comparison with a NaN gives 1).
int CompareDoubleValues(double A, double B);
// As CompareDoubleValues, but -0.0 orders before +0.0.
int CompareDoubleValuesSignedZero(double A, double B);
// A total order for sorting: by value, -0.0 before +0.0, every NaN after every
// number and NaNs equal among themselves.
int CompareDoubleValuesForSort(double A, double B);

// Unit start and end: the program's evaluator with its two tests.
void InitializeComparisonUtils();
void FinalizeComparisonUtils();

}  // namespace qvx
