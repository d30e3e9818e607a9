/*
 * Pins the enumerations of the project database: how many values they have, how wide they are
 * stored, which ordinals lie behind the names and which texts are displayed. Counts and sampled
 * ordinals work as a pair, since a row lost in one place and one added in another leave the count
 * alone but move the ordinals between them. Display names of result variables and SUF parameters
 * come from a rule applied to the enumerator's name, unless one of the two exception tables
 * overrides it. The tests share only these constant tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "projectdb/FacadeTypes.h"
#include "projectdb/ProjectDBTypes.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace project_db_vocabulary_test {

// Pairs an enumerator with the text expected for it; the enumeration is a parameter so that one
// form serves result variables, SUF parameters and mesh structures. Text does not own its
// characters, which is sound here because the rows are filled from string literals, and those last
// as long as the program.
template <class E>
struct TNamed {
  E Value;
  std::string_view Text;
};

// Result variables whose display text does not follow the naming rule.
constexpr TNamed<TResultVariable> ResultVariableExceptions[] = {
    {rvStateParametersNGI_ADP, "State Parameters for NGI ADP"},
    {rvMaximumBendingMoment1, "Max Bending Moment 1"},
    {rvMaximumBendingMoment2, "Max Bending Moment 2"},
    {rvMaximumBendingMoment3, "Max Bending Moment 3"},
    {rvMaximumHoopForce, "Max Hoop Force"},
    {rvMinimumBendingMoment1, "Min Bending Moment 1"},
    {rvMinimumBendingMoment2, "Min Bending Moment 2"},
    {rvMinimumBendingMoment3, "Min Bending Moment 3"},
    {rvMinimumHoopForce, "Min Hoop Force"},
    {rvPhi_C_Reduction, "Phi-C Reduction Value"},
    {rvArcLengthFactor, "Arc-Length Factor"},
    {rvPlasticShearStrain, "Plastic Shear Strain (Duncan-Chang)"},
    {rvYoungsModulus, "Young's Modulus"},
    {rvMaxSkinResistance, "Maximum Skin Resistance"},
    {rvTotalDisplacementReactionForce, "Total Reaction Force of Displacement"},
    {rvNumberIterations, "Number of Iterations"},
    {rvPlasticMCHistory, "Plastic MC History"},
    {rvNumberPlasticPoints, "Number of Plastic Points"},
    {rvNumberInaccuratePlasticPoints, "Number of Inaccurate Plastic Points"},
    {rvNumberNegativePlasticPoints, "Number of Negative Plastic Points"},
    {rvNumberSofteningPoints, "Number of Softening Points"},
    {rvNumberApexPoints, "Number of Apex Points"},
    {rvNumberInaccurateApexPoints, "Number of Inaccurate Apex Points"},
    {rvNumberTensionPoints, "Number of Tension Points"},
    {rvNumberInaccurateTensionPoints, "Number of Inaccurate Tension Points"},
    {rvNodeToNodeAnchorForce1, "Node to Node Anchor Force 1"},
    {rvNodeToNodeAnchorForce2, "Node to Node Anchor Force 2"},
    {rvRelativePortionActiveArea, "Relative Portion of Active Area"},
    {rvSumMStage, "SumMStage"},
    {rvSumMSF, "SumMSF"},
    {rvPreOverburdenPressure, "Pre-Overburden Pressure"},
    {rvInitialMaxEffectivePrincipalStress, "Max Stress 11 at Beginning of Phase"},
    {rvMaximumShearForce12, "Max Shear Force 12"},
    {rvMaximumShearForce13, "Max Shear Force 13"},
    {rvMaximumShearForce23, "Max Shear Force 23"},
    {rvMinimumShearForce12, "Min Shear Force 12"},
    {rvMinimumShearForce13, "Min Shear Force 13"},
    {rvMinimumShearForce23, "Min Shear Force 23"},
    {rvMaximumNormalForce1, "Max Normal Force 1"},
    {rvMaximumNormalForce2, "Max Normal Force 2"},
    {rvMinimumNormalForce1, "Min Normal Force 1"},
    {rvMinimumNormalForce2, "Min Normal Force 2"},
    {rvSumMStageIncrement, "SumMStage Increment"},
    {rvSumMSFIncrement, "SumMSF Increment"},
    {rvNumberTensionPointsInterface, "Number of Tension Points Interface"},
    {rvNumberHardeningPoints, "Number of Hardening Points"},
    {rvNumberCapPoints, "Number of Cap Points"},
    {rvSigmaTMin2, "Radius of Mohr-circle"},
    {rvSigmaAngle2D, "Principal Stress Direction"},
    {rvSigmaRotation, "Principal Stress Rotation"},
    {rvSigmaESum2, "Centre of Mohr-circle"},
    {rvNumberPlasticPointsInterface, "Number of Plastic Points Interface"},
    {rvStateParametersHS_Small, "State Parameters HS_Small"},
    {rvStateParametersSO_EVP, "State Parameters SO_EVP"},
    {rvStateParametersUBC3D_RUZ, "State Parameters UBC3D_RUZ"},
    {rvUDFMStateVariablesSize, "UDFM State Variables Size"},
    {rvUDFMStateVariables, "UDFM State Variables"},
    {rvUDFMNames, "UDFM Names"},
    {rvGWF_BC_ActiveState, "GWF_BC Active State"},
    {rvGWF_BC_Info, "GWF_BC Info"},
    {rvGWF_BC_Limits, "GWF_BC Limits"},
    {rvAnchorEquivalentLength, "Fixed-End Anchor Length"},
    {rvAnchorEquivalentDirection, "Fixed-End Anchor Direction"},
    {rvPrescribedStaticPointLoad, "Prescribed Point Load"},
    {rvEpsSum2, "(ε_1+ε_3)/2"},
    {rvEpsSum2Incremental, "(Δε_1+Δε_3)/2"},
    {rvEpsSum2Phase, "(Pε_1+Pε_3)/2"},
    {rvEpsMin2, "(ε_1-ε_3)/2"},
    {rvEpsMin2Incremental, "(Δε_1-Δε_3)/2"},
    {rvEpsMin2Phase, "(Pε_1-Pε_3)/2"},
    {rvStrainAngle, "Principal Strain Direction"},
    {rvIncrementalStrainAngle, "Principal Incremental Strain Direction"},
    {rvPhaseStrainAngle, "Principal Phase Strain Direction"},
    {rvStrainRotation, "Principal Strain Rotation"},
    {rvIncrementalStrainRotation, "Principal Incremental Strain Rotation"},
    {rvPhaseStrainRotation, "Principal Phase Strain Rotation"},
    {rvMobilizedPhi, "Mobilized φ"},
    {rvLocalDisplacement, "Displacement in local coordinates"},
    {rvLocalIncrementalDisplacement, "Incremental displacement in local coordinates"},
    {rvLocalPhaseDisplacement, "Phase displacement in local coordinates"},
    {rvLocalRotation, "Rotation in local coordinates"},
    {rvLocalRelativeDisplacement, "Relative displacement in local coordinates"},
    {rvPrincipalTotalStress, "Principal Total  Stress"},
    {rvSigmaTSum2, "Centre of Mohr-circle for total stress"},
    {rvQualityLinLength, "Element LinLength Quality"},
    {rvPrescribedStaticPlaneMoment, "Prescribed Static Moment Per Length"},
    {rvAnchorForcesMin, "Anchor Forces Minimum"},
    {rvAnchorForcesMax, "Anchor Forces Maximum"},
    {rvLocalScalarDisplacement, "Scalar displacement in local coordinates"},
    {rvLocalScalarIncrementalDisplacement, "Scalar incremental displacement in local coordinates"},
    {rvLocalScalarPhaseDisplacement, "Scalar phase displacement in local coordinates"},
    {rvLocalScalarRotation, "Scalar rotation in local coordinates"},
    {rvMaximumBendingMoment3PerLength, "Maximum Bending Moment3 Per Length"},
    {rvOCR1, "OCR1"},
    {rvSICN, "Signed Inverse Condition Number"},
};

// SUF parameter types whose display text does not follow the naming rule. Some words stay joined,
// and not uniformly: ptHeatFluxFunction gives "HeatFluxFunction", while ptHeatFluxFunctionSignal
// gives "HeatFlux Function Signal". The spacing must therefore be copied row by row and not
// inferred from a neighbour.
constexpr TNamed<TSUFParameterType> SUFParameterTypeExceptions[] = {
    {ptStressPoints, "StressPoints"},
    {ptHeatFluxFunction, "HeatFluxFunction"},
    {ptThermoTransferFunction, "ThermoTransfer Function"},
    {ptRigidBodyMultiplier, "RigidBody Multiplier"},
    {ptHeatFluxFunctionSignal, "HeatFlux Function Signal"},
    {ptThermoTransferFunctionSignal, "ThermoTransfer Function Signal"},
    {ptRigidBodyMultiplierSignal, "RigidBody Multiplier Signal"},
    {ptGWFBoundaryBehaviour, "GWF Boundary Behaviour"},
    {ptSeepageBoundary, "SeepageBoundary"},
    {ptThermoSyphonBoundary, "ThermoSyphon Boundary"},
    {ptIrrelevantPoint, "Irrelevant Position"},
};

}  // namespace project_db_vocabulary_test

using namespace project_db_vocabulary_test;

// The counts include the values that stand for nothing, such as rvNoVariable. Its ordinal is 410
// and the first ordinal is 0, hence 411 result variables. A new enumerator needs its count raised
// here, and where it is not added at the end, the ordinals after it move as well.
TEST(ProjectDBVocabulary, EnumerationsHaveTheirCountsAndStoredWidths) {
  EXPECT_EQ(EnumCount<TCreator>(), 7u);
  EXPECT_EQ(EnumCount<TMeshElementType>(), 20u);
  EXPECT_EQ(EnumCount<TIntegrationMethodType>(), 9u);
  EXPECT_EQ(EnumCount<TMeshStructureType>(), 27u);
  EXPECT_EQ(EnumCount<TDataLayout>(), 9u);
  EXPECT_EQ(EnumCount<TDataInterpretation>(), 19u);
  EXPECT_EQ(EnumCount<TApplication>(), 6u);
  EXPECT_EQ(EnumCount<TInterconnectivityType>(), 20u);
  EXPECT_EQ(EnumCount<TPhaseType>(), 5u);
  EXPECT_EQ(EnumCount<TMaterialParameterType>(), 28u);
  EXPECT_EQ(EnumCount<TProjectProperties>(), 44u);
  EXPECT_EQ(EnumCount<TResultVariable>(), 411u);
  EXPECT_EQ(EnumCount<TSUFParameterType>(), 155u);
  EXPECT_EQ(EnumCount<TPhaseParameterType>(), 196u);
  EXPECT_EQ(EnumCount<TDBFacade::TDBConnectionState>(), 2u);
  // Checked while compiling, so a changed width stops the build before a test runs. One byte holds
  // 256 values: enough for the 196 phase parameters and 155 SUF parameters, but not for the 411
  // result variables, which need two.
  static_assert(sizeof(TResultVariable) == 2);
  static_assert(sizeof(TCreator) == 1 && sizeof(TPhaseParameterType) == 1 && sizeof(TSUFParameterType) == 1);
}

// Values across each list, so that a row lost or added in transcription shows.
TEST(ProjectDBVocabulary, OrdinalsAreTheStoredIds) {
  // Both halves are plain 64-bit numbers so that values of different enumerations fit in one
  // table. The rows are samples: a value lost between two of them shows at the next one down the
  // list. Losing one between rvTotalStress (316) and rvSICN (409), for instance, would turn 409
  // into 408.
  const std::pair<std::uint64_t, std::uint64_t> ids[] = {
      {Ord(crKernelInternal), 6},
      {Ord(metLineInterfaceOrder4), 6},
      {Ord(metTetrahedronOrder2), 10},
      {Ord(metNoElement), 17},
      {Ord(metQuadSecondOrder), 19},
      {Ord(imtNewtonCotesOrder1), 5},
      {Ord(imtNoIntegration), 8},
      {Ord(mstEmbeddedBeam), 13},
      {Ord(mstFreeFieldBoundary), 26},
      {Ord(dlSmoothNodalIgnoreTransitions), 7},
      {Ord(dlNoDataLayout), 8},
      {Ord(diSignedInt64), 10},
      {Ord(diPhaseParameterDataTableID), 18},
      {Ord(appAuxiliaryElement), 5},
      {Ord(icIsPartOf), 10},
      {Ord(icIsNextConnectedComponentOf), 19},
      {Ord(phtInitialCondition), 4},
      {Ord(mptLGC_MaterialIndex), 27},
      {Ord(prAnalysisTypeAxisymmetry), 7},
      {Ord(prSoilElementType), 33},
      {Ord(prPowerUnitFactor), 43},
      {Ord(rvDisplacement), 43},
      {Ord(rvEffectiveStress), 113},
      {Ord(rvPrincipalEffectiveStress), 197},
      {Ord(rvExtrapolationFactor), 212},
      {Ord(rvCoordinates), 291},
      {Ord(rvTotalStress), 316},
      {Ord(rvSICN), 409},
      {Ord(rvNoVariable), 410},
      {Ord(ptInterfaceThickness), 6},
      {Ord(ptIsPositiveDirection), 153},
      {Ord(ptDeconfinement), 154},
      {Ord(ppDeformationCalculationData), 77},
      {Ord(ppResetDisplacementToZero), 99},
      {Ord(ppGlobalWaterLevelData), 180},
      {Ord(ppWaterLevelPoints), 182},
      {Ord(ppSoilLayersPOPValues), 195},
      {Ord(TDBFacade::dbsConnected), 1},
  };
  // A mismatch does not end the loop, so one run shows how far a shift reaches. Rows are numbered
  // from 0.
  for (std::size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(ids[i].first, ids[i].second) << "row " << i;
  // EnumName returns the enumerator as spelled in the code, prefix included, and EnumFromName
  // takes that same spelling back. The display rule starts from this name, so renaming an
  // enumerator can change the text shown to users.
  EXPECT_EQ(EnumName(rvCoordinates), "rvCoordinates");
  EXPECT_EQ(EnumFromName<TPhaseParameterType>("ppWaterLevelPoints"), ppWaterLevelPoints);
}

TEST(ProjectDBVocabulary, IdsConvertByCastsCutToTheWidth) {
  // An id is the ordinal itself, so 291 and rvCoordinates convert into each other without a
  // lookup.
  EXPECT_EQ(FromDatabaseId<TResultVariable>(291), rvCoordinates);
  EXPECT_EQ(ToDatabaseId(rvCoordinates), 291u);
  // An id too large for the enumeration raises no error but loses its high bits. 0x10000 + 43 is
  // 65579, of which the low 16 bits are 43, rvDisplacement; 0x102 is 258, of which the low 8 bits
  // are 2, crKernel. A caller that must refuse such ids has to test the range before converting.
  EXPECT_EQ(FromDatabaseId<TResultVariable>(0x10000 + 43), rvDisplacement);
  EXPECT_EQ(FromDatabaseId<TCreator>(0x102), crKernel);
  EXPECT_EQ(ToDatabaseId(metTetrahedronOrder2), 10u);
}

TEST(ProjectDBVocabulary, DataInterpretationSizes) {
  // Sizes in bytes, with a row for each of the 19 interpretations. The table ids take 8 bytes like
  // the 64-bit integers, and diNone takes 0.
  const std::pair<TDataInterpretation, std::size_t> sizes[] = {
      {diNone, 0},
      {diFloat, 4},
      {diDouble, 8},
      {diUnsignedInt8, 1},
      {diSignedInt8, 1},
      {diUnsignedInt16, 2},
      {diSignedInt16, 2},
      {diUnsignedInt32, 4},
      {diSignedInt32, 4},
      {diUnsignedInt64, 8},
      {diSignedInt64, 8},
      {diBoolean, 1},
      {diCharacter, 1},
      {diByte, 1},
      {diPhaseParameterTableID, 8},
      {diVariablesTableID, 8},
      {diStagedUserFeatureParameterTableID, 8},
      {diProjectPropertiesTableID, 8},
      {diPhaseParameterDataTableID, 8},
  };
  for (const auto& [value, size] : sizes) EXPECT_EQ(GetDataInterpretationSize(value), size) << EnumName(value);
  // The last interpretation is 18, so 19 is the first value outside the list. Such a value gives 0
  // and no error, the same answer as diNone, so a size of 0 alone does not tell an unknown value
  // from an absent one.
  EXPECT_EQ(GetDataInterpretationSize(static_cast<TDataInterpretation>(19)), 0u);
  EXPECT_EQ(GetDataInterpretationSize(static_cast<TDataInterpretation>(255)), 0u);
}

TEST(ProjectDBVocabulary, ResultVariableNamesFollowTheRule) {
  // Cases the rule settles alone. The prefix goes, words part at capitals, a run of capitals stays
  // whole ("CSP", "EPP") and so does a run of digits: rvShearForce12 becomes "Shear Force 12", not
  // "Shear Force 1 2". Letters keep their case, hence the small f in "flow Time Initial".
  const TNamed<TResultVariable> names[] = {
      {rvNone, "None"},
      {rvNoVariable, "No Variable"},
      {rvActiveHead, "Active Head"},
      {rvNormalForce1PerLength, "Normal Force 1 Per Length"},
      {rvflowTimeInitial, "flow Time Initial"},
      {rvCSP, "CSP"},
      {rvShearForce12, "Shear Force 12"},
      {rvFirstTimeDerivativeEPP, "First Time Derivative EPP"},
      {rvStateParametersUDSM, "State Parameters UDSM"},
      {rvPrincipalStrainDirection3, "Principal Strain Direction 3"},
      {rvTotalStress, "Total Stress"},
      {rvPrincipalEffectiveStress, "Principal Effective Stress"},
  };
  for (const auto& [value, text] : names) EXPECT_EQ(GetResultVariableName(value), text) << EnumName(value);
  // 411 is the first value past rvNoVariable. The function answers with a text that carries the
  // number and does not throw.
  EXPECT_EQ(GetResultVariableName(static_cast<TResultVariable>(411)), "Unknown result type: 411");
}

TEST(ProjectDBVocabulary, ResultVariableNamesTakeTheListedExceptions) {
  // Adding or removing a row of the table fails here until this number is changed with it.
  EXPECT_EQ(std::size(ResultVariableExceptions), 95u);
  for (const auto& [value, text] : ResultVariableExceptions) {
    EXPECT_EQ(GetResultVariableName(value), text) << EnumName(value);
    // Each row is an exception indeed: the rule alone would give another text.
    EXPECT_NE(DisplayNameByRule(EnumName(value)), text) << EnumName(value);
  }
  // These three are rows of the table too. Written out again, they still catch a table and an
  // implementation that were tidied together: the two spaces before "Stress", the missing space in
  // "Moment3" and the kept underscore in "GWF_BC" are all part of the expected text.
  EXPECT_EQ(GetResultVariableName(rvPrincipalTotalStress), "Principal Total  Stress");
  EXPECT_EQ(GetResultVariableName(rvMaximumBendingMoment3PerLength), "Maximum Bending Moment3 Per Length");
  EXPECT_EQ(GetResultVariableName(rvGWF_BC_Info), "GWF_BC Info");
}

TEST(ProjectDBVocabulary, SUFParameterTypeNames) {
  // Three names made by the rule. "Fixed End Anchor" has no hyphen here, whereas the result
  // variable rvAnchorEquivalentLength reads "Fixed-End Anchor Length" through its exception, so
  // the two vocabularies cannot share texts.
  EXPECT_EQ(GetSUFParameterTypeName(ptNone), "None");
  EXPECT_EQ(GetSUFParameterTypeName(ptLocalAxis), "Local Axis");
  EXPECT_EQ(GetSUFParameterTypeName(ptFixedEndAnchorEquivalentLength), "Fixed End Anchor Equivalent Length");
  EXPECT_EQ(std::size(SUFParameterTypeExceptions), 11u);
  for (const auto& [value, text] : SUFParameterTypeExceptions) {
    EXPECT_EQ(GetSUFParameterTypeName(value), text) << EnumName(value);
    // Fails for a row the rule would produce anyway, which keeps the table down to real
    // exceptions.
    EXPECT_NE(DisplayNameByRule(EnumName(value)), text) << EnumName(value);
  }
  // One past ptDeconfinement, which is 154.
  EXPECT_EQ(GetSUFParameterTypeName(static_cast<TSUFParameterType>(155)), "Unknown parameter type: 155");
}

TEST(ProjectDBVocabulary, MeshStructureTypeNames) {
  // All 27 types are listed because no spacing rule applies: the words stay joined, as in
  // "NodeToNodeAnchor". Three texts also differ from their enumerators, so they cannot be derived
  // by dropping the prefix: mstHeatPipe gives "Heatpipe", mstEmbeddedBeam gives "EmbeddedPile" and
  // mstSoilModelContour gives "SoilModel".
  const TNamed<TMeshStructureType> names[] = {
      {mstNone, "None"},
      {mstSoil, "Soil"},
      {mstBeam, "Beam"},
      {mstPlate, "Plate"},
      {mstInterface, "Interface"},
      {mstGeogrid, "Geogrid"},
      {mstLoad, "Load"},
      {mstFixedEndAnchor, "FixedEndAnchor"},
      {mstExternalWaterLoadBoundary, "ExternalWaterLoadBoundary"},
      {mstPrescribedDisplacementBoundary, "PrescribedDisplacementBoundary"},
      {mstWell, "Well"},
      {mstDrain, "Drain"},
      {mstHeatPipe, "Heatpipe"},
      {mstEmbeddedBeam, "EmbeddedPile"},
      {mstNodeToNodeAnchor, "NodeToNodeAnchor"},
      {mstConnectionOnStructure, "ConnectionOnStructure"},
      {mstRigidBody, "RigidBody"},
      {mstAddedMass, "AddedMass"},
      {mstContraction, "Contraction"},
      {mstFixity, "Fixity"},
      {mstGroundWaterFlowBoundary, "GroundWaterFlowBoundary"},
      {mstExternalThermalBoundary, "ExternalThermalBoundary"},
      {mstSoilModelContour, "SoilModel"},
      {mstDiscontinuity, "Discontinuity"},
      {mstRotationFixity, "RotationFixity"},
      {mstCable, "Cable"},
      {mstFreeFieldBoundary, "FreeFieldBoundary"},
  };
  for (const auto& [value, text] : names) EXPECT_EQ(GetMeshStructureTypeName(value), text) << EnumName(value);
  // The last type is 26, so 27 is the first value without a name of its own.
  EXPECT_EQ(GetMeshStructureTypeName(static_cast<TMeshStructureType>(27)), "Unknown result type: 27");
}
