/*
 * Checks the structural material sets (plates, walls, floors, geogrids, anchors, springs, beams
 * and embedded piles) by setting parameters and reading back what the update rules derive, show,
 * lock or report. The family tests run one set of expectations over many classes through
 * factories, while the plate tests follow single edits to stiffness, strength, thickness and
 * isotropy. A parameter edit drives updates inside the set, so the order of edits within a test is
 * part of what it checks. World dimensions, toggles and the class registry are shared state, so
 * the tests that depend on them set them before creating or registering anything.
 */
#include "materials/classic/MaterialsStructural.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "materials/classic/MaterialTableProperties.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StructuralMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace materials_structural_test {

using TMaker = std::function<QvxPtr<TMatNonSoil>()>;

// Creation is put off until the factory is called, so a table of cases can be built first and each
// set then comes to life under whatever world dimensions are in force at that moment. The sets get
// no object manager.
template <class T>
TMaker maker() {
  return [] { return QvxPtr<TMatNonSoil>(T::Create(nullptr)); };
}

// The property is dereferenced without a check, so AKind must be a kind for which the material has
// an intrinsic property. The same holds for readOnly().
bool published(TQvxMaterial& AMaterial, TMatPropKind AKind) {
  return AMaterial.GetIntrinsicPropertyByEnum(AKind)->IsPublished();
}
bool readOnly(TQvxMaterial& AMaterial, TMatPropKind AKind) {
  return AMaterial.GetIntrinsicPropertyByEnum(AKind)->GetReadOnly();
}

// ---------------------------------------------------------------------------
// The family

TEST(StructuralFamily, EachClassAnswersItsNamesAndKind) {
  struct Case {
    TMaker Make;
    const char* TypeName;
    const char* MaterialType;
    const char* Group;
    const char* Kind;
  };
  // Two rows share "PlateMat3D": the variant with XY lists answers its base's type name.
  // TMatAnchor likewise answers the general "Material", so a type name alone does not identify a
  // class.
  const Case cases[] = {
      {maker<TMatPlate2D>(), "PlateMat2D", "Plate", "Plates", "Plate"},
      {maker<TMatPlate3D>(), "PlateMat3D", "Plate", "Plates", "Plate"},
      {maker<TMatPlate3DWithXYLists>(), "PlateMat3D", "Plate", "Plates", "Plate"},
      {maker<TMatWall>(), "WallMat", "Wall", "Walls", "Wall"},
      {maker<TMatFloor>(), "FloorMat", "Floor", "Floors", "Floor"},
      {maker<TMatGeoGrid>(), "GeogridMat", "Geogrid", "Geogrids", "Geogrid"},
      {maker<TMatAnchor>(), "Material", "Anchor", "Anchors", "Anchor"},
      {maker<TMatAnchor2D>(), "AnchorMat2D", "Anchor", "Anchors", "Anchor"},
      {maker<TMatAnchor3D>(), "AnchorMat3D", "Anchor", "Anchors", "Anchor"},
      {maker<TMatGroundAnchor>(), "GroundAnchorMat", "Ground anchor", "Ground anchors", "Ground anchor"},
      {maker<TMatSpring>(), "SpringMat", "Spring", "Springs", "Spring"},
      {maker<TMatBeam>(), "BeamMat", "Beam", "Beams", "Beam"},
      {maker<TMatEmbeddedPile>(), "EmbeddedBeamMat", "Embedded beam", "Embedded beams", "Embedded beam"},
      {maker<TMatEmbeddedPile2D>(), "EmbeddedBeam2DMat", "Embedded beam row", "Embedded beam row", "Embedded beam row"},
  };
  for (const Case& c : cases) {
    // The result is held as the common base, so the four answers below must come from the concrete
    // class through its metaclass or an override.
    QvxPtr<TMatNonSoil> set = c.Make();
    EXPECT_EQ(set->ClassType().GetObjectTypeName(), c.TypeName) << c.TypeName;
    EXPECT_EQ(set->MaterialClassType().GetMaterialTypeName(), c.MaterialType) << c.TypeName;
    EXPECT_EQ(set->MaterialClassType().GetMaterialGroupName(), c.Group) << c.TypeName;
    EXPECT_EQ(set->NameOfMaterial(), c.Kind) << c.TypeName;
  }
  // The two abstract bases have no type or group of their own.
  EXPECT_ANY_THROW(TMatNonSoil::StaticClassType().GetMaterialTypeName());
  EXPECT_ANY_THROW(TMatBeamWithPredefinedTypes::StaticClassType().GetMaterialGroupName());
}

