// What the main form asks of the start-up and shell subsystem and of the
// scripting server, which live above it: the program's texts, the edition, the
// quick-start dialog, the recent-files list, the news feed, the server, the
// about and disclaimer boxes, the blocking messages saved during start-up and
// the self tests. The program fills the services before it makes the form;
// tests fake them (tests/support/FakeMainFormServices.h). A service left empty
// is skipped (the quick start is not shown, no recent files are listed, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/MainFormTabs.h"
#include "ui/views/QuickStart.h"
#include "ui/views/QvxAppServer_Virtual.h"

class QWidget;

namespace qvx {

class TMenuEntry;

struct TMainFormProgramInfo {
  std::string ApplicationName = "ResultViewer3D";
  std::string ModuleName = "ResultViewer3D";
  std::int32_t FirstYear = 2006;
  std::int32_t LastYear = 2026;
  std::string Maker = "Corvane";
};

class TSystemOfUnits;

// The display-units pop-up as the main form uses it: per quantity the units of the presentation units, and
// the way back to the project's units.
class IMainFormUnitsSelector {
public:
  virtual ~IMainFormUnitsSelector() = default;
  // The units the menu changes, those it goes back to (neither owned), and what runs after every change.
  virtual void Bind(TSystemOfUnits* APresentationUnits, const TSystemOfUnits* AProjectUnits,
                    std::function<void()> AOnChange) = 0;
  // Checks the current units and shows the menu at the screen position.
  virtual void PopUp(int AX, int AY) = 0;
};

// The maker's pages the Help menu opens.
enum class TMainFormLink { mflWebsite, mflSupportRequest, mflInstructionMovies };

// The recent-files list as the main form uses it.
class IMainFormRecentFiles {
public:
  virtual ~IMainFormRecentFiles() = default;
  virtual void SetMaxEntries(std::int32_t ACount) = 0;
  // The entries the list shows pass the filter.
  virtual void SetFilter(std::function<bool(const std::string& AEntry)> AFilter) = 0;
  // Where the list lives (the program's key and the entry "MRU"), then read it.
  virtual void Load(const std::string& AKey, const std::string& AEntry) = 0;
  virtual void SetAutoSave(bool AValue) = 0;
  // All entries, the newest first.
  virtual std::vector<std::string> Entries() const = 0;
  // An equal entry (any letter case) leaves; the entry becomes the first.
  virtual void Add(const std::string& AEntry) = 0;
  // The menu item the numbered entries stand in front of ("E&xit"); null takes them out.
  virtual void SetFileMenu(TMenuEntry* AItem) { (void)AItem; }
  // Picking an entry in the menu (the entry leaves the list until its project opened).
  virtual void SetOnOpen(std::function<void(const std::string& AEntry)> AOnOpen) { (void)AOnOpen; }
};

// The main form's strip of tabs with the widget that draws it (owned by the parent it was made for).
class IMainFormTabStripWidget : public IMainFormTabStrip {
public:
  virtual QWidget* Widget() const = 0;
};

struct TMainFormServices {
  std::function<TMainFormProgramInfo()> ProgramInfo;
  // The application product type of the start (1 and 4: 2DX, 2 and 5: 3D).
  std::function<std::int32_t()> ProductType;
  // Shows the quick-start dialog modally over the parent with the news feed
  // form inside; fills the configuration's selection.
  std::function<void(QWidget* AParent, TQuickStartFormConfig& AConfig, QWidget* ANewsFeedForm)> ShowQuickStart;
  std::function<std::unique_ptr<IMainFormRecentFiles>()> CreateMRUFileList;
  // The news feed form for "2DX" or "3D", owned by the parent.
  std::function<QWidget*(QWidget* AParent, const std::string& AProductName)> CreateNewsFeedForm;
  // The scripting server, made inactive.
  std::function<std::unique_ptr<TQvxAppServer_Virtual>(const std::string& AApplicationName,
                                                       const std::string& AModuleName)>
      CreateAppServer;
  // Options, "Remote scripting...": the dialog over the server the form made (empty: no such item).
  std::function<void(QWidget* AParent, TQvxAppServer_Virtual* AServer)> ShowRemoteScripting;
  std::function<void(QWidget* AParent)> ShowAbout;
  std::function<void(QWidget* AParent)> ShowDisclaimer;
  // The address of one of the maker's pages: the web site for the user's language, the support-request page,
  // the instruction movies (the link service's answer, else its built-in address). Empty: the Help items
  // that open them are disabled.
  std::function<std::string(TMainFormLink ALink)> LinkAddress;
  // The display-units pop-up, made at start only with the hidden toggle VISTAR_SHOW_UNIT_SELECTOR on. Empty:
  // the tool bar has no display-units button.
  std::function<std::unique_ptr<IMainFormUnitsSelector>()> CreateUnitsSelector;
  std::function<void()> ShowSavedBlockingIntrusiveMessages;
  // The registered self tests in text mode; the number of failures.
  std::function<std::int32_t()> RunRegisteredTestsAsText;
  // Ends the program with the exit code (the self tests' result). Empty: the
  // application's event loop ends with that code.
  std::function<void(std::int32_t AExitCode)> ExitProgram;
  // Whether the printer reports a print job in progress (a view then stays open on close). Empty: none.
  std::function<bool()> IsPrintJobRunning;
  // The text of the project database a view uses, for its caption ("PROJECT DIR, <time>" or "TEMP DIR,
  // <time>"). Empty: captions name no database.
  std::function<std::string(const std::string& AHomeFile, const std::string& ATempFile, bool AUseHome)>
      DescribeDatabaseLocation;
  // The strip of tabs above the views, its widget a child of the parent. Empty: the form has no strip.
  std::function<std::unique_ptr<IMainFormTabStripWidget>(QWidget* AParent)> CreateCustomTabs;
};

}  // namespace qvx
