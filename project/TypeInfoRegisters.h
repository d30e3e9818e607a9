// The registries behind intrinsic properties declared from class properties:
// declaration creators by qualified value-type name, and per enumeration type
// the value texts and the property class. Filled at start-up (the standard
// creators for double, integer, Boolean and text; then each unit that defines an
// enumeration used this way registers its texts), read-only afterwards, emptied
// at the end.
//
// A model class declares its tagged class properties from its
// CreateIntrinsicPropertyDeclarations:
//
//   static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
//       const TQvxObservableObjectClass& Self) {
//     TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
//     TypeInfoRegisters::CreateDeclarations<TGenInfo>(list);
//     return list;
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/IntrinsicFromProperty.h"

namespace qvx {

// Makes the declaration of an intrinsic property AIntrinsicPropName that reads
// and writes class property APropertyName of the class described by ATypeInfo.
using TCreateDeclarationFunction = std::function<std::unique_ptr<TQvxIntrinsicPropertyDeclaration>(
    const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
    TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption)>;

class TypeInfoRegisters {
public:
  TypeInfoRegisters() = delete;

  // EListError "Duplicates not allowed" for a second creator of one type name.
  static void AddTypeDeclarationCreator(const std::string& AQualifiedTypeName,
                                        TCreateDeclarationFunction ADeclarationCreator);
  // The creator registered for the type name, or null.
  static const TCreateDeclarationFunction* FindDeclarationCreator(std::string_view AQualifiedTypeName);

  // Registers the value texts of T (in ordinal order) and TIPEnumerationFromProperty<T>
  // under T's type name; EListError "Duplicates not allowed" when T is registered.
  template <QvxEnum T>
  static void RegisterEnumeration(const std::vector<std::string>& ATexts) {
    RegisterEnumerationClass(EnumTraits<T>::typeName, ATexts, &TIPEnumerationFromProperty<T>::StaticClassType());
  }
  static void RegisterEnumerationClass(std::string_view AEnumName, const std::vector<std::string>& ATexts,
                                       const TQvxIntrinsicPropertyClass* APropertyClass);
  static bool IsEnumerationRegistered(std::string_view AEnumName);
  // EListError "Item not found" for an enumeration that is not registered.
  static const std::vector<std::string>& GetEnumerationTexts(std::string_view AEnumName);
  static const TQvxIntrinsicPropertyClass* GetEnumerationClass(std::string_view AEnumName);

  // Appends the declarations of T's tagged class properties to AList, in the
  // order of T's property table and, per property, of its attributes.
  template <HasClassTypeInfo T>
  static void CreateDeclarations(TQvxIntrinsicPropertyDeclarationList* AList) {
    CreateDeclarations(&T::ClassTypeInfo(), AList);
  }
  // Exception "Unsupported type of property %s." for a tagged property whose type
  // has no creator and is neither an enumeration nor a descendant of TQvxObject.
  static void CreateDeclarations(const TClassTypeInfo* ATypeInfo, TQvxIntrinsicPropertyDeclarationList* AList);

  // Empties the three registries.
  static void Clear();
};

// The standard creators: each makes a TIntrinsicFromPropertyDeclaration of its
// property class, marked derived (CreateDeclarations then takes the attribute's flag).
class TStandardProxyDeclarations {
public:
  TStandardProxyDeclarations() = delete;
  static std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateDoubleDeclaration(
      const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
      TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  static std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateIntegerDeclaration(
      const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
      TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  static std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateBooleanDeclaration(
      const std::string& AIntrinsicPropName, const TClassTypeInfo* ATypeInfo, const std::string& APropertyName,
      TQvxIntrinsicPropertyConfig AConfig, const std::string& ACaption);
  static std::unique_ptr<TQvxIntrinsicPropertyDeclaration> CreateTextDeclaration(const std::string& AIntrinsicPropName,
                                                                                 const TClassTypeInfo* ATypeInfo,
                                                                                 const std::string& APropertyName,
                                                                                 TQvxIntrinsicPropertyConfig AConfig,
                                                                                 const std::string& ACaption);
};

// Adds the four standard creators.
void AddProxyDeclarationCreators();

// Start and end of the unit: the standard creators and the calculation-type
// names; the end empties the registries.
void InitializeTypeInfoRegisters();
void FinalizeTypeInfoRegisters();

}  // namespace qvx
