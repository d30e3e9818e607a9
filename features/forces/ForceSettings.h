// What the "Forces" settings window of a forces view offers: sixteen controls
// over the force flags (geometry flags 45 to 60). "Show stresses" with one of
// four stress choices (radio buttons) and the stress loads; "Show forces" with
// the equivalent forces of water, soil stress, structures, gravity, loads and
// prescribed displacements. Writing the flags sets every control without a
// change event; a control the user changes raises it. A Qt form binds it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "visualization/core/FlagManager.h"

namespace qvx {

class TFrmForceSettingsDialog {
public:
  // The controls in the order the flags are written into them.
  enum TControl : int {
    fcShowStresses,
    fcStressWater,
    fcStressNormal,
    fcStressShear,
    fcStressTotal,
    fcStressLoads,
    fcStressPrescribedDispl,
    fcShowForces,
    fcForceWater,
    fcForceSoilStress,
    fcStructures,
    fcForceGravity,
    fcForceLoads,
    fcForcePrescribedDispl,
    fcCount
  };
  using TOnChange = std::function<void(TFrmForceSettingsDialog& ASender)>;

  // The flag of a control.
  static int FlagOf(TControl AControl);
  // The caption of a control ("Show stresses", "Water load" ...).
  static const char* CaptionOf(TControl AControl);
  // The four stress choices are one group of radio buttons.
  static bool IsStressChoice(TControl AControl) { return AControl >= fcStressWater && AControl <= fcStressTotal; }

  // The flag of every checked control, and no other flag.
  TGeometryFlagSet GeometryFlags() const;
  // Every control set to whether its flag is in the set, in control order
  // (of several stress choices the last one given stays; an unavailable
  // control stays unchecked), without OnChange.
  void SetGeometryFlags(const TGeometryFlagSet& AValue);
  void SetOnChange(TOnChange AHandler) { FOnChange = std::move(AHandler); }

  bool Checked(TControl AControl) const { return FChecked[static_cast<std::size_t>(AControl)]; }
  // A control of what the step does not hold is grey and says why (its reason, empty while it is offered); it
  // is neither checked nor chosen: a stress chosen before is given up for the normal stress. True when that
  // changed a control's mark.
  bool SetUnavailable(TControl AControl, const std::string& AReason);
  bool Available(TControl AControl) const { return Reason(AControl).empty(); }
  const std::string& Reason(TControl AControl) const { return FReasons[static_cast<std::size_t>(AControl)]; }
  // A user's change: a chosen stress clears the other choices (a radio button
  // cannot be unchosen by itself); then OnChange. An unavailable control does not change.
  void Click(TControl AControl, bool AChecked);
  // "&Close" hides the window; it is not freed.
  void Close() { FVisible = false; }
  void Show() { FVisible = true; }
  bool Visible() const { return FVisible; }

private:
  void set(TControl AControl, bool AValue);
  std::array<bool, fcCount> FChecked{false, false, false, false, true};  // "Total stress" as designed
  std::array<std::string, fcCount> FReasons;
  TOnChange FOnChange;
  bool FVisible = false;
};

// The flags a forces view takes from the window: flags 45 to 60 of the set,
// the others kept (so the two the window does not offer, forces as forces and
// total forces, are cleared by every change).
void ApplyForceSettings(TFlagManager& AFlagManager, const TFrmForceSettingsDialog& ADialog);
// The flags of the window's unavailable controls cleared (a stress the step does not hold gives way to the normal
// stress), the others kept; true when one was set.
bool DropUnavailableForceFlags(TFlagManager& AFlagManager, const TFrmForceSettingsDialog& ADialog);

}  // namespace qvx
