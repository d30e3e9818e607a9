/*
 * Translates between the check boxes of the plastic-points dialogs and the flag sets a view draws
 * by. For the general dialog both directions walk the one table of kinds, so a flag pair is
 * written down once; the plate dialog maps each box to one flag directly. The functions keep no
 * state besides that constant table.
 */
#include "ui/views/PlasticPointsOptions.h"

namespace qvx {

using namespace plastic_point_flags;

const std::array<TPlasticKindInfo, kPlasticKindCount>& PlasticKinds() {
  // Built on first use and shared afterwards. Lookups go through each entry's Kind, not its
  // position, so reordering entries leaves the flags unchanged.
  static const std::array<TPlasticKindInfo, kPlasticKindCount> kinds{{
      {TPlasticKind::Failure, "Failure points", kFailure, kInaccurateFailure},
      {TPlasticKind::TensionCutoff, "Tension cut-off points", kTensionCutoff, kInaccurateTensionCutoff},
      {TPlasticKind::Cap, "Cap points", kCap, kInaccurateCap},
      {TPlasticKind::CapHardening, "Cap + hardening points", kCapHardening, kInaccurateCapHardening},
      {TPlasticKind::Hardening, "Hardening points", kHardening, kInaccurateHardening},
      {TPlasticKind::Liquefaction, "Liquefaction points", kLiquefaction, kInaccurateLiquefaction},
  }};
  return kinds;
}

TGeometryFlagSet PlasticPointsFlagsOf(const TPlasticPointsChoice& AChoice) {
  TGeometryFlagSet flags;
  if (AChoice.Elastic) flags.Include(kElastic);
  for (const TPlasticKindInfo& kind : PlasticKinds())
    if (AChoice.Kind(kind.Kind)) flags.Include(kind.AccurateFlag).Include(kind.InaccurateFlag);
  // Must run after the includes above. With Failure checked, 40 and 76 go in and 40 comes out
  // again, leaving 76.
  if (AChoice.OnlyInaccurate)
    for (const TPlasticKindInfo& kind : PlasticKinds()) flags.Exclude(kind.AccurateFlag);
  return flags;
}

TPlasticPointsChoice PlasticPointsChoiceOf(const TGeometryFlagSet& AFlags) {
  TPlasticPointsChoice choice;
  choice.Elastic = AFlags.Contains(kElastic);
  bool anyAccurate = false, anyInaccurate = false;
  for (const TPlasticKindInfo& kind : PlasticKinds()) {
    choice.Kind(kind.Kind) = AFlags.Contains(kind.AccurateFlag) || AFlags.Contains(kind.InaccurateFlag);
    anyAccurate = anyAccurate || AFlags.Contains(kind.AccurateFlag);
    anyInaccurate = anyInaccurate || AFlags.Contains(kind.InaccurateFlag);
  }
  // One accurate flag anywhere clears this box: {40, 77} checks Failure and Tension cut-off with
  // OnlyInaccurate false, and converting back gives 40, 76, 41 and 77.
  choice.OnlyInaccurate = !anyAccurate && anyInaccurate;
  return choice;
}

bool IsPlasticKindAvailable(std::uint8_t AOptions, TPlasticKind AKind) {
  switch (AKind) {
    case TPlasticKind::Cap: return (AOptions & 0x01) != 0;
    case TPlasticKind::CapHardening: return (AOptions & 0x02) != 0;
    case TPlasticKind::Hardening: return (AOptions & 0x04) != 0;
    case TPlasticKind::Liquefaction: return (AOptions & 0x08) != 0;
    case TPlasticKind::Failure:
    case TPlasticKind::TensionCutoff: return true;
  }
  // Reached only by a value outside the enumerators.
  return true;
}

TGeometryFlagSet PlatePlasticPointsFlagsOf(const TPlatePlasticPointsChoice& AChoice) {
  TGeometryFlagSet flags;
  if (AChoice.Elastic) flags.Include(kElastic);
  if (AChoice.Direction1) flags.Include(kDirection1);
  if (AChoice.Direction2) flags.Include(kDirection2);
  if (AChoice.DirectionBoth) flags.Include(kDirectionBoth);
  return flags;
}

TPlatePlasticPointsChoice PlatePlasticPointsChoiceOf(const TGeometryFlagSet& AFlags) {
  // Filled by position, so the order must follow the fields of TPlatePlasticPointsChoice.
  return {AFlags.Contains(kElastic), AFlags.Contains(kDirection1), AFlags.Contains(kDirection2),
          AFlags.Contains(kDirectionBoth)};
}

}  // namespace qvx
