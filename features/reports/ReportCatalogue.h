// The program's report catalogue: 125 categories and 602 items, built from the
// rows of ReportCatalogueRows.inc (generated from ReportCatalogue.txt), with the
// items other parts of the program reach by name, the alternative links, the
// shortcuts and the contour map.
//
// The unit's start builds the catalogue before a language is chosen (English
// texts) and installs it as the visualization's catalogue; the program body
// checks it (CheckConsistencyOfReportInfoManager) and, once the language is
// chosen, builds it again with translated texts. Each build replaces the
// previous catalogue with all its items, so the named items of the last build
// are the ones to use; the unit's end frees it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "features/reports/VistarReportInfoManager.h"

namespace qvx {

// Builds the catalogue anew and installs it, freeing the one installed before.
// A failure (a bad level, vector or link of the rows) propagates and leaves the
// previous catalogue installed. A build that replaced a catalogue fires
// OnReportCatalogueRebuilt while the previous one still lives, so that menus
// holding its entries rebuild them over the new one first.
void InitializeReportCatalogue();

// The handlers told of a rebuilt catalogue (on the user-interface thread). A
// handler may remove itself or another while the event fires; a removed one
// is not called any more.
class TReportCatalogueRebuiltEvent {
public:
  using THandler = std::function<void()>;
  // Answers the handler's key for Remove.
  std::int32_t Add(THandler AHandler);
  void Remove(std::int32_t AKey);
  void Fire() const;

private:
  std::vector<std::pair<std::int32_t, THandler>> FHandlers;
  std::int32_t FNextKey = 1;
};
TReportCatalogueRebuiltEvent& OnReportCatalogueRebuilt();

// The program's catalogue; null before the first build and while a catalogue
// of another kind is installed (tests install their own).
const TVistarReportInfoManager* GlobalReportInfoManager();

// A named item of the program's catalogue; null without one.
const TReportInformation* GlobalReportInformation(TGlobalReportInformation AReference);
#define QVX_GLOBAL_REPORT_INFORMATION_ACCESSOR(Name) \
  inline const TReportInformation* Name() { return GlobalReportInformation(TGlobalReportInformation::Name); }
QVX_GLOBAL_REPORT_INFORMATION(QVX_GLOBAL_REPORT_INFORMATION_ACCESSOR)
#undef QVX_GLOBAL_REPORT_INFORMATION_ACCESSOR

// The unit's start and end (the start initialises the visualization core first).
void initializeReportCatalogue();
void finalizeReportCatalogue();

}  // namespace qvx
