#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "project/GlobalDataModelDefinitions.h"

using namespace qvx;

namespace data_model_enumerations_test {

class DataModelEnumerations : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeGlobalDataModelTexts(); }
};

// "Exception: <message>" of what the action raises, or "no error".
template <class F>
std::string RaisedBy(F AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
  return "no error";
}

TModelComponentSet Components(std::initializer_list<int> AOrdinals) {
  TModelComponentSet set;
  for (const int i : AOrdinals) set.Include(static_cast<TModelComponentType>(i));
  return set;
}

// Ordinals are stored in files and keys: counts and a few positions per enumeration.
TEST_F(DataModelEnumerations, CountsAndOrdinals) {
  EXPECT_EQ(EnumCount<TStructureType>(), 35u);
  EXPECT_EQ(Ord(TStructureType::fsNodeFixity), 32);
  EXPECT_EQ(Ord(TStructureType::fsCable3D), 34);
  EXPECT_EQ(Ord(TStructureType::fsHingePoint), 24);
  EXPECT_EQ(EnumCount<TModelComponentType>(), 47u);
  EXPECT_EQ(Ord(TModelComponentType::esNode), 29);
  EXPECT_EQ(Ord(TModelComponentType::esCable3D), 46);
  EXPECT_EQ(EnumCount<TCallType>(), 12u);
  EXPECT_EQ(Ord(TCallType::cltPreviewIntermediateResults), 11);
  EXPECT_EQ(EnumCount<TScaleGroup>(), 44u);
  EXPECT_EQ(Ord(TScaleGroup::sgLocalAxes), 43);
  EXPECT_EQ(EnumCount<TSoilModelType>(), 16u);
  EXPECT_EQ(Ord(TSoilModelType::smUBC3DPLM), 15);
  EXPECT_EQ(EnumCount<TCalculationType>(), 12u);
  EXPECT_EQ(Ord(TCalculationType::calSteadyState), 11);
  EXPECT_EQ(EnumCount<TSoilElemType>(), 6u);
  EXPECT_EQ(Ord(TSoilElemType::set2DTriangle15Nodes), 5);
  EXPECT_EQ(EnumCount<TNSPMPType>(), 8u);
  EXPECT_EQ(EnumCount<TTableDataType>(), 9u);
  EXPECT_EQ(Ord(TTableDataType::tdStructureMaterialPoints), 8);
  EXPECT_EQ(EnumCount<TTestableCalculationType>(), 7u);
  EXPECT_EQ(EnumCount<TCrossSectionType>(), 6u);
  EXPECT_EQ(EnumCount<TAnalysisType>(), 3u);
  EXPECT_EQ(EnumCount<TQuantityType_DataModel>(), 40u);
  EXPECT_EQ(Ord(TQuantityType_DataModel::qtdmFlowField), 18);
  EXPECT_EQ(Ord(TQuantityType_DataModel::qtdmAccelerationInG), 33);
  EXPECT_EQ(Ord(TQuantityType_DataModel::qtdmAtomicAngle), 39);
}

TEST_F(DataModelEnumerations, StructureTypeTexts) {
  const std::pair<TStructureType, std::pair<std::string_view, std::string_view>> rows[] = {
      {TStructureType::fsNone, {"fsNone", "None"}},
      {TStructureType::fsGeoGrid, {"fsGeogrid", "Geogrid"}},
      {TStructureType::fsDistLoad, {"fsSurfaceLoad", "Surface load"}},
      {TStructureType::fsPointSupport, {"fsFixedEndAnchor", "Fixed-end anchor"}},
      {TStructureType::fsWDistLoad, {"fsWaterLoad", "Water load"}},
      {TStructureType::fsPrediscDispl, {"fsPrescribedDisplacement", "Prescribed displacements"}},
      {TStructureType::fsDrain, {"fsLineDrain", "Drain"}},
      {TStructureType::fsEmbeddedPile, {"fsEmbeddedBeam", "Embedded beam"}},
      {TStructureType::fsFixedAnchor, {"fsFixedEndAnchor2D", "Fixed-end anchor"}},
      {TStructureType::fsHingePoint, {"fsConnection", "Connection"}},
      {TStructureType::fsSurfaceDrain, {"fsSurfaceDrain", "Drain"}},
      {TStructureType::fsEmbeddedPileRow, {"fsEmbeddedBeam", "Embedded beam"}},
      {TStructureType::fsDiscontinuity3D, {"fsDiscontinuity", "Discontinuity"}},
      {TStructureType::fsNodeFixity, {"", ""}},
      {TStructureType::fsNodeRotationFixity, {"", ""}},
      {TStructureType::fsCable3D, {"fsCable", "Cable"}},
  };
  for (const auto& [type, texts] : rows) {
    EXPECT_EQ(StructureTypeIdentifiers()[type], texts.first) << Ord(type);
    EXPECT_EQ(StructureTypeNames()[type], texts.second) << Ord(type);
  }
  EXPECT_EQ(StructureTypeNames()[static_cast<TStructureType>(200)], "");
}

