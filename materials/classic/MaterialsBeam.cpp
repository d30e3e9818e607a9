// The sets of beams, embedded beams and embedded beam rows.
#include <cmath>
#include <numbers>

#include "core/Translate.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace materials_beam {

// Rows are written by position as kind, editable, visible, the order in which addParameter takes
// the two flags. Both are bool, so swapping the members would swap the flags of each row without a
// compile error.
struct TBeamRow {
  TMatPropKind Kind;
  bool Editable;
  bool Visible;
};

// A cross-section area within this of 0 counts as none when a tube is rebuilt.
constexpr double kTubeAreaTolerance = 1e-15;
// About 0.2887. UpdateStrengthParameters multiplies it by an equivalent area and an equivalent
// height: area 6 and height 2 give a section modulus of 3.464.
constexpr double kSqrt3Over6 = 1.7320508075688772 / 6.0;

// √(12 I / A): the height of the rectangle of that area and inertia; 0 without one.
double equivalentHeight(double AInertia, double AArea) {
  // Written as a negated comparison so that a NaN area is turned away together with zero and
  // negative ones. A rectangle 2 wide and 3 high has A = 6 and I = 4.5, and √(12 × 4.5 / 6) gives
  // back its height 3.
  if (!(AArea > 0.0)) return 0.0;
  const double ratio = 12.0 * AInertia / AArea;
  return ratio > 0.0 ? std::sqrt(ratio) : 0.0;
}

using H = TQvxIntrinsicPropertyDeclarationListHelper;

template <class E>
std::vector<std::string> captionsOf() {
  return EnumerationCaptions<E>();
}

}  // namespace materials_beam

using namespace materials_beam;

// ---------------------------------------------------------------------------
// TMatBeamWithPredefinedTypes

TQvxIntrinsicPropertyDeclarationList* TMatBeamWithPredefinedTypes::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddElasticityDeclaration(list);
  // A beam row has no critical direction.
  if (!Self.InheritsFrom(&TMatEmbeddedPile2D::StaticClassType()))
    AddDeclaration(list, ppCriticalDirection, &TIPEnumerationTyped<TCriticalDirection>::StaticClassType(),
                   captionsOf<TCriticalDirection>(), advanced);
  AddDeclaration(list, ppBeamType, &TIPEnumerationTyped<TBeamType>::StaticClassType(), captionsOf<TBeamType>(),
                 advanced);
  AddDeclaration(list, ppPredefinedBeamType, &TIPEnumerationTyped<TPredefinedBeamType>::StaticClassType(),
                 captionsOf<TPredefinedBeamType>(), advanced);
  return list;
}

void TMatBeamWithPredefinedTypes::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  // These flags hold only until the first update: DoUpdateParameters sets all four again from the
  // beam type and the shape.
  const TBeamRow dimensions[] = {
      {ppHeight, false, false}, {ppWidth, true, true}, {ppDiameter, true, true}, {ppThickness, false, false}};
  for (const TBeamRow& row : dimensions) addParameter(row.Kind, kDerivedIndexInArray, row.Editable, row.Visible);
  AddStrengthParameters();
}

// The first group is input, the yield stress and the two section moduli. The second group is
// output that UpdateStrengthParameters calculates, so it is added as not editable.
// TMatEmbeddedPile2D defines its own version with other parameters.
void TMatBeamWithPredefinedTypes::AddStrengthParameters() {
  for (TMatPropKind kind : {ppSigy, ppW2, ppW3}) addParameter(kind, kDerivedIndexInArray, true, true);
  for (TMatPropKind kind : {ppMp2eq, ppMp3eq, ppNpeq, ppW2eq, ppW3eq, ppH2eq, ppH3eq, ppAeq, ppSigyeq})
    addParameter(kind, kDerivedIndexInArray, false, true);
}

void TMatBeamWithPredefinedTypes::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  OfferElasticityValues({esElastic, esElastoPlastic});
}

TBeamType TMatBeamWithPredefinedTypes::BeamType() { return enumValue<TBeamType>(ppBeamType); }
void TMatBeamWithPredefinedTypes::SetBeamType(TBeamType AValue) { setEnumValue(ppBeamType, AValue); }
TPredefinedBeamType TMatBeamWithPredefinedTypes::PredefinedBeamType() {
  return enumValue<TPredefinedBeamType>(ppPredefinedBeamType);
}
void TMatBeamWithPredefinedTypes::SetPredefinedBeamType(TPredefinedBeamType AValue) {
  setEnumValue(ppPredefinedBeamType, AValue);
}
TCriticalDirection TMatBeamWithPredefinedTypes::CriticalDirection() {
  return enumValue<TCriticalDirection>(ppCriticalDirection);
}
void TMatBeamWithPredefinedTypes::SetCriticalDirection(TCriticalDirection AValue) {
  setEnumValue(ppCriticalDirection, AValue);
}

