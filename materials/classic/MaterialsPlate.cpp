// The plate sets: plates of 2D models, and plates, walls and floors of 3D models.
#include <cmath>

#include "core/MathHelpers.h"
#include "core/Translate.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"

namespace qvx {

namespace materials_plate {

// A section factor within this of 0 counts as none.
constexpr double kSectionTolerance = 1e-10;
// The text of an M-K diagram when none is given.
const std::string& defaultMKText() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const std::string text(ParameterInfoArray[ppElastoplasticMK].UserDescription);
  return text;
}

// The unlimited strengths, compared as the family compares values without tolerance.
bool isUnlimited(double ANp, double AMp) {
  // Both strengths have to match. A plate with an unlimited axial force but a limited moment
  // counts as limited, and DoUpdateParameters of the 2D plate then makes it elastoplastic.
  return MatSameValue(ANp, kUnlimitedAxialForce) && MatSameValue(AMp, kUnlimitedMoment);
}

using H = TQvxIntrinsicPropertyDeclarationListHelper;

// "IsEndBearing": the plate's prevent-punching flag under another name.
template <class TPlate>
void addEndBearing(TQvxIntrinsicPropertyDeclarationList* AList) {
  // The flag has no storage of its own: reading and writing pass through to PreventPunching, so
  // the two names cannot drift apart. TPlate is the class the owner is cast to.
  H::AddDerivedBoolean(
      AList, "IsEndBearing", TQvxIntrinsicPropertyConfig{ipkNotPublished},
      [](TIPBoolean* AProperty) {
        // An owner that is not a TPlate reads as false here, and a write to it is ignored below.
        auto* plate = dynamic_cast<TPlate*>(AProperty->Owner());
        return plate && plate->PreventPunching();
      },
      [](TIPBoolean* AProperty, bool AValue) {
        if (auto* plate = dynamic_cast<TPlate*>(AProperty->Owner())) plate->SetPreventPunching(AValue);
      },
      "IsEndBearing");
}

}  // namespace materials_plate

using namespace materials_plate;

// ---------------------------------------------------------------------------
// TMatPlate2D

void TMatNonSoil::AddPlateDeclarations(TQvxIntrinsicPropertyDeclarationList* AList) {
  // Shared by the 2D and the 3D plate, which each add their own kinds afterwards.
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddElasticityDeclaration(AList);
  AddDeclaration(AList, ppIsIsotropic, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(AList, ppPreventPunching, &TIPBoolean::StaticClassType(), advanced);
}

namespace {

// One row of the tables that ConstructCreate walks. Index is the position in the legacy array, or
// kDerivedIndexInArray for a value without one. Editable and Visible are starting states:
// DoUpdateParameters changes many of them later.
struct TPlateParameterRow {
  TMatPropKind Kind;
  std::int32_t Index;
  bool Editable;
  bool Visible;
};

// The legacy file keeps ten values per 2D plate: G, ν, d, w, Mp, Np, Rayleigh α
// and β, EA2, Np2 (positions 0 to 9); EA and EI are derived.
constexpr TPlateParameterRow kPlate2DParameters[] = {
    {ppEAy, kDerivedIndexInArray, true, true},
    {ppEA2, 8, false, true},
    {ppEI, kDerivedIndexInArray, true, true},
    {ppNu, 1, true, true},
    {ppD, 2, false, true},
    {ppW2d, 3, true, true},
    {ppMp, 4, true, false},
    {ppNp, 5, true, false},
    {ppNp2, 9, false, false},
    {ppRayleighAlpha, 6, true, true},
    {ppRayleighBeta, 7, true, true},
    {ppGRef, 0, false, false},
};

}  // namespace

// Adds to the inherited list the shared plate kinds, then the M-K text and table that the 3D plate
// does not have, then the alias for prevent-punching.
TQvxIntrinsicPropertyDeclarationList* TMatPlate2D::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddPlateDeclarations(list);
  AddDeclaration(list, ppElastoplasticMK, &TIPText::StaticClassType(), advanced);
  AddDeclaration(list, ppElastoplasticMKTable, &TIPElastoplasticMKTable::StaticClassType(), advanced);
  addEndBearing<TMatPlate2D>(list);
  return list;
}

