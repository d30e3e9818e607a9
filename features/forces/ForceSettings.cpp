/*
 * Keeps the marks of the force controls and translates between them and geometry flags through one
 * table. User changes enter by Click, which raises the change handler; SetGeometryFlags and
 * SetUnavailable change marks silently. Two free functions carry the result over to a flag
 * manager.
 */
#include "features/forces/ForceSettings.h"

namespace qvx {

namespace force_settings {
struct TControlInfo {
  int Flag;
  const char* Caption;
};
// Indexed by TControl, so the rows must stay in enum order: fcShowForces is 7 and finds flag 54.
// Captions repeat, so a caption cannot identify a control.
constexpr TControlInfo kControls[] = {
    {52, "Show stresses"},
    {49, "Water load"},
    {50, "Normal stress"},
    {51, "Shear stress"},
    {58, "Total stress"},
    {46, "Loads"},
    {47, "Prescribed displacements"},
    {54, "Show forces"},
    {56, "Water load"},
    {57, "Soil stress"},
    {48, "Structures"},
    {45, "Gravity"},
    {59, "Loads"},
    {60, "Prescribed displacements"},
};
}  // namespace force_settings

int TFrmForceSettingsDialog::FlagOf(TControl AControl) { return force_settings::kControls[AControl].Flag; }

const char* TFrmForceSettingsDialog::CaptionOf(TControl AControl) {
  return force_settings::kControls[AControl].Caption;
}

TGeometryFlagSet TFrmForceSettingsDialog::GeometryFlags() const {
  TGeometryFlagSet flags;
  // A stress choice counts even while "Show stresses" is unchecked: a new dialog yields flag 58
  // alone.
  for (int c = 0; c < fcCount; ++c)
    if (FChecked[static_cast<std::size_t>(c)]) flags.Include(FlagOf(static_cast<TControl>(c)));
  return flags;
}

void TFrmForceSettingsDialog::set(TControl AControl, bool AValue) {
  // Checking a radio button unchecks the others of its group; unchecking one leaves them.
  if (AValue && IsStressChoice(AControl))
    for (int c = fcStressWater; c <= fcStressTotal; ++c) FChecked[static_cast<std::size_t>(c)] = false;
  // Written after the group is cleared, as that loop also resets the control being checked.
  FChecked[static_cast<std::size_t>(AControl)] = AValue;
}

void TFrmForceSettingsDialog::SetGeometryFlags(const TGeometryFlagSet& AValue) {
  for (int c = 0; c < fcCount; ++c) {
    const auto control = static_cast<TControl>(c);
    // With 49 and 51 both given and available, water is checked first and then cleared when shear
    // is checked.
    const bool given = AValue.Contains(FlagOf(control));
    set(control, Available(control) && given);
    if (given && !Available(control) && IsStressChoice(control)) set(fcStressNormal, true);
  }
}

bool TFrmForceSettingsDialog::SetUnavailable(TControl AControl, const std::string& AReason) {
  FReasons[static_cast<std::size_t>(AControl)] = AReason;
  // An empty reason offers the control again but does not bring back a mark it lost earlier.
  if (AReason.empty() || !Checked(AControl)) return false;
  FChecked[static_cast<std::size_t>(AControl)] = false;
  if (IsStressChoice(AControl)) set(fcStressNormal, true);
  return true;
}

void TFrmForceSettingsDialog::Click(TControl AControl, bool AChecked) {
  if (!Available(AControl)) return;
  if (IsStressChoice(AControl) && !AChecked && Checked(AControl)) return;  // a chosen radio button stays chosen
  set(AControl, AChecked);
  // Raised even when the mark did not change, as when the chosen radio button is clicked again.
  if (FOnChange) FOnChange(*this);
}

void ApplyForceSettings(TFlagManager& AFlagManager, const TFrmForceSettingsDialog& ADialog) {
  AFlagManager.SetForceFlags(ADialog.GeometryFlags());
}

bool DropUnavailableForceFlags(TFlagManager& AFlagManager, const TFrmForceSettingsDialog& ADialog) {
  using D = TFrmForceSettingsDialog;
  bool dropped = false;
  for (int c = 0; c < D::fcCount; ++c) {
    const auto control = static_cast<D::TControl>(c);
    // Flags of available controls and flags not set are passed over, so the result stays false
    // when there was nothing to remove.
    if (ADialog.Available(control) || !AFlagManager.IsGeometryFlagSet(D::FlagOf(control))) continue;
    AFlagManager.RemoveGeometryFlag(D::FlagOf(control));
    if (D::IsStressChoice(control)) AFlagManager.AddGeometryFlag(D::FlagOf(D::fcStressNormal));
    dropped = true;
  }
  return dropped;
}

}  // namespace qvx