void TMatBeamWithPredefinedTypes::OfferPredefinedShapes(const std::vector<TPredefinedBeamType>& AShapes) {
  auto* choice = propertyOf<TIPEnumerationTyped<TPredefinedBeamType>>(ppPredefinedBeamType);
  if (!choice) return;
  std::vector<std::int32_t> ordinals;
  for (TPredefinedBeamType shape : AShapes) ordinals.push_back(static_cast<std::int32_t>(shape));
  // The whole new choice is made in one call inside a choices snapshot. A material without the
  // shape property has been left alone above.
  WithChoicesSnapshot(*this, [&] { choice->EnableValuesExclusively(ordinals); });
}

// Shows just the dimensions that the current shape needs: a diameter for circular shapes with a
// thickness added for the tube, a width for square and rectangular ones with a height added for
// the rectangle. A user-defined beam shows none of them. The result depends on beam type and
// shape, not on T, so it can be repeated after any change.
void TMatBeamWithPredefinedTypes::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  const bool predefined = BeamType() == ptPredefined;
  const TPredefinedBeamType shape = PredefinedBeamType();
  const auto state = [&](TMatPropKind AKind, bool AShown) {
    setVisible(AKind, AShown);
    setEditable(AKind, AShown);
  };
  setPublished(ppPredefinedBeamType, predefined);
  setReadOnly(ppPredefinedBeamType, !predefined);
  state(ppDiameter, predefined && (shape == pptMassiveCircularBeam || shape == pptCircularTube));
  state(ppHeight, predefined && shape == pptMassiveRectangularBeam);
  state(ppWidth, predefined && (shape == pptMassiveSquareBeam || shape == pptMassiveRectangularBeam));
  state(ppThickness, predefined && shape == pptCircularTube);
}

// Turns the dimensions of a predefined shape into area, moments of inertia and section moduli. A
// user-defined beam skips this and keeps the values entered for it. The strength parameters are
// brought up to date in both cases, and last, because they are calculated from the values stored
// here.
void TMatBeamWithPredefinedTypes::UpdatePredefinedGeometry() {
  if (BeamType() == ptPredefined) {
    double a = 0.0, iyy = 0.0, izz = 0.0, w2 = 0.0, w3 = 0.0;
    const TPredefinedBeamType shape = PredefinedBeamType();
    switch (shape) {
      case pptMassiveCircularBeam: {
        const double d = value(ppDiameter);
        a = std::numbers::pi * d * d / 4.0;
        iyy = izz = std::numbers::pi * d * d * d * d * 0.015625;
        w2 = w3 = std::numbers::pi * d * d * d * 0.03125;
        break;
      }
      case pptCircularTube: {
        const double d = value(ppDiameter);
        // The wall is taken off on both sides. Diameter 2 with thickness 0.5 leaves an inner
        // diameter of 1, which gives A = 0.75 π and I = 15 π / 64.
        const double di = d - 2.0 * value(ppThickness);
        const double d4 = d * d * d * d - di * di * di * di;
        a = std::numbers::pi * (d * d - di * di) / 4.0;
        iyy = izz = std::numbers::pi * d4 * 0.015625;
        // The modulus is the inertia divided by half the outer diameter, so a diameter of 0 has to
        // be kept out of the division.
        w2 = w3 = d > 0.0 ? std::numbers::pi * d4 * 0.03125 / d : 0.0;
        break;
      }
      case pptMassiveSquareBeam: {
        const double w = value(ppWidth);
        a = w * w;
        iyy = izz = w * w * w * w / 12.0;
        w2 = w3 = w * w * w / 6.0;
        break;
      }
      case pptMassiveRectangularBeam: {
        const double w = value(ppWidth);
        const double h = value(ppHeight);
        a = w * h;
        iyy = w * h * h * h / 12.0;
        izz = h * w * w * w / 12.0;
        // W2 pairs with Izz and W3 with Iyy, each being the inertia divided by half the side it is
        // cubed in. A width of 2 and a height of 3 give A = 6, Iyy = 4.5, Izz = 2, W2 = 2 and W3 =
        // 3.
        w2 = h * w * w / 6.0;
        w3 = w * h * h / 6.0;
        break;
      }
      // A shape added to the enumeration needs a case here, in ValidateGeometry and in the
      // visibility rules of DoUpdateParameters; without one, the update throws as soon as the
      // shape is selected.
      default: throw Exception(Format("Unknown predefined beam type: %d", {static_cast<std::int32_t>(shape)}));
    }
    setValue(ppA, a);
    setValue(ppIyy, iyy);
    setValue(ppIzz, izz);
    setValue(ppW2, w2);
    setValue(ppW3, w3);
  }
  UpdateStrengthParameters();
}

