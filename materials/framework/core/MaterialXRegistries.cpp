#include "materials/framework/core/MaterialXRegistries.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "objects/IPAliases.h"
#include "objects/QvxBaseClasses.h"
#include "runtime/Format.h"

namespace qvx {

// ---------------------------------------------------------------------------
// The alias store

void TMXPropertyNameAliases_Concrete::TAliasGroup::AddMaster(const std::string& AName) {
  if (!ContainsMaster(AName)) FMasters.push_back(AName);
}

void TMXPropertyNameAliases_Concrete::TAliasGroup::AddAlias(const std::string& AName) {
  if (!ContainsAlias(AName)) FAliases.push_back(AName);
}

bool TMXPropertyNameAliases_Concrete::TAliasGroup::ContainsMaster(const std::string& AName) const {
  return std::find(FMasters.begin(), FMasters.end(), AName) != FMasters.end();
}

bool TMXPropertyNameAliases_Concrete::TAliasGroup::ContainsAlias(const std::string& AName) const {
  return std::find(FAliases.begin(), FAliases.end(), AName) != FAliases.end();
}

TMXPropertyNameAliases_Concrete::TAliasGroup* TMXPropertyNameAliases_Concrete::groupOf(const std::string& AName) const {
  const auto found = FAliasDict.find(AName);
  return found == FAliasDict.end() ? nullptr : found->second;
}

void TMXPropertyNameAliases_Concrete::DoRegisterAlias(const std::string& APropNameMaster,
                                                      const std::string& APropNameAlias) {
  TAliasGroup* masterGroup = groupOf(APropNameMaster);
  TAliasGroup* aliasGroup = groupOf(APropNameAlias);
  constexpr const char* kTooManyLevels = "Aliasing has too many levels: \"%s\" is both an alias and a master.";
  if (masterGroup && !masterGroup->ContainsMaster(APropNameMaster))
    throw Exception(Format(kTooManyLevels, {APropNameMaster}));
  if (aliasGroup && !aliasGroup->ContainsAlias(APropNameAlias))
    throw Exception(Format(kTooManyLevels, {APropNameAlias}));
  if (masterGroup && aliasGroup) {
    if (masterGroup != aliasGroup) throw Exception("NYI: Master/alias group merging");
    return;
  }
  TAliasGroup* group = masterGroup ? masterGroup : aliasGroup;
  if (!group) {
    FAliasGroups.push_back(std::make_unique<TAliasGroup>());
    group = FAliasGroups.back().get();
  }
  group->AddMaster(APropNameMaster);
  group->AddAlias(APropNameAlias);
  FAliasDict[APropNameMaster] = group;
  FAliasDict[APropNameAlias] = group;
  // The object layer refreshes the materials' aliases before its next lookup for them.
  TIPAliasRegistry::InvalidateContext(&TQvxMaterialX::StaticClassType(),
                                      [] { TMaterialXRegistries::TransferAliasesToIPRegistry(); });
}

bool TMXPropertyNameAliases_Concrete::DoEnumerateAliasesOf(const std::string& APropName,
                                                           const TMXEnumPropNamesProc& AEnumProc) const {
  const TAliasGroup* group = groupOf(APropName);
  if (!group) return false;
  for (const auto& name : group->Masters()) AEnumProc(name);
  for (const auto& name : group->Aliases()) AEnumProc(name);
  return true;
}

void TMXPropertyNameAliases_Concrete::DoEnumerateAliases(const TEnumAliasesProc& AEnumProc) const {
  for (const auto& group : FAliasGroups) {
    if (group->Masters().size() == 1) AEnumProc(group->Masters().front(), group->Aliases());
    else if (group->Aliases().size() == 1) AEnumProc(group->Aliases().front(), group->Masters());
  }
}

// ---------------------------------------------------------------------------
// The registries

namespace materialx_registries {

using TFunctorDictionary = TDictionary<std::string, std::unique_ptr<TIPConfigurationFunctor>>;

struct TRootRegistration {
  TMXRootPropertyRegistrationFunc Function;
  TMXAPGClassRef RootAPG = nullptr;
};

// Members in the order the registries are created.
struct TRegistries {
  TDictionary<const TQvxMaterialXClass*, TMaterialXFactoryFunctionsClass> FactoryFunctionsRegistry;
  TDictionary<const TMXPropertyCollectionClass*, std::vector<const TMXPropertyCollectionClass*>>
      PropertyCollectionRegistry;
  TDictionary<TMXAPGClassRef, std::vector<TMaterialXRegistries::TMXParameterRelation>> ParameterRelationsRegistry;
  std::unique_ptr<TMXPropertyNameAliases> PropertyNameAliases = std::make_unique<TMXPropertyNameAliases_Concrete>();
  TDictionary<TMXAPGClassRef, std::unique_ptr<TMXParametersConstructor>> ParametersConstructorRegistry[2];
  TDictionary<TMXAPGClassRef, TMXAssociatedParameterGroupOrganizerClass> ParametersOrganizerRegistry[2];
  std::vector<TRootRegistration> RootParameterGroups;
  TDictionary<TMXAPGClassRef, std::vector<TMXAPGClassRef>> AdditionalAPGRelations;
  TDictionary<TMXAPGClassRef, std::unique_ptr<TFunctorDictionary>> IPConfigurationRegistry;
};

// Shared, so that the scope guards of tests can set registries aside and put them back as they are.
std::shared_ptr<TRegistries>& holder() {
  static std::shared_ptr<TRegistries> registries;
  return registries;
}

// Counts the changes of what the closures, constructors and organizers of a root
// group are (the builder's caches compare it).
std::uint64_t& registriesGeneration() {
  static std::uint64_t generation = 0;
  return generation;
}

// Created on first use when the start has not made them (tools, tests).
TRegistries& registries() {
  auto& r = holder();
  if (!r) r = std::make_shared<TRegistries>();
  return *r;
}

std::size_t index(TMXParameterConstructorType AType) { return AType == mxpctDerived ? 1 : 0; }

// Leaves the object class registry only when the name there is still this class's.
void unregisterObjectClass(const TQvxObjectClass* AClass) {
  if (TQvxObjectClassRegistry::GetClassByTypeName(AClass->GetObjectTypeName()) == AClass)
    TQvxObjectClassRegistry::UnregisterClass(AClass);
}

// The dependency closure: the root, then breadth first each group's own
// dependencies and its further relations, each group once.
std::vector<TMXAPGClassRef> closureOf(TMXAPGClassRef ARoot, bool AIncludeDependencies) {
  std::vector<TMXAPGClassRef> list{ARoot};
  if (!AIncludeDependencies || !ARoot) return list;
  list.reserve(32);
  const auto& additional = registries().AdditionalAPGRelations;
  // A closure is a few dozen groups: a linear membership test over the list beats hashing.
  const TMX_APG_EnumerationProc append = [&list](TMXAPGClassRef AClass) {
    if (AClass && std::find(list.begin(), list.end(), AClass) == list.end()) list.push_back(AClass);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TMXAPGClassRef group = list[i];
    group->EnumAPGDependencies(append);
    if (additional.IsEmpty()) continue;
    if (const auto* related = additional.Find(group))
      for (TMXAPGClassRef child : *related) append(child);
  }
  return list;
}

}  // namespace materialx_registries

using namespace materialx_registries;

void TMaterialXRegistries::CreateRegistries() { registries(); }

std::uint64_t TMaterialXRegistries::Generation() { return registriesGeneration(); }

void TMaterialXRegistries::FreeRegistries() {
  ++registriesGeneration();
  auto& r = holder();
  if (!r) return;
  // The order of the framework's end: factory functions, collections, roots,
  // constructors and organizers, aliases, relations, further relations, rules.
  r->FactoryFunctionsRegistry.Clear();
  r->PropertyCollectionRegistry.Clear();
  r->RootParameterGroups.clear();
  for (auto& constructors : r->ParametersConstructorRegistry) constructors.Clear();
  for (auto& organizers : r->ParametersOrganizerRegistry) organizers.Clear();
  r->PropertyNameAliases.reset();
  r->ParameterRelationsRegistry.Clear();
  r->AdditionalAPGRelations.Clear();
  r->IPConfigurationRegistry.Clear();
  r.reset();
}

void TMaterialXRegistries::ClearRegistries() {
  ++registriesGeneration();
  auto& r = registries();
  r.ParameterRelationsRegistry.Clear();
  for (auto& organizers : r.ParametersOrganizerRegistry) organizers.Clear();
  for (auto& constructors : r.ParametersConstructorRegistry) constructors.Clear();
  for (const auto& root : r.RootParameterGroups) unregisterObjectClass(root.RootAPG);
  for (const auto& pair : r.PropertyCollectionRegistry) unregisterObjectClass(pair.Key);
  r.RootParameterGroups.clear();
  r.PropertyCollectionRegistry.Clear();
  r.FactoryFunctionsRegistry.Clear();
  r.AdditionalAPGRelations.Clear();
  r.IPConfigurationRegistry.Clear();
}

TMaterialXRegistries::TSavedRegistries TMaterialXRegistries::TakeRegistries() {
  ++registriesGeneration();
  std::shared_ptr<TRegistries> saved = std::move(holder());
  holder() = std::make_shared<TRegistries>();
  return saved;
}

void TMaterialXRegistries::RestoreRegistries(TSavedRegistries ASaved) {
  ++registriesGeneration();
  ClearRegistries();
  FreeRegistries();
  holder() = std::static_pointer_cast<TRegistries>(std::move(ASaved));
  // The registries set aside may share classes with the ones just cleared: theirs are registered again.
  if (const auto& r = holder()) {
    for (const auto& root : r->RootParameterGroups) TQvxObjectClassRegistry::RegisterClassIfAbsent(root.RootAPG);
    for (const auto& pair : r->PropertyCollectionRegistry) TQvxObjectClassRegistry::RegisterClassIfAbsent(pair.Key);
  }
}

// ---- registration

void TMaterialXRegistries::RegisterFactoryFunctions(const TQvxMaterialXClass* AMaterialXClass,
                                                    TMaterialXFactoryFunctionsClass AFactoryFunctions) {
  registries().FactoryFunctionsRegistry.Add(AMaterialXClass, AFactoryFunctions);
}

void TMaterialXRegistries::RegisterMXPropertyCollection(const TMXPropertyCollectionClass* AMXPropertyCollectionClass) {
  auto& collections = registries().PropertyCollectionRegistry;
  if (!AMXPropertyCollectionClass || collections.ContainsKey(AMXPropertyCollectionClass)) return;
  TQvxObjectClassRegistry::RegisterClassIfAbsent(AMXPropertyCollectionClass);
  collections.Add(AMXPropertyCollectionClass, {});
  const TMXPropertyCollectionClass* parent = AMXPropertyCollectionClass->GetParentPropertyCollectionClass();
  if (!parent) return;
  RegisterMXPropertyCollection(parent);
  collections.Items(parent).push_back(AMXPropertyCollectionClass);
}

void TMaterialXRegistries::RegisterMXRootParameterGroup(
    TMXRootPropertyRegistrationFunc ARootPropertyRegistrationFunction,
    TMXAPGClassRef AMXRootAssociatedParameterGroupClass) {
  ++registriesGeneration();
  if (!AMXRootAssociatedParameterGroupClass) throw EArgumentNilException("Argument must not be nil");
  registries().RootParameterGroups.push_back(
      {std::move(ARootPropertyRegistrationFunction), AMXRootAssociatedParameterGroupClass});
  // A root may serve several registrations: the class is registered once.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(AMXRootAssociatedParameterGroupClass);
}

void TMaterialXRegistries::RegisterMXParametersConstructor(
    TMXAPGClassRef AMXAssociatedParameterGroupClass, TMXParameterConstructorType AParameterConstructorType,
    std::unique_ptr<TMXParametersConstructor> AXParametersConstructor) {
  ++registriesGeneration();
  registries().ParametersConstructorRegistry[index(AParameterConstructorType)].Add(AMXAssociatedParameterGroupClass,
                                                                                   std::move(AXParametersConstructor));
}

void TMaterialXRegistries::RegisterMXParametersOrganizer(
    TMXAPGClassRef AMXAssociatedParameterGroupClass, TMXParameterConstructorType AParameterConstructorType,
    TMXAssociatedParameterGroupOrganizerClass AParameterOrganizerClass) {
  ++registriesGeneration();
  registries().ParametersOrganizerRegistry[index(AParameterConstructorType)].Add(AMXAssociatedParameterGroupClass,
                                                                                 AParameterOrganizerClass);
}

void TMaterialXRegistries::RegisterMXIPConfigurationFunctions(TMXAPGClassRef AAPGClass,
                                                              TMXIPConfigurationGroupClass AIPConfigGroup) {
  auto& rules = registries().IPConfigurationRegistry;
  const auto functorOf = [&](const std::string& AName) -> TIPConfigurationFunctor& {
    auto* dictionary = rules.Find(AAPGClass);
    if (!dictionary) {
      rules.Add(AAPGClass, std::make_unique<TFunctorDictionary>());
      dictionary = rules.Find(AAPGClass);
    }
    auto* functor = (*dictionary)->Find(AName);
    if (!functor) {
      (*dictionary)->Add(AName, std::make_unique<TIPConfigurationFunctor>(AName));
      functor = (*dictionary)->Find(AName);
    }
    return **functor;
  };
  AIPConfigGroup->EnumVisibilityFunctions([&](const std::string& AName, const TVisibilityFunction& AFunction) {
    functorOf(AName).SetVisibilityGetter(AFunction);
  });
  AIPConfigGroup->EnumMutabilityFunctions([&](const std::string& AName, const TMutabilityFunction& AFunction) {
    functorOf(AName).SetMutabilityGetter(AFunction);
  });
  AIPConfigGroup->EnumValidEnumsFunctions([&](const std::string& AName, const TValidEnumsFunction& AFunction) {
    functorOf(AName).SetValidEnumsGetter(AFunction);
  });
}

void TMaterialXRegistries::RegisterAdditionalAPGRelation(TMXAPGClassRef AParent, TMXAPGClassRef AChild) {
  ++registriesGeneration();
  auto& relations = registries().AdditionalAPGRelations;
  if (auto* list = relations.Find(AParent)) list->push_back(AChild);
  else relations.Add(AParent, {AChild});
}

void TMaterialXRegistries::addRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster, const std::string& ASlave,
                                       TMXParameterRelationType AType) {
  if (AMaster == ASlave)
    throw EMaterialXRegistries(
        Format("Cannot add self relation for parameter \"%s\". Self relation is not allowed.", {AMaster}));
  auto& relations = registries().ParameterRelationsRegistry;
  auto* list = relations.Find(AAPGClass);
  if (list) {
    for (const auto& relation : *list)
      if (relation.Master == AMaster && relation.Slave == ASlave && relation.RelationType == AType)
        throw EMaterialXRegistries(
            Format("Cannot add relation between parameters \"%s\" and \"%s\", is already defined.", {AMaster, ASlave}));
    list->push_back({AMaster, ASlave, AType});
  } else {
    relations.Add(AAPGClass, {TMXParameterRelation{AMaster, ASlave, AType}});
  }
}

