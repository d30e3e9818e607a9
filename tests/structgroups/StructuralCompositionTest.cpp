// Which groups a structural material of each class and type consists of, how
// the (class, type) pairs find their roots, and what the model dimension
// changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "materials/framework/classes/MaterialXEnumerationStrings.h"
#include "materials/framework/core/MaterialXPersisters.h"
#include "materials/structural/CableMX_RootAPGs.h"
#include "materials/structural/EmbeddedBeamMX_RootAPGs.h"
#include "materials/structural/PlateMX_RootAPGs.h"
#include "materials/structural/StructMX_APGCollections.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using test::MakeStructuralMaterialX;
using test::ScopedStructuralMaterialsX;
using test::StructuralRootX;

// Group names are spelled as ClassName() returns them, with the leading T. They are plain text, so
// renaming a group class breaks these tests at run time and not when they are built. These three
// do not fit the prefix that G() adds and are written out in full.
const std::string kSet = "TStructMX_APG_MaterialSet";
const std::string kGeometry = "TCommonMX_APG_ClientGeometry";
const std::string kCollection = "TStructMX_APGCollection_AllStructuralMaterials";

// Adds the common prefix of the structural groups, so G("Thermal") is TStructMX_APG_Thermal.
std::string G(const char* AName) { return std::string("TStructMX_APG_") + AName; }

// One expected composition: the pair of class and type, the name of the root it must find, and the
// groups below that root. The root itself is not among Holds.
struct TCompositionCase {
  // Points to the static class object, so cases can be copied freely and nothing has to be
  // released.
  const TQvxMaterialXClass* Class;
  TMXStructural_MaterialType Type;
  std::string Root;
  // The groups the root lists followed by those reached through them.
  std::vector<std::string> Holds;
};