// Shows the plastic inputs for an elastoplastic beam and derives the equivalent rectangular
// section from them. Of W2 and W3 only the one of the critical direction is shown, and it can be
// edited only for a user-defined beam, since UpdatePredefinedGeometry writes both for a predefined
// shape.
void TMatBeamWithPredefinedTypes::UpdateStrengthParameters() {
  const bool ep = ElasticityType() == esElastoPlastic;
  const TCriticalDirection direction = CriticalDirection();
  const bool userDefined = BeamType() == ptUserDefined;
  setVisible(ppSigy, ep);
  setEditable(ppSigy, ep);
  setPublished(ppCriticalDirection, ep);
  setReadOnly(ppCriticalDirection, !ep);
  setVisible(ppW2, ep && direction == cdLocalDirection2);
  setEditable(ppW2, ep && direction == cdLocalDirection2 && userDefined);
  setVisible(ppW3, ep && direction == cdLocalDirection3);
  setEditable(ppW3, ep && direction == cdLocalDirection3 && userDefined);

  const double area = value(ppA);
  // The section is replaced by a rectangle with the same ratios of inertia to area. Width 2 and
  // height 3 give h2 = 3, h3 = 2 and an equivalent area of 6, so a solid rectangle maps to itself.
  const double h2 = equivalentHeight(value(ppIyy), area);
  const double h3 = equivalentHeight(value(ppIzz), area);
  const double aeq = h2 * h3;
  const double w2eq = kSqrt3Over6 * aeq * h3;
  const double w3eq = kSqrt3Over6 * aeq * h2;
  // The equivalent stress is chosen so that the equivalent modulus times this stress equals the
  // real modulus times the yield stress in the critical direction. With W2 = 2, Sigy = 300 and
  // w2eq = 3.464 it is 173.2, and Mp2eq comes out as 600 again. It stays 0 when the equivalent
  // modulus is 0, for instance without an area.
  double sigmaEq = 0.0;
  if (direction == cdLocalDirection2 && w2eq > 0.0) sigmaEq = value(ppW2) * value(ppSigy) / w2eq;
  if (direction == cdLocalDirection3 && w3eq > 0.0) sigmaEq = value(ppW3) * value(ppSigy) / w3eq;
  const std::pair<TMatPropKind, double> equivalents[] = {{ppH2eq, h2},
                                                         {ppH3eq, h3},
                                                         {ppAeq, aeq},
                                                         {ppSigyeq, sigmaEq},
                                                         {ppW2eq, w2eq},
                                                         {ppW3eq, w3eq},
                                                         {ppMp2eq, w2eq * sigmaEq},
                                                         {ppMp3eq, w3eq * sigmaEq},
                                                         {ppNpeq, aeq * sigmaEq}};
  // The values are stored for an elastic beam too and merely hidden, so they are in place when the
  // beam is switched to elastoplastic.
  for (const auto& [kind, equivalent] : equivalents) {
    setValue(kind, equivalent);
    setVisible(kind, ep);
    setEditable(kind, false);
  }
}

bool TMatBeamWithPredefinedTypes::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(IsNotPositive(value(ppE)), ppE, "E is zero!", "Enter proper E value.");
  // The call stands to the left of && on purpose: with result first, an earlier failure would skip
  // the geometry checks and their messages would not be given. The strength checks below are
  // combined in the same way.
  result = ValidateGeometry(AValidateEventFunc, AContinueValidating) && result;
  if (ElasticityType() == esElastoPlastic)
    result = ValidateStrengthParameters(AValidateEventFunc, AContinueValidating) && result;
  return result;
}