// Registers the rows of kPlate2DParameters; value, setValue and the other helpers address these
// parameters by kind afterwards.
void TMatPlate2D::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Plate";
  for (const TPlateParameterRow& row : kPlate2DParameters) addParameter(row.Kind, row.Index, row.Editable, row.Visible);
}

// DoUpdateParameters tests the result for null before it asks the table for an EI.
TIPElastoplasticMKTable* TMatPlate2D::MKTable() { return propertyOf<TIPElastoplasticMKTable>(ppElastoplasticMKTable); }

// A new plate is elastic with unlimited strengths. The two belong together: DoUpdateParameters
// reads the type back from the strengths on ppInitialize, so limited values here would turn the
// plate elastoplastic.
void TMatPlate2D::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  initialValue(ppNp, kUnlimitedAxialForce);
  initialValue(ppMp, kUnlimitedMoment);
  SetElasticityType(esElastic);
  OfferElasticityValues({esElastic, esElastoPlastic, esElastoPlasticMK});
  setTextToCaption(ppElastoplasticMK, ppElastoplasticMK, false);
  setTableRows(ppElastoplasticMKTable, {0.0, 0.0, 1.0, 1000.0});
}

// Keeps EA, EI, the thickness d and the shear modulus G consistent: one pair drives and the other
// follows, depending on T. With nu 0, G 5 and d 2, the first branch gives EA 20 and EI 6.67.
// Started from those, the second branch gives d = sqrt(12 * 6.67 / 20) = 2 and G = 20 / (2 * 2) =
// 5 again.
void TMatPlate2D::updateStiffness(TMatPropKind T, bool AMK) {
  const double nu = value(ppNu);
  if (T == ppInitialize || T == ppGRef || T == ppD) {
    // Thickness and shear modulus drive.
    setEditable(ppD, false);
    // Young's modulus of an isotropic elastic material, E = 2(1 + nu)G. EA is then E * d and EI is
    // E * d^3 / 12 per unit of width.
    const double k = 2.0 * (1.0 + nu) * value(ppGRef);
    const double d = value(ppD);
    setValue(ppEAy, k * d);
    // Repeated here because the caller copied EA into EA2 before this new EA was known.
    if (IsIsotropic()) setValue(ppEA2, value(ppEAy));
    // With an M-K diagram EI comes from the table, which the caller has already stored, so it must
    // not be replaced.
    if (!AMK) setValue(ppEI, k * d * d * d / 12.0);
    return;
  }
  // EA or EI drive: the equivalent thickness and shear modulus follow. A
  // negative EI over a positive EA has no real thickness: it counts as none.
  const double ea = value(ppEAy);
  // Leaves before EA is used as a divisor below. Without axial stiffness neither a thickness nor a
  // shear modulus can be derived.
  if (IsNotPositive(ea)) {
    setValue(ppD, 0.0);
    setValue(ppGRef, 0.0);
    return;
  }
  // From EI / EA = d^2 / 12. The test for a ratio above 0 keeps the root away from negative
  // numbers and also turns an undefined ratio into a thickness of 0.
  const double ratio = 12.0 * value(ppEI) / ea;
  const double d = ratio > 0.0 ? std::sqrt(ratio) : 0.0;
  setValue(ppD, d);
  if (IsNotPositive(d)) {
    setValue(ppGRef, 0.0);
    return;
  }
  // A ratio nu of -1 makes the divisor 0; G is then stored as 0 instead of an infinite value.
  const double divisor = 2.0 * (1.0 + nu) * d;
  setValue(ppGRef, divisor == 0.0 ? 0.0 : ea / divisor);
}

