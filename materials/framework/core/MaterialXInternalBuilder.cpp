/*
 * Answers which parameters a material's property collections get and which declaration belongs to
 * each name, out of what the registries list. planFor gathers one plan per root group and
 * constructor type, reportsFor picks one collection's reports out of it, and the enumerations and
 * lookups by material work from these two. A separate table with one entry per group serves the
 * lookup that starts from a collection instead. Both caches are static, shared by all materials,
 * and stamped with the registries' generation: the first use after the generation moves drops
 * them. A reference into a plan therefore must not be kept across a call that may register
 * something.
 */
#include "materials/framework/core/MaterialXInternalBuilder.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "materials/framework/core/MaterialXTools.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace materialx_internal_builder {

// Slot of a constructor type in the two-element arrays below: derived takes 1, any other value
// takes 0.
int builderIndex(TMXParameterConstructorType AType) { return AType == mxpctDerived ? 1 : 0; }

// One organizer's report.
struct TReport {
  std::string CollectionName;
  std::string ParameterName;
  // Handed on to the callbacks and used for the declaration lookup, so a report is resolved with
  // the type its organizer gave.
  TMXParameterConstructorType ConstructorType = mxpctPersistent;
  TIPInitializationProc Initializer;
  // The declaration the root's constructors give the name, once looked up
  // (null when none declares it).
  mutable bool DeclarationKnown = false;
  // Mutable because the walks see reports as const while filling this in on first need.
  // DeclarationKnown is kept apart from the pointer so that a null result counts as an answer and
  // is not looked up again.
  mutable TQvxIntrinsicPropertyDeclaration* Declaration = nullptr;
};
// Shared, so that a walk holds the reports of a plan that a registration made
// meanwhile drops, without copying them for every collection it fills.
using TReports = std::shared_ptr<std::vector<TReport>>;

// What a root group's closure holds for one constructor type, gathered once:
// the reports of its organizers by collection name (in dependency order), its
// constructors in dependency order and the constructor found per name.
struct TRootPlan {
  // Tells a set not asked for yet from one that was asked for and came back empty.
  bool HasStructuralNames = false;
  std::set<std::string> StructuralNames;
  // Results of the registries' enumerations. When one is false, the users of the plan ask the
  // registries again by material, so that the error raised there can name it.
  bool HasOrganizers = false;
  bool HasConstructors = false;
  std::unordered_map<std::string, TReports> ReportsByCollection;
  // The reports found per collection class (null when its name has none): a
  // class's name is made and hashed once, not for every collection filled.
  std::unordered_map<const TMXPropertyCollectionClass*, TReports> ReportsByClass;
  std::unordered_map<const TMXPropertyCollectionClass*, TMaterialXInternalBuilder::TRegisteredDeclarations>
      DeclarationsByClass;
  // ReportsOnlyNewNames per collection class, with the declaration list it was found against.
  std::unordered_map<const TMXPropertyCollectionClass*, std::pair<const TQvxIntrinsicPropertyDeclarationList*, bool>>
      OnlyNewNamesByClass;
  std::vector<TMXParametersConstructor*> Constructors;
  // Filled name by name as lookups come in. A null value records that no constructor supports the
  // name.
  std::unordered_map<std::string, TMXParametersConstructor*> ConstructorByName;
};

// One generation stamp covers the plans of both constructor types, so they are dropped together.
struct TPlans {
  std::uint64_t Generation = ~std::uint64_t{0};
  std::unordered_map<TMXAPGClassRef, TRootPlan> Plans[2];
};

TPlans& plans() {
  static TPlans value;
  return value;
}