bool TMatBeamWithPredefinedTypes::ValidateGeometry(const TValidateEventFunc& AValidateEventFunc,
                                                   bool& AContinueValidating) {
  bool result = true;
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  // A user-defined beam is judged by its entered section values. A predefined one is judged by its
  // dimensions, because its section values cannot be edited and are calculated from them.
  if (BeamType() == ptUserDefined) {
    check(IsNotPositive(value(ppA)), ppA, "A is zero", "Enter proper value for A.");
    check(IsNotPositive(value(ppIyy)), ppIyy, "I2 is zero", "Enter proper value for I2.");
    check(IsNotPositive(value(ppIzz)), ppIzz, "I3 is zero", "Enter proper value for I3.");
    return result;
  }
  const TPredefinedBeamType shape = PredefinedBeamType();
  // The zero area is reported against a dimension the user can change: the diameter for circular
  // shapes, the width for a square, and for a rectangle the width if that is not positive,
  // otherwise the height.
  TMatPropKind blamed = ppDiameter;
  switch (shape) {
    case pptMassiveCircularBeam: break;
    case pptCircularTube:
      // A wall of half the diameter leaves no hole, so a tube of diameter 1 must stay below a
      // thickness of 0.5.
      check(value(ppThickness) >= value(ppDiameter) / 2.0, ppThickness, "Thickness is too large!",
            "Enter proper thickness value or make the beam diameter larger.");
      break;
    case pptMassiveSquareBeam: blamed = ppWidth; break;
    case pptMassiveRectangularBeam: blamed = IsNotPositive(value(ppWidth)) ? ppWidth : ppHeight; break;
    default: throw Exception(Format("Unexpected predefined beam type: %d", {static_cast<std::int32_t>(shape)}));
  }
  check(IsNotPositive(value(ppA)), blamed, "The beam has zero surface area.", "Enter proper beam dimensions.");
  return result;
}

bool TMatBeamWithPredefinedTypes::ValidateStrengthParameters(const TValidateEventFunc& AValidateEventFunc,
                                                             bool& AContinueValidating) {
  bool result = true;
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  check(value(ppSigy) <= 0.0, ppSigy, "Yield stress is zero", "Enter proper value for yield stress.");
  // Only the modulus of the critical direction is checked, as the other one is hidden and does not
  // enter the equivalent stress.
  if (CriticalDirection() == cdLocalDirection2)
    check(value(ppW2) <= 0.0, ppW2, "W2 is zero", "Enter proper value for W2.");
  else check(value(ppW3) <= 0.0, ppW3, "W3 is zero", "Enter proper value for W3.");
  return result;
}

// ---------------------------------------------------------------------------
// TMatBeam

TQvxIntrinsicPropertyDeclarationList* TMatBeam::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  // A second view of the elasticity type, calculated on each read. It reads true for the elastic
  // type alone, and writing false selects the elastoplastic type. Without a beam as owner it reads
  // false and a write does nothing.
  H::AddDerivedBoolean(
      list, "IsLinear", TQvxIntrinsicPropertyConfig{ipkNotPublished},
      [](TIPBoolean* AProperty) {
        auto* beam = dynamic_cast<TMatBeam*>(AProperty->Owner());
        return beam && beam->ElasticityType() == esElastic;
      },
      [](TIPBoolean* AProperty, bool AValue) {
        if (auto* beam = dynamic_cast<TMatBeam*>(AProperty->Owner()))
          beam->SetElasticityType(AValue ? esElastic : esElastoPlastic);
      },
      "IsLinear");
  AddDeclaration(list, ppNormalX, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalY, &TIPDouble::StaticClassType(), advanced);
  AddDeclaration(list, ppNormalZ, &TIPDouble::StaticClassType(), advanced);
  return list;
}

void TMatBeam::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  FNameOfMaterial = "Beam";
  for (TMatPropKind kind : {ppA, ppW3d, ppE, ppIyy, ppIzz, ppIyz, ppNu, ppRayleighAlpha, ppRayleighBeta})
    addParameter(kind, kDerivedIndexInArray, true, true);
}

void TMatBeam::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // The choice of shapes is set before a shape is selected, and the selected rectangle is one of
  // those offered. The square is left out here, while embedded beams offer it in place of the
  // rectangle.
  OfferPredefinedShapes({pptMassiveCircularBeam, pptCircularTube, pptMassiveRectangularBeam});
  SetBeamType(ptUserDefined);
  SetPredefinedBeamType(pptMassiveRectangularBeam);
  setDirection(0.0, 1.0, 0.0);
}

void TMatBeam::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  // The geometry is updated after the inherited step. A and the moments of inertia are then open
  // for editing only in a user-defined beam, since for a predefined shape the next update would
  // overwrite what was typed.
  UpdatePredefinedGeometry();
  const bool userDefined = BeamType() == ptUserDefined;
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz}) setEditable(kind, userDefined);
  setValue(ppIyz, 0.0);
  setVisible(ppIyz, false);
  setEditable(ppIyz, userDefined);
}

// ---------------------------------------------------------------------------
// TMatEmbeddedPile

