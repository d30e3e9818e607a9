/*
 * Checks when a TResultFilter hides a contour quantity for a soil element or structure, with true
 * meaning hidden. The tests take the grounds for hiding in turn: material, project setting,
 * cluster state, added rules and rigid bodies. They work on a freshly built TFilterModel, change
 * it and then ask IsResultFiltered. The filter is given a pointer to the model and looks at its
 * state when asked, so a change made after the filter was built shows in the next answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace result_filter_test {

using enum TContourType;

// The tetrahedra model: element 1 (active) in cluster "Sand", element 2
// (inactive, rigid) in cluster "Clay".
struct TFilterModel {
  // Owns the elements that Sand and Clay point to, so both pointers are valid only as long as this
  // model lives.
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TSoilElem* Sand = nullptr;
  TSoilElem* Clay = nullptr;
  TFilterModel() {
    // The model has to be built before elements 0 and 1 can be taken from its soil list.
    test::BuildTwoTetrahedraModel(*Model);
    test::FillStructureTypeLists(*Model);
    Sand = Model->SoilElementList()[0];
    Clay = Model->SoilElementList()[1];
  }
  // Gives the sand's material a parameter and reads the material facts anew.
  void SetSand(const char* AName, double AValue) {
    TCluster& cluster = *Sand->Cluster();
    // A cast to a reference throws std::bad_cast if the cluster holds another kind of material, so
    // a changed fixture fails loudly here.
    dynamic_cast<test::TFakeMaterialX&>(*cluster.MaterialX()).Set(AName, AValue);
    const std::int32_t number = cluster.SoilMatNo();
    // The detour over number + 1 makes both calls real changes, while the cluster ends with the
    // number it had: 1 goes to 2 and back to 1.
    cluster.SetSoilMatNo(number + 1);
    cluster.SetSoilMatNo(number);
  }
};

TEST(ResultFilter, TheMaterialDecidesWhatIsShown) {
  struct TCase {
    const char* Name;
    // Null leaves the fixture's material as it is; Value is then not used.
    const char* Parameter;
    double Value;
    TContourType Type;
    TShowStressForNonPorous Show;
    bool Hidden;
  };
  using enum TShowStressForNonPorous;
  // Several rows form pairs that differ in one input. With DrainageType 4, ctSigxxE goes from
  // hidden to shown when the setting changes from ssfnpNever to ssfnpAlways, while ctPSteady stays
  // hidden even with ssfnpAlways. With SoilModel 2, ctIsotropicOCR is hidden, with 3 it is shown.
  const TCase cases[] = {
      {"plain soil shows stresses", nullptr, 0, ctSigxxE, ssfnpNever, false},
      {"non-porous hides stresses", "DrainageType", 4, ctSigxxE, ssfnpNever, true},
      {"unless asked to show them", "DrainageType", 4, ctSigxxE, ssfnpAlways, false},
      {"non-porous hides pore pressures always", "DrainageType", 4, ctPSteady, ssfnpAlways, true},
      {"undrained C hides pore pressures", "DrainageType", 3, ctPWater, ssfnpNever, true},
      {"geometry is never hidden", "DrainageType", 4, ctX, ssfnpNever, false},
      {"elastic hides strength even when stresses show", "SoilModel", 1, ctRelativeShearStress, ssfnpAlways, true},
      {"Mohr-Coulomb has no cap", "SoilModel", 2, ctIsotropicOCR, ssfnpNever, true},
      {"Hardening Soil has one", "SoilModel", 3, ctIsotropicOCR, ssfnpNever, false},
      {"small-strain quantities need HS small", "SoilModel", 3, ctMinRelStiff, ssfnpNever, true},
      {"state parameters are never hidden by the material", "DrainageType", 4, ctStateParameter, ssfnpNever, false},
      {"NGI-ADP quantities need NGI-ADP", "SoilModel", 2, ctASSRKappa, ssfnpNever, true},
      {"which has them", "SoilModel", 9, ctASSGammaP, ssfnpNever, false},
      {"concrete quantities need the concrete model", "SoilModel", 2, ctEpsxzcrE, ssfnpNever, true},
      {"which has them from the first", "SoilModel", 13, ctDeltaT, ssfnpNever, false},
      {"liquefaction quantities need UBC3D", "SoilModel", 3, ctNRev, ssfnpNever, true},
      {"which has them from the first", "SoilModel", 14, ctSinPhiMob, ssfnpNever, false},
      {"non-porous hides the last hydraulic gradient", "DrainageType", 4, ctHydraulicGradientz, ssfnpAlways, true},
      {"other quantities are not in the table", "DrainageType", 4, ctUx, ssfnpNever, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new model for each row keeps a parameter set by one row from reaching the next.
    TFilterModel m;
    if (c.Parameter) m.SetSand(c.Parameter, c.Value);
    TResultFilter filter(m.Model.get());
    filter.SetShowStressForNonPorous(c.Show);
    EXPECT_EQ(filter.IsResultFiltered(c.Type, *m.Sand), c.Hidden);
  }
}

// The filter gets no setting of its own here, so for the non-porous sand the model's setting
// decides: false hides ctSigxxE, true shows it.
TEST(ResultFilter, TheProjectSettingDecidesByDefault) {
  TFilterModel m;
  m.SetSand("DrainageType", 4);
  TResultFilter filter(m.Model.get());
  m.Model->SetShowStressForNonPorous(false);
  EXPECT_TRUE(filter.IsResultFiltered(ctSigxxE, *m.Sand));
  m.Model->SetShowStressForNonPorous(true);
  EXPECT_FALSE(filter.IsResultFiltered(ctSigxxE, *m.Sand));
}

TEST(ResultFilter, ClustersWithoutMaterialOrSoilShowOnlyGeometry) {
  TFilterModel m;
  TResultFilter filter(m.Model.get());
  // The steps of this test build on one another. A dry cluster loses its pore water pressure but
  // keeps its effective stress.
  m.Sand->Cluster()->SetIsDry(true);
  EXPECT_TRUE(filter.IsResultFiltered(ctPWater, *m.Sand));
  EXPECT_FALSE(filter.IsResultFiltered(ctSigxxE, *m.Sand));
  m.Sand->Cluster()->SetHasSoil(false);
  EXPECT_TRUE(filter.IsResultFiltered(ctUx, *m.Sand));
  // The soil is put back first, so that the missing material alone accounts for the hidden ctUx
  // below.
  m.Sand->Cluster()->SetHasSoil(true);
  m.Sand->Cluster()->SetMaterialX(nullptr);
  EXPECT_TRUE(filter.IsResultFiltered(ctUx, *m.Sand));
  EXPECT_FALSE(filter.IsResultFiltered(ctX, *m.Sand));
  // An element outside any cluster is treated alike, never read through.
  m.Clay->SetCluster(nullptr);
  EXPECT_TRUE(filter.IsResultFiltered(ctUx, *m.Clay));
  // ctQualitySICN stays visible as ctX does above: it needs neither a material nor a cluster.
  EXPECT_FALSE(filter.IsResultFiltered(ctQualitySICN, *m.Clay));
}

TEST(ResultFilter, DeconfinementShowsOnlyForInactiveElementsWhateverTheRules) {
  TFilterModel m;
  int asked = 0;
  // This rule hides whatever it is asked about and counts the questions, which tells an answer
  // given by the rule from one given before it.
  TResultFilter filter(m.Model.get(), [&](const TSoilElem&) {
    ++asked;
    return true;
  });
  EXPECT_TRUE(filter.IsResultFiltered(ctDeconfinement, *m.Sand));
  EXPECT_FALSE(filter.IsResultFiltered(ctDeconfinement, *m.Clay));
  // Deconfinement is settled before the rules: the clay was shown although the rule would have
  // hidden it.
  EXPECT_EQ(asked, 0);
  // Otherwise the rule hides everything, geometry too.
  EXPECT_TRUE(filter.IsResultFiltered(ctX, *m.Sand));
  EXPECT_EQ(asked, 1);
}

TEST(ResultFilter, RulesAreAskedInOrderUntilOneHides) {
  TFilterModel m;
  std::vector<int> asked;
  TResultFilter filter(m.Model.get());
  // The comma operator logs the rule's number and then yields the value on its right as the
  // answer.
  filter.AddSoilElemFilter([&](const TSoilElem&) { return asked.push_back(1), false; });
  filter.AddSoilElemFilter([&](const TSoilElem& E) { return asked.push_back(2), &E == m.Sand; });
  filter.AddSoilElemFilter([&](const TSoilElem&) { return asked.push_back(3), false; });
  EXPECT_TRUE(filter.IsResultFiltered(ctUx, *m.Sand));
  // Rule 1 let the sand pass and rule 2 hid it, so rule 3 was not asked.
  EXPECT_EQ(asked, (std::vector{1, 2}));
  int structuresAsked = 0;
  // Structures have rules of their own, added by a separate call and handed a TStructure.
  filter.AddStructureFilter([&](const TStructure&) { return ++structuresAsked, true; });
  EXPECT_TRUE(filter.IsResultFiltered(ctUx, *m.Model->StructureList()[0]));
  EXPECT_EQ(structuresAsked, 1);
}

TEST(ResultFilter, ForcesAndStressesInsideRigidBodiesAreHidden) {
  TFilterModel m;
  std::vector<std::int32_t> all(static_cast<std::size_t>(m.Model->Nodes().Count()));
  // Node numbers start at 1, so this lists each node of the model and makes all elements rigid,
  // the sand included.
  std::iota(all.begin(), all.end(), 1);
  m.Model->RigidBodyInfo().Rebuild(all, m.Model->Nodes(), m.Model->SoilElementList(), m.Model->StructureList());
  TResultFilter filter(m.Model.get());
  EXPECT_TRUE(filter.IsResultFiltered(ctSigxxE, *m.Sand));
  EXPECT_FALSE(filter.IsResultFiltered(ctPSteady, *m.Sand));  // a groundwater stress
  EXPECT_FALSE(filter.IsResultFiltered(ctUx, *m.Sand));
  TStructure& plate = *m.Model->GetStructureTypeList(TStructureType::fsPlate)[0];
  TStructure& interface = *m.Model->GetStructureTypeList(TStructureType::fsInterface)[0];
  // Both must be rigid before the filter is asked; otherwise a visible interface stress would
  // prove nothing.
  ASSERT_TRUE(m.Model->RigidBodyInfo().IsRigid(&plate));
  ASSERT_TRUE(m.Model->RigidBodyInfo().IsRigid(&interface));
  EXPECT_TRUE(filter.IsResultFiltered(ctSigxxE, plate));
  EXPECT_FALSE(filter.IsResultFiltered(ctUx, plate));
  // The interface is just as rigid as the plate, yet its stress stays visible: being rigid does
  // not hide stresses for this structure type.
  EXPECT_FALSE(filter.IsResultFiltered(ctSigxxE, interface));
  // The data model asks a filter without further rules.
  EXPECT_TRUE(m.Model->DoSkipResultDisplay(ctSigxxE, &plate));
  EXPECT_FALSE(m.Model->DoSkipResultDisplay(ctSigxxE, &interface));
  EXPECT_TRUE(m.Model->DoSkipResultDisplay(ctSigxxE, m.Sand));
}

}  // namespace result_filter_test
}  // namespace qvx
