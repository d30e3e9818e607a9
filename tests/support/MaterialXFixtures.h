// Scope guards and a family of test parameter groups for the material model
// framework's tests.
//
//   ScopedMaterialXFramework framework;     // empty registries, no material aliases, a 3D client
//   ScopedMaterialXClient client(mxcgt2D);  // the viewer's client, in the 2D edition
//
// The constructed family (namespace qvx::test::mxcons): test constructors whose
// declarations a script writes with the constructor's add-operations, the
// Rayleigh damping group declared with the common derived parameters, a group
// family declared with every add-operation over one persistent group, and a
// material built from the declarations of such constructors.
//
// The test family (namespace qvx::test::mxfamily): material classes, a tree of
// collection classes, parameter groups forming a diamond, a cycle, a group with
// a further relation and a root unavailable in 3D, organizers whose reports carry
// initialisers, and configuration groups. RegisterTestFamily fills the
// registries with them the way a family's start does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "loaders/resultfiles/VersionCompatibility.h"
#include "materials/framework/classes/CommonMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialXPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPropertyCollections.h"
#include "materials/framework/classes/SoilMaterialXFactoryFunctions.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXClientVistar.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXInternalBuilder.h"
#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/framework/core/MaterialXRegisters_Structural.h"
#include "materials/framework/derived/CommonMaterialXDerivedParametersConstructorFunctions.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/DynamicValue.h"
#include "objects/IPAliases.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ScopedExecutableProductType.h"

namespace qvx::test {

// For the life of the guard: the viewer's material client, in the 2D edition
// (pt2DX) for mxcgt2D and the 3D edition otherwise; or, with mxcgtNone, no client
// at all. Afterwards the client that existed before (or none) is back.
class ScopedMaterialXClient {
public:
  // FEdition is declared before FSaved, so the edition is switched before the old client is
  // released, and the new client is created in the body with the edition already in place. With
  // mxcgtNone the edition is still set to pt3D; the test is for mxcgt2D alone.
  explicit ScopedMaterialXClient(TMaterialXClientGeometryType AGeometry)
      : FEdition(AGeometry == mxcgt2D ? pt2DX : pt3D), FSaved(TMaterialXClient_Abstract::ReleaseInstance()) {
    // By now the previous client has moved into FSaved, so Install does not compete with it. For
    // mxcgtNone nothing is installed and the slot stays as ReleaseInstance left it.
    if (AGeometry != mxcgtNone) TMaterialXClient_Abstract::Install(std::make_unique<TMaterialXClientVistar>());
  }
  // Frees whichever client is current, including one that a test installed itself, and puts the
  // saved one back if there was one. Members are destroyed after this body, in reverse order of
  // declaration, so the edition guard is released last, after the old client has been reinstalled.
  ~ScopedMaterialXClient() {
    TMaterialXClient_Abstract::FreeInstance();
    if (FSaved) TMaterialXClient_Abstract::Install(std::move(FSaved));
  }
  // A copy would run the destructor's restoring steps a second time and free the client that the
  // first run had just put back, so guards can be neither copied nor assigned.
  ScopedMaterialXClient(const ScopedMaterialXClient&) = delete;
  ScopedMaterialXClient& operator=(const ScopedMaterialXClient&) = delete;

private:
  ScopedExecutableProductType FEdition;
  std::unique_ptr<TMaterialXClient_Abstract> FSaved;
};

// For the life of the guard: empty registries, an empty material alias context
// and a client of its own (the viewer's, of the geometry given; none for
// mxcgtNone) and no enabled structural material types; afterwards the registries,
// the aliases, the enabled types and the client of before are
// back (the classes registered meanwhile have left the object class registry).
class ScopedMaterialXFramework {
public:
  // The initialisers follow the member order: client first, then the registries, then the enabled
  // material types. The aliases and the builder's associations have no saved copy in this class,
  // so the body clears them here and the destructor deals with them separately.
  explicit ScopedMaterialXFramework(TMaterialXClientGeometryType AClient = mxcgt3D)
      : FClient(AClient),
        FSaved(TMaterialXRegistries::TakeRegistries()),
        FSavedTypes(TMaterialXRegisters_Structural::TakeEnabledMaterialTypes()) {
    TIPAliasRegistry::UnregisterAliases(&TQvxMaterialX::StaticClassType());
    TMaterialXInternalBuilder::ResetAssociations();
  }
  // The associations go first, so that none made during the test is still held when the old
  // registries return. TransferAliasesToIPRegistry must come after RestoreRegistries, because the
  // aliases it transfers are those of the registries then in place; called earlier, it would work
  // from the test's own. FClient is destroyed after this body, so these steps still run with the
  // guard's client installed.
  ~ScopedMaterialXFramework() {
    TMaterialXInternalBuilder::ResetAssociations();
    TMaterialXRegistries::RestoreRegistries(std::move(FSaved));
    TMaterialXRegisters_Structural::RestoreEnabledMaterialTypes(std::move(FSavedTypes));
    TMaterialXRegistries::TransferAliasesToIPRegistry();
  }
  ScopedMaterialXFramework(const ScopedMaterialXFramework&) = delete;
  ScopedMaterialXFramework& operator=(const ScopedMaterialXFramework&) = delete;

private:
  // Declared first so that it is built first and destroyed last: the test's client surrounds the
  // whole life of the saved registries. Moving it below the other members would reverse that
  // order.
  ScopedMaterialXClient FClient;
  TMaterialXRegistries::TSavedRegistries FSaved;
  TMaterialXRegisters_Structural::TEnabledMaterialTypes FSavedTypes;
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
  // Root and Derived are the two classes of this set with an answer of their own. Child,
  // GrandChild and Sibling define none, so a call on them reaches the inherited
  // DoGetConstructorType with their class as argument.
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }
};
class TTestMX_Collection_Child : public TMXPropertyCollection {
  QVX_METACLASS(TTestMX_Collection_Child, TMXPropertyCollection)
public:
  // The place in the tree is given by this function and not by C++ inheritance: all five
  // collections derive directly from TMXPropertyCollection. Following the answers from GrandChild
  // gives Child and then Root.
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
// Names no parent collection class, so it stays outside the tree under Root and serves as a case
// with a different constructor type.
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
  // Reports direct dependencies and leaves the walk further down to the caller. Left and Right
  // give the same class object, so a walker can recognise Bottom by comparing pointers.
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
  // The order of the calls is the order in which a caller meets the groups. A plain depth-first
  // walk from here yields Diamond, Left, Bottom, Right, Bottom: five visits for four groups, so a
  // walker that wants distinct groups has to drop the second Bottom.
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_Left>());
    AEnumProc(APGClass<TTestMX_APG_Right>());
  }
};
class TTestMX_APG_CycleB;
class TTestMX_APG_CycleA : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_CycleA, TMXAssociatedParameterGroup)
public:
  // Declared here and defined below CycleB, because the body names CycleB, which is just a forward
  // declaration at this point.
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc);
};
class TTestMX_APG_CycleB : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TTestMX_APG_CycleB, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<TTestMX_APG_CycleA>());
  }
};
// Closes the cycle: CycleA leads to CycleB and CycleB leads back to CycleA. A walk over the
// dependencies ends only if it remembers the groups it has seen. The definition sits in a header
// outside its class, so it needs inline to be included in several translation units.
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
  // Its own report holds Left alone, which brings in Bottom. Related is absent here on purpose of
  // the case: it can be found solely through the relation that RegisterTestFamily adds, so a
  // caller that looks at dependencies alone sees three groups and one that also follows relations
  // sees four.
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
  // The arguments are the collection name, the parameter name, the constructor type and the
  // initialiser. The two doubles carry different defaults, 1000 and 0.3, so a mix-up between them
  // shows in the values. "Table" is in another collection, "Flow", so the reports cover two
  // collections.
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
    // A derived parameter gets its value from elsewhere, so it is reported with a null
    // initialiser. A caller has to test for that before it runs one.
    AEnumProc("Stiffness", "EDerived", mxpctDerived, nullptr);
  }
  // "SoilModel" is not among the parameters this organizer reports above. The two lists are
  // separate, and a name may be structure-changing without being reported here.
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override {
    AEnumProc("SoilModel");
  }
};
// Of Bottom, derived: "DllFile" then "ModelInDll".
class TTestMX_Organizer_BottomDerived : public TMXAssociatedParameterGroupOrganizer {
  QVX_MX_CLASS(TTestMX_Organizer_BottomDerived, TMXAssociatedParameterGroupOrganizer)
public:
  // This organizer overrides just the structural list and reports no parameters of its own. Two
  // names, unlike the single one of Left, let a test see both the order and the joining of lists
  // from several groups.
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override {
    AEnumProc("DllFile");
    AEnumProc("ModelInDll");
  }
};

