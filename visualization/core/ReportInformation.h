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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "runtime/Exceptions.h"
#include "model/ContourTypeList.h"
#include "runtime/Object.h"
#include "visualization/core/FlagManager.h"

namespace qvx {

class TMenuEntry;
struct TMenuVisibiltyData;

class TReportCategory;

// Raised by an accessor of a report item used on the wrong kind of item.
QVX_DECLARE_EXCEPTION(EReportException, Exception);
// The earlier name of EReportException.
using EReportInformation = EReportException;

#define QVX_REPORT_OUTPUT_TYPE(X) X(otNone) X(otImage) X(otTable) X(otNameValuePair) X(otMetafile) X(otCustomForm)
QVX_ENUM(TReportOutputType, std::uint8_t, QVX_REPORT_OUTPUT_TYPE)
#undef QVX_REPORT_OUTPUT_TYPE
using TOutputTypeSet = EnumSet<TReportOutputType>;

using TProjectTypeSet = EnumSet<TProjectType>;
// A menu shortcut: the key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 for none.
using TShortCut = std::uint16_t;

// One thing the viewer can show: a plot, a table, a name-value list, a metafile
// or a form of its own, with the contour types it shows, its captions and the
// projects, calls, structures and views it is offered for.
//
// The contour list reads by kind: a table's entries are its contour types
// (ContourCount, GetContourType); an image's are its scalar contour types, or,
// with a vector, the vector's three components followed by the scalars. An
// accessor of one kind used on another raises EReportException. Writing an
// entry beyond the list's end first appends ctNone up to it; reading beyond the
// end answers ctNone and leaves the list as it is, so that a reader never
// changes an item others share.
class TReportInformation : public TObject {
public:
  // The leading contour type of an item without one.
  static constexpr TContourType kNoLeadingContourType = TContourType::ctNone;

  TReportInformation() = default;
  ~TReportInformation() override = default;
  TReportInformation(const TReportInformation&) = delete;
  TReportInformation& operator=(const TReportInformation&) = delete;

  std::string ClassName() const override { return "TReportInformation"; }

  // Copies every field; the contour types by value, the category and the
  // alternative as references (neither is owned).
  virtual void Assign(const TReportInformation& ASource);
  // The same item: the same ID.
  virtual bool IsEqual(const TReportInformation* AOther) const;
  // -1, 0 or 1 as the sort order of ALeft is below, equal to or above that of ARight.
  static int Comparer(const TReportInformation* ALeft, const TReportInformation* ARight);

  TReportOutputType OutputType() const { return FOutputType; }
  // A new kind empties the contour list; the same kind changes nothing.
  void SetOutputType(TReportOutputType AValue);
  bool IsImage() const { return FOutputType == TReportOutputType::otImage; }
  // EReportException "Information is only available for images." for an item that is no image.
  void CheckIsImage() const;

  // --- Tables (EReportException "Information is only available for tables."
  // when read, "... only applicable to tables." when written on another kind) ---
  std::int32_t ContourCount() const;
  // Drops entries from the end, or appends ctNone, until the list has AValue entries.
  void SetContourCount(std::int32_t AValue);
  // EListError "List index out of bounds (%d)" for a negative index.
  TContourType GetContourType(std::int32_t AIndex) const;
  void SetContourType(std::int32_t AIndex, TContourType AValue);
  // The contour types of the columns that are values, in order: all but the coordinates of the rows (ctX, ctY,
  // ctZ). A table of locations has none.
  std::vector<TContourType> ValueColumns() const;

  // --- Images (EReportException "Information is only available for images."
  // when read, "... only applicable to images." when written on another kind) ---
  bool HasVector() const;
  // True inserts three ctNone entries in front of the list, false removes the first three.
  void SetHasVector(bool AValue);
  // The vector's components; "No vector data available for this image." (read) or
  // "Vector data cannot be applied to this image." (written) without a vector.
  TContourVectorType VectorContour() const;
  void SetVectorContour(const TContourVectorType& AValue);
  bool HasScalar() const { return ScalarCount() > 0; }
  // The contour types after the vector's three (all of them without a vector).
  std::int32_t ScalarCount() const;
  // The AIndex-th of them from 0 (1 and 2 are an envelope's minimum and maximum).
  TContourType GetScalarContour(std::int32_t AIndex) const;
  void SetScalarContour(std::int32_t AIndex, TContourType AValue);