TEST_F(DataModelEnumerations, StructureTypeValidity) {
  struct Case {
    TStructureType Type;
    bool In2D;
    bool In3D;
  };
  const Case cases[] = {
      {TStructureType::fsPlate2D, true, false},
      {TStructureType::fsPlate, false, true},
      {TStructureType::fsSoil, true, true},
      {TStructureType::fsInterface, true, true},
      {TStructureType::fsDiscontinuity2D, true, false},
      {TStructureType::fsDiscontinuity3D, false, true},
      {TStructureType::fsEmbeddedPileRow, true, false},
      {TStructureType::fsRigidBody, false, true},
      {TStructureType::fsNodeFixity, true, true},
      {TStructureType::fsCable3D, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsStructureTypeValidForDimension(c.Type, false), c.In2D) << Ord(c.Type);
    EXPECT_EQ(IsStructureTypeValidForDimension(c.Type, true), c.In3D) << Ord(c.Type);
  }
  for (std::size_t i = 0; i < EnumCount<TStructureType>(); ++i) {
    const auto type = static_cast<TStructureType>(i);
    EXPECT_TRUE(IsStructureTypeValidForDimension(type, false) || IsStructureTypeValidForDimension(type, true)) << i;
  }
  EXPECT_FALSE(IsStructureTypeValidForDimension(static_cast<TStructureType>(35), true));
}

TEST_F(DataModelEnumerations, ModelComponentTexts) {
  std::vector<int> withoutIdentifier;
  for (std::size_t i = 0; i < EnumCount<TModelComponentType>(); ++i) {
    const auto identifier = ModelComponentIdentifiers()[i];
    if (identifier.empty()) {
      withoutIdentifier.push_back(static_cast<int>(i));
    } else {
      EXPECT_EQ(identifier.substr(0, 2), "es") << i;
    }
  }
  EXPECT_EQ(withoutIdentifier, (std::vector<int>{18, 33, 38, 39, 41, 42, 44, 45}));
  EXPECT_EQ(ModelComponentIdentifiers()[TModelComponentType::esSoil_Triangle_2D], "esSoil_Triangle_2D");
  EXPECT_EQ(ModelComponentIdentifiers()[TModelComponentType::esPrescribedDispl], "esPrescribedDispl");
  EXPECT_EQ(ModelComponentNames()[TModelComponentType::esPointSupport], "Fixed-end anchor");
  EXPECT_EQ(ModelComponentNames()[TModelComponentType::esHingePoint], "Hinge point");
  EXPECT_EQ(ModelComponentNames()[TModelComponentType::esDiscontinuity2D], "Discontinuity");
  EXPECT_EQ(ModelComponentNames()[TModelComponentType::esDiscontinuity3D], "Discontinuity");
  EXPECT_EQ(ModelComponentNames()[TModelComponentType::esWall], "");
}

