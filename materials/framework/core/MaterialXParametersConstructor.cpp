#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "core/CachedCast.h"

#include "materials/framework/core/MaterialXRegistries.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/Format.h"

namespace qvx {

// ---------------------------------------------------------------------------
// The proxied declaration

TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes::
    TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes(
        const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, TGetIPDoubleValue AGetValue,
        TSetIPDoubleValue ASetValue, const std::string& ACaption, const std::string& APropNameWithUnproxiedAttributes)
    : TIPDoubleWithUnit_DerivedExternalDeclaration(APropName, AConfig, std::move(AGetValue), std::move(ASetValue),
                                                   ACaption),
      FPropNameWithUnproxiedAttributes(APropNameWithUnproxiedAttributes) {}

TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes::
    TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes(
        const std::string& APropName, TQvxIntrinsicPropertyConfig AConfig, double AMin, double AMax,
        TQuantityType AQuantityType, TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue,
        const std::string& ACaption, std::int32_t ANrAccurateDigits)
    : TIPDoubleWithUnit_DerivedExternalDeclaration(APropName, AConfig, AMin, AMax, AQuantityType, std::move(AGetValue),
                                                   std::move(ASetValue), ACaption, ANrAccurateDigits) {}

void TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes::Assign(
    const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) {
  inherited::Assign(ASourceDeclaration);
  if (const auto* source =
          CachedDynamicCast<const TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes>(ASourceDeclaration))
    FPropNameWithUnproxiedAttributes = source->FPropNameWithUnproxiedAttributes;
}

QvxPtr<TQvxIntrinsicProperty> TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes::CreateInstanceOfProperty(
    TQvxObservableObject* AOwner) {
  if (!FPropNameWithUnproxiedAttributes.empty()) {
    TQvxIntrinsicProperty* source = TMaterialXTools::GetInternalPropertyFrom(AOwner, FPropNameWithUnproxiedAttributes);
    if (!source) throw Exception(Format("Cannot find proxy source for \"%s\"", {FPropNameWithUnproxiedAttributes}));
    TQvxIntrinsicPropertyDeclaration* declaration = source->Declaration();
    double minimum = Min();
    double maximum = Max();
    std::int32_t digits = NrAccurateDigits();
    TQuantityType quantity = QuantityType();
    if (const auto* number = CachedDynamicCast<const TIPDoubleDeclaration>(declaration)) {
      minimum = number->Min();
      maximum = number->Max();
      digits = number->NrAccurateDigits();
    }
    if (const auto* withUnit = CachedDynamicCast<const TIPDoubleWithUnitDeclaration>(declaration))
      quantity = withUnit->QuantityType();
    // The attributes are taken over through an assignment from a declaration
    // that has them (and no source left to ask).
    const TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes taken(
        OriginalName(), Configuration(), minimum, maximum, quantity, Getter(), Setter(), Caption(), digits);
    Assign(&taken);
  }
  return inherited::CreateInstanceOfProperty(AOwner);
}

// ---------------------------------------------------------------------------
// The constructor

TMXParametersConstructor::~TMXParametersConstructor() = default;

void TMXParametersConstructor::EnsureDeclarations() {
  if (FDeclarations) return;
  FDeclarations = std::make_unique<TQvxIntrinsicPropertyDeclarationList>();
  DoInitializeDeclarations();
}

TQvxIntrinsicPropertyDeclarationList* TMXParametersConstructor::GetDeclarations() const {
  if (!FDeclarations) throw EMXParametersConstructor("Cannot add declarations to a non-existing list");
  return FDeclarations.get();
}

bool TMXParametersConstructor::SupportsIP(const std::string& AIPName) {
  EnsureDeclarations();
  return FDeclarations->HasDeclarationFor(AIPName);
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::GetIPDeclarationFor(const std::string& AIPName) {
  EnsureDeclarations();
  TQvxIntrinsicPropertyDeclaration* declaration = FDeclarations->GetDeclarationFor(AIPName);
  if (!declaration)
    throw EMXParametersConstructor(Format("\"%s\" is not equipped to create property \"%s\"", {ClassName(), AIPName}));
  return declaration;
}

void TMXParametersConstructor::EnumerateIntrinsicPropertyNames(
    const std::function<void(const std::string& AIPName)>& AEnumProc) {
  EnsureDeclarations();
  for (int i = 0; i < FDeclarations->Count(); ++i) AEnumProc(FDeclarations->GetItem(i)->OriginalName());
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::GetReferenceDeclarationFor(const std::string& APropName) {
  if (!FReferenceParametersConstructor) return nullptr;
  FReferenceParametersConstructor->EnsureDeclarations();
  return FReferenceParametersConstructor->FDeclarations->GetDeclarationFor(APropName);
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::referenceDeclarationOrRaise(const std::string& APropName) {
  if (TQvxIntrinsicPropertyDeclaration* reference = GetReferenceDeclarationFor(APropName)) return reference;
  const std::string owner =
      FReferenceParametersConstructor ? FReferenceParametersConstructor->ClassName() : ClassName();
  throw EMXParametersConstructor(Format("\"%s\" is not equipped to create property \"%s\"", {owner, APropName}));
}

void TMXParametersConstructor::raiseNotTypedEnumeration(const std::string& APropName) {
  throw EMXParametersConstructor(
      Format("Derived enum property %s must be registered as typed using AddInterfaceToTypedEnumeration or "
             "AddDerivedTypedEnumeration",
             {APropName}));
}

// The mirrors' getters run at every read: they find the stored property by its
// name hashed once.
TGetIPEnumerationIntValue TMXParametersConstructor::internalEnumerationGetter(const std::string& APropName) {
  return [name = TMXName(APropName)](TIPEnumeration* AProperty) {
    auto* stored = CachedDynamicCast<TIPEnumeration>(
        materialx_tools_detail::FindOrRaise(AProperty, name, TGetPropertyFilterRec::Internal()));
    if (!stored) materialx_tools_detail::RaiseNotAnEnumeration(name.Text());
    return stored->GetIntValue();
  };
}

TSetIPEnumerationIntValue TMXParametersConstructor::internalEnumerationSetter(const std::string& APropName) {
  return [APropName](TIPEnumeration* AProperty, std::int32_t AValue) {
    auto* stored = CachedDynamicCast<TIPEnumeration>(
        materialx_tools_detail::FindOrRaise(AProperty, APropName, TGetPropertyFilterRec::Internal()));
    if (!stored) materialx_tools_detail::RaiseNotAnEnumeration(APropName);
    stored->SetIntValue(AValue);
  };
}

namespace {

using H = TQvxIntrinsicPropertyDeclarationListHelper;
using TDeclarations = TQvxIntrinsicPropertyDeclarationList;

const std::string& storedNameText(const std::string& AName) { return AName; }
const std::string& storedNameText(const TMXName& AName) { return AName.Text(); }

// The stored property of the name (a text or a name hashed once) as P, or the
// tools' errors.
template <class P, class N>
P* storedAs(TQvxObject* AObject, const N& AName, const char* ATypeWord) {
  auto* typed =
      CachedDynamicCast<P>(materialx_tools_detail::FindOrRaise(AObject, AName, TGetPropertyFilterRec::Internal()));
  if (!typed)
    throw EMaterialXTools(
        Format("Property \"%s\" is not of type %s.", {storedNameText(AName), std::string(ATypeWord)}));
  return typed;
}

// A getter reads its stored property by the name hashed once: it runs at every read.
TGetIPDoubleValue storedDoubleGetter(const std::string& AName) {
  return [name = TMXName(AName)](TIPDouble* AProperty) {
    return TMaterialXTools::GetInternalPropertyValueFrom(AProperty, name);
  };
}

TSetIPDoubleValue storedDoubleSetter(const std::string& AName) {
  return [AName](TIPDouble* AProperty, double AValue) {
    TMaterialXTools::SetInternalPropertyValueFrom(AProperty, AName, AValue);
  };
}

}  // namespace

void TMXParametersConstructor::AddInterfaceTo(const std::string& APropName, TConfig AAddConfig, TConfig ARemoveConfig) {
  TQvxIntrinsicPropertyDeclaration* reference = referenceDeclarationOrRaise(APropName);
  const TConfig config = (reference->Configuration() | AAddConfig) - ARemoveConfig;
  const std::string& caption = reference->Caption();
  const TQvxIntrinsicPropertyClass* kind = reference->PropClass();
  auto is = [kind](const TQvxObjectClass& AClass) { return kind && kind->InheritsFrom(&AClass); };
  TDeclarations* list = GetDeclarations();
  if (is(TIPDoubleWithUnit::StaticClassType())) {
    const auto* number = CachedDynamicCast<const TIPDoubleDeclaration>(reference);
    const auto* withUnit = CachedDynamicCast<const TIPDoubleWithUnitDeclaration>(reference);
    H::AddDerivedDoubleWithUnitInRange(list, APropName, config, number ? number->Min() : 0.0,
                                       number ? number->Max() : 0.0, withUnit ? withUnit->QuantityType() : qtDummy,
                                       storedDoubleGetter(APropName), storedDoubleSetter(APropName), caption);
  } else if (is(TIPColor::StaticClassType())) {
    H::AddDerivedColor(
        list, APropName, config,
        [name = TMXName(APropName)](TIPColor* AProperty) {
          return storedAs<TIPColor>(AProperty, name, "Color")->GetValue();
        },
        [APropName](TIPColor* AProperty, std::int32_t AValue) {
          storedAs<TIPColor>(AProperty, APropName, "Color")->SetValue(AValue);
        },
        caption);
  } else if (is(TIPInteger::StaticClassType())) {
    H::AddDerivedInteger(
        list, APropName, config,
        [name = TMXName(APropName)](TIPInteger* AProperty) {
          return storedAs<TIPInteger>(AProperty, name, "Integer")->GetValue();
        },
        [APropName](TIPInteger* AProperty, std::int32_t AValue) {
          storedAs<TIPInteger>(AProperty, APropName, "Integer")->SetValue(AValue);
        },
        caption);
  } else if (is(TIPDouble::StaticClassType())) {
    H::AddDerivedDouble(list, APropName, config, storedDoubleGetter(APropName), storedDoubleSetter(APropName), caption);
  } else if (is(TIPBoolean::StaticClassType())) {
    H::AddDerivedBoolean(
        list, APropName, config,
        [name = TMXName(APropName)](TIPBoolean* AProperty) {
          return TMaterialXTools::GetInternalBooleanValueFrom(AProperty, name);
        },
        [APropName](TIPBoolean* AProperty, bool AValue) {
          TMaterialXTools::SetInternalBooleanValueFrom(AProperty, APropName, AValue);
        },
        caption);
  } else if (is(TIPText::StaticClassType())) {
    H::AddDerivedText(
        list, APropName, config,
        [APropName](TIPText* AProperty) { return TMaterialXTools::GetInternalTextValueFrom(AProperty, APropName); },
        [APropName](TIPText* AProperty, const std::string& AValue) {
          storedAs<TIPText>(AProperty, APropName, "Text")->SetValue(AValue);
        },
        caption);
  } else if (is(TIPEnumeration::StaticClassType())) {
    raiseNotTypedEnumeration(APropName);
  } else {
    // No mirror for this kind: a placeholder double, neither read nor written.
    list->Add(APropName, &TIPDouble::StaticClassType(), TConfig{}, APropName);
  }
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::AddInterfaceToExternalDeclaration(
    const std::string& AInternalPropName, const std::string& ADerivedPropName, const std::string& ACaption) {
  return AddDerivedExternalDeclaration(ADerivedPropName, TConfig{}, ACaption, AInternalPropName,
                                       storedDoubleGetter(AInternalPropName), storedDoubleSetter(AInternalPropName));
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::AddDerivedExternalDeclaration(
    const std::string& APropName, TConfig AConfig, const std::string& ACaption, const std::string& AReferencePropName,
    TGetIPDoubleValue AGetValue, TSetIPDoubleValue ASetValue) {
  TQvxIntrinsicPropertyDeclaration* reference = GetReferenceDeclarationFor(AReferencePropName);
  TDeclarations* list = GetDeclarations();
  if (!reference)
    return addDeclaration(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes>(
        APropName, AConfig, std::move(AGetValue), std::move(ASetValue), ACaption, AReferencePropName));
  if (const auto* number = CachedDynamicCast<const TIPDoubleDeclaration>(reference)) {
    const auto* withUnit = CachedDynamicCast<const TIPDoubleWithUnitDeclaration>(reference);
    return list->GetItem(H::AddDerivedDoubleWithUnitInRange(list, APropName, AConfig, number->Min(), number->Max(),
                                                            withUnit ? withUnit->QuantityType() : qtDummy,
                                                            std::move(AGetValue), std::move(ASetValue), ACaption));
  }
  return list->GetItem(
      H::AddDerivedDouble(list, APropName, AConfig, std::move(AGetValue), std::move(ASetValue), ACaption));
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::AddDerivedDeclarationCopy(
    const std::string& AExistingPropName, const std::string& ANewPropName, const std::string& ACaption,
    bool ARegisterAlias) {
  TQvxIntrinsicPropertyDeclaration* existing = GetDeclarations()->GetDeclarationFor(AExistingPropName);
  if (!existing)
    throw EMXParametersConstructor(
        Format("Tried to add a copy of a derived property to \"%s\", but the declaration list does not contain it.",
               {AExistingPropName}));
  TQvxIntrinsicPropertyDeclaration* copy = addDeclaration(existing->CreateDuplicate(ANewPropName, ACaption));
  if (ARegisterAlias) TMaterialXRegistries::RegisterAlias(AExistingPropName, ANewPropName);
  return copy;
}

void TMXParametersConstructor::AddInterfaceToAdvancedTable(const std::string& APersistentTablePropName) {
  TQvxIntrinsicPropertyDeclaration* reference = referenceDeclarationOrRaise(APersistentTablePropName);
  H::AddDerivedAdvancedTable(
      GetDeclarations(), APersistentTablePropName, reference->Configuration(),
      GetAdvancedTableRowGetter(APersistentTablePropName), GetAdvancedTableRowCountGetter(APersistentTablePropName),
      GetAdvancedTableColumnDeclarationGetter(APersistentTablePropName),
      GetAdvancedTableInsertRowFunc(APersistentTablePropName), GetAdvancedTableDeleteRowFunc(APersistentTablePropName),
      GetAdvancedTableGetMaxRowCountFunc(APersistentTablePropName), reference->Caption());
}

TQvxIntrinsicPropertyDeclaration* TMXParametersConstructor::addDeclaration(
    std::unique_ptr<TQvxIntrinsicPropertyDeclaration> ADeclaration) {
  TDeclarations* list = GetDeclarations();
  return list->GetItem(list->Add(std::move(ADeclaration)));
}

// ---------------------------------------------------------------------------
// The table closures

namespace {

TIPAdvancedTable* storedTable(TIPAdvancedTable* AProperty, const std::string& AName) {
  return storedAs<TIPAdvancedTable>(AProperty, AName, "AdvancedTable");
}

}  // namespace

TGetRowObjectIPAdvancedTable TMXParametersConstructor::GetAdvancedTableRowGetter(const std::string& APropName) {
  return [APropName](TIPAdvancedTable* AProperty, std::int32_t ARowNr) {
    return storedTable(AProperty, APropName)->GetRowObject(ARowNr);
  };
}

TGetRowCountIPAdvancedTable TMXParametersConstructor::GetAdvancedTableRowCountGetter(const std::string& APropName) {
  return [APropName](TIPAdvancedTable* AProperty) { return storedTable(AProperty, APropName)->GetRowCount(); };
}

TGetColumnDeclarationsIPAdvancedTable TMXParametersConstructor::GetAdvancedTableColumnDeclarationGetter(
    const std::string& APropName) {
  return
      [APropName](TIPAdvancedTable* AProperty) { return storedTable(AProperty, APropName)->GetColumnDeclarations(); };
}

TInsertRowIPAdvancedTable TMXParametersConstructor::GetAdvancedTableInsertRowFunc(const std::string& APropName) {
  return [APropName](TIPAdvancedTable* AProperty, std::int32_t AIndex) {
    return storedTable(AProperty, APropName)->InsertRow(AIndex);
  };
}

TDeleteRowIPAdvancedTable TMXParametersConstructor::GetAdvancedTableDeleteRowFunc(const std::string& APropName) {
  return [APropName](TIPAdvancedTable* AProperty, std::int32_t AIndex) {
    storedTable(AProperty, APropName)->DeleteRow(AIndex);
  };
}

TGetMaxRowCountIPAdvancedTable TMXParametersConstructor::GetAdvancedTableGetMaxRowCountFunc(
    const std::string& APropName) {
  return [APropName](TIPAdvancedTable* AProperty) { return storedTable(AProperty, APropName)->GetMaxRowCount(); };
}

}  // namespace qvx