// Transcribed from the composition tables: what each root lists and what the
// material holds besides.
std::vector<TCompositionCase> CompositionCases() {
  const auto* anchor = &TQvxAnchorMaterialX::StaticClassType();
  const auto* beam = &TQvxBeamMaterialX::StaticClassType();
  const auto* embedded = &TQvxEmbeddedBeamMaterialX::StaticClassType();
  const auto* cable = &TQvxCableMaterialX::StaticClassType();
  const auto* geogrid = &TQvxGeogridMaterialX::StaticClassType();
  const auto* plate = &TQvxPlateMaterialX::StaticClassType();
  const auto* discontinuity = &TQvxDiscontinuityMaterialX::StaticClassType();
  // The two groups that the beams with a plastic type and the embedded beams reach through another
  // group. They are kept apart from the groups in the braces to show which ones a root does not
  // list itself.
  const std::vector<std::string> beamAndShared = {G("BeamProperties"), G("BeamCableProperties")};
  // Takes the first list by value and appends the second to that copy, so beamAndShared stays the
  // same for the next case.
  auto with = [](std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  };
  // The order of the cases matters: ClassesAreBoundInOrderAndOtherTypesFindNoRoot compares them
  // with the registered bindings one position at a time. A new root belongs at the same place here
  // as in the bindings. The order of the names inside one case is free, because they are compared
  // as an unordered collection.
  return {
      {anchor,
       mxsmtElastic,
       "TAnchorMX_RootAPG_Elastic",
       {kCollection, G("Thermal"), G("Spacing"), G("AnchorProperties"), kSet, kGeometry}},
      {anchor,
       mxsmtElastoplastic,
       "TAnchorMX_RootAPG_Elastoplastic",
       {kCollection, G("Thermal"), G("Spacing"), G("Anchor_Ep_EpRes"), G("AnchorProperties"), kSet, kGeometry}},
      {anchor,
       mxsmtElastoplasticWithResidualStrength,
       "TAnchorMX_RootAPG_ElastoplasticWithResidualStrength",
       {kCollection, G("Thermal"), G("Spacing"), G("Anchor_Ep_EpRes"), G("Anchor_EpRes"), G("AnchorProperties"), kSet,
        kGeometry}},
      {anchor, mxsmtNoMaterialType, "TAnchorMX_RootAPG_NoMaterialModel", {kCollection, G("Thermal"), kSet, kGeometry}},
      {beam,
       mxsmtElastic,
       "TBeamMX_RootAPG_Elastic",
       {kCollection, G("Damping"), G("Gamma"), G("BeamCableProperties"), G("BeamProperties"),
        G("BeamCableProperties_E"), kSet, kGeometry}},
      {beam, mxsmtElastoplastic, "TBeamMX_RootAPG_Elastoplastic",
       with({kCollection, G("Damping"), G("Gamma"), G("Beam_EmbeddedBeam_Ep"), G("BeamCableProperties_E"), kSet,
             kGeometry},
            beamAndShared)},
      {beam, mxsmtNoMaterialType, "TBeamMX_RootAPG_NoMaterialModel", {kCollection, kSet, kGeometry}},
      {embedded, mxsmtElastic, "TEmbeddedBeamMX_RootAPG_Elastic",
       with({kCollection, G("EmbeddedBeamProperties"), G("Damping"), G("Gamma"), G("Spacing"),
             G("BeamCableProperties_E"), kSet, kGeometry},
            beamAndShared)},
      {embedded, mxsmtElastoplastic, "TEmbeddedBeamMX_RootAPG_Elastoplastic",
       with({kCollection, G("EmbeddedBeamProperties"), G("Damping"), G("Gamma"), G("Spacing"), G("EmbeddedBeam_Ep"),
             G("Beam_EmbeddedBeam_Ep"), G("BeamCableProperties_E"), kSet, kGeometry},
            beamAndShared)},
      {embedded, mxsmtElastoplasticMK, "TEmbeddedBeamMX_RootAPG_ElastoplasticMK",
       with({kCollection, G("EmbeddedBeamProperties"), G("Damping"), G("Gamma"), G("Spacing"), G("EmbeddedBeam_EpMK_E"),
             G("EmbeddedBeam_Plate_EpMK"), kSet, kGeometry},
            beamAndShared)},
      {embedded, mxsmtNoMaterialType, "TEmbeddedBeamMX_RootAPG_NoMaterialModel", {kCollection, kSet, kGeometry}},
      {cable,
       mxsmtElastic,
       "TCableMX_RootAPG_Elastic",
       {G("BeamCableProperties"), G("BeamCableProperties_E"), G("Spacing"), kCollection, G("Cable"), kSet, kGeometry}},
      {cable,
       mxsmtElastoplastic,
       "TCableMX_RootAPG_Elastoplastic",
       {kCollection, G("BeamCableProperties"), G("BeamCableProperties_E"), G("Spacing"), G("Cable"), G("Cable_Ep"),
        kSet, kGeometry}},
      {cable, mxsmtNoMaterialType, "TCableMX_RootAPG_NoMaterialModel", {kCollection, kSet, kGeometry}},
      {geogrid,
       mxsmtElastic,
       "TGeogridMX_RootAPG_Elastic",
       {kCollection, G("Thermal"), G("Geogrid_Plate_NonVe"), G("Geogrid_E_Ep"), kSet, kGeometry, G("Isotropic"),
        G("Geogrid_Plate_EA")}},
      {geogrid,
       mxsmtElastoplastic,
       "TGeogridMX_RootAPG_Elastoplastic",
       {kCollection, G("Thermal"), G("Geogrid_Plate_NonVe"), G("Geogrid_Plate_Ep_Ve"), G("Geogrid_E_Ep"), kSet,
        kGeometry, G("Isotropic"), G("Geogrid_Plate_EA")}},
      {geogrid,
       mxsmtElastoplasticNEps,
       "TGeogridMX_RootAPG_ElastoplasticNEps",
       {kCollection, G("Thermal"), G("Geogrid_EpNEps"), kSet, kGeometry, G("Isotropic"), G("Geogrid_Plate_EA")}},
      {geogrid,
       mxsmtViscoelastic,
       "TGeogridMX_RootAPG_Viscoelastic",
       {kCollection, G("Thermal"), G("Geogrid_Plate_Ep_Ve"), G("Geogrid_Ve"), kSet, kGeometry, G("Isotropic")}},
      {geogrid,
       mxsmtNoMaterialType,
       "TGeogridMX_RootAPG_NoMaterialModel",
       {kCollection, G("Thermal"), kSet, kGeometry}},
      {plate,
       mxsmtElastic,
       "TPlateMX_RootAPG_Elastic",
       {kCollection, G("Thermal"), G("Damping"), G("Geogrid_Plate_NonVe"), G("Geogrid_Plate_EA"), G("Gamma"),
        G("PlateProperties"), G("Plate_E_Ep"), kSet, kGeometry, G("Isotropic")}},
      {plate,
       mxsmtElastoplastic,
       "TPlateMX_RootAPG_Elastoplastic",
       {kCollection, G("Thermal"), G("Damping"), G("Geogrid_Plate_NonVe"), G("Gamma"), G("Geogrid_Plate_EA"),
        G("PlateProperties"), G("Plate_Ep"), G("Geogrid_Plate_Ep_Ve"), G("Plate_E_Ep"), kSet, kGeometry,
        G("Isotropic")}},
      {plate,
       mxsmtElastoplasticMK,
       "TPlateMX_RootAPG_ElastoplasticMK",
       {kCollection, G("Thermal"), G("Damping"), G("Geogrid_Plate_NonVe"), G("Geogrid_Plate_EA"), G("PlateProperties"),
        G("EmbeddedBeam_Plate_EpMK"), G("Plate_EpMK"), kSet, kGeometry, G("Isotropic")}},
      {plate, mxsmtNoMaterialType, "TPlateMX_RootAPG_NoMaterialModel", {kCollection, kSet, kGeometry}},
      {discontinuity,
       mxsmtNoMaterialType,
       "TDiscontinuityMX_RootAPG_NoMaterialModel",
       {G("Discontinuity_Groundwater"), G("Discontinuity_MaterialSet"), G("Discontinuity_Thermal"), kGeometry}},
      {discontinuity,
       mxsmtMohrCoulomb,
       "TDiscontinuityMX_RootAPG_MohrCoulomb",
       {G("Discontinuity_Groundwater"), G("Discontinuity_MaterialSet"), G("Discontinuity_MC"),
        G("Discontinuity_Thermal"), kGeometry}},
  };
}