// ---- constructors
class TTestMX_Constructor : public TMXParametersConstructor {
public:
  // The name given here is what ClassName returns, so instances of this one C++ class can be told
  // apart in the registries, such as "LeftPersistent" and "LeftDerived".
  explicit TTestMX_Constructor(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }

protected:
  // Adds no declarations. These constructors serve to check which one is registered for a group
  // and kind, which needs no properties.
  void DoInitializeDeclarations() override {}

private:
  std::string FName;
};

// ---- configuration groups
inline TVisibilityFunction HiddenRule() {
  // The answer does not depend on the material, so the argument is unused and the rule can be
  // called without a fully built one. Both configuration groups below take their rule for "E" from
  // here.
  return [](TQvxMaterialX*) { return mxvHidden; };
}
class TTestMX_ConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTestMX_ConfigGroup, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    AEnumProc("E", HiddenRule());
  }
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override {
    // "E" has a visibility rule and a mutability rule at once, which shows that the two kinds are
    // kept apart for one name. "nu" has a mutability rule only, and it gives the permissive answer
    // mxmMutable.
    AEnumProc("E", [](TQvxMaterialX*) { return mxmReadOnly; });
    AEnumProc("nu", [](TQvxMaterialX*) { return mxmMutable; });
  }
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override {
    // The list is neither ascending nor complete: 2 comes before 0, and 1 is left out. A caller
    // that sorts the values or fills the gap gives a visibly different result.
    AEnumProc("Model", [](TQvxMaterialX*) { return TEnumValuesInfo({2, 0}); });
  }
};
// A second visibility rule for "E".
class TTestMX_ConfigGroup_MoreOfE : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTestMX_ConfigGroup_MoreOfE, TMXIPConfigurationGroup)
public:
  // RegisterTestFamily does not register this group, so "E" has one visibility rule until a test
  // adds this class as well.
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
  // Both values are captured by copy, so the function can be kept in a registry after this call
  // has returned. The class is held as a pointer to its class object and is compared by identity,
  // which is why TTestMX_DerivedMaterial does not match TTestMX_Material.
  return [AClass, AModel](const TQvxMaterialXClass* AMaterialXClass, const TValue& ASubIdentifier) {
    return AMaterialXClass == AClass && ASubIdentifier.AsInteger() == AModel;
  };
}

// Roots of TTestMX_Material: 1 Diamond, 2 Cycle (CycleA), 3 Extra, 4 2DOnly; of
// TTestMX_OtherMaterial: 1 Leaf. Further relation Extra -> Related; organizers
// of Left and Bottom; one constructor per kind for Left, a persistent one for
// Bottom; the configuration group of Left.
inline void RegisterTestFamily() {
  // Meant to run while a ScopedMaterialXFramework is alive: the guard has set the earlier
  // registries aside, so these entries start from nothing and go away with it.
  const auto* material = &TTestMX_Material::StaticClassType();
  TMaterialXRegistries::RegisterFactoryFunctions(material, &TTestMX_FactoryFunctions::StaticClassType());
  // The two ends of the tree are registered by name of class; Child and Root are not. They can be
  // reached through the parent answers of GrandChild and Sibling, and both paths meet in Root.
  // TTestMX_Collection_Derived is left out altogether.
  TMaterialXRegistries::RegisterMXPropertyCollection(&TTestMX_Collection_GrandChild::StaticClassType());
  TMaterialXRegistries::RegisterMXPropertyCollection(&TTestMX_Collection_Sibling::StaticClassType());
  // The second argument of MaterialAndModel is the sub-identifier a lookup passes. For example,
  // TTestMX_Material with the integer 3 fails the functions for 1 and 2, matches the third and
  // gives TTestMX_RootAPG_Extra.
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 1),
                                                     APGClass<TTestMX_RootAPG_Diamond>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 2), APGClass<TTestMX_APG_CycleA>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 3), APGClass<TTestMX_RootAPG_Extra>());
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(material, 4), APGClass<TTestMX_RootAPG_2DOnly>());
  // Uses the sub-identifier 1 again, which Diamond has for the other class. The pair of class and
  // number decides, so 1 leads to Leaf here and to Diamond for TTestMX_Material.
  TMaterialXRegistries::RegisterMXRootParameterGroup(MaterialAndModel(&TTestMX_OtherMaterial::StaticClassType(), 1),
                                                     APGClass<TTestMX_APG_Leaf>());
  TMaterialXRegistries::RegisterAdditionalAPGRelation(APGClass<TTestMX_RootAPG_Extra>(),
                                                      APGClass<TTestMX_APG_Related>());
  // The organizers are handed over as class objects, whereas the constructors further down are
  // handed over as owned instances. Right, Leaf and Related get neither, so a caller also meets
  // groups for which nothing is registered.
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
  // Bottom has a persistent constructor but a derived organizer, so neither kind has both. A
  // lookup that ignores the kind would find an entry here where the exact one has none.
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

  // These members hold the values behind the derived properties of User and Strength, so each
  // material has its own set. The initial values are what those properties return before anything
  // is written.
  std::string FIdentification = "Sand";
  double FShared = 1.0;
  // Backs the "Shared" of Strength, while FShared backs the "Shared" of User. The start values 2.0
  // and 1.0 differ, so reading the property by name shows which of the two a lookup found. A third
  // "Shared", a stored one, is in Stiffness.
  double FNestedShared = 2.0;
  bool FDrained = true;
  double FPhi = 30.0;
  // An ordinal into First, Second, Third, so the material starts as First. The rule of
  // TTreeMX_ConfigGroup offers 2 and 1, so this start value is not one of the offered ones.
  std::int32_t FMode = 0;
  // Hook switches of Strength.
  bool FPhiWritesShared = false;
  // Tested before FPhiWritesShared in the hook. With both switches set the hook throws and the
  // nested write does not take place.
  bool FHookRaises = false;
  // Rule switch: Phi is hidden while set.
  bool FHidePhi = false;
};

// The cast is unchecked: the property has to belong to a TTreeMX_Material. The derived
// declarations of User and Strength reach the material's fields through this function, so they
// hold no pointer to a particular material and can be shared by all of them.
inline TTreeMX_Material* TreeOf(TQvxIntrinsicProperty* AProperty) {
  return static_cast<TTreeMX_Material*>(TMaterialXTools::GetRootMaterialXFrom(AProperty));
}

// At most this many rows of strain and stress.
inline constexpr std::int32_t TTreeCurveRowLimit = 20;

// Strain and stress (a pressure).
class TTreeMX_CurveTable : public TIPAdvancedTableTwoDoubles {
  QVX_METACLASS(TTreeMX_CurveTable, TIPAdvancedTableTwoDoubles)

public:
  // Shared by the stored "Curve" and by "Factors", since both use this class. The derived "Curve"
  // reports the same 20 by asking the stored table.
  TOptional<std::int32_t> GetMaxRowCount() const override { return TTreeCurveRowLimit; }
  // Column 0 is the strain, and any other number falls into the stress branch; the base class is a
  // table of two doubles, so that is column 1. The two columns differ in their quantity, qtDummy
  // and qtPressure.
  void GetDoubleColumnDeclaration(std::int32_t AColumnNr, TDoubleColumnDeclaration& ADeclaration) const override {
    if (AColumnNr == 0) ADeclaration.Reset("Strain", "Strain", {}, qtDummy, 0.0, 0.0);
    else ADeclaration.Reset("Stress", "Stress", {}, qtPressure, 0.0, 0.0);
  }
};

