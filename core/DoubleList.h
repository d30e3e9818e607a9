// TDoubleListCom: the twin of TQvxIntegerList for Doubles. Values compare equal in
// searches when they differ by at most max(1e-12 × the smaller magnitude, 1e-12);
// sorting uses the plain order. Its text form, used only by the stream operations,
// is one value per line (general format, 15 significant digits, CR LF after each),
// written in the invariant format so that a file reads back the same under any
// locale; reading also accepts the user's decimal separator, which older files
// were written with.
#pragma once

#include <string>

#include "core/NumberListBase.h"
#include "core/VectorGeometryDouble.h"

namespace qvx {

namespace double_list_detail {
struct TDoubleTraits {
  static bool Equal(double a, double b) { return geometry_compare::SameValue(a, b, 0.0); }
  static bool FindLess(double item, double value) { return item - value < 0 && !Equal(item, value); }
  [[noreturn]] static void RaiseGetIndexError(int Index) {
    throw EStringListError(Format("List index out of bounds (%d)", {Index}));
  }
};
}  // namespace double_list_detail

class TDoubleListCom;

class TDoubleListEnumerator {
public:
  explicit TDoubleListEnumerator(const TDoubleListCom* AList) : FList(AList) {}
  bool MoveNext();
  double GetCurrent() const;
  double Current() const { return GetCurrent(); }

private:
  int FIndex = -1;
  const TDoubleListCom* FList;
};

class TDoubleListCom : public TNumberListBase<double, double_list_detail::TDoubleTraits> {
public:
  std::string ClassName() const override { return "TDoubleListCom"; }

  // Every value and object of ADoubleList, in order, inside an update bracket.
  virtual void AddDoubleList(const TDoubleListCom& ADoubleList) { AddAllFrom(ADoubleList); }
  void Assign(const TDoubleListCom& Source);
  bool Equals(const TDoubleListCom& AList) const { return EqualsList(AList); }
  TDoubleListEnumerator GetEnumerator() const { return TDoubleListEnumerator(this); }

  std::string GetTextStr() const override;
  // Tokens end at CR, LF or the end; failing tokens and empty lines are skipped.
  void SetTextStr(const std::string& AText) override;
};

}  // namespace qvx
