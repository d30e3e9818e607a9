/*
 * Pins the material property table, the two soil model enums and the name arrays to literal
 * expected values, so that a shifted ordinal, altered text or changed bound shows up as a failing
 * test. Two lists drive the table checks: a complete one holding ordinals and names, and a
 * selective one holding whole rows. Both are read by looking the kind up in ParameterInfoArray,
 * and a general sweep over the table covers the rows that are not spelled out. The remaining tests
 * feed table bounds through the TIPDouble clamp and check membership, value formatting and soil
 * model numbering. The tests share just constant data, so they can run in any order.
 */
#include "materials/classic/MatPropKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <string_view>
#include <vector>

#include "core/NumberFormat.h"
#include "project/GlobalDataModelDefinitions.h"
#include "objects/QvxIPScalars.h"

using namespace qvx;

namespace mat_prop_kinds_test {

// Pairs a kind with its expected name. The index of an entry in kNames is itself test data,
// because it is compared with the ordinal of the kind. A new kind therefore has to be entered at
// its ordinal position, not simply appended.
struct TNamedKind {
  // Must equal the entry's index when cast to an integer. If an entry is left out in the middle,
  // the ordinal check fails for each entry after the gap, so the first reported failure is the
  // place to look.
  TMatPropKind Kind;
  // Compared as exact, case-sensitive text. It is not a unique key: "EA" belongs to ppEAy, ppEA,
  // ppEAAnchor and ppEAL, and "w" to both ppW2d and ppW3d, so a search by name alone cannot tell
  // which kind was meant.
  std::string_view Description;
};

// Every kind in ordinal order with its published name, as the table must hold them.
const TNamedKind kNames[] = {
    {ppNull, "Not set"},
    {ppInitialize, "Not set"},
    {ppERef, "Eref"},
    {ppNu, "nu"},
    {ppGRef, "Gref"},
    {ppEOed, "Eoed"},
    {ppRInter, "Rinter"},
    {ppRInterRsdStrength, "RinterResidualStrength"},
    {ppConsiderGapClosure, "ConsiderGapClosure"},
    {ppDInter, "Dinter"},
    {ppPhi, "phi"},
    {ppKappa, "kappa"},
    {ppLambda, "lambda"},
    {ppKappaModified, "kappaModified"},
    {ppLambdaModified, "lambdaModified"},
    {ppCc, "Cc"},
    {ppCs, "Cs"},
    {ppCa, "Ca"},
    {ppCRef, "cref"},
    {ppPsi, "psi"},
    {ppEAy, "EA"},
    {ppEI, "EI"},
    {ppD, "d"},
    {ppEA, "EA"},
    {ppEAPerLength, "EAPerLength"},
    {ppLSpacing, "Lspacing"},
    {ppE50Ref, "E50ref"},
    {ppEOedRef, "EoedRef"},
    {ppEUrRef, "EurRef"},
    {ppPower, "powerm"},
    {ppERef50, "Eref50"},
    {ppERefOed, "ErefOed"},
    {ppERefUr, "ErefUr"},
    {ppERefOedDiv50, "ErefOed50"},
    {ppERefUrDiv50, "ErefUr50"},
    {ppLambdaDivKappa, "LambdaKappa"},
    {ppMp, "Mp"},
    {ppNp, "Np"},
    {ppMaxTens, "FMaxTens"},
    {ppMaxComp, "FMaxComp"},
    {ppMaxTensPerLength, "FMaxTensPerLength"},
    {ppMaxCompPerLength, "FMaxCompPerLength"},
    {ppPref, "Pref"},
    {ppRf, "Rf"},
    {ppM, "M"},
    {ppKFac, "Kfac"},
    {ppGi0Ref, "Gi0ref"},
    {ppK0Nc, "K0nc"},
    {ppEinit, "einit"},
    {ppEMin, "emin"},
    {ppEMax, "emax"},
    {ppUser, "User"},
    {ppAlpha, "alpha1"},
    {ppAlpha2, "alpha2"},
    {ppG, "G"},
    {ppMuModified, "MuModified"},
    {ppG0ref, "G0ref"},
    {ppGamma07, "gamma07"},
    {ppVerticalRef, "verticalref"},
    {ppCIncr, "cinc"},
    {ppK0, "K0"},
    {ppGammaUnsat, "gammaUnsat"},
    {ppGammaSat, "gammaSat"},
    {ppPermPrimaryHorizontal, "perm_primary_horizontal_axis"},
    {ppPermVertical, "perm_vertical_axis"},
    {ppPermSecondaryHorizontal, "perm_secondary_horizontal_axis"},
    {ppTension, "TensileStrength"},
    {ppUDPower, "UDPower"},
    {ppVerticalIncr, "verticalinc"},
    {ppGIncr, "Ginc"},
    {ppNinit, "ninit"},
    {ppNMin, "nmin"},
    {ppNMax, "nmax"},
    {ppGammaPore, "gammaPore"},
    {ppRayleighAlpha, "RayleighAlpha"},
    {ppRayleighBeta, "RayleighBeta"},
    {ppCk, "ck"},
    {ppNuU, "nuu"},
    {ppUDPRef, "UDPRef"},
    {ppW2d, "w"},
    {ppW3d, "w"},
    {ppEAAnchor, "EA"},
    {ppFmaxAnchor, "Fmax"},
    {ppE, "E"},
    {ppA, "A"},
    {ppTtop, "Tstart"},
    {ppTbottom, "Tend"},
    {ppIyy, "Iyy"},
    {ppIzz, "Izz"},
    {ppIyz, "Iyz"},
    {ppEAL, "EA"},
    {ppEA1, "EA1"},
    {ppEA2, "EA2"},
    {ppNp1, "Np1"},
    {ppNp2, "Np2"},
    {ppGAShearStiffness, "GA"},
    {ppExx, "E1"},
    {ppEyy, "E2"},
    {ppNuxx, "Nu12"},
    {ppGxx, "G12"},
    {ppGyy, "G13"},
    {ppGxy, "G23"},
    {ppSize, "Size"},
    {ppDiameter, "Diameter"},
    {ppHeight, "Height"},
    {ppWidth, "Width"},
    {ppThickness, "Thickness"},
    {ppTmax, "Tmax"},
    {ppFmax, "Fmax"},
    {ppVs, "Vs"},
    {ppVp, "Vp"},
    {ppEIncr, "Einc"},
    {ppSkemptonB, "SkemptonB"},
    {ppKwRefN, "KwRefN"},
    {ppCVRef, "CVRef"},
    {ppKw, "Kw"},
    {ppColor, "Colour"},
    {ppMaterialName, "MaterialName"},
    {ppMaterialParValue, "MaterialParValue"},
    {ppNormalX, "NormalX"},
    {ppNormalY, "NormalY"},
    {ppNormalZ, "NormalZ"},
    {ppIsLinear, "IsLinear"},
    {ppSkinResistance, "SkinResistance"},
    {ppElasticity, "Elasticity"},
    {ppIsIsotropic, "IsIsotropic"},
    {ppPreventPunching, "PreventPunching"},
    {ppBeamType, "BeamType"},
    {ppPredefinedBeamType, "PredefinedBeamType"},
    {ppUseAlternatives, "UseAlternatives"},
    {ppDilatancyCutOff, "DilatancyCutOff"},
    {ppSoilModel, "SoilModel"},
    {ppUserDefinedIndex, "UserDefinedIndex"},
    {ppDrainage, "DrainageType"},
    {ppUndrainedBehaviour, "UndrainedBehaviour"},
    {ppInterfaceStrength, "InterfaceStrength"},
    {ppTensionCutOff, "TensionCutOff"},
    {ppFailureCriterion, "FailureCriterion"},
    {ppNumberOfPlanes, "NumberOfPlanes"},
    {ppNumberOfPlanesIndex, "NumberOfPlanesIndex"},
    {ppTensionCutOff1, "TensionCutOff1"},
    {ppTensionCutOff2, "TensionCutOff2"},
    {ppTensionCutOff3, "TensionCutOff3"},
    {ppUserDLLName, "UserDLLName"},
    {ppUserModel, "UserModel"},
    {ppXYListNu, "XYListNu"},
    {ppXYListNXXEpsilonXX, "XYListNXXEpsilonXX"},
    {ppXYListNYYEpsilonYY, "XYListNYYEpsilonYY"},
    {ppXYListQXYGammaXX, "XYListQXYGammaXX"},
    {ppXYListQXZPsiXX, "XYListQXZPsiXX"},
    {ppXYListQYZPsiYX, "XYListQYZPsiYX"},
    {ppXYListMXXKappaXX, "XYListMXXKappaXX"},
    {ppXYListMYYKappaYY, "XYListMYYKappaYY"},
    {ppXYListMXYKappaXY, "XYListMXYKappaXY"},
    {ppXYListNEpsilon, "XYListNEpsilon"},
    {ppXYListMYYKappa, "XYListMYYKappa"},
    {ppXYListMZZKappa, "XYListMZZKappa"},
    {ppSkinResistanceMultiLinear, "SkinResistanceMultiLinear"},
    {ppSkinResistanceTable, "SkinResistanceTable"},
    {ppSetToDefaultsAdvanced, "DefaultValuesAdvanced"},
    {ppK0CalculationType, "K0Determination"},
    {ppK0CalculationTypeAssumption, "K0DeterminationAssumption"},
    {ppK0Primary, "K0Primary"},
    {ppK0Secondary, "K0Secondary"},
    {ppK0PrimaryIsK0Secondary, "K0PrimaryIsK0Secondary"},
    {ppOCR, "OCR"},
    {ppPOP, "POP"},
    {ppDataSetFlow, "DataSetFlow"},
    {ppModelFlow, "ModelFlow"},
    {ppUDModelFlow, "UDModelFlow"},
    {ppLowerUpper, "LowerUpper"},
    {ppSoilTypeFlow, "SoilTypeFlow"},
    {ppUsdaSoilType, "UsdaSoilType"},
    {ppStaringUpperSoilType, "StaringUpperSoilType"},
    {ppStaringLowerSoilType, "StaringLowerSoilType"},
    {ppM50, "M50"},
    {ppSoilRatioSmall, "SoilRatioSmall"},
    {ppSoilRatioMedium, "SoilRatioMedium"},
    {ppSoilRatioLarge, "SoilRatioLarge"},
    {ppStaringSoilRatioSmall, "StaringSoilRatioSmall"},
    {ppStaringSoilRatioMedium, "StaringSoilRatioMedium"},
    {ppStaringSoilRatioLarge, "StaringSoilRatioLarge"},
    {ppPsiUnsat, "PsiUnsat"},
    {ppSres, "Sres"},
    {ppSsat, "Ssat"},
    {ppGn, "Gn"},
    {ppGa, "Ga"},
    {ppGl, "Gl"},
    {ppPsiS, "PsiS"},
    {ppPsiK, "PsiK"},
    {ppTablePsiPermSat, "TablePsiPermSat"},
    {ppSplinePsiPerm, "SplinePsiPerm"},
    {ppSplinePsiSat, "SplinePsiSat"},
    {ppHydraulicModel, "HydraulicModel"},
    {ppFlowDataModel, "FlowDataModel"},
    {ppSigCi, "UnconfinedCompressiveStrength"},
    {ppMi, "HoekBrownParameter"},
    {ppGSI, "GeologicalStrengthIndex"},
    {ppDisturbance, "DisturbanceFactor"},
    {ppPsiMax, "MaximumDilitationAngle"},
    {ppSigPsi, "MinorPrincipalStress"},
    {ppGIni, "InitialStiffnessAtSigma0"},
    {ppSigCc, "CrackClosureStress"},
    {ppFS, "FactorOfSafety"},
    {ppXMod, "YieldSurfaceType"},
    {ppIPot, "PotentialFunction"},
    {ppGurSu, "UnloadingShearStiffness"},
    {ppSuCTX, "RelativeTriaxialCompressiveShearStrength"},
    {ppDSu, "IncreaseOfShearStrengthWithVerticalRef"},
    {ppSuARef, "ReferenceShearStrength"},
    {ppSuDSS, "RelativeDirectShearStrength"},
    {ppSuP, "RelativePassiveStrength"},
    {ppTau0, "InitialMobilization"},
    {ppEps1fCTX, "EpsilonAxialFailureStrainTriaxialCompression"},
    {ppGammafA, "AxialFailureStrainTriaxialCompression"},
    {ppGammafDSS, "ShearFailureStrainDirectSimpleShear"},
    {ppEps1fETX, "EpsilonAxialFailureStrainTriaxialExtension"},
    {ppGammafP, "AxialFailureStrainTriaxialExtension"},
    {ppA2, "AdvancedParameterDivFailureStrainTriaxBiax"},
    {ppAlphaModified, "CoefficientOfSecondaryCompression"},
    {ppDotV0, "InitialVolumetricStrainRate"},
    {ppI, "I"},
    {ppDefaultStiffnessFactors, "DefaultStiffnessFactors"},
    {ppAxialSkinStiffnessFactor, "AxialSkinStiffnessFactor"},
    {ppLateralSkinStiffnessFactor, "LateralSkinStiffnessFactor"},
    {ppPileBaseStiffnessfactor, "PileBaseStiffnessFactor"},
    {ppAnchrResidualTens, "FResidualTens"},
    {ppAnchrResidualComp, "FResidualComp"},
    {ppAnchrResidualTensPerLength, "FResidualTensPerLength"},
    {ppAnchrResidualCompPerLength, "FResidualCompPerLength"},
    {ppUseDefaultsFlow, "UseDefaultsFlow"},
    {ppDg, "Dg"},
    {ppSSA, "SSA"},
    {ppThermalParameters, "ThermalParameters"},
    {ppSpecificHeatCapacity, "SpecificHeatCapacity"},
    {ppThermalConductivity, "ThermalConductivity"},
    {ppDensity, "Density"},
    {ppSolidThermalExpansion, "SolidThermalExpansion"},
    {ppSolidThermalExpansionTotal, "SolidThermalExpansionTotal"},
    {ppSolidThermalExpansionX, "SolidThermalExpansionX"},
    {ppSolidThermalExpansionY, "SolidThermalExpansionY"},
    {ppSolidThermalExpansionZ, "SolidThermalExpansionZ"},
    {ppVapourDiffusion, "VapourDiffusion"},
    {ppVapourDiffusionEnhancementFactor, "VapourDiffusionEnhancementFactor"},
    {ppUnfrozenWaterContent, "UnfrozenWaterContent"},
    {ppTableUnfrozenWaterContent, "TableUnfrozenWaterContent"},
    {ppThermalInsulance, "ThermalInsulance"},
    {ppNonSoilSpecificHeatCapacity, "NonSoilSpecificHeatCapacity"},
    {ppNonSoilThermalConductivity, "ThermalConductivity"},
    {ppNonSoilDensity, "Density"},
    {ppThermalExpansion, "ThermalExpansion"},
    {ppBiotAlpha, "biotalpha"},
    {ppLateralResistance, "LateralResistance"},
    {ppLateralTStart, "TLateralStart"},
    {ppLateralTEnd, "TLateralEnd"},
    {ppLateralResistanceMultiLinear, "LateralResistanceMultiLinear"},
    {ppLateralResistanceTable, "LateralResistanceTable"},
    {ppElastoplasticMK, "ElastoplasticMK"},
    {ppElastoplasticMKTable, "ElastoplasticMKTable"},
    {ppMpPerPile, "MpPerPile"},
    {ppNpPerPile, "NpPerPile"},
    {ppVolumetricSpecificStorage, "VolumetricSpecificStorage"},
    {ppTableTemperatureDepWater, ""},
    {ppN1Eps1, "N1Eps1"},
    {ppN2Eps2, "N2Eps2"},
    {ppN1Eps1Table, "N1Eps1Table"},
    {ppN2Eps2Table, "N2Eps2Table"},
    {ppGAShort, "GAShort"},
    {ppEA1Short, "EA1Short"},
    {ppEA2Short, "EA2Short"},
    {ppEA1Long, "EA1Long"},
    {ppEA2Long, "EA2Long"},
    {ppRetardationTime, "RetardationTime"},
    {ppContactPhi, "PhiContact"},
    {ppContactC, "CContact"},
    {ppCrossPermeability, "CrossPermeability"},
    {ppHydraulicResistance, "HydraulicResistance"},
    {ppDrainageConductivity, "DrainageConductivity"},
    {ppDrainageConductivity1, "DrainageConductivity1"},
    {ppDrainageConductivity2, "DrainageConductivity2"},
    {ppSigy, "sigy"},
    {ppCriticalDirection, "CriticalDirection"},
    {ppW2, "W2"},
    {ppW3, "W3"},
    {ppMp2eq, "Mp2eq"},
    {ppMp3eq, "Mp3eq"},
    {ppNpeq, "Npeq"},
    {ppW2eq, "W2eq"},
    {ppW3eq, "W3eq"},
    {ppH2eq, "h2eq"},
    {ppH3eq, "h3eq"},
    {ppSigyeq, "Sigyeq"},
    {ppAeq, "Aeq"},
    {ppSigy11, "sigy11"},
    {ppSigy22, "sigy22"},
    {ppW11, "W11"},
    {ppW22, "W22"},
    {ppAxialStiffness1, "AxialStiffness1"},
    {ppAxialStiffness2, "AxialStiffness2"},
    {ppFlexuralRigidity1, "FlexuralRigidity1"},
    {ppFlexuralRigidity2, "FlexuralRigidity2"},
    {ppMp11eq, "Mp11eq"},
    {ppMp22eq, "Mp22eq"},
    {ppNp1eq, "Np1eq"},
    {ppNp2eq, "Np2eq"},
    {ppE28, "ppE28"},
    {ppFc28, "fc28"},
    {ppFcOn, "fc0n"},
    {ppFcFn, "fcfn"},
    {ppFcUn, "fcun"},
    {ppGc28, "Gc28"},
    {ppPhimax, "phimax"},
    {ppConcretePsi, "concretePsi"},
    {ppGammaFc, "gammafc"},
    {ppFt28, "ft28"},
    {ppFtun, "ftun"},
    {ppGt28, "Gt28"},
    {ppGammaFt, "gammaft"},
    {ppThyd, "thyd"},
    {ppE1E28, "E1E28"},
    {ppFc1Fc28, "fc1fc28"},
    {ppEpsCp1, "epscp1"},
    {ppEpsCp2, "epscp2"},
    {ppEpsCp3, "epscp3"},
    {ppConcreteA, "concreteA"},
    {ppEpsCpp, "epscpp"},
    {ppEpsShr, "epsshr"},
    {ppT50Shr, "t50shr"},
    {ppPhiCr, "phicr"},
    {ppT50Cr, "t50cr"},
    {ppStrengthFunction, "StrengthFunction"},
    {ppIsTimeDependentBehaviour, "IsTimeDependentBehaviour"},
    {ppIsShrinkageBehaviour, "IsShrinkageBehaviour"},
    {ppIsCreepBehaviour, "IsCreepBehaviour"},
    {ppMb, "mb"},
    {ppHBs, "s"},
    {ppHBa, "a"},
    {ppSigc, "sigc"},
    {ppHBEi, "hbEi"},
    {ppMR, "MR"},
    {ppN160, "N160"},
    {ppKBeModified, "kBeModified"},
    {ppKGeModified, "kGeModified"},
    {ppKGpModified, "kGpModified"},
    {ppMe, "me"},
    {ppNe, "ne"},
    {ppUBCNp, "ubcnp"},
    {ppPhiCv, "phicv"},
    {ppPhip, "phip"},
    {ppSigt, "sigt"},
    {ppC, "c"},
    {ppFDens, "fdens"},
    {ppFEPost, "fepost"},
    {ppGmaxTauC, "gmaxtauC"},
    {ppGammaC, "gammaC"},
    {ppGammaE, "gammaE"},
    {ppGammaDSS, "gammaDSS"},
    {ppTauC, "tauC"},
    {ppTauCInc, "tauCInc"},
    {ppTauETauC, "tauEtauC"},
    {ppTau0TauC, "tau0tauC"},
    {ppTauDSSTauC, "tauDSStauC"},
    {ppInterfaceStiffness, "InterfaceStiffness"},
    {ppInterfaceKn, "InterfaceKn"},
    {ppInterfaceKs, "InterfaceKs"},
};

// Expected content of one complete table row. The list using it is a selection, so a kind absent
// from it has its name checked through kNames and its remaining columns covered by the looser
// sweep over the whole table.
struct TFullRow {
  // Serves as the lookup key, so unlike in kNames the order of rows is free; ppSigCi, for
  // instance, stands near the end, after ppInterfaceKn.
  TMatPropKind Kind;
  // Repeats the text held in kNames for the same kind, so changing a name for a kind listed here
  // means editing both lists.
  std::string_view Description;
  // Compared with its markup characters left in place, not as rendered text. Leading blanks count
  // too, as in the ppGammaFc row, and so do the bytes of Greek letters, which means this source
  // and the table's source must be compiled with the same character encoding.
  std::string_view UserDescription;
  // Can be what separates rows with the same name: ppW2d and ppW3d are both "w", yet one expects
  // qtLinloadPerLength and the other qtVolumetricWeight.
  TQuantityType QuantityType;
  // Lower bound, matched exactly. Together with a zero MaxValue, a zero here means that the kind
  // has no range, not that zero is the one permitted value.
  double MinValue;
  // Upper bound, matched exactly. Zero is a real limit when MinValue is negative: ppSigc runs from
  // -1e38 to 0, whereas ppSoilModel with 0 and 0 is unbounded.
  double MaxValue;
};

// The rows given in full.
const TFullRow kFullRows[] = {
    {ppNull, "Not set", "Not set", qtDummy, 0, 0},
    {ppInitialize, "Not set", "Not set", qtDummy, 0, 0},
    {ppERef, "Eref", "E", qtPressure, 0, 1e38},
    {ppNu, "nu", "ν (nu)", qtDummy, 0, 0.499},
    {ppEOed, "Eoed", "E_oed#", qtPressure, 0, 1e38},
    {ppRInter, "Rinter", "R_inter#", qtDummy, 0.01, 1},
    {ppRInterRsdStrength, "RinterResidualStrength", "R_inter, residual#", qtDummy, 0, 1},
    {ppPhi, "phi", "φ (phi)", qtAngle, 0, 89},
    {ppKappa, "kappa", "κ (kappa)", qtDummy, 1e-10, 1e38},
    {ppKappaModified, "kappaModified", "κ* (kappa*)", qtDummy, -1e38, 1e38},
    {ppCRef, "cref", "c_ref#", qtPressure, 0, 1e38},
    {ppPsi, "psi", "ψ (psi)", qtAngle, -89, 89},
    {ppEAy, "EA", "EA_1#", qtLinload, -1e38, 1e38},
    {ppEI, "EI", "EI", qtBendingStiffnessPerLength, -1e38, 1e38},
    {ppEA, "EA", "EA", qtForce, 0, 1e38},
    {ppPower, "powerm", "power (m)", qtDummy, 0, 1},
    {ppMp, "Mp", "M_p#", qtBendingMomentPerLength, -1e38, 1e38},
    {ppRf, "Rf", "R_f#", qtDummy, 0.001, 1},
    {ppGi0Ref, "Gi0ref", "G_i0#^ref#", qtPressure, 0, 1e38},
    {ppK0Nc, "K0nc", "K_0#^nc#", qtDummy, 0, 1},
    {ppEinit, "einit", "e_init#", qtDummy, 0, 999},
    {ppAlpha, "alpha1", "α_1# (alpha 1)", qtAngle, -180, 180},
    {ppVerticalRef, "verticalref", "verticalref", qtLength, -1e38, 1e38},
    {ppGammaUnsat, "gammaUnsat", "γ_unsat#", qtVolumetricWeight, 0, 1e38},
    {ppPermPrimaryHorizontal, "perm_primary_horizontal_axis", "k_primary#", qtSpeed, 0, 1e38},
    {ppRayleighAlpha, "RayleighAlpha", "Rayleigh α", qtDummy, -1000, 1000},
    {ppW2d, "w", "w", qtLinloadPerLength, 0, 1e38},
    {ppW3d, "w", "γ", qtVolumetricWeight, 0, 1e38},
    {ppIyy, "Iyy", "I_3#", qtLength4, 0, 1e38},
    {ppNuxx, "Nu12", "ν_12#", qtDummy, 0, 0.495},
    {ppVs, "Vs", "V_s#", qtSpeedAlwaysPerSecond, -1e38, 1e38},
    {ppCVRef, "CVRef", "C_v,ref#", qtKinematicViscosity, -1e38, 1e38},
    {ppMaterialName, "MaterialName", "Identification", qtDummy, 0, 0},
    {ppMaterialParValue, "MaterialParValue", "Material value", qtDummy, 0, 0},
    {ppSoilModel, "SoilModel", "Material model", qtDummy, 0, 0},
    {ppUserDLLName, "UserDLLName", "DLL file", qtDummy, 0, 0},
    {ppUserModel, "UserModel", "Model in DLL", qtDummy, 0, 0},
    {ppXYListNu, "XYListNu", "N#-u", qtDummy, 0, 0},
    {ppK0Primary, "K0Primary", "K_0,primary#", qtDummy, 0, 1e38},
    {ppOCR, "OCR", "OCR", qtDummy, 1, 1e38},
    {ppSoilRatioSmall, "SoilRatioSmall", "< 2 μm", qtPercentage, 0, 100},
    {ppStaringSoilRatioMedium, "StaringSoilRatioMedium", "2 μm - 63 μm", qtPercentage, 0, 100},
    {ppPsiUnsat, "PsiUnsat", "-@y_unsat#", qtLength, 0, 1e38},
    {ppSres, "Sres", "S_res#", qtDummy, 0, 1},
    {ppGa, "Ga", "g_a#", qtPerLength, 0, 0},
    {ppPsiS, "PsiS", "@y_s#", qtLength, 0, 0},
    {ppMi, "HoekBrownParameter", "m_i#", qtDummy, 0, 50},
    {ppGSI, "GeologicalStrengthIndex", "GSI", qtDummy, 5, 100},
    {ppPsiMax, "MaximumDilitationAngle", "ψ_max#", qtAngle, 0, 90},
    {ppSuCTX, "RelativeTriaxialCompressiveShearStrength", "s_u#^C,TX#/S_u#^A", qtDummy, 0, 0.99},
    {ppDSu, "IncreaseOfShearStrengthWithVerticalRef", "s_u#^A#_inc#", qtPressurePerLength, -1e38, 1e38},
    {ppEps1fCTX, "EpsilonAxialFailureStrainTriaxialCompression", "ε_1f#^C,TX", qtPercentage, 1.0 / 15, 100},
    {ppGammafA, "AxialFailureStrainTriaxialCompression", "γ_f#^C", qtPercentage, 0.1, 75},
    {ppGammafDSS, "ShearFailureStrainDirectSimpleShear", "γ_f#^DSS", qtPercentage, 0.1, 150},
    {ppEps1fETX, "EpsilonAxialFailureStrainTriaxialExtension", "ε_1f#^E,TX", qtPercentage, 2.0 / 15, 100},
    {ppGammafP, "AxialFailureStrainTriaxialExtension", "γ_f#^E", qtPercentage, 0.2, 150},
    {ppDotV0, "InitialVolumetricStrainRate", "dot V_0#", qtPerTime, 0, 1e38},
    {ppDg, "Dg", "d_g#", qtLengthAlwaysMM, 0, 0},
    {ppSSA, "SSA", "SSA", qtSpecificSurfaceArea, 0, 0},
    {ppSpecificHeatCapacity, "SpecificHeatCapacity", "c_s#", qtSpecificHeat, -1e38, 1e38},
    {ppSolidThermalExpansionTotal, "SolidThermalExpansionTotal", "α_s", qtPerTemperature, -1e38, 1e38},
    {ppThermalInsulance, "ThermalInsulance", "R", qtThermalInsulance, -1e38, 1e38},
    {ppBiotAlpha, "biotalpha", "α_Biot#", qtDummy, 0, 1},
    {ppMpPerPile, "MpPerPile", "M_p#", qtBendingMoment, 0, 1e38},
    {ppHydraulicResistance, "HydraulicResistance", "Hydraulic resistance, d/k", qtTime, 0, 1e38},
    {ppDrainageConductivity, "DrainageConductivity", "Drainage conductivity, dk", qtDrainageConductivity, 0, 1e38},
    {ppW11, "W11", "W_11#", qtLength3PerLength, 0, 1e38},
    {ppFlexuralRigidity1, "FlexuralRigidity1", "E_1#d^3#/12", qtFlexuralRigidityPerLength, 0, 1e38},
    {ppE28, "ppE28", "E_28", qtPressure, 0, 1e38},
    {ppGammaFc, "gammafc", " γ_fc#", qtDummy, 1, 1e38},
    {ppEpsCp1, "epscp1", " ε_cp,1h#^p", qtDummy, -1e38, 0},
    {ppEpsShr, "epsshr", " ε_∞#^shr", qtDummy, -1e38, 0},
    {ppSigc, "sigc", "σ_c#", qtPressure, -1e38, 0},
    {ppFDens, "fdens", "f_dens#", qtDummy, 0.1, 1e38},
    {ppGammaC, "gammaC", "γ_f#^C#", qtPercentage, 0, 75},
    {ppGammaE, "gammaE", "γ_f#^E#", qtPercentage, 0, 150},
    {ppInterfaceKn, "InterfaceKn", "K_n#", qtVolumetricWeight, 0, 1e38},
    {ppSigCi, "UnconfinedCompressiveStrength", "|σ_ci#|", qtPressure, 0, 1e38},
    {ppMaxTens, "FMaxTens", "| F_max,tens# |", qtForce, 0, 1e38},
    {ppMaxComp, "FMaxComp", "| F_max,comp# |", qtForce, 0, 1e38},
    {ppFmaxAnchor, "Fmax", "| F_max# |", qtForce, 0, 1e38},
};

}  // namespace mat_prop_kinds_test