// The persistent table of that name of the material of AProperty.
inline TIPAdvancedTable* PersistentTableOf(TIPAdvancedTable* AProperty, const std::string& AName) {
  // Gives null when the property found is not an advanced table. The callbacks of the derived
  // "Curve" use the result at once, so the material must have its Internal collection with the
  // stored table before any of them runs.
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
    // The list starts from the declarations of the base class and the new ones are appended to it.
    // Leaving out the inherited call would lose those of the base. The other collections of this
    // tree build their lists in the same way.
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // The name is the key by which the derived side finds the stored value: EDerived asks for "E"
    // as text. Renaming the property here without changing those calls would break the link at run
    // time and not at compile time.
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
  // The one collection of this tree with a caption of its own. It differs from the name
  // "Stiffness", so a test can tell which of the two a caller used.
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Stiffness caption"; }
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Persistent"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleDeclaration>("Eref", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "Eref", -1));
    // Stored in the property itself, unlike the two derived properties of this name, which read
    // fields of the material. Writing one of the three leaves the other two as they are.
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
    // The getter and the setter capture nothing and find their material from the property they are
    // given. That matters because the declaration belongs to the collection class and serves the
    // properties of many materials.
    list->Add(std::make_unique<TIPText_DerivedExternalDeclaration>(
        "Identification", TQvxIntrinsicPropertyConfig{}, [](TIPText* p) { return TreeOf(p)->FIdentification; },
        [](TIPText* p, const std::string& v) { TreeOf(p)->FIdentification = v; }, "Identification"));
    // Holds no value of its own: reading and writing both go to the stored "E" of the same
    // material. After a write of 250 here, the stored "E" is 250, and a direct change of "E" is
    // seen here on the next read.
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "EDerived", TQvxIntrinsicPropertyConfig{},
        [](TIPDouble* p) { return TMaterialXTools::GetInternalPropertyValueFrom(p, "E"); },
        [](TIPDouble* p, double v) { TMaterialXTools::SetInternalPropertyValueFrom(p, "E", v); }, "EDerived"));
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Shared", TQvxIntrinsicPropertyConfig{}, [](TIPDouble* p) { return TreeOf(p)->FShared; },
        [](TIPDouble* p, double v) { TreeOf(p)->FShared = v; }, "Shared"));
    // Reads FDrained and not the stored "Drained" of Internal. Despite the common name the two are
    // independent, unlike EDerived and "E", so a write to one does not show in the other.
    list->Add(std::make_unique<TIPBoolean_DerivedExternalDeclaration>(
        "Drained", TQvxIntrinsicPropertyConfig{}, [](TIPBoolean* p) { return TreeOf(p)->FDrained; },
        [](TIPBoolean* p, bool v) { TreeOf(p)->FDrained = v; }, "Drained"));
    // The callbacks give, in this order, the row object, the row count, the column declarations,
    // the insertion, the deletion and the row limit. All of them forward to the stored table, so
    // no rows are copied and an insertion here appears there. The table is looked up anew in every
    // callback, which avoids keeping a pointer to it.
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
    // The value passed through the getter and the setter is the zero-based position in the list of
    // texts: 0 is First, 1 is Second and 2 is Third. Changing the order of the texts would change
    // the meaning of FMode and of the values in the rule for "Mode".
    list->Add(std::make_unique<TIPEnumeration_DerivedExternalDeclaration>(
        "Mode", &TIPEnumeration_DerivedExternal::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"First", "Second", "Third"}, [](TIPEnumeration* p) { return TreeOf(p)->FMode; },
        [](TIPEnumeration* p, std::int32_t v) { TreeOf(p)->FMode = v; }, "Mode"));
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Shared", TQvxIntrinsicPropertyConfig{}, [](TIPDouble* p) { return TreeOf(p)->FNestedShared; },
        [](TIPDouble* p, double v) { TreeOf(p)->FNestedShared = v; }, "Shared"));
    // A plain declaration in a collection under the derived User. It has no callbacks, so its rows
    // are its own, in contrast to the "Curve" of User.
    list->Add("Factors", &TTreeMX_CurveTable::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Factors");
    return list;
  }

  // Counted for each Strength collection, not for the process, so a second material starts at
  // zero.
  int FHookCalls = 0;
  int FAfterHookCalls = 0;

protected:
  // Counts first, so a call that then throws is still counted. The nested write depends on the
  // name "Phi", which also stops it from repeating: the change it causes is named "Shared", and a
  // hook called for that fails the name test and writes nothing.
  void DoPropertyChanged(TQvxObject* AObject) override {
    ++FHookCalls;
    auto* material = static_cast<TTreeMX_Material*>(TMaterialXTools::GetRootMaterialXFrom(this));
    if (material->FHookRaises) throw Exception("hook failed");
    // The cast takes AObject to be an intrinsic property. The check of FPhiWritesShared stands in
    // front, so with the switch off AObject is not looked at.
    if (material->FPhiWritesShared && static_cast<TQvxIntrinsicProperty*>(AObject)->Name() == "Phi")
      TMaterialXTools::SetUserPropertyValueFrom(material, "Shared", 99.0);
  }
  // Compared with FHookCalls, this count shows whether the second notification followed the first,
  // for instance when the first one raised.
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
          // The start value is the answer for the case that the query leaves depth alone, because
          // the result of TryGetQueryValueFrom is not examined. A value of -1 therefore tells a
          // test that no depth was supplied.
          double depth = -1.0;
          // Asks for "Depth", although the property is called "ProjectDepth". A query function set
          // up by a test has to answer to the shorter name. The declaration has a null setter, so
          // the value comes from the query alone.
          TMaterialXTools::TryGetQueryValueFrom(p, "Depth", depth);
          return depth;
        },
        nullptr, "ProjectDepth"));
    return list;
  }
};

// The root group of the tree material and the counting rule set.
class TTreeMX_RootAPG : public TMXAssociatedParameterGroup {
  // Reports no dependencies. Its use is to be the key under which RegisterTreeRules files the
  // rules and which BuildTree gives to the material; the two have to name the same group for the
  // rules to be found.
  QVX_MX_APG(TTreeMX_RootAPG, TMXAssociatedParameterGroup)
};

struct TTreeRuleCounts {
  int Visibility = 0;
  int Mutability = 0;
  int ValidEnums = 0;
  int Total() const { return Visibility + Mutability + ValidEnums; }
};
// There is one set of counts for the whole process, shared by all materials and, because the
// function is inline, by all translation units. It outlives a single test, so TreeMaterialFixture
// sets it back to zero.
inline TTreeRuleCounts& TreeRuleCounts() {
  static TTreeRuleCounts counts;
  return counts;
}

class TTreeMX_ConfigGroup : public TMXIPConfigurationGroup {
  QVX_MX_CLASS(TTreeMX_ConfigGroup, TMXIPConfigurationGroup)
public:
  void EnumVisibilityFunctions(const TFunctionRegistrationProc<TVisibilityFunction>& AEnumProc) const override {
    // Reads FHidePhi each time it is called, so the answer follows the switch, but a caller that
    // keeps an earlier answer does not see the change. The count shows whether the rule was really
    // asked again. The cast requires a TTreeMX_Material, which holds as long as the root group is
    // used for that class.
    AEnumProc("Phi", [](TQvxMaterialX* m) {
      ++TreeRuleCounts().Visibility;
      return static_cast<TTreeMX_Material*>(m)->FHidePhi ? mxvHidden : mxvVisible;
    });
  }
  void EnumMutabilityFunctions(const TFunctionRegistrationProc<TMutabilityFunction>& AEnumProc) const override {
    // The declaration of EDerived has a working setter and is not marked read-only. The
    // restriction comes from this rule alone, so it applies just where the rule set is registered
    // and asked.
    AEnumProc("EDerived", [](TQvxMaterialX*) {
      ++TreeRuleCounts().Mutability;
      return mxmReadOnly;
    });
  }
  void EnumValidEnumsFunctions(const TFunctionRegistrationProc<TValidEnumsFunction>& AEnumProc) const override {
    // The values are ordinals of "Mode": 2 and 1 stand for Third and Second, in this order. First,
    // which is 0, is not offered.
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

// The new feature comes back through the out parameter, which starts as null. C has to derive from
// TMXPropertyCollection, since the static_cast is not checked at run time. Callers use the
// returned pointer to add further collections below it or to fill it, and do not delete it.
template <class C>
TMXPropertyCollection* AddCollection(TQvxObservableObject* AParent) {
  TQvxUserFeature* feature = nullptr;
  AParent->AddFeatureOfType(&C::StaticClassType(), feature);
  return static_cast<TMXPropertyCollection*>(feature);
}

// The material's collections, built the way the factory does (under construction).
inline void BuildTree(TQvxMaterialX* AMaterial) {
  // The flag goes up before the first change and down after the last, so the whole tree is made in
  // the state of construction. A step added later belongs between the two calls. The root group is
  // set before the collections are added, so it is already known while they come into being.
  AMaterial->SetIsUnderConstruction(true);
  AMaterial->SetRootAPGClass(APGClass<TTreeMX_RootAPG>());
  // Internal goes in before User, because the derived properties EDerived and "Curve" look up
  // stored properties by name when they are read. Stiffness and Strength are added to their
  // parents and not to the material, in agreement with their DoGetParentPropertyCollectionClass.
  TMXPropertyCollection* internal = AddCollection<TTreeMX_Internal>(AMaterial);
  AddCollection<TTreeMX_Stiffness>(internal);
  TMXPropertyCollection* user = AddCollection<TTreeMX_User>(AMaterial);
  AddCollection<TTreeMX_Strength>(user);
  AddCollection<TTreeMX_Global>(AMaterial);
  // Comes after User and Strength have been added, so that the observer is attached to collections
  // that exist. A call before that point would have found no user properties.
  AMaterial->ReattachUserPropertiesObserver();
  AMaterial->SetIsUnderConstruction(false);
}

// A manager, the framework's registries for the test and one tree material
// named Material_1 (built outside undo).
struct TreeMaterialFixture {
  // The order of the members matters. Framework comes first, so the registries are emptied before
  // anything is registered, and they are restored last. Manager holds the address of Ids and
  // therefore follows it. Material comes last and is let go first, while the manager, the
  // identifiers and the registries are still there.
  ScopedMaterialXFramework Framework;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TTreeMX_Material> Material;

  TreeMaterialFixture() {
    // The rules are registered before the material is built, and the counts are cleared in
    // between. Rule calls made during the build are therefore part of the counts that a test finds
    // at its start.
    RegisterTreeRules();
    TreeRuleCounts() = {};
    Material = NewMaterial("Material_1");
  }

  // The revert lock covers creation, naming and building. With AWithTree false the result is a
  // bare material: it has neither a root group nor collections, so its derived values cannot be
  // reached through properties. Names are taken as they are given.
  QvxPtr<TTreeMX_Material> NewMaterial(const std::string& AName, bool AWithTree = true) {
    Manager.LockRevert();
    QvxPtr<TTreeMX_Material> material = TTreeMX_Material::Create(&Manager);
    material->SetName(AName);
    if (AWithTree) BuildTree(material.get());
    Manager.UnlockRevert();
    return material;
  }
  // Looks in the member Material, not in others made with NewMaterial. It gives access to the hook
  // counters, which are members of the C++ class and not properties.
  TTreeMX_Strength* Strength() {
    return static_cast<TTreeMX_Strength*>(
        TMaterialXTools::GetPropertyCollectionByType(Material.get(), &TTreeMX_Strength::StaticClassType()));
  }
};

}  // namespace mxtree

// Constructors whose declarations a script writes, and materials built from
// the declarations of constructors (namespace qvx::test::mxcons).
namespace mxcons {

// A constructor whose DoInitializeDeclarations runs the script it is given,
// with the add-operations open to it; counts its initialisations.
class TScriptedConstructor : public TMXParametersConstructor {
public:
  using TScript = std::function<void(TScriptedConstructor& AConstructor)>;
  // AReference is the persistent constructor whose declarations the interface operations mirror,
  // and null for a persistent constructor. It is a plain pointer, so the caller keeps that object
  // alive for as long as this one can still run its script. The script does not run here but in
  // DoInitializeDeclarations.
  TScriptedConstructor(std::string AName, TMXParametersConstructor* AReference, TScript AScript)
      : TMXParametersConstructor(AReference), FName(std::move(AName)), FScript(std::move(AScript)) {}
  std::string ClassName() const override { return FName; }