// The order matters: on ppInitialize the flags are derived from the stored values, then isotropy
// copies the first direction to the second, then EI is taken from the diagram, then the
// stiffnesses are balanced, and last the material type decides which strengths are shown.
void TMatPlate2D::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  if (T == ppInitialize) {
    // EA has no position in the legacy array, so it is rebuilt from G and d before it can be
    // compared with the stored EA2.
    setValue(ppEAy, 2.0 * (1.0 + value(ppNu)) * value(ppGRef) * value(ppD));
    // Zero for both second-direction values means that none were given. They take the first
    // direction's values, and the comparison below then finds an isotropic plate.
    if (value(ppNp2) == 0.0 && value(ppEA2) == 0.0) {
      setValue(ppNp2, value(ppNp));
      setValue(ppEA2, value(ppEAy));
    }
    // Both pairs have to agree. A flag set wrongly to true would let the isotropic branch below
    // overwrite the second direction with the first.
    SetIsIsotropic(IsClose(value(ppNp), value(ppNp2), kIsotropyTolerance) &&
                   IsClose(value(ppEAy), value(ppEA2), kIsotropyTolerance));
  }
  const bool isotropic = IsIsotropic();
  if (isotropic) {
    setValue(ppNp2, value(ppNp));
    setValue(ppEA2, value(ppEAy));
    setEditable(ppNu, true);
  } else {
    // An anisotropic plate has no Poisson's ratio: it is forced to 0 and locked, which also
    // changes the factor 2(1 + nu) in updateStiffness to 2.
    setValue(ppNu, 0.0);
    setEditable(ppNu, false);
  }
  setEditable(ppEA2, !isotropic);
  setEditable(ppNp2, !isotropic);

  const bool mk = ElasticityType() == esElastoPlasticMK;
  setEditable(ppEI, !mk);
  // The diagram's EI has to be in place before updateStiffness runs, because d and G may be
  // derived from it there.
  if (mk)
    if (TIPElastoplasticMKTable* table = MKTable(); table && GetParameter(ppEI))
      storeSilently(ppEI, table->CalculateEIValue(GetParameter(ppEI)->Value()->GetValueInStandardUnits()));

  updateStiffness(T, mk);

  // Limited strengths make the plate elastoplastic and two unlimited ones make it elastic, but
  // only when the strengths are loaded or edited. A user who has just chosen elastoplastic
  // therefore keeps that choice while the strengths are still unlimited.
  if ((T == ppInitialize || T == ppMp || T == ppNp) && !mk)
    SetElasticityType(isUnlimited(value(ppNp), value(ppMp)) ? esElastic : esElastoPlastic);

  // Read only now, since the step above may have changed the type.
  const bool ep = ElasticityType() == esElastoPlastic;
  setVisible(ppMp, ep);
  if (!ep) setValue(ppMp, kUnlimitedMoment);
  setVisible(ppNp, ep);
  setVisible(ppNp2, ep);
  // A plate that is not elastoplastic holds unlimited strengths, so the next ppInitialize derives
  // elastic again instead of finding old limits behind hidden fields.
  if (!ep) {
    setValue(ppNp, kUnlimitedAxialForce);
    setValue(ppNp2, value(ppNp));
  }

  // The diagram's text and table are published and writable for the M-K type alone.
  setPublished(ppElastoplasticMK, mk);
  setReadOnly(ppElastoplasticMK, !mk);
  setPublished(ppElastoplasticMKTable, mk);
  setReadOnly(ppElastoplasticMKTable, !mk);
  if (T == ppElastoplasticMK) setTextToCaption(ppElastoplasticMK, ppElastoplasticMK, true);

  setVisible(ppRayleighAlpha, true);
  setVisible(ppRayleighBeta, true);
}

// A condition that is true reports its message for the given kind. The result starts from the
// inherited answer.
bool TMatPlate2D::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppEAy)), ppEAy, "Normal stiffness is zero!", "Enter proper EA value.");
  check(IsNotPositive(value(ppEI)), ppEI, "Flexural rigidity is zero or negative!", "Enter proper EI value.");
  // Plates that are not elastoplastic hold kUnlimitedMoment here, set by DoUpdateParameters.
  check(IsNotPositive(value(ppMp)), ppMp, "Strength is zero or negative!", "Enter proper maximum moment.");
  // The diagram is checked whatever the material type.
  check.Table(true, MKTable(), ppElastoplasticMK, "M-K table contains invalid values!");
  return result;
}

// ---------------------------------------------------------------------------
// TMatPlate3D

