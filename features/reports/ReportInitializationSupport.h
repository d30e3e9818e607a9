// What the report catalogue is built with: the category class of the build, the
// record that describes one item, the builder that adds categories and items to
// a manager (each new category finds its parent, each new item its category,
// by level), the pass that drops categories without content, the template
// builders of the item families repeated for interfaces, discontinuities and
// loads, and the lookup of a category by its description.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "features/reports/ReportCategory.h"
#include "features/reports/VistarReportInfoManager.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

// The categories of a build; the two fields serve RemoveUnusedReportCategories only.
class TReportCategoryInit : public TReportCategory {
public:
  std::string ClassName() const override { return "TReportCategoryInit"; }

  std::int32_t FChildCount = 0;
  bool FDeleted = false;
};

// One item to add. Each field feeds the item's field of the same name; a
// MapContourType other than ctNone enters the item into the manager's contour map.
struct TReportInformationInit {
  std::int32_t ID = 0;
  std::string Description;  // translated by the caller
  std::string MenuText;     // translated by the caller; empty: the menu shows the contour type's symbol
  TReportOutputType OutputType = TReportOutputType::otNone;
  bool IsStepDependent = false;
  bool IsAxissymetricDependent = false;
  std::int32_t SortOrder = 0;
  TScaleGroup ScaleGroup = TScaleGroup::sgUndefined;
  TNSPMPType DefaultNSPMPType = TNSPMPType::nspmpNode;
  TShortCut Shortcut = 0;
  bool HasVector = false;  // images: the first three contour types are a vector
  TProjectTypeSet ProjectTypeSet;
  bool IsAvailableForMPM = false;
  TCallTypeSet CallTypeSet;
  TStructureTypeSet StructureTypeSet;
  TNSPMPTypeSet NSPMPTypeSet;
  TProjectModeSet ProjectModeSet;
  TSoilModelTypeSet SoilModelSet;
  TCrossSectionSet CrossSectionModeSet;
  TTestableCalculationTypeSet TestableCalculationTypeSet;
  TGeometryFlagSet EnabledGeometryFlags;
  TGeometryFlagSet DisabledGeometryFlags;
  TGeometryFlagSet ReadOnlyGeometryFlags;
  TViewFlagSet EnabledViewFlags;
  TViewFlagSet DisabledViewFlags;
  TViewFlagSet ReadOnlyViewFlags;
  TContourType MapContourType = TContourType::ctNone;
};

// The levels a category can have (0 to 9); an item's level is its category's plus one.
inline constexpr std::int32_t kReportCategoryLevels = 10;

// Fills a manager, category by category and item by item. Slot L of the level
// table holds the category added last at level L: a new category of level L
// hangs under slot L-1, a new item of level L belongs to slot L-1.
class TReportCatalogueBuilder {
public:
  // All slots empty.
  explicit TReportCatalogueBuilder(TVistarReportInfoManager& AManager) : FManager(AManager) {}

  // Texts as given (no translation). ERangeError "Range check error" for a level outside 0 to 9.
  TReportCategory* AddReportCategory(std::string_view AName, std::string_view ADescription, std::string_view AMenuText,
                                     std::int32_t ALevel, std::int32_t ASortOrder, bool AIsMainMenuItem,
                                     bool AIsChildMenuSpawner);
  // ERangeError for a level outside 1 to 10; EReportException "Data marked as
  // vector, but less than 3 values supplied." for a vector image of fewer than
  // three contour types (nothing is added then); the contour map's EListError
  // "Duplicates not allowed" for a second item of a map key. Contour types of an
  // item that is neither image nor table are ignored.
  TReportInformation* AddReportInformation(std::span<const TContourType> AContourTypes, std::int32_t ALevel,
                                           const TReportInformationInit& AInit);
  // Drops every category whose whole subtree holds no item.
  void RemoveUnusedReportCategories();

