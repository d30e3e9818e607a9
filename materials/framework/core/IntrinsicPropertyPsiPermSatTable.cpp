#include "materials/framework/core/IntrinsicPropertyPsiPermSatTable.h"

#include <limits>

namespace qvx {

void TIPPsiPermSatTable::InitializeColumnDeclarations() {
  constexpr double kMax = std::numeric_limits<double>::max();
  FColumnDeclarations->Add("Psi", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "-\u03c8");
  FColumnDeclarations->Add("Permeability", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "k_rel#(\u03c8)");
  FColumnDeclarations->Add("Saturation", TQvxIntrinsicPropertyConfig{}, -kMax, kMax, "S(\u03c8)");
}

}  // namespace qvx
