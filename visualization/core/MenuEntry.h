// The menus the report catalogue fills, as it sees them: a tree of entries with
// the few properties the report menus read and write. A window's own menu
// design supplies its entries; the catalogue inserts report entries (one per
// category, item or group separator) and takes them out again. The widgets
// behind a window's menus implement this interface (ui/views/qt: TQtMenuEntry);
// tests use a fake. TMenuVisibiltyData describes the open project and its view
// to the catalogue's visibility pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {

class TMenuEntry;
class TReportCategory;

// What a report entry runs when it is chosen: the item and the state-parameter
// (or calculated-result) index of the entry.
using TReportInformationEvent =
    std::function<void(const TReportInformation* AReportInformation, std::int32_t AStateParameterIndex)>;
// The handler a menu entry calls when it is clicked, with itself.
using TMenuClickEvent = std::function<void(TMenuEntry& ASender)>;

// The help context that marks an entry of a window's own menu design that stays
// at the end of its menu: report entries are inserted in front of it.
inline constexpr std::int32_t kFixedMenuEntryHelpContext = 1000;

// What a report entry carries besides the common properties.
struct TReportMenuData {
  std::int32_t Group = 0;
  const TReportCategory* ReportCategory = nullptr;
  const TReportInformation* ReportInformation = nullptr;  // null for category entries and separators
  TReportInformationEvent OnExecute;
};

// A new report entry: its properties and its report data.
struct TReportMenuEntryInit {
  std::string Caption;  // "-" makes a separator
  std::int32_t Tag = 0;
  std::int32_t ImageIndex = -1;
  TShortCut ShortCut = 0;
  TMenuClickEvent OnClick;
  TReportMenuData Data;
};

class TMenuEntry {
public:
  virtual ~TMenuEntry() = default;

  // --- The tree (the main menu is the root entry; its entries are the menu bar) ---
  virtual std::int32_t Count() const = 0;
  virtual TMenuEntry& Items(std::int32_t AIndex) const = 0;
  virtual TMenuEntry* Parent() const = 0;
  // Makes a report entry, inserts it at AIndex (0 to Count) and answers it; the menu owns it.
  virtual TMenuEntry& InsertReportEntry(std::int32_t AIndex, TReportMenuEntryInit AInit) = 0;
  // Takes the entry at AIndex out and destroys it with its sub-entries.
  virtual void Delete(std::int32_t AIndex) = 0;

  // --- Properties ---
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& ACaption) = 0;
  virtual std::int32_t HelpContext() const = 0;
  virtual std::int32_t Tag() const = 0;
  virtual void SetTag(std::int32_t AValue) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
  virtual TShortCut ShortCut() const = 0;
  virtual void SetShortCut(TShortCut AValue) = 0;
  virtual std::int32_t ImageIndex() const = 0;
  virtual const TMenuClickEvent& OnClick() const = 0;
  // The report data of a report entry; null for the entries of a window's own design.
  virtual const TReportMenuData* ReportData() const = 0;

  bool IsReportEntry() const { return ReportData() != nullptr; }
  bool IsFixed() const { return HelpContext() == kFixedMenuEntryHelpContext; }
  std::int32_t IndexOf(const TMenuEntry& AEntry) const;
};

// How a window describes the open project and its view to the visibility pass.
struct TMenuVisibiltyData {
  TProjectType ProjectType = TProjectType::ptUndefined;
  bool IsMPM = false;
  TCallType CallType = TCallType::cltUndefined;
  TStructureTypeSet StructureTypeSet;  // the structure types the view shows
  // The structure types the data model holds (a view of the whole model draws them beside the soil).
  TStructureTypeSet ModelStructureTypes;
  TProjectMode ProjectMode = TProjectMode::pmFull;
  TOutputTypeSet OutputTypes;  // the kinds of item the window may show
  TSoilModelTypeSet SoilModelTypes;
  TCrossSectionType CSType = TCrossSectionType::cstNone;
  TTestableCalculationType TestableCalculationType = TTestableCalculationType::tctOther;
  bool IsAxissymetricDependent = false;  // the model is 3D or axisymmetric
  std::int32_t StateParameterCount = 0;
  TGetStateParamInfoFunction GetStateParameterInfo;
  std::int32_t CalcParameterCount = 0;
  TGetCalcParamInfoFunction GetcalcParameterInfo;
  // Whether the results hold a contour type; unset: every contour type is present.
  TIsContourTypePresentFunction IsContourTypePresent;
  std::int32_t CurrentPhaseNr = 0;
};

}  // namespace qvx
