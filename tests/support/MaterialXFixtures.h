// Scope guards and a family of test parameter groups for the material model
// framework's tests.
//
//   ScopedMaterialXFramework framework;     // empty registries, no material aliases, a 3D client
//   ScopedMaterialXClient client(mxcgt2D);  // the viewer's client, in the 2D edition
//
// The test family (namespace qvx::test::mxfamily): material classes, a tree of
// collection classes, parameter groups forming a diamond, a cycle, a group with
// a further relation and a root unavailable in 3D, organizers whose reports carry
// initialisers, and configuration groups. RegisterTestFamily fills the
// registries with them the way a family's start does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loaders/resultfiles/VersionCompatibility.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/DynamicValue.h"
#include "objects/IPAliases.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ScopedExecutableProductType.h"

namespace qvx::test {

// For the life of the guard: the viewer's material client, in the 2D edition
// (pt2DX) for mxcgt2D and the 3D edition otherwise; or, with mxcgtNone, no client
// at all. Afterwards the client that existed before (or none) is back.
class ScopedMaterialXClient {
public:
  explicit ScopedMaterialXClient(TMaterialXClientGeometryType AGeometry)
      : FEdition(AGeometry == mxcgt2D ? pt2DX : pt3D), FSaved(TMaterialXClient_Abstract::ReleaseInstance()) {
    if (AGeometry != mxcgtNone) TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
  }
  ~ScopedMaterialXClient() {
    TMaterialXClient_Abstract::FreeInstance();
    if (FSaved) TMaterialXClient_Abstract::Install(std::move(FSaved));
  }
  ScopedMaterialXClient(const ScopedMaterialXClient&) = delete;
  ScopedMaterialXClient& operator=(const ScopedMaterialXClient&) = delete;

private:
  ScopedExecutableProductType FEdition;
  std::unique_ptr<TMaterialXClient_Abstract> FSaved;
};

// For the life of the guard: empty registries, an empty material alias context
// and a client of its own (the viewer's, of the geometry given; none for
// mxcgtNone); afterwards the registries, the aliases and the client of before are
// back (the classes registered meanwhile have left the object class registry).
class ScopedMaterialXFramework {
public:
  explicit ScopedMaterialXFramework(TMaterialXClientGeometryType AClient = mxcgt3D)
      : FClient(AClient), FSaved(TMaterialXRegistries::TakeRegistries()) {
    TIPAliasRegistry::UnregisterAliases(&TQvxMaterialX::StaticClassType());
  }
  ~ScopedMaterialXFramework() {
    TMaterialXRegistries::RestoreRegistries(std::move(FSaved));
    TMaterialXRegistries::TransferAliasesToIPRegistry();
  }
  ScopedMaterialXFramework(const ScopedMaterialXFramework&) = delete;
  ScopedMaterialXFramework& operator=(const ScopedMaterialXFramework&) = delete;

private:
  ScopedMaterialXClient FClient;
  TMaterialXRegistries::TSavedRegistries FSaved;
};

namespace mxfamily {

// ---- material classes
class TTestMX_Material : public TQvxMaterialX {
  QVX_METACLASS(TTestMX_Material, TQvxMaterialX)
};
class TTestMX_OtherMaterial : public TQvxMaterialX {
  QVX_METACLASS(TTestMX_OtherMaterial, TQvxMaterialX)
};
// A descendant: registrations by class do not cover it.
class TTestMX_DerivedMaterial : public TTestMX_Material {
  QVX_METACLASS(TTestMX_DerivedMaterial, TTestMX_Material)
};

// ---- collections: Root (persistent) with Child (with GrandChild) and Sibling; Derived on its own
class TTestMX_Collection_Root : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_Root, TMXPropertyCollection)
public:
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }
};
class TTestMX_Collection_Child : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_Child, TMXPropertyCollection)
public:
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return &TTestMX_Collection_Root::StaticClassType();
  }
};
class TTestMX_Collection_GrandChild : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_GrandChild, TMXPropertyCollection)
public:
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return &TTestMX_Collection_Child::StaticClassType();
  }
};
class TTestMX_Collection_Sibling : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_Sibling, TMXPropertyCollection)
public:
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return &TTestMX_Collection_Root::StaticClassType();
  }
};
class TTestMX_Collection_Derived : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_Derived, TMXPropertyCollection)
public:
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
};