namespace {

// The size is hidden and locked because it is internal: it carries the single cross-section
// dimension from which DoUpdateParameters fills both diameter and width.
constexpr TBeamRow kEmbeddedParameters[] = {
    {ppE, true, true},
    {ppW3d, true, true},
    {ppSize, false, false},
    {ppA, true, true},
    {ppIyy, true, true},
    {ppIzz, true, true},
    {ppIyz, true, true},
    {ppTtop, true, true},
    {ppTbottom, true, true},
    {ppTmax, true, true},
    {ppFmax, true, true},
    {ppNu, false, false},
    {ppRayleighAlpha, true, true},
    {ppRayleighBeta, true, true},
};

// Shape names older files store, read as the beam names.
constexpr std::pair<const char*, const char*> kLegacyShapeNames[] = {{"Massive circular pile", "Massive circular beam"},
                                                                     {"Massive square pile", "Massive square beam"}};

void mapLegacyShapeNames(TQvxIntrinsicPropertyDeclarationList* AList, const std::string& AName) {
  // A name without an enumeration declaration in the list is passed over.
  if (auto* declaration = dynamic_cast<TIPEnumerationDeclaration*>(AList->GetDeclarationFor(AName)))
    for (const auto& [legacy, current] : kLegacyShapeNames) declaration->AddLegacyStringMapping(legacy, current);
}

}  // namespace

TQvxIntrinsicPropertyDeclarationList* TMatEmbeddedPile::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  const TQvxIntrinsicPropertyConfig hidden{ipkNotPublished};
  // The two pile properties keep no choice of their own: they read and write the beam type and the
  // predefined beam type of the owner under another name. Ordinals are passed on unchanged, which
  // works because the captions come from the same enumerations. Without such an owner they read 0.
  H::AddDerivedEnumeration(
      list, "PileType", &TIPEnumeration_DerivedExternal::StaticClassType(), hidden, captionsOf<TBeamType>(),
      [](TIPEnumeration* AProperty) {
        auto* pile = dynamic_cast<TMatEmbeddedPile*>(AProperty->Owner());
        return pile ? static_cast<std::int32_t>(pile->BeamType()) : 0;
      },
      [](TIPEnumeration* AProperty, std::int32_t AValue) {
        if (auto* pile = dynamic_cast<TMatEmbeddedPile*>(AProperty->Owner()))
          pile->SetBeamType(static_cast<TBeamType>(AValue));
      },
      "PileType");
  H::AddDerivedEnumeration(
      list, "PredefinedPileType", &TIPEnumeration_DerivedExternal::StaticClassType(), hidden,
      captionsOf<TPredefinedBeamType>(),
      [](TIPEnumeration* AProperty) {
        auto* pile = dynamic_cast<TMatEmbeddedPile*>(AProperty->Owner());
        return pile ? static_cast<std::int32_t>(pile->PredefinedBeamType()) : 0;
      },
      [](TIPEnumeration* AProperty, std::int32_t AValue) {
        if (auto* pile = dynamic_cast<TMatEmbeddedPile*>(AProperty->Owner()))
          pile->SetPredefinedBeamType(static_cast<TPredefinedBeamType>(AValue));
      },
      "PredefinedPileType");
  AddDeclaration(list, ppSkinResistance, &TIPEnumerationTyped<TSkinResistance>::StaticClassType(),
                 captionsOf<TSkinResistance>(), advanced);
  AddDeclaration(list, ppSkinResistanceMultiLinear, &TIPText::StaticClassType(), advanced);
  AddDeclaration(list, ppSkinResistanceTable, &TIPSkinResistanceTable::StaticClassType(), advanced);
  // The mappings are attached to declarations looked up by name, so both must already be in the
  // list: the first comes from the inherited call, the second was added above. Each name needs its
  // own mapping.
  mapLegacyShapeNames(list, PropertyName(ppPredefinedBeamType));
  mapLegacyShapeNames(list, "PredefinedPileType");
  return list;
}

void TMatEmbeddedPile::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  addEmbeddedParameters();
  FNameOfMaterial = MaterialClassType().GetMaterialTypeName();
}

void TMatEmbeddedPile::addEmbeddedParameters() {
  for (const TBeamRow& row : kEmbeddedParameters)
    addParameter(row.Kind, kDerivedIndexInArray, row.Editable, row.Visible);
}

TSkinResistance TMatEmbeddedPile::SkinResistanceType() { return enumValue<TSkinResistance>(ppSkinResistance); }
void TMatEmbeddedPile::SetSkinResistanceType(TSkinResistance AValue) { setEnumValue(ppSkinResistance, AValue); }