  using TMXParametersConstructor::AddDerivedDeclarationCopy;
  using TMXParametersConstructor::AddDerivedExternalDeclaration;
  using TMXParametersConstructor::AddDerivedTypedEnumeration;
  using TMXParametersConstructor::AddInterfaceTo;
  using TMXParametersConstructor::AddInterfaceToAdvancedTable;
  using TMXParametersConstructor::AddInterfaceToExternalDeclaration;
  using TMXParametersConstructor::AddInterfaceToTypedEnumeration;
  using TMXParametersConstructor::AddSelectorDependentDeclaration;
  using TMXParametersConstructor::AddSelectorDependentSimpleValueDeclaration;

  // Lets a test see whether the declarations were set up once or repeatedly, for instance after
  // several calls of EnsureDeclarations.
  int FInitializations = 0;

protected:
  // An empty script is allowed and gives a constructor without declarations from this step. The
  // count goes up before the script runs, so an initialisation that throws is counted too.
  void DoInitializeDeclarations() override {
    ++FInitializations;
    if (FScript) FScript(*this);
  }

private:
  std::string FName;
  TScript FScript;
};

using H = TQvxIntrinsicPropertyDeclarationListHelper;

// T fixes both the property class and the texts: T{} selects the overload of MXEnumerationStrings
// for that enumeration, so the two cannot disagree. The declaration is for a stored value and has
// no getter or setter.
template <QvxEnum T>
void AddStoredEnumeration(TQvxIntrinsicPropertyDeclarationList* AList, const std::string& AName,
                          const std::string& ACaption) {
  AList->Add(std::make_unique<TIPEnumerationDeclaration>(AName, &TIPEnumerationTyped<T>::StaticClassType(),
                                                         TQvxIntrinsicPropertyConfig{}, MXEnumerationStrings(T{}),
                                                         ACaption));
}

// ---- the Rayleigh damping group
inline std::unique_ptr<TScriptedConstructor> DampingPersistentConstructor() {
  // Stores the inputs of both methods side by side, the alpha and beta as well as the target
  // dampings, so switching the method does not overwrite what was typed under the other one. The
  // suffix "Direct" marks the typed values, which leaves the plain names for the derived group.
  return std::make_unique<TScriptedConstructor>("TDampingPersistent", nullptr, [](TScriptedConstructor& c) {
    TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
    AddStoredEnumeration<TMXCommon_RayleighDampingInputMethod>(list, "RayleighDampingInputMethod", "Input method");
    H::AddDoubleWithUnit(list, "RayleighAlphaDirect", {}, 0.0, 0.0, qtDummy, "Rayleigh \u03b1 (direct)");
    H::AddDoubleWithUnit(list, "RayleighBetaDirect", {}, 0.0, 0.0, qtDummy, "Rayleigh \u03b2 (direct)");
    H::AddDoubleWithUnit(list, "TargetDamping1Direct", {}, 0.0, 0.0, qtPercentage, "\u03be_1# (direct)");
    H::AddDoubleWithUnit(list, "TargetDamping2Direct", {}, 0.0, 0.0, qtPercentage, "\u03be_2# (direct)");
    // The frequencies have no "Direct" in their names, because there is no computed form of them.
    // The derived group mirrors them under the same names.
    H::AddDoubleWithUnit(list, "TargetFrequency1", {}, 0.0, 0.0, qtFrequencyHertz, "f_1#");
    H::AddDoubleWithUnit(list, "TargetFrequency2", {}, 0.0, 0.0, qtFrequencyHertz, "f_2#");
  });
}

inline std::unique_ptr<TScriptedConstructor> DampingDerivedConstructor(TMXParametersConstructor* APersistent) {
  using F = TCMXParametersConstructorFunctions;
  using M = TMXCommon_RayleighDampingInputMethod;
  // The script captures nothing and reaches the persistent declarations through the constructor's
  // reference, so APersistent has to hold the names used below. They are plain texts: a renamed
  // persistent property has to be renamed here as well.
  return std::make_unique<TScriptedConstructor>("TDampingDerived", APersistent, [](TScriptedConstructor& c) {
    c.AddDerivedTypedEnumeration<M>("RayleighDampingInputMethod", {}, "Input method",
                                    F::RayleighDampingInputMethodGetter(), F::RayleighDampingInputMethodSetter());
    // While the method is mxcrdimDirect the property stands for the stored "RayleighAlphaDirect";
    // under the other method its value comes from RayleighAlphaGetter. Beta follows the same
    // pattern.
    c.AddSelectorDependentDeclaration<M>("RayleighAlpha", {}, "Rayleigh \u03b1", "RayleighDampingInputMethod",
                                         mxcrdimDirect, "RayleighAlphaDirect", F::RayleighAlphaGetter(),
                                         F::RayleighAlphaSetter(), nullptr, true);
    c.AddSelectorDependentDeclaration<M>("RayleighBeta", {}, "Rayleigh \u03b2", "RayleighDampingInputMethod",
                                         mxcrdimDirect, "RayleighBetaDirect", F::RayleighBetaGetter(),
                                         F::RayleighBetaSetter(), nullptr, true);
    // The selector value is the opposite of the one for alpha and beta: the target dampings are
    // typed under mxcrdimSDOFEquivalent and computed otherwise. So in each method one pair is the
    // input and the other the result. The setter also receives the names of the other damping,
    // because the two belong together; the second declaration names the first in return.
    c.AddSelectorDependentDeclaration<M>(
        "TargetDamping1", {}, "\u03be_1#", "RayleighDampingInputMethod", mxcrdimSDOFEquivalent, "TargetDamping1Direct",
        F::TargetDampingGetter("TargetFrequency1"), F::TargetDampingSetter("TargetDamping2", "TargetDamping2Direct"),
        nullptr, true);
    c.AddSelectorDependentDeclaration<M>(
        "TargetDamping2", {}, "\u03be_2#", "RayleighDampingInputMethod", mxcrdimSDOFEquivalent, "TargetDamping2Direct",
        F::TargetDampingGetter("TargetFrequency2"), F::TargetDampingSetter("TargetDamping1", "TargetDamping1Direct"),
        nullptr, true);
    c.AddInterfaceTo("TargetFrequency1", {}, {});
    c.AddInterfaceTo("TargetFrequency2", {}, {});
    // The angular values have no stored property. Getter and setter are both made from the name of
    // the frequency, so each pair is one quantity in two units of expression, and a write to one
    // is a write to the frequency. They are not published, in contrast to the frequencies.
    H::AddDerivedDoubleWithUnitInRange(c.GetDeclarations(), "TargetOmega1", {ipkNotPublished}, 0.0, 0.0,
                                       qtRotationalSpeedRadAlwaysPerSecond, F::OmegaGetter("TargetFrequency1"),
                                       F::OmegaSetter("TargetFrequency1"), "\u03c9_1#");
    H::AddDerivedDoubleWithUnitInRange(c.GetDeclarations(), "TargetOmega2", {ipkNotPublished}, 0.0, 0.0,
                                       qtRotationalSpeedRadAlwaysPerSecond, F::OmegaGetter("TargetFrequency2"),
                                       F::OmegaSetter("TargetFrequency2"), "\u03c9_2#");
  });
}

// ---- the group family declared with every add-operation
// Persistent: E (a pressure, 0 to 1e9, 3 digits), Hidden (not published),
// Shade (colour), Count, Ratio (plain double), Flag, Label, Drainage (typed),
// Curve (table), K0Determination, K0PrimaryDirect, K0SecondaryDirect.
inline std::unique_ptr<TScriptedConstructor> FamilyPersistentConstructor() {
  return std::make_unique<TScriptedConstructor>("TFamilyPersistent", nullptr, [](TScriptedConstructor& c) {
    TQvxIntrinsicPropertyDeclarationList* list = c.GetDeclarations();
    H::AddDoubleWithUnit(list, "E", {}, 0.0, 1e9, qtPressure, "E_ref#", 3);
    // Carries ipkNotPublished so that the derived mirror has a flag to take away; see the third
    // argument of AddInterfaceTo in the derived constructor.
    H::AddDoubleWithUnit(list, "Hidden", {ipkNotPublished}, 0.0, 0.0, qtLength, "Hidden");
    list->Add("Shade", &TIPColor::StaticClassType(), {}, "Shade");
    // The two bounds are written as std::int32_t to select the overload of Add for integers. Plain
    // literals of another type could pick a different one.
    list->Add("Count", TQvxIntrinsicPropertyConfig{}, std::int32_t{0}, std::int32_t{0}, "Count");
    H::AddDouble(list, "Ratio", &TIPDouble::StaticClassType(), {}, 0.0, 1.0, "Ratio");
    list->Add("Flag", &TIPBoolean::StaticClassType(), {}, "Flag");
    list->Add("Label", &TIPText::StaticClassType(), {}, "Label");
    AddStoredEnumeration<TMXSoil_DrainageType>(list, "Drainage", "Drainage type");
    list->Add("Curve", &mxtree::TTreeMX_CurveTable::StaticClassType(), {}, "Curve");
    // The selector for both K0 properties of the derived group. The two doubles after it hold what
    // is typed while it is manual and keep their values while it is automatic.
    AddStoredEnumeration<TMXSoil_AutoOrManualMethod>(list, "K0Determination", "K_0 determination");
    H::AddDoubleWithUnit(list, "K0PrimaryDirect", {}, 0.0, 0.0, qtDummy, "K_0,x# (direct)");
    H::AddDoubleWithUnit(list, "K0SecondaryDirect", {}, 0.0, 0.0, qtDummy, "K_0,y# (direct)");
  });
}

// A second persistent group the family's proxied declaration takes its
// attributes from: Eur (a pressure, 1 to 5, 6 digits).
inline std::unique_ptr<TScriptedConstructor> OtherPersistentConstructor() {
  return std::make_unique<TScriptedConstructor>("TOtherPersistent", nullptr, [](TScriptedConstructor& c) {
    // The range and the digits differ from those of "E", which are 0 to 1e9 and 3, so a test can
    // see from the attributes which declaration they were taken from.
    H::AddDoubleWithUnit(c.GetDeclarations(), "Eur", {}, 1.0, 5.0, qtPressure, "E_ur#", 6);
  });
}

// The derived K0Primary while K0Determination is automatic.
inline constexpr double kFamilyAutomaticK0 = 0.5;

// Derived: the mirrors (E read-only, Hidden published, and one of each
// kind), Stiffness (a copy of E, an alias of it), EExternal, EurProxied,
// Curve, Drainage, K0Primary (typed while manual, else 0.5) and K0Secondary
// (typed while manual, else K0Primary; typing K0Primary's value goes back).
inline std::unique_ptr<TScriptedConstructor> FamilyDerivedConstructor(TMXParametersConstructor* APersistent) {
  using A = TMXSoil_AutoOrManualMethod;
  return std::make_unique<TScriptedConstructor>("TFamilyDerived", APersistent, [](TScriptedConstructor& c) {
    // The second argument lists flags to add to the mirrored declaration and the third lists flags
    // to remove. "E" gains ipkReadOnly here, and "Hidden" loses the ipkNotPublished of its stored
    // counterpart on the next line.
    c.AddInterfaceTo("E", {ipkReadOnly}, {});
    c.AddInterfaceTo("Hidden", {}, {ipkNotPublished});
    // One stored property of each simple kind, mirrored without change. "Curve" and "Drainage" are
    // not in this list because a table and a typed enumeration have add-operations of their own,
    // used further down.
    for (const char* name : {"Shade", "Count", "Ratio", "Flag", "Label"}) c.AddInterfaceTo(name, {}, {});
    // "Stiffness" takes over the declaration of "E" under a new name and caption. With "E" and
    // "EExternal" that makes three derived properties for the one stored value, each made by a
    // different operation.
    c.AddDerivedDeclarationCopy("E", "Stiffness", "E copy", true);
    c.AddInterfaceToExternalDeclaration("E", "EExternal", "E external");
    // The getter and the setter use the stored "Eur", which FamilyPersistentConstructor does not
    // declare. A material that reads this property needs the properties of
    // OtherPersistentConstructor in its Internal collection too.
    c.AddDerivedExternalDeclaration(
        "EurProxied", {}, "E_ur# proxied", "Eur",
        [](TIPDouble* p) { return TMaterialXTools::GetInternalPropertyValueFrom(p, "Eur"); },
        [](TIPDouble* p, double v) { TMaterialXTools::SetInternalPropertyValueFrom(p, "Eur", v); });
    c.AddInterfaceToAdvancedTable("Curve");
    c.AddInterfaceToTypedEnumeration<TMXSoil_DrainageType>("Drainage");
    // The computed branch ignores its argument and returns 0.5, and it has no setter. While the
    // selector is manual the value is the stored "K0PrimaryDirect", so with 0.7 typed there the
    // property gives 0.7, and after a change to automatic it gives 0.5 again.
    c.AddSelectorDependentDeclaration<A>(
        "K0Primary", {}, "K_0,x#", "K0Determination", mxsamManual, "K0PrimaryDirect",
        [](TIPDouble*) { return kFamilyAutomaticK0; }, nullptr, nullptr, true);
    // Takes a source for each selector value in place of a getter. While automatic it follows
    // "K0Primary", which is then 0.5, so both are 0.5. While manual it uses "K0SecondaryDirect",
    // so stored values of 0.6 and 0.8 give a primary of 0.6 and a secondary of 0.8. The explicit
    // std::string marks the argument as a property name.
    c.AddSelectorDependentSimpleValueDeclaration<A>("K0Secondary", {}, "K_0,y#", "K0Determination", mxsamAutomatic,
                                                    std::string("K0Primary"), mxsamManual, "K0SecondaryDirect", true);
  });
}

// ---- materials built from declarations
class TConsMX_Material : public TQvxMaterialX {
  QVX_METACLASS(TConsMX_Material, TQvxMaterialX)

public:
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Constructed"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Constructed materials"; }
};

// Declares no properties in the class. Unlike the collections of the tree material, its content
// differs from one material to the next and is put in by Populate. The same holds for
// TConsMX_User.
class TConsMX_Internal : public TMXPropertyCollection {
  QVX_METACLASS(TConsMX_Internal, TMXPropertyCollection)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Internal"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }
};

class TConsMX_User : public TMXPropertyCollection {
  QVX_METACLASS(TConsMX_User, TMXPropertyCollection)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "User"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
};

class TConsMX_RootAPG : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TConsMX_RootAPG, TMXAssociatedParameterGroup)
};