// c, λ, ρ and α are shown in 2D models only; geogrids and anchors also show their
// area there; embedded beams never show them.
TEST(StructuralFamily, ThermalValuesFollowTheWorldDimensions) {
  struct Case {
    TMaker Make;
    const char* Name;
    bool Thermal2D;
    bool HasArea;
  };
  const Case cases[] = {
      {maker<TMatPlate2D>(), "2D plate", true, false},   {maker<TMatPlate3D>(), "3D plate", true, false},
      {maker<TMatGeoGrid>(), "geogrid", true, true},     {maker<TMatAnchor2D>(), "anchor", true, true},
      {maker<TMatSpring>(), "spring", true, false},      {maker<TMatBeam>(), "beam", true, false},
      {maker<TMatEmbeddedPile>(), "pile", false, false}, {maker<TMatEmbeddedPile2D>(), "pile row", false, false},
  };
  for (const bool is3D : {false, true}) {
    // Dimensions must be set before the sets are made, because thermal visibility is decided on
    // initialisation. A set created earlier would keep the state of the previous pass.
    ScopedWorldDimensions world(is3D);
    for (const Case& c : cases) {
      QvxPtr<TMatNonSoil> set = c.Make();
      // A geogrid is shown in the 2D pass and hidden in the 3D pass, while a pile has Thermal2D
      // false and stays hidden in both.
      const bool shown = c.Thermal2D && !is3D;
      for (TMatPropKind kind : kNonSoilThermalKinds) {
        EXPECT_EQ(ParameterVisible(*set, kind), shown) << c.Name << " 3D " << is3D << " " << EnumName(kind);
        EXPECT_EQ(ParameterEditable(*set, kind), shown) << c.Name << " 3D " << is3D << " " << EnumName(kind);
      }
      // This has to hold before ppA is looked at, since the area is checked only for sets that say
      // they have a thermal area.
      ASSERT_EQ(set->HasThermalArea(), c.HasArea) << c.Name;
      if (c.HasArea) {
        EXPECT_EQ(ParameterVisible(*set, ppA), shown) << c.Name << " 3D " << is3D;
      }
    }
  }
}

TEST(StructuralFamily, ThermalSwitchActsOnInitialisationOnly) {
  ScopedWorldDimensions world(false);
  QvxPtr<TMatGeoGrid> grid = TMatGeoGrid::Create(nullptr);
  // Both parameters are hidden by hand in a 2D world, where initialisation would show them. If one
  // of the triggers below re-ran the thermal switch, it would become visible again.
  grid->GetParameter(ppNonSoilDensity)->SetVisible(false);
  grid->GetParameter(ppA)->SetVisible(false);
  // Even the thermal parameters themselves are no trigger. Both update methods are called, so
  // neither the thermal step alone nor the full update may undo the hiding.
  for (TMatPropKind trigger : {ppNonSoilDensity, ppA, ppThermalExpansion}) {
    grid->UpdateThermalParameters(trigger);
    grid->UpdateParameters(trigger);
  }
  EXPECT_FALSE(ParameterVisible(*grid, ppNonSoilDensity));
  EXPECT_FALSE(ParameterVisible(*grid, ppA));
  grid->UpdateThermalParameters(ppInitialize);
  EXPECT_TRUE(ParameterVisible(*grid, ppNonSoilDensity));
  EXPECT_TRUE(ParameterVisible(*grid, ppA));
}

TEST(StructuralFamily, TheTwelveTypeNamesAreRegisteredOnlyWithLegacyMaterials) {
  const std::vector<std::pair<const char*, const TQvxObjectClass*>> registered = {
      {"PlateMat2D", &TMatPlate2D::StaticClassType()},
      {"GeogridMat", &TMatGeoGrid::StaticClassType()},
      {"AnchorMat2D", &TMatAnchor2D::StaticClassType()},
      {"AnchorMat3D", &TMatAnchor3D::StaticClassType()},
      {"GroundAnchorMat", &TMatGroundAnchor::StaticClassType()},
      {"SpringMat", &TMatSpring::StaticClassType()},
      {"PlateMat3D", &TMatPlate3D::StaticClassType()},
      {"WallMat", &TMatWall::StaticClassType()},
      {"FloorMat", &TMatFloor::StaticClassType()},
      {"BeamMat", &TMatBeam::StaticClassType()},
      {"EmbeddedBeamMat", &TMatEmbeddedPile::StaticClassType()},
      {"EmbeddedBeam2DMat", &TMatEmbeddedPile2D::StaticClassType()}};
  // The pass without the toggle file comes first and expects no lookup to find its legacy class;
  // the second expects every lookup to find it.
  for (const bool toggle : {false, true}) {
    ScopedToggles toggles;
    if (toggle) toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
    // Classes registered before this test would make the pass without the toggle fail, so the
    // registry is emptied of them before registration is tried under the current toggle.
    UnregisterLegacyStructuralMaterialClasses();
    RegisterLegacyStructuralMaterialClasses();
    for (const auto& [name, metaClass] : registered)
      EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName(name) == metaClass, toggle) << name;
    // The abstract and inner classes never: their type names are their bases'.
    EXPECT_NE(TQvxObjectClassRegistry::GetClassByTypeName("Material"), &TMatAnchor::StaticClassType());
    // Only inequality is asked for, because another class may rightly be registered under the
    // shared name.
    EXPECT_NE(TQvxObjectClassRegistry::GetClassByTypeName("Material"), &TMatNonSoil::StaticClassType());
    EXPECT_NE(TQvxObjectClassRegistry::GetClassByTypeName("PlateMat3D"), &TMatPlate3DWithXYLists::StaticClassType());
    // Registration outlives the toggle scope, so it is undone here; otherwise the classes would
    // remain registered for later tests.
    UnregisterLegacyStructuralMaterialClasses();
  }
}