// ---- parameter groups
// A group without dependencies.
class TTestMX_APG_Leaf : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_Leaf, TMXAssociatedParameterGroup)
};
class TTestMX_APG_Bottom : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_Bottom, TMXAssociatedParameterGroup)
};
class TTestMX_APG_Left : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_Left, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_Bottom>());
  }
};
class TTestMX_APG_Right : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_Right, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_Bottom>());
  }
};
// Left and Right both depend on Bottom.
class TTestMX_RootAPG_Diamond : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_RootAPG_Diamond, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_Left>());
    AEnumProc(APGClass<TTestMX_APG_Right>());
  }
};
class TTestMX_APG_CycleB;
class TTestMX_APG_CycleA : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_CycleA, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc);
};
class TTestMX_APG_CycleB : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_CycleB, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_CycleA>());
  }
};
inline void TTestMX_APG_CycleA::DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,
                                                      const TMX_APG_EnumerationProc& AEnumProc) {
  AEnumProc(APGClass<TTestMX_APG_CycleB>());
}
// A group that only a further relation brings in.
class TTestMX_APG_Related : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_Related, TMXAssociatedParameterGroup)
};
// Depends on Left; RegisterTestFamily relates Related to it.
class TTestMX_RootAPG_Extra : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_RootAPG_Extra, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_Left>());
  }
};
// Not available in 3D (as the moment-curvature embedded-beam root).
class TTestMX_RootAPG_2DOnly : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_RootAPG_2DOnly, TMXAssociatedParameterGroup)
public:
  static bool IsAvailableIn3D(const TMXAssociatedParameterGroupClass&) { return false; }
};

// ---- organizers
// Of Left: "E" and "nu" with defaults, then a table with two rows.
class TTestMX_Organizer_LeftPersistent : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TTestMX_Organizer_LeftPersistent, TMXAssociatedParameterGroupOrganizer)
public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override {
    AEnumProc("Stiffness", "E", mxpctPersistent, CreateDefaultValue(TValue::FromDouble(1000.0)));
    AEnumProc("Stiffness", "nu", mxpctPersistent, CreateDefaultValue(TValue::FromDouble(0.3)));
    AEnumProc("Flow", "Table", mxpctPersistent, CreateDefaultTableRows(2));
  }
};
// Of Left, derived: "SoilModel" changes the structure.
class TTestMX_Organizer_LeftDerived : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TTestMX_Organizer_LeftDerived, TMXAssociatedParameterGroupOrganizer)
public:
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override {
    AEnumProc("Stiffness", "EDerived", mxpctDerived, nullptr);
  }
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override {
    AEnumProc("SoilModel");
  }
};
// Of Bottom, derived: "DllFile" then "ModelInDll".
class TTestMX_Organizer_BottomDerived : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TTestMX_Organizer_BottomDerived, TMXAssociatedParameterGroupOrganizer)
public:
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override {
    AEnumProc("DllFile");
    AEnumProc("ModelInDll");
  }
};

// ---- constructors
class TTestMX_Constructor : public TMXParametersConstructor {
public:
  explicit TTestMX_Constructor(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }

protected:
  void DoInitializeDeclarations() override {}

private:
  std::string FName;
};