// Returns the plan of a root group, gathering it on first request. The reference stays good while
// other plans are added, since an unordered_map does not move its elements, but not once the plans
// are cleared. Callers that run foreign code in between call this again instead of keeping the
// reference.
TRootPlan& planFor(TMXAPGClassRef ARoot, TMXParameterConstructorType AType) {
  TPlans& all = plans();
  if (all.Generation != TMaterialXRegistries::Generation()) {
    all.Plans[0].clear();
    all.Plans[1].clear();
    // Stamped before the plan is gathered: if the generation moves during the enumerations below,
    // the next call sees a different number and starts afresh.
    all.Generation = TMaterialXRegistries::Generation();
  }
  auto& table = all.Plans[builderIndex(AType)];
  auto found = table.find(ARoot);
  if (found != table.end()) return found->second;
  TRootPlan plan;
  plan.HasOrganizers = TMaterialXRegistries::EnumerateParametersOrganizersFor(
      ARoot, AType,
      [&](TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
        AOrganizer->EnumerateRegisteredParameters(
            [&](const std::string& ACollectionName, const std::string& AParameterName,
                TMXParameterConstructorType AConstructorType, const TIPInitializationProc& AInitializer) {
              // The first report for a collection name creates its list, later ones append. Two
              // organizers reporting A, B and then C for one collection thus give A, B, C, the
              // order in which the walks hand them out.
              TReports& reports = plan.ReportsByCollection[ACollectionName];
              if (!reports) reports = std::make_shared<std::vector<TReport>>();
              reports->push_back({ACollectionName, AParameterName, AConstructorType, AInitializer});
            });
      },
      true);
  plan.HasConstructors = TMaterialXRegistries::EnumerateParametersConstructorsFor(
      ARoot, AType, [&](TMXParametersConstructor* AConstructor) { plan.Constructors.push_back(AConstructor); }, true);
  return table.emplace(ARoot, std::move(plan)).first->second;
}

}  // namespace materialx_internal_builder

using namespace materialx_internal_builder;

// The association table of one constructor type: an entry per group of the
// registries, in order of first appearance.
struct TMaterialXInternalBuilder::TAssociationTable {
  // Held by pointer, so an entry keeps its address while the vector grows.
  std::vector<std::unique_ptr<TAPGAssociations>> Entries;
};

namespace materialx_internal_builder {

struct TAssociationTableHolder {
  std::uint64_t Generation = ~std::uint64_t{0};
  std::unique_ptr<TMaterialXInternalBuilder::TAssociationTable> Tables[2];
};

}  // namespace materialx_internal_builder

namespace {

materialx_internal_builder::TAssociationTableHolder& associationTables() {
  static materialx_internal_builder::TAssociationTableHolder holder;
  return holder;
}

}  // namespace

// Drops both caches whatever the generation. The stamps stay as they are, since an empty slot is
// enough to have its content made again on next use. A walk under way keeps the reports it holds
// through its shared pointer.
void TMaterialXInternalBuilder::ResetAssociations() {
  associationTables().Tables[0].reset();
  associationTables().Tables[1].reset();
  plans().Plans[0].clear();
  plans().Plans[1].clear();
}

TMaterialXInternalBuilder::TAssociationTable* TMaterialXInternalBuilder::GetAPGToAPGAssociation(
    TMXParameterConstructorType AType) {
  auto& holder = associationTables();
  // Registrations after the first use (tests that register anew) make the tables again.
  if (holder.Generation != TMaterialXRegistries::Generation()) {
    holder.Tables[0].reset();
    holder.Tables[1].reset();
    holder.Generation = TMaterialXRegistries::Generation();
  }
  // 1.
  std::unique_ptr<TAssociationTable>& table = holder.Tables[builderIndex(AType)];
  if (table) return table.get();
  // 2.
  table = std::make_unique<TAssociationTable>();
  // The table is already in its slot while it is being filled; this plain pointer is what the
  // callbacks and the return value use.
  TAssociationTable* built = table.get();
  TMaterialXRegistries::EnumerateAssociatedParameterGroups(
      [built](TMXAPGClassRef AGroup) { built->Entries.push_back(std::make_unique<TAPGAssociations>(AGroup)); });
  for (auto& entry : built->Entries) {
    // 3.
    TMaterialXRegistries::EnumerateParametersConstructorsFor(
        entry->MXAPGClass(), AType,
        [&](TMXParametersConstructor* AConstructor) {
          // A later constructor overwrites an earlier one, so the pointer means something definite
          // only when the count is 1. With two constructors the entry holds the second and a count
          // of 2, and the lookup by collection passes it by. The organizer below is kept the same
          // way.
          entry->MXConstructor = AConstructor;
          ++entry->MXConstructorCount;
        },
        false);
    // 4.
    TMaterialXRegistries::EnumerateParametersOrganizersFor(
        entry->MXAPGClass(), AType,
        [&](TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
          entry->MXOrganizerClass = AOrganizer;
          ++entry->MXOrganizerCount;
        },
        false);
  }
  return built;
}

