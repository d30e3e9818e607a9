// Validation of the soil set: the checks every soil model runs before its own,
// the shared Poisson's ratio and interface stiffness checks, and the monitor
// that shows design-value findings in message boxes.
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_validation {

// Two values closer than this count as equal, so rounding noise raises no finding.
constexpr double kValidationTolerance = 1e-10;
// Wider than the general tolerance: a ratio of 0.40000001 still counts as 0.4 and gives no
// warning.
constexpr double kPoissonTolerance = 1e-7;
constexpr double kMaxEffectivePoissonRatio = 0.4;
constexpr double kMinUndrainedPoissonRatio = 0.49;
// Above this value, or above the undrained ratio below, the constant Kw check warns that the water
// is too stiff compared with the soil.
constexpr double kMaxValidSkemptonB = 0.995;
constexpr double kMaxValidUndrainedPoissonRatio = 0.499;
constexpr std::string_view kValidationLineBreak = "\r\n";
constexpr std::string_view kChangeValueQuestion = "Do you want to change this value?";
constexpr std::string_view kChangeDrainageQuestion = "Do you want to modify the drainage type?";

// Two translated literals on two lines.
std::string translatedLines(std::string_view AFirst, std::string_view ASecond) {
  return TranslateText(AFirst) + std::string(kValidationLineBreak) + TranslateText(ASecond);
}

// Two texts (translated and formatted already) on two lines.
std::string twoLines(const std::string& AFirst, const std::string& ASecond) {
  return AFirst + std::string(kValidationLineBreak) + ASecond;
}

// Indexes the parameter table by kind and returns its text as it stands there, without translating
// it.
std::string description(TMatPropKind AKind) { return std::string(ParameterInfoArray[AKind].Description); }

// The caption is picked by the numeric value of the enumerator, so the caption table must keep the
// order of TDrainageSetting.
std::string drainageCaption(TDrainageSetting AValue) {
  return TranslateText(EnumerationCaptions<TDrainageSetting>()[static_cast<std::size_t>(AValue)]);
}

}  // namespace soil_validation

using namespace soil_validation;

