#include "ui/views/ProjectPrintSettings.h"

#include <utility>

#include "project/manager/ProjectManager.h"
#include "project/manager/VistarProjectManager.h"

namespace qvx {

std::string TProjectPrintSettings::GetDescription() const {
  if (!IsMaster()) return FMasterSettings->GetDescription();
  return FProjectManager ? FProjectManager->CurrentProjectDescription() : std::string();
}

bool TProjectPrintSettings::GetDrawCompanyLogo() const {
  return IsMaster() ? TPrintSettings::GetDrawCompanyLogo() : FMasterSettings->GetDrawCompanyLogo();
}

bool TProjectPrintSettings::GetPrintAllWindows() const {
  return IsMaster() ? TPrintSettings::GetPrintAllWindows() : FMasterSettings->GetPrintAllWindows();
}

void TProjectPrintSettings::SetDescription(const std::string& AValue) {
  // The description is the project's; the master ignores it.
  if (!IsMaster()) FMasterSettings->SetDescription(AValue);
}

void TProjectPrintSettings::SetDrawCompanyLogo(bool AValue) {
  if (IsMaster()) TPrintSettings::SetDrawCompanyLogo(AValue);
  else FMasterSettings->SetDrawCompanyLogo(AValue);
}

void TProjectPrintSettings::SetPrintAllWindows(bool AValue) {
  if (IsMaster()) TPrintSettings::SetPrintAllWindows(AValue);
  else FMasterSettings->SetPrintAllWindows(AValue);
}

TProjectPrintSettingsList::TProjectPrintSettingsList(TProjectManager* AProjectManager) {
  Add(std::make_unique<TProjectPrintSettings>(nullptr))->SetProjectManager(AProjectManager);
}

TProjectPrintSettings* TProjectPrintSettingsList::Add(std::unique_ptr<TProjectPrintSettings> ASettings) {
  TProjectPrintSettings* settings = ASettings.get();
  FList.push_back(std::move(ASettings));
  return settings;
}

void TProjectPrintSettingsList::Extend(std::size_t AIndex) {
  while (FList.size() <= AIndex) FList.emplace_back();
}

TProjectPrintSettings* TProjectPrintSettingsList::Master() const {
  return FList.empty() ? nullptr : dynamic_cast<TProjectPrintSettings*>(FList.front().get());
}

TPrintSettings* TProjectPrintSettingsList::Items(TPrintSettingsGroup AGroup) {
  const auto index = static_cast<std::size_t>(AGroup);
  Extend(index);
  if (!FList[index]) FList[index] = std::make_unique<TProjectPrintSettings>(Master());
  return FList[index].get();
}

void TProjectPrintSettingsList::SetItems(TPrintSettingsGroup AGroup, std::unique_ptr<TPrintSettings> ASettings) {
  if (!ASettings) return;
  const auto index = static_cast<std::size_t>(AGroup);
  Extend(index);
  if (FList[index]) FList[index]->Assign(*ASettings);
  else FList[index] = std::move(ASettings);
}

bool TProjectPrintSettingsList::HasEntry(std::int32_t AIndex) const {
  return AIndex >= 0 && static_cast<std::size_t>(AIndex) < FList.size() && FList[static_cast<std::size_t>(AIndex)];
}

namespace project_print_settings {
TVistarPrintSettingsListFactory& Previous() {
  static TVistarPrintSettingsListFactory factory;
  return factory;
}
}  // namespace project_print_settings

void installProjectPrintSettings() {
  project_print_settings::Previous() = SetVistarPrintSettingsListFactory(
      [](TVistarProjectManager* AProject) -> std::unique_ptr<IVistarPrintSettingsList> {
        return std::make_unique<TProjectPrintSettingsList>(AProject);
      });
}

void uninstallProjectPrintSettings() {
  SetVistarPrintSettingsListFactory(std::move(project_print_settings::Previous()));
}

}  // namespace qvx
