/*
 * Declares the named codes as integer properties and then gives each object's properties their
 * values; both steps walk PlasticPointTypeNames, so a name added there needs no change here.
 */
#include "project/manager/PlasticPointTypes.h"

#include <string>

#include "objects/QvxIPScalars.h"

namespace qvx {

TQvxIntrinsicPropertyDeclarationList* TPlasticPointTypes::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  for (const std::string_view name : PlasticPointTypeNames)
    if (!name.empty()) list->Add(std::string(name), &TIPInteger::StaticClassType(), {ipkReadOnly}, "");
  return list;
}

void TPlasticPointTypes::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  for (std::size_t code = 0; code < PlasticPointTypeNames.size(); ++code) {
    if (PlasticPointTypeNames[code].empty()) continue;
    // The array position is the value, so "InaccurateFailure" gets 11 despite the unnamed codes
    // before it.
    if (auto* property = Property<TIPInteger>(std::string(PlasticPointTypeNames[code])))
      property->SetValue(static_cast<std::int32_t>(code));
  }
}

}  // namespace qvx