using namespace mat_prop_kinds_test;

// Ties three things together: the number of kinds, the ordinal of each one and the name stored for
// it. Inserting a kind in the middle of the enum moves every later ordinal and fails here, even if
// the table was extended to match.
TEST(ClassicParameterDefinitions, EveryKindHasItsOrdinalAndName) {
  // ASSERT rather than EXPECT ends the test at once on a mismatch, so the loop below never looks
  // up kinds in a table of the wrong size. Adding a kind means raising this count and the next one
  // and adding an entry to kNames.
  ASSERT_EQ(ParameterInfoArray.Count(), 365u);
  // Checks the expected list separately, since a forgotten entry at its end would otherwise pass
  // unnoticed: the loop runs over the list, not over the table.
  ASSERT_EQ(std::size(kNames), 365u);
  // Runs with EXPECT checks, so one wrong entry does not hide others further down.
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    // Relies on ordinals that start at 0 and have no gaps: ppNull must be 0, ppInitialize 1,
    // ppERef 2, and so on up to ppInterfaceKs at 364.
    EXPECT_EQ(static_cast<std::size_t>(kNames[i].Kind), i);
    // Looks the row up by kind and not by i, so a misplaced entry in kNames is reported as an
    // ordinal failure without also causing a false name failure. The enum name is added to the
    // message because the descriptions can be shared.
    EXPECT_EQ(ParameterInfoArray[kNames[i].Kind].Description, kNames[i].Description) << EnumName(kNames[i].Kind);
  }
}

