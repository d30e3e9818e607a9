#include "materials/framework/core/MaterialXAssociatedParameterGroupOrganizer.h"
#include "core/CachedCast.h"

#include <limits>
#include <utility>

#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Format.h"

namespace qvx {

const TMXAssociatedParameterGroupOrganizer& TMXAssociatedParameterGroupOrganizer::StaticClassType() {
  static const TMXAssociatedParameterGroupOrganizer info("TMXAssociatedParameterGroupOrganizer", nullptr);
  return info;
}

void TMXAssociatedParameterGroupOrganizer::raiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

namespace materialx_apg_organizer {

double asDouble(const TValue& AValue) {
  if (AValue.Kind() == tvkInteger) return static_cast<double>(AValue.AsInteger());
  return AValue.AsDouble();
}

std::int32_t asInteger(const TValue& AValue) {
  const std::int64_t value = AValue.AsInteger();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw EInvalidCast("Invalid class typecast");
  return static_cast<std::int32_t>(value);
}

}  // namespace materialx_apg_organizer

TIPInitializationProc TMXAssociatedParameterGroupOrganizer::CreateDefaultValue(TValue AValue) {
  return [AValue = std::move(AValue)](TQvxIntrinsicProperty* AIntrinsicProperty) {
    using namespace materialx_apg_organizer;
    if (auto* property = CachedDynamicCast<TIPDouble>(AIntrinsicProperty)) property->SetValue(asDouble(AValue));
    else if (auto* property = CachedDynamicCast<TIPInteger>(AIntrinsicProperty))  // TIPColor among them
      property->SetValue(asInteger(AValue));
    else if (auto* property = CachedDynamicCast<TIPBoolean>(AIntrinsicProperty)) property->SetValue(AValue.AsBoolean());
    else
      throw EMaterialXAssociatedParameterGroupOrganizerException(
          Format("Unable to set the default value for the parameter for intrinsic property %s of type %s!",
                 {AIntrinsicProperty ? AIntrinsicProperty->Name() : std::string(),
                  AIntrinsicProperty ? AIntrinsicProperty->ClassName() : std::string("nil")}));
  };
}

TIPInitializationProc TMXAssociatedParameterGroupOrganizer::CreateDefaultTableRows(std::int32_t ARowCount) {
  return [ARowCount](TQvxIntrinsicProperty* AIntrinsicProperty) {
    auto* table = CachedDynamicCast<TIPAdvancedTable>(AIntrinsicProperty);
    if (!table) raiseInvalidCast();
    table->SetRowCount(ARowCount);
  };
}

TIPInitializationProc TMXAssociatedParameterGroupOrganizer::CreateDefaultValuesForAdvancedTable(
    std::vector<double> AValues) {
  return [AValues = std::move(AValues)](TQvxIntrinsicProperty* AIntrinsicProperty) {
    auto* table = CachedDynamicCast<TIPAdvancedTable>(AIntrinsicProperty);
    if (!table)
      throw EMaterialXAssociatedParameterGroupOrganizerException(
          Format("Unable to add default values to %s. Expected Advanced Table",
                 {AIntrinsicProperty ? AIntrinsicProperty->ClassName() : std::string("nil")}));
    TIPAdvancedTableHelper::SetTableValues(table, AValues);
  };
}

}  // namespace qvx
