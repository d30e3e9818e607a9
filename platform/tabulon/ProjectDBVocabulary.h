// The vocabulary shared by the project database, the library that reads and
// writes it and the program: the enumerations whose ordinals are the ids the
// database stores, the byte width of each kind of stored value, and the display
// texts of result variables, mesh structure types and staged-user-feature
// parameter types.
//
// The ordinal of every identifier is the stored id. Conversions are plain casts
// (ids are cut to the enumeration's width: 16 bits for result variables, 8 bits
// for the others), so no value may ever be inserted or reordered. Value 0 is
// always the member for none; metNoElement, imtNoIntegration, dlNoDataLayout and
// rvNoVariable are values of their own.
//
// This file and its source depend on the standard library only: the database
// library compiles the same tables as the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Each list gives the identifiers in ordinal order; some rows carry a further
// column (a display name, a size in bytes).

// TCreator
// clang-format off
#define TABULON_CREATOR(X)                                                                                             \
  X(crNone) X(crInput) X(crKernel) X(crMesher) X(crVistar) X(crDerivedResultsGenerator) X(crKernelInternal)
// clang-format on

// TMeshElementType
// clang-format off
#define TABULON_MESH_ELEMENT_TYPE(X)                                                                                   \
  X(metNone) X(metNodeOrder0) X(metLineOrder1) X(metLineOrder2) X(metLineOrder4) X(metLineInterfaceOrder2)             \
  X(metLineInterfaceOrder4) X(metTriangleOrder2) X(metTriangleOrder4) X(metTriangleInterfaceOrder2)                    \
  X(metTetrahedronOrder2) X(metLineInterfaceOrder1) X(metTriangleInterfaceOrder1) X(metTriangleOrder1)                 \
  X(metTetrahedronOrder1) X(metLineOrder0) X(metPointInterface) X(metNoElement) X(metQuadFirstOrder)                   \
  X(metQuadSecondOrder)
// clang-format on

// TIntegrationMethodType
// clang-format off
#define TABULON_INTEGRATION_METHOD_TYPE(X)                                                                             \
  X(imtNone) X(imtGaussOrder1) X(imtGaussOrder2) X(imtGaussOrder4) X(imtGaussOrder6) X(imtNewtonCotesOrder1)           \
  X(imtNewtonCotesOrder2) X(imtNewtonCotesOrder4) X(imtNoIntegration)
// clang-format on

// TMeshStructureType
// clang-format off
#define TABULON_MESH_STRUCTURE_TYPE(X)                                                                                 \
  X(mstNone, "None") X(mstSoil, "Soil") X(mstBeam, "Beam") X(mstPlate, "Plate") X(mstInterface, "Interface")           \
  X(mstGeogrid, "Geogrid") X(mstLoad, "Load") X(mstFixedEndAnchor, "FixedEndAnchor")                                   \
  X(mstExternalWaterLoadBoundary, "ExternalWaterLoadBoundary")                                                         \
  X(mstPrescribedDisplacementBoundary, "PrescribedDisplacementBoundary") X(mstWell, "Well") X(mstDrain, "Drain")       \
  X(mstHeatPipe, "Heatpipe") X(mstEmbeddedBeam, "EmbeddedPile") X(mstNodeToNodeAnchor, "NodeToNodeAnchor")             \
  X(mstConnectionOnStructure, "ConnectionOnStructure") X(mstRigidBody, "RigidBody") X(mstAddedMass, "AddedMass")       \
  X(mstContraction, "Contraction") X(mstFixity, "Fixity") X(mstGroundWaterFlowBoundary, "GroundWaterFlowBoundary")     \
  X(mstExternalThermalBoundary, "ExternalThermalBoundary") X(mstSoilModelContour, "SoilModel")                         \
  X(mstDiscontinuity, "Discontinuity") X(mstRotationFixity, "RotationFixity") X(mstCable, "Cable")                     \
  X(mstFreeFieldBoundary, "FreeFieldBoundary")
// clang-format on

// TDataLayout
// clang-format off
#define TABULON_DATA_LAYOUT(X)                                                                                         \
  X(dlNone) X(dlNodal) X(dlStressPoint) X(dlMeshEntity) X(dlElement) X(dlUniqueNodal) X(dlSmoothNodal)                 \
  X(dlSmoothNodalIgnoreTransitions) X(dlNoDataLayout)
// clang-format on

// TDataInterpretation
// clang-format off
#define TABULON_DATA_INTERPRETATION(X)                                                                                 \
  X(diNone, 0) X(diFloat, 4) X(diDouble, 8) X(diUnsignedInt8, 1) X(diSignedInt8, 1) X(diUnsignedInt16, 2)              \
  X(diSignedInt16, 2) X(diUnsignedInt32, 4) X(diSignedInt32, 4) X(diUnsignedInt64, 8) X(diSignedInt64, 8)              \
  X(diBoolean, 1) X(diCharacter, 1) X(diByte, 1) X(diPhaseParameterTableID, 8) X(diVariablesTableID, 8)                \
  X(diStagedUserFeatureParameterTableID, 8) X(diProjectPropertiesTableID, 8) X(diPhaseParameterDataTableID, 8)
// clang-format on

// TApplication
// clang-format off
#define TABULON_APPLICATION(X)                                                                                         \
  X(appNone) X(appFullElement) X(appPartialNodal) X(appPartialIntegrationPoint) X(appPartialElement)                   \
  X(appAuxiliaryElement)
// clang-format on

// TInterconnectivityType
// clang-format off
#define TABULON_INTERCONNECTIVITY_TYPE(X)                                                                              \
  X(icNone) X(icInterfaceTo) X(icSubcomponentOf) X(icEmbeddedIn) X(icSlaveOf) X(icNoConnectionWith)                    \
  X(icOutwardFaceOf) X(icInwardFaceOf) X(icInternalFaceOf) X(icConnectorOf) X(icIsPartOf) X(icInvertedFaceOf)          \
  X(icExternalFaceOf) X(icExternalInterfacedFaceOf) X(icExternalVolumeOf) X(icIsAttachedTo) X(icIsSiblingOf)           \
  X(icFrontIsAttachedTo) X(icBackIsAttachedTo) X(icIsNextConnectedComponentOf)
// clang-format on

// TPhaseType
// clang-format off
#define TABULON_PHASE_TYPE(X)                                                                                          \
  X(phtNone) X(phtMain) X(phtPreview) X(phtTemporary) X(phtInitialCondition)
