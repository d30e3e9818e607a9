// The builder behind the factory functions: which parameters the organizers of
// a collection's material place into that collection, which sub-collections a
// collection class has, and which declaration a parameter has (for a material,
// through its constructors, or for a collection alone, through the one group
// whose organizer places the name there; the persister reads stored
// collections back with the latter).
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EMaterialXInternalBuilder, Exception);

// What the registries hold for one group and one constructor type.
class TAPGAssociations {
public:
  explicit TAPGAssociations(TMXAPGClassRef AMXAssociatedParameterGroupClass)
      : FMXAPGClass(AMXAssociatedParameterGroupClass) {}

  TMXAPGClassRef MXAPGClass() const { return FMXAPGClass; }
  // Organizers and constructors registered for the group itself (0 or 1) and the last one seen.
  int MXOrganizerCount = 0;
  TMXAssociatedParameterGroupOrganizerClass MXOrganizerClass = nullptr;
  int MXConstructorCount = 0;
  TMXParametersConstructor* MXConstructor = nullptr;

private:
  TMXAPGClassRef FMXAPGClass;
};

class TMaterialXInternalBuilder : public TMaterialXFactory {
public:
  // Every parameter the organizers of the collection's material (root group
  // with its dependencies, in dependency order) report for this collection's
  // name (exact case); the registries' error when the material has no
  // organizer of the collection's type.
  static void EnumerateRegisteredParameters(TMXPropertyCollection* AMXPropertyCollection,
                                            const TEnumRegisteredParametersProc& AEnumProc);
  // The same, with the declaration FindRegisteredParameterDeclaration gives
  // each name (null when none of the material's constructors declares it),
  // looked up once per root group and name.
  using TEnumRegisteredDeclarationsProc =
      std::function<void(const std::string& AName, TMXParameterConstructorType AType,
                         const TIPInitializationProc& AInitializer, TQvxIntrinsicPropertyDeclaration* ADeclaration)>;
  // AOnlyNewNames, when given, is set before the first name to whether the
  // names differ from each other and from every property name the
  // collection's object class declares, in any case and spacing (a collection
  // holding only its declared properties then holds none of them yet); found
  // once per root group and collection class.
  static void EnumerateRegisteredParameterDeclarations(TMXPropertyCollection* AMXPropertyCollection,
                                                       const TEnumRegisteredDeclarationsProc& AEnumProc,
                                                       bool* AOnlyNewNames = nullptr);
  // The declarations of the names EnumerateRegisteredParameters reports for the
  // collection, by name (the first report of a name counts), as
  // FindRegisteredParameterDeclaration gives them for the collection's
  // constructor type; gathered once per root group and collection class. Null
  // when nothing is reported. Shared: a holder keeps it when the registries
  // change meanwhile.
  using TRegisteredDeclarations =
      std::shared_ptr<const std::unordered_map<std::string, TQvxIntrinsicPropertyDeclaration*>>;
  static TRegisteredDeclarations RegisteredDeclarationsByName(TMXPropertyCollection* AMXPropertyCollection);
  static void EnumerateRegisteredSubCollections(const TMXPropertyCollectionClass* AMXPropertyCollectionClass,
                                                const TEnumPropertyCollectionsProc& AEnumSubCollectionsProc);
  // The declaration of the first of the material's constructors that supports
  // the name; EMaterialXInternalBuilder "Cannot find parameters constructor for
  // \"%s\"" when none does (the registries' error first when the material has no
  // constructor of that type).
  static TQvxIntrinsicPropertyDeclaration* GetRegisteredParameterDeclaration(
      TQvxMaterialX* AQvxMaterialX, TMXParameterConstructorType AParameterConstructorType, const std::string& AIPName);
  // The same, but null when none of the material's constructors supports the
  // name: a group may place a name that only some of the materials holding it
  // declare, and the population skips it in the others.
  static TQvxIntrinsicPropertyDeclaration* FindRegisteredParameterDeclaration(
      TQvxMaterialX* AQvxMaterialX, TMXParameterConstructorType AParameterConstructorType, const std::string& AIPName);
  // The declaration of a parameter known by collection and name alone: of the
  // one group (with exactly one organizer and one constructor) whose organizer
  // places the name (any case) in a collection of that name (any case); null
  // when none does, Exception "Too many APGs found that associate with IP named
  // \"%s\"" when several do.
  static TQvxIntrinsicPropertyDeclaration* GetParameterDeclarationInPropertyCollection(
      TMXPropertyCollection* AMXPropertyCollection, TMXParameterConstructorType AParameterConstructorType,
      const std::string& AIPName);

  // The names the derived organizers of the material's root closure report as
  // structure-changing (as the registries give them), gathered once per root.
  static const std::set<std::string>& GetStructuralChangingProperties(TQvxMaterialX* AQvxMaterialX);

  // The association tables and the per-root plans are built on first use after
  // registration; a registration after that makes them again. Tests that
  // replace the registries forget them.
  static void ResetAssociations();

  // The table of that constructor type: an entry per group of the registries
  // (every group reachable from a registered root, in order of first
  // appearance) with the organizer and the constructor registered for the group
  // alone.
  struct TAssociationTable;
  static TAssociationTable* GetAPGToAPGAssociation(TMXParameterConstructorType AType);
};

}  // namespace qvx
