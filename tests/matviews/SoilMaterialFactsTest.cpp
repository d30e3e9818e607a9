// The material facts the data model reads of classic materials, and the
// material-client switches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "materials/classic/MaterialClient.h"
#include "materials/views/lookups/MaterialClientSwitches.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "tests/support/FakeMaterials.h"

using namespace qvx;

namespace soil_material_facts_test {

using test::TFakeMaterial;

// Table of getter and parameter name pairs, so a getter wired to the wrong parameter fails under
// that parameter's name. Each getter must answer 0 both for a null material and for one that lacks
// the parameter.
TEST(SoilMaterialFacts, GettersReadTheirParameterAndAnswerZeroWithoutIt) {
  struct TCase {
    double (*Getter)(const TQvxMaterial_Virtual*);
    const char* Kind;
  };
  const TCase cases[] = {
      {GetSoilMatPropGammaSat, "ppGammaSat"},
      {GetSoilMatPropGammaUnsat, "ppGammaUnsat"},
      {GetSoilMatPropGamma07, "ppGamma07"},
      {GetMatPropD, "ppD"},
      {GetMatPropA, "ppA"},
      {GetMatPropNp, "ppNp"},
      {GetMatPropMp, "ppMp"},
      {GetSoilMatPropM, "ppM"},
      {GetSoilMatPropCRef, "ppCRef"},
      {GetSoilMatPropCIncr, "ppCIncr"},
      {GetSoilMatPropVerticalRef, "ppVerticalRef"},
      {GetMatPropLSpacing, "ppLSpacing"},
      {GetSoilMatPropRInter, "ppRInter"},
      {GetSoilMatPropSigCi, "ppSigCi"},
      {GetSoilMatPropMi, "ppMi"},
      {GetSoilMatPropGSI, "ppGSI"},
      {GetSoilMatPropDisturbance, "ppDisturbance"},
      {GetSoilMatPropK0Nc, "ppK0Nc"},
  };
  for (const TCase& c : cases) {
    // A fresh material per case keeps a value set for one getter from being found by the next.
    TFakeMaterial material("M", 1);
    EXPECT_EQ(c.Getter(&material), 0.0) << c.Kind;
    EXPECT_EQ(c.Getter(nullptr), 0.0) << c.Kind;
    material.Set(c.Kind, 1e15);
    // With a second parameter present, the getter has to select by name and not take whichever
    // value the material holds. The exact comparison with 1e15 also shows that a large value
    // passes through unclamped and unscaled.
    material.Set("ppOther", 7.0);
    EXPECT_EQ(c.Getter(&material), 1e15) << c.Kind;
  }
}

TEST(SoilMaterialFacts, WeightVoidRatioFrictionAndElasticity) {
  TFakeMaterial plate("Plate", 1);
  plate.Set("ppW3d", 8.3);
  EXPECT_EQ(GetMatPropWeight(&plate), 8.3);  // no 2D weight: the 3D one
  plate.Set("ppW2d", 0.0);
  EXPECT_EQ(GetMatPropWeight(&plate), 0.0);  // a 2D weight of 0 still counts
  EXPECT_EQ(GetMatPropWeight(nullptr), 0.0);

  TFakeMaterial soil("Soil", 1);
  EXPECT_EQ(GetSoilMatPropEInit(&soil), 0.0);
  // Null and a missing porosity differ here: no ppNinit reads as n = 0 and gives e = 0 / (1 - 0) =
  // 0, while null gives the huge value 1e100.
  EXPECT_EQ(GetSoilMatPropEInit(nullptr), 1e100);
  // The plain formula n / (1 - n) would give about 1e11 here. The answer is 1e100 instead, so a
  // porosity this close to 1 is already treated as 1 and the division is not used.
  soil.Set("ppNinit", 1.0 - 1e-11);
  EXPECT_EQ(GetSoilMatPropEInit(&soil), 1e100);
  // e = 0.5 / (1 - 0.5) = 1.
  soil.Set("ppNinit", 0.5);
  EXPECT_DOUBLE_EQ(GetSoilMatPropEInit(&soil), 1.0);
  // The angle is stored in degrees, and sin 30° = 0.5. The small tolerance absorbs the rounding of
  // the conversion to radians.
  soil.Set("ppPhi", 30.0);
  EXPECT_NEAR(GetSoilMatPropSinPhi(&soil), 0.5, 1e-15);

  // Elastic is the default answer: null and a material without ppElasticity both count as elastic,
  // and the value 1 turns it off.
  EXPECT_TRUE(IsMatElastic(nullptr));
  EXPECT_TRUE(IsMatElastic(&soil));
  soil.Set("ppElasticity", 1.0);
  EXPECT_FALSE(IsMatElastic(&soil));
}

TEST(SoilMaterialFacts, ModelAndDrainageTestsOverEveryModelNumber) {
  using TTest = bool (*)(const TQvxMaterial_Virtual*);
  struct TCase {
    TTest Test;
    std::set<int> Models;
  };
  // The sets overlap on purpose of the predicates, not of the numbers: model 8 answers true to the
  // preconsolidation, Cam-Clay family and modified Cam-Clay tests alike, while model 2 is in none
  // of the sets.
  const TCase cases[] = {
      {IsSoilMatLinearElastic, {1}},
      {IsSoilMatPreconsolidationModel, {3, 4, 5, 6, 8, 11, 12, 13}},
      {IsSoilMatUserDefined, {100}},
      {IsSoilMatCamClayFamily, {5, 6, 8}},
      {IsSoilMatModifiedCamClay, {8}},
      {SoilMatHasSoftening, {3, 4, 9, 100}},
      {IsSoilMatHSSmall, {4}},
      {IsSoilMatNGIADP, {9}},
      {IsSoilMatHoekBrown, {10}},
      {IsSoilMatJointedRock, {7}},
      {IsSoilMatSekiguchiOhta, {11, 12}},
      {IsSoilMatConcrete, {13}},
      {IsSoilMatUBC3DQLM, {14}},
  };
  for (const TCase& c : cases) {
    EXPECT_FALSE(c.Test(nullptr));
    // Numbers outside every set (0, 2, 15, 16, 64, 99, 101, 164) must answer false. 164 is 100 +
    // 64, so a predicate that reduced the number modulo 64 for a bit mask would confuse it with
    // the user-defined model 100.
    for (int model : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 64, 99, 100, 101, 164}) {
      TFakeMaterial material("M", 1);
      material.Set("ppSoilModel", model);
      EXPECT_EQ(c.Test(&material), c.Models.count(model) == 1) << "model " << model;
    }
  }
  // Of the drainage values 0 to 4 only 3 is undrained C and only 4 is non-porous, so the two
  // predicates are never true together.
  for (int drainage = 0; drainage <= 4; ++drainage) {
    TFakeMaterial material("M", 1);
    material.Set("ppDrainage", drainage);
    EXPECT_EQ(IsSoilMatNonPorous(&material), drainage == 4);
    EXPECT_EQ(IsSoilMatUndrainedC(&material), drainage == 3);
  }
  TFakeMaterial noDrainage("M", 1);
  EXPECT_FALSE(IsSoilMatNonPorous(nullptr));
  EXPECT_FALSE(IsSoilMatUndrainedC(&noDrainage));
}

