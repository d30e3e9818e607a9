// The user-facing parameters of a material, offered as its own properties to
// the command language and to remote scripting. They are the derived
// parameters of the material's "User" collection tree; a collection offers
// those of itself and of the collections below it. Registered only while the
// material framework is in use (not with USE_LEGACY_MATERIALS).
//
//   TExtraPropertySuppliers::GetSupplierFor(soil)->GetExtraProperty(soil, "E")   // the soil's E
#pragma once

#include <string>
#include <vector>

#include "commands/QvxExtraPropertySuppliers.h"

namespace qvx {

class TMXPropertyCollectionClass;

// A material's suppliers: the properties of its "User" collection.
class TEPSQvxMaterialX : public TBaseExtraPropertySupplier {
  QVX_ASSOCIATION_CLASS(TEPSQvxMaterialX, TBaseExtraPropertySupplier)

public:
  const ClassInfo* GetSupportedClass() const override;
  // What the "User" collection's supplier enumerates for that collection.
  void EnumerateExtraProperties(TObject* AObject, const TEnumeratePropertyFunc& AEnumProc,
                                const std::vector<TQvxIntrinsicProperty*>* AExistingIPs) const override;
  // The derived property of that name of the object's root material; null when none.
  TQvxIntrinsicProperty* GetExtraProperty(TObject* AObject, const std::string& AName) const override;
  // The class of the material's "User" collection.
  virtual const TMXPropertyCollectionClass* GetUserPropertyCollectionClass() const = 0;
};

class TEPSQvxSoilMaterialX : public TEPSQvxMaterialX {
  QVX_ASSOCIATION_CLASS(TEPSQvxSoilMaterialX, TEPSQvxMaterialX)

public:
  const ClassInfo* GetSupportedClass() const override;
  const TMXPropertyCollectionClass* GetUserPropertyCollectionClass() const override;
};

class TEPSQvxStructuralMaterialX : public TEPSQvxMaterialX {
  QVX_ASSOCIATION_CLASS(TEPSQvxStructuralMaterialX, TEPSQvxMaterialX)

public:
  const ClassInfo* GetSupportedClass() const override;
  const TMXPropertyCollectionClass* GetUserPropertyCollectionClass() const override;
};

// A collection's supplier: the published derived properties of it and of the
// collections below it, none named like one the caller already lists.
class TEPSMaterialXPropertyCollection : public TBaseExtraPropertySupplier {
  QVX_ASSOCIATION_CLASS(TEPSMaterialXPropertyCollection, TBaseExtraPropertySupplier)

public:
  const ClassInfo* GetSupportedClass() const override;
  void EnumerateExtraProperties(TObject* AObject, const TEnumeratePropertyFunc& AEnumProc,
                                const std::vector<TQvxIntrinsicProperty*>* AExistingIPs) const override;
  TQvxIntrinsicProperty* GetExtraProperty(TObject* AObject, const std::string& AName) const override;
};

// The unit's start (nothing with USE_LEGACY_MATERIALS) and end.
void RegisterMaterialXExtraPropertySuppliers();
void UnregisterMaterialXExtraPropertySuppliers();

}  // namespace qvx