// Compares all five columns of the selected rows, which catches a value that is plausible but
// wrong, such as a swapped unit or a bound of 1 in place of 0.99. The general range check would
// accept both.
TEST(ClassicParameterDefinitions, RowsGivenInFull) {
  for (const TFullRow& row : kFullRows) {
    const TParameterInfo& info = ParameterInfoArray[row.Kind];
    // Attaches the kind's name to any failure in this pass of the loop; without it the five checks
    // would report values without saying which row they came from. The trace is dropped at the end
    // of each iteration.
    SCOPED_TRACE(EnumName(row.Kind));
    EXPECT_EQ(info.Description, row.Description);
    EXPECT_EQ(info.UserDescription, row.UserDescription);
    EXPECT_EQ(info.QuantityType, row.QuantityType);
    // Exact comparison of doubles works because both sides are meant to come from the same literal
    // or expression. For ppEps1fCTX the table has to yield the same double as 1.0 / 15; a rounded
    // 0.0667 would fail.
    EXPECT_EQ(info.MinValue, row.MinValue);
    EXPECT_EQ(info.MaxValue, row.MaxValue);
  }
  // For these two residual force kinds just the user description is fixed here; their names are
  // covered by kNames and their bounds by the range sweep.
  EXPECT_EQ(ParameterInfoArray[ppAnchrResidualTens].UserDescription, "| F_residual,tens# |");
  EXPECT_EQ(ParameterInfoArray[ppAnchrResidualComp].UserDescription, "| F_residual,comp# |");
}