// ---- configuration groups
inline TVisibilityFunction HiddenRule() {
  return [](TQvxMaterialX*) { return mxvHidden; };
}
class TTestMX_ConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTestMX_ConfigGroup, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("E", HiddenRule());
  }
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override {
    AEnumProc("E", [](TQvxMaterialX*) { return mxmReadOnly; });
    AEnumProc("nu", [](TQvxMaterialX*) { return mxmMutable; });
  }
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override {
    AEnumProc("Model", [](TQvxMaterialX*) { return TEnumValuesInfo({2, 0}); });
  }
};
// A second visibility rule for "E".
class TTestMX_ConfigGroup_MoreOfE : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTestMX_ConfigGroup_MoreOfE, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("E", HiddenRule());
  }
};

class TTestMX_FactoryFunctions : public TMaterialXFactoryFunctions {
  QVX_MX_CLASS(TTestMX_FactoryFunctions, TMaterialXFactoryFunctions)
};

// A registration function: exactly the material class (not its descendants) and
// the integer sub-identifier; the class is compared first, so a value of another
// kind is never read for another class.
inline TMXRootPropertyRegistrationFunc MaterialAndModel(const TQvxMaterialXClass* AClass, std::int64_t AModel) {
  return [AClass, AModel](const TQvxMaterialXClass* AMaterialXClass, const TValue& ASubIdentifier) {
    return AMaterialXClass == AClass && ASubIdentifier.AsInteger() == AModel;
  };
}

// Roots of TTestMX_Material: 1 Diamond, 2 Cycle (CycleA), 3 Extra, 4 2DOnly; of
// TTestMX_OtherMaterial: 1 Leaf. Further relation Extra -> Related; organizers
// of Left and Bottom; one constructor per kind for Left, a persistent one for
// Bottom; the configuration group of Left.
inline void RegisterTestFamily() {
  const auto* material = &TTestMX_Material::StaticClassType();
  TMaterialXRegistries::RegisterFactoryFunctions(material, &TTestMX_FactoryFunctions::StaticClassType());
  TMaterialXRegistries::RegisterMXPropertyCollection(&TTestMX_Collection_GrandChild::StaticClassType());
  TMaterialXRegistries::RegisterMXPropertyCollection(&TTestMX_Collection_Sibling::StaticClassType());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 1),
                                                     APGClass<TTestMX_RootAPG_Diamond>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 2), APGClass<TTestMX_APG_CycleA>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 3), APGClass<TTestMX_RootAPG_Extra>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 4), APGClass<TTestMX_RootAPG_2DOnly>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(&TTestMX_OtherMaterial::StaticClassType(), 1),
                                                     APGClass<TTestMX_APG_Leaf>());
  TMaterialXRegistries::RegisterAdditionalAPGRelation(APGClass<TTestMX_RootAPG_Extra>(),
                                                      APGClass<TTestMX_APG_Related>());
  TMaterialXRegistries::RegisterMXParametersOrganizer(APGClass<TTestMX_APG_Left>(), mxpctPersistent,
                                                      &TTestMX_Organizer_LeftPersistent::StaticClassType());
  TMaterialXRegistries::RegisterMXParametersOrganizer(APGClass<TTestMX_APG_Left>(), mxpctDerived,
                                                      &TTestMX_Organizer_LeftDerived::StaticClassType());
  TMaterialXRegistries::RegisterMXParametersOrganizer(APGClass<TTestMX_APG_Bottom>(), mxpctDerived,
                                                      &TTestMX_Organizer_BottomDerived::StaticClassType());
  TMaterialXRegistries::RegisterMXParametersConstructor(APGClass<TTestMX_APG_Left>(), mxpctPersistent,
                                                        std::make_unique<TTestMX_Constructor>("LeftPersistent"));
  TMaterialXRegistries::RegisterMXParametersConstructor(APGClass<TTestMX_APG_Left>(), mxpctDerived,
                                                        std::make_unique<TTestMX_Constructor>("LeftDerived"));
  TMaterialXRegistries::RegisterMXParametersConstructor(APGClass<TTestMX_APG_Bottom>(), mxpctPersistent,
                                                        std::make_unique<TTestMX_Constructor>("BottomPersistent"));
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TTestMX_APG_Left>(),
                                                           &TTestMX_ConfigGroup::StaticClassType());
}

}  // namespace mxfamily