// Runs the checks common to the soil models in a fixed order. Each finding goes through
// ReportValidationIssue, which gets AContinueValidating and the result by reference, so all checks
// share one outcome. A strategy without a material has nothing to check and returns true.
bool TMatSoilStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = true;
  if (!FMatSoil) return result;
  TMatSoil& soil = *FMatSoil;
  // ACondition is true when the problem exists, not when the value is fine. AAdditional is passed
  // as an untranslated literal and translated here; left out, it stays an empty text, which
  // CheckDesignValuesMonitor takes as no question to add.
  const auto report = [&](bool ACondition, TValidateEventType AType, const std::string& AText, TMatPropKind AKind,
                          std::string_view AAdditional = {}) {
    ReportValidationIssue(ACondition, AType, AText, AValidateEventFunc, AKind, AContinueValidating, result, kNoIndexer,
                          AAdditional.empty() ? std::string() : TranslateText(AAdditional));
  };
  // 1. Drainage hint.
  if (!GetHiddenSetting("MATERIALS_NO_DRAINAGETYPE_HINT")) {
    // The recommendation comes from the strategy itself, so a model changes this hint through
    // GetRecommendedDrainageSetting rather than here. It is a warning with a question, not an
    // error.
    const TDrainageSetting recommended = GetRecommendedDrainageSetting();
    const TDrainageSetting current = soil.Drainage();
    report(recommended != current, veWarning,
           Format(TranslateText("The currently specified parameters indicate this may be a material with drainage "
                                "type \"%s\", but it is currently configured as \"%s\"."),
                  {drainageCaption(recommended), drainageCaption(current)}),
           ppDrainage, kChangeDrainageQuestion);
  }
  // 2. Unit weights.
  report(MatCompareValue(soil.GetParameterValue(ppGammaSat), soil.GetParameterValue(ppGammaUnsat),
                         kValidationTolerance) < 0,
         veError,
         translatedLines("Wet weight is smaller than dry weight!",
                         "Enter total soil weight for wet weight and dry weight."),
         ppGammaSat);
  // 3. Saturations of a user-defined flow data set.
  const TMaterialClient* client = MaterialClient();
  // The saturations are compared only when a client is present and allows flow, and then only for
  // a user-defined data set.
  if (client && client->AllowFlow()) {
    auto* dataSet = dynamic_cast<TIPEnumerationTyped<TFlowDataSet>*>(soil.GetIntrinsicPropertyByEnum(ppDataSetFlow));
    report(
        dataSet && dataSet->GetValue() == fdsUserDefined &&
            MatCompareValue(soil.GetParameterValue(ppSres), soil.GetParameterValue(ppSsat), kValidationTolerance) > 0,
        veError,
        translatedLines("Residual saturation is larger than saturated degree of saturation!",
                        "Specify values such that Sres < Ssat."),
        ppSres);
  }
  // 4. Constant Kw.
  auto* behaviour =
      dynamic_cast<TIPEnumerationTyped<TUndrainedBehaviour>*>(soil.GetIntrinsicPropertyByEnum(ppUndrainedBehaviour));
  // The property must be published as well as set to this choice; a value left behind in a hidden
  // property must not trigger the checks below.
  if (behaviour && behaviour->IsPublished() && behaviour->GetValue() == ubManualConstantKw) {
    // Values within the tolerance of zero count as zero, so 1e-12 is reported just like 0 or a
    // negative value.
    const auto notPositive = [](double AValue) { return MatCompareValue(AValue, 0.0, kValidationTolerance) <= 0; };
    const double nu = soil.GetParameterValue(ppNu);
    const double nuU = soil.GetParameterValue(ppNuU);
    const double b = soil.GetParameterValue(ppSkemptonB);
    report(notPositive(soil.GetParameterValue(ppKw)), veError,
           twoLines(TranslateText("Kw is zero!"),
                    Format(TranslateText("A value > %s is recommended."), {FormatMaterialValue(0.0)})),
           ppKw);
    // The range quoted in the message is read from the parameter table, so the text follows the
    // limits set there.
    const TParameterInfo& biot = ParameterInfoArray[ppBiotAlpha];
    report(notPositive(soil.GetParameterValue(ppBiotAlpha)), veError,
           twoLines(TranslateText("Biot coefficient is zero!"),
                    Format(TranslateText("A value %s < Biot coefficient <= %s is recommended."),
                           {FormatMaterialValue(biot.MinValue), FormatMaterialValue(biot.MaxValue)})),
           ppBiotAlpha);
    // The finding concerns Skempton's B but is attached to ppBiotAlpha, since the Biot coefficient
    // is the value the message tells the user to look at.
    report(notPositive(b), veError,
           twoLines(Format(TranslateText("%s is zero!"), {description(ppSkemptonB)}),
                    TranslateText("Biot coefficient is probably very small.")),
           ppBiotAlpha);
    // The undrained ratio may not fall below the effective one: 0.25 against an effective 0.3 is
    // an error. It too is attached to the Biot coefficient.
    report(MatCompareValue(nuU, nu, kValidationTolerance) < 0, veError,
           translatedLines("vu < v'!", "Biot coefficient is probably very small."), ppBiotAlpha);
    // Shared by the two warnings that follow, which are two signs of the same cause and are
    // therefore both attached to ppKw.
    const std::string tooStiffWater = TranslateText(
        "The bulk modulus of water is probably too high or the bulk modulus of soil grains is too small.");
    // A B of 0.997 warns, while 0.995 itself passes. It is a warning with a question because the
    // set can still be used as it is.
    report(
        MatCompareValue(b, kMaxValidSkemptonB, kValidationTolerance) > 0, veWarning,
        twoLines(Format(TranslateText("%s > %s!"), {description(ppSkemptonB), FormatMaterialValue(kMaxValidSkemptonB)}),
                 tooStiffWater),
        ppKw, kChangeValueQuestion);
    // The same limit seen through Poisson's ratio: 0.4995 warns and 0.499 passes.
    report(MatCompareValue(nuU, kMaxValidUndrainedPoissonRatio, kValidationTolerance) > 0, veWarning,
           twoLines(Format(TranslateText("vu > %s!"), {FormatMaterialValue(kMaxValidUndrainedPoissonRatio)}),
                    tooStiffWater),
           ppKw, kChangeValueQuestion);
  }
  // 5. Hydraulic resistance of a semi-permeable set.
  report(soil.GetCrossPermeability() == cpSemiPermeable &&
             MatCompareValue(soil.GetParameterValue(ppHydraulicResistance), 0.0, kValidationTolerance) <= 0,
         veError,
         twoLines(Format(TranslateText("%s is zero!"), {description(ppHydraulicResistance)}),
                  Format(TranslateText("A value > %s is recommended."), {FormatMaterialValue(0.0)})),
         ppHydraulicResistance);
  // 6.
  ValidateInterfaceStiffness(soil, AValidateEventFunc, AContinueValidating, ppInterfaceStiffness, result);
  // Carries the outcome of all the checks above, including the interface stiffness check, which
  // received it by reference.
  return result;
}

