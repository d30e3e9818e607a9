// A project's print options, one set per kind of printout plus the master set.
// The description, the company logo and the choice of all windows are shared:
// every set reads them from the master, whose description is the project's
// current description (setting it changes nothing). The other options belong
// to each set.
//
//   TProjectPrintSettingsList list;                      // what initializeViews makes per project
//   list.Items(TPrintSettingsGroup::psgPlot)->SetDrawFrame(false);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/manager/VistarProjectServices.h"
#include "storage/PrintSettings.h"

namespace qvx {

class TProjectManager;

class TProjectPrintSettings : public TPrintSettings {
public:
  explicit TProjectPrintSettings(TProjectPrintSettings* AMasterSettings) : FMasterSettings(AMasterSettings) {}

  // The project whose description the master answers; set on the master only.
  TProjectManager* ProjectManager() const { return FProjectManager; }
  void SetProjectManager(TProjectManager* AProjectManager) { FProjectManager = AProjectManager; }
  TProjectPrintSettings* MasterSettings() const { return FMasterSettings; }
  // No master set, or its own.
  bool IsMaster() const { return FMasterSettings == nullptr || FMasterSettings == this; }

  std::string GetDescription() const override;
  bool GetDrawCompanyLogo() const override;
  bool GetPrintAllWindows() const override;
  void SetDescription(const std::string& AValue) override;
  void SetDrawCompanyLogo(bool AValue) override;
  void SetPrintAllWindows(bool AValue) override;

private:
  TProjectPrintSettings* FMasterSettings = nullptr;
  TProjectManager* FProjectManager = nullptr;
};

class TProjectPrintSettingsList : public IVistarPrintSettingsList {
public:
  // Entry 0, the master, made first with AProjectManager as its project.
  explicit TProjectPrintSettingsList(TProjectManager* AProjectManager = nullptr);

  std::int32_t Count() const override { return static_cast<std::int32_t>(FList.size()); }
  // Appends and keeps ASettings; answers it.
  TProjectPrintSettings* Add(std::unique_ptr<TProjectPrintSettings> ASettings);
  // The set of the group: missing entries up to it are added empty, and an empty
  // entry gets a set whose master is entry 0.
  TPrintSettings* Items(TPrintSettingsGroup AGroup) override;
  // Copies ASettings into the group's set, or keeps ASettings there when the entry is empty.
  void SetItems(TPrintSettingsGroup AGroup, std::unique_ptr<TPrintSettings> ASettings) override;
  // Whether the entry of AIndex holds a set (false past the end).
  bool HasEntry(std::int32_t AIndex) const;

private:
  void Extend(std::size_t AIndex);
  TProjectPrintSettings* Master() const;

  // Entry i holds the set of group i, or nothing.
  std::vector<std::unique_ptr<TPrintSettings>> FList;
};

// Each new project gets a TProjectPrintSettingsList (SetVistarPrintSettingsListFactory).
void installProjectPrintSettings();
void uninstallProjectPrintSettings();

}  // namespace qvx