TEST(StructuralFamily, AssignCopiesValuesEditabilityAndVisibilityWithOneNotification) {
  TQvxObjectManager manager;
  QvxPtr<TMatPlate2D> source = MakeReferencePlate2D(&manager);
  // These two settings differ from those of a new plate, in which ppRayleighBeta is visible, so
  // the target can only end up with them through Assign.
  source->GetParameter(ppW2d)->SetEditable(false);
  source->GetParameter(ppRayleighBeta)->SetVisible(false);
  QvxPtr<TMatPlate2D> target = TMatPlate2D::Create(&manager);
  TObserver observer;
  int notified = 0;
  observer.SetOnNotify([&](TObject*) { ++notified; });
  // The observer is attached after creation, so notifications from building the target are not
  // counted. Assign changes many parameters but must announce them together, as one.
  target->AttachObserver(&observer);
  target->Assign(source.get());
  // Locals are destroyed in reverse order, so the observer would go before the target. It is
  // detached while both still exist.
  target->DetachObserver(&observer);
  EXPECT_EQ(notified, 1);
  for (TMatPropKind kind : {ppEAy, ppEI, ppNu, ppD, ppW2d, ppGRef, ppEA2, ppNp2})
    EXPECT_DOUBLE_EQ(target->GetParameterValue(kind), source->GetParameterValue(kind)) << EnumName(kind);
  // The edit flag is read apart from visibility, so the result shows that the flag itself was
  // copied rather than the effect of a hidden parameter.
  EXPECT_FALSE(target->GetParameter(ppW2d)->Editable_IgnoreVisibility());
  EXPECT_FALSE(ParameterVisible(*target, ppRayleighBeta));
}

// A validation function that stops after the first finding keeps the later
// checks from reporting; the answer stays false.
TEST(StructuralFamily, AStoppingValidationFunctionEndsTheChecks) {
  QvxPtr<TMatPlate2D> plate = TMatPlate2D::Create(nullptr);
  plate->SetIdentification("Wall");
  std::vector<TMatPropKind> reported;
  // Returning false tells Validate to stop. A new plate lacks both EA and EI, and EA is checked
  // first, so ppEI must not reach this function.
  const TValidateEventFunc stopAtFirst = [&](TValidateEventType, const std::string&, TMatPropKind AKind, std::int32_t,
                                             const std::string&) {
    reported.push_back(AKind);
    return false;
  };
  EXPECT_FALSE(plate->Validate(stopAtFirst));
  EXPECT_EQ(reported, std::vector<TMatPropKind>{ppEAy});

  // The recorder lets the checks run on, so the same plate now yields both findings. This shows
  // that the single finding above came from stopping and not from EI being acceptable.
  TValidationRecorder all;
  EXPECT_FALSE(plate->Validate(all.Func()));
  EXPECT_TRUE(all.Has(ppEAy));
  EXPECT_TRUE(all.Has(ppEI));
}

