// Material data providers: which value a material gives for one entry (data
// type, index) of a classic binary material block, with its quantity type so
// that a caller can show it in the project's units.
//
// Three levels, all classes that are never instantiated (each static object is
// its class reference, its class-level operations are its virtual members):
// providers register one value function per entry they know under their class
// type, once at the program's start (RegisterInternalData); a collection is
// the ordered list of providers serving one soil model or structural type; the
// registry maps a material, by class and sub-identifier, to its collection.
//
//   class TMyProvider : public TMaterialXDataProvider {
//     QVX_MX_DATA_PROVIDER(TMyProvider, TMaterialXDataProvider)
//   public:
//     void RegisterInternalData() const override {
//       RegisterDataFunction(mxdpdtProlaysR, mxdpIndex1,
//                            TMaterialXDataProviderFunctions::GetInternalIntrinsicPropertyFunction("gammaUnsat"));
//     }
//   };
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "materials/framework/bindings/MaterialXBindingTypes.h"
#include "materials/framework/core/MaterialXClassReferences.h"
#include "objects/DynamicValue.h"
#include "objects/SystemOfUnits.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxMaterialX;
class TQvxMaterialXClass;
class TQvxObject;

QVX_DECLARE_EXCEPTION(EMaterialXDataProviderException, Exception);
QVX_DECLARE_EXCEPTION(EMaterialXDataProviderFunctionsException, Exception);

// The kind a reader of a classic block takes a value as: the slot's type. The
// dynamic value holds integers of every width (currency as its integer scaled
// by 10^4) and doubles of both widths; mxdvkValue says "what the dynamic value
// holds" (Boolean, integer, double or text).
// clang-format off
#define QVX_MX_DATA_VALUE_KIND(X) \
  X(mxdvkValue) X(mxdvkInteger) X(mxdvkByte) X(mxdvkSmallInt) X(mxdvkDouble) X(mxdvkExtended) X(mxdvkCurrency) \
  X(mxdvkBoolean) X(mxdvkEnumeration) X(mxdvkText)
// clang-format on
QVX_ENUM(TMXDataValueKind, std::uint8_t, QVX_MX_DATA_VALUE_KIND)
#undef QVX_MX_DATA_VALUE_KIND
using enum TMXDataValueKind;

struct TValueWithQuantityType {
  TValue Value;
  // Of a floating-point value; qtDummy for values without unit.
  TQuantityType QuantityType = qtDummy;
  TMXDataValueKind Kind = mxdvkValue;

  // Kind, or for mxdvkValue the kind of what Value holds (mxdvkValue for anything else).
  TMXDataValueKind RecordedKind() const;
  static TValueWithQuantityType Create(const TValue& AValue, TQuantityType AQuantityType, TMXDataValueKind AKind);

  static TValueWithQuantityType Create(const TValue& AValue, TQuantityType AQuantityType);
  // The property's value as a dynamic value; the declaration's quantity type
  // for a double with unit, else qtDummy.
  static TValueWithQuantityType Create(TQvxIntrinsicProperty* AIntrinsicProperty);
  // A double converted to the presentation unit of its quantity type in that
  // system; anything else, or no system, unchanged.
  TValue ValueInPresentationUnits(const TSystemOfUnits* ASystemOfUnits) const;
};

// Any object of a material's hierarchy; properties are looked up from its root material.
using TMXDataValueFunction = std::function<TValueWithQuantityType(TQvxObject* ASomeObjectInHierarchy)>;
using TMXDataEntryVisitorProc = std::function<void(TMX_DataProviderIndex AIndex, const TValueWithQuantityType& AValue)>;
using TMXDataIndexVisitorProc = std::function<void(TMX_DataProviderIndex AIndex)>;

class TMaterialXDataProvider : public ClassInfo {
public:
  static const TMaterialXDataProvider& StaticClassType();

  // ---- class-level virtuals, in slot order (both EAbstractError here)
  // The provider class itself, the key of its functions.
  virtual const TMaterialXDataProvider* DoGetClassType() const;
  virtual void RegisterInternalData() const;

