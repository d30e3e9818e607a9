#include "storage/PrintSettings.h"

namespace qvx {

void TPrintSettings::Assign(const TPrintSettings& ASource) {
  SetDrawRulers(ASource.GetDrawRulers());
  SetDrawLegend(ASource.GetDrawLegend());
  SetDrawFrame(ASource.GetDrawFrame());
  SetPrintAllWindows(ASource.GetPrintAllWindows());
  SetWriteProjectDirectory(ASource.GetWriteProjectDirectory());
  SetDrawCompanyLogo(ASource.GetDrawCompanyLogo());
  SetDescription(ASource.GetDescription());
  SetDrawTitle(ASource.GetDrawTitle());
}

void TPrintSettings::Reset() {
  FDrawRulers = false;
  FDrawLegend = true;
  FDrawFrame = true;
  FPrintAllWindows = false;
  FWriteProjectDirectory = true;
  FDrawCompanyLogo = false;
  FDescription.clear();
  FDrawTitle = true;
}

bool TPrintSettings::IsDefault() const {
  const TPrintSettings& d = DefaultPrintSettings();
  return GetDrawRulers() == d.GetDrawRulers() && GetDrawLegend() == d.GetDrawLegend() &&
         GetDrawFrame() == d.GetDrawFrame() && GetPrintAllWindows() == d.GetPrintAllWindows() &&
         GetWriteProjectDirectory() == d.GetWriteProjectDirectory() && GetDrawCompanyLogo() == d.GetDrawCompanyLogo() &&
         GetDescription() == d.GetDescription() && GetDrawTitle() == d.GetDrawTitle();
}

const TPrintSettings& DefaultPrintSettings() {
  static const TPrintSettings defaults;
  return defaults;
}

}  // namespace qvx