// One property per declaration of each constructor, in order, in ACollection.
inline void Populate(TMXPropertyCollection* ACollection, const std::vector<TMXParametersConstructor*>& AConstructors) {
  // Names are not compared, so two constructors that declare the same name give two properties.
  // Passing FamilyPersistentConstructor and OtherPersistentConstructor in this order gives 12 and
  // then 1, so 13 properties with "Eur" last. An empty vector leaves the collection unchanged.
  for (TMXParametersConstructor* constructor : AConstructors) {
    // Has to come before the list is read: the scripts add their declarations during
    // initialisation, and a list read earlier could still be empty.
    constructor->EnsureDeclarations();
    TQvxIntrinsicPropertyDeclarationList* list = constructor->GetDeclarations();
    for (int i = 0; i < list->Count(); ++i)
      ACollection->AddIntrinsicProperty(list->GetItem(i)->CreateInstanceOfProperty(ACollection));
  }
}

// A manager, the framework's registries for the test, and materials whose
// "Internal" holds the persistent constructors' properties and whose "User"
// the derived ones' (built outside undo, under construction).
struct ConstructedMaterialFixture {
  // Declared first for the same reason as in the tree fixture: registries, identifiers and manager
  // come up in this order and go down in reverse. The materials are returned to the caller, who
  // has to release them before the fixture ends.
  ScopedMaterialXFramework Framework;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  QvxPtr<TConsMX_Material> NewMaterial(const std::vector<TMXParametersConstructor*>& APersistent,
                                       const std::vector<TMXParametersConstructor*>& ADerived,
                                       const std::function<void(TConsMX_Material*)>& AInitialValues = nullptr) {
    Manager.LockRevert();
    // A local guard in place of a plain call at the end, because the scripts and AInitialValues
    // are code of the test and may throw. The revert lock is then released on each way out of the
    // function.
    struct TUnlock {
      TQvxObjectManager& Manager;
      ~TUnlock() { Manager.UnlockRevert(); }
    } unlock{Manager};
    QvxPtr<TConsMX_Material> material = TConsMX_Material::Create(&Manager);
    // The flag stays up until the very end, so the values set by AInitialValues are also written
    // during construction.
    material->SetIsUnderConstruction(true);
    material->SetRootAPGClass(APGClass<TConsMX_RootAPG>());
    // The order is stored properties, then initial values, then derived properties. The derived
    // ones read the stored ones by name, so their sources are already there with their values when
    // they are created. AInitialValues consequently finds Internal filled but no User collection
    // yet, and cannot write through derived names.
    Populate(mxtree::AddCollection<TConsMX_Internal>(material.get()), APersistent);
    if (AInitialValues) AInitialValues(material.get());
    Populate(mxtree::AddCollection<TConsMX_User>(material.get()), ADerived);
    // Waits until User has been filled, so that the observer is attached to the finished set of
    // properties.
    material->ReattachUserPropertiesObserver();
    material->SetIsUnderConstruction(false);
    return material;
  }
};

}  // namespace mxcons

