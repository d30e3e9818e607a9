#include "materials/classic/MatPropKinds.h"

#include <array>

#include "core/NumberFormat.h"

namespace qvx {

namespace mat_prop_kinds_detail {

#define QVX_MAT_PROP_KIND_ROW(kind, description, caption, quantity, minimum, maximum) \
  TParameterInfo{description, caption, TQuantityType::quantity, minimum, maximum},
constexpr std::array<TParameterInfo, EnumCount<TMatPropKind>()> kRows{{QVX_MAT_PROP_KINDS(QVX_MAT_PROP_KIND_ROW)}};
#undef QVX_MAT_PROP_KIND_ROW

}  // namespace mat_prop_kinds_detail

const TParameterInfo& TParameterInfoArray::operator[](TMatPropKind AKind) const {
  // Every value of the enumeration has its row; the ordinal cannot be out of range.
  return mat_prop_kinds_detail::kRows[static_cast<std::size_t>(AKind)];
}

bool IsMatPropKindInArray(TMatPropKind AKind, std::span<const TMatPropKind> AKinds) {
  for (TMatPropKind kind : AKinds)
    if (kind == AKind) return true;
  return false;
}

std::string FormatMaterialValue(double AValue) { return FloatToTextDefault(AValue); }

}  // namespace qvx
