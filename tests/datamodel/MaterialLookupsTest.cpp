/*
 * Checks how materials are found by number in a list that mixes classes, and how their properties
 * are turned into a TMaterialProperties record. Numbers start at 1 and count only the materials
 * that suit the question asked, in list order. Classic and framework materials have parallel
 * functions that differ in details, so both are run on similar data. The record is refilled in
 * place, and a fill scope decides whether a repeated fill reads the material again.
 */
#include "model/datamodel/MaterialLookups.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "runtime/Exceptions.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace material_lookups_test {

using test::FakeMaterialClasses;
using test::TFakeMaterialList;
using test::TFakeMaterialXList;
using enum TStructureType;

TEST(MaterialLookups, ClassicMaterialsAreNumberedPerClass) {
  const auto& c = FakeMaterialClasses();
  // Materials added without a class count as soil, so the soil numbers are Soil A 1, Soil B 2 and
  // soil a 3. The number given to Add plays no part: Soil B is added with 3 but found under 2.
  TFakeMaterialList list;
  list.Add("Soil A", 1);
  list.Add("Beam", 2, &c.MatBeam);
  list.Add("Soil B", 3);
  list.Add("Anchor 2D", 4, &c.MatAnchor2D);
  list.Add("soil a", 5);
  list.Add("Pile 2D", 6, &c.MatEmbeddedPile2D);
  list.Add("Pile", 7, &c.MatEmbeddedPile);
  EXPECT_EQ(SoilMaterialCount(&list), 3);
  EXPECT_EQ(GetSoilMaterialByNumber(&list, 2)->Name(), "Soil B");
  // Numbers outside 1 to the count give null, as does a null list.
  EXPECT_EQ(GetSoilMaterialByNumber(&list, 0), nullptr);
  EXPECT_EQ(GetSoilMaterialByNumber(&list, 4), nullptr);
  EXPECT_EQ(GetSoilMaterialByNumber(nullptr, 1), nullptr);
  EXPECT_EQ(SoilMaterialNumberByName(&list, "soil a"), 3);  // case counts
  // 0 means not found, which cannot clash with a real number because counting starts at 1.
  EXPECT_EQ(SoilMaterialNumberByName(&list, "Beam"), 0);    // not a soil material
  // Point supports take anchors when there is no spring; embedded piles count the 2D ones too.
  EXPECT_EQ(MaterialCountForStructureType(&list, fsPointSupport), 1);
  EXPECT_EQ(GetMaterialForStructureType(&list, fsPointSupport, 1)->Name(), "Anchor 2D");
  // One spring is enough to end the fallback to anchors, so number 1 now means another material
  // than it did before the list changed.
  list.Add("Spring", 8, &c.MatSpring);
  EXPECT_EQ(GetMaterialForStructureType(&list, fsPointSupport, 1)->Name(), "Spring");
  EXPECT_EQ(MaterialCountForStructureType(&list, fsEmbeddedPile), 2);
  EXPECT_EQ(MaterialCountForStructureType(&list, fsEmbeddedPileRow), 1);
  // Both pile classes share one numbering in list order: Pile 2D is 1 and Pile is 2.
  EXPECT_EQ(GetMaterialForStructureType(&list, fsEmbeddedPile, 2)->Name(), "Pile");
  // Interfaces draw on the soil materials and their numbering.
  EXPECT_EQ(GetMaterialForStructureType(&list, fsInterface, 3)->Name(), "soil a");
  // The classic lookup knows no materials for the soil type itself, unlike the framework lookup,
  // which returns them for fsSoil.
  EXPECT_EQ(GetMaterialForStructureType(&list, fsSoil, 1), nullptr);
  EXPECT_EQ(GetMaterialForStructureType(&list, fsBeam, -1), nullptr);
  EXPECT_EQ(MaterialCountForStructureType(&list, fsWall), 0);
}

