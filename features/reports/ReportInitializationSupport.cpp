/*
 * Builds the contents of a report catalogue in two stages: a template function fills a
 * TReportInformationInit record for one item of a family, and the builder copies such a record
 * into a new item of the manager. The templates go through Common, which sets the shared defaults,
 * and then overwrite what differs, so their own settings must follow that call. The builder places
 * entries by level alone, using the category added last at each level, so a category has to be
 * added before its subcategories and items. RemoveUnusedReportCategories belongs at the end of a
 * build: it counts the items present and leaves the level table as it was.
 */
#include "features/reports/ReportInitializationSupport.h"

#include <memory>
#include <utility>

#include "core/Translate.h"
#include "runtime/CheckedMath.h"

namespace qvx {

namespace report_initialization_support {

using enum TProjectType;
using enum TCallType;
using enum TNSPMPType;
using enum TCrossSectionType;
using enum TScaleGroup;

// Project types of the families; one list per column value of the templates.
constexpr TProjectTypeSet kSoilAndStructureProjects{ptQuelto3DCalora,  ptQuelto3DFoundation, ptQuelto2DVanilla,
                                                    ptQuelto2DKinetra, ptQuelto3DComplete,   ptQuelto3DTOVAN,
                                                    ptQuelto3DQSMPM,   ptQuelto3DDYNMPM,     ptQuelto2DX};
// The nine types above plus ptQuelto2DFlow, which no other list here contains.
constexpr TProjectTypeSet kFlowProjects = kSoilAndStructureProjects | TProjectTypeSet{ptQuelto2DFlow};
// Leaves seven of the nine types. A type added to kSoilAndStructureProjects also enters this list,
// kFlowProjects and kGroundwaterFlowProjects; the lists written out by name have to be extended
// separately.
constexpr TProjectTypeSet kShearStressProjects =
    kSoilAndStructureProjects - TProjectTypeSet{ptQuelto3DCalora, ptQuelto3DFoundation};
constexpr TProjectTypeSet kPlasticPointProjects{ptQuelto3DFoundation, ptQuelto3DComplete, ptQuelto3DTOVAN,
                                                ptQuelto3DQSMPM,      ptQuelto3DDYNMPM,   ptQuelto2DX};
constexpr TProjectTypeSet k3DStructureProjects{ptQuelto3DFoundation, ptQuelto3DComplete, ptQuelto3DTOVAN,
                                               ptQuelto3DQSMPM, ptQuelto3DDYNMPM};
constexpr TProjectTypeSet kGroundwaterFlowProjects = kSoilAndStructureProjects - TProjectTypeSet{ptQuelto3DCalora};
constexpr TProjectTypeSet kLoadProjects{ptQuelto3DComplete, ptQuelto3DQSMPM, ptQuelto3DDYNMPM, ptQuelto2DX};

constexpr TNSPMPTypeSet kStructureNodes{nspmpStructureNode};
constexpr TNSPMPTypeSet kStructureNodesAndStressPoints{nspmpStructureNode, nspmpStructureStressPoint};
// Cross section types are matched in IsShown against the view's CSType; cstNone has to be listed
// too, or the item would vanish from views without a cross section.
constexpr TCrossSectionSet kSectionsWithoutLines{cstNone, cstHorizontal, cstVertical, cstFree, cst2D};
constexpr TCrossSectionSet kPlaneSections{cstNone, cstHorizontal, cstVertical, cstFree};

// The values every template starts from.
TReportInformationInit& Common(TReportInformationInit& AInit, std::int32_t AID, std::string_view ADescription,
                               std::string_view AMenuText, std::int32_t ASortOrder, TScaleGroup AScaleGroup,
                               TNSPMPType ADefaultNSPMPType, const TProjectTypeSet& AProjectTypes,
                               const TNSPMPTypeSet& ALocations, const TStructureTypeSet& AStructureTypes) {
  // From here on each field but MapContourType is overwritten, so whatever a caller sets before
  // running a template is lost, while a map key left from a previous use of the same record
  // survives.
  AInit.ID = AID;
  // The texts are translated when the record is filled; the builder copies them as they are.
  AInit.Description = TranslateText(ADescription);
  AInit.MenuText = TranslateText(AMenuText);
  AInit.OutputType = TReportOutputType::otImage;
  AInit.IsStepDependent = true;
  AInit.IsAxissymetricDependent = false;
  AInit.SortOrder = ASortOrder;
  AInit.ScaleGroup = AScaleGroup;
  AInit.DefaultNSPMPType = ADefaultNSPMPType;
  // No shortcut and no vector: an item that needs either has to set it on the record after the
  // template has run. With HasVector false, the contour types of an image are all taken as
  // scalars.
  AInit.Shortcut = 0;
  AInit.HasVector = false;
  AInit.ProjectTypeSet = AProjectTypes;
  AInit.IsAvailableForMPM = true;
  AInit.CallTypeSet = {cltCalculationResults, cltPreviewIntermediateResults};
  AInit.StructureTypeSet = AStructureTypes;
  AInit.NSPMPTypeSet = ALocations;
  AInit.ProjectModeSet = {TProjectMode::pmFull, TProjectMode::pmBeta, TProjectMode::pmDevelopment};
  // IsShown looks at the soil models only for items whose structure types include fsSoil, so for
  // items of other structures this set hides nothing. A template that adds fsSoil has to widen it,
  // as InitLoadComponent does.
  AInit.SoilModelSet = {TSoilModelType::smNone};
  AInit.CrossSectionModeSet = kSectionsWithoutLines;
  AInit.TestableCalculationTypeSet = TTestableCalculationTypeSet::All();
  AInit.EnabledGeometryFlags = {};
  AInit.DisabledGeometryFlags = {};
  AInit.ReadOnlyGeometryFlags = {};
  AInit.EnabledViewFlags = {};
  AInit.DisabledViewFlags = {TViewFlag::vfModelContour};
  AInit.ReadOnlyViewFlags = {};
  return AInit;
}

// A table of structure values: outside cross sections, no view flags.
TReportInformationInit& AsTable(TReportInformationInit& AInit) {
  // Has to come after Common, which sets otImage. The output type also decides how
  // AddReportInformation reads the contour types: for a table they become its columns.
  AInit.OutputType = TReportOutputType::otTable;
  AInit.CrossSectionModeSet = {cstNone};
  AInit.DisabledViewFlags = {};
  return AInit;
}

// Groundwater flow in structures: soils with a model, plane cross sections, no view flags.
TReportInformationInit& AsGroundwaterFlow(TReportInformationInit& AInit) {
  // All models but smNone, the reverse of what Common sets. In the menus this counts only when the
  // structure types passed in include fsSoil.
  AInit.SoilModelSet = TSoilModelTypeSet::All() - TSoilModelTypeSet{TSoilModelType::smNone};
  AInit.CrossSectionModeSet = kPlaneSections;
  AInit.DisabledViewFlags = {};
  return AInit;
}

}  // namespace report_initialization_support

using namespace report_initialization_support;

// --- The builder ---

TReportCategory* TReportCatalogueBuilder::AddReportCategory(std::string_view AName, std::string_view ADescription,
                                                            std::string_view AMenuText, std::int32_t ALevel,
                                                            std::int32_t ASortOrder, bool AIsMainMenuItem,
                                                            bool AIsChildMenuSpawner) {
  // Checked before anything is created, so a bad level leaves both the catalogue and the level
  // table unchanged.
  CheckIndex(ALevel, kReportCategoryLevels);
  // The build's own class, because RemoveUnusedReportCategories keeps its counter and mark there
  // and passes over categories of another class.
  auto category = std::make_unique<TReportCategoryInit>();
  category->FName = AName;
  category->FDescription = ADescription;
  category->FMenuText = AMenuText;
  category->FIsMainMenuItem = AIsMainMenuItem;
  category->FSortOrder = ASortOrder;
  category->FIsChildMenuSpawner = AIsChildMenuSpawner;
  // A level 2 category hangs under slot 1. Deeper slots are not cleared when a higher level
  // changes: after A (0), B (1) and C (0), a level 2 category would still go under B, so C needs
  // its own level 1 category first. An empty slot gives a null parent.
  if (ALevel > 0) category->FParent = FCurrentReportCategories[static_cast<std::size_t>(ALevel - 1)];
  TReportCategory* added = FManager.ReportCategoryList().Add(std::move(category));
  FCurrentReportCategories[static_cast<std::size_t>(ALevel)] = added;
  return added;
}

TReportInformation* TReportCatalogueBuilder::AddReportInformation(std::span<const TContourType> AContourTypes,
                                                                  std::int32_t ALevel,
                                                                  const TReportInformationInit& AInit) {
  // Items count levels from 1: level 1 belongs to slot 0 and level 10 to slot 9, while level 0
  // gives index -1 and is refused. A valid level whose slot is still empty passes, and the item
  // then has no category.
  CheckIndex(ALevel - 1, kReportCategoryLevels);
  auto item = std::make_unique<TReportInformation>();
  item->FDescription = AInit.Description;
  item->FMenuText = AInit.MenuText;
  item->SetOutputType(AInit.OutputType);
  item->FReportCategory = FCurrentReportCategories[static_cast<std::size_t>(ALevel - 1)];
  item->FSortOrder = AInit.SortOrder;
  item->FScaleGroup = AInit.ScaleGroup;
  item->FShortcut = AInit.Shortcut;
  item->FDefaultNSPMPType = AInit.DefaultNSPMPType;
  item->FIsAxissymetricDependent = AInit.IsAxissymetricDependent;
  item->FID = AInit.ID;
  item->FIsStepDependent = AInit.IsStepDependent;
  item->FProjectTypeSet = AInit.ProjectTypeSet;
  item->FIsAvailableForMPM = AInit.IsAvailableForMPM;
  item->FCallTypeSet = AInit.CallTypeSet;
  item->FStructureTypeSet = AInit.StructureTypeSet;
  item->FNSPMPTypeSet = AInit.NSPMPTypeSet;
  item->FProjectModeSet = AInit.ProjectModeSet;
  item->FSoilModelSet = AInit.SoilModelSet;
  item->FCrossSectionModeSet = AInit.CrossSectionModeSet;
  item->FTestableCalculationTypeSet = AInit.TestableCalculationTypeSet;
  item->FEnabledGeometryFlags = AInit.EnabledGeometryFlags;
  item->FDisabledGeometryFlags = AInit.DisabledGeometryFlags;
  item->FReadOnlyGeometryFlags = AInit.ReadOnlyGeometryFlags;
  item->FEnabledViewFlags = AInit.EnabledViewFlags;
  item->FDisabledViewFlags = AInit.DisabledViewFlags;
  item->FReadOnlyViewFlags = AInit.ReadOnlyViewFlags;

  const auto count = static_cast<std::int32_t>(AContourTypes.size());
  // HasVector is read only in this branch; a table takes all its contour types as columns whatever
  // the flag says.
  if (AInit.OutputType == TReportOutputType::otImage) {
    item->SetHasVector(AInit.HasVector);
    std::int32_t first = 0;
    if (AInit.HasVector) {
      // The item is still held by the local unique_ptr here, so the exception frees it and the
      // catalogue stays as it was.
      if (count < 3) throw EReportException("Data marked as vector, but less than 3 values supplied.");
      item->SetVectorContour({AContourTypes[0], AContourTypes[1], AContourTypes[2]});
      first = 3;
    }
    // Scalars are numbered from 0 after the vector. With five contour types and a vector, 0 to 2
    // form the vector, type 3 becomes scalar 0 and type 4 scalar 1; without a vector all five are
    // scalars 0 to 4.
    for (std::int32_t i = first; i < count; ++i)
      item->SetScalarContour(i - first, AContourTypes[static_cast<std::size_t>(i)]);
  } else if (AInit.OutputType == TReportOutputType::otTable) {
    // The count is set first so that the indexes written next exist.
    item->SetContourCount(count);
    for (std::int32_t i = 0; i < count; ++i) item->SetContourType(i, AContourTypes[static_cast<std::size_t>(i)]);
  }

  // The list takes ownership before the map receives the raw pointer. When the map refuses a
  // duplicate key, the item is therefore already in the catalogue. FindMatchingInformation answers
  // a mapped item at once, without testing its project or structure types.
  TReportInformation* added = FManager.ReportInformationList().Add(std::move(item));
  if (AInit.MapContourType != TContourType::ctNone) FManager.AddToContourTypeMap(AInit.MapContourType, added);
  return added;
}

// Marks empty categories in repeated passes and deletes them only at the end, so pointers to
// parents stay valid while counting. A category counts its unmarked subcategories and its own
// items; at 0 it is marked. The loop ends because each further pass needs a newly marked category
// and marks are not taken back.
void TReportCatalogueBuilder::RemoveUnusedReportCategories() {
  TReportCategoryList& categories = FManager.ReportCategoryList();
  // Null for a category that is not a TReportCategoryInit. Such a category is never marked, so it
  // stays and still counts as a child of its parent.
  const auto init = [](TReportCategory* ACategory) { return dynamic_cast<TReportCategoryInit*>(ACategory); };
  const auto marked = [&init](TReportCategory* ACategory) {
    const TReportCategoryInit* category = init(ACategory);
    return category && category->FDeleted;
  };
  const auto addChild = [&init](TReportCategory* ACategory, std::int32_t ADelta) {
    if (TReportCategoryInit* category = init(ACategory)) category->FChildCount += ADelta;
  };
  // Clears marks from an earlier call; the items may have changed since.
  for (TReportCategory* category : categories)
    if (TReportCategoryInit* c = init(category)) c->FDeleted = false;
  for (bool markedAny = true; markedAny;) {
    markedAny = false;
    // Counted afresh in each pass, with the marked categories left out.
    for (TReportCategory* category : categories)
      if (TReportCategoryInit* c = init(category)) c->FChildCount = 0;
    for (TReportCategory* category : categories)
      if (!marked(category) && category->FParent) addChild(category->FParent, 1);
    for (const TReportInformation* item : FManager.ReportInformationList())
      if (item->FReportCategory && !marked(item->FReportCategory)) addChild(item->FReportCategory, 1);
    // Backwards, because the builder adds subcategories after their parents. For A > B > C without
    // items the counts are 1, 1 and 0: C is marked and lowers B to 0, B then lowers A to 0, and
    // one pass marks all three. The next pass finds nothing and ends the loop.
    for (std::int32_t i = categories.Count() - 1; i >= 0; --i) {
      TReportCategoryInit* category = init(categories.Items(i));
      if (!category || category->FDeleted || category->FChildCount != 0) continue;
      category->FDeleted = true;
      markedAny = true;
      if (category->FParent) addChild(category->FParent, -1);
    }
  }
  // From the end, so that a deletion does not shift the indexes still to be visited. No remaining
  // category or item points to a deleted one, since that reference would have kept its count above
  // 0.
  for (std::int32_t i = categories.Count() - 1; i >= 0; --i)
    if (marked(categories.Items(i))) categories.Delete(i);
}

// --- The templates ---

TReportInformationInit& InitEffectiveNormalStresses(TReportInformationInit& AInit, std::int32_t AID,
                                                    const TStructureTypeSet& AStructureTypes) {
  // The number after the texts is the sort order. Menus follow it within a category and fall back
  // on the order of adding for equal values, so a new template needs a number that fits among
  // those of its siblings.
  return Common(AInit, AID, "Effective normal stresses", "Effective", 1, sgStress, nspmpStructureNode,
                kSoilAndStructureProjects, kStructureNodesAndStressPoints, AStructureTypes);
}

TReportInformationInit& InitTotalNormalStresses(TReportInformationInit& AInit, std::int32_t AID,
                                                const TStructureTypeSet& AStructureTypes) {
  // Offers nodes only, where the effective stresses offer stress points as well.
  return Common(AInit, AID, "Total normal stresses", "Total", 2, sgStress, nspmpStructureNode,
                kSoilAndStructureProjects, kStructureNodes, AStructureTypes);
}

TReportInformationInit& InitShearStress(TReportInformationInit& AInit, std::int32_t AID,
                                        const TStructureTypeSet& AStructureTypes, std::string_view AMenuText,
                                        std::string_view ADescription) {
  // This function takes the menu text before the description, Common the other way round. Both are
  // string views, so a swap would compile unnoticed.
  return Common(AInit, AID, ADescription, AMenuText, 3, sgStress, nspmpStructureNode, kShearStressProjects,
                kStructureNodesAndStressPoints, AStructureTypes);
}

TReportInformationInit& InitMaximumShearStress(TReportInformationInit& AInit, std::int32_t AID,
                                               const TStructureTypeSet& AStructureTypes) {
  return Common(AInit, AID, "Maximum shear stress", "Maximum shear", 5, sgStress, nspmpStructureNode,
                kSoilAndStructureProjects, kStructureNodesAndStressPoints, AStructureTypes);
}

TReportInformationInit& InitPoreWaterPressures(TReportInformationInit& AInit, std::int32_t AID,
                                               const TStructureTypeSet& AStructureTypes) {
  return Common(AInit, AID, "Pore water pressures", "", 6, sgStress, nspmpStructureNode, kFlowProjects, kStructureNodes,
                AStructureTypes);
}

TReportInformationInit& InitExcessPorePressures(TReportInformationInit& AInit, std::int32_t AID,
                                                const TStructureTypeSet& AStructureTypes) {
  return Common(AInit, AID, "Excess pore pressures", "", 8, sgStress, nspmpStructureNode, kSoilAndStructureProjects,
                kStructureNodes, AStructureTypes);
}

TReportInformationInit& InitSteadyStatePorePressures(TReportInformationInit& AInit, std::int32_t AID,
                                                     const TStructureTypeSet& AStructureTypes) {
  // Sort order 7 puts this entry ahead of the excess pore pressures, which have 8.
  return Common(AInit, AID, "Steady state pore pressures", "", 7, sgStress, nspmpStructureNode,
                kSoilAndStructureProjects, kStructureNodes, AStructureTypes);
}

TReportInformationInit& InitPlasticPoints(TReportInformationInit& AInit, std::int32_t AID,
                                          const TStructureTypeSet& AStructureTypes) {
  // The result of Common is not returned directly because the settings below must replace its
  // defaults.
  Common(AInit, AID, "Plastic points", "Plastic points", 10, sgUndefined, nspmpStructureStressPoint,
         kPlasticPointProjects, {nspmpStructureStressPoint}, AStructureTypes);
  AInit.CrossSectionModeSet = {cstNone};
  AInit.EnabledGeometryFlags = {40, 41, 42, 43, 44, 92};
  AInit.DisabledGeometryFlags = {88, 89, 90, 93};
  return AInit;
}

TReportInformationInit& InitNodeValuesTable(TReportInformationInit& AInit, std::int32_t AID,
                                            std::string_view ADescription, const TStructureTypeSet& AStructureTypes) {
  // Shares sort order 11 with the stress point table, so within one category the two appear in the
  // order they were added.
  return AsTable(Common(AInit, AID, ADescription, "Table of node values", 11, sgUndefined, nspmpStructureNode,
                        kSoilAndStructureProjects, kStructureNodes, AStructureTypes));
}

TReportInformationInit& InitStressPointValuesTable(TReportInformationInit& AInit, std::int32_t AID,
                                                   std::string_view ADescription,
                                                   const TStructureTypeSet& AStructureTypes) {
  // Limited to the five types of k3DStructureProjects, while the node table covers nine: a
  // ptQuelto2DX project, for example, is offered only the node table.
  return AsTable(Common(AInit, AID, ADescription, "Table of stress point values", 11, sgUndefined,
                        nspmpStructureStressPoint, k3DStructureProjects, {nspmpStructureStressPoint}, AStructureTypes));
}

TReportInformationInit& InitGroundwaterHead(TReportInformationInit& AInit, std::int32_t AID,
                                            const TStructureTypeSet& AStructureTypes) {
  return Common(AInit, AID, "Groundwater head", "Groundwater head", 4, sgGWHead, nspmpStructureNode, kFlowProjects,
                kStructureNodes, AStructureTypes);
}

TReportInformationInit& InitGroundwaterFlow(TReportInformationInit& AInit, std::int32_t AID,
                                            const TStructureTypeSet& AStructureTypes) {
  return AsGroundwaterFlow(Common(AInit, AID, "Groundwater flow", "", 2, sgStress, nspmpStructureNode,
                                  kGroundwaterFlowProjects, kStructureNodes, AStructureTypes));
}

TReportInformationInit& InitGroundwaterDischarge1(TReportInformationInit& AInit, std::int32_t AID,
                                                  const TStructureTypeSet& AStructureTypes) {
  // Differs from InitGroundwaterDischarge2 in sort order (3 against 4) and in project types, eight
  // here against five there. Those five are all among the eight, so the project type alone does
  // not keep the two apart.
  return AsGroundwaterFlow(Common(AInit, AID, "Groundwater discharge", "", 3, sgStress, nspmpStructureNode,
                                  kGroundwaterFlowProjects, kStructureNodes, AStructureTypes));
}

TReportInformationInit& InitGroundwaterDischarge2(TReportInformationInit& AInit, std::int32_t AID,
                                                  const TStructureTypeSet& AStructureTypes) {
  return AsGroundwaterFlow(Common(AInit, AID, "Groundwater discharge", "", 4, sgStress, nspmpStructureNode,
                                  k3DStructureProjects, kStructureNodes, AStructureTypes));
}

TReportInformationInit& InitLoadComponent(TReportInformationInit& AInit, std::int32_t AID,
                                          std::string_view ADescription, std::int32_t ASortOrder,
                                          const TCallTypeSet& ACallTypes) {
  using enum TStructureType;
  // The structure types are fixed here instead of coming from the caller, and they include fsSoil,
  // which makes the soil model test in IsShown apply to these items.
  Common(AInit, AID, ADescription, "", ASortOrder, sgForce, nspmpNode, kLoadProjects, {nspmpNode, nspmpStructureNode},
         {fsSoil, fsBeam, fsPlate, fsPlate2D, fsGeoGrid, fsLineLoad, fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor,
          fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D, fsCable3D});
  // Replaces the two call types set by Common; an empty set would keep the item out of every menu.
  AInit.CallTypeSet = ACallTypes;
  // Needed because of fsSoil above: with Common's smNone alone, the item would be hidden wherever
  // the view's soil models do not include smNone.
  AInit.SoilModelSet = TSoilModelTypeSet::All();
  AInit.CrossSectionModeSet = {cstNone};
  AInit.DisabledViewFlags = {};
  return AInit;
}

TReportInformationInit& ApplyReportTemplate(TReportTemplate ATemplate, TReportInformationInit& AInit, std::int32_t AID,
                                            const TReportTemplateArguments& AArguments) {
  const TStructureTypeSet& structures = AArguments.StructureTypes;
  // Each template gets only the arguments it takes and the rest are ignored. There is no default
  // label, so a compiler that checks enum switches can report a template added to the list but not
  // handled here.
  switch (ATemplate) {
    case TReportTemplate::InitEffectiveNormalStresses: return InitEffectiveNormalStresses(AInit, AID, structures);
    case TReportTemplate::InitTotalNormalStresses: return InitTotalNormalStresses(AInit, AID, structures);
    case TReportTemplate::InitShearStress:
      // Menu text first, matching the parameter order of InitShearStress.
      return InitShearStress(AInit, AID, structures, AArguments.MenuText, AArguments.Description);
    case TReportTemplate::InitMaximumShearStress: return InitMaximumShearStress(AInit, AID, structures);
    case TReportTemplate::InitPoreWaterPressures: return InitPoreWaterPressures(AInit, AID, structures);
    case TReportTemplate::InitExcessPorePressures: return InitExcessPorePressures(AInit, AID, structures);
    case TReportTemplate::InitSteadyStatePorePressures: return InitSteadyStatePorePressures(AInit, AID, structures);
    case TReportTemplate::InitPlasticPoints: return InitPlasticPoints(AInit, AID, structures);
    case TReportTemplate::InitNodeValuesTable:
      return InitNodeValuesTable(AInit, AID, AArguments.Description, structures);
    case TReportTemplate::InitStressPointValuesTable:
      return InitStressPointValuesTable(AInit, AID, AArguments.Description, structures);
    case TReportTemplate::InitGroundwaterHead: return InitGroundwaterHead(AInit, AID, structures);
    case TReportTemplate::InitGroundwaterFlow: return InitGroundwaterFlow(AInit, AID, structures);
    case TReportTemplate::InitGroundwaterDischarge1: return InitGroundwaterDischarge1(AInit, AID, structures);
    case TReportTemplate::InitGroundwaterDischarge2: return InitGroundwaterDischarge2(AInit, AID, structures);
    case TReportTemplate::InitLoadComponent:
      // The one template that ignores StructureTypes and the only one that reads SortOrder and
      // CallTypes; a row that leaves CallTypes empty gets an item with no call types.
      return InitLoadComponent(AInit, AID, AArguments.Description, AArguments.SortOrder, AArguments.CallTypes);
  }
  // Reached only for a value outside the enumeration; the record comes back unchanged.
  return AInit;
}

const TReportCategory* FindReportCategoryByDescription(const TReportInfoManager& AManager,
                                                       std::string_view ADescription) {
  const TReportCategory* found = nullptr;
  // The loop runs to the end so that a later match replaces an earlier one. AddReportCategory
  // stores descriptions untranslated, so a category is found only if its description was already
  // translated when it was added, or if the translation equals the text.
  for (const TReportCategory* category : AManager.ReportCategoryList())
    if (category->FDescription == TranslateText(ADescription)) found = category;
  return found;
}

}  // namespace qvx