// Each class reads back what it stores: the positions of its record are its own.
// The material type is set first, as a reader does (an elastic anchor holds
// unlimited strengths whatever is stored).
TEST(StructuralFamily, StoredRecordsReadBackForEveryClass) {
  // One length serves all classes. Both arrays start as zeros, so positions that a shorter record
  // leaves untouched compare equal.
  constexpr std::size_t kRecordLength = 16;
  for (QvxPtr<TMatNonSoil>& set : MakeEachStructuralSet()) {
    // With this type an anchor keeps the strengths given to it. As an elastic anchor it would
    // replace them with unlimited values, and the stored positions would no longer be tested with
    // their own numbers.
    if (dynamic_cast<TMatAnchor*>(set.get())) set->SetElasticityType(esElstPlstcWithResidualStrength);
    // A stored parameter gets 2 plus its position, for example 5 at position 3, so values read
    // from the wrong position stand out. A negative position means the parameter is not part of
    // the record.
    for (TMatParameter* parameter : set->MaterialParameters())
      if (parameter->IndexInArray() >= 0)
        set->SetParameterValue(parameter->ParameterType(), 2.0 + parameter->IndexInArray());
    // Updating may change some of the numbers just given, so the comparison below is between two
    // saved records and not with 2 plus the position.
    set->UpdateParameters(ppInitialize);  // as after loading (a 3D anchor's spacing is 1)
    std::array<double, kRecordLength> saved{};
    set->SaveToArrayOfDoubles(saved, nullptr);
    // Creating through the metaclass gives the copy the same concrete class, and therefore the
    // same record layout, as the set it is compared with.
    QvxPtr<TMatNonSoil> copy = MetaClassAccess::Downcast<TMatNonSoil>(set->ClassType().Create(nullptr));
    // The type goes before the values: loading into a copy that is still elastic would let the
    // anchor rule override the strengths.
    copy->SetElasticityType(set->ElasticityType());
    copy->LoadFromArrayOfDoubles(saved, nullptr);
    std::array<double, kRecordLength> again{};
    copy->SaveToArrayOfDoubles(again, nullptr);
    EXPECT_EQ(again, saved) << set->ClassType().GetObjectTypeName();
  }
}

// ---------------------------------------------------------------------------
// Plates of 2D models

TEST(Plate2D, ANewPlateIsAnIsotropicElasticPlateWithHiddenStrengths) {
  QvxPtr<TMatPlate2D> plate = TMatPlate2D::Create(nullptr);
  EXPECT_EQ(plate->ElasticityType(), esElastic);
  EXPECT_TRUE(plate->IsIsotropic());
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp), kUnlimitedAxialForce);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppMp), kUnlimitedMoment);
  // An elastic plate has no use for strengths, and ppGRef is a derived value, so none of them is
  // offered for input.
  for (TMatPropKind kind : {ppMp, ppNp, ppNp2, ppGRef}) EXPECT_FALSE(ParameterVisible(*plate, kind)) << EnumName(kind);
  for (TMatPropKind kind : {ppEAy, ppEI, ppNu, ppD, ppW2d, ppRayleighAlpha, ppRayleighBeta})
    EXPECT_TRUE(ParameterVisible(*plate, kind)) << EnumName(kind);
  // The thickness is visible but locked because it follows from EA and EI; see
  // StiffnessEditsDeriveThicknessAndShearModulus.
  EXPECT_FALSE(ParameterEditable(*plate, ppD));
  // Elastic, elastoplastic and M-K only.
  auto* choice = plate->Property<TIPEnumerationTyped<TElasticitySetting>>("Elasticity");
  ASSERT_NE(choice, nullptr);
  for (TElasticitySetting value : {esElstPlstcWithResidualStrength, esElastoPlasticNEps, esViscoElastic})
    EXPECT_TRUE(choice->IsDisabledIntValue(static_cast<std::int32_t>(value)));
  EXPECT_FALSE(choice->IsDisabledIntValue(static_cast<std::int32_t>(esElastoPlasticMK)));
  // The M-K diagram is hidden and read-only until chosen.
  EXPECT_FALSE(published(*plate, ppElastoplasticMKTable));
  // Hidden and read-only are separate flags: the table's visibility is checked above, the diagram
  // name's lock here. Choosing the M-K type reverses both.
  EXPECT_TRUE(readOnly(*plate, ppElastoplasticMK));
  EXPECT_EQ(plate->MKTable()->RowCount(), 2);
  EXPECT_FALSE(plate->Property<TIPBoolean>("IsEndBearing")->IsPublished());
  // The property is unpublished but still works: setting it is what PreventPunching() reports.
  plate->Property<TIPBoolean>("IsEndBearing")->SetValue(true);
  EXPECT_TRUE(plate->PreventPunching());
}

