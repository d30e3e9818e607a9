// The rock strategies: jointed rock, an anisotropic elastic rock with up to
// three planes of weakness, and Hoek-Brown, whose strength constants follow
// from the geological strength index.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/classic/SoilStrategySupport.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace soil_strategies_rock {

// Kernel-array positions of the jointed rock parameters.
constexpr std::int32_t kJRIndexG1 = 0;
constexpr std::int32_t kJRIndexNu1 = 1;
constexpr std::int32_t kJRIndexNumberOfPlanes = 30;
// The second direction stores E, nu and G separately. For the first direction G and nu are stored
// and E is derived, which is why there is no position for E_1.
constexpr std::int32_t kJRIndexE2 = 31;
constexpr std::int32_t kJRIndexNu2 = 32;
constexpr std::int32_t kJRIndexG2 = 33;
// Per plane: c, phi, psi, alpha1, alpha2, tension.
constexpr std::int32_t kJRPlaneIndexes[3][6] = {
    {3, 2, 4, 34, 35, 15},
    {36, 37, 38, 39, 40, 46},
    {41, 42, 43, 44, 45, 47},
};
// The order must match the columns of kJRPlaneIndexes, because CreateParameters pairs the two by
// position: psi is third here, so psi of plane 2 goes to position 38.
constexpr TMatPropKind kJRPlaneKinds[6] = {ppCRef, ppPhi, ppPsi, ppAlpha, ppAlpha2, ppTension};

constexpr double kJRDefaultAlpha2 = 90.0;
// A stored tension of 1e9 or more (standard units) is what a plane without cut-off keeps.
constexpr double kJRTensionWithoutCutOff = 1e9;
// Must not fall below kJRTensionWithoutCutOff: a plane saved without cut-off is recognised on
// initialisation by its tension alone, and 1e10 passes that limit of 1e9.
constexpr double kJRTensionOfNoCutOff = 1e10;
constexpr double kJRZeroTolerance = 1e-9;
constexpr double kJRDilatancyTolerance = 1e-10;

// Kernel-array positions of the Hoek-Brown parameters.
constexpr std::int32_t kHBIndexSigCi = 30;
constexpr std::int32_t kHBIndexMi = 31;
constexpr std::int32_t kHBIndexGSI = 32;
constexpr std::int32_t kHBIndexPower = 33;
constexpr std::int32_t kHBIndexPRef = 34;
constexpr std::int32_t kHBIndexDisturbance = 35;
constexpr std::int32_t kHBIndexPsiMax = 36;
constexpr std::int32_t kHBIndexSigPsi = 37;
constexpr std::int32_t kHBIndexGIni = 38;
constexpr std::int32_t kHBIndexSigCc = 39;
constexpr std::int32_t kHBIndexFS = 40;
constexpr std::int32_t kHBIndexXMod = 41;
constexpr std::int32_t kHBIndexIPot = 42;
constexpr std::int32_t kHBIndexHBEi = 43;
constexpr std::int32_t kHBIndexMR = 44;

constexpr double kHBDefaultPRef = 100.0;
constexpr double kHBZeroTolerance = 1e-9;
constexpr double kHBMbTolerance = 1e-10;
constexpr double kHBMaxPsiMax = 89.99;
// Points on the sigma_3 axis at which the dilatancy limit is tested.
constexpr int kHBDilatancySteps = 100;
constexpr double kHBRadiansToDegrees = 180.0 / std::numbers::pi;

// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double AValue) { return AValue - std::remainder(AValue, 1.0); }

}  // namespace soil_strategies_rock

using namespace soil_strategies_rock;
using namespace soil_strategy_support;