TEST(SoilMaterialFacts, UserDefinedModelOfAMaterial) {
  TFakeMaterial material("UD", 1);
  EXPECT_EQ(GetSoilMatUserModelKey(&material), "");
  EXPECT_EQ(GetSoilMatUserParameterCount(nullptr), 0);
  // The model declares two parameters but lists three, which makes index 2 exist in the list and
  // still lie beyond the declared count.
  material.UserModel = {"udsm.so", "Hypo", 2, {{"e", "-"}, {"p", "kN/m²"}, {"beyond", "count"}}};
  EXPECT_EQ(GetSoilMatUserDLLName(&material), "udsm.so");
  EXPECT_EQ(GetSoilMatUserModelName(&material), "Hypo");
  // The key is the library name followed directly by the model name, with no separator.
  EXPECT_EQ(GetSoilMatUserModelKey(&material), "udsm.soHypo");
  EXPECT_EQ(GetSoilMatUserParameterCount(&material), 2);
  // Both strings start with old text, so a call that left its outputs untouched would show.
  std::string name = "old", unit = "old";
  GetSoilMatUserParameterNameAndUnit(&material, 1, name, unit);
  EXPECT_EQ(name + "|" + unit, "p|kN/m²");
  // Index 2 is rejected by the declared count and -1 by the lower bound. Both outputs must be
  // cleared, and they are refilled on each pass because the previous one emptied them.
  for (int index : {2, -1}) {
    name = unit = "old";
    GetSoilMatUserParameterNameAndUnit(&material, index, name, unit);
    EXPECT_EQ(name + unit, "") << index;
  }
  GetSoilMatUserParameterNameAndUnit(nullptr, 0, name, unit);
  EXPECT_EQ(name + unit, "");
}