TEST(Plate2D, TheStoredRecordGivesTheStiffnessesAndReadsBack) {
  QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
  // The record holds G, ν and d, from which the stiffnesses follow. With G = 1e7, ν = 0.2 and d =
  // 0.5, E = 2G(1 + ν) = 2.4e7, so EA = E·d = 1.2e7 and EI = E·d³/12 = 250000.
  EXPECT_NEAR(plate->GetParameterValue(ppEAy), 1.2e7, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppEI), 250000.0, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppEA2), 1.2e7, 1e-6);
  // The stored EA2 equals the computed EA, so the plate is recognised as isotropic and its second
  // direction matches the first.
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp2), plate->GetParameterValue(ppNp));
  EXPECT_TRUE(plate->IsIsotropic());
  EXPECT_EQ(plate->ElasticityType(), esElastic);

  std::array<double, 10> saved{};
  plate->SaveToArrayOfDoubles(saved, nullptr);
  // Fields not set here keep the record's defaults, which must therefore agree with what the
  // reference plate saves.
  TPlate2DRecord expected;
  expected.G = 1e7, expected.Nu = 0.2, expected.D = 0.5, expected.W = 5.0, expected.EA2 = 1.2e7;
  expected.Np2 = kUnlimitedAxialForce;
  const std::array<double, 10> values = expected.Values();
  // The tolerance scales with the expected value, since the entries range from below one to the
  // unlimited force. For an expected zero it is zero, which demands an exact match.
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(saved[i], values[i], 1e-6 * std::abs(values[i])) << i;
}

// Edits of EA or EI give the thickness and shear modulus back; a plate without
// positive stiffness gets neither, never a NaN or an infinity.
TEST(Plate2D, StiffnessEditsDeriveThicknessAndShearModulus) {
  // D and G are the values expected after the edit. Reported is the parameter that the first
  // finding must name, with ppNull for a plate that passes.
  struct Case {
    TMatPropKind Kind;
    double Value;
    double D;
    double G;
    TMatPropKind Reported;
  };
  // In the first row EI = 1e6, so d = √(12·1e6/1.2e7) = 1 and E = EA/d = 1.2e7, which gives G =
  // E/(2·1.2) = 5e6. In the last row 12·EI/EA is -0.25, which has no real root, so thickness and
  // modulus both become 0.
  const Case cases[] = {
      {ppEI, 1.2e7 / 12.0, 1.0, 1.2e7 / 2.4, ppNull},  // d = √(12 EI / EA) = 1
      {ppEI, 0.0, 0.0, 0.0, ppEI},
      {ppEAy, -5.0, 0.0, 0.0, ppEAy},
      {ppEI, -250000.0, 0.0, 0.0, ppEI},  // no real thickness: none, not NaN
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh reference plate, so only the one edited stiffness differs from
    // valid input.
    QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
    plate->SetIdentification("Plate");
    plate->SetParameterValue(c.Kind, c.Value);
    EXPECT_NEAR(plate->GetParameterValue(ppD), c.D, 1e-12) << EnumName(c.Kind) << " " << c.Value;
    EXPECT_NEAR(plate->GetParameterValue(ppGRef), c.G, 1e-6) << EnumName(c.Kind) << " " << c.Value;
    TValidationRecorder recorder;
    // Validation must succeed just for the row that reports nothing.
    EXPECT_EQ(plate->Validate(recorder.Func()), c.Reported == ppNull);
    if (c.Reported != ppNull) {
      // Without this stop, front() on an empty list would be undefined behaviour.
      ASSERT_FALSE(recorder.Findings.empty());
      EXPECT_EQ(recorder.Findings.front().Parameter, c.Reported);
    }
  }
  QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
  plate->SetIdentification("Plate");
  plate->SetParameterValue(ppEAy, -5.0);
  TValidationRecorder recorder;
  plate->Validate(recorder.Func());
  ASSERT_FALSE(recorder.Findings.empty());
  // The text speaks of zero but is also used for a negative stiffness, here -5. The line break is
  // a carriage return plus line feed and belongs to the expected string.
  EXPECT_EQ(recorder.Findings.front().Text, "Normal stiffness is zero!\r\nEnter proper EA value.");
}

TEST(Plate2D, ANonIsotropicPlateLocksPoissonsRatioAtZero) {
  TPlate2DRecord record;
  // EA from this record is 1.2e7 with ν = 0.2, or 1e7 with ν = 0. An EA2 of 5e6 matches neither,
  // so loading has to treat the plate as non-isotropic and drop the stored ratio.
  record.G = 1e7, record.Nu = 0.2, record.D = 0.5, record.EA2 = 5e6, record.Np2 = 1e10;
  QvxPtr<TMatPlate2D> plate = MakePlate2D(record);
  EXPECT_FALSE(plate->IsIsotropic());
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNu), 0.0);
  EXPECT_FALSE(ParameterEditable(*plate, ppNu));
  // The flags are read without regard to visibility, because strengths such as ppNp2 can be hidden
  // while their edit flag is set.
  EXPECT_TRUE(plate->GetParameter(ppEA2)->Editable_IgnoreVisibility());
  EXPECT_TRUE(plate->GetParameter(ppNp2)->Editable_IgnoreVisibility());
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEA2), 5e6);
}