void TMaterialXRegistries::addRelations(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                        const std::vector<std::string>& ASlaves, TMXParameterRelationType AType) {
  for (const auto& slave : ASlaves) addRelation(AAPGClass, AMaster, slave, AType);
}

void TMaterialXRegistries::registerGetSlavesAsAliases(const std::string& AMaster,
                                                      const std::vector<std::string>& AGetSlaves) {
  for (const auto& slave : AGetSlaves) RegisterAlias(AMaster, slave);
}

void TMaterialXRegistries::RegisterAPGParameterGetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                           const std::vector<std::string>& ASlaves) {
  addRelations(AAPGClass, AMaster, ASlaves, mxprtGet);
}

void TMaterialXRegistries::RegisterAPGParameterSetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                           const std::vector<std::string>& ASlaves) {
  addRelations(AAPGClass, AMaster, ASlaves, mxprtSet);
}

void TMaterialXRegistries::RegisterAPGParameterConfigRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                              const std::vector<std::string>& ASlaves) {
  addRelations(AAPGClass, AMaster, ASlaves, mxprtConfig);
}

void TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                                 const std::vector<std::string>& AGetSlaves,
                                                                 const std::vector<std::string>& ASetSlaves) {
  addRelations(AAPGClass, AMaster, AGetSlaves, mxprtGet);
  addRelations(AAPGClass, AMaster, ASetSlaves, mxprtSet);
}