TEST(SoilMaterialFacts, AllModelFlagsSetLeaveTheValues) {
  TFakeMaterial material("M", 1);
  material.Set("ppPhi", 30.0);
  TMaterialProperties p;
  // Filling comes before the flags are set, so there is a material pointer and a sine for the flag
  // call to leave alone.
  FillSoilMaterialProperties(&material, p);
  SetAllSoilModelFlags(p);
  EXPECT_TRUE(p.IsMaterialElastic && p.IsMaterialIsotropic && p.IsMaterialUserDefined && p.IsMaterialCamClay &&
              p.IsMaterialModiefiedCamClay && p.IsMaterialSoftening && p.IsMaterialHssmall && p.IsMaterialASS &&
              p.IsMaterialHoekBrown && p.IsMaterialSekiguchiOhta && p.IsMaterialConcrete && p.IsMaterialUBC3DQLM &&
              p.IsMaterialNonporous && p.IsMaterialUnDrainedC);
  EXPECT_EQ(p.Material, &material);
  EXPECT_NEAR(p.SoilPropSinPhi, 0.5, 1e-15);
}

TEST(MaterialClientSwitches, SetTheClientsDimensionAxisFlowAndCaptionSwitches) {
  TMaterialClient* installed = MaterialClient();
  ASSERT_NE(installed, nullptr);
  // The client is shared by the whole process, so its switches are saved here and put back at the
  // end. Otherwise later tests would run with the settings of this one.
  const bool is3D = installed->Is3D(), flow = installed->AllowFlow(), keep = installed->KeepDrainageCaptions();
  const TCoordinateAxis axis = installed->VerticalAxis();
  SetMaterialClientIs3D(false);
  EXPECT_FALSE(installed->Is3D());
  // The dimension switch moves the vertical axis as well: y in 2D, z in 3D.
  EXPECT_EQ(installed->VerticalAxis(), caYAxis);
  SetMaterialClientIs3D(true);
  EXPECT_TRUE(installed->Is3D());
  EXPECT_EQ(installed->VerticalAxis(), caZAxis);
  SetMaterialClientAllowFlow(false);
  // One flow switch drives two client flags. The negated "or" demands that both are off, and the
  // "and" below that both are on.
  EXPECT_FALSE(installed->AllowFlow() || installed->AllowFlowLinearUserDefined());
  SetMaterialClientAllowFlow(true);
  EXPECT_TRUE(installed->AllowFlow() && installed->AllowFlowLinearUserDefined());
  SetMaterialClientKeepDrainageCaptions(true);
  EXPECT_TRUE(installed->KeepDrainageCaptions());
  installed->SetIs3D(is3D);
  // The axis is restored after the dimension, so the saved axis stands even if setting the
  // dimension moves it.
  installed->SetVerticalAxis(axis);
  installed->SetAllowFlow(flow);
  installed->SetKeepDrainageCaptions(keep);
}

}  // namespace soil_material_facts_test