namespace {

// A 3D plate has no array of stored values: every position is -1.
constexpr TPlateParameterRow kPlate3DParameters[] = {
    {ppD, kDerivedIndexInArray, true, true},
    {ppW3d, kDerivedIndexInArray, true, true},
    {ppExx, kDerivedIndexInArray, true, true},
    {ppEyy, kDerivedIndexInArray, true, true},
    {ppNuxx, kDerivedIndexInArray, true, true},
    {ppGxx, kDerivedIndexInArray, true, true},
    {ppGyy, kDerivedIndexInArray, true, true},
    {ppGxy, kDerivedIndexInArray, true, true},
    {ppSigy11, kDerivedIndexInArray, true, true},
    {ppSigy22, kDerivedIndexInArray, true, true},
    {ppW11, kDerivedIndexInArray, true, true},
    {ppW22, kDerivedIndexInArray, true, true},
    {ppRayleighAlpha, kDerivedIndexInArray, true, true},
    {ppRayleighBeta, kDerivedIndexInArray, true, true},
    {ppMp11eq, kDerivedIndexInArray, false, true},
    {ppMp22eq, kDerivedIndexInArray, false, true},
    {ppNp1eq, kDerivedIndexInArray, false, true},
    {ppNp2eq, kDerivedIndexInArray, false, true},
    {ppAxialStiffness1, kDerivedIndexInArray, false, true},
    {ppAxialStiffness2, kDerivedIndexInArray, false, true},
    {ppFlexuralRigidity1, kDerivedIndexInArray, false, true},
    {ppFlexuralRigidity2, kDerivedIndexInArray, false, true},
};

// The values derived for display of an elastoplastic plate.
constexpr TMatPropKind kPlate3DEquivalentKinds[] = {ppNp1eq,
                                                    ppNp2eq,
                                                    ppMp11eq,
                                                    ppMp22eq,
                                                    ppAxialStiffness1,
                                                    ppAxialStiffness2,
                                                    ppFlexuralRigidity1,
                                                    ppFlexuralRigidity2};

}  // namespace

// Adds the three components of the normal and two derived switches to the shared plate kinds.
TQvxIntrinsicPropertyDeclarationList* TMatPlate3D::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddPlateDeclarations(list);
  AddDeclaration(list, ppNormalX, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalY, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalZ, &TIPDouble::StaticClassType(), advanced);
  addEndBearing<TMatPlate3D>(list);
  // Another view of the elasticity type, without storage. Writing false selects elastoplastic, the
  // one other type that InitializeMaterialProps offers for a 3D plate.
  H::AddDerivedBoolean(
      list, "IsLinear", TQvxIntrinsicPropertyConfig{ipkNotPublished},
      [](TIPBoolean* AProperty) {
        auto* plate = dynamic_cast<TMatPlate3D*>(AProperty->Owner());
        return plate && plate->ElasticityType() == esElastic;
      },
      [](TIPBoolean* AProperty, bool AValue) {
        if (auto* plate = dynamic_cast<TMatPlate3D*>(AProperty->Owner()))
          plate->SetElasticityType(AValue ? esElastic : esElastoPlastic);
      },
      "IsLinear");
  return list;
}

void TMatPlate3D::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Plate";
  for (const TPlateParameterRow& row : kPlate3DParameters) addParameter(row.Kind, row.Index, row.Editable, row.Visible);
}

// Starts anisotropic; the first ppInitialize cycle replaces the flag by what the stored moduli
// show.
void TMatPlate3D::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic});
  SetIsIsoTropic(false);
  SetPreventPunching(false);
}