// A material with a hand-built tree (namespace qvx::test::mxtree):
//
//   Internal (persistent): E, Label, Drained, Curve (a table of Strain and Stress)
//     Stiffness: Eref, Shared
//   User (derived): Identification, EDerived (reads and writes E), Shared, Drained,
//                   Curve (the rows of the persistent Curve)
//     Strength: Phi, Mode (First, Second, Third), Shared (a second one, nested),
//               Factors (a table of doubles of its own)
//   Global (derived): ProjectDepth (the query function's "Depth")
//
// The derived values live in fields of the material. Strength's hook can write
// Shared when Phi changes (a nested change) or raise; the counting rule set
// (RegisterTreeRules) hides Phi when the material says so, makes EDerived
// read-only and offers Mode's values 2 and 1, counting its calls.
namespace mxtree {

class TTreeMX_Material : public TQvxMaterialX {
  QVX_METACLASS(TTreeMX_Material, TQvxMaterialX)

public:
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Tree"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Trees"; }

  std::string FIdentification = "Sand";
  double FShared = 1.0;
  double FNestedShared = 2.0;
  bool FDrained = true;
  double FPhi = 30.0;
  std::int32_t FMode = 0;
  // Hook switches of Strength.
  bool FPhiWritesShared = false;
  bool FHookRaises = false;
  // Rule switch: Phi is hidden while set.
  bool FHidePhi = false;
};

inline TTreeMX_Material* TreeOf(TQvxIntrinsicProperty* AProperty) {
  return static_cast<TTreeMX_Material*>(TMaterialXTools::GetRootMaterialXFrom(AProperty));
}

// Strain and stress (a pressure).
class TTreeMX_CurveTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TTreeMX_CurveTable, TIPAdvancedTableTwoDoubles)

public:
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    if (AColumnNr == 0) ADeclaration.Reset("Strain", "Strain", {}, qtDummy, 0.0, 0.0);
    else ADeclaration.Reset("Stress", "Stress", {}, qtPressure, 0.0, 0.0);
  }
};

// The persistent table of that name of the material of AProperty.
inline TIPAdvancedTable* PersistentTableOf(TIPAdvancedTable* AProperty, const std::string& AName) {
  return dynamic_cast<TIPAdvancedTable*>(TMaterialXTools::GetInternalPropertyFrom(AProperty, AName));
}

class TTreeMX_Internal : public TMXPropertyCollection {
  QVX_METACLASS(TTreeMX_Internal, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Material::StaticClassType();
  }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Internal"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Persistent"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleDeclaration>("E", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "E", -1));
    list->Add("Label", &TIPText::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Label");
    list->Add("Drained", &TIPBoolean::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Drained");
    list->Add("Curve", &TTreeMX_CurveTable::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Curve");
    return list;
  }
};

class TTreeMX_Stiffness : public TMXPropertyCollection {
  QVX_METACLASS(TTreeMX_Stiffness, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Material::StaticClassType();
  }
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Internal::StaticClassType();
  }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Stiffness"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Stiffness caption"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Persistent"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleDeclaration>("Eref", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Eref", -1));
    list->Add(std::make_unique<TIPDoubleDeclaration>("Shared", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Shared", -1));
    return list;
  }
};