// clang-format on

// TMaterialParameterType
// clang-format off
#define TABULON_MATERIAL_PARAMETER_TYPE(X)                                                                             \
  X(mptNone) X(mptLGC_IsElastic) X(mptLGC_IsIsotropic) X(mptLGC_IsUserDefined) X(mptLGC_IsModifiedCamClay)             \
  X(mptLGC_IsSoftening) X(mptLGC_IsHSSmall) X(mptLGC_IsASS) X(mptLGC_IsHoekBrown) X(mptLGC_IsSekiguchiOhta)            \
  X(mptLGC_IsNonPorous) X(mptLGC_IsUndrainedC) X(mptLGC_IsConcrete) X(mptLGC_IsUBC3DPLM) X(mptLGC_InitialVoidRatio)    \
  X(mptLGC_M) X(mptLGC_SinPhiFrictionAngle) X(mptLGC_CohesionReference) X(mptLGC_CohesionIncrement)                    \
  X(mptLGC_CohesionVerticalReference) X(mptLGC_RInter) X(mptLGC_SigmaCi) X(mptLGC_Mi) X(mptLGC_GSI)                    \
  X(mptLGC_Disturbance) X(mptLGC_K0_nc) X(mptLGC_IsCamClay) X(mptLGC_MaterialIndex)
// clang-format on

// TProjectProperties
// clang-format off
#define TABULON_PROJECT_PROPERTIES(X)                                                                                  \
  X(prNone) X(prGravity) X(prModelVerticalAxis) X(prWaterWeight) X(prAnalysisType) X(prAnalysisType3D)                 \
  X(prAnalysisTypePlaneStrain) X(prAnalysisTypeAxisymmetry) X(prLiquidLatentHeat) X(prLiquidSpecificHeatCapacity)      \
  X(prLiquidThermalConductivity) X(prLiquidThermalExpansion) X(prLiquidTemperature) X(prIceSpecificHeatCapacity)       \
  X(prIceThermalConductivity) X(prIceThermalExpansion) X(prVapourSpecificHeatCapacity)                                 \
  X(prVapourThermalConductivity) X(prVapourSpecificGasConstant) X(prUseTemperatureDependentTable)                      \
  X(prTDTableTemperature) X(prTDTableDensity) X(prTDTableThermalConductivity) X(prTDTableSpecificHeatCapacity)         \
  X(prTDTableDynamicViscosity) X(prContourMin) X(prContourMax) X(prSoilLayersCount) X(prBoreholesCount)                \
  X(prBoreholesHorizontalPosition) X(prBoreholesVertRelPosToSoil) X(prStaticAcceleration) X(prReferenceTemperature)    \
  X(prSoilElementType) X(prSixNodedTriangleSoilElement) X(prFifteenNodedTriangleSoilElement)                           \
  X(prTenNodedTetrahedronSoilElement) X(prForceUnitFactor) X(prTimeUnitFactor) X(prLengthUnitFactor)                   \
  X(prTemperatureUnitFactor) X(prMassUnitFactor) X(prEnergyUnitFactor) X(prPowerUnitFactor)
// clang-format on