// AParType names the ratio to judge, so each model can pass the parameter that holds it. The
// drainage type decides whether that value is treated as an effective ratio with an upper limit or
// as an undrained one with a lower limit.
void TMatSoilStrategy::ValidatePoissonRatioForDrainage(TMatSoil& AMaterial,
                                                       const TValidateEventFunc& AValidateEventFunc,
                                                       bool& AContinueValidating, TMatPropKind AParType,
                                                       bool& AResult) {
  const double v = AMaterial.GetParameterValue(AParType);
  const std::string question = TranslateText(kChangeValueQuestion);
  switch (AMaterial.Drainage()) {
    // These three types work with an effective ratio: 0.45 warns, 0.4 passes.
    case dsDrained:
    case dsUndrainedA:
    case dsUndrainedB:
      ReportValidationIssue(MatCompareValue(v, kMaxEffectivePoissonRatio, kPoissonTolerance) > 0, veWarning,
                            TranslateText("The specified effective Poisson's ratio is too high.") + " " +
                                Format(TranslateText("A value \u2264 %s is recommended."),
                                       {FormatMaterialValue(kMaxEffectivePoissonRatio)}),
                            AValidateEventFunc, AParType, AContinueValidating, AResult, kNoIndexer, question);
      break;
    // Here the ratio is an undrained one and should lie close to 0.5, so the test turns round:
    // 0.45 warns, 0.495 passes.
    case dsUndrainedC:
      ReportValidationIssue(MatCompareValue(v, kMinUndrainedPoissonRatio, kPoissonTolerance) < 0, veWarning,
                            TranslateText("The specified undrained Poisson's ratio seems too low.") + " " +
                                Format(TranslateText("A value \u2265 %s is recommended."),
                                       {FormatMaterialValue(kMinUndrainedPoissonRatio)}),
                            AValidateEventFunc, AParType, AContinueValidating, AResult, kNoIndexer, question);
      break;
    // Other drainage types have no limit on the ratio here.
    default: break;
  }
}

// Checks the stiffnesses only when the user enters them by hand. AMatPropKind names the property
// that holds this choice; if it is missing, hidden or set to another option, AResult is left as it
// was.
void TMatSoilStrategy::ValidateInterfaceStiffness(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                                  bool& AContinueValidating, TMatPropKind AMatPropKind, bool& AResult) {
  auto* stiffness = dynamic_cast<TIPEnumeration*>(AMaterial.GetIntrinsicPropertyByEnum(AMatPropKind));
  if (!stiffness || !stiffness->IsPublished() || stiffness->GetIntValue() != static_cast<std::int32_t>(isevManual))
    return;
  const std::string text = TranslateText("Zero interface stiffness!\\nPlease correct.");
  // Each stiffness is tested on its own, so a set with both at zero can give two findings, each
  // attached to its own parameter.
  for (TMatPropKind kind : {ppInterfaceKn, ppInterfaceKs})
    ReportValidationIssue(MatSameValue(AMaterial.GetParameterValue(kind), 0.0, kValidationTolerance), veError, text,
                          AValidateEventFunc, kind, AContinueValidating, AResult);
}

// Compares the two angles directly: a dilatancy angle of 35 with a friction angle of 30 is an
// error, equal angles pass. The finding is attached to ppPsi.
void TMatSoilStrategy::ValidateDilatancy(TMatSoil& AMaterial, const TValidateEventFunc& AValidateEventFunc,
                                         bool& AContinueValidating, bool& AResult) {
  ReportValidationIssue(
      MatCompareValue(AMaterial.GetParameterValue(ppPsi), AMaterial.GetParameterValue(ppPhi), kValidationTolerance) > 0,
      veError,
      translatedLines("Dilatancy angle is larger than friction angle!", "Enter proper dilatancy/friction angle."),
      AValidateEventFunc, ppPsi, AContinueValidating, AResult);
}

// Meant for models whose ppNu is the unloading/reloading ratio; the caller supplies the limit.
// With a limit of 0.3, a ratio of 0.35 warns and 0.3 passes.
void TMatSoilStrategy::ValidateUnloadingReloadingPoissonRatio(TMatSoil& AMaterial,
                                                              const TValidateEventFunc& AValidateEventFunc,
                                                              bool& AContinueValidating, bool& AResult, double ALimit) {
  const TDrainageSetting drainage = AMaterial.Drainage();
  // Types outside these three leave AResult and AContinueValidating untouched.
  if (drainage != dsDrained && drainage != dsUndrainedA && drainage != dsUndrainedB) return;
  ReportValidationIssue(MatCompareValue(AMaterial.GetParameterValue(ppNu), ALimit, kPoissonTolerance) > 0, veWarning,
                        TranslateText("The specified unloading/reloading Poisson's ratio seems too high.") + " " +
                            Format(TranslateText("A value \u2264 %s is recommended."), {FormatMaterialValue(ALimit)}),
                        AValidateEventFunc, ppNu, AContinueValidating, AResult, kNoIndexer,
                        TranslateText(kChangeValueQuestion));
}

// Shows a finding and turns the answer into the return value. An error can only be acknowledged
// and gives false. For a warning, OK says yes to the question and also gives false, while Cancel
// leaves the value as it is and gives true.
bool CheckDesignValuesMonitor(TValidateEventType AEventType, const std::string& AEventString, TMatPropKind,
                              std::int32_t, const std::string& AAdditionalMessage) {
  std::string text = AEventString;
  // The question is set off from the finding by a blank line, hence two line breaks.
  if (!AAdditionalMessage.empty())
    text += std::string(kValidationLineBreak) + std::string(kValidationLineBreak) + AAdditionalMessage;
  if (AEventType == veError) {
    ShowErrorMessage(text, TranslateText("Error"));
    return false;
  }
  // MB_DEFBUTTON2 preselects Cancel, so pressing Enter keeps the current value.
  return ShowAMessage(text, TranslateText("Warning"), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDCANCEL;
}

}  // namespace qvx