// Materials built by the factory from a small family of parameter groups
// bound to the framework's own material classes (namespace qvx::test::mxbuild):
//
//   soil roots: 0 None (General), 1 Linear Elastic (General, Stiffness,
//     DilatancyA), 2 Mohr-Coulomb (General, Stiffness, DilatancyB, Strength);
//   beam roots: 0 None (StructGeneral), 1 Elastic (StructGeneral, BeamStiffness),
//     2 Elastoplastic (StructGeneral, BeamStiffness, BeamStrength).
//
// General: persistent "SoilModel" (each root's organizer gives its model as
// default) and "DrainageType" in "MaterialSet", "gammaUnsat" (17) in
// "UnitWeights"; derived "Identification", "SoilModel" (structure-changing),
// "DrainageType", "gammaUnsat". Stiffness: persistent "E" (1000) and "nu" (0.3)
// and a table "Curve" (two rows) in "Stiffness"; derived "E", "nu", "G" = E /
// (2 (1 + nu)) and "Curve" (the rows of the stored table). DilatancyA and
// DilatancyB both declare persistent "psi" in "Dilatancy", with different
// ranges (so not identically) and defaults 1 and 2. Strength: persistent "c"
// (5) and "phi" (30) in "Shear" with derived mirrors; and the derived
// "GravityAcceleration" (9.81) in "ProjectParameters". StructGeneral:
// persistent "MaterialType" (each root's default), derived "Identification" and
// "MaterialType" (structure-changing); BeamStiffness: "EA" (5e6) in
// "Stiffness"; BeamStrength: "Np" (100) in "Strength".
namespace mxbuild {

// An organizer made of a list of reports.
class TBuildMX_Organizer : public TMXAssociatedParameterGroupOrganizer {
public:
  // The arguments of one call of the enumeration procedure, in the order in which they are passed
  // on. An empty Initializer means that no initial value is given; that is the case for the
  // derived reports below.
  struct TReport {
    std::string Collection;
    std::string Name;
    TMXParameterConstructorType Type = mxpctPersistent;
    TIPInitializationProc Initializer;
  };
  // The lists are data of the instance, so a single C++ class serves all groups. For that the
  // instance itself has to act as the class object: it passes its own name to the base along with
  // the class it descends from. The groups of the test family use one C++ class for each organizer
  // instead.
  TBuildMX_Organizer(std::string AName, std::vector<TReport> AReports, std::vector<std::string> AStructural = {})
      : TMXAssociatedParameterGroupOrganizer(std::move(AName),
                                             &TMXAssociatedParameterGroupOrganizer::StaticClassType()),
        FReports(std::move(AReports)),
        FStructural(std::move(AStructural)) {}
  // Reports in the order of the list, with the type taken from each report and not from the kind
  // the organizer is registered for. The two have to be kept in agreement where the lists are
  // written.
  void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override {
    for (const TReport& report : FReports) AEnumProc(report.Collection, report.Name, report.Type, report.Initializer);
  }
  void DoEnumerateStructuralChangingParameters(const TEnumStructuralChangingProc& AEnumProc) const override {
    for (const std::string& name : FStructural) AEnumProc(name);
  }

private:
  std::vector<TReport> FReports;
  std::vector<std::string> FStructural;
};

// Organizers live as long as the process (the registries keep pointers to them).
inline TMXAssociatedParameterGroupOrganizerClass KeepOrganizer(std::unique_ptr<TBuildMX_Organizer> AOrganizer) {
  // The vector holds pointers to the organizers, so growing it moves those pointers and not the
  // objects, and the addresses handed out earlier stay valid. Entries are not removed: each
  // registration of a family adds new ones, and those of earlier tests remain until the process
  // ends.
  static std::vector<std::unique_ptr<TBuildMX_Organizer>> kept;
  kept.push_back(std::move(AOrganizer));
  return kept.back().get();
}

// The name is made from the group and the kind, for instance "TBuildMX_APG_GeneralP" for the
// persistent organizer of General and "TBuildMX_APG_GeneralD" for the derived one, so the two of a
// group can be told apart.
inline void RegisterOrganizer(const TMXAssociatedParameterGroupClass* AGroup, TMXParameterConstructorType AType,
                              std::vector<TBuildMX_Organizer::TReport> AReports,
                              std::vector<std::string> AStructural = {}) {
  TMaterialXRegistries::RegisterMXParametersOrganizer(
      AGroup, AType,
      KeepOrganizer(std::make_unique<TBuildMX_Organizer>(AGroup->ClassName() + (AType == mxpctDerived ? "D" : "P"),
                                                         std::move(AReports), std::move(AStructural))));
}

// Registers a persistent and (when ADerived is given) a derived constructor for the group.
inline void RegisterConstructors(const TMXAssociatedParameterGroupClass* AGroup,
                                 mxcons::TScriptedConstructor::TScript APersistent,
                                 mxcons::TScriptedConstructor::TScript ADerived) {
  auto persistent =
      std::make_unique<mxcons::TScriptedConstructor>(AGroup->ClassName() + "P", nullptr, std::move(APersistent));
  // Taken before the ownership moves into the registry. Moving the unique_ptr does not move the
  // object, so the pointer still refers to the constructor, and the derived one mirrors its
  // declarations through it. It stays usable for as long as the registry keeps the persistent
  // constructor.
  TMXParametersConstructor* reference = persistent.get();
  TMaterialXRegistries::RegisterMXParametersConstructor(AGroup, mxpctPersistent, std::move(persistent));
  // An empty std::function tests as false, so a group can be registered with stored parameters
  // only. The derived constructor is then simply not made.
  if (ADerived)
    TMaterialXRegistries::RegisterMXParametersConstructor(
        AGroup, mxpctDerived,
        std::make_unique<mxcons::TScriptedConstructor>(AGroup->ClassName() + "D", reference, std::move(ADerived)));
}

// For groups that name no dependencies. What belongs to them is attached afterwards by
// RegisterConstructors and RegisterOrganizer, so the classes serve just as keys.
#define QVX_BUILDMX_GROUP(Name)                     \
  class Name : public TMXAssociatedParameterGroup { \
    QVX_MX_APG(Name, TMXAssociatedParameterGroup)   \
  };
QVX_BUILDMX_GROUP(TBuildMX_APG_General)
QVX_BUILDMX_GROUP(TBuildMX_APG_Stiffness)
QVX_BUILDMX_GROUP(TBuildMX_APG_DilatancyA)
QVX_BUILDMX_GROUP(TBuildMX_APG_DilatancyB)
QVX_BUILDMX_GROUP(TBuildMX_APG_Strength)
QVX_BUILDMX_GROUP(TBuildMX_APG_StructGeneral)
QVX_BUILDMX_GROUP(TBuildMX_APG_BeamStiffness)
QVX_BUILDMX_GROUP(TBuildMX_APG_BeamStrength)
#undef QVX_BUILDMX_GROUP

#define QVX_BUILDMX_ROOT(Name, ...)                                                         \
  class Name : public TMXAssociatedParameterGroup {                                         \
    QVX_MX_APG(Name, TMXAssociatedParameterGroup)                                           \
  public:                                                                                   \
    static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&,              \
                                      const TMX_APG_EnumerationProc& AEnumProc) {           \
      for (const TMXAssociatedParameterGroupClass* group : {__VA_ARGS__}) AEnumProc(group); \
    }                                                                                       \
  };
