#include "materials/framework/core/IntrinsicPropertyPsiPermSatTable.h"

#include <limits>
#include <memory>

namespace qvx {

void TIPPsiPermSatTable::InitializeColumnDeclarations() {
  // Every such table has the same three columns: one list, with its name index,
  // serves them all (its lookups are locked, and no table changes its columns).
  static const std::shared_ptr<TQvxIntrinsicPropertyDeclarationList> columns = [] {
    constexpr double kMax = std::numeric_limits<double>::max();
    auto list = std::make_shared<TQvxIntrinsicPropertyDeclarationList>();
    list->Add("Psi", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "-\u03c8");
    list->Add("Permeability", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "k_rel#(\u03c8)");
    list->Add("Saturation", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "S(\u03c8)");
    return list;
  }();
  // A table made empty of columns by its construction takes the shared list;
  // one given columns otherwise keeps them.
  if (FColumnDeclarations && FColumnDeclarations->Count() == 0) FColumnDeclarations = columns;
}

}  // namespace qvx