// Checks the single blank row first, then requires every other kind to have both texts and a
// usable range. A kind added to the enum without table data would show up here as an empty
// description.
TEST(ClassicParameterDefinitions, OnlyTheTemperatureTableHasNoRow) {
  // Looking up a kind without data still yields a row, with empty texts and zero bounds, so
  // callers have to test the text if they need to know whether the kind is described.
  const TParameterInfo& empty = ParameterInfoArray[ppTableTemperatureDepWater];
  EXPECT_EQ(empty.Description, "");
  EXPECT_EQ(empty.UserDescription, "");
  EXPECT_EQ(empty.QuantityType, qtDummy);
  EXPECT_EQ(empty.MinValue, 0.0);
  EXPECT_EQ(empty.MaxValue, 0.0);
  for (std::size_t i = 0; i < ParameterInfoArray.Count(); ++i) {
    // The cast from index to kind is valid because the ordinals run without gaps from 0 to Count()
    // - 1, which the ordinal test establishes.
    const auto kind = static_cast<TMatPropKind>(i);
    // Skipped because its texts are empty by design and would fail the two checks below.
    if (kind == ppTableTemperatureDepWater) continue;
    const TParameterInfo& info = ParameterInfoArray[kind];
    // Placeholder kinds pass as well: ppNull and ppInitialize carry the text "Not set" rather than
    // an empty one.
    EXPECT_FALSE(info.Description.empty()) << EnumName(kind);
    EXPECT_FALSE(info.UserDescription.empty()) << EnumName(kind);
    // A range, when there is one, is not empty.
    EXPECT_TRUE((info.MinValue == 0 && info.MaxValue == 0) || info.MinValue < info.MaxValue) << EnumName(kind);
  }
}