namespace {

// A missing soil or parameter reads as 0.0, which callers cannot tell from a stored zero. A
// missing stiffness is therefore handled in validation like a stiffness of zero.
double indexedValue(const TMatSoilStrategy& AStrategy, TMatPropKind AKind, std::int32_t AIndexer) {
  const TMatSoil* soil = AStrategy.MatSoil();
  const TMatParameter* parameter = soil ? soil->GetParameterWithID(AKind, AIndexer) : nullptr;
  return parameter ? parameter->Value()->GetPresentationValue() : 0.0;
}

// May return null; use it where visibility, editability or standard units are needed, since the
// two value helpers work in presentation units.
TMatParameter* indexedParameter(const TMatSoilStrategy& AStrategy, TMatPropKind AKind, std::int32_t AIndexer) {
  const TMatSoil* soil = AStrategy.MatSoil();
  return soil ? soil->GetParameterWithID(AKind, AIndexer) : nullptr;
}

// Does nothing when the soil or the parameter is missing, so callers get no sign that the value
// was not stored.
void setIndexedValue(const TMatSoilStrategy& AStrategy, TMatPropKind AKind, std::int32_t AIndexer, double AValue) {
  if (TMatParameter* parameter = indexedParameter(AStrategy, AKind, AIndexer))
    parameter->Value()->SetPresentationValue(AValue);
}

}  // namespace

// ---------------------------------------------------------------------------
// Jointed rock

TMatPropKind TMatSoilJointedRockStrategy::TensionCutOffKind(int APlane) {
  // Any number other than 1 or 2 yields the third switch, so callers must keep to planes 1 to
  // kPlaneCount.
  switch (APlane) {
    case 1: return ppTensionCutOff1;
    case 2: return ppTensionCutOff2;
    default: return ppTensionCutOff3;
  }
}

TQvxIntrinsicPropertyDeclarationList* TMatSoilJointedRockStrategy::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  // The switches are declared for all planes here; UpdateParameters later publishes just those of
  // the planes in use.
  for (int plane = 1; plane <= kPlaneCount; ++plane)
    AddMaterialIntrinsicPropertyDeclaration(list, TensionCutOffKind(plane), &TIPBoolean::StaticClassType(), advanced);
  // The count lives twice: as this zero-based choice and as the parameter ppNumberOfPlanes, which
  // starts at 1. UpdateParameters keeps the two in step.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppNumberOfPlanesIndex,
                                                     &TIPEnumerationTyped<TNumberOfPlanes>::StaticClassType(),
                                                     EnumerationCaptions<TNumberOfPlanes>(), {}, advanced);
  return list;
}

void TMatSoilJointedRockStrategy::CreateParameters() {
  inherited::CreateParameters();
  // The last number is the indexer. It separates parameters of the same kind, such as ppNu of
  // direction 1 and of direction 2, and for the strength values below it is the plane number.
  AddParameter(ppERef, kDerivedIndexInArray, true, true, 1);
  AddParameter(ppGRef, kJRIndexG1, true, true, 1);
  AddParameter(ppNu, kJRIndexNu1, true, true, 1);
  AddParameter(ppERef, kJRIndexE2, true, true, 2);
  AddParameter(ppNu, kJRIndexNu2, true, true, 2);
  // The shear modulus of the second direction is registered as ppG, not ppGRef, and is a value of
  // its own that UpdateParameters does not derive from E_2 and nu_2.
  AddParameter(ppG, kJRIndexG2, true, true, 2);
  AddParameter(ppNumberOfPlanes, kJRIndexNumberOfPlanes);
  for (int plane = 1; plane <= kPlaneCount; ++plane)
    for (std::size_t k = 0; k < std::size(kJRPlaneKinds); ++k) {
      const TMatPropKind kind = kJRPlaneKinds[k];
      const bool angle = plane == 1 && (kind == ppPhi || kind == ppPsi);
      AddParameter(kind, kJRPlaneIndexes[plane - 1][k], true, true, plane,
                   angle ? &TMatParameterAngle::StaticClassType() : nullptr);
    }
}

void TMatSoilJointedRockStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  SetParValue(ppNumberOfPlanes, 1.0);
  // Planes not yet in use are prepared as well, so one that is added later already has its cut-off
  // on and its second angle at 90.
  for (int plane = 1; plane <= kPlaneCount; ++plane) {
    SetSwitchOn(TensionCutOffKind(plane), true);
    setIndexedValue(*this, ppAlpha2, plane, kJRDefaultAlpha2);
  }
}

// The friction angles here belong to the planes, so none of them enters K0 and the relation is
// taken at 0.
double TMatSoilJointedRockStrategy::DefaultK0ForModel() { return CalcJakyK0(0.0); }

void TMatSoilJointedRockStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  TMatSoil& soil = *MatSoil();
  // 1. The stiffness of the first direction.
  const double nu1 = indexedValue(*this, ppNu, 1);
  // On initialisation the stored G_1 leads: 10000 with nu_1 = 0.25 gives E_1 = 25000. On later
  // updates E_1 leads and the else branch brings G_1 back into line, as it is G_1 that has a place
  // in the kernel array.
  if (T == ppInitialize) setIndexedValue(*this, ppERef, 1, 2 * indexedValue(*this, ppGRef, 1) * (1 + nu1));
  else setIndexedValue(*this, ppGRef, 1, 0.5 * indexedValue(*this, ppERef, 1) / (1 + nu1));
  // 2. The count of planes and its choice. A stored count outside 1 to 3 (a
  // damaged file) takes the nearest count the choice offers.
  auto* planes = dynamic_cast<TIPEnumerationTyped<TNumberOfPlanes>*>(OwnPropertyOfKind(ppNumberOfPlanesIndex));
  if (planes) {
    // When the set is initialised or the parameter itself changes, the choice follows the
    // parameter. On any other update the choice leads, so its second entry, index 1, writes a
    // count of 2.
    if (T == ppInitialize || T == ppNumberOfPlanes) {
      // Rounding comes before the shift to a zero-based index: 1.6 becomes 2 and gives index 1,
      // and 2.5 goes to the even 2 and gives index 1 as well.
      const double stored = roundHalfEven(ParValue(ppNumberOfPlanes)) - 1;
      // NaN has to be caught first, since clamp would let it through and converting it to int is
      // undefined. A stored count of 7 gives 6 after the shift and is limited to 2, the entry for
      // three planes.
      const double index = std::isnan(stored) ? 0.0 : std::clamp(stored, 0.0, double(kPlaneCount - 1));
      planes->SetValue(static_cast<TNumberOfPlanes>(static_cast<int>(index)));
    } else {
      SetParValue(ppNumberOfPlanes, static_cast<int>(planes->GetValue()) + 1);
    }
  }
  // 3. What each plane shows.
  const double n = ParValue(ppNumberOfPlanes);
  const TMaterialClient* client = MaterialClient();
  // Without a client the model counts as two-dimensional, which hides and locks the second angle
  // of the planes.
  const bool is3D = client && client->Is3D();
  for (int plane = 1; plane <= kPlaneCount; ++plane) {
    const bool shown = n >= plane;
    for (TMatPropKind kind : {ppCRef, ppPhi, ppPsi, ppAlpha, ppTension})
      if (TMatParameter* parameter = indexedParameter(*this, kind, plane)) parameter->SetVisible(shown);
    if (TMatParameter* alpha2 = indexedParameter(*this, ppAlpha2, plane)) {
      alpha2->SetVisible(shown && is3D);
      alpha2->SetEditable(shown && is3D);
    }
    const TMatPropKind switchKind = TensionCutOffKind(plane);
    TIPBoolean* cutOff = SwitchProperty(switchKind);
    if (cutOff) cutOff->SetIsPublished(shown);
    TMatParameter* tension = indexedParameter(*this, ppTension, plane);
    if (!tension) continue;
    // The switch is not read back as such but inferred from the stored tension: 0 turns it on,
    // 1e10 turns it off. This must happen before the switch is queried below.
    if (T == ppInitialize)
      SetSwitchOn(switchKind, tension->Value()->GetValueInStandardUnits() < kJRTensionWithoutCutOff);
    const bool on = SwitchOn(switchKind);
    tension->SetEditable(on);
    // While the cut-off is off, the large value is written on every update. When it is on, the
    // tension goes to 0 only if this very switch has just changed; resetting it on other updates
    // would erase a tension the user has entered.
    if (!on) tension->Value()->SetValueInStandardUnits(kJRTensionOfNoCutOff);
    else if (T == switchKind) tension->Value()->SetValueInStandardUnits(0.0);
  }
  // 4.
  UpdateUndrainedBehaviour(soil, T);
}