// Collects the names in the order in which the registry visits the groups. The root is recorded as
// the word "root", so callers can check that it comes first and drop it without knowing its name.
// A group visited twice would be listed twice, which the duplicate check in the first test relies
// on.
std::vector<std::string> GroupListOf(TMXAPGClassRef ARoot) {
  std::vector<std::string> names;
  TMaterialXRegistries::EnumerateAPGDependencies(ARoot, true, [&](const TMXAssociatedParameterGroupClass* AGroup) {
    names.push_back(AGroup == ARoot ? "root" : AGroup->ClassName());
  });
  return names;
}

// Names a case in failure messages by its class and type. The argument's enumeration picks the
// table of strings and its value the entry, so that table needs one entry per type, in the order
// of the enumeration.
std::string TraceOf(const TCompositionCase& ACase) {
  return ACase.Class->ClassName() + " " + MXEnumerationStrings(ACase.Type)[static_cast<std::size_t>(ACase.Type)];
}

TEST(StructuralComposition, EveryRootHoldsItsListedAndReachedGroupsOnce) {
  // The M-kappa plate root is bound only in 2D models.
  ScopedStructuralMaterialsX structurals(mxcgt2D);
  for (const TCompositionCase& c : CompositionCases()) {
    SCOPED_TRACE(TraceOf(c));
    const TMXAPGClassRef root = StructuralRootX(*c.Class, c.Type);
    // The root is dereferenced on the next line, so a null one has to end the test here. As an
    // ASSERT returns from the whole test, the remaining cases are then not tried.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ClassName(), c.Root);
    const std::vector<std::string> list = GroupListOf(root);
    // front() and begin() + 1 below are undefined on an empty list, so the emptiness has to be
    // ruled out with an ASSERT.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), "root");
    const std::vector<std::string> held(list.begin() + 1, list.end());
    // A set drops repeated names, so it is smaller than the list if a group was visited twice. The
    // unordered comparison that follows would fail as well, but this check says why.
    EXPECT_EQ(std::set<std::string>(held.begin(), held.end()).size(), held.size()) << "a group held twice";
    // Fails for a missing group as well as for an extra one, so a group added to a root must be
    // added to its case too.
    EXPECT_THAT(held, testing::UnorderedElementsAreArray(c.Holds));
  }
}