// Runs the table's bounds through TIPDouble::GetValueWithLimits, so the meaning of the numbers is
// tested and not just their storage. It covers values above, below and inside a range, and a kind
// that has none.
TEST(ClassicParameterDefinitions, BoundsClampAsTheValueSetterDoes) {
  // Takes the bounds from the table on every call, so a changed bound alters the results below.
  // The argument order matters: value, then minimum, then maximum.
  const auto clamp = [](TMatPropKind AKind, double AValue) {
    const TParameterInfo& info = ParameterInfoArray[AKind];
    return TIPDouble::GetValueWithLimits(AValue, info.MinValue, info.MaxValue);
  };
  // 0.5 lies above the maximum of 0.499 and is cut back to it, while 0.3 on the next line is
  // inside 0 to 0.499 and must come back unchanged.
  EXPECT_EQ(clamp(ppNu, 0.5), 0.499);
  EXPECT_EQ(clamp(ppNu, 0.3), 0.3);
  // Shows that a large negative value survives: the lower bound is -1e38, so -1e30 is still in
  // range. A lower bound of 0 would have turned it into 0.
  EXPECT_EQ(clamp(ppKappaModified, -1e30), -1e30);
  // With both bounds 0, an ordinary clamp would return 0. Getting 1e9 back proves that the pair 0,
  // 0 switches limiting off.
  EXPECT_EQ(clamp(ppSoilModel, 1e9), 1e9);  // no range at all
  // 0 is below the minimum of one fifteenth, about 0.0667, and is raised to it. The comparison
  // allows a few units in the last place, unlike the exact check of the same bound in the full
  // rows.
  EXPECT_DOUBLE_EQ(clamp(ppEps1fCTX, 0.0), 1.0 / 15);
  EXPECT_DOUBLE_EQ(clamp(ppEps1fETX, 0.0), 2.0 / 15);
  // Raised to the minimum of 1, whereas 90 for ppPhi on the next line is lowered to its maximum of
  // 89.
  EXPECT_EQ(clamp(ppOCR, 0.5), 1.0);
  EXPECT_EQ(clamp(ppPhi, 90.0), 89.0);
}