TEST_F(DataModelEnumerations, ModelComponentMaps) {
  // The soil components 3 to 12 stand for soil in both dimensions.
  for (int i = 3; i <= 12; ++i) {
    EXPECT_EQ(ModelComponentToStructureType(true, static_cast<TModelComponentType>(i)), TStructureType::fsSoil) << i;
    EXPECT_EQ(ModelComponentToStructureType(false, static_cast<TModelComponentType>(i)), TStructureType::fsSoil) << i;
  }
  struct Case {
    TModelComponentType Component;
    TStructureType In3D;
    TStructureType In2D;
  };
  const Case cases[] = {
      {TModelComponentType::esPlate, TStructureType::fsPlate, TStructureType::fsPlate2D},
      {TModelComponentType::esGeoGrid, TStructureType::fsGeoGrid, TStructureType::fsGeoGrid2D},
      {TModelComponentType::esWall, TStructureType::fsWall, TStructureType::fsWall},
      {TModelComponentType::esDistWaterLoad, TStructureType::fsNone, TStructureType::fsNone},
      {TModelComponentType::esHeatpipe, TStructureType::fsNone, TStructureType::fsNone},
      {TModelComponentType::esEmbeddedPileRow, TStructureType::fsNone, TStructureType::fsEmbeddedPileRow},
      {TModelComponentType::esDiscontinuity2D, TStructureType::fsNone, TStructureType::fsDiscontinuity2D},
      {TModelComponentType::esDiscontinuity3D, TStructureType::fsDiscontinuity3D, TStructureType::fsNone},
      {TModelComponentType::esCable2D, TStructureType::fsNone, TStructureType::fsCable2D},
      {TModelComponentType::esCable3D, TStructureType::fsCable3D, TStructureType::fsNone},
      {TModelComponentType::esNodeRotationFixity, TStructureType::fsNodeRotationFixity,
       TStructureType::fsNodeRotationFixity},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModelComponentStructureTypes3D()[c.Component], c.In3D) << Ord(c.Component);
    EXPECT_EQ(ModelComponentStructureTypes2D()[c.Component], c.In2D) << Ord(c.Component);
  }
  EXPECT_EQ(ModelComponentToStructureType(true, static_cast<TModelComponentType>(60)), TStructureType::fsNone);

  EXPECT_EQ(ModelComponentsToStructureTypes(true, Components({17, 29})),
            (TStructureTypeSet{TStructureType::fsBeam, TStructureType::fsNone}));
  EXPECT_EQ(ModelComponentsToStructureTypes(false, Components({19})), TStructureTypeSet{TStructureType::fsPlate2D});
  EXPECT_EQ(ModelComponentsToStructureTypes(true, Components({19})), TStructureTypeSet{TStructureType::fsPlate});
  EXPECT_TRUE(ModelComponentsToStructureTypes(true, {}).Empty());
}

// The component of a structure type agrees with the type each component stands
// for: a component standing for a type in either dimension is that type's
// component, unless the type has none (soil, walls and loads).
TEST_F(DataModelEnumerations, ModelComponentOfStructureTypes) {
  for (std::size_t i = 0; i < EnumCount<TModelComponentType>(); ++i) {
    const auto component = static_cast<TModelComponentType>(i);
    for (const bool is3D : {true, false}) {
      const TStructureType type = ModelComponentToStructureType(is3D, component);
      if (type == TStructureType::fsNone) continue;
      const TModelComponentType back = StructureTypeToModelComponent(type);
      EXPECT_TRUE(back == component || back == TModelComponentType::esNone) << i << " " << is3D;
    }
  }
  // Types that share a component, and types the reverse tables do not name.
  EXPECT_EQ(StructureTypeToModelComponent(TStructureType::fsFloor), TModelComponentType::esPlate);
  EXPECT_EQ(StructureTypeToModelComponent(TStructureType::fsSurfaceDrain), TModelComponentType::esDrain);
  EXPECT_EQ(StructureTypeToModelComponent(TStructureType::fsWDistLoad), TModelComponentType::esNone);
  EXPECT_EQ(StructureTypeToModelComponent(TStructureType::fsRigidBody), TModelComponentType::esNone);
  EXPECT_EQ(Ord(StructureTypeToModelComponent(TStructureType::fsCable3D)), 46);
}

