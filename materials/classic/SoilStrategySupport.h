// Helpers the soil-model strategies share (internal to the classic materials).
#pragma once

#include <string>
#include <string_view>

#include "core/Translate.h"
#include "materials/classic/MaterialsSoil.h"
#include "objects/QvxIPEnumerations.h"

namespace qvx::soil_strategy_support {

// p_ref of the models that fix or default it, in standard units.
inline constexpr double kStrategyDefaultPRefStandard = 100000.0;
// The limit of the unloading-reloading Poisson check of the models that use one.
inline constexpr double kStrategyUnloadingReloadingNuLimit = 0.3;

// x <= 0 and x > 0 within AEpsilon, as the classic sets compare.
inline bool strategyNotPositive(double AValue, double AEpsilon) { return MatCompareValue(AValue, 0.0, AEpsilon) <= 0; }
inline bool strategyPositive(double AValue, double AEpsilon) { return MatCompareValue(AValue, 0.0, AEpsilon) > 0; }

// Two translated literals on two lines.
inline std::string strategyLines(std::string_view AFirst, std::string_view ASecond) {
  return TranslateText(AFirst) + "\r\n" + TranslateText(ASecond);
}

// A first line already translated (and formatted), then a translated second one.
inline std::string strategyTranslatedLines(const std::string& AFirst, std::string_view ASecond) {
  return AFirst + "\r\n" + TranslateText(ASecond);
}

inline std::string strategyChangeValueQuestion() { return TranslateText("Do you want to change this value?"); }

inline TIPEnumerationTyped<TUndrainedBehaviour>* strategyBehaviourProperty(TMatSoil& ASoil) {
  return dynamic_cast<TIPEnumerationTyped<TUndrainedBehaviour>*>(
      ASoil.GetIntrinsicPropertyByEnum(ppUndrainedBehaviour));
}

// The undrained behaviour is the standard one (or the set has no such choice).
inline bool strategyUndrainedStandard(TMatSoil& ASoil) {
  const auto* behaviour = strategyBehaviourProperty(ASoil);
  return !behaviour || behaviour->GetValue() == ubStandard;
}

inline void strategySetUndrainedStandard(TMatSoil& ASoil) {
  if (auto* behaviour = strategyBehaviourProperty(ASoil)) behaviour->SetValue(ubStandard);
}

}  // namespace qvx::soil_strategy_support