TEST(StructuralComposition, TypeNoneKeepsOnlyWhatEveryMaterialOfTheClassNeeds) {
  ScopedStructuralMaterialsX structurals;
  // Gives the groups of a root without the root itself, which GroupListOf puts at the front.
  const auto holds = [](const TQvxMaterialXClass& AClass, TMXStructural_MaterialType AType) {
    std::vector<std::string> list = GroupListOf(StructuralRootX(AClass, AType));
    list.erase(list.begin());
    return list;
  };
  // Anchors and geogrids keep their thermal group even without a material model, unlike the four
  // classes in the loop below.
  EXPECT_THAT(holds(TQvxAnchorMaterialX::StaticClassType(), mxsmtNoMaterialType), testing::Contains(G("Thermal")));
  EXPECT_THAT(holds(TQvxGeogridMaterialX::StaticClassType(), mxsmtNoMaterialType), testing::Contains(G("Thermal")));
  for (const TQvxMaterialXClass* cls : std::vector<const TQvxMaterialXClass*>{
           &TQvxBeamMaterialX::StaticClassType(), &TQvxCableMaterialX::StaticClassType(),
           &TQvxEmbeddedBeamMaterialX::StaticClassType(), &TQvxPlateMaterialX::StaticClassType()}) {
    SCOPED_TRACE(cls->ClassName());
    // ElementsAre allows nothing else and also fixes the order: the collection first, then the
    // material set and the geometry.
    EXPECT_THAT(holds(*cls, mxsmtNoMaterialType), testing::ElementsAre(kCollection, kSet, kGeometry));
  }
  const std::vector<std::string> discontinuity =
      holds(TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtNoMaterialType);
  EXPECT_THAT(discontinuity, testing::Not(testing::Contains(G("Discontinuity_MC"))));
  // Discontinuities have a material set group of their own, Discontinuity_MaterialSet, and must
  // not hold the shared one.
  EXPECT_THAT(discontinuity, testing::Not(testing::Contains(kSet)));
}

TEST(StructuralComposition, AnElastoplasticBeamHoldsTheBeamPropertiesThroughItsPlasticGroup) {
  ScopedStructuralMaterialsX structurals;
  const std::vector<std::string> list =
      GroupListOf(StructuralRootX(TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic));
  // Gives the position of a name as an iterator, or end() if it is not there. The iterators can be
  // compared with < because they all point into the same list, which does not change after this.
  const auto at = [&list](const std::string& AName) { return std::find(list.begin(), list.end(), AName); };
  // These two have to be ASSERTs. A missing group would give end(), which lies after every real
  // position, so the order check below would pass for a group that is not held at all.
  ASSERT_NE(at(G("BeamProperties")), list.end());
  ASSERT_NE(at(G("BeamCableProperties")), list.end());
  // Reached only after the group that names them.
  EXPECT_LT(at(G("Beam_EmbeddedBeam_Ep")), at(G("BeamProperties")));
  // The chain has two steps: the plastic group brings in the beam properties, and those bring in
  // the properties shared with cables.
  EXPECT_LT(at(G("BeamProperties")), at(G("BeamCableProperties")));
}

// Asks the register about each type in turn, from 0 up. The result is therefore in the order of
// the enumeration, which lets the callers compare it with ElementsAre.
std::vector<TMXStructural_MaterialType> EnabledTypes(const TQvxMaterialXClass& AClass) {
  std::vector<TMXStructural_MaterialType> types;
  // The highest type is taken to be mxsmtMohrCoulomb; a later one would go unnoticed until this
  // bound follows.
  for (int i = 0; i <= static_cast<int>(mxsmtMohrCoulomb); ++i) {
    const auto type = static_cast<TMXStructural_MaterialType>(i);
    if (TMaterialXRegisters_Structural::IsMaterialModelEnabled(&AClass, type)) types.push_back(type);
  }
  return types;
}

TEST(StructuralComposition, TheModelDimensionDecidesOnlyTheMKappaPlate) {
  using testing::ElementsAre;
  const auto& plate = TQvxPlateMaterialX::StaticClassType();
  const auto& embedded = TQvxEmbeddedBeamMaterialX::StaticClassType();
  {
    // The braces end this registration before the 2D one is made, so the two dimensions never
    // exist side by side.
    ScopedStructuralMaterialsX structurals(mxcgt3D);
    EXPECT_THAT(EnabledTypes(plate), ElementsAre(mxsmtNoMaterialType, mxsmtElastic, mxsmtElastoplastic));
    // A root that is not bound is reported by an exception and not by a null pointer.
    EXPECT_THROW(StructuralRootX(plate, mxsmtElastoplasticMK), EMaterialXRegistries);
    // Enabled means here that the pair of class and type has a root bound to it. The availability
    // flags checked further down are a separate answer: the M-kappa embedded beam is enabled in 3D
    // although its root says it is not available there.
    EXPECT_THAT(EnabledTypes(embedded),
                ElementsAre(mxsmtNoMaterialType, mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticMK));
  }
  {
    ScopedStructuralMaterialsX structurals(mxcgt2D);
    EXPECT_THAT(EnabledTypes(plate),
                ElementsAre(mxsmtNoMaterialType, mxsmtElastic, mxsmtElastoplastic, mxsmtElastoplasticMK));
  }
  // Of every structural root and group only the M-kappa embedded beam is
  // unavailable in 3D models.
  ScopedStructuralMaterialsX structurals(mxcgt2D);
  for (const TCompositionCase& c : CompositionCases()) {
    SCOPED_TRACE(TraceOf(c));
    const TMXAPGClassRef root = StructuralRootX(*c.Class, c.Type);
    EXPECT_TRUE(root->IsAvailableIn2D());
    // The right side is true for every root but one. The M-kappa plate root also reports 3D as
    // available, even though it is bound only in 2D.
    EXPECT_EQ(root->IsAvailableIn3D(), root != APGClass<TEmbeddedBeamMX_RootAPG_ElastoplasticMK>());
    TMaterialXRegistries::EnumerateAPGDependencies(root, false, [root](const TMXAssociatedParameterGroupClass* AGroup) {
      // The enumeration can hand over the root itself. It has been checked just above, and the
      // M-kappa embedded beam root would rightly fail the 3D test here.
      if (AGroup != root) {
        EXPECT_TRUE(AGroup->IsAvailableIn2D() && AGroup->IsAvailableIn3D()) << AGroup->ClassName();
      }
    });
  }
}