  const std::array<TReportCategory*, kReportCategoryLevels>& CurrentReportCategories() const {
    return FCurrentReportCategories;
  }

private:
  TVistarReportInfoManager& FManager;
  std::array<TReportCategory*, kReportCategoryLevels> FCurrentReportCategories{};
};

// The template builders: each fills every field of the record but MapContourType
// for an item of the family, with its texts translated, and answers the record.
#define QVX_REPORT_TEMPLATE_NAME(X) \
  X(InitEffectiveNormalStresses)    \
  X(InitTotalNormalStresses)        \
  X(InitShearStress)                \
  X(InitMaximumShearStress)         \
  X(InitPoreWaterPressures)         \
  X(InitExcessPorePressures)        \
  X(InitSteadyStatePorePressures)   \
  X(InitPlasticPoints)              \
  X(InitNodeValuesTable)            \
  X(InitStressPointValuesTable)     \
  X(InitGroundwaterHead)            \
  X(InitGroundwaterFlow)            \
  X(InitGroundwaterDischarge1)      \
  X(InitGroundwaterDischarge2)      \
  X(InitLoadComponent)
QVX_ENUM(TReportTemplate, std::uint8_t, QVX_REPORT_TEMPLATE_NAME)

TReportInformationInit& InitEffectiveNormalStresses(TReportInformationInit& AInit, std::int32_t AID,
                                                    const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitTotalNormalStresses(TReportInformationInit& AInit, std::int32_t AID,
                                                const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitShearStress(TReportInformationInit& AInit, std::int32_t AID,
                                        const TStructureTypeSet& AStructureTypes, std::string_view AMenuText,
                                        std::string_view ADescription);
TReportInformationInit& InitMaximumShearStress(TReportInformationInit& AInit, std::int32_t AID,
                                               const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitPoreWaterPressures(TReportInformationInit& AInit, std::int32_t AID,
                                               const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitExcessPorePressures(TReportInformationInit& AInit, std::int32_t AID,
                                                const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitSteadyStatePorePressures(TReportInformationInit& AInit, std::int32_t AID,
                                                     const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitPlasticPoints(TReportInformationInit& AInit, std::int32_t AID,
                                          const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitNodeValuesTable(TReportInformationInit& AInit, std::int32_t AID,
                                            std::string_view ADescription, const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitStressPointValuesTable(TReportInformationInit& AInit, std::int32_t AID,
                                                   std::string_view ADescription,
                                                   const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitGroundwaterHead(TReportInformationInit& AInit, std::int32_t AID,
                                            const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitGroundwaterFlow(TReportInformationInit& AInit, std::int32_t AID,
                                            const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitGroundwaterDischarge1(TReportInformationInit& AInit, std::int32_t AID,
                                                  const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitGroundwaterDischarge2(TReportInformationInit& AInit, std::int32_t AID,
                                                  const TStructureTypeSet& AStructureTypes);
TReportInformationInit& InitLoadComponent(TReportInformationInit& AInit, std::int32_t AID,
                                          std::string_view ADescription, std::int32_t ASortOrder,
                                          const TCallTypeSet& ACallTypes);

// What a row of the catalogue gives a template: the structure types (or, for
// InitLoadComponent, the call types), the texts and the sort order it takes.
struct TReportTemplateArguments {
  TStructureTypeSet StructureTypes;
  TCallTypeSet CallTypes;
  std::string_view Description;
  std::string_view MenuText;
  std::int32_t SortOrder = 0;
};
// Runs the named template with the arguments it takes.
TReportInformationInit& ApplyReportTemplate(TReportTemplate ATemplate, TReportInformationInit& AInit, std::int32_t AID,
                                            const TReportTemplateArguments& AArguments);

// The last category of the manager whose description equals the translation of ADescription; null for none.
const TReportCategory* FindReportCategoryByDescription(const TReportInfoManager& AManager,
                                                       std::string_view ADescription);

}  // namespace qvx