// Direction 1 leads: for an isotropic plate E and G are reconciled first and then copied to the
// other directions, and the derived section values are computed last from the final numbers.
void TMatPlate3D::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  // The modulus an isotropic plate of shear modulus G12 has.
  const double isotropicDivisor = 2.0 * value(ppNuxx) + 2.0;
  // E = 2(1 + nu)G. With nu 0.25 and G 4 the divisor is 2.5 and E is 10; going back, 10 / 2.5
  // gives G 4.
  const double eg = value(ppGxx) * isotropicDivisor;
  // Equal moduli are not enough: E also has to fit G and nu. Otherwise the next edit of E or nu
  // would replace a G that was stored independently.
  if (T == ppInitialize)
    SetIsIsoTropic(IsClose(value(ppExx), value(ppEyy), kIsotropyTolerance) &&
                   IsClose(value(ppGxx), value(ppGyy), kIsotropyTolerance) &&
                   IsClose(value(ppGxx), value(ppGxy), kIsotropyTolerance) &&
                   IsClose(value(ppExx), eg, kIsotropyTolerance));
  const bool isotropic = IsIsoTropic();
  // An edited G sets E, while an edited E, an edited nu or switching isotropy on sets G. The
  // copies come after both, so the second direction's own values are lost as soon as the plate is
  // isotropic.
  if (isotropic) {
    if (T == ppGxx) setValue(ppExx, eg);
    // A ratio of -1 (outside the kind's limits) would leave no shear modulus: 0, never infinite.
    if (T == ppExx || T == ppNuxx || T == ppIsIsotropic)
      setValue(ppGxx, isotropicDivisor == 0.0 ? 0.0 : value(ppExx) / isotropicDivisor);
    setValue(ppEyy, value(ppExx));
    setValue(ppGyy, value(ppGxx));
    setValue(ppGxy, value(ppGxx));
    setValue(ppSigy22, value(ppSigy11));
    setValue(ppW22, value(ppW11));
  }
  setEditable(ppEyy, !isotropic);
  for (TMatPropKind kind : {ppGyy, ppGxy}) {
    setVisible(kind, true);
    setEditable(kind, !isotropic);
  }
  const bool ep = ElasticityType() == esElastoPlastic;
  for (TMatPropKind kind : {ppSigy11, ppW11}) {
    setVisible(kind, ep);
    setEditable(kind, ep);
  }
  for (TMatPropKind kind : {ppSigy22, ppW22}) {
    setVisible(kind, ep);
    setEditable(kind, !isotropic);
  }

  // Equivalent strengths of a plate of thickness d, from Mp = W * yield stress, c = sqrt(3) / 6 *
  // d^2 and Np = d * Mp / c. With d 0.5 and Mp 10, c is 0.0722, the stress 138.6 and Np 69.3.
  const double d = value(ppD);
  const double mp11 = value(ppW11) * value(ppSigy11);
  const double mp22 = value(ppW22) * value(ppSigy22);
  const double c = std::sqrt(3.0) / 6.0 * d * d;
  // Keeps a plate without thickness from dividing by 0. The tolerance is reached at a d of about
  // 1.9e-5, below which the equivalent forces are 0.
  const bool hasSection = !MatSameValue(c, 0.0, kSectionTolerance);
  const double f1 = hasSection ? mp11 / c : 0.0;
  const double f2 = hasSection ? mp22 / c : 0.0;
  setValue(ppNp1eq, d * f1);
  setValue(ppNp2eq, d * f2);
  setValue(ppMp11eq, mp11);
  setValue(ppMp22eq, mp22);
  setValue(ppAxialStiffness1, value(ppExx) * d);
  setValue(ppAxialStiffness2, value(ppEyy) * d);
  setValue(ppFlexuralRigidity1, value(ppExx) * d * d * d / 12.0);
  setValue(ppFlexuralRigidity2, value(ppEyy) * d * d * d / 12.0);
  // Computed for elastic plates too, but shown for elastoplastic ones only and never open to
  // editing.
  for (TMatPropKind kind : kPlate3DEquivalentKinds) {
    setVisible(kind, ep);
    setEditable(kind, false);
  }
}