TEST(MaterialLookups, FrameworkMaterialsIgnoreTheSignOfTheNumber) {
  const auto& c = FakeMaterialClasses();
  TFakeMaterialXList list;
  list.Add("Beam 1", 1, &c.BeamMaterialX);
  list.Add("Soil", 2);
  list.Add("Beam 2", 3, &c.BeamMaterialX);
  list.Add("Grid", 4, &c.GeogridMaterialX);
  // The beams are numbered 1 and 2 with the soil between them skipped, so -2 and 2 both lead to
  // Beam 2.
  EXPECT_EQ(GetMaterialXForStructureType(&list, fsBeam, -2)->Name(), "Beam 2");
  EXPECT_EQ(GetMaterialXForStructureType(&list, fsBeam, 2)->Name(), "Beam 2");
  EXPECT_EQ(GetMaterialXForStructureType(&list, fsBeam, 0), nullptr);
  EXPECT_EQ(GetMaterialXForStructureType(&list, fsSoil, 1)->Name(), "Soil");
  EXPECT_EQ(GetGeogridMaterialXByNumber(&list, 1), GetMaterialXForStructureType(&list, fsGeoGrid2D, 1));
  EXPECT_EQ(MaterialXCountForStructureType(&list, fsGeoGrid2D), 1);
  EXPECT_EQ(MaterialXCountForStructureType(&list, fsWall), 0);
  // This depends on the type alone: a wall can have a material even though the list holds none for
  // it.
  EXPECT_TRUE(StructureTypeHasMaterial(fsWall));
  EXPECT_FALSE(StructureTypeHasMaterial(fsWDistLoad));
  EXPECT_EQ(SoilMaterialXCount(&list), 1);
  EXPECT_EQ(GetPlateMaterialXByNumber(&list, 1), nullptr);
  // The smallest 32-bit integer has no positive counterpart in 32 bits, so dropping its sign must
  // not overflow; the result is simply no material.
  EXPECT_EQ(GetSoilMaterialXByNumber(&list, std::numeric_limits<std::int32_t>::min()), nullptr);
}

TEST(SoilMaterialProperties, ModelFlagsAndValuesFromBothKindsOfMaterial) {
  test::TFakeMaterial classic("NGI", 1);
  classic.Set("ppSoilModel", 9);
  classic.Set("ppDrainage", 3);
  classic.Set("ppNinit", 1.0);
  classic.Set("ppPhi", 30);
  test::TFakeMaterialX framework("NGI", 1);
  framework.Set("SoilModel", 9);
  framework.Set("nInit", 0.5);
  TMaterialProperties p;
  FillSoilMaterialProperties(&classic, p);
  EXPECT_TRUE(p.IsMaterialASS);
  EXPECT_TRUE(p.IsMaterialSoftening);  // NGI-ADP softens as a classic material only
  EXPECT_TRUE(p.IsMaterialUnDrainedC);
  // The void ratio is n / (1 - n). A porosity of 1 would divide by zero and gives 1e100 instead,
  // while the 0.5 of the framework material below gives 0.5 / 0.5 = 1.
  EXPECT_EQ(p.SoilPropInitialVoidRatio, 1e100);
  // The friction angle is entered in degrees: 30 gives a sine of 0.5 and is stored as pi / 6
  // radians.
  EXPECT_NEAR(p.SoilPropSinPhi, 0.5, 1e-15);
  EXPECT_NEAR(p.SoilPropPhi, std::numbers::pi / 6, 1e-15);
  // The same record is filled again, so whatever the classic material left behind has to be reset,
  // such as its pointer, the undrained flag and the sine of the friction angle.
  FillSoilMaterialPropertiesX(&framework, nullptr, p);
  EXPECT_EQ(p.Material, nullptr);
  EXPECT_TRUE(p.IsMaterialASS);
  EXPECT_FALSE(p.IsMaterialSoftening);
  EXPECT_FALSE(p.IsMaterialUnDrainedC);
  EXPECT_EQ(p.SoilPropInitialVoidRatio, 1.0);
  EXPECT_EQ(p.SoilPropSinPhi, 0.0);
  // Without nInit the porosity counts as 1; Hardening Soil has the slope 1.
  test::TFakeMaterialX hardening("HS", 1);
  hardening.Set("SoilModel", 3);
  FillSoilMaterialPropertiesX(&hardening, nullptr, p);
  EXPECT_EQ(p.SoilPropInitialVoidRatio, 1e100);
  EXPECT_EQ(p.SoilM, 1.0);
  EXPECT_TRUE(p.IsMaterialIsotropic);
  // A null material is allowed and clears the record, here the isotropic flag set by the previous
  // fill.
  FillSoilMaterialPropertiesX(nullptr, nullptr, p);
  EXPECT_EQ(p.MaterialX, nullptr);
  EXPECT_FALSE(p.IsMaterialIsotropic);
}