  // --- Any kind ---
  // The contour type that stands for the item: ctNone without contour types or
  // for a vector of fewer than three, the first scalar of a vector with more
  // than three, else the first entry.
  TContourType GetLeadingContourType() const;
  // Any plastic-point geometry flag among the enabled geometry flags.
  bool HasPlasticPoints() const;
  // Description and menu text followed by the symbol of the leading contour
  // type, for an image with scalar contour types (an empty text becomes the
  // symbol alone; a text equal to the symbol stays as it is).
  std::string DescriptionWithUnits() const { return GetTextWithUnits(FDescription); }
  std::string MenuTextWithUnits() const { return GetTextWithUnits(FMenuText); }
  // Every entry of the contour list, vector components included.
  const TContourTypeArray& GetContourTypes() const { return FContourTypes; }

  // --- Fields (public as the catalogue fills them) ---
  TReportCategory* FReportCategory = nullptr;  // not owned
  TReportOutputType FOutputType = TReportOutputType::otNone;
  bool FHasVector = false;
  TContourTypeArray FContourTypes;
  std::string FDescription;
  std::string FMenuText;
  TShortCut FShortcut = 0;
  TScaleGroup FScaleGroup = TScaleGroup::sgUndefined;
  TNSPMPType FDefaultNSPMPType = TNSPMPType::nspmpNode;
  bool FIsAxissymetricDependent = false;
  std::int32_t FID = 0;
  // The next item to offer where this one may not be shown (not owned; null at the chain's end).
  const TReportInformation* FAlternativeReportInformation = nullptr;
  bool FIsStepDependent = false;
  TProjectTypeSet FProjectTypeSet;
  bool FIsAvailableForMPM = false;
  TCallTypeSet FCallTypeSet;
  TStructureTypeSet FStructureTypeSet;
  TNSPMPTypeSet FNSPMPTypeSet;
  TProjectModeSet FProjectModeSet;
  TSoilModelTypeSet FSoilModelSet;
  TCrossSectionSet FCrossSectionModeSet;
  TTestableCalculationTypeSet FTestableCalculationTypeSet;
  TGeometryFlagSet FEnabledGeometryFlags;
  TGeometryFlagSet FDisabledGeometryFlags;
  TGeometryFlagSet FReadOnlyGeometryFlags;
  TViewFlagSet FEnabledViewFlags;
  TViewFlagSet FDisabledViewFlags;
  TViewFlagSet FReadOnlyViewFlags;
  std::int32_t FSortOrder = 0;

private:
  // EReportException with AMessage for an item of another kind.
  void Require(TReportOutputType AKind, const char* AMessage) const;
  std::string GetTextWithUnits(const std::string& AText) const;
  // The entry at AIndex; ctNone beyond the end.
  TContourType Entry(std::int32_t AIndex) const;
  void SetEntry(std::int32_t AIndex, TContourType AValue);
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

  // --- What the views ask of the report catalogue (the catalogue overrides; here: nothing) ---
  // Builds the report entries of the main menu anew, each running AOnClick.
  virtual void UpdateMainMenu(TMenuEntry& AMainMenu,
                              const std::function<void(const TReportInformation*, std::int32_t)>& AOnClick) const {}
  // Shows or hides every report entry for the project and view described.
  virtual void SetMainMenuVisibilities(TMenuEntry& AMainMenu, const TMenuVisibiltyData& AData) const {}
  virtual const TReportInformation* FindInformationOfContourType(TReportOutputType AOutputType,
                                                                 TContourType AContourType) const {
    return nullptr;
  }
  virtual const TReportInformation* FindInformationOfContourTypeOrID(TReportOutputType AOutputType,
                                                                     TContourType AContourType,
                                                                     std::int32_t AID) const {
    return nullptr;
  }
  virtual const TReportInformation* FindMatchingInformation(TReportOutputType AOutputType, TContourType AContourType,
                                                            const TStructureTypeSet& AStructureTypes,
                                                            TProjectType AProjectType, TProjectMode AProjectMode,
                                                            TCallType ACallType) const {
    return nullptr;
  }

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
