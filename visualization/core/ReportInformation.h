// The report items as the visualization reads them, and the catalogue that
// holds them. A report item is one entry of the viewer's result menus and
// reports: an image (a plot), a table, a name-value list, a metafile or a
// custom form. The catalogue itself (its categories, menus and shortcuts) is
// filled at start-up by the report catalogue above the visualization core,
// which installs it here; the core only reads its items.
//
// A plot's display manager keeps its own copy of the item it shows
// (TDisplayReportInformation) and asks it which contour types it draws, its
// leading contour type, its scale group, the flags it switches on or off and
// in which projects, call types, structure kinds and cross sections it may be
// shown; where it may not, the item's chain of alternatives offers the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "visualization/core/FlagManager.h"

namespace qvx {

// Raised by the classification of an item that is no image.
QVX_DECLARE_EXCEPTION(EReportInformation, Exception);

#define QVX_REPORT_OUTPUT_TYPE(X) X(otNone) X(otImage) X(otTable) X(otNameValuePair) X(otMetafile) X(otCustomForm)
QVX_ENUM(TReportOutputType, std::uint8_t, QVX_REPORT_OUTPUT_TYPE)
#undef QVX_REPORT_OUTPUT_TYPE

using TProjectTypeSet = EnumSet<TProjectType>;

class TReportInformation : public TObject {
public:
  // The leading contour type of an item without one.
  static constexpr TContourType kNoLeadingContourType = TContourType::ctNone;

  TReportInformation() = default;
  ~TReportInformation() override = default;
  TReportInformation(const TReportInformation&) = delete;
  TReportInformation& operator=(const TReportInformation&) = delete;

  std::string ClassName() const override { return "TReportInformation"; }

  // Copies every field, the alternative included (it is not owned).
  virtual void Assign(const TReportInformation& ASource);
  // The same item: the same ID.
  virtual bool IsEqual(const TReportInformation* AOther) const;

  bool IsImage() const { return FOutputType == TReportOutputType::otImage; }

  // --- Classification (raises EReportInformation "Information is only available
  // for images." for an item that is no image) ---
  bool HasVector() const;
  // The three contour types of the vector (raises for an item without vector).
  std::array<TContourType, 3> VectorContour() const;
  bool HasScalar() const { return ScalarCount() > 0; }
  // The contour types after the vector's three (all of them without a vector).
  std::int32_t ScalarCount() const;
  // The AIndex-th of them from 0 (1 and 2 are an envelope's minimum and maximum);
  // EArgumentOutOfRangeException outside.
  TContourType GetScalarContour(std::int32_t AIndex) const;
  // The contour type a view shows: the fourth when the item has a vector and
  // more than three contour types, else the first; ctNone when it has none or
  // is a vector of fewer than three.
  TContourType GetLeadingContourType() const;

  // Any plastic-point geometry flag among the enabled geometry flags (no image needed).
  bool HasPlasticPoints() const;
  // The description followed by the unit text in brackets when there is one.
  std::string DescriptionWithUnits() const;
  const TContourTypeArray& GetContourTypes() const { return FContourTypes; }

  // --- Fields (public as the catalogue fills them) ---
  std::int32_t FID = 0;
  TReportOutputType FOutputType = TReportOutputType::otNone;
  TContourTypeArray FContourTypes;
  bool FHasVector = false;
  TGeometryFlagSet FEnabledGeometryFlags;
  TGeometryFlagSet FDisabledGeometryFlags;
  TViewFlagSet FEnabledViewFlags;
  TViewFlagSet FDisabledViewFlags;
  TScaleGroup FScaleGroup = TScaleGroup::sgUndefined;
  // The next item to offer where this one may not be shown (not owned; null at the chain's end).
  const TReportInformation* FAlternativeReportInformation = nullptr;
  TProjectTypeSet FProjectTypeSet;
  TCallTypeSet FCallTypeSet;
  TStructureTypeSet FStructureTypeSet;
  TCrossSectionSet FCrossSectionModeSet;
  std::string FDescription;
  std::string FUnits;

private:
  void RequireImage() const;
};

// The private copy of a report item that a display manager keeps.
class TDisplayReportInformation final : public TReportInformation {
public:
  std::string ClassName() const override { return "TDisplayReportInformation"; }
};

// The items of the catalogue the visualization names.
#define QVX_NAMED_REPORT_ITEM(X) \
  X(nriDeformedMesh)             \
  X(nriConnectivityPlot)         \
  X(nriTotalDisplacements) X(nriQuality) X(nriTableOfQuality) X(nriStateParameter) X(nriCalculatedResults)
QVX_ENUM(TNamedReportItem, std::uint8_t, QVX_NAMED_REPORT_ITEM)
#undef QVX_NAMED_REPORT_ITEM

// The ID of the "Deformed mesh" item.
inline constexpr std::int32_t kDeformedMeshReportID = 235;

// The report catalogue as the visualization reads it: every item in catalogue
// order and the named items. Items live as long as the catalogue.
class TReportInfoManager_Abstract : public TObject {
public:
  std::string ClassName() const override { return "TReportInfoManager_Abstract"; }

  virtual std::int32_t Count() const = 0;
  // The item at AIndex (from 0); EArgumentOutOfRangeException outside the list.
  const TReportInformation& Items(std::int32_t AIndex) const;
  // The index of the item with that ID; -1 for none.
  std::int32_t IndexOfID(std::int32_t AID) const;
  // A named item (never null in a filled catalogue).
  virtual const TReportInformation* NamedItem(TNamedReportItem AItem) const = 0;
  // The items whose leading contour types are ctStateParameter and ctCalcParameter.
  const TReportInformation* StateParameterItem() const { return NamedItem(TNamedReportItem::nriStateParameter); }
  virtual const TReportInformation* CalcParameterItem() const = 0;

protected:
  virtual const TReportInformation& ItemAt(std::int32_t AIndex) const = 0;
};

// The installed catalogue: the report catalogue installs its own at start-up;
// until then (and in tests without one) there is none. Installing returns the previous one.
const TReportInfoManager_Abstract* GetReportInfoManager();
std::unique_ptr<TReportInfoManager_Abstract> SetReportInfoManager(
    std::unique_ptr<TReportInfoManager_Abstract> AManager);
// The installed catalogue; Exception "No report catalogue is installed." without one.
const TReportInfoManager_Abstract& ReportInfoManager();

}  // namespace qvx
