// The catalogue that turns classes into material structure. Everything a
// material needs is registered by class while the program starts (factory
// functions per material class, sub-collections per collection class, root
// groups per material class and model, parameters constructors and organizers
// per group and kind, configuration rules, parameter relations, further group
// relations and property-name aliases) and looked up afterwards by the factory,
// the builder, the material, the configurator and the persister.
//
// TMaterialXRegistries has no instances: every operation is a class method over
// process-wide registries that the framework's start creates and its end frees.
// They are filled on the main thread while the units start and only read
// afterwards, so nothing is locked. Keys that are classes compare by identity.
// Registration errors are programming errors and raise at start.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroupOrganizer.h"
#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialXIPConfigurationGroup.h"
#include "materials/framework/core/MaterialXIPConfigurator.h"
#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/DynamicValue.h"
#include "runtime/Dictionary.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXRegistries, Exception);

#define QVX_MX_PARAMETER_RELATION_TYPE(X) X(mxprtGet) X(mxprtSet) X(mxprtConfig)
QVX_ENUM(TMXParameterRelationType, std::uint8_t, QVX_MX_PARAMETER_RELATION_TYPE)
#undef QVX_MX_PARAMETER_RELATION_TYPE
using enum TMXParameterRelationType;

using TMXAPGClassRef = const TMXAssociatedParameterGroupClass*;

// True when the root group it was registered with is the one for that material
// class and sub-identifier (the material-model value).
using TMXRootPropertyRegistrationFunc =
    std::function<bool(const TQvxMaterialXClass* AMaterialXClass, const TValue& ASubIdentifier)>;
// True stops the enumeration.
using TEnumInterAPGParameterRelationProc =
    std::function<bool(TMXAPGClassRef AAPGClass, const std::string& AMaster, const std::string& ASlave,
                       TMXParameterRelationType ARelationType)>;
using TMXIPConfigurationProc = std::function<void(const std::string& APropertyName, TIPConfigurationFunctor* AFunctor)>;
using TMXEnumPropNamesProc = std::function<void(const std::string& APropertyName)>;
using TEnumAliasesProc = std::function<void(const std::string& AMaster, const std::vector<std::string>& AAliases)>;
using TEnumPropertyCollectionsProc = std::function<void(const TMXPropertyCollectionClass* ACollectionClass)>;
using TEnumParametersConstructorsProc = std::function<void(TMXParametersConstructor* AConstructor)>;
using TEnumParametersOrganizersProc = std::function<void(TMXAssociatedParameterGroupOrganizerClass AOrganizer)>;

// Groups of property names that mean the same parameter. A name belongs to at
// most one group; a name known as an alias is refused as a master and a name
// known as a master is refused as an alias. Names compare exactly.
class TMXPropertyNameAliases {
public:
  virtual ~TMXPropertyNameAliases() = default;

  void RegisterAlias(const std::string& APropNameMaster, const std::string& APropNameAlias) {
    DoRegisterAlias(APropNameMaster, APropNameAlias);
  }
  // False when the name is in no group; otherwise its group's masters, then its
  // aliases (the name itself among them).
  bool EnumerateAliasesOf(const std::string& APropName, const TMXEnumPropNamesProc& AEnumProc) const {
    return DoEnumerateAliasesOf(APropName, AEnumProc);
  }
  // Per group: a group of one master as (master, aliases); else a group of one
  // alias as (alias, masters); a group of several of both is not reported.
  void EnumerateAliases(const TEnumAliasesProc& AEnumProc) const { DoEnumerateAliases(AEnumProc); }

protected:
  virtual void DoRegisterAlias(const std::string& APropNameMaster, const std::string& APropNameAlias) = 0;
  virtual bool DoEnumerateAliasesOf(const std::string& APropName, const TMXEnumPropNamesProc& AEnumProc) const = 0;
  virtual void DoEnumerateAliases(const TEnumAliasesProc& AEnumProc) const = 0;
};