void TMaterialXRegistries::RegisterAPGParameterRelations(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                         const std::vector<std::string>& AGetSlaves,
                                                         const std::vector<std::string>& ASetSlaves,
                                                         const std::vector<std::string>& AConfigSlaves) {
  addRelations(AAPGClass, AMaster, AGetSlaves, mxprtGet);
  addRelations(AAPGClass, AMaster, ASetSlaves, mxprtSet);
  addRelations(AAPGClass, AMaster, AConfigSlaves, mxprtConfig);
}

void TMaterialXRegistries::RegisterAPGParameterGetRelation_AsAlias(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                                   const std::vector<std::string>& ASlaves) {
  RegisterAPGParameterGetRelation(AAPGClass, AMaster, ASlaves);
  registerGetSlavesAsAliases(AMaster, ASlaves);
}

void TMaterialXRegistries::RegisterAPGParameterGetAndSetRelation_AsAlias(TMXAPGClassRef AAPGClass,
                                                                         const std::string& AMaster,
                                                                         const std::vector<std::string>& AGetSlaves,
                                                                         const std::vector<std::string>& ASetSlaves) {
  RegisterAPGParameterGetAndSetRelation(AAPGClass, AMaster, AGetSlaves, ASetSlaves);
  registerGetSlavesAsAliases(AMaster, AGetSlaves);
}