// Np 1e10 with Mp 1e15 is elastic at every update they trigger; anything else is
// elastoplastic and shows the strengths.
TEST(Plate2D, StrengthsChooseTheMaterialType) {
  QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
  // One limited strength is enough: Np is still unlimited, yet the plate becomes elastoplastic.
  // Restoring Mp makes both unlimited again and turns it back.
  plate->SetParameterValue(ppMp, 500.0);
  EXPECT_EQ(plate->ElasticityType(), esElastoPlastic);
  plate->SetParameterValue(ppMp, kUnlimitedMoment);
  EXPECT_EQ(plate->ElasticityType(), esElastic);
  EXPECT_FALSE(ParameterVisible(*plate, ppMp));

  // The type is chosen while both strengths are unlimited. The next strength edit then decides,
  // and 5000 is a real limit, so the choice stands.
  plate->SetElasticityType(esElastoPlastic);
  plate->SetParameterValue(ppNp, 5000.0);
  EXPECT_EQ(plate->ElasticityType(), esElastoPlastic);
  for (TMatPropKind kind : {ppMp, ppNp, ppNp2}) EXPECT_TRUE(ParameterVisible(*plate, kind)) << EnumName(kind);
  // The plate is isotropic, so Np2 follows Np without being set.
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp2), 5000.0);

  // Mp has been unlimited since the earlier edit, so this restores the elastic pair and overrides
  // the type chosen by hand.
  plate->SetParameterValue(ppNp, kUnlimitedAxialForce);
  EXPECT_EQ(plate->ElasticityType(), esElastic);
  EXPECT_FALSE(ParameterVisible(*plate, ppNp));
}

TEST(Plate2D, TheMKTypeTakesEIFromTheDiagramAndHidesTheStrengths) {
  QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
  plate->SetElasticityType(esElastoPlastic);
  // A limited strength is given first, so the later return to the unlimited values can be seen as
  // the work of the M-K type.
  plate->SetParameterValue(ppNp, 5000.0);
  plate->SetElasticityType(esElastoPlasticMK);
  EXPECT_EQ(plate->ElasticityType(), esElastoPlasticMK);
  // The reference EI was 250000. The diagram's value replaces it, and EI is locked because an edit
  // would contradict the diagram.
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEI), 1000.0);
  EXPECT_FALSE(ParameterEditable(*plate, ppEI));
  for (TMatPropKind kind : {ppMp, ppNp, ppNp2}) EXPECT_FALSE(ParameterVisible(*plate, kind)) << EnumName(kind);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp), kUnlimitedAxialForce);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppMp), kUnlimitedMoment);
  EXPECT_TRUE(published(*plate, ppElastoplasticMKTable));
  EXPECT_FALSE(readOnly(*plate, ppElastoplasticMK));
  // Strength edits keep the type; the thickness follows the diagram's EI.
  plate->SetParameterValue(ppMp, 300.0);
  EXPECT_EQ(plate->ElasticityType(), esElastoPlasticMK);
  // d = √(12·1000/1.2e7) = √0.001, about 0.0316. The thickness must be derived again after EI has
  // been replaced, or it would still be 0.5.
  EXPECT_NEAR(plate->GetParameterValue(ppD), std::sqrt(12.0 * 1000.0 / 1.2e7), 1e-12);
  // An emptied diagram name comes back as the diagram's caption.
  auto* name = plate->Property<TIPText>("ElastoplasticMK");
  name->SetValue("");
  EXPECT_EQ(name->GetValue(), name->PropertyCaption());
}

TEST(Plate2D, AFailingMKDiagramIsReportedWhateverTheType) {
  QvxPtr<TMatPlate2D> plate = MakeReferencePlate2D();
  plate->SetIdentification("Plate");
  // Curvatures out of order.
  plate->MKTable()->SetValues({0.0, 0.0, 2.0, 1000.0, 1.0, 1500.0});
  // The numbers above are pairs of curvature and moment. The third pair has curvature 1 after 2,
  // which breaks the rising order even though the moments rise.
  TValidationRecorder recorder;
  // The elastic type hides the table, which does not exempt it from validation: a diagram out of
  // order fails the plate before it is ever chosen.
  EXPECT_EQ(plate->ElasticityType(), esElastic);
  EXPECT_FALSE(plate->Validate(recorder.Func()));
  ASSERT_TRUE(recorder.Has(ppElastoplasticMK));
  EXPECT_EQ(recorder.Findings.back().Text,
            "M-K table contains invalid values!\r\nEnter K values such that Kn-1 <= Kn <= Kn+1");
}