TEST_F(DataModelEnumerations, SingleStructureTypeOfComponents) {
  EXPECT_EQ(ModelComponentsToSingleStructureType(true, Components({3, 4, 5})), TStructureType::fsSoil);
  // A component standing for no structure that comes first is passed over.
  EXPECT_EQ(ModelComponentsToSingleStructureType(true, Components({1, 17})), TStructureType::fsBeam);
  EXPECT_EQ(ModelComponentsToSingleStructureType(true, {}), TStructureType::fsNone);
  EXPECT_EQ(ModelComponentsToSingleStructureType(true, Components({1, 2, 29})), TStructureType::fsNone);
  EXPECT_EQ(ModelComponentsToSingleStructureType(false, Components({19})), TStructureType::fsPlate2D);
  // One that comes after a structure is a second, different type.
  EXPECT_EQ(RaisedBy([] {
              ModelComponentsToSingleStructureType(true, Components({17, 29}));
            }),
            "Exception: Structure type ambiguous.");
  EXPECT_EQ(RaisedBy([] {
              ModelComponentsToSingleStructureType(false, Components({17, 19}));
            }),
            "Exception: Structure type ambiguous.");
}

TEST_F(DataModelEnumerations, CallTypes) {
  EXPECT_EQ(CallTypeIdentifiers()[TCallType::cltCalculationResults], "CalculationResults");
  EXPECT_EQ(CallTypeNames()[TCallType::cltCalculationResults], "Calculation results");
  EXPECT_EQ(CallTypeNames()[TCallType::cltMeshPointSelection], "Select nodes and stress points");
  EXPECT_EQ(CallTypeNames()[TCallType::cltSurface], "*** NO LONGER SUPPORTED ***");
  EXPECT_EQ(CallTypeNames()[TCallType::cltGeneratedMeshZIR2D], "*** NO LONGER SUPPORTED ***");
  for (const auto type : {TCallType::cltUndefined, TCallType::cltGeneratedMeshUnnamed, TCallType::cltProjectFile})
    EXPECT_EQ(CallTypeNames()[type], "") << Ord(type);
  EXPECT_EQ(CallTypeIdentifiers()[TCallType::cltProjectFile], "");

  const std::pair<const char*, TCallType> cases[] = {
      {"calculationresults", TCallType::cltCalculationResults},
      {"PREVIEWINTERMEDIATERESULTS", TCallType::cltPreviewIntermediateResults},
      {"GeneratedMesh", TCallType::cltGeneratedMesh},
      {"Undefined", TCallType::cltUndefined},
      {"NoSuchCallType", TCallType::cltUndefined},
      // An empty text would match the two call types without identifier.
      {"", TCallType::cltUndefined},
  };
  for (const auto& [text, type] : cases) EXPECT_EQ(CallTypeFromIdentifier(text), type) << text;
}

TEST_F(DataModelEnumerations, CrossSectionTypes) {
  EXPECT_EQ(CrossSectionTypeIdentifiers()[TCrossSectionType::cst3DLine], "cst3DLine");
  EXPECT_EQ(CrossSectionTypeFromIdentifier("CST2D"), TCrossSectionType::cst2D);
  EXPECT_EQ(CrossSectionTypeFromIdentifier("cstvertical"), TCrossSectionType::cstVertical);
  EXPECT_EQ(CrossSectionTypeFromIdentifier("diagonal"), TCrossSectionType::cstNone);
  EXPECT_EQ(CrossSectionTypeFromIdentifier(""), TCrossSectionType::cstNone);
}

TEST_F(DataModelEnumerations, CurvePointTypeOfValueKinds) {
  EXPECT_EQ(NSPMPTypeToCurvePointType(TNSPMPType::nspmpNode), TCurvePointType::cptNode);
  EXPECT_EQ(NSPMPTypeToCurvePointType(TNSPMPType::nspmpStructureNode), TCurvePointType::cptNode);
  EXPECT_EQ(NSPMPTypeToCurvePointType(TNSPMPType::nspmpStressPoint), TCurvePointType::cptStressPoint);
  EXPECT_EQ(NSPMPTypeToCurvePointType(TNSPMPType::nspmpStructureStressPoint), TCurvePointType::cptStressPoint);
  EXPECT_EQ(NSPMPTypeToCurvePointType(TNSPMPType::nspmpSoilMaterialPoint), TCurvePointType::cptMaterialPoint);
  EXPECT_EQ(RaisedBy([] { NSPMPTypeToCurvePointType(TNSPMPType::nspmpSoilElement); }),
            "Exception: Unsupported NSPMP type encountered: 4");
  EXPECT_EQ(RaisedBy([] { NSPMPTypeToCurvePointType(TNSPMPType::nspmpStructureElement); }),
            "Exception: Unsupported NSPMP type encountered: 5");
  EXPECT_EQ(RaisedBy([] { NSPMPTypeToCurvePointType(TNSPMPType::nspmpStructureMaterialPoint); }),
            "Exception: Unsupported NSPMP type encountered: 7");
  EXPECT_EQ(RaisedBy([] { NSPMPTypeToCurvePointType(static_cast<TNSPMPType>(9)); }),
            "Exception: Unsupported NSPMP type encountered: 9");
}