void TMaterialXRegistries::RegisterAPGParameterRelations_AsAlias(TMXAPGClassRef AAPGClass, const std::string& AMaster,
                                                                 const std::vector<std::string>& AGetSlaves,
                                                                 const std::vector<std::string>& ASetSlaves,
                                                                 const std::vector<std::string>& AConfigSlaves) {
  RegisterAPGParameterRelations(AAPGClass, AMaster, AGetSlaves, ASetSlaves, AConfigSlaves);
  registerGetSlavesAsAliases(AMaster, AGetSlaves);
}

// ---- aliases

TMXPropertyNameAliases& TMaterialXRegistries::PropertyNameAliases() {
  auto& r = registries();
  if (!r.PropertyNameAliases) r.PropertyNameAliases = std::make_unique<TMXPropertyNameAliases_Concrete>();
  return *r.PropertyNameAliases;
}

void TMaterialXRegistries::RegisterAlias(const std::string& APropNameMaster, const std::string& APropNameAlias) {
  PropertyNameAliases().RegisterAlias(APropNameMaster, APropNameAlias);
}

void TMaterialXRegistries::TransferAliasesToIPRegistry() {
  const auto* context = &TQvxMaterialX::StaticClassType();
  TIPAliasRegistry::UnregisterAliases(context);
  if (!holder()) return;  // the registries are gone: the context stays empty
  PropertyNameAliases().EnumerateAliases([&](const std::string& AName, const std::vector<std::string>& ANames) {
    for (const auto& alias : ANames) TIPAliasRegistry::RegisterAlias(context, AName, alias);
  });
}