QVX_BUILDMX_ROOT(TBuildMX_SoilRoot_None, APGClass<TBuildMX_APG_General>())
QVX_BUILDMX_ROOT(TBuildMX_SoilRoot_A, APGClass<TBuildMX_APG_General>(), APGClass<TBuildMX_APG_Stiffness>(),
                 APGClass<TBuildMX_APG_DilatancyA>())
QVX_BUILDMX_ROOT(TBuildMX_SoilRoot_B, APGClass<TBuildMX_APG_General>(), APGClass<TBuildMX_APG_Stiffness>(),
                 APGClass<TBuildMX_APG_DilatancyB>(), APGClass<TBuildMX_APG_Strength>())
QVX_BUILDMX_ROOT(TBuildMX_BeamRoot_None, APGClass<TBuildMX_APG_StructGeneral>())
QVX_BUILDMX_ROOT(TBuildMX_BeamRoot_Elastic, APGClass<TBuildMX_APG_StructGeneral>(),
                 APGClass<TBuildMX_APG_BeamStiffness>())
QVX_BUILDMX_ROOT(TBuildMX_BeamRoot_Elastoplastic, APGClass<TBuildMX_APG_StructGeneral>(),
                 APGClass<TBuildMX_APG_BeamStiffness>(), APGClass<TBuildMX_APG_BeamStrength>())
#undef QVX_BUILDMX_ROOT

// The texts of the 101 soil models, by ordinal.
inline const std::vector<std::string>& SoilModelStrings() {
  // The lambda runs once, on the first call, and later calls return the same vector. The position
  // of a text equals the ordinal of its model, as an enumeration declaration needs it. The 101
  // values fit the std::uint8_t of the conversion.
  static const std::vector<std::string> strings = [] {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < EnumCount<TMXSoil_MaterialModel>(); ++i)
      result.push_back(SoilMaterialModelToText(static_cast<std::uint8_t>(i)));
    return result;
  }();
  return strings;
}

inline TIPInitializationProc Default(double AValue) {
  return TMXAssociatedParameterGroupOrganizer::CreateDefaultValue(TValue::FromDouble(AValue));
}

// G = E / (2 (1 + nu)) of the material's stored values.
inline double ShearModulusOf(TIPDouble* AProperty) {
  // Uses the stored values and not the derived mirrors. With the defaults of the group, E = 1000
  // and nu = 0.3, the divisor is 2 * 1.3 = 2.6 and the result about 384.6. Nothing is kept, so a
  // change of either value shows on the next read.
  const double e = TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "E");
  const double nu = TMaterialXTools::GetInternalPropertyValueFrom(AProperty, "nu");
  return e / (2.0 * (1.0 + nu));
}

// The soil roots and groups (without collections and factory functions).
// Without ABothDilatancies only DilatancyA declares "psi": a stored "psi" then
// belongs to one group, as a material file needs it.
inline void RegisterSoilGroups(bool ABothDilatancies = true) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using F = TCMXParametersConstructorFunctions;
  using C = mxcons::TScriptedConstructor;
  const auto* soil = &TQvxSoilMaterialX::StaticClassType();
  // Each root is paired with its model once, and the loop uses the pair twice: for the
  // sub-identifier in the lookup and for the default of "SoilModel". The two can therefore not
  // drift apart.
  const std::pair<const TMXAssociatedParameterGroupClass*, TMXSoil_MaterialModel> roots[] = {
      {APGClass<TBuildMX_SoilRoot_None>(), TMXSoil_MaterialModel::mxsmmNone},
      {APGClass<TBuildMX_SoilRoot_A>(), TMXSoil_MaterialModel::mxsmmLinearElastic},
      {APGClass<TBuildMX_SoilRoot_B>(), TMXSoil_MaterialModel::mxsmmMohrCoulomb}};
  for (const auto& [root, model] : roots) {
    TMaterialXRegistries::RegisterMXRootParameterGroup(mxfamily::MaterialAndModel(soil, static_cast<int>(model)), root);
    // The report for "SoilModel" is attached to the root and not to General, although General
    // declares the property. General is shared by the three roots and could give just one default,
    // while here each root supplies its own model.
    RegisterOrganizer(root, mxpctPersistent,
                      {{"MaterialSet", "SoilModel", mxpctPersistent,
                        TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(model)}});
  }
  const auto* general = APGClass<TBuildMX_APG_General>();
  RegisterConstructors(
      general,
      [](C& c) {
        // Built by hand because the texts come from SoilModelStrings; AddStoredEnumeration would
        // ask MXEnumerationStrings for them.
        c.GetDeclarations()->Add(std::make_unique<TIPEnumerationDeclaration>(
            "SoilModel", &TIPEnumerationTyped<TMXSoil_MaterialModel>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
            SoilModelStrings(), "Material model"));
        mxcons::AddStoredEnumeration<TMXSoil_DrainageType>(c.GetDeclarations(), "DrainageType", "Drainage type");
        H::AddDoubleWithUnit(c.GetDeclarations(), "gammaUnsat", {}, 0.0, 1e3, qtPressure, "\u03b3_unsat#");
      },
      [](C& c) {
        // Has a getter and a setter from the framework and no stored counterpart in the persistent
        // script, so there is nothing for AddInterfaceTo to mirror.
        H::AddDerivedIdentification(c.GetDeclarations(), "Identification", {}, F::IdentificationGetter(),
                                    F::IdentificationSetter(), "Identification");
        c.AddInterfaceToTypedEnumeration<TMXSoil_MaterialModel>("SoilModel");
        c.AddInterfaceToTypedEnumeration<TMXSoil_DrainageType>("DrainageType");
        c.AddInterfaceTo("gammaUnsat", {}, {});
      });
  // "SoilModel" is absent because the roots report it. "DrainageType" has no initialiser, whereas
  // "gammaUnsat" starts at 17.
  RegisterOrganizer(general, mxpctPersistent,
                    {{"MaterialSet", "DrainageType", mxpctPersistent, nullptr},
                     {"UnitWeights", "gammaUnsat", mxpctPersistent, Default(17.0)}});
  // The last list marks "SoilModel" as structure-changing. The name refers to the derived
  // property, the one a user changes, and a change of it means another root with other groups.
  RegisterOrganizer(general, mxpctDerived,
                    {{"MaterialSet", "Identification", mxpctDerived, nullptr},
                     {"MaterialSet", "SoilModel", mxpctDerived, nullptr},
                     {"MaterialSet", "DrainageType", mxpctDerived, nullptr},
                     {"UnitWeights", "gammaUnsat", mxpctDerived, nullptr}},
                    {"SoilModel"});
  const auto* stiffness = APGClass<TBuildMX_APG_Stiffness>();
  RegisterConstructors(
      stiffness,
      [](C& c) {
        H::AddDoubleWithUnit(c.GetDeclarations(), "E", {}, 0.0, 1e9, qtPressure, "E");
        H::AddDoubleWithUnit(c.GetDeclarations(), "nu", {}, -1.0, 0.5, qtDummy, "\u03bd");
        c.GetDeclarations()->Add("Curve", &mxtree::TTreeMX_CurveTable::StaticClassType(), {}, "Curve");
      },
      [](C& c) {
        c.AddInterfaceTo("E", {}, {});
        c.AddInterfaceTo("nu", {}, {});
        c.AddInterfaceToAdvancedTable("Curve");
        // The null setter makes "G" a result that cannot be typed. It has no persistent
        // declaration either, and so it appears in the derived organizer below but not in the
        // persistent one.
        H::AddDerivedDoubleWithUnitInRange(c.GetDeclarations(), "G", {}, 0.0, 0.0, qtPressure, ShearModulusOf, nullptr,
                                           "G");
      });
  // Each declared stored parameter has one report, which says in which collection it goes and how
  // it starts. A parameter added to the script above needs a report here too. The two rows are
  // well below the limit of 20 of the table class.
  RegisterOrganizer(
      stiffness, mxpctPersistent,
      {{"Stiffness", "E", mxpctPersistent, Default(1000.0)},
       {"Stiffness", "nu", mxpctPersistent, Default(0.3)},
       {"Stiffness", "Curve", mxpctPersistent, TMXAssociatedParameterGroupOrganizer::CreateDefaultTableRows(2)}});
  RegisterOrganizer(stiffness, mxpctDerived,
                    {{"Stiffness", "E", mxpctDerived, nullptr},
                     {"Stiffness", "nu", mxpctDerived, nullptr},
                     {"Stiffness", "G", mxpctDerived, nullptr},
                     {"Stiffness", "Curve", mxpctDerived, nullptr}});
  // For each group the upper bound of "psi" and its default. Both defaults, 1 and 2, lie in both
  // ranges, so the value shows which of the groups was used.
  const std::tuple<const TMXAssociatedParameterGroupClass*, double, double> dilatancies[] = {
      {APGClass<TBuildMX_APG_DilatancyA>(), 45.0, 1.0}, {APGClass<TBuildMX_APG_DilatancyB>(), 90.0, 2.0}};
  for (const auto& [group, maximum, initial] : dilatancies) {
    // The skip leaves out constructors and organizers of DilatancyB, but TBuildMX_SoilRoot_B still
    // depends on the group. A Mohr-Coulomb material then gets nothing for "psi", and the Linear
    // Elastic one is unaffected.
    if (!ABothDilatancies && group != APGClass<TBuildMX_APG_DilatancyA>()) continue;
    // Captured by value, since the script runs when the declarations are initialised, which may be
    // long after this loop and its variables have gone.
    const double upper = maximum;
    RegisterConstructors(
        group, [upper](C& c) { H::AddDoubleWithUnit(c.GetDeclarations(), "psi", {}, 0.0, upper, qtDummy, "\u03c8"); },
        [](C& c) { c.AddInterfaceTo("psi", {}, {}); });
    RegisterOrganizer(group, mxpctPersistent, {{"Dilatancy", "psi", mxpctPersistent, Default(initial)}});
    RegisterOrganizer(group, mxpctDerived, {{"Dilatancy", "psi", mxpctDerived, nullptr}});
  }
  const auto* strength = APGClass<TBuildMX_APG_Strength>();
  RegisterConstructors(
      strength,
      [](C& c) {
        H::AddDoubleWithUnit(c.GetDeclarations(), "c", {}, 0.0, 1e9, qtPressure, "c");
        H::AddDoubleWithUnit(c.GetDeclarations(), "phi", {}, 0.0, 90.0, qtDummy, "\u03c6");
      },
      [](C& c) {
        c.AddInterfaceTo("c", {}, {});
        c.AddInterfaceTo("phi", {}, {});
        // A constant with neither a stored value nor a setter. It is reported below for
        // "ProjectParameters", so Strength contributes to two collections, and its persistent and
        // derived lists differ in length.
        H::AddDerivedDoubleWithUnitInRange(
            c.GetDeclarations(), "GravityAcceleration", {}, 0.0, 0.0, qtDummy, [](TIPDouble*) { return 9.81; }, nullptr,
            "g");
      });
  RegisterOrganizer(strength, mxpctPersistent,
                    {{"Shear", "c", mxpctPersistent, Default(5.0)}, {"Shear", "phi", mxpctPersistent, Default(30.0)}});
  RegisterOrganizer(strength, mxpctDerived,
                    {{"Shear", "c", mxpctDerived, nullptr},
                     {"Shear", "phi", mxpctDerived, nullptr},
                     {"ProjectParameters", "GravityAcceleration", mxpctDerived, nullptr}});
}