bool TMatPlate3D::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  const double e1 = value(ppExx);
  const double e2 = value(ppEyy);
  check(IsNotPositive(value(ppD)), ppD, "Thickness is zero!", "Enter proper Thickness value.");
  check(IsNotPositive(e1), ppExx, "E1 is zero!", "Enter proper E1 value.");
  check(IsNotPositive(e2), ppEyy, "E2 is zero!", "Enter proper E2 value.");
  check(IsNotPositive(value(ppGxx)), ppGxx, "G12 is zero!", "Enter proper G12 value.");
  check(IsNotPositive(value(ppGyy)), ppGyy, "G13 is zero!", "Enter proper G13 value.");
  check(IsNotPositive(value(ppGxy)), ppGxy, "G23 is zero!", "Enter proper G23 value.");
  // Only where the ratio is defined: a zero or negative modulus is reported above.
  const bool poissonTooLarge = !IsIsoTropic() && e1 > 0.0 && e2 > 0.0 && value(ppNuxx) > std::sqrt(e1 / e2);
  // With E1 1 and E2 4 the limit is sqrt(1 / 4) = 0.5, so a ratio of 0.6 is reported.
  check(poissonTooLarge, ppExx, "nu^2 > E1 / E2!", "Enter proper E1, E2 or nu value");
  // The call stands left of &&, so the yield checks run and report even when an earlier check has
  // failed.
  if (ElasticityType() == esElastoPlastic)
    result = ValidateYieldParameters(AValidateEventFunc, AContinueValidating) && result;
  return result;
}

// The second direction is checked for anisotropic plates alone, since an isotropic one holds
// copies of the first direction and would report the same problem twice.
bool TMatPlate3D::ValidateYieldParameters(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = true;
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  const bool isotropic = IsIsoTropic();
  check(IsNotPositive(value(ppSigy11)), ppSigy11, "Yield stress σy,11 is zero", "Enter proper value for yield stress.");
  check(IsNotPositive(value(ppW11)), ppW11, "W11 is zero", "Enter proper value for W11.");
  check(!isotropic && IsNotPositive(value(ppSigy22)), ppSigy22, "Yield stress σy,22 is zero",
        "Enter proper value for yield stress.");
  check(!isotropic && IsNotPositive(value(ppW22)), ppW22, "W22 is zero", "Enter proper value for W22.");
  return result;
}

// ---------------------------------------------------------------------------
// TMatPlate3DWithXYLists, TMatWall, TMatFloor

TQvxIntrinsicPropertyDeclarationList* TMatPlate3DWithXYLists::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  // The same array of kinds drives the declarations, the initial values and the publishing of
  // these lists.
  for (TMatPropKind kind : kPlate3DXYListKinds)
    AddDeclaration(list, kind, &TIPXYList::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkAdvanced});
  return list;
}

void TMatPlate3DWithXYLists::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // Each list a straight line through the origin, (-0.01, -v), (0, 0), (0.01, v),
  // from the stiffness the set has when it is made.
  constexpr double kStrain = 0.01;
  const double d = value(ppD);
  const double d3 = d * d * d / 12.0;
  // The order has to follow kPlate3DXYListKinds, because the loop pairs both arrays by index. A
  // kind added there needs its slope here. The first five are a modulus times d, the last three a
  // modulus times d^3 / 12.
  const double slopes[] = {value(ppExx) * d, value(ppEyy) * d,  value(ppGxy) * d,  value(ppGxx) * d,
                           value(ppGyy) * d, value(ppExx) * d3, value(ppEyy) * d3, value(ppGxy) * d3};
  for (std::size_t i = 0; i < std::size(kPlate3DXYListKinds); ++i)
    if (auto* list = propertyOf<TIPXYList>(kPlate3DXYListKinds[i])) {
      // A slope of 1e6 gives v = 10000 and the points (-0.01, -10000), (0, 0) and (0.01, 10000).
      const double v = slopes[i] * kStrain;
      list->SetValues({-kStrain, -v, 0.0, 0.0, kStrain, v});
    }
}

// Each update cycle withdraws the lists from publication, whatever triggered it.
void TMatPlate3DWithXYLists::DoUpdateParameters(TMatPropKind ATriggeringParameter) {
  inherited::DoUpdateParameters(ATriggeringParameter);
  for (TMatPropKind kind : kPlate3DXYListKinds) setPublished(kind, false);
}

void TMatWall::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // Set after the inherited call, which would otherwise overwrite it with "Plate". The floor does
  // the same.
  FNameOfMaterial = "Wall";
}

void TMatWall::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // A wall starts with its direction along y, a floor with its direction along x.
  setDirection(0.0, 1.0, 0.0);
}

void TMatFloor::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Floor";
}

void TMatFloor::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  setDirection(1.0, 0.0, 0.0);
}

}  // namespace qvx