void TMaterialXRegistries::EnumerateAliasesOf(const std::string& APropName,
                                              const TMXEnumPropNamesProc& AEnumPropNamesProc) {
  if (!PropertyNameAliases().EnumerateAliasesOf(APropName, AEnumPropNamesProc)) AEnumPropNamesProc(APropName);
}

// ---- lookup

TMaterialXFactoryFunctionsClass TMaterialXRegistries::GetFactoryFunctionsFor(const TQvxMaterialX* AMaterialX) {
  if (!AMaterialX) return nullptr;
  const auto* found = registries().FactoryFunctionsRegistry.Find(&AMaterialX->MaterialXClassType());
  return found ? *found : nullptr;
}

TMXAPGClassRef TMaterialXRegistries::GetRootAPGFor(const TQvxMaterialXClass* AMaterialXClass,
                                                   const TValue& ASubIdentifier) {
  for (const auto& root : registries().RootParameterGroups)
    if (root.Function && root.Function(AMaterialXClass, ASubIdentifier)) return root.RootAPG;
  throw EMaterialXRegistries(Format("Cannot find the registered root associated parameter group for \"%s\"",
                                    {AMaterialXClass ? AMaterialXClass->ClassName() : std::string("nil")}));
}

bool TMaterialXRegistries::IsRegisteredRootAPG(const ClassInfo* AClass) {
  if (!AClass) return false;
  for (const auto& root : registries().RootParameterGroups)
    if (static_cast<const ClassInfo*>(root.RootAPG) == AClass) return true;
  return false;
}