bool TMatSoilJointedRockStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind, std::int32_t AIndexer) {
    // The indexer goes along with the kind, so that an issue points to the right direction or
    // plane and not just to, say, a friction angle.
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result, AIndexer);
  };
  const std::string zeroStiffness = strategyLines("Stiffness is zero!", "Enter proper stiffness modulus.");
  const double e1 = indexedValue(*this, ppERef, 1);
  const double e2 = indexedValue(*this, ppERef, 2);
  const double nu1 = indexedValue(*this, ppNu, 1);
  const double nu2 = indexedValue(*this, ppNu, 2);
  // 1.-3. (G_2 is checked once; a second check of it would only repeat the first.)
  report(strategyNotPositive(indexedValue(*this, ppG, 2), kJRZeroTolerance), zeroStiffness, ppG, 2);
  report(strategyNotPositive(e1, kJRZeroTolerance), zeroStiffness, ppERef, 1);
  report(strategyNotPositive(e2, kJRZeroTolerance), zeroStiffness, ppERef, 2);
  // 4. The limit of nu_2.
  double h = 0.0;
  // With E_1 at zero h stays 0, which turns off the nu_2 check below; the zero stiffness has
  // already been reported above.
  if (!MatSameValue(e1, 0.0, kJRZeroTolerance)) {
    // With E_1 = E_2 and nu_1 = 0.2 the radicand is 0.4 and nu_2 must stay below about 0.632;
    // equality is refused too. A negative radicand, for example from nu_1 above 1, leaves h at 0
    // and skips the check.
    const double radicand = (e2 / e1) * (1 - nu1) / 2;
    if (radicand >= 0.0) h = std::sqrt(radicand);
  }
  report(h > 0.0 && MatCompareValue(nu2, h, kJRZeroTolerance) >= 0,
         strategyTranslatedLines(Format(TranslateText("nu2 must be < %s"), {FloatToTextDefault(h)}),
                                 "Enter proper value for nu2."),
         ppNu, 2);
  // 5. The planes in use.
  const double planes = roundHalfEven(ParValue(ppNumberOfPlanes));
  // The second bound leaves out planes not in use; the first keeps a stored count above three from
  // reaching planes that do not exist.
  for (int plane = 1; plane <= kPlaneCount && plane <= planes; ++plane) {
    const double phi = indexedValue(*this, ppPhi, plane);
    // A plane needs either friction or cohesion. One with phi = 0 and c = 5 passes; the error
    // appears when neither is positive.
    report(strategyNotPositive(phi, kJRZeroTolerance) &&
               strategyNotPositive(indexedValue(*this, ppCRef, plane), kJRZeroTolerance),
           strategyTranslatedLines(Format(TranslateText("Friction angle of plane %d is zero!"), {plane}),
                                   "Enter effective friction angle."),
           ppPhi, plane);
    // Equal angles are allowed, so psi = phi = 30 passes, while psi = 10 with phi = 5 is an error.
    report(MatCompareValue(indexedValue(*this, ppPsi, plane), phi, kJRDilatancyTolerance) > 0,
           strategyTranslatedLines(
               Format(TranslateText("Dilatancy angle is larger than friction angle in plane %d!"), {plane}),
               "Enter proper dilatancy/friction angle."),
           ppPsi, plane);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Hoek-Brown

void TMatSoilHoekBrownStrategy::CreateParameters() {
  inherited::CreateParameters();
  AddParameter(ppERef, kDerivedIndexInArray);
  AddParameter(ppSigCi, kHBIndexSigCi);
  AddParameter(ppMi, kHBIndexMi);
  AddParameter(ppGSI, kHBIndexGSI);
  AddParameter(ppPower, kHBIndexPower);
  AddParameter(ppPref, kHBIndexPRef);
  AddParameter(ppDisturbance, kHBIndexDisturbance);
  AddParameter(ppPsiMax, kHBIndexPsiMax);
  AddParameter(ppSigPsi, kHBIndexSigPsi);
  AddParameter(ppGIni, kHBIndexGIni);
  AddParameter(ppSigCc, kHBIndexSigCc);
  AddParameter(ppFS, kHBIndexFS);
  AddParameter(ppXMod, kHBIndexXMod);
  AddParameter(ppIPot, kHBIndexIPot);
  AddParameter(ppHBEi, kHBIndexHBEi);
  AddParameter(ppMR, kHBIndexMR);
  // These five get no place in the kernel array, because UpdateParameters works them out again
  // from GSI, the disturbance, m_i and the compressive strength.
  for (TMatPropKind kind : {ppMb, ppHBs, ppHBa, ppSigt, ppSigc}) AddParameter(kind, kDerivedIndexInArray);
}

void TMatSoilHoekBrownStrategy::InitializeStrategyProps() {
  inherited::InitializeStrategyProps();
  // Values the user cannot set: they are written once here and locked, and UpdateParameters locks
  // them again.
  const struct {
    TMatPropKind Kind;
    double Value;
  } fixed[] = {{ppPower, 0.0}, {ppPref, kHBDefaultPRef}, {ppGIni, 0.0}, {ppSigCc, 0.0}, {ppFS, 1.0}, {ppXMod, 1.0},
               {ppIPot, 1.0}};
  for (const auto& entry : fixed) {
    SetParValue(entry.Kind, entry.Value);
    SetParEditable(entry.Kind, false);
  }
  // Editable although hidden, so making them visible is enough to open them for input.
  for (TMatPropKind kind : {ppHBEi, ppMR}) {
    SetParVisible(kind, false);
    SetParEditable(kind, true);
  }
  for (TMatPropKind kind : {ppMb, ppHBs, ppHBa, ppSigt, ppSigc}) {
    SetParVisible(kind, true);
    SetParEditable(kind, false);
  }
}

double TMatSoilHoekBrownStrategy::DefaultK0ForModel() { return CalcJakyK0(0.0); }

void TMatSoilHoekBrownStrategy::UpdateCaptionsForDrainageSetting() {
  inherited::UpdateCaptionsForDrainageSetting();
  // A missing soil counts as drained. The default branch can therefore be reached only with a soil
  // present, which is what makes the access in its message valid.
  switch (MatSoil() ? MatSoil()->Drainage() : dsDrained) {
    case dsDrained: SetParameterCaption(ppERef, "E'_rm#"); break;
    case dsNonPorous: SetParameterCaption(ppERef, "E_rm#"); break;
    default: throw Exception(Format("Unexpected drainage setting: %d", {static_cast<int>(MatSoil()->Drainage())}));
  }
}

void TMatSoilHoekBrownStrategy::UpdateParameters(TMatPropKind T) {
  if (!MatSoil()) return;
  // The steps below first settle E and G, then let the undrained behaviour react, and end with the
  // strength constants, which are recalculated whatever T is.
  TMatSoil& soil = *MatSoil();
  // 1.-3.
  SetParEditable(ppSigPsi, ParValue(ppPsiMax) != 0.0);
  // G is the value that comes from storage, so it leads on initialisation and E leads afterwards.
  // G = 10000 with nu = 0.25 corresponds to E = 25000 in both directions.
  if (T == ppInitialize) SetParValue(ppERef, 2 * ParValue(ppGRef) * (1 + ParValue(ppNu)));
  else SetParValue(ppGRef, 0.5 * ParValue(ppERef) / (1 + ParValue(ppNu)));
  // Repeated on every update, so these parameters end up locked again even if their flags were
  // changed after initialisation.
  for (TMatPropKind kind : {ppPower, ppPref, ppGIni, ppSigCc, ppFS, ppXMod, ppIPot}) SetParEditable(kind, false);
  // 4.
  UpdateUndrainedBehaviour(soil, T);
  // 5. The Hoek-Brown constants.
  const double gsi = ParValue(ppGSI);
  const double d = ParValue(ppDisturbance);
  // Only the magnitude is used, so sigma_c always comes out negative or zero whatever sign was
  // entered.
  const double sigCi = std::fabs(ParValue(ppSigCi));
  // At GSI = 100 the exponent is 0 and m_b equals m_i. At GSI = 50 without disturbance, m_i = 10
  // falls to about 1.68; with a disturbance of 1 the divisor drops from 28 to 14 and m_b is only
  // about 0.28.
  const double mb = ParValue(ppMi) * std::exp((gsi - 100) / (28 - 14 * d));
  const double s = std::exp((gsi - 100) / (9 - 3 * d));
  // The two exponentials cancel at GSI = 100, which leaves exactly the square-root form with a =
  // 0.5; at GSI = 50 a is about 0.506.
  const double a = 0.5 + (std::exp(-gsi / 15) - std::exp(-20.0 / 3.0)) / 6;
  SetParValue(ppSigc, -sigCi * std::pow(s, a));
  // With m_b at zero, for example because m_i is 0, the division is skipped and the tensile
  // strength keeps its previous value.
  if (!MatSameValue(mb, 0.0, kHBMbTolerance)) SetParValue(ppSigt, s * sigCi / mb);
  SetParValue(ppMb, mb);
  SetParValue(ppHBa, a);
  SetParValue(ppHBs, s);
}

// Tests whether the dilatancy angle, which falls linearly from its maximum at sigma_3 = 0 to 0 at
// sigPsi, stays within the local friction angle. On return ALimit holds the largest maximum that
// meets the condition at the tested points, or the entered one if it passes. It reads m_b, s and a
// as UpdateParameters stored them, so that must have run before.
bool TMatSoilHoekBrownStrategy::DilatancyLimitPasses(double& ALimit) const {
  ALimit = ParValue(ppPsiMax);
  const double sigPsi = ParValue(ppSigPsi);
  // Leaves before the loop, which divides by sigPsi; ALimit is then simply the entered maximum.
  if (MatSameValue(sigPsi, 0.0)) return true;
  const double mb = ParValue(ppMb);
  const double s = ParValue(ppHBs);
  const double a = ParValue(ppHBa);
  const double sigCi = ParValue(ppSigCi);
  bool passes = true;
  for (int i = 0; i < kHBDilatancySteps; ++i) {
    // The last step is 99 of 100, so sigma_3 never reaches sigPsi and the difference used as a
    // divisor below is not zero.
    const double sig3 = i * sigPsi / kHBDilatancySteps;
    // The slope of the strength curve at this sigma_3. The next line turns it into a friction
    // angle through sin(phi) = t / (t + 2), so a slope of 2 gives 30 degrees.
    const double t = a * mb * std::pow(mb * sig3 / sigCi + s, a - 1);
    const double phiM = std::asin(t / (t + 2)) * kHBRadiansToDegrees;
    // Later points are tested against the limit already lowered, so it can only shrink. At a
    // quarter of sigPsi a limit of 40 means an angle of 30; if the friction angle there is 24, the
    // limit becomes 32, since 32 * 0.75 = 24.
    if (ALimit * (1 - sig3 / sigPsi) > phiM) {
      passes = false;
      ALimit = phiM * sigPsi / (sigPsi - sig3);
    }
  }
  return passes;
}

bool TMatSoilHoekBrownStrategy::Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::Validate(AValidateEventFunc, AContinueValidating);
  if (!MatSoil()) return result;
  const auto report = [&](bool ACondition, const std::string& AText, TMatPropKind AKind) {
    ReportValidationIssue(ACondition, veError, AText, AValidateEventFunc, AKind, AContinueValidating, result);
  };
  report(strategyNotPositive(ParValue(ppERef), kHBZeroTolerance),
         strategyLines("Stiffness is zero!", "Enter proper stiffness modulus."), ppERef);
  report(strategyNotPositive(ParValue(ppSigCi), kHBZeroTolerance),
         strategyLines("Unconfined compressive strength is zero!",
                       "Enter proper stiffness Unconfined compressive strength."),
         ppSigCi);
  report(strategyNotPositive(ParValue(ppMi), kHBZeroTolerance),
         strategyLines("Hoek-Brown parameter is zero!", "Enter proper Hoek-Brown parameter."), ppMi);
  double limit = 0.0;
  // Kept as a statement of its own because the message below prints limit. Inside the argument
  // list the text could be built before the call has filled it in.
  const bool passes = DilatancyLimitPasses(limit);
  report(!passes,
         Format(TranslateText("Dilatancy angle should be less than the local equivalent Mohr-Coulomb friction "
                              "angle.\r\nTry maximum dilatancy angle < %s."),
                {FloatToTextDefault(limit)}),
         ppPsiMax);
  // This bound still applies when sigPsi is zero and DilatancyLimitPasses accepts any maximum
  // without testing it. 89.99 is allowed, 90 is not.
  report(ParValue(ppPsiMax) > kHBMaxPsiMax,
         TranslateText("Maximum dilatancy angle should be less than 90 degrees!\r\nEnter proper maximum dilatancy "
                       "angle."),
         ppPsiMax);
  return result;
}

}  // namespace qvx