namespace materialx_internal_builder {

// The reports of the collection's material for the collection (null when none),
// and the material.
TReports reportsFor(TMXPropertyCollection* ACollection, TQvxMaterialX*& AMaterial) {
  // 1.
  const TMXParameterConstructorType type = ACollection->CollectionClassType().GetConstructorType();
  // Set even when the result is null, and possibly null itself. Callers use the material only
  // after they have got reports, which implies that it has a root group.
  AMaterial = TMaterialXTools::GetRootMaterialXFrom(ACollection);
  if (!AMaterial || !AMaterial->RootAPGClass()) return nullptr;
  // 2.
  TRootPlan& plan = planFor(AMaterial->RootAPGClass(), type);
  if (!plan.HasOrganizers) {
    // The registries' own error names the material.
    TMaterialXRegistries::EnumerateParametersOrganizersFor(AMaterial, type,
                                                           [](TMXAssociatedParameterGroupOrganizerClass) {});
    return nullptr;
  }
  const TMXPropertyCollectionClass* kind = &ACollection->CollectionClassType();
  auto known = plan.ReportsByClass.find(kind);
  if (known != plan.ReportsByClass.end()) return known->second;
  auto found = plan.ReportsByCollection.find(kind->GetPropertyCollectionName());
  TReports reports = found == plan.ReportsByCollection.end() ? nullptr : found->second;
  // A missing name is stored as null too, so a collection class without reports costs one name
  // lookup per plan.
  plan.ReportsByClass.emplace(kind, reports);
  return reports;
}

}  // namespace materialx_internal_builder

namespace materialx_internal_builder {
bool onlyNewNames(TMXPropertyCollection* AMXPropertyCollection, TQvxMaterialX* material,
                  const std::vector<TReport>& reports);
}  // namespace materialx_internal_builder

// Walks the reports as the organizers gave them, without looking up declarations. A collection
// without reports gets no callback.
void TMaterialXInternalBuilder::EnumerateRegisteredParameters(TMXPropertyCollection* AMXPropertyCollection,
                                                              const TEnumRegisteredParametersProc& AEnumProc) {
  TQvxMaterialX* material = nullptr;
  // Held: a report's handler may register anew and so clear the plans.
  const TReports reports = reportsFor(AMXPropertyCollection, material);
  if (!reports) return;
  for (const TReport& report : *reports)
    AEnumProc(report.CollectionName, report.ParameterName, report.ConstructorType, report.Initializer);
}

// As above, but with the declaration of each name, which is null when no constructor supports it;
// the callback has to expect that. AOnlyNewNames is written before the first callback, and is left
// untouched when there are no reports, so the caller must set it beforehand.
void TMaterialXInternalBuilder::EnumerateRegisteredParameterDeclarations(
    TMXPropertyCollection* AMXPropertyCollection, const TEnumRegisteredDeclarationsProc& AEnumProc,
    bool* AOnlyNewNames) {
  TQvxMaterialX* material = nullptr;
  const TReports reports = reportsFor(AMXPropertyCollection, material);
  if (!reports) return;
  if (AOnlyNewNames) *AOnlyNewNames = onlyNewNames(AMXPropertyCollection, material, *reports);
  for (const TReport& report : *reports) {
    // The answer is stored in the shared report, so the next collection filled from the same plan
    // finds it ready.
    if (!report.DeclarationKnown) {
      report.Declaration = FindRegisteredParameterDeclaration(material, report.ConstructorType, report.ParameterName);
      report.DeclarationKnown = true;
    }
    AEnumProc(report.ParameterName, report.ConstructorType, report.Initializer, report.Declaration);
  }
}

// Null when the collection has no reports. Otherwise the map is shared by the collections of that
// class under the same root group, and a holder keeps it alive after the plans are dropped. A name
// without a constructor is present with a null declaration.
TMaterialXInternalBuilder::TRegisteredDeclarations TMaterialXInternalBuilder::RegisteredDeclarationsByName(
    TMXPropertyCollection* AMXPropertyCollection) {
  TQvxMaterialX* material = nullptr;
  const TReports reports = reportsFor(AMXPropertyCollection, material);
  if (!reports) return nullptr;
  const TMXPropertyCollectionClass* kind = &AMXPropertyCollection->CollectionClassType();
  const TMXParameterConstructorType type = kind->GetConstructorType();
  {
    // The block ends the reference into the plan before the lookups below, which may clear the
    // plans it points into.
    auto& known = planFor(material->RootAPGClass(), type).DeclarationsByClass;
    auto found = known.find(kind);
    if (found != known.end()) return found->second;
  }
  auto byName = std::make_shared<std::unordered_map<std::string, TQvxIntrinsicPropertyDeclaration*>>();
  byName->reserve(reports->size());
  for (const TReport& report : *reports)
    if (byName->find(report.ParameterName) == byName->end())
      byName->emplace(report.ParameterName, FindRegisteredParameterDeclaration(material, type, report.ParameterName));
  // Looked up again: a lookup above may have made the plans afresh.
  planFor(material->RootAPGClass(), type).DeclarationsByClass.emplace(kind, byName);
  return byName;
}