void TMatEmbeddedPile::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  // Replaces the rectangle of the plain beam by the square, as an embedded beam has one size only
  // and could not hold two different sides.
  OfferPredefinedShapes({pptMassiveCircularBeam, pptCircularTube, pptMassiveSquareBeam});
  setTableRows(ppSkinResistanceTable, {0.0, 0.0, 1.0, 1000.0});
  setTextToCaption(ppSkinResistanceMultiLinear, ppSkinResistanceTable, false);
  for (TMatPropKind kind : {ppE, ppW3d, ppSize, ppThickness, ppTtop, ppTbottom}) initialValue(kind, 0.0);
  storeSilently(ppTmax, kUnlimitedMoment);
  initialValue(ppFmax, 0.0);
  initialValue(ppNu, 0.0);
}

// Keeps the size, the shape's dimensions and the section values in step. A changed diameter or
// width goes into the size first, then the size goes to both dimensions, and then the section is
// calculated from them. At initialization the path runs backwards once, from the section to the
// size.
void TMatEmbeddedPile::DoUpdateParameters(TMatPropKind T) {
  inherited::DoUpdateParameters(T);
  // This must come before the size is copied back to the diameter and width further down;
  // otherwise the old size would overwrite the dimension that was just entered.
  if (T == ppDiameter) setValue(ppSize, value(ppDiameter));
  if (T == ppWidth) setValue(ppSize, value(ppWidth));
  const bool predefined = BeamType() == ptPredefined;
  if (predefined) {
    if (T == ppInitialize) {
      // A loaded beam holds its section: its size and wall thickness follow from A and I.
      const double a = value(ppA);
      const double i = value(ppIyy);
      double size = value(ppSize);
      double t = value(ppThickness);
      switch (PredefinedBeamType()) {
        case pptMassiveCircularBeam:
          size = std::sqrt(std::abs(4.0 * a / std::numbers::pi));
          t = 0.0;
          break;
        case pptCircularTube:
          // Without an area the quotient I / A has no meaning. A size that is already known is
          // then kept with a wall of 0, and a size that is not positive becomes 0.
          if (std::abs(a) > kTubeAreaTolerance) {
            // For a tube 8 I / A is half the sum of the squared diameters and 2 A / π half their
            // difference, so subtracting leaves the inner diameter squared, and adding 4 A / π
            // gives the outer one squared. With A = 0.75 π and I = 15 π / 64 this is 2.5 - 1.5 =
            // 1, then 1 + 3 = 4: diameters 1 and 2, wall 0.5. The absolute values keep rounding
            // below zero from reaching the square root.
            const double inner = 8.0 * i / a - 2.0 * a / std::numbers::pi;
            const double di = std::sqrt(std::abs(inner));
            const double outer = std::sqrt(std::abs(inner + 4.0 * a / std::numbers::pi));
            size = outer;
            t = (outer - di) / 2.0;
          } else if (size > 0.0) {
            t = 0.0;
          } else {
            size = 0.0;
          }
          break;
        case pptMassiveSquareBeam:
          size = std::sqrt(std::abs(a));
          t = 0.0;
          break;
        // The rectangle ends up here, as one size cannot describe it.
        default:
          size = 0.0;
          t = 0.0;
          break;
      }
      setValue(ppSize, size);
      setValue(ppThickness, t);
    }
    // Both dimensions take the size whatever the shape is, so switching between a circular and a
    // square beam keeps the dimension.
    setValue(ppDiameter, value(ppSize));
    setValue(ppWidth, value(ppSize));
    setValue(ppIyz, 0.0);
  }
  // Runs after the dimensions are final, since it calculates A and the inertias from them. At
  // initialization this turns the size and wall just derived back into section values.
  UpdatePredefinedGeometry();
  const bool userDefined = BeamType() == ptUserDefined;
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz, ppIyz}) setEditable(kind, userDefined);

  const TSkinResistance skin = SkinResistanceType();
  // Each kind of skin resistance has its own inputs: the linear one the values at top and bottom,
  // the multilinear one the table and its text, the layer-dependent one the maximum. Those of the
  // other kinds are hidden and locked but keep their values.
  for (TMatPropKind kind : {ppTtop, ppTbottom}) {
    setVisible(kind, skin == ipsrLinear);
    setEditable(kind, skin == ipsrLinear);
  }
  for (TMatPropKind kind : {ppSkinResistanceMultiLinear, ppSkinResistanceTable}) {
    setPublished(kind, skin == ipsrMultiLinear);
    setReadOnly(kind, skin != ipsrMultiLinear);
  }
  if (T == ppSkinResistanceMultiLinear) setTextToCaption(ppSkinResistanceMultiLinear, ppSkinResistanceTable, true);
  setVisible(ppTmax, skin == ipsrLayerDependent);
  setEditable(ppTmax, skin == ipsrLayerDependent);
}