TEST(SoilMaterialProperties, AFillScopeReadsEachMaterialOnce) {
  test::TFakeMaterialX first("Clay", 1), second("Sand", 2);
  first.Set("SoilModel", 5);
  first.Set("SSM", 1.2);
  second.Set("SoilModel", 5);
  second.Set("SSM", 0.9);
  TMaterialProperties p;
  {
    const TSoilMaterialFillScope outer;
    FillSoilMaterialPropertiesX(&first, nullptr, p);
    EXPECT_EQ(p.SoilM, 1.2);
    // Changed after the first fill, so the old 1.2 in the fills below shows that the material was
    // not read again.
    first.Set("SSM", 1.5);
    {
      const TSoilMaterialFillScope inner;  // the outer one keeps the records
      FillSoilMaterialPropertiesX(&first, nullptr, p);
      EXPECT_EQ(p.SoilM, 1.2);
    }
    // The inner scope has ended by now; its end must not drop the records while the outer one is
    // alive.
    FillSoilMaterialPropertiesX(&first, nullptr, p);
    EXPECT_EQ(p.SoilM, 1.2);
    EXPECT_EQ(p.MaterialX, &first);
    // Records are kept per material, so the second one gets its own values and pointer, not those
    // of the first.
    FillSoilMaterialPropertiesX(&second, nullptr, p);
    EXPECT_EQ(p.SoilM, 0.9);
    EXPECT_EQ(p.MaterialX, &second);
    // A null material clears the pointer inside a scope too, rather than leaving the last record
    // in place.
    FillSoilMaterialPropertiesX(nullptr, nullptr, p);
    EXPECT_EQ(p.MaterialX, nullptr);
  }
  // Outside a scope every fill reads the material.
  FillSoilMaterialPropertiesX(&first, nullptr, p);
  // The change made inside the scope becomes visible only now.
  EXPECT_EQ(p.SoilM, 1.5);
}

TEST(SoilMaterialProperties, SoilModelTypesAndLinearElasticity) {
  struct TCase {
    int Model;
    TSoilModelType Type;
  };
  using enum TSoilModelType;
  // Several model numbers can share one type, as 9 and 15 do, and 0 stands for no model.
  const TCase cases[] = {{0, smNone},
                         {1, smLinearElastic},
                         {8, smModifiedCamClay},
                         {9, smAnisotropicShearStrength},
                         {15, smAnisotropicShearStrength},
                         {11, smSekiguchiOhta},
                         {12, smSekiguchiOhtaEVP},
                         {14, smUBC3DPLM},
                         {100, smUserDefined}};
  // Both kinds of material must map a number to the same type, and only model 1 counts as linear
  // elastic.
  for (const TCase& c : cases) {
    test::TFakeMaterial classic("M", 1);
    classic.Set("ppSoilModel", c.Model);
    test::TFakeMaterialX framework("M", 1);
    framework.Set("SoilModel", c.Model);
    EXPECT_EQ(SoilModelTypeOfMaterial(&classic), c.Type) << c.Model;
    EXPECT_EQ(SoilModelTypeOfMaterialX(&framework), c.Type) << c.Model;
    EXPECT_EQ(IsSoilMatLinearElastic(&classic), c.Model == 1);
    EXPECT_EQ(IsSoilMXLinearElastic(&framework), c.Model == 1);
  }
  // No material is an ordinary case that yields smNone, whereas a model number without a type,
  // such as 50, raises an exception.
  EXPECT_EQ(SoilModelTypeOfMaterial(nullptr), smNone);
  EXPECT_FALSE(IsSoilMatLinearElastic(nullptr));
  test::TFakeMaterial unknown("M", 1);
  unknown.Set("ppSoilModel", 50);
  EXPECT_EQ(test::MessageOf([&] { SoilModelTypeOfMaterial(&unknown); }), "Unknown Material Type");
}

}  // namespace material_lookups_test
}  // namespace qvx