// Covers membership in a list of kinds, including the empty list, and the text given to numbers
// that are not finite.
TEST(ClassicParameterDefinitions, KindArraysAndValueTexts) {
  // An empty list contains nothing, so the answer is false rather than "no restriction". Callers
  // that want an empty list to mean every kind must handle that themselves.
  EXPECT_FALSE(IsMatPropKindInArray(ppPhi, {}));
  const TMatPropKinds kinds{ppNu, ppPhi};
  EXPECT_TRUE(IsMatPropKindInArray(ppPhi, kinds));
  EXPECT_FALSE(IsMatPropKindInArray(ppPsi, kinds));

  // Values that are not finite get fixed texts instead of going through digit formatting, and
  // infinity keeps its sign.
  EXPECT_EQ(FormatMaterialValue(std::numeric_limits<double>::quiet_NaN()), "N/A");
  EXPECT_EQ(FormatMaterialValue(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatMaterialValue(-std::numeric_limits<double>::infinity()), "-INF");
  // The expected text is produced by FloatToTextDigits, so this fixes the digit argument at 4 and
  // the agreement between the two functions, not the literal characters. A change inside
  // FloatToTextDigits would not be noticed here.
  EXPECT_EQ(FormatMaterialValue(12345.678), FloatToTextDigits(12345.678, 4));
}

// Fixes the numbers of selected soil models, keeps the two enums named TSoilModelType apart, and
// spot-checks the arrays of group names.
TEST(ClassicParameterDefinitions, SoilModelNumberingGroupingAndMaterialGroups) {
  // The local type names classicmat::TSoilModelType explicitly, so the unqualified sm names in the
  // list must belong to that enum; a value of the other one would not compile here.
  const struct {
    classicmat::TSoilModelType Type;
    int Ordinal;
  } models[] = {{smNone0, 0}, {smLE, 1},      {smMC, 2},   {smSS, 4},        {smMCC, 5},       {smHS, 6},
                {smSSC, 8},   {smNGIADP, 12}, {smHB, 15},  {smJR, 18},       {smHSSmall, 19},  {smUD1, 21},
                {smUD10, 30}, {smSO, 31},     {smSOV, 32}, {smConcrete, 33}, {smUBC3DPLM, 34}, {smUDCAMSimplified, 35}};
  // The list has deliberate jumps, for example from smMC at 2 to smSS at 4, so each ordinal is
  // stated and not derived from the position. The two ends of the user-defined run, 21 for smUD1
  // and 30 for smUD10, leave room for exactly eight numbers between them.
  for (const auto& m : models) EXPECT_EQ(static_cast<int>(m.Type), m.Ordinal) << EnumName(m.Type);
  // Agrees with smUDCAMSimplified at 35 as the last value when counting from 0. A model appended
  // after it passes the ordinal checks above but fails this count.
  EXPECT_EQ(EnumCount<classicmat::TSoilModelType>(), 36u);
  // The data model's numbering of the same name is another type with its own names.
  static_assert(!std::is_same_v<classicmat::TSoilModelType, qvx::TSoilModelType>);
  // The unqualified name resolves to the classic enum, while the next line has to spell out
  // qvx::TSoilModelType because smUBC3DPLM exists in both.
  EXPECT_EQ(EnumName(smUDCAMSimplified), "smUDCAMSimplified");
  EXPECT_EQ(EnumName(qvx::TSoilModelType::smUBC3DPLM), "smUBC3DPLM");
  // 16 here against 36 for the classic enum: the two do not cover the same set, so a number from
  // one must not be cast to the other.
  EXPECT_EQ(EnumCount<qvx::TSoilModelType>(), 16u);

  // The name array is indexed by the enum's ordinal, so its entries must stay in the order of the
  // enum. Reordering just one of the two would attach the wrong captions.
  EXPECT_EQ(GroupingOrderNames[static_cast<std::size_t>(goModelType)], "Model type");
  EXPECT_EQ(GroupingOrderNames[static_cast<std::size_t>(goNone)], "None");
  // Checks the first, the fifth and the last entry. Inserting a group before index 4 or adding one
  // after "Springs" fails, but a swap among the entries in between would pass.
  EXPECT_EQ(MaterialGroupNames.front(), "Soil and interfaces");
  EXPECT_EQ(MaterialGroupNames[4], "Embedded beam row");
  EXPECT_EQ(MaterialGroupNames.back(), "Springs");
}
