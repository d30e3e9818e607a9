#include "project/TypeInfoRegisters.h"

#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

namespace type_info_registers_detail {

struct TRegistries {
  TDictionary<std::string, TCreateDeclarationFunction> Creators;
  TDictionary<std::string, std::vector<std::string>> EnumerationTexts;
  TDictionary<std::string, const TQvxIntrinsicPropertyClass*> EnumerationClasses;
};

TRegistries& Registries() {
  static TRegistries registries;
  return registries;
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> MakeDeclaration(const TQvxIntrinsicPropertyClass* APropClass,
                                                                  const std::string& AIntrinsicPropName,
                                                                  const TClassTypeInfo* ATypeInfo,
                                                                  const std::string& APropertyName,
                                                                  TQvxIntrinsicPropertyConfig AConfig,
                                                                  const std::string& ACaption) {
  return std::make_unique<TIntrinsicFromPropertyDeclaration>(AIntrinsicPropName, ATypeInfo, APropertyName, APropClass,
                                                             AConfig, true, ACaption);
}

// The names of the calculation types (not translated), entry 0 empty.
std::vector<std::string> CalculationTypeTexts() {
#define QVX_CALCULATION_TYPE_TEXT(v, n) std::string(n),
  return {QVX_CALCULATION_TYPE(QVX_CALCULATION_TYPE_TEXT)};
#undef QVX_CALCULATION_TYPE_TEXT
}

}  // namespace type_info_registers_detail

using type_info_registers_detail::Registries;

void TypeInfoRegisters::AddTypeDeclarationCreator(const std::string& AQualifiedTypeName,
                                                  TCreateDeclarationFunction ADeclarationCreator) {
  Registries().Creators.Add(AQualifiedTypeName, std::move(ADeclarationCreator));
}

const TCreateDeclarationFunction* TypeInfoRegisters::FindDeclarationCreator(std::string_view AQualifiedTypeName) {
  return Registries().Creators.Find(std::string(AQualifiedTypeName));
}

void TypeInfoRegisters::RegisterEnumerationClass(std::string_view AEnumName, const std::vector<std::string>& ATexts,
                                                 const TQvxIntrinsicPropertyClass* APropertyClass) {
  const std::string name(AEnumName);
  // Both or neither: a name already known is refused before anything is stored.
  if (Registries().EnumerationTexts.ContainsKey(name) || Registries().EnumerationClasses.ContainsKey(name))
    dictionary_detail::RaiseDuplicate();
  Registries().EnumerationTexts.Add(name, ATexts);
  Registries().EnumerationClasses.Add(name, APropertyClass);
}

bool TypeInfoRegisters::IsEnumerationRegistered(std::string_view AEnumName) {
  return Registries().EnumerationClasses.ContainsKey(std::string(AEnumName));
}

const std::vector<std::string>& TypeInfoRegisters::GetEnumerationTexts(std::string_view AEnumName) {
  const std::vector<std::string>* texts = Registries().EnumerationTexts.Find(std::string(AEnumName));
  if (!texts) dictionary_detail::RaiseNotFound();
  return *texts;
}

const TQvxIntrinsicPropertyClass* TypeInfoRegisters::GetEnumerationClass(std::string_view AEnumName) {
  const TQvxIntrinsicPropertyClass* const* propertyClass = Registries().EnumerationClasses.Find(std::string(AEnumName));
  if (!propertyClass) dictionary_detail::RaiseNotFound();
  return *propertyClass;
}

void TypeInfoRegisters::CreateDeclarations(const TClassTypeInfo* ATypeInfo,
                                           TQvxIntrinsicPropertyDeclarationList* AList) {
  for (const TClassPropertyInfo* property : ATypeInfo->GetProperties()) {
    const TPropertyTypeInfo& type = property->PropertyType();
    for (const TCustomAttributePtr& attribute : property->Attributes()) {
      const auto* intrinsic = dynamic_cast<const TIntrinsicPropertyAttribute*>(attribute.get());
      if (!intrinsic) continue;
      const std::string& name = intrinsic->Name();
      const std::string& caption = intrinsic->Caption();
      const TQvxIntrinsicPropertyConfig config = intrinsic->Config();
      const std::string propertyName = FindIntrinsicAttributeProperty(ATypeInfo, name);

      if (const TCreateDeclarationFunction* creator =
              type.QualifiedName.empty() ? nullptr : FindDeclarationCreator(type.QualifiedName)) {
        std::unique_ptr<TQvxIntrinsicPropertyDeclaration> declaration =
            (*creator)(name, ATypeInfo, propertyName, config, caption);
        if (auto* fromProperty = dynamic_cast<TIntrinsicFromPropertyDeclaration*>(declaration.get()))
          fromProperty->SetIsDerived(intrinsic->IsDerived());
        AList->Add(std::move(declaration));
      } else if (type.Kind != ptkEnumeration) {
        if (type.Kind != ptkClass || !type.IsQvxObjectDescendant)
          throw Exception(Format("Unsupported type of property %s.", {name}));
        AList->Add(std::make_unique<TIntrinsicFromPropertyDeclaration>(
            name, ATypeInfo, propertyName, &TIPQvxObjectFromProperty::StaticClassType(), &TQvxObject::StaticClassType(),
            config, intrinsic->IsDerived(), caption));
      } else {
        const std::vector<std::string>& texts = GetEnumerationTexts(type.Name);
        const TQvxIntrinsicPropertyClass* propertyClass = GetEnumerationClass(type.Name);
        auto declaration = std::make_unique<TIntrinsicEnumerationFromPropertyDeclaration>(
            name, ATypeInfo, propertyName, propertyClass, config, texts, intrinsic->IsDerived(), caption);
        declaration->SetEnumeratorName(type.Name);
        AList->Add(std::move(declaration));
      }
    }
  }
}

void TypeInfoRegisters::Clear() {
  Registries().Creators.Clear();
  Registries().EnumerationTexts.Clear();
  Registries().EnumerationClasses.Clear();
}

// ---------------------------------------------------------------------------
// Standard creators

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TStandardProxyDeclarations::CreateDoubleDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return type_info_registers_detail::MakeDeclaration(&TIPDoubleFromProperty::StaticClassType(), AIntrinsicPropName,
                                                     ATypeInfo, APropertyName, AConfig, ACaption);
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TStandardProxyDeclarations::CreateIntegerDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return type_info_registers_detail::MakeDeclaration(&TIPIntegerFromProperty::StaticClassType(), AIntrinsicPropName,
                                                     ATypeInfo, APropertyName, AConfig, ACaption);
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TStandardProxyDeclarations::CreateBooleanDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return type_info_registers_detail::MakeDeclaration(&TIPBooleanFromProperty::StaticClassType(), AIntrinsicPropName,
                                                     ATypeInfo, APropertyName, AConfig, ACaption);
}