TMXParameterConstructorType TMaterialXRegistries::GetConstructorTypeFor(
    const TMXPropertyCollectionClass* AMXPropertyCollectionClass) {
  return AMXPropertyCollectionClass->GetConstructorType();
}

void TMaterialXRegistries::EnumerateRegisteredMXPropertySubCollections(
    const TMXPropertyCollectionClass* AMXPropertyCollectionClass,
    const TEnumPropertyCollectionsProc& AEnumPropertyCollectionsProc) {
  const auto* list = registries().PropertyCollectionRegistry.Find(AMXPropertyCollectionClass);
  if (!list) return;
  // A copy: the procedure may register further classes. Most classes have a
  // few sub-collections, copied without a heap block (every build of every
  // collection asks).
  constexpr std::size_t kOnStack = 16;
  const std::size_t count = list->size();
  if (count <= kOnStack) {
    std::array<const TMXPropertyCollectionClass*, kOnStack> children;
    std::copy(list->begin(), list->end(), children.begin());
    for (std::size_t i = 0; i < count; ++i) AEnumPropertyCollectionsProc(children[i]);
    return;
  }
  const auto children = *list;
  for (const auto* child : children) AEnumPropertyCollectionsProc(child);
}

void TMaterialXRegistries::EnumerateAPGDependencies(TMXAPGClassRef AMXRootAssociatedParameterGroupClass,
                                                    bool AIncludeDependencies,
                                                    const TMX_APG_EnumerationProc& AEnumProc) {
  for (TMXAPGClassRef group : closureOf(AMXRootAssociatedParameterGroupClass, AIncludeDependencies)) AEnumProc(group);
}

void TMaterialXRegistries::EnumerateAssociatedParameterGroups(const TMX_APG_EnumerationProc& AMX_APG_EnumerationProc) {
  std::vector<TMXAPGClassRef> groups;
  std::unordered_set<TMXAPGClassRef> seen;
  // A copy of the roots: the procedure may register.
  std::vector<TMXAPGClassRef> roots;
  for (const auto& root : registries().RootParameterGroups) roots.push_back(root.RootAPG);
  for (TMXAPGClassRef root : roots)
    for (TMXAPGClassRef group : closureOf(root, true))
      if (seen.insert(group).second) groups.push_back(group);
  for (TMXAPGClassRef group : groups) AMX_APG_EnumerationProc(group);
}

bool TMaterialXRegistries::EnumerateParametersConstructorsFor(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                                              TMXParameterConstructorType AParameterConstructorType,
                                                              const TEnumParametersConstructorsProc& AEnumProc,
                                                              bool AIncludeDependencies) {
  bool found = false;
  const auto& constructors = registries().ParametersConstructorRegistry[index(AParameterConstructorType)];
  for (TMXAPGClassRef group : closureOf(AMXAssociatedParameterGroupClass, AIncludeDependencies))
    if (const auto* constructor = constructors.Find(group)) {
      found = true;
      AEnumProc(constructor->get());
    }
  return found;
}

bool TMaterialXRegistries::EnumerateParametersOrganizersFor(TMXAPGClassRef AMXAssociatedParameterGroupClass,
                                                            TMXParameterConstructorType AParameterConstructorType,
                                                            const TEnumParametersOrganizersProc& AEnumProc,
                                                            bool AIncludeDependencies) {
  bool found = false;
  const auto& organizers = registries().ParametersOrganizerRegistry[index(AParameterConstructorType)];
  for (TMXAPGClassRef group : closureOf(AMXAssociatedParameterGroupClass, AIncludeDependencies))
    if (const auto* organizer = organizers.Find(group)) {
      found = true;
      AEnumProc(*organizer);
    }
  return found;
}

void TMaterialXRegistries::EnumerateParametersConstructorsFor(TQvxMaterialX* AMaterialX,
                                                              TMXParameterConstructorType AParameterConstructorType,
                                                              const TEnumParametersConstructorsProc& AEnumProc) {
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return;
  if (!EnumerateParametersConstructorsFor(AMaterialX->RootAPGClass(), AParameterConstructorType, AEnumProc, true))
    throw EMaterialXRegistries(
        Format("Cannot find parameter constructor for material of class \"%s\", parameter group \"%s\"",
               {AMaterialX->Name(), AMaterialX->RootAPGClass()->ClassName()}));
}