TEST_F(DataModelEnumerations, ScaleGroups) {
  EXPECT_EQ(ScaleGroupIdentifiers()[TScaleGroup::sgUndefined], "sgUndefined");
  EXPECT_EQ(ScaleGroupIdentifiers()[TScaleGroup::sgStructuralForcesBendingMoment], "sgStructuralForcesBendingMoment");
  EXPECT_EQ(ScaleGroupNames()[TScaleGroup::sgUndefined], "None");
  EXPECT_EQ(ScaleGroupNames()[TScaleGroup::sgConnectivityPlot], "Gap distance");
  EXPECT_EQ(ScaleGroupNames()[TScaleGroup::sgAccelerationInG], "Acceleration in 'g'");
  EXPECT_EQ(ScaleGroupNames()[TScaleGroup::sgGWHead], "Head");
  EXPECT_EQ(ScaleGroupNames()[TScaleGroup::sgLocalAxes], "Local axes");
  EXPECT_EQ(ScaleGroupHint(TScaleGroup::sgConnectivityPlot),
            "Gap distance applies to the visualization of interfaces and discontinuities.");
  EXPECT_EQ(ScaleGroupHint(TScaleGroup::sgDeformation), "");
}

TEST_F(DataModelEnumerations, AnalysisCalculationAndPlasticPointNames) {
  EXPECT_EQ(AnalysisTypeNames()[TAnalysisType::atPlaneStrain], "Plane strain");
  EXPECT_EQ(AnalysisTypeNames()[TAnalysisType::atAxisymmetric], "Axisymmetric");
  EXPECT_EQ(AnalysisTypeNames()[TAnalysisType::atUndefined], "");
  EXPECT_EQ(CalculationTypeNames()[TCalculationType::calUndefined], "");
  EXPECT_EQ(CalculationTypeNames()[TCalculationType::calInitial], "Initial stage calculation");
  EXPECT_EQ(CalculationTypeNames()[TCalculationType::calCoupled], "Coupled analysis");
  EXPECT_EQ(CalculationTypeNames()[TCalculationType::calSteadyState], "Steady state");

  const std::vector<std::string> expected = {"Elastic",
                                             "Failure",
                                             "Tension cut-off",
                                             "Cap",
                                             "Cap + hardening",
                                             "Hardening",
                                             "Liquefied",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "Failure *",
                                             "Tension cut-off *",
                                             "Cap *",
                                             "Cap + Hardening *",
                                             "Hardening *",
                                             "Liquefied *",
                                             "Plasticity in local 1 direction only",
                                             "Plasticity in local 2 direction only",
                                             "Plasticity in local 1 and 2 directions"};
  EXPECT_EQ(std::vector<std::string>(PlasticPointStateNames().begin(), PlasticPointStateNames().end()), expected);
  EXPECT_EQ(PlasticPointStateNames()[std::size_t{20}], "");
}

TEST_F(DataModelEnumerations, SetsOfNumberedValues) {
  TResultGroupSet groups;
  groups.Include(static_cast<TResultGroup>(1)).Include(static_cast<TResultGroup>(38));
  EXPECT_EQ(groups.Raw(), (std::uint64_t{1} << 1) | (std::uint64_t{1} << 38));
  // The soil-element sides of a tetrahedron, 9 to 12, as a 64-bit value.
  EXPECT_EQ(Components({9, 10, 11, 12}).Raw(), 0x1E00u);
}

}  // namespace data_model_enumerations_test