// ---------------------------------------------------------------------------
// TMatEmbeddedPile2D

TQvxIntrinsicPropertyDeclarationList* TMatEmbeddedPile2D::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig advanced{ipkAdvanced};
  AddDeclaration(list, ppElastoplasticMK, &TIPText::StaticClassType(), advanced);
  // A table kind of its own, because a beam row states M as a moment and not as a moment per
  // length.
  AddDeclaration(list, ppElastoplasticMKTable, &TIPElastoplasticBeamRowMKTable::StaticClassType(), advanced);
  AddDeclaration(list, ppDefaultStiffnessFactors, &TIPBoolean::StaticClassType(), advanced);
  AddDeclaration(list, ppLateralResistance, &TIPEnumerationTyped<TLateralResistance>::StaticClassType(),
                 captionsOf<TLateralResistance>(), advanced);
  AddDeclaration(list, ppLateralResistanceMultiLinear, &TIPText::StaticClassType(), advanced);
  AddDeclaration(list, ppLateralResistanceTable, &TIPLateralResistanceTable::StaticClassType(), advanced);
  return list;
}

void TMatEmbeddedPile2D::ConstructCreate(TQvxObjectManager* AObjectManager) {
  inherited::ConstructCreate(AObjectManager);
  for (TMatPropKind kind : {ppI, ppLSpacing, ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor,
                            ppPileBaseStiffnessfactor, ppLateralTStart, ppLateralTEnd})
    addParameter(kind, kDerivedIndexInArray, true, true);
}

// A beam row takes its plastic limits directly, one moment and one normal force for each pile,
// instead of the yield stress and section moduli of the other beams. UpdateStrengthParameters
// below handles the same two parameters, so the two methods have to be changed together.
void TMatEmbeddedPile2D::AddStrengthParameters() {
  addParameter(ppMpPerPile, kDerivedIndexInArray, true, true);
  addParameter(ppNpPerPile, kDerivedIndexInArray, true, true);
}

void TMatEmbeddedPile2D::UpdateStrengthParameters() {
  const bool ep = ElasticityType() == esElastoPlastic;
  for (TMatPropKind kind : {ppMpPerPile, ppNpPerPile}) {
    setVisible(kind, ep);
    setEditable(kind, ep);
  }
}

TLateralResistance TMatEmbeddedPile2D::LateralResistanceType() {
  return enumValue<TLateralResistance>(ppLateralResistance);
}

void TMatEmbeddedPile2D::InitializeMaterialProps() {
  inherited::InitializeMaterialProps();
  setTableRows(ppLateralResistanceTable, {0.0, 0.0, 1.0, 1000.0});
  // Two rows, (0, 0) and (1, 1000): the single segment rises with slope 1000, so the starting
  // table has a stiffness and meets the checks for ascending K and decreasing slopes.
  setTableRows(ppElastoplasticMKTable, {0.0, 0.0, 1.0, 1000.0});
  initialValue(ppLSpacing, 1.0);
  SetDefaultStiffnessFactors(true);
  // Comes after the inherited initialization, which offers only the first two values; the M-K
  // diagram is a choice that beam rows add.
  OfferElasticityValues({esElastic, esElastoPlastic, esElastoPlasticMK});
  setTextToCaption(ppLateralResistanceMultiLinear, ppLateralResistanceTable, false);
  setTextToCaption(ppElastoplasticMK, ppElastoplasticMK, false);
}

void TMatEmbeddedPile2D::CalculateDefaultStiffnessFactors() {
  const double spacing = value(ppLSpacing);
  // The spacing is in the base of a negative power below, so a spacing of 0 has no finite factor.
  // The three factors are set to 0 in that case.
  if (MatSameValue(spacing, 0.0)) {
    for (TMatPropKind kind : {ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor, ppPileBaseStiffnessfactor})
      setValue(kind, 0.0);
    return;
  }
  double deq = 0.0;
  const TPredefinedBeamType shape = PredefinedBeamType();
  if (BeamType() == ptPredefined && (shape == pptMassiveCircularBeam || shape == pptCircularTube)) {
    deq = value(ppDiameter);
  } else {
    const double i = value(ppI);
    const double a = value(ppA);
    if (!MatSameValue(i, 0.0) && !MatSameValue(a, 0.0)) deq = equivalentHeight(i, a);
  }
  // Without a diameter (or with a negative one) the factors keep their values.
  if (MatSameValue(deq, 0.0) || deq < 0.0) return;
  // The factors depend only on the ratio of spacing to diameter and fall as it grows. A ratio of 1
  // gives 2.5 for the skin and 25 for the base; a ratio of 16 gives 2.5 / 8 = 0.3125 and 3.125.
  const double f = 2.5 * std::pow(spacing / deq, -0.75);
  setValue(ppAxialSkinStiffnessFactor, f);
  setValue(ppLateralSkinStiffnessFactor, f);
  setValue(ppPileBaseStiffnessfactor, 10.0 * f);
}