namespace materialx_internal_builder {

// Whether each reported name that has a declaration is new to the collection, neither declared
// there nor taken by an earlier report. Example: with nothing declared and one name reported
// twice, the first report puts its declaration's clean name into the set; if the name's own clean
// form is the same, the second report finds it and the result is false.
bool onlyNewNames(TMXPropertyCollection* AMXPropertyCollection, TQvxMaterialX* material,
                  const std::vector<TReport>& reports) {
  const TQvxIntrinsicPropertyDeclarationList* declarations = AMXPropertyCollection->IntrinsicPropertyDeclarations();
  // Without a declaration list nothing can be compared, so the answer is the cautious one, and it
  // is not remembered.
  if (!declarations) return false;
  const TMXPropertyCollectionClass* kind = &AMXPropertyCollection->CollectionClassType();
  {
    auto& known = planFor(material->RootAPGClass(), kind->GetConstructorType()).OnlyNewNamesByClass;
    auto found = known.find(kind);
    // The remembered answer holds for the list it was found against. With another list it is
    // worked out again, and the entry is overwritten at the end.
    if (found != known.end() && found->second.first == declarations) return found->second.second;
  }
  // As the collection looks a name up: among the declared names (any case),
  // then by clean name among the declared properties and those made for the
  // names before (under their declarations' names).
  std::unordered_set<std::string> held;
  for (int i = 0; i < declarations->Count(); ++i)
    if (const TQvxIntrinsicPropertyDeclaration* declaration = declarations->GetItem(i))
      held.insert(declaration->CleanName());
  bool onlyNew = true;
  for (const TReport& report : reports) {
    if (!report.DeclarationKnown) {
      report.Declaration = TMaterialXInternalBuilder::FindRegisteredParameterDeclaration(
          material, report.ConstructorType, report.ParameterName);
      report.DeclarationKnown = true;
    }
    // A name without declaration is passed by, not looked up.
    if (!report.Declaration) continue;
    if (declarations->GetIndexOfDeclarationFor(report.ParameterName) >= 0 ||
        held.count(TQvxIntrinsicPropertyDeclaration::MakeCleanName(report.ParameterName))) {
      onlyNew = false;
      break;
    }
    // Entered under the declaration's name, not the reported one, because the property would be
    // made under that name.
    held.insert(report.Declaration->CleanName());
  }
  // Looked up again: a lookup above may have made the plans afresh.
  planFor(material->RootAPGClass(), kind->GetConstructorType()).OnlyNewNamesByClass[kind] = {declarations, onlyNew};
  return onlyNew;
}

}  // namespace materialx_internal_builder

// The set lives in the plan of the derived type and is filled by the first material asking for its
// root group; later materials with that root get the same set. The reference is good until the
// plans are dropped. Without a material or root group it is a static empty set.
const std::set<std::string>& TMaterialXInternalBuilder::GetStructuralChangingProperties(TQvxMaterialX* AQvxMaterialX) {
  static const std::set<std::string> none;
  if (!AQvxMaterialX || !AQvxMaterialX->RootAPGClass()) return none;
  TRootPlan& plan = planFor(AQvxMaterialX->RootAPGClass(), mxpctDerived);
  if (!plan.HasStructuralNames) {
    TMaterialXRegistries::PopulateWithStructuralChangingProperties(plan.StructuralNames, AQvxMaterialX);
    plan.HasStructuralNames = true;
  }
  return plan.StructuralNames;
}

void TMaterialXInternalBuilder::EnumerateRegisteredSubCollections(
    const TMXPropertyCollectionClass* AMXPropertyCollectionClass,
    const TEnumPropertyCollectionsProc& AEnumSubCollectionsProc) {
  TMaterialXRegistries::EnumerateRegisteredMXPropertySubCollections(AMXPropertyCollectionClass,
                                                                    AEnumSubCollectionsProc);
}