void TMaterialXRegistries::EnumerateParametersOrganizersFor(TQvxMaterialX* AMaterialX,
                                                            TMXParameterConstructorType AParameterConstructorType,
                                                            const TEnumParametersOrganizersProc& AEnumProc) {
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return;
  if (!EnumerateParametersOrganizersFor(AMaterialX->RootAPGClass(), AParameterConstructorType, AEnumProc, true))
    throw EMaterialXRegistries(
        Format("Cannot find parameter organizer for material of class \"%s\", parameter group \"%s\"",
               {AMaterialX->Name(), AMaterialX->RootAPGClass()->ClassName()}));
}

TMXAPGClassRef TMaterialXRegistries::GetAssociatedParameterGroupClassOf(
    TMXParameterConstructorType AParameterConstructorType, const TMXParametersConstructor* AXParametersConstructor) {
  for (const auto& pair : registries().ParametersConstructorRegistry[index(AParameterConstructorType)])
    if (pair.Value.get() == AXParametersConstructor) return pair.Key;
  throw EMaterialXRegistries(
      Format("APG for constructor \"%s\" could not be found.",
             {AXParametersConstructor ? AXParametersConstructor->ClassName() : std::string("nil")}));
}

TMXAPGClassRef TMaterialXRegistries::GetAssociatedParameterGroupClassOf(
    TMXParameterConstructorType AParameterConstructorType,
    TMXAssociatedParameterGroupOrganizerClass AParameterOrganizerClass) {
  for (const auto& pair : registries().ParametersOrganizerRegistry[index(AParameterConstructorType)])
    if (pair.Value == AParameterOrganizerClass) return pair.Key;
  throw EMaterialXRegistries(
      Format("APG for organizer \"%s\" could not be found.",
             {AParameterOrganizerClass ? AParameterOrganizerClass->ClassName() : std::string("nil")}));
}

bool TMaterialXRegistries::TryGetMXIPConfigurationRegistryFor(
    TMXAPGClassRef AAPGClass,
    const TDictionary<std::string, std::unique_ptr<TIPConfigurationFunctor>>*& AIPConfigRegistry) {
  const auto* found = registries().IPConfigurationRegistry.Find(AAPGClass);
  AIPConfigRegistry = found ? found->get() : nullptr;
  return AIPConfigRegistry != nullptr;
}

void TMaterialXRegistries::EnumerateMXIPConfigurationFunctionsFor(TQvxMaterialX* AMaterialX,
                                                                  const TMXIPConfigurationProc& AEnumProc) {
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return;
  for (TMXAPGClassRef group : closureOf(AMaterialX->RootAPGClass(), true)) {
    const TDictionary<std::string, std::unique_ptr<TIPConfigurationFunctor>>* rules = nullptr;
    if (!TryGetMXIPConfigurationRegistryFor(group, rules)) continue;
    for (const auto& pair : *rules) AEnumProc(pair.Key, pair.Value.get());
  }
}

void TMaterialXRegistries::EnumInterAPGParameterRelations(
    const TEnumInterAPGParameterRelationProc& EnumInterAPGParameterRelationProc) {
  for (const auto& pair : registries().ParameterRelationsRegistry)
    for (const auto& relation : pair.Value)
      if (EnumInterAPGParameterRelationProc(pair.Key, relation.Master, relation.Slave, relation.RelationType)) return;
}

void TMaterialXRegistries::PopulateWithStructuralChangingProperties(std::vector<std::string>& AList,
                                                                    TQvxMaterialX* AMaterialX) {
  if (!AMaterialX || !AMaterialX->RootAPGClass()) return;
  EnumerateParametersOrganizersFor(
      AMaterialX->RootAPGClass(), mxpctDerived,
      [&](TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
        AOrganizer->EnumerateStructuralChangingParameters([&](const std::string& AName) { AList.push_back(AName); });
      },
      true);
}

void TMaterialXRegistries::PopulateWithStructuralChangingProperties(std::set<std::string>& ASet,
                                                                    TQvxMaterialX* AMaterialX) {
  std::vector<std::string> names;
  PopulateWithStructuralChangingProperties(names, AMaterialX);
  ASet.insert(names.begin(), names.end());
}

}  // namespace qvx