class TTreeMX_User : public TMXPropertyCollection {
  QVX_METACLASS(TTreeMX_User, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Material::StaticClassType();
  }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "User"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Derived"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPText_DerivedExternalDeclaration>(
        "Identification", TQvxIntrinsicPropertyConfig{}, [](TIPText* p) { return TreeOf(p)->FIdentification; },
        [](TIPText* p, const std::string& v) { TreeOf(p)->FIdentification = v; }, "Identification"));
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "EDerived", TQvxIntrinsicPropertyConfig{},
        [](TIPDouble* p) { return TMaterialXTools::GetInternalPropertyValueFrom(p, "E"); },
        [](TIPDouble* p, double v) { TMaterialXTools::SetInternalPropertyValueFrom(p, "E", v); }, "EDerived"));
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Shared", TQvxIntrinsicPropertyConfig{}, [](TIPDouble* p) { return TreeOf(p)->FShared; },
        [](TIPDouble* p, double v) { TreeOf(p)->FShared = v; }, "Shared"));
    list->Add(std::make_unique<TIPBoolean_DerivedExternalDeclaration>(
        "Drained", TQvxIntrinsicPropertyConfig{}, [](TIPBoolean* p) { return TreeOf(p)->FDrained; },
        [](TIPBoolean* p, bool v) { TreeOf(p)->FDrained = v; }, "Drained"));
    list->Add(std::make_unique<TIPAdvancedTable_DerivedExternalDeclaration>(
        "Curve", TQvxIntrinsicPropertyConfig{},
        [](TIPAdvancedTable* p, std::int32_t r) { return PersistentTableOf(p, "Curve")->GetRowObject(r); },
        [](TIPAdvancedTable* p) { return PersistentTableOf(p, "Curve")->GetRowCount(); },
        [](TIPAdvancedTable* p) { return PersistentTableOf(p, "Curve")->GetColumnDeclarations(); },
        [](TIPAdvancedTable* p, std::int32_t i) { return PersistentTableOf(p, "Curve")->InsertRow(i); },
        [](TIPAdvancedTable* p, std::int32_t i) { PersistentTableOf(p, "Curve")->DeleteRow(i); },
        [](TIPAdvancedTable* p) { return PersistentTableOf(p, "Curve")->GetMaxRowCount(); }, "Curve"));
    return list;
  }
};

class TTreeMX_Strength : public TMXPropertyCollection {
  QVX_METACLASS(TTreeMX_Strength, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Material::StaticClassType();
  }
  static const TMXPropertyCollectionClass* DoGetParentPropertyCollectionClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_User::StaticClassType();
  }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Strength"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Derived"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Phi", TQvxIntrinsicPropertyConfig{}, [](TIPDouble* p) { return TreeOf(p)->FPhi; },
        [](TIPDouble* p, double v) { TreeOf(p)->FPhi = v; }, "Phi"));
    list->Add(std::make_unique<TIPEnumeration_DerivedExternalDeclaration>(
        "Mode", &TIPEnumeration_DerivedExternal::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"First", "Second", "Third"}, [](TIPEnumeration* p) { return TreeOf(p)->FMode; },
        [](TIPEnumeration* p, std::int32_t v) { TreeOf(p)->FMode = v; }, "Mode"));
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Shared", TQvxIntrinsicPropertyConfig{}, [](TIPDouble* p) { return TreeOf(p)->FNestedShared; },
        [](TIPDouble* p, double v) { TreeOf(p)->FNestedShared = v; }, "Shared"));
    list->Add("Factors", &TTreeMX_CurveTable::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Factors");
    return list;
  }

  int FHookCalls = 0;
  int FAfterHookCalls = 0;

protected:
  void DoPropertyChanged(TQvxObject* AObject) override {
    ++FHookCalls;
    auto* material = static_cast<TTreeMX_Material*>(TMaterialXTools::GetRootMaterialXFrom(this));
    if (material->FHookRaises) throw Exception("hook failed");
    if (material->FPhiWritesShared && static_cast<TQvxIntrinsicProperty*>(AObject)->Name() == "Phi")
      TMaterialXTools::SetUserPropertyValueFrom(material, "Shared", 99.0);
  }
  void DoAfterPropertyChanged(TQvxObject*) override { ++FAfterHookCalls; }
};

