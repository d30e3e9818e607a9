/*
 * Edits declarations that already stand in a declaration list. The four flag operations each come
 * down to one call of Change, with a set of flags to add and a set to take away, while removal and
 * the exchange of quantity types work on the list directly. Nothing is kept between calls.
 */
#include "model/IPConfigurationModifier.h"

#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

namespace qvx {

namespace ip_configuration_modifier_detail {

TQvxIntrinsicPropertyDeclaration* Find(const std::string& AName, TQvxIntrinsicPropertyDeclarationList* AList) {
  return AList ? AList->GetDeclarationFor(AName) : nullptr;
}

// Flags are added before others are taken away, so a flag in both sets ends up absent, and a flag
// in neither keeps its state. With {ipkReadOnly} as the start and {ipkNotPublished} as AInclude,
// the declaration ends with both.
void Change(const std::string& AName, TQvxIntrinsicPropertyDeclarationList* AList, TQvxIntrinsicPropertyConfig AInclude,
            TQvxIntrinsicPropertyConfig AExclude) {
  TQvxIntrinsicPropertyDeclaration* declaration = Find(AName, AList);
  if (!declaration) return;
  TQvxIntrinsicPropertyConfig config = declaration->Configuration();
  config = (config | AInclude) - AExclude;
  declaration->SetConfiguration(config);
}

}  // namespace ip_configuration_modifier_detail

void TIPConfigurationModifier::DisableIPDeclaration(const std::string& AIntrinsicPropertyName,
                                                    TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  ip_configuration_modifier_detail::Change(AIntrinsicPropertyName, ADeclarations, {ipkReadOnly}, {});
}

// Publishing a hidden declaration later takes off ipkNotPublished only, so it comes back
// read-only; no operation here clears ipkReadOnly.
void TIPConfigurationModifier::HideIPDeclaration(const std::string& AIntrinsicPropertyName,
                                                 TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  ip_configuration_modifier_detail::Change(AIntrinsicPropertyName, ADeclarations, {ipkReadOnly, ipkNotPublished}, {});
}

void TIPConfigurationModifier::RemoveIPDeclaration(const std::string& AIntrinsicPropertyName,
                                                   TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  // The lookup comes first so that a null list or an unknown name is passed over and Remove is
  // reached only for a name the list has.
  if (ip_configuration_modifier_detail::Find(AIntrinsicPropertyName, ADeclarations))
    ADeclarations->Remove(AIntrinsicPropertyName);
}

void TIPConfigurationModifier::PublishIPDeclaration(const std::string& AIntrinsicPropertyName,
                                                    TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  ip_configuration_modifier_detail::Change(AIntrinsicPropertyName, ADeclarations, {}, {ipkNotPublished});
}

void TIPConfigurationModifier::UnpublishIPDeclaration(const std::string& AIntrinsicPropertyName,
                                                      TQvxIntrinsicPropertyDeclarationList* ADeclarations) {
  ip_configuration_modifier_detail::Change(AIntrinsicPropertyName, ADeclarations, {ipkNotPublished}, {});
}

// Calls made one after the other do not exchange two types: after A to B, a call for B to A also
// turns the declarations that were B from the start into A.
void TIPConfigurationModifier::ReplaceQuantityTypes(TQvxIntrinsicPropertyDeclarationList* ADeclarations,
                                                    TQuantityType AOldQuantityType, TQuantityType ANewQuantityType) {
  if (!ADeclarations) return;
  for (int i = 0; i < ADeclarations->Count(); ++i)
    if (auto* declaration = dynamic_cast<TIPDoubleWithUnitDeclaration*>(ADeclarations->GetItem(i)))
      if (declaration->QuantityType() == AOldQuantityType) declaration->SetQuantityType(ANewQuantityType);
}

}  // namespace qvx