// TResultVariable
// clang-format off
#define TABULON_RESULT_VARIABLE(X)                                                                                     \
  X(rvNone) X(rvActiveHead) X(rvInitialTemperature) X(rvActivePorePressure) X(rvStateParametersNGI_ADP)                \
  X(rvMinAcceleration) X(rvMaxAcceleration) X(rvMinPhaseAcceleration) X(rvMaxPhaseAcceleration) X(rvForces)            \
  X(rvStateIndicator) X(rvMinForces) X(rvMaxForces) X(rvAppliedPointLoadPerLength) X(rvTemperature)                    \
  X(rvSkinTraction) X(rvNormalForce1) X(rvNormalForce2) X(rvNormalStress) X(rvShearStress) X(rvHoopStress)             \
  X(rvPlasticPointInformation) X(rvTorsion) X(rvMaximumBendingMoment1) X(rvMaximumBendingMoment2)                      \
  X(rvMaximumBendingMoment3) X(rvMaximumHoopForce) X(rvMinimumBendingMoment1) X(rvMinimumBendingMoment2)               \
  X(rvMinimumBendingMoment3) X(rvMinimumHoopForce) X(rvExternalWaterLoad) X(rvPhi_C_Reduction) X(rvArcLengthFactor)    \
  X(rvCSP) X(rvPreconsolidationPressure) X(rvCryogenicPressure) X(rvSteadyStateDarcyVelocity)                          \
  X(rvDeconfinementLoad) X(rvInitialDeconfinement) X(rvActiveDeconfinement) X(rvTargetDeconfinement)                   \
  X(rvPrescribedDisplacement) X(rvDisplacement) X(rvAcceleration) X(rvVelocity) X(rvTotalDischarge)                    \
  X(rvIncrementalRotation) X(rvSaturationAsPercentage) X(rvIncrementalExcessPorePressure)                              \
  X(rvIncrementalElasticExcessPorePressure) X(rvPlasticShearStrain) X(rvIncrementalDisplacement)                       \
  X(rvIncrementalElasticDisplacement) X(rvPhaseDisplacement) X(rvVolumeChange) X(rvPhaseVolumeChange)                  \
  X(rvAppliedDynamicPointLoadPerLength) X(rvDynamicTimeIncrement) X(rvYoungsModulus) X(rvCohesion)                     \
  X(rvMaxSkinResistance) X(rvMinPhaseExcessPorePressure) X(rvMaxPhaseExcessPorePressure) X(rvMinExcessPorePressure)    \
  X(rvMaxExcessPorePressure) X(rvRotation) X(rvPrescribedDischarge) X(rvAxialLoad) X(rvFootLoad) X(rvSumAxialLoad)     \
  X(rvSumFootLoad) X(rvRatioAxialLoad) X(rvAxialFootForce) X(rvResultantForce) X(rvTotalDisplacementReactionForce)     \
  X(rvHeatFlux) X(rvPreviousPhaseDistributedLineLoadPerLength) X(rvPreviousPhasePointLoadPerLength)                    \
  X(rvInterfaceNormalGap) X(rvRadialForce) X(rvHydraulicGradient) X(rvNumberIterations) X(rvPlasticMCHistory)          \
  X(rvPlasticTensionHistory) X(rvGlobalResidualError) X(rvNumberPlasticPoints) X(rvNumberInaccuratePlasticPoints)      \
  X(rvNumberNegativePlasticPoints) X(rvNumberSofteningPoints) X(rvNumberApexPoints) X(rvNumberInaccurateApexPoints)    \
  X(rvNumberTensionPoints) X(rvNumberInaccurateTensionPoints) X(rvPermeability) X(rvNodeToNodeAnchorForce1)            \
  X(rvNodeToNodeAnchorForce2) X(rvTimeIncrement) X(rvIncrementWeightMultiplier) X(rvTotalWeightMultiplier)             \
  X(rvRelativePortionActiveArea) X(rvSumMStage) X(rvSumMSF) X(rvTime) X(rvDynamicTime) X(rvMaxPhaseDisplacement)       \
  X(rvExcessPorePressure) X(rvPrescribedStaticPointLoadPerLength) X(rvPreOverburdenPressure)                           \
  X(rvMaterialParameters) X(rvRelativePermeability) X(rvIncrementalElasticRotation) X(rvEffectiveSaturation)           \
  X(rvEffectiveStress) X(rvInitialMaxEffectivePrincipalStress) X(rvMaxEffectivePrincipalStress) X(rvStrain)            \
  X(rvSuction) X(rvSaturation) X(rvInitialTime) X(rvUltimateTime) X(rvPrescribedHeatFlow)                              \
  X(rvPrescribedTemperature) X(rvIceSaturation) X(rvRelativeDisplacement) X(rvFootRelativeDisplacement)                \
  X(rvMinDisplacement) X(rvMaxDisplacement) X(rvMinPhaseDisplacement) X(rvTotalPhaseDisplacement)                      \
  X(rvOriginalVolume) X(rvVapourFlux) X(rvRotationalVelocity) X(rvRotationalAcceleration) X(rvMinVelocity)             \
  X(rvMaxVelocity) X(rvMinPhaseVelocity) X(rvMaxPhaseVelocity) X(rvAccummulatedStrain) X(rvAccummulatedHardening)      \
  X(rvSteadyPorePressure) X(rvPreviousPhasePlaneMoment) X(rvHoopForce) X(rvMaxAbsoluteAcceleration)                    \
  X(rvMaxAbsoluteDisplacement) X(rvMaxAbsoluteVelocity) X(rvMaxAbsolutePhaseAcceleration)                              \
  X(rvMaxAbsolutePhaseDisplacement) X(rvMaxAbsolutePhaseVelocity) X(rvCompressionHardeningHistory)                     \
  X(rvFrictionHardeningHistory) X(rvLiquefactionHistory) X(rvActiveState) X(rvShearForce12) X(rvShearForce23)          \
  X(rvShearForce13) X(rvBendingMoment1) X(rvBendingMoment2) X(rvBendingMoment3) X(rvMaximumTorsion)                    \
  X(rvMinimumTorsion) X(rvMaximumShearForce12) X(rvMaximumShearForce13) X(rvMaximumShearForce23)                       \
  X(rvMinimumShearForce12) X(rvMinimumShearForce13) X(rvMinimumShearForce23) X(rvMaximumNormalForce1)                  \
  X(rvMaximumNormalForce2) X(rvMinimumNormalForce1) X(rvMinimumNormalForce2) X(rvAppliedPlaneMoment)                   \
  X(rvAppliedMovingLoad) X(rvAppliedDynamicPlaneMoment) X(rvRelativePortionActiveAreaIncrement)                        \
  X(rvPseudoAcceleration) X(rvSumMStageIncrement) X(rvSumMSFIncrement) X(rvLateralFootForce1)                          \
  X(rvLateralFootForce2) X(rvLateralTraction1) X(rvLateralTraction2) X(rvSliceForce1) X(rvSliceForce2)                 \
  X(rvNormalForce3) X(rvMinimumNormalForce3) X(rvMaximumNormalForce3) X(rvNumberTensionPointsInterface)                \
  X(rvNumberHardeningPoints) X(rvNumberCapPoints) X(rvAppliedDynamicDisplacement) X(rvVoidRatio)                       \
  X(rvAppliedContraction) X(rvPhaseRotation) X(rvTotalMomentReactionForce) X(rvConsolidationDarcyVelocity)             \
  X(rvRealisedContraction) X(rvPrincipalEffectiveStress) X(rvMeanEffectiveStress) X(rvDeviatoricStress)                \
  X(rvMobilizedShearStrength) X(rvSigmaTMin2) X(rvSigmaAngle2D) X(rvSigmaRotation) X(rvSigmaESum2)                     \
  X(rvInitialConfinementForce) X(rvSkinStress) X(rvLateralStress1) X(rvLateralStress2) X(rvAccelerationMultiplier)     \
  X(rvNumberPlasticPointsInterface) X(rvNumberInaccuratePlasticPointsInterface) X(rvExtrapolationFactor)               \
  X(rvGlobalErrorDenominator) X(rvActiveLoadArrayInfo) X(rvReactionForce) X(rvFirstTimeDerivativeEPP)                  \
  X(rvSecondTimeDerivativeEPP) X(rvClusterInfo) X(rvStateParametersUDSM) X(rvStateParametersHS_Small)                  \
  X(rvStateParametersSO_EVP) X(rvStateParametersConcrete) X(rvStateParametersUBC3D_RUZ) X(rvInitialHeatFlux)           \
  X(rvShearModulus) X(rvStateParametersFreeField) X(rvNodeToNodeAnchorNodes) X(rvFixedEndAnchorNodes)                  \
  X(rvSoilMaterialSets) X(rvSoilMaterialValues) X(rvUDFMStateVariablesSize) X(rvUDFMStateVariables) X(rvUDFMNames)     \
  X(rvflowTimeInitial) X(rvflowTimeUltimate) X(rvPorePressureTensionCutOff) X(rvIgnoreSuction)                         \
  X(rvPorePressureLimit) X(rvGlobalErrorMaximumNorms) X(rvGWF_BC_ActiveState) X(rvGWF_BC_Info)                         \
  X(rvDeconfinementClusterOffsets) X(rvDeconfinementColumnNumbers) X(rvExternalWaterLoadContour) X(rvGWF_BC_Limits)    \
  X(rvMaxAbsoluteNormalizedAcceleration) X(rvMaxPhaseAbsoluteNormalizedAcceleration) X(rvAnchorEquivalentLength)       \
  X(rvAnchorEquivalentDirection) X(rvAnchorPlaneAngle) X(rvElementLength) X(rvElementArea) X(rvElementVolume)          \
  X(rvPreviousPhaseDistributedAreaLoad) X(rvAppliedPointLoad) X(rvAppliedDistributedLineLoadPerLength)                 \
  X(rvAppliedDistributedLineLoad) X(rvAppliedDistributedAreaLoad) X(rvAppliedDynamicPointLoad)                         \
  X(rvAppliedDynamicDistributedLineLoadPerLength) X(rvAppliedDynamicDistributedLineLoad)                               \
  X(rvAppliedDynamicDistributedAreaLoad) X(rvPrescribedStaticPointLoad)                                                \
  X(rvPrescribedStaticDistributedLineLoadPerLength) X(rvPrescribedStaticDistributedLineLoad) X(rvIncrementalStrain)    \
  X(rvPhaseStrain) X(rvPrincipalStrain) X(rvPrincipalIncrementalStrain) X(rvPrincipalPhaseStrain)                      \
  X(rvTotalVolumetricStrain) X(rvVolumetricIncrementalStrain) X(rvVolumetricPhaseStrain) X(rvDeviatoricStrain)         \
  X(rvDeviatoricIncrementalStrain) X(rvDeviatoricPhaseStrain) X(rvEpsSum2) X(rvEpsSum2Incremental)                     \
  X(rvEpsSum2Phase) X(rvEpsMin2) X(rvEpsMin2Incremental) X(rvEpsMin2Phase) X(rvStrainAngle)                            \
  X(rvIncrementalStrainAngle) X(rvPhaseStrainAngle) X(rvStrainRotation) X(rvIncrementalStrainRotation)                 \
  X(rvPhaseStrainRotation) X(rvSteadyPorePressureWithoutSuction) X(rvWaterPressure) X(rvCoordinates)                   \
  X(rvEffectiveSaturationAsPercentage) X(rvIceSaturationAsPercentage) X(rvEffectiveSuction) X(rvPorePressureRatio)     \
  X(rvNormalizedAcceleration) X(rvMinNormalizedAcceleration) X(rvMaxNormalizedAcceleration)                            \
  X(rvMinPhaseNormalizedAcceleration) X(rvMaxPhaseNormalizedAcceleration) X(rvPrincipalStrainDirection1)               \
  X(rvPrincipalStrainDirection2) X(rvPrincipalStrainDirection3) X(rvEquivalentIsotropicStress)                         \
  X(rvRelativeShearStress) X(rvTotalShearStrength) X(rvIsotropicOCR) X(rvMobilizedPhi) X(rvLocalDisplacement)          \
  X(rvLocalIncrementalDisplacement) X(rvLocalPhaseDisplacement) X(rvLocalRotation) X(rvLocalRelativeDisplacement)      \
  X(rvInterfaceTotalNormalStress) X(rvInterfaceRelativeShearStress) X(rvTotalStress) X(rvMeanTotalStress)              \
  X(rvPrincipalTotalStress) X(rvSigmaTSum2) X(rvDiscontinuityEffectiveNormalStress)                                    \
  X(rvDiscontinuityTotalNormalStress) X(rvRelativeSkinTraction) X(rvQualityLinLength) X(rvElementSize)                 \
  X(rvPrescribedStaticDistributedAreaLoad) X(rvPrescribedStaticPlaneMoment)                                            \
  X(rvPrescribedDynamicPointLoadPerLength) X(rvPrescribedDynamicPlaneMoment) X(rvPrescribedHead)                       \
  X(rvPrescribedDynamicDisplacement) X(rvInputPrestressForce) X(rvPositiveWaterBaseLevel)                              \
  X(rvNegativeWaterBaseLevel) X(rvSmoothEffectiveStress) X(rvInterfaceTauMax) X(rvAnchorForces)                        \
  X(rvAnchorForcesMin) X(rvAnchorForcesMax) X(rvPrescribedDisplacementCondition) X(rvExternalWaterLoadTraction)        \
  X(rvPrincipalIncrementalStrainDirection1) X(rvPrincipalIncrementalStrainDirection2)                                  \
  X(rvPrincipalIncrementalStrainDirection3) X(rvPrincipalPhaseStrainDirection1) X(rvPrincipalPhaseStrainDirection2)    \
  X(rvPrincipalPhaseStrainDirection3) X(rvDynamicPrescribedDisplacementCondition) X(rvLocalScalarDisplacement)         \
  X(rvLocalScalarIncrementalDisplacement) X(rvLocalScalarPhaseDisplacement) X(rvLocalScalarRotation)                   \
  X(rvPrescribedStaticMoment) X(rvPrescribedDynamicPointLoad) X(rvPrescribedDynamicDistributedLineLoadPerLength)       \
  X(rvPrescribedDynamicDistributedLineLoad) X(rvPrescribedDynamicDistributedAreaLoad) X(rvPrescribedDynamicMoment)     \
  X(rvAppliedMoment) X(rvAppliedDynamicMoment) X(rvPreviousPhasePointLoad) X(rvPreviousPhaseDistributedLineLoad)       \
  X(rvPreviousPhaseMoment) X(rvNormalForce1PerLength) X(rvMinimumNormalForce1PerLength)                                \
  X(rvMaximumNormalForce1PerLength) X(rvNormalForce3PerLength) X(rvMinimumNormalForce3PerLength)                       \
  X(rvMaximumNormalForce3PerLength) X(rvShearForce12PerLength) X(rvMinimumShearForce12PerLength)                       \
  X(rvMaximumShearForce12PerLength) X(rvShearForce13PerLength) X(rvMinimumShearForce13PerLength)                       \
  X(rvMaximumShearForce13PerLength) X(rvBendingMoment2PerLength) X(rvMinimumBendingMoment2PerLength)                   \
  X(rvMaximumBendingMoment2PerLength) X(rvBendingMoment3PerLength) X(rvMinimumBendingMoment3PerLength)                 \
  X(rvMaximumBendingMoment3PerLength) X(rvTotalDischargePerLength) X(rvTotalDischargePerAngle)                         \
  X(rvPrescribedDischargePerLength) X(rvPrescribedDischargePerAngle) X(rvSkinFrictionPerLength)                        \
  X(rvMaxSkinResistancePerLength) X(rvLateralTraction1PerLength) X(rvLateralTraction1PerAngle)                         \
  X(rvLateralTraction2PerLength) X(rvLateralTraction2PerAngle) X(rvTorsionPerLength) X(rvMinimumTorsionPerLength)      \
  X(rvMaximumTorsionPerLength) X(rvSteadyStateDarcyFlowRatePerLength) X(rvTransverseSkinFriction)                      \
  X(rvInterfaceRelativeDisplacement) X(rvInterfaceRelativeIncrementalDisplacement)                                     \
  X(rvInterfaceRelativePhaseDisplacement) X(rvInterfaceScalarRelativeDisplacement)                                     \
  X(rvInterfaceScalarRelativeIncrementalDisplacement) X(rvInterfaceScalarRelativePhaseDisplacement) X(rvOCR1)          \
  X(rvUpdatedCoordinates) X(rvAngleQuality) X(rvAreaQuality) X(rvLengthQuality) X(rvSphereQuality)                     \
  X(rvCirclesQuality) X(rvSICN) X(rvNoVariable)