std::unique_ptr<TQvxIntrinsicPropertyDeclaration> TStandardProxyDeclarations::CreateTextDeclaration(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption) {
  return type_info_registers_detail::MakeDeclaration(&TIPTextFromProperty::StaticClassType(), AIntrinsicPropName,
                                                     ATypeInfo, APropertyName, AConfig, ACaption);
}

void AddProxyDeclarationCreators() {
  TypeInfoRegisters::AddTypeDeclarationCreator(TPropertyValueTraits<double>::Type().QualifiedName,
                                               &TStandardProxyDeclarations::CreateDoubleDeclaration);
  TypeInfoRegisters::AddTypeDeclarationCreator(TPropertyValueTraits<std::int32_t>::Type().QualifiedName,
                                               &TStandardProxyDeclarations::CreateIntegerDeclaration);
  TypeInfoRegisters::AddTypeDeclarationCreator(TPropertyValueTraits<bool>::Type().QualifiedName,
                                               &TStandardProxyDeclarations::CreateBooleanDeclaration);
  TypeInfoRegisters::AddTypeDeclarationCreator(TPropertyValueTraits<std::string>::Type().QualifiedName,
                                               &TStandardProxyDeclarations::CreateTextDeclaration);
}

void InitializeTypeInfoRegisters() {
  TypeInfoRegisters::Clear();
  AddProxyDeclarationCreators();
  TypeInfoRegisters::RegisterEnumeration<TCalculationType>(type_info_registers_detail::CalculationTypeTexts());
}

void FinalizeTypeInfoRegisters() { TypeInfoRegisters::Clear(); }

}  // namespace qvx