// ---------------------------------------------------------------------------
// Plates, walls and floors of 3D models

TEST(Plate3D, AnIsotropicPlateKeepsDirectionTwoEqualToOne) {
  QvxPtr<TMatPlate3D> plate = MakeReferencePlate3D();
  ASSERT_TRUE(plate->IsIsoTropic());
  // With ν = 0.2, G = E/(2(1 + ν)) = 36e6/2.4 = 15e6, and the second direction copies it.
  plate->SetParameterValue(ppExx, 36e6);
  EXPECT_NEAR(plate->GetParameterValue(ppGxx), 15e6, 1e-6);
  for (TMatPropKind kind : {ppGyy, ppGxy}) EXPECT_NEAR(plate->GetParameterValue(kind), 15e6, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppEyy), 36e6, 1e-6);
  // The link works the other way too: editing G gives E = 2.4·10e6 = 24e6, so whichever of the two
  // was edited last determines the other.
  plate->SetParameterValue(ppGxx, 10e6);
  EXPECT_NEAR(plate->GetParameterValue(ppExx), 24e6, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppEyy), 24e6, 1e-6);
  for (TMatPropKind kind : {ppEyy, ppGyy, ppGxy}) EXPECT_FALSE(ParameterEditable(*plate, kind)) << EnumName(kind);

  // Clearing the flag unlocks direction two; setting it again derives G12 and copies.
  plate->SetElasticityType(esElastoPlastic);
  // The plate was made elastoplastic first because an elastic one hides its yield stress, and a
  // hidden parameter would not count as editable below.
  plate->SetIsIsoTropic(false);
  for (TMatPropKind kind : {ppEyy, ppGyy, ppGxy, ppSigy22, ppW22})
    EXPECT_TRUE(ParameterEditable(*plate, kind)) << EnumName(kind);
  // E2 is made different from E1, and G12 still comes from the earlier edit. Restoring the flag
  // must therefore overwrite both: G = 30e6/2.4 = 12.5e6 and E2 = 30e6.
  plate->SetParameterValue(ppEyy, 5e6);
  plate->SetParameterValue(ppExx, 30e6);
  plate->SetIsIsoTropic(true);
  EXPECT_NEAR(plate->GetParameterValue(ppGxx), 12.5e6, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppEyy), 30e6, 1e-6);
  for (TMatPropKind kind : {ppSigy22, ppW22}) EXPECT_FALSE(ParameterEditable(*plate, kind)) << EnumName(kind);
}

TEST(Plate3D, IsotropyIsFoundOnInitialisationWithinItsTolerance) {
  struct Case {
    double E2;
    double G23;
    bool Isotropic;
  };
  // The base values agree exactly: 30e6/2.4 = 12.5e6. A relative difference of 1e-10 still counts
  // as equal while 1e-6 does not, in the Young's modulus as well as in a single shear modulus.
  for (const Case& c : {Case{30e6, 12.5e6, true}, Case{30e6 * (1 + 1e-10), 12.5e6, true},
                        Case{30e6 * (1 + 1e-6), 12.5e6, false}, Case{30e6, 12.5e6 * (1 - 1e-6), false}}) {
    QvxPtr<TMatPlate3D> plate = TMatPlate3D::Create(nullptr);
    LoadMaterialValues(
        *plate,
        {{ppD, 0.3}, {ppExx, 30e6}, {ppEyy, c.E2}, {ppNuxx, 0.2}, {ppGxx, 12.5e6}, {ppGyy, 12.5e6}, {ppGxy, c.G23}});
    EXPECT_EQ(plate->IsIsoTropic(), c.Isotropic) << c.E2 << " " << c.G23;
  }
}

TEST(Plate3D, PoissonsRatioAgainstTheModulusRatio) {
  // The limit that fits both rows is ν ≤ √(E1/E2). For E2 = 50 it is √0.2, about 0.447, so ν = 0.5
  // is reported; for E2 = 40 it is exactly 0.5, and equality passes.
  for (const auto& [e2, reported] : {std::pair{50.0, true}, std::pair{40.0, false}}) {
    QvxPtr<TMatPlate3D> plate = TMatPlate3D::Create(nullptr);
    plate->SetIdentification("Plate");
    LoadMaterialValues(
        *plate, {{ppD, 0.1}, {ppExx, 10.0}, {ppEyy, e2}, {ppNuxx, 0.5}, {ppGxx, 3.0}, {ppGyy, 3.0}, {ppGxy, 3.0}});
    // An isotropic plate would have its second direction copied from the first, which would wipe
    // out the modulus ratio under test.
    ASSERT_FALSE(plate->IsIsoTropic());
    TValidationRecorder recorder;
    EXPECT_EQ(plate->Validate(recorder.Func()), !reported) << e2;
    EXPECT_EQ(recorder.Has(ppExx), reported) << e2;
  }
}