// clang-format on

// TSUFParameterType
// clang-format off
#define TABULON_SUF_PARAMETER_TYPE(X)                                                                                  \
  X(ptNone) X(ptLocalAxis) X(ptAdjustPrestress) X(ptPrestressForce) X(ptFixedEndAnchorDirection) X(ptLoadValues)       \
  X(ptInterfaceThickness) X(ptStressPoints) X(ptFixities) X(ptDynamicLoadValues)                                       \
  X(ptFixedEndAnchorEquivalentLength) X(ptContractionReferencePoint) X(ptContractionReferenceValue)                    \
  X(ptContractionAxialIncrement) X(ptVolumetricStrain) X(ptUseGlobalFieldStress) X(ptFieldStress)                      \
  X(ptFieldStressAxes) X(ptNoConstraint) X(ptHingedConstraint) X(ptRigidConstraint) X(ptApplyStrengthReduction)        \
  X(ptMultiplierSignalType) X(ptHarmonicSignal) X(ptLinearSignal) X(ptTableSignal) X(ptConstantSignal)                 \
  X(ptDisplacementBasedMultiplier) X(ptRotationBasedMultiplier) X(ptLoadBasedMultiplier) X(ptMomentBasedMultiplier)    \
  X(ptMovementFunction) X(ptFlowFunction) X(ptTemperatureFunction) X(ptHeatFluxFunction)                               \
  X(ptThermoTransferFunction) X(ptRigidBodyMultiplier) X(ptDisplacementBasedMultiplierSignal)                          \
  X(ptRotationBasedMultiplierSignal) X(ptLoadBasedMultiplierSignal) X(ptMomentBasedMultiplierSignal)                   \
  X(ptMovementFunctionSignal) X(ptFlowFunctionSignal) X(ptTemperatureFunctionSignal) X(ptHeatFluxFunctionSignal)       \
  X(ptThermoTransferFunctionSignal) X(ptRigidBodyMultiplierSignal) X(ptApplicationVariable)                            \
  X(ptApplicationDirection) X(ptDirectionX) X(ptDirectionY) X(ptDirectionZ) X(ptStaticMoment) X(ptDynamicMoment)       \
  X(ptLoadPathDirection) X(ptRigidBodyTranslation) X(ptRigidBodyRotation) X(ptRigidBodyReferencePoint)                 \
  X(ptRigidBodyMoment) X(ptRigidBodyLoad) X(ptPrescribedValue) X(ptPrescribedCondition) X(ptPrescribedType)            \
  X(ptFixedType) X(ptFreeType) X(ptDischarge) X(ptMinimumHead) X(ptHead) X(ptDrainBehavior)                            \
  X(ptNormalDrainBehavior) X(ptVacuumDrainBehavior) X(ptHasPreconsolidation) X(ptWaterCondition)                       \
  X(ptCustomWaterLevel) X(ptGlobalWaterLevel) X(ptInterpolatePorePressure) X(ptSimplePorePressure)                     \
  X(ptCustomPorePressure) X(ptSaturatedWaterCondition) X(ptUnsaturatedWaterCondition) X(ptDryWaterCondition)           \
  X(ptReferencePorePressure) X(ptReferenceLevel) X(ptPorePressureDepthIncrement) X(ptTransferCoefficient)              \
  X(ptFluidTemperature) X(ptMaxFluidTemperature) X(ptPorePressure) X(ptIsPermeable) X(ptGWFBoundaryBehaviour)          \
  X(ptClosedBoundary) X(ptSeepageBoundary) X(ptHeadBoundary) X(ptInflowBoundary) X(ptOutflowBoundary)                  \
  X(ptInfiltrationBoundary) X(ptConstantValueFromPreviousPhase) X(ptMaintainFunctionFromPreviousPhase)                 \
  X(ptMaximumHead) X(ptLinearFlowFunction) X(ptHarmonicFlowFunction) X(ptTableFlowFunction)                            \
  X(ptIsPositiveSideActive) X(ptIsNegativeSideActive) X(ptPositiveWaterBaseLevel) X(ptNegativeWaterBaseLevel)          \
  X(ptTemperatureValue) X(ptHeatFluxValue) X(ptThermalFlowBoundaryBehavior) X(ptTemperatureBoundary)                   \
  X(ptConvectionBoundary) X(ptThermoSyphonBoundary) X(ptInactiveCondition) X(ptCustomWaterLevelData)                   \
  X(ptClimateSurfaceTransfer) X(ptInitialTemperatureBoundaryBehaviour) X(ptClimateThermalBoundaryBehaviour)            \
  X(ptInitialTemperatureValue) X(ptDynamicPrescribedValue) X(ptDynamicPrescribedCondition) X(ptDeltaTemperature)       \
  X(ptRotationalConstraintType) X(ptTranslationalConstraintType) X(ptElasticConstraint)                                \
  X(ptElastoplasticConstraint) X(ptRotationalStiffness) X(ptPlasticMoment) X(ptReferenceFeature)                       \
  X(ptConnectedFeature) X(ptHarmonicMultiplier) X(ptHarmonicAmplitude) X(ptHarmonicFrequency) X(ptHarmonicPhase)       \
  X(ptTemperatureConditionType) X(ptEarthGradientType) X(ptUserDefinedTemperature) X(ptInterpolateTemperature)         \
  X(ptEnergyConditionType) X(ptNoEnergyCondition) X(ptSourceEnergy) X(ptSinkEnergy)                                    \
  X(ptTemperatureVerticalReferenceValue) X(ptTemperatureIncrement) X(ptEnergyValue) X(ptElementDeterminant)            \
  X(ptConnectionPosition) X(ptOnTop) X(ptOnBottom) X(ptOnFirstPoint) X(ptOnSecondPoint) X(ptIrrelevantPoint)           \
  X(ptWaterLoad) X(ptOutwardNormal) X(ptIsPositiveDirection) X(ptDeconfinement)