// The beam roots and groups (without collections and factory functions).
inline void RegisterBeamGroups() {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  using F = TCMXParametersConstructorFunctions;
  using C = mxcons::TScriptedConstructor;
  const auto* beam = &TQvxBeamMaterialX::StaticClassType();
  const std::pair<const TMXAssociatedParameterGroupClass*, TMXStructural_MaterialType> roots[] = {
      {APGClass<TBuildMX_BeamRoot_None>(), mxsmtNoMaterialType},
      {APGClass<TBuildMX_BeamRoot_Elastic>(), mxsmtElastic},
      {APGClass<TBuildMX_BeamRoot_Elastoplastic>(), mxsmtElastoplastic}};
  // The beam roots are entered through the structural register with their type, not with a
  // function from MaterialAndModel. MakeTestMaterialX still finds them in the same way as the soil
  // roots, by class and ordinal.
  for (const auto& [root, type] : roots) {
    TMaterialXRegisters_Structural::RegisterMaterialToList(beam, root, type);
    RegisterOrganizer(root, mxpctPersistent,
                      {{"MaterialSet", "MaterialType", mxpctPersistent,
                        TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(type)}});
  }
  const auto* general = APGClass<TBuildMX_APG_StructGeneral>();
  RegisterConstructors(
      general,
      [](C& c) {
        // This group gets no persistent organizer: its one stored parameter is already reported by
        // each root, together with the default. A further stored parameter would need one.
        mxcons::AddStoredEnumeration<TMXStructural_MaterialType>(c.GetDeclarations(), "MaterialType", "Material type");
      },
      [](C& c) {
        H::AddDerivedIdentification(c.GetDeclarations(), "Identification", {}, F::IdentificationGetter(),
                                    F::IdentificationSetter(), "Identification");
        c.AddInterfaceToTypedEnumeration<TMXStructural_MaterialType>("MaterialType");
      });
  RegisterOrganizer(general, mxpctDerived,
                    {{"MaterialSet", "Identification", mxpctDerived, nullptr},
                     {"MaterialSet", "MaterialType", mxpctDerived, nullptr}},
                    {"MaterialType"});
  const auto* stiffness = APGClass<TBuildMX_APG_BeamStiffness>();
  RegisterConstructors(
      stiffness, [](C& c) { H::AddDoubleWithUnit(c.GetDeclarations(), "EA", {}, 0.0, 1e12, qtForce, "EA"); },
      [](C& c) { c.AddInterfaceTo("EA", {}, {}); });
  RegisterOrganizer(stiffness, mxpctPersistent, {{"Stiffness", "EA", mxpctPersistent, Default(5e6)}});
  RegisterOrganizer(stiffness, mxpctDerived, {{"Stiffness", "EA", mxpctDerived, nullptr}});
  // Named as a dependency by the elastoplastic root alone. A change of "MaterialType" from elastic
  // to elastoplastic therefore brings in "Np" with its default of 100, while "EA" belongs to both.
  const auto* strength = APGClass<TBuildMX_APG_BeamStrength>();
  RegisterConstructors(
      strength, [](C& c) { H::AddDoubleWithUnit(c.GetDeclarations(), "Np", {}, 0.0, 1e12, qtForce, "N_p#"); },
      [](C& c) { c.AddInterfaceTo("Np", {}, {}); });
  RegisterOrganizer(strength, mxpctPersistent, {{"Strength", "Np", mxpctPersistent, Default(100.0)}});
  RegisterOrganizer(strength, mxpctDerived, {{"Strength", "Np", mxpctDerived, nullptr}});
}

// The framework's soil and structural collections and factory functions, then the groups above.
inline void RegisterBuildFamily(bool ABothDilatancies = true) {
  // Run once on empty registries, as BuildFamilyFixture does. The soil and beam classes each need
  // their factory functions, and the organizers refer to collections by name, such as
  // "MaterialSet" and "Stiffness", so the framework's collections are registered along with the
  // groups.
  TMaterialXRegistries::RegisterFactoryFunctions(&TQvxSoilMaterialX::StaticClassType(),
                                                 &TSoilMaterialXFactoryFunctions::StaticClassType());
  TMaterialXRegistries::RegisterFactoryFunctions(&TQvxBeamMaterialX::StaticClassType(),
                                                 &TStructuralMaterialXFactoryFunctions::StaticClassType());
  RegisterSoilMXPropertyCollections();
  RegisterStructuralMXPropertyCollections();
  RegisterSoilGroups(ABothDilatancies);
  RegisterBeamGroups();
}

// A new material of the class through the factory, under the root of its model
// or material type (the ordinal), named AName.
inline QvxPtr<TQvxMaterialX> MakeTestMaterialX(TQvxObjectManager* AManager, const TQvxMaterialXClass* AClass,
                                               int AModel, const std::string& AName = "Test material") {
  // The root is looked up from the class and the ordinal, and the result goes to the factory as it
  // is. RegisterBuildFamily provides roots for the ordinals 0, 1 and 2 of the soil class, so for
  // soil AModel has to be one of these.
  return TMaterialXFactory::CreateMaterialXOfClass(
      AManager, AName, AClass, TMaterialXRegistries::GetRootAPGFor(AClass, TValue::FromInteger(AModel)), nullptr);
}

// A manager, the framework's registries for the test with the build family.
struct BuildFamilyFixture {
  // As in the other fixtures, Framework is first so that its registries are the ones the
  // constructor body fills, and the manager is destroyed before they are restored.
  ScopedMaterialXFramework Framework;
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};

  explicit BuildFamilyFixture(bool ABothDilatancies = true) { RegisterBuildFamily(ABothDilatancies); }
  // A null AManager means the fixture's own manager; a test passes another one to have the
  // material made there under the same registries. Soil(2), for example, finds TBuildMX_SoilRoot_B
  // and with it Strength.
  QvxPtr<TQvxMaterialX> Soil(int AModel, const std::string& AName = "Sand", TQvxObjectManager* AManager = nullptr) {
    return MakeTestMaterialX(AManager ? AManager : &Manager, &TQvxSoilMaterialX::StaticClassType(), AModel, AName);
  }
  // The ordinal is that of the material type and not of a soil model: Beam(1) is elastic and
  // Beam(2) elastoplastic.
  QvxPtr<TQvxMaterialX> Beam(int AType, const std::string& AName = "Pile", TQvxObjectManager* AManager = nullptr) {
    return MakeTestMaterialX(AManager ? AManager : &Manager, &TQvxBeamMaterialX::StaticClassType(), AType, AName);
  }
};

}  // namespace mxbuild

}  // namespace qvx::test