TEST(Plate3D, EquivalentValuesOfAnElastoplasticPlate) {
  QvxPtr<TMatPlate3D> plate = MakeReferencePlate3D();
  for (TMatPropKind kind : {ppNp1eq, ppAxialStiffness1, ppSigy11}) EXPECT_FALSE(ParameterVisible(*plate, kind));
  plate->SetElasticityType(esElastoPlastic);
  plate->SetParameterValue(ppSigy11, 20000.0);
  plate->SetParameterValue(ppW11, 0.015);
  const double d = 0.3;
  const double mp = 20000.0 * 0.015;
  // Mp is yield stress times section modulus, 20000·0.015 = 300. The checks below then expect Np =
  // 2√3·300/0.3, about 3464, EA = 30e6·0.3 = 9e6 and EI = 30e6·0.027/12 = 67500.
  EXPECT_NEAR(plate->GetParameterValue(ppMp11eq), mp, 1e-9);
  EXPECT_NEAR(plate->GetParameterValue(ppMp22eq), mp, 1e-9) << "isotropic: direction two copies one";
  EXPECT_NEAR(plate->GetParameterValue(ppNp1eq), 2.0 * std::sqrt(3.0) * mp / d, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppAxialStiffness1), 30e6 * d, 1e-6);
  EXPECT_NEAR(plate->GetParameterValue(ppFlexuralRigidity2), 30e6 * d * d * d / 12.0, 1e-6);
  // Equivalent values appear with the elastoplastic type but stay locked, as they are results of
  // the inputs.
  for (TMatPropKind kind : {ppNp1eq, ppMp22eq, ppFlexuralRigidity1}) {
    EXPECT_TRUE(ParameterVisible(*plate, kind)) << EnumName(kind);
    EXPECT_FALSE(ParameterEditable(*plate, kind)) << EnumName(kind);
  }
  // No thickness: no division, no infinity.
  plate->SetParameterValue(ppD, 0.0);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp1eq), 0.0);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp2eq), 0.0);
  TValidationRecorder recorder;
  plate->SetIdentification("Plate");
  // With the thickness already zero, this adds a second error, so the one validation must report
  // both and not end at the first.
  plate->SetParameterValue(ppW11, 0.0);
  EXPECT_FALSE(plate->Validate(recorder.Func()));
  EXPECT_TRUE(recorder.Has(ppD));
  EXPECT_TRUE(recorder.Has(ppW11));
  EXPECT_FALSE(recorder.Has(ppW22)) << "an isotropic plate checks direction one only";
}

TEST(Plate3D, WallsAndFloorsKeepTheirDirectionAndHiddenLists) {
  struct Case {
    TMaker Make;
    double Normal[3];
  };
  // The normals differ by class: along y for walls and along x for floors. Each also has the three
  // XY lists' kinds of parameter checked after every trigger.
  for (const Case& c : {Case{maker<TMatWall>(), {0.0, 1.0, 0.0}}, Case{maker<TMatFloor>(), {1.0, 0.0, 0.0}}}) {
    QvxPtr<TMatNonSoil> set = c.Make();
    const char* names[] = {"NormalX", "NormalY", "NormalZ"};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(set->Property<TIPDouble>(names[i])->GetValue(), c.Normal[i]);
    // Updates are repeated on the same set, so a rebuild that appended rows or published a list
    // would show up in a later round.
    for (TMatPropKind trigger : {ppInitialize, ppExx, ppD}) {
      set->UpdateParameters(trigger);
      for (TMatPropKind kind : kPlate3DXYListKinds) {
        auto* list = dynamic_cast<TIPXYList*>(set->GetIntrinsicPropertyByEnum(kind));
        ASSERT_NE(list, nullptr) << EnumName(kind);
        EXPECT_FALSE(list->IsPublished()) << EnumName(kind);
        // The row count is required first because rows 0 and 2 are read next.
        ASSERT_EQ(list->RowCount(), 3);
        EXPECT_DOUBLE_EQ(list->GetX(0), -0.01);
        EXPECT_DOUBLE_EQ(list->GetY(2), 0.0) << "a new set has no stiffness";
      }
    }
  }
}

}  // namespace materials_structural_test