class TMXPropertyNameAliases_Concrete : public TMXPropertyNameAliases {
public:
  class TAliasGroup {
  public:
    // No effect for a name present already.
    void AddMaster(const std::string& AName);
    void AddAlias(const std::string& AName);
    bool ContainsMaster(const std::string& AName) const;
    bool ContainsAlias(const std::string& AName) const;
    // In insertion order.
    const std::vector<std::string>& Masters() const { return FMasters; }
    const std::vector<std::string>& Aliases() const { return FAliases; }

  private:
    std::vector<std::string> FMasters;
    std::vector<std::string> FAliases;
  };

protected:
  // Exception "Aliasing has too many levels: \"%s\" is both an alias and a
  // master." when the master is known as an alias or the alias as a master;
  // Exception "NYI: Master/alias group merging" when both names are in different
  // groups. Marks the materials' alias context stale.
  void DoRegisterAlias(const std::string& APropNameMaster, const std::string& APropNameAlias) override;
  bool DoEnumerateAliasesOf(const std::string& APropName, const TMXEnumPropNamesProc& AEnumProc) const override;
  void DoEnumerateAliases(const TEnumAliasesProc& AEnumProc) const override;

private:
  TAliasGroup* groupOf(const std::string& AName) const;

  std::vector<std::unique_ptr<TAliasGroup>> FAliasGroups;
  std::unordered_map<std::string, TAliasGroup*> FAliasDict;
};

class TMaterialXRegistries {
public:
  struct TMXParameterRelation {
    std::string Master;
    std::string Slave;
    TMXParameterRelationType RelationType = mxprtGet;
  };

  // ---- life (the framework's start and end)
  // Creates the registries, empty, when they do not exist yet.
  static void CreateRegistries();
  // Frees them with everything they own.
  static void FreeRegistries();
  // Empties everything but the aliases: relations, organizers, constructors
  // (freed), roots and collection classes (both also leave the object class
  // registry), factory functions, further relations and configuration rules.
  static void ClearRegistries();
  // For the scope guards of tests: takes the registries out (empty ones serve
  // from then on) and puts taken ones back (freeing the ones in use, after
  // ClearRegistries has taken their classes out of the object class registry).
  using TSavedRegistries = std::shared_ptr<void>;
  static TSavedRegistries TakeRegistries();
  static void RestoreRegistries(TSavedRegistries ASaved);
  // Changes whenever roots, constructors, organizers or further relations are
  // registered or the registries are cleared, taken or restored.
  static std::uint64_t Generation();

  // ---- registration
  // The dictionary's EListError "Duplicates not allowed" for a second registration of the class.
  static void RegisterFactoryFunctions(const TQvxMaterialXClass* AMaterialXClass,
                                       TMaterialXFactoryFunctionsClass AFactoryFunctions);
  // Registers the class (object class registry and sub-collection registry) and,
  // before appending it to its parent's sub-collections, its parent chain; a
  // class registered already changes nothing.
  static void RegisterMXPropertyCollection(const TMXPropertyCollectionClass* AMXPropertyCollectionClass);
  // Appends the pair (registration order decides) and registers the root group
  // in the object class registry.
  static void RegisterMXRootParameterGroup(TMXRootPropertyRegistrationFunc ARootPropertyRegistrationFunction,
                                           TMXAPGClassRef AMXRootAssociatedParameterGroupClass);
  // The registry owns the constructor from then on (also when the group has one
  // already: then EListError "Duplicates not allowed" and the constructor is freed).
  static void RegisterMXParametersConstructor(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                              TMXParameterConstructorType AParameterConstructorType,
                                              std::unique_ptr<TMXParametersConstructor> AXParametersConstructor);
  // EListError "Duplicates not allowed" when the group has an organizer of that type.
  static void RegisterMXParametersOrganizer(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                            TMXParameterConstructorType AParameterConstructorType,
                                            TMXAssociatedParameterGroupOrganizerClass AParameterOrganizerClass);
  // The group's visibility, mutability and valid-enumeration rules, in this
  // order, each into the functor of (AAPGClass, property name); a second rule of
  // one kind for one name raises the functor's EConfiguratorException.
  static void RegisterMXIPConfigurationFunctions(TMXAPGClassRef AAPGClass, TMXIPConfigurationGroupClass AIPConfigGroup);
  // AChild joins AParent's dependency closure after AParent's own dependencies (no duplicate check).
  static void RegisterAdditionalAPGRelation(TMXAPGClassRef AParent, TMXAPGClassRef AChild);