// clang-format on

// TPhaseParameterType
// clang-format off
#define TABULON_PHASE_PARAMETER_TYPE(X)                                                                                \
  X(ppNone) X(ppDynamicBoundaryConditionXMin) X(ppDynamicBoundaryConditionXMax) X(ppDynamicBoundaryConditionYMin)      \
  X(ppDynamicBoundaryConditionYMax) X(ppDynamicBoundaryConditionZMin) X(ppDynamicBoundaryConditionZMax)                \
  X(ppDynamicNormalRelaxationXMax) X(ppDynamicNormalRelaxationXMin) X(ppDynamicNormalRelaxationYMax)                   \
  X(ppDynamicNormalRelaxationYMin) X(ppDynamicNormalRelaxationZMin) X(ppDynamicNormalRelaxationZMax)                   \
  X(ppDynamicTangentialRelaxationXMax) X(ppDynamicTangentialRelaxationXMin) X(ppDynamicTangentialRelaxationYMin)       \
  X(ppDynamicTangentialRelaxationYMax) X(ppDynamicTangentialRelaxationZMin) X(ppDynamicTangentialRelaxationZMax)       \
  X(ppDynamicNodalFixityX) X(ppDynamicNodalFixityY) X(ppDynamicNodalFixityZ) X(ppNoneType) X(ppViscousType)            \
  X(ppFreeFieldType) X(ppTiedDOFType) X(ppCompliantBaseType) X(ppNoFixity) X(ppFixedFixity)                            \
  X(ppGWFBoundaryConditionXMin) X(ppGWFBoundaryConditionXMax) X(ppGWFBoundaryConditionYMin)                            \
  X(ppGWFBoundaryConditionYMax) X(ppGWFBoundaryConditionZMin) X(ppGWFBoundaryConditionZMax)                            \
  X(ppConsolidationBoundaryConditionXMin) X(ppConsolidationBoundaryConditionXMax)                                      \
  X(ppConsolidationBoundaryConditionYMin) X(ppConsolidationBoundaryConditionYMax)                                      \
  X(ppConsolidationBoundaryConditionZMin) X(ppConsolidationBoundaryConditionZMax) X(ppOpenType) X(ppCloseType)         \
  X(ppPrecipitationDischarge) X(ppPrecipitationMinimumHead) X(ppPrecipitationMaximumHead)                              \
  X(ppPrecipitationFunctionData) X(ppPrecipitationFunctionSignal) X(ppConstantSignal) X(ppDynamicMultiplierData)       \
  X(ppMovementFunctionData) X(ppThermalFunctionData) X(ppFlowFunctionData) X(ppMultiplierSignalType)                   \
  X(ppHarmonicSignal) X(ppLinearSignal) X(ppTableSignal) X(ppHarmonicAmplitude) X(ppHarmonicFrequency)                 \
  X(ppHarmonicPhase) X(ppApplicationVariable) X(ppDriftCorrection) X(ppLinearValue) X(ppLinearTime) X(ppTableValue)    \
  X(ppTableTime) X(ppDeformationCalculationType) X(ppK0Calculation) X(ppGravityLoadingCalculation)                     \
  X(ppPlasticCalculation) X(ppConsolidationCalculation) X(ppSafetyCalculation) X(ppDynamicCalculation)                 \
  X(ppFullyCoupledCalculation) X(ppFieldStressCalculation) X(ppDynamicWithConsolidationCalculation)                    \
  X(ppNoDeformationCalculation) X(ppDeformationCalculationData) X(ppPorePressureCalculationData)                       \
  X(ppThermalCalculationData) X(ppDynamicCalculationData) X(ppConsolidationCalculationData) X(ppLoadingInputType)      \
  X(ppStagedConstructionLoadingType) X(ppMinimumPorePressureLoadingType) X(ppDegreeOfConsolidationLoadingType)         \
  X(ppIncrementalMultipliersLoadingType) X(ppTargetSumMSFLoadingType) X(ppLoadAdvancementType)                         \
  X(ppUltimateLevelLoadAdvancement) X(ppStepNumberLoadAdvancement) X(ppEnableLoadAdvancement)                          \
  X(ppArcLengthControlType) X(ppEnableArcLengthControl) X(ppDisableArcLengthControl) X(ppAutomaticArcLengthControl)    \
  X(ppUseUpdatedWaterPressure) X(ppIgnoreUndrainedBehaviour) X(ppUseUpdatedMesh) X(ppResetDisplacementToZero)          \
  X(ppMaximumNumberOfSteps) X(ppAutomaticMaximumNumberOfSteps) X(ppMaximumNumberOfIterations)                          \
  X(ppDesiredMinimumNumberOfIterations) X(ppDesiredMaximumNumberOfIterations) X(ppMaximumUnloadingSteps)               \
  X(ppUseLineSearch) X(ppUseGradualErrorReduction) X(ppUseCavitationCutOff) X(ppSubspaceSize)                          \
  X(ppResetStateVariables) X(ppResetSmallStrain) X(ppIgnoreSuction) X(ppMaximumNumberOfStepsSaved) X(ppResetTime)      \
  X(ppIgnoreUndrainedActivatedCluster) X(ppUseSubspaceAccelerator) X(ppOverRelaxationFactor) X(ppToleratedError)       \
  X(ppCavitationStress) X(ppMaximumLoadFractionPerStep) X(ppSumMWeight) X(ppUltimateTime) X(ppTargetSumMStage)         \
  X(ppTargetMinimumPorePressure) X(ppTargetDegreeOfConsolidation) X(ppTargetTotalSumMSF) X(ppTargetMSF)                \
  X(ppPorePressureCalculationType) X(ppThermalCalculationType) X(ppPhreaticType) X(ppSteadyStateType)                  \
  X(ppTransientType) X(ppUsePreviousPhaseType) X(ppSteadyStateWithTimeType) X(ppPorePressureBoundaryXMinMax)           \
  X(ppPorePressureBoundaryYMinMax) X(ppPorePressureBoundaryZMinMax) X(ppMinimumTimeStep) X(ppMaximumTimeStep)          \
  X(ppFirstTimeStep) X(ppSolverType) X(ppClassicSolver) X(ppPardisoSolver) X(ppKelvoSolver) X(ppMaximumCPUCount)       \
  X(ppUnitForce) X(ppUnitTime) X(ppUnitLength) X(ppUnitTemperature) X(ppUnitMass) X(ppUnitEnergy) X(ppUnitPower)       \
  X(ppEarthGradientType) X(ppCalculationReferenceTemperature) X(ppCalculationReferenceTemperatureLevel)                \
  X(ppEarthTemperatureGradient) X(ppCriticalTimeStep) X(ppViscosityXMinMax) X(ppViscosityYMinMax)                      \
  X(ppViscosityZMinMax) X(ppUseStandardEarthQuakeBoundary) X(ppStandardEarthQuakeBCMultiplierX)                        \
  X(ppStandardEarthQuakeBCMultiplierY) X(ppStandardEarthQuakeBCMultiplierZ) X(ppNewmarkAlpha) X(ppNewmarkBeta)         \
  X(ppBoundaryRelaxCoefficientC1) X(ppUseConsistentMassMatrix) X(ppMaximumNumberOfSubSteps) X(ppLoadingInputData)      \
  X(ppCalculationSequence) X(ppInitialCalculation) X(ppDeformationCalculation) X(ppThermalCalculation)                 \
  X(ppFlowCalculation) X(ppNoCalculation) X(ppCompletedCalculations) X(ppCurrentCalculation)                           \
  X(ppPseudoStaticAcceleration) X(ppGlobalWaterLevelData) X(ppWaterLevelData) X(ppWaterLevelPoints)                    \
  X(ppWaterLevelShapeType) X(ppTwoNodedWaterLine) X(ppThreeNodedWaterTriangle) X(ppWaterLevelPorePressureIncrement)    \
  X(ppWaterLevelHeadFunctionSignal) X(ppWaterLevelHeadFunction) X(ppThermalFlowReferenceTemperature)                   \
  X(ppThermalFlowReferenceHeight) X(ppThermalFlowEarthGradient) X(ppSoilLayersPOPCondition)                            \
  X(ppPOPValueFromMaterial) X(ppPOPValueFromBorehole) X(ppSoilLayersPOPValues)
