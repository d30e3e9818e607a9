// The print options a project keeps for each kind of printout: rulers, legend,
// title, frame, the project folder, the company logo, all windows or the
// active one, and the project description. One shared instance holds the
// defaults; the print dialog copies a project's options into its check boxes
// only when they differ from those.
#pragma once

#include <string>

namespace qvx {

class TPrintSettings {
public:
  TPrintSettings() { TPrintSettings::Reset(); }
  TPrintSettings(const TPrintSettings&) = delete;
  TPrintSettings& operator=(const TPrintSettings&) = delete;
  virtual ~TPrintSettings() = default;

  virtual std::string GetDescription() const { return FDescription; }
  virtual bool GetDrawCompanyLogo() const { return FDrawCompanyLogo; }
  virtual bool GetDrawFrame() const { return FDrawFrame; }
  virtual bool GetDrawLegend() const { return FDrawLegend; }
  virtual bool GetDrawRulers() const { return FDrawRulers; }
  virtual bool GetDrawTitle() const { return FDrawTitle; }
  virtual bool GetPrintAllWindows() const { return FPrintAllWindows; }
  virtual bool GetWriteProjectDirectory() const { return FWriteProjectDirectory; }
  virtual void SetDescription(const std::string& AValue) { FDescription = AValue; }
  virtual void SetDrawCompanyLogo(bool AValue) { FDrawCompanyLogo = AValue; }
  virtual void SetDrawFrame(bool AValue) { FDrawFrame = AValue; }
  virtual void SetDrawLegend(bool AValue) { FDrawLegend = AValue; }
  virtual void SetDrawRulers(bool AValue) { FDrawRulers = AValue; }
  virtual void SetDrawTitle(bool AValue) { FDrawTitle = AValue; }
  virtual void SetPrintAllWindows(bool AValue) { FPrintAllWindows = AValue; }
  virtual void SetWriteProjectDirectory(bool AValue) { FWriteProjectDirectory = AValue; }
  // Copies the eight options through the getters and setters.
  virtual void Assign(const TPrintSettings& ASource);
  // Rulers off, legend, frame and project folder on, the active window, no
  // company logo, no description, the title on.
  virtual void Reset();
  // All eight options equal those of the shared defaults (the description exactly).
  bool IsDefault() const;

private:
  bool FDrawRulers = false;
  bool FDrawLegend = true;
  bool FDrawFrame = true;
  bool FPrintAllWindows = false;
  bool FWriteProjectDirectory = true;
  bool FDrawCompanyLogo = false;
  std::string FDescription;
  bool FDrawTitle = true;
};

// The shared defaults, from start-up to shut-down.
const TPrintSettings& DefaultPrintSettings();

}  // namespace qvx