TEST(StructuralComposition, ClassesAreBoundInOrderAndOtherTypesFindNoRoot) {
  ScopedStructuralMaterialsX structurals(mxcgt2D);
  const std::vector<TStructuralRootBinding> bindings = StructuralRootGroupBindings();
  const std::vector<TCompositionCase> cases = CompositionCases();
  // Guards the loop below, which uses the same index for both lists. A root added to only one of
  // them is caught here first.
  ASSERT_EQ(bindings.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(TraceOf(cases[i]));
    EXPECT_EQ(bindings[i].MaterialClass, cases[i].Class);
    EXPECT_EQ(bindings[i].MaterialType, cases[i].Type);
    EXPECT_EQ(bindings[i].Root->ClassName(), cases[i].Root);
  }
  // A pair of class and type that has no root. It is local because no other test needs it.
  struct TUnbound {
    const TQvxMaterialXClass* Class;
    TMXStructural_MaterialType Type;
  };
  // Each of these types is enabled for some other class: viscoelastic for geogrids, M-kappa for
  // embedded beams, elastic for beams and Mohr-Coulomb for discontinuities. What is refused is the
  // combination, not the type.
  for (const TUnbound& u : {TUnbound{&TQvxBeamMaterialX::StaticClassType(), mxsmtViscoelastic},
                            TUnbound{&TQvxCableMaterialX::StaticClassType(), mxsmtElastoplasticMK},
                            TUnbound{&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtElastic},
                            TUnbound{&TQvxAnchorMaterialX::StaticClassType(), mxsmtMohrCoulomb}}) {
    SCOPED_TRACE(u.Class->ClassName());
    // The two ways of asking must agree: the query answers false, and the lookup throws for the
    // same pair.
    EXPECT_FALSE(TMaterialXRegisters_Structural::IsMaterialModelEnabled(u.Class, u.Type));
    EXPECT_THROW(StructuralRootX(*u.Class, u.Type), EMaterialXRegistries);
  }
}

TEST(StructuralComposition, RootsAreFoundByTheirTypeNamesAndOldCableNamesOpenAsCables) {
  ScopedStructuralMaterialsX structurals(mxcgt2D);
  for (const TCompositionCase& c : CompositionCases()) {
    // Type names in text lack the leading T of the class name, so TBeamMX_RootAPG_Elastic is
    // looked up as BeamMX_RootAPG_Elastic.
    const std::string typeName = c.Root.substr(1);
    SCOPED_TRACE(typeName);
    // Both lookups must give the very same class object, as the comparison is between references
    // to the class and not between names.
    EXPECT_EQ(THPQvxMaterialX::RootAPGFromText(typeName), StructuralRootX(*c.Class, c.Type));
  }
  // The old CableBolt names have no class of their own and must lead to the present cable roots.
  // The three checks cover the cable types that have a root.
  EXPECT_EQ(THPQvxMaterialX::RootAPGFromText("CableBoltMX_RootAPG_Elastic"), APGClass<TCableMX_RootAPG_Elastic>());
  EXPECT_EQ(THPQvxMaterialX::RootAPGFromText("CableBoltMX_RootAPG_Elastoplastic"),
            APGClass<TCableMX_RootAPG_Elastoplastic>());
  EXPECT_EQ(THPQvxMaterialX::RootAPGFromText("CableBoltMX_RootAPG_NoMaterialModel"),
            APGClass<TCableMX_RootAPG_NoMaterialModel>());
  // Registered once, however often the start runs.
  EXPECT_NO_THROW(RegisterStructuralRootGroups());
}

}  // namespace
}  // namespace qvx