// For callers that cannot go on without a declaration: raises where
// FindRegisteredParameterDeclaration returns null.
TQvxIntrinsicPropertyDeclaration* TMaterialXInternalBuilder::GetRegisteredParameterDeclaration(
    TQvxMaterialX* AQvxMaterialX, TMXParameterConstructorType AParameterConstructorType, const std::string& AIPName) {
  TQvxIntrinsicPropertyDeclaration* declaration =
      FindRegisteredParameterDeclaration(AQvxMaterialX, AParameterConstructorType, AIPName);
  if (!declaration) throw EMaterialXInternalBuilder(Format("Cannot find parameters constructor for \"%s\"", {AIPName}));
  return declaration;
}

TQvxIntrinsicPropertyDeclaration* TMaterialXInternalBuilder::FindRegisteredParameterDeclaration(
    TQvxMaterialX* AQvxMaterialX, TMXParameterConstructorType AParameterConstructorType, const std::string& AIPName) {
  TMXParametersConstructor* constructor = nullptr;
  if (AQvxMaterialX && AQvxMaterialX->RootAPGClass()) {
    TRootPlan& plan = planFor(AQvxMaterialX->RootAPGClass(), AParameterConstructorType);
    if (!plan.HasConstructors)
      // The registries' own error names the material.
      TMaterialXRegistries::EnumerateParametersConstructorsFor(AQvxMaterialX, AParameterConstructorType,
                                                               [](TMXParametersConstructor*) {});
    auto found = plan.ConstructorByName.find(AIPName);
    if (found != plan.ConstructorByName.end()) {
      constructor = found->second;
    } else {
      // The first constructor in dependency order that supports the name wins, and the rest are
      // not asked.
      for (TMXParametersConstructor* candidate : plan.Constructors)
        if (candidate->SupportsIP(AIPName)) {
          constructor = candidate;
          break;
        }
      // Stored when nothing was found as well, so an unknown name does not go through all
      // constructors again. What is kept is the constructor; the declaration is asked of it on
      // each call.
      plan.ConstructorByName.emplace(AIPName, constructor);
    }
  }
  return constructor ? constructor->GetIPDeclarationFor(AIPName) : nullptr;
}

// Unlike the lookups above, this one ignores the material and its root group: it searches the
// groups of the registries for one that reports the name for this collection. Null means none
// does, and more than one match raises.
TQvxIntrinsicPropertyDeclaration* TMaterialXInternalBuilder::GetParameterDeclarationInPropertyCollection(
    TMXPropertyCollection* AMXPropertyCollection, TMXParameterConstructorType AParameterConstructorType,
    const std::string& AIPName) {
  // 1.
  TAssociationTable* table = GetAPGToAPGAssociation(AParameterConstructorType);
  if (!table) throw Exception("APG to APGAssociation is not properly initialized.");
  // 2.
  const std::string collectionName = AMXPropertyCollection->CollectionClassType().GetPropertyCollectionName();
  int matches = 0;
  TAPGAssociations* matched = nullptr;
  for (auto& entry : table->Entries) {
    if (matches > 1) break;
    // Only a group with exactly one organizer and one constructor can tie a reported name to the
    // constructor that declares it; others are skipped even if they report the name.
    if (entry->MXOrganizerCount != 1 || entry->MXConstructorCount != 1) continue;
    entry->MXOrganizerClass->EnumerateRegisteredParameters(
        [&](const std::string& ACollectionName, const std::string& AParameterName, TMXParameterConstructorType,
            const TIPInitializationProc&) {
          // Both names are compared without regard to ASCII case. Matching reports are counted,
          // not groups, so a single organizer that lists the pair twice already brings the count
          // to 2 and leads to the exception below.
          if (SameTextAscii(ACollectionName, collectionName) && SameTextAscii(AParameterName, AIPName)) {
            ++matches;
            matched = entry.get();
          }
        });
  }
  // 3.
  if (matches > 1) throw Exception(Format("Too many APGs found that associate with IP named \"%s\"", {AIPName}));
  if (matches == 0) return nullptr;
  return matched->MXConstructor->GetIPDeclarationFor(AIPName);
}

}  // namespace qvx