// clang-format on

// Declares `enum class Name : Type` with the values of LIST, makes its values
// usable without the type name (the prefixes keep them apart), and gives its
// identifiers through IdentifiersOf(Name{}) and its name through TypeNameOf(Name{}).
#define TABULON_X_VALUE(v, ...) v,
// Turns a list row into its spelling. The ellipsis swallows the extra column, so one row macro
// serves both kinds of list: X(mstSoil, "Soil") yields std::string_view{"mstSoil"}, and
// X(crInput), which passes nothing for the ellipsis, yields std::string_view{"crInput"}, a form
// C++20 allows. The # operator takes the name exactly as the list writes it, so renaming an
// identifier in a list also changes its text here. The comma at the end of each expansion
// separates the entries, and the one after the last row is legal in both an enumerator list and a
// braced initializer. The views point at string literals, so they stay valid for the whole run.
#define TABULON_X_IDENTIFIER(v, ...) std::string_view{#v},
// LIST is the name of a list macro and is expanded twice, once for the enumerators and once for
// the array of names. Since no row sets an explicit value, ordinals run from 0 without gaps and
// the entry at index n names the value n; the two cannot drift apart. The using enum line puts the
// values into the surrounding namespace, where a name occurring in two lists stops the build,
// hence ptHarmonicSignal beside ppHarmonicSignal. The parameter of both functions is unnamed
// because only its type matters: it selects the overload, also by argument-dependent lookup from
// other namespaces. A list with more than 256 rows does not compile with an 8-bit Type.
#define TABULON_ENUM(Name, Type, LIST)                                                          \
  enum class Name : Type { LIST(TABULON_X_VALUE) };                                             \
  using enum Name;                                                                              \
  inline constexpr std::string_view Name##Identifiers[] = {LIST(TABULON_X_IDENTIFIER)};         \
  constexpr std::span<const std::string_view> IdentifiersOf(Name) { return Name##Identifiers; } \
  constexpr std::string_view TypeNameOf(Name) { return #Name; }

namespace qvx::TProjectDB {

// These expansions must stand inside the namespace, because each one declares its enumeration,
// array and two functions in the scope where it is written. No semicolon follows, as the expansion
// ends with a function body. For this first line crNone becomes 0, crInput 1, crKernel 2 and so on
// to crKernelInternal at 6; IdentifiersOf(TCreator{}) then has seven entries with "crMesher" at
// index 3, and TypeNameOf(TCreator{}) gives "TCreator". The order of the lines has no effect on
// the ids, while the order of rows within a list fixes them. The second argument sets the width to
// which FromDatabaseId cuts an id.
TABULON_ENUM(TCreator, std::uint8_t, TABULON_CREATOR)
TABULON_ENUM(TMeshElementType, std::uint8_t, TABULON_MESH_ELEMENT_TYPE)
TABULON_ENUM(TIntegrationMethodType, std::uint8_t, TABULON_INTEGRATION_METHOD_TYPE)
TABULON_ENUM(TMeshStructureType, std::uint8_t, TABULON_MESH_STRUCTURE_TYPE)
TABULON_ENUM(TDataLayout, std::uint8_t, TABULON_DATA_LAYOUT)
TABULON_ENUM(TDataInterpretation, std::uint8_t, TABULON_DATA_INTERPRETATION)
TABULON_ENUM(TApplication, std::uint8_t, TABULON_APPLICATION)
TABULON_ENUM(TInterconnectivityType, std::uint8_t, TABULON_INTERCONNECTIVITY_TYPE)
TABULON_ENUM(TPhaseType, std::uint8_t, TABULON_PHASE_TYPE)
TABULON_ENUM(TMaterialParameterType, std::uint8_t, TABULON_MATERIAL_PARAMETER_TYPE)
TABULON_ENUM(TProjectProperties, std::uint8_t, TABULON_PROJECT_PROPERTIES)
TABULON_ENUM(TResultVariable, std::uint16_t, TABULON_RESULT_VARIABLE)
TABULON_ENUM(TSUFParameterType, std::uint8_t, TABULON_SUF_PARAMETER_TYPE)
TABULON_ENUM(TPhaseParameterType, std::uint8_t, TABULON_PHASE_PARAMETER_TYPE)

// The enumerations above.
template <class E>
concept DatabaseEnum = std::is_enum_v<E> && requires(E e) { IdentifiersOf(e); };

// Number of values of an enumeration.
template <DatabaseEnum E>
constexpr std::size_t ValueCount() {
  // E{} is the value 0 and serves only to pick the right IdentifiersOf overload; the count is the
  // length of the name array, so it follows the list without a constant to maintain. Because
  // ordinals start at 0 and have no gaps, a value is listed exactly when its ordinal is below this
  // count: TPhaseType has five rows, so 0 to 4 are listed and 5 is not. The count includes the
  // member for none and closing members such as rvNoVariable. It can be used in constant
  // expressions, for example as an array bound or in a static_assert.
  return IdentifiersOf(E{}).size();
}

// The stored id of a value, widened to the 64 bits the database library takes.
template <DatabaseEnum E>
constexpr std::uint64_t ToDatabaseId(E value) {
  // The underlying types are unsigned, so widening fills the upper bits with zeros and an ordinal
  // above 127 keeps its number instead of turning into a huge one through sign extension.
  // dlNoDataLayout, the ninth row of its list, gives 8. A value that no row names passes through
  // unchanged as well, so FromDatabaseId<E>(ToDatabaseId(v)) gives back v for any v of the
  // enumeration, listed or not. A scoped enumeration has no implicit conversion to an integer,
  // which is why the cast is written out.
  return static_cast<std::uint64_t>(value);
}

// The value of a stored id, cut to the enumeration's width (no range test: an
// id from a newer database stays a value of its own).
template <DatabaseEnum E>
constexpr E FromDatabaseId(std::uint64_t id) {
  // The inner cast keeps the id modulo 256 for the 8-bit enumerations and modulo 65536 for
  // TResultVariable; the outer one only changes the type. Both steps are well defined even when no
  // row has that ordinal, because an enumeration with a fixed underlying type can hold each value
  // of that type. For TCreator, id 3 gives crMesher and id 44 a value without a name, whereas 257
  // wraps to 1 and gives crInput, so ids stay distinct only within the width. Code that uses the
  // result as an index into IdentifiersOf has to compare it with ValueCount first, since a span
  // does not check its index.
  return static_cast<E>(static_cast<std::underlying_type_t<E>>(id));
}

// Whether elements of the type are soil elements in a mesh of that dimension:
// the 10-node tetrahedron in 3D, the 6- and 15-node triangles in 2D.
constexpr bool IsSoilElementType(bool AIs3D, TMeshElementType AType) {
  // The dimension is tested first because it decides which set of types counts; the same type can
  // get a different answer for each. In 3D a single type qualifies: a tetrahedron of order p has
  // (p+1)(p+2)(p+3)/6 nodes, so order 2 gives 3*4*5/6 = 10. The linear metTetrahedronOrder1, with
  // 4 nodes, gives false, and so do the triangles that are accepted in 2D. A new 3D soil element
  // type would have to be added to this comparison, as nothing here is derived from the list.
  if (AIs3D) return AType == metTetrahedronOrder2;
  // Reached only for 2D. A triangle of order p has (p+1)(p+2)/2 nodes, so order 2 gives 3*4/2 = 6
  // and order 4 gives 5*6/2 = 15. The 3-node metTriangleOrder1, the triangle interface types, the
  // quads and the tetrahedra give false here, as do metNone, metNoElement and a value that no row
  // names. The comparison is by identity and not by range, which matters because the ordinals are
  // not grouped by shape: metTriangleOrder2 is 7 and metTriangleOrder4 is 8, but metTriangleOrder1
  // is 13, behind a tetrahedron and two interface types.
  return AType == metTriangleOrder2 || AType == metTriangleOrder4;
}

// Size in bytes of one stored value of that kind; 0 for diNone and for bytes
// that are no value of the enumeration.
std::size_t GetDataInterpretationSize(TDataInterpretation value);

// Display texts. Past the last value: "Unknown result type: %d" for result
// variables and mesh structure types, "Unknown parameter type: %d" for
// staged-user-feature parameter types, with the value.
std::string GetResultVariableName(TResultVariable value);
// The texts for this enumeration stand in the second column of TABULON_MESH_STRUCTURE_TYPE, a
// column that TABULON_ENUM drops when it builds the enumeration. They are written without blanks
// and cannot be derived from the identifiers: mstEmbeddedBeam has "EmbeddedPile", mstHeatPipe has
// "Heatpipe" and mstSoilModelContour has "SoilModel", while DisplayNameByRule would turn the first
// into "Embedded Beam". A new row therefore needs its text spelled out. The last row,
// mstFreeFieldBoundary, has ordinal 26, so 27 is the first value to get the unknown text, "Unknown
// result type: 27".
std::string GetMeshStructureTypeName(TMeshStructureType value);
// The list of this enumeration has no text column, unlike the one for mesh structure types. Under
// DisplayNameByRule, ptHeatFluxValue becomes "Heat Flux Value" and ptDirectionX "Direction X", but
// ptGWFBoundaryBehaviour becomes "GWFBoundary Behaviour", because the rule sets no blank between
// two capitals. The prefix is lost in such a text, so ptConstantSignal and ppConstantSignal both
// end up as "Constant Signal"; where the exact value has to be recovered, the stored id or the
// entry in IdentifiersOf is the key to use. The number in an unknown text is at most 255, the
// largest value the 8-bit type holds.
std::string GetSUFParameterTypeName(TSUFParameterType value);

// The display-name rule applied to an identifier: drops the two-letter
// lower-case prefix, puts a blank between a lower-case letter and a following
// capital, between a letter and a following digit, and between a digit and a
// following capital that a lower-case letter follows, and writes each
// underscore as a blank ("rvNormalForce1PerLength" gives "Normal Force 1 Per
// Length"). Runs of capitals stay together.
std::string DisplayNameByRule(std::string_view identifier);

}  // namespace qvx::TProjectDB