void TMatEmbeddedPile2D::DoUpdateParameters(TMatPropKind T) {
  if (T == ppI) {
    setValue(ppIyy, value(ppI));
    setValue(ppIzz, value(ppI));
  }
  inherited::DoUpdateParameters(T);
  setValue(ppI, value(ppIyy));
  setEditable(ppI, GetParameter(ppIyy)->GetEditable());
  const bool defaults = DefaultStiffnessFactors();
  switch (T) {
    case ppInitialize:
    case ppLSpacing:
    case ppA:
    case ppDiameter:
    case ppI:
    case ppDefaultStiffnessFactors:
      if (defaults) CalculateDefaultStiffnessFactors();
      break;
    default: break;
  }
  // Default factors are locked, since a value typed over one would be lost at the next
  // recalculation; switching the defaults off keeps the last values as a starting point for
  // editing.
  for (TMatPropKind kind : {ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor, ppPileBaseStiffnessfactor})
    setEditable(kind, !defaults);

  const TLateralResistance lateral = LateralResistanceType();
  for (TMatPropKind kind : {ppLateralTStart, ppLateralTEnd}) {
    setVisible(kind, lateral == iplrLinear);
    setEditable(kind, lateral == iplrLinear);
  }
  for (TMatPropKind kind : {ppLateralResistanceMultiLinear, ppLateralResistanceTable}) {
    setPublished(kind, lateral == iplrMultiLinear);
    setReadOnly(kind, lateral != iplrMultiLinear);
  }
  if (T == ppLateralResistanceMultiLinear)
    setTextToCaption(ppLateralResistanceMultiLinear, ppLateralResistanceTable, true);

  const bool mk = ElasticityType() == esElastoPlasticMK;
  for (TMatPropKind kind : {ppElastoplasticMK, ppElastoplasticMKTable}) {
    setPublished(kind, mk);
    setReadOnly(kind, !mk);
  }
  // With an M-K diagram E is a result and not an input, so it is locked.
  setEditable(ppE, !mk);
  if (T == ppElastoplasticMK) setTextToCaption(ppElastoplasticMK, ppElastoplasticMK, true);
  if (mk && !MatSameValue(value(ppI), 0.0))
    if (auto* table = propertyOf<TIPElastoplasticMKTable>(ppElastoplasticMKTable))
      storeSilently(ppE, table->CalculateEValue(GetParameter(ppI)->Value()->GetValueInStandardUnits()));
  UpdateStrengthParameters();
}

bool TMatEmbeddedPile2D::_Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) {
  bool result = inherited::_Validate(AValidateEventFunc, AContinueValidating);
  const TChecks check{AValidateEventFunc, AContinueValidating, result};
  // One positive factor is enough to pass; the error comes only when all three fail, and it is
  // reported against the axial one.
  check(IsNotPositive(value(ppAxialSkinStiffnessFactor)) && IsNotPositive(value(ppLateralSkinStiffnessFactor)) &&
            IsNotPositive(value(ppPileBaseStiffnessfactor)),
        ppAxialSkinStiffnessFactor, "All stiffness factors are zero!", "Enter proper stiffness factor value.");
  // Gives the table only while its text property is published, which DoUpdateParameters arranges
  // for the kind that is in use. A table that belongs to another choice may therefore hold invalid
  // values without blocking the material.
  const auto publishedTable = [&](TMatPropKind ANameKind, TMatPropKind ATableKind) {
    TQvxIntrinsicProperty* name = GetIntrinsicPropertyByEnum(ANameKind);
    return name && name->IsPublished() ? GetIntrinsicPropertyByEnum(ATableKind) : nullptr;
  };
  if (TQvxIntrinsicProperty* table = publishedTable(ppElastoplasticMK, ppElastoplasticMKTable))
    check.Table(true, table, ppElastoplasticMK, "M-K table contains invalid values!");
  if (TQvxIntrinsicProperty* table = publishedTable(ppSkinResistanceMultiLinear, ppSkinResistanceTable))
    check.Table(true, table, ppSkinResistanceMultiLinear, "Axial skin resistance table contains invalid values!");
  return result;
}

}  // namespace qvx