class TTreeMX_Global : public TMXPropertyCollection {
  QVX_METACLASS(TTreeMX_Global, TMXPropertyCollection)

public:
  static const TQvxMaterialXClass* DoGetMaterialXClass(const TMXPropertyCollectionClass&) {
    return &TTreeMX_Material::StaticClassType();
  }
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Global"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Derived"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "ProjectDepth", TQvxIntrinsicPropertyConfig{},
        [](TIPDouble* p) {
          double depth = -1.0;
          TMaterialXTools::TryGetQueryValueFrom(p, "Depth", depth);
          return depth;
        },
        nullptr, "ProjectDepth"));
    return list;
  }
};

// The root group of the tree material and the counting rule set.
class TTreeMX_RootAPG : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTreeMX_RootAPG, TMXAssociatedParameterGroup)
};

struct TTreeRuleCounts {
  int Visibility = 0;
  int Mutability = 0;
  int ValidEnums = 0;
  int Total() const { return Visibility + Mutability + ValidEnums; }
};
inline TTreeRuleCounts& TreeRuleCounts() {
  static TTreeRuleCounts counts;
  return counts;
}

class TTreeMX_ConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTreeMX_ConfigGroup, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("Phi", [](TQvxMaterialX* m) {
      ++TreeRuleCounts().Visibility;
      return static_cast<TTreeMX_Material*>(m)->FHidePhi ? mxvHidden : mxvVisible;
    });
  }
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override {
    AEnumProc("EDerived", [](TQvxMaterialX*) {
      ++TreeRuleCounts().Mutability;
      return mxmReadOnly;
    });
  }
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override {
    AEnumProc("Mode", [](TQvxMaterialX*) {
      ++TreeRuleCounts().ValidEnums;
      return TEnumValuesInfo({2, 1});
    });
  }
};

inline void RegisterTreeRules() {
  TMaterialXRegistries::RegisterMXIPConfigurationFunctions(APGClass<TTreeMX_RootAPG>(),
                                                           &TTreeMX_ConfigGroup::StaticClassType());
}

template <class C>
TMXPropertyCollection* AddCollection(TQvxObservableObject* AParent) {
  TQvxUserFeature* feature = nullptr;
  AParent->AddFeatureOfType(&C::StaticClassType(), feature);
  return static_cast<TMXPropertyCollection*>(feature);
}

// The material's collections, built the way the factory does (under construction).
inline void BuildTree(TQvxMaterialX* AMaterial) {
  AMaterial->SetIsUnderConstruction(true);
  AMaterial->SetRootAPGClass(APGClass<TTreeMX_RootAPG>());
  TMXPropertyCollection* internal = AddCollection<TTreeMX_Internal>(AMaterial);
  AddCollection<TTreeMX_Stiffness>(internal);
  TMXPropertyCollection* user = AddCollection<TTreeMX_User>(AMaterial);
  AddCollection<TTreeMX_Strength>(user);
  AddCollection<TTreeMX_Global>(AMaterial);
  AMaterial->ReattachUserPropertiesObserver();
  AMaterial->SetIsUnderConstruction(false);
}

// A manager, the framework's registries for the test and one tree material
// named Material_1 (built outside undo).
struct TreeMaterialFixture {
  ScopedMaterialXFramework Framework;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TTreeMX_Material> Material;

  TreeMaterialFixture() {
    RegisterTreeRules();
    TreeRuleCounts() = {};
    Material = NewMaterial("Material_1");
  }

  QvxPtr<TTreeMX_Material> NewMaterial(const std::string& AName, bool AWithTree = true) {
    Manager.LockRevert();
    QvxPtr<TTreeMX_Material> material = TTreeMX_Material::Create(&Manager);
    material->SetName(AName);
    if (AWithTree) BuildTree(material.get());
    Manager.UnlockRevert();
    return material;
  }
  TTreeMX_Strength* Strength() {
    return static_cast<TTreeMX_Strength*>(
        TMaterialXTools::GetPropertyCollectionByType(Material.get(), &TTreeMX_Strength::StaticClassType()));
  }
};

}  // namespace mxtree

}  // namespace qvx::test
