#include "materials/soil/SoilMXGroupPattern.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "objects/DynamicValue.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

void DeclareStoredParameters(TQvxIntrinsicPropertyDeclarationList* AList,
                             std::span<const TMXStoredParameterRow> ARows) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  for (const TMXStoredParameterRow& row : ARows) {
    const std::string name(row.Name);
    const std::string caption(row.Caption);
    switch (row.Kind.Kind) {
      case mxrkDouble:
        H::AddDoubleWithUnit(AList, name, row.Configuration, row.Minimum, row.Maximum, row.Quantity, caption,
                             row.Digits);
        break;
      case mxrkBoolean: AList->Add(name, &TIPBoolean::StaticClassType(), row.Configuration, caption); break;
      case mxrkInteger: AList->Add(name, &TIPInteger::StaticClassType(), row.Configuration, caption); break;
      case mxrkColor: AList->Add(name, &TIPColor::StaticClassType(), row.Configuration, caption); break;
      case mxrkText: AList->Add(name, &TIPText::StaticClassType(), row.Configuration, caption); break;
      case mxrkEnumeration: {
        const TMXRowEnumeration& enumeration = *row.Kind.Enumeration;
        const std::vector<std::string>* visual = enumeration.VisualOrderStrings();
        AList->Add(visual ? std::make_unique<TIPEnumerationDeclaration>(name, enumeration.PropertyClass(),
                                                                        row.Configuration, enumeration.Strings(),
                                                                        *visual, caption)
                          : std::make_unique<TIPEnumerationDeclaration>(
                                name, enumeration.PropertyClass(), row.Configuration, enumeration.Strings(), caption));
        break;
      }
    }
  }
}

TIPInitializationProc StoredDefaultInitializer(const TMXStoredParameterRow& ARow) {
  switch (ARow.Default.Kind) {
    case TMXRowDefault::None: return nullptr;
    case TMXRowDefault::Number:
      // Integers and colours take the value as an ordinal.
      if (ARow.Kind.Kind == mxrkInteger || ARow.Kind.Kind == mxrkColor)
        return TMXAssociatedParameterGroupOrganizer::CreateDefaultValue(
            TValue::FromInteger(static_cast<std::int64_t>(ARow.Default.Value)));
      return TMXAssociatedParameterGroupOrganizer::CreateDefaultValue(TValue::FromDouble(ARow.Default.Value));
    case TMXRowDefault::Flag:
      return TMXAssociatedParameterGroupOrganizer::CreateDefaultValue(TValue::FromBoolean(ARow.Default.Value != 0.0));
    case TMXRowDefault::Ordinal:
      return ARow.Kind.Enumeration ? ARow.Kind.Enumeration->Default(static_cast<std::int32_t>(ARow.Default.Value))
                                   : nullptr;
  }
  return nullptr;
}

void EnumerateStoredPlacements(std::span<const TMXStoredParameterRow> ARows, const TEnumRegisteredParametersProc& AProc,
                               std::span<const std::string_view> APlacementOrder) {
  auto place = [&AProc](const TMXStoredParameterRow& ARow) {
    AProc(std::string(ARow.Category), std::string(ARow.Name), mxpctPersistent, StoredDefaultInitializer(ARow));
  };
  if (APlacementOrder.empty()) {
    for (const TMXStoredParameterRow& row : ARows) place(row);
    return;
  }
  for (std::string_view name : APlacementOrder) {
    auto row = std::find_if(ARows.begin(), ARows.end(),
                            [name](const TMXStoredParameterRow& ARow) { return ARow.Name == name; });
    if (row != ARows.end()) place(*row);
  }
}

void EnumerateDerivedPlacements(std::span<const TMXDerivedPlacementRow> ARows,
                                const TEnumRegisteredParametersProc& AProc) {
  for (const TMXDerivedPlacementRow& row : ARows)
    AProc(std::string(row.Category), std::string(row.Name), mxpctDerived, nullptr);
}

void RegisterParameterGroupCompanions(
    TMXAPGClassRef AGroup, std::unique_ptr<TMXParametersConstructor> APersistent,
    const std::function<std::unique_ptr<TMXParametersConstructor>(TMXParametersConstructor* AReference)>& AMakeDerived,
    TMXAssociatedParameterGroupOrganizerClass APersistentOrganizer,
    TMXAssociatedParameterGroupOrganizerClass ADerivedOrganizer, TMXIPConfigurationGroupClass AConfigGroup) {
  TMXParametersConstructor* reference = APersistent.get();
  if (APersistent)
    TMaterialXRegistries::RegisterMXParametersConstructor(AGroup, mxpctPersistent, std::move(APersistent));
  if (AMakeDerived)
    TMaterialXRegistries::RegisterMXParametersConstructor(AGroup, mxpctDerived, AMakeDerived(reference));
  if (APersistentOrganizer)
    TMaterialXRegistries::RegisterMXParametersOrganizer(AGroup, mxpctPersistent, APersistentOrganizer);
  if (ADerivedOrganizer) TMaterialXRegistries::RegisterMXParametersOrganizer(AGroup, mxpctDerived, ADerivedOrganizer);
  if (AConfigGroup) TMaterialXRegistries::RegisterMXIPConfigurationFunctions(AGroup, AConfigGroup);
}

}  // namespace qvx