  // Parameter relations (one per slave, in array order). EMaterialXRegistries
  // "Cannot add self relation for parameter \"%s\". Self relation is not
  // allowed." for a slave equal to its master; "Cannot add relation between
  // parameters \"%s\" and \"%s\", is already defined." for a relation of the same
  // master, slave and type; the same pair is accepted once per type.
  static void RegisterAPGParameterGetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                              const std::vector<std::string>& ASlaves);
  static void RegisterAPGParameterSetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                              const std::vector<std::string>& ASlaves);
  static void RegisterAPGParameterConfigRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                 const std::vector<std::string>& ASlaves);
  // The get relations, then the set relations.
  static void RegisterAPGParameterGetAndSetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                    const std::vector<std::string>& AGetSlaves,
                                                    const std::vector<std::string>& ASetSlaves);
  // Get, set, then config relations.
  static void RegisterAPGParameterRelations(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                            const std::vector<std::string>& AGetSlaves,
                                            const std::vector<std::string>& ASetSlaves,
                                            const std::vector<std::string>& AConfigSlaves);
  // The same, and then every get slave, in order, as an alias of the master.
  static void RegisterAPGParameterGetRelation_AsAlias(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                      const std::vector<std::string>& ASlaves);
  static void RegisterAPGParameterGetAndSetRelation_AsAlias(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                            const std::vector<std::string>& AGetSlaves,
                                                            const std::vector<std::string>& ASetSlaves);
  static void RegisterAPGParameterRelations_AsAlias(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                    const std::vector<std::string>& AGetSlaves,
                                                    const std::vector<std::string>& ASetSlaves,
                                                    const std::vector<std::string>& AConfigSlaves);

  // ---- aliases
  static void RegisterAlias(const std::string& APropNameMaster, const std::string& APropNameAlias);
  // Replaces the materials' aliases in the object layer's alias registry by the
  // groups of the alias store.
  static void TransferAliasesToIPRegistry();
  // The group's masters and aliases when the store knows the name, else the name alone.
  static void EnumerateAliasesOf(const std::string& APropName, const TMXEnumPropNamesProc& AEnumPropNamesProc);
  static TMXPropertyNameAliases& PropertyNameAliases();

  // ---- lookup
  // The factory functions of the material's run-time class, null when none.
  static TMaterialXFactoryFunctionsClass GetFactoryFunctionsFor(const TQvxMaterialX* AMaterialX);
  // The root of the first registration (in order) whose function answers true;
  // EMaterialXRegistries "Cannot find the registered root associated parameter
  // group for \"%s\"" (the material class's name) when none does.
  static TMXAPGClassRef GetRootAPGFor(const TQvxMaterialXClass* AMaterialXClass, const TValue& ASubIdentifier);
  // Whether the class was registered as a root group (of any material class).
  static bool IsRegisteredRootAPG(const ClassInfo* AClass);
  static TMXParameterConstructorType GetConstructorTypeFor(
      const TMXPropertyCollectionClass* AMXPropertyCollectionClass);
  // In registration order; nothing for an unregistered class.
  static void EnumerateRegisteredMXPropertySubCollections(
      const TMXPropertyCollectionClass* AMXPropertyCollectionClass,
      const TEnumPropertyCollectionsProc& AEnumPropertyCollectionsProc);
  // The root first, then (with dependencies) its closure breadth first: each
  // group's own dependencies, then the groups related to it, each group once.
  // Recomputed on every call.
  static void EnumerateAPGDependencies(TMXAPGClassRef AMXRootAssociatedParameterGroupClass, bool AIncludeDependencies,
                                       const TMX_APG_EnumerationProc& AEnumProc);
  // Every group of every registered root's closure once, in order of first
  // appearance (roots in registration order).
  static void EnumerateAssociatedParameterGroups(const TMX_APG_EnumerationProc& AMX_APG_EnumerationProc);
  // Over the group's closure (or the group alone): whether any was found.
  static bool EnumerateParametersConstructorsFor(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                                 TMXParameterConstructorType AParameterConstructorType,
                                                 const TEnumParametersConstructorsProc& AEnumProc,
                                                 bool AIncludeDependencies);
  static bool EnumerateParametersOrganizersFor(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                               TMXParameterConstructorType AParameterConstructorType,
                                               const TEnumParametersOrganizersProc& AEnumProc,
                                               bool AIncludeDependencies);
  // Over the material's root group with its closure; nothing for a material
  // without root group. EMaterialXRegistries "Cannot find parameter constructor
  // (organizer) for material of class \"%s\", parameter group \"%s\"" (the
  // material's name and its root group's class name) when none is found.
  static void EnumerateParametersConstructorsFor(TQvxMaterialX* AMaterialX,
                                                 TMXParameterConstructorType AParameterConstructorType,
                                                 const TEnumParametersConstructorsProc& AEnumProc);
  static void EnumerateParametersOrganizersFor(TQvxMaterialX* AMaterialX,
                                               TMXParameterConstructorType AParameterConstructorType,
                                               const TEnumParametersOrganizersProc& AEnumProc);
  // The group whose constructor (organizer) of that type is this one;
  // EMaterialXRegistries "APG for constructor \"%s\" could not be found." ("APG
  // for organizer ...") with its class name.
  static TMXAPGClassRef GetAssociatedParameterGroupClassOf(TMXParameterConstructorType AParameterConstructorType,
                                                           const TMXParametersConstructor* AXParametersConstructor);
  static TMXAPGClassRef GetAssociatedParameterGroupClassOf(
      TMXParameterConstructorType AParameterConstructorType,
      TMXAssociatedParameterGroupOrganizerClass AParameterOrganizerClass);
  // The group's property-name-to-functor rules, if any.
  static bool TryGetMXIPConfigurationRegistryFor(
      TMXAPGClassRef AAPGClass,
      const TDictionary<std::string, std::unique_ptr<TIPConfigurationFunctor>>*& AIPConfigRegistry);
  // Every rule of every group of the material's closure, in dependency order
  // (nothing for a material without root group).
  static void EnumerateMXIPConfigurationFunctionsFor(TQvxMaterialX* AMaterialX,
                                                     const TMXIPConfigurationProc& AEnumProc);
  // Every relation of every group, in registration order, until the function answers true.
  static void EnumInterAPGParameterRelations(
      const TEnumInterAPGParameterRelationProc& EnumInterAPGParameterRelationProc);
  // The names the derived organizers of the material's closure report as
  // structure-changing, in dependency order (duplicates stay in the list form).
  static void PopulateWithStructuralChangingProperties(std::vector<std::string>& AList, TQvxMaterialX* AMaterialX);
  static void PopulateWithStructuralChangingProperties(std::set<std::string>& ASet, TQvxMaterialX* AMaterialX);

private:
  static void addRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster, const std::string& ASlave,
                          TMXParameterRelationType AType);
  static void addRelations(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                           const std::vector<std::string>& ASlaves, TMXParameterRelationType AType);
  static void registerGetSlavesAsAliases(const std::string& AMaster, const std::vector<std::string>& AGetSlaves);
};

}  // namespace qvx