  const TMaterialXDataProvider* GetClassType() const { return DoGetClassType(); }
  // EListError "Duplicates not allowed" for an entry the class has a function for already.
  void RegisterDataFunction(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                            const TMXDataValueFunction& AFunction) const;
  // Empties the function registry of every provider.
  static void ClearRegistry();
  bool ContainsIndexForDataType(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // False with an empty function when the class has none for the entry.
  bool TryGetFunctionForIndex(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                              TMXDataValueFunction& AFunction) const;
  // Every index of the data type, evaluated for the material; nothing when the class has none.
  void EnumerateDataEntriesOfType(TQvxObject* ASomeObjectInHierarchy, TMX_DataProviderDataType ADataType,
                                  const TMXDataEntryVisitorProc& AVisitor) const;
  void EnumerateDataIndicesOfType(TMX_DataProviderDataType ADataType, const TMXDataIndexVisitorProc& AVisitor) const;
  // The entry's value (without its quantity type); EListError "Item not found"
  // when the class has no function for it.
  TValue EvaluateValueForMaterial(TQvxObject* ASomeObjectInHierarchy, TMX_DataProviderDataType ADataType,
                                  TMX_DataProviderIndex AIndex) const;

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXDataProviderClass = const TMaterialXDataProvider*;
using TMaterialXDataProviderEnumProc = std::function<void(TMaterialXDataProviderClass AProviderClass)>;

class TMaterialXDataProviderCollection : public ClassInfo {
public:
  static const TMaterialXDataProviderCollection& StaticClassType();

  // Hands each provider class to the procedure, in the collection's fixed order (EAbstractError here).
  virtual void DoEnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const;

  void EnumerateDataProviders(const TMaterialXDataProviderEnumProc& AEnumProc) const {
    DoEnumerateDataProviders(AEnumProc);
  }
  bool ContainsIndexForDataType(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex) const;
  // The function of the last provider in order that has the entry.
  bool TryGetFunctionForIndex(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                              TMXDataValueFunction& AFunction) const;
  // Provider after provider (an index several register is visited once per provider).
  void EnumerateDataEntriesOfType(TQvxObject* ASomeObjectInHierarchy, TMX_DataProviderDataType ADataType,
                                  const TMXDataEntryVisitorProc& AVisitor) const;
  // Every provider that has the entry evaluates it, the last value wins;
  // EMaterialXDataProviderException (translated) "Unable to find the requested
  // data index %s from the type %s in data providers registry!" when none has it.
  TValue EvaluateValueForMaterial(TQvxObject* ASomeObjectInHierarchy, TMX_DataProviderDataType ADataType,
                                  TMX_DataProviderIndex AIndex) const;

protected:
  using ClassInfo::ClassInfo;
};

using TMaterialXDataProviderCollectionClass = const TMaterialXDataProviderCollection*;

class TMaterialXDataProviderRegistry {
public:
  // True when the registered collection serves materials of that class and sub-identifier.
  using TDataProviderRegistrationFunc =
      std::function<bool(const TQvxMaterialXClass* AMaterialClass, const TMaterialXSubIdentifier& ASubIdentifier)>;

  static void RegisterDataProviderCollection(const TDataProviderRegistrationFunc& ARegistrationFunction,
                                             TMaterialXDataProviderCollectionClass ACollectionClass);
  static void ClearRegistry();
  // The collection of the first function that accepts the material's class and
  // sub-identifier. A soil: its "SoilModel" (None is a model like any other).
  // A structural material: the first of anchor, beam, embedded beam, geogrid,
  // plate, discontinuity and cable it is ("Unable to determine the structural
  // material type" when none), and its "MaterialType" ("Unable to save the
  // material model of type "No material"!" for none). Anything else:
  // (translated) "Unable to find the data provider for this type!". No
  // function accepts: Exception (translated) "No data provider was registered
  // for this material!".
  static TMaterialXDataProviderCollectionClass GetDataProviderCollectionClassFor(TQvxMaterialX* AMaterial);
};

}  // namespace qvx

// The class reference of a provider and its DoGetClassType.
#define QVX_MX_DATA_PROVIDER(Class, Parent)                                             \
  QVX_MX_CLASS(Class, Parent)                                                           \
public:                                                                                 \
  const ::qvx::TMaterialXDataProvider* DoGetClassType() const override { return this; } \
                                                                                        \
private:
