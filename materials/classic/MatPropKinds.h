// The kinds of classic material parameters and the table of their definitions.
//
// Every quantity of a classic material set is named by one TMatPropKind. The
// process-wide ParameterInfoArray gives each kind the name under which a material
// publishes it, the caption shown beside the value (in the caption markup: "_"
// subscript, "^" superscript, "#" back to normal, "@x" a Greek letter), the
// quantity that drives unit conversion, and the admissible range in standard
// units: 1e38 stands for no upper and -1e38 for no lower bound, and a row whose
// bounds are both 0 has no range at all. Choices, flags, texts and tables are
// qtDummy with bounds 0 and 0.
//
// The table is constant: it is compiled in whole, so it needs no start-up and
// every thread may read it at any time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objects/SystemOfUnits.h"
#include "runtime/Enum.h"

namespace qvx {

// Expands one row list twice: here into the enumeration TMatPropKind, and in the source file into
// a constant array of TParameterInfo, so a kind and its definition share one position. A caller
// that holds a kind passes it to ParameterInfoArray and reads the name, caption, quantity and
// bounds from the row at that ordinal. Beside this lookup stand a linear search in a list of
// kinds, number formatting for messages, the soil-model numbering and the grouping captions, which
// use the same list technique. None of it keeps changing state, so calls need no particular order.
// Moving a row changes the ordinals of the rows it passes.
class TObject;

// The rows: kind, Description (the published name), UserDescription (the
// caption), quantity type, minimum, maximum.
// clang-format off
// clang-format off
#define QVX_MAT_PROP_KINDS(X) \
  X(ppNull, "Not set", "Not set", qtDummy, 0, 0) \
  X(ppInitialize, "Not set", "Not set", qtDummy, 0, 0) \
  X(ppERef, "Eref", "E", qtPressure, 0, 1e38) \
  X(ppNu, "nu", "ν (nu)", qtDummy, 0, 0.499) \
  X(ppGRef, "Gref", "G", qtPressure, 0, 1e38) \
  X(ppEOed, "Eoed", "E_oed#", qtPressure, 0, 1e38) \
  X(ppRInter, "Rinter", "R_inter#", qtDummy, 0.01, 1) \
  X(ppRInterRsdStrength, "RinterResidualStrength", "R_inter, residual#", qtDummy, 0, 1) \
  X(ppConsiderGapClosure, "ConsiderGapClosure", "Consider gap closure", qtDummy, 0, 0) \
  X(ppDInter, "Dinter", "δ_inter#", qtLength, 0, 1e38) \
  X(ppPhi, "phi", "φ (phi)", qtAngle, 0, 89) \
  X(ppKappa, "kappa", "κ (kappa)", qtDummy, 1e-10, 1e38) \
  X(ppLambda, "lambda", "λ (lambda)", qtDummy, 1e-10, 1e38) \
  X(ppKappaModified, "kappaModified", "κ* (kappa*)", qtDummy, -1e38, 1e38) \
  X(ppLambdaModified, "lambdaModified", "λ* (lambda*)", qtDummy, -1e38, 1e38) \
  X(ppCc, "Cc", "C_c#", qtDummy, 0, 1e38) \
  X(ppCs, "Cs", "C_s#", qtDummy, 0, 1e38) \
  X(ppCa, "Ca", "C_α#", qtDummy, 0, 1e38) \
  X(ppCRef, "cref", "c_ref#", qtPressure, 0, 1e38) \
  X(ppPsi, "psi", "ψ (psi)", qtAngle, -89, 89) \
  X(ppEAy, "EA", "EA_1#", qtLinload, -1e38, 1e38) \
  X(ppEI, "EI", "EI", qtBendingStiffnessPerLength, -1e38, 1e38) \
  X(ppD, "d", "d", qtLength, 0, 1e38) \
  X(ppEA, "EA", "EA", qtForce, 0, 1e38) \
  X(ppEAPerLength, "EAPerLength", "EA", qtLinload, 0, 1e38) \
  X(ppLSpacing, "Lspacing", "L_spacing#", qtLength, 0, 1e38) \
  X(ppE50Ref, "E50ref", "E_50#^ref#", qtPressure, 0, 1e38) \
  X(ppEOedRef, "EoedRef", "E_oed#^ref#", qtPressure, 0, 1e38) \
  X(ppEUrRef, "EurRef", "E_ur#^ref#", qtPressure, 0, 1e38) \
  X(ppPower, "powerm", "power (m)", qtDummy, 0, 1) \
  X(ppERef50, "Eref50", "E_50#^ref#", qtPressure, 0, 1e38) \
  X(ppERefOed, "ErefOed", "E_oed#^ref#", qtPressure, 0, 1e38) \
  X(ppERefUr, "ErefUr", "E_ur#^ref#", qtPressure, 0, 1e38) \
  X(ppERefOedDiv50, "ErefOed50", "E_oed#^ref#/E_50#^ref#", qtDummy, 0, 1e38) \
  X(ppERefUrDiv50, "ErefUr50", "E_ur#^ref#/E_50#^ref#", qtDummy, 0, 1e38) \
  X(ppLambdaDivKappa, "LambdaKappa", "λ*/κ*", qtDummy, 0, 1e38) \
  X(ppMp, "Mp", "M_p#", qtBendingMomentPerLength, -1e38, 1e38) \
  X(ppNp, "Np", "N_p#", qtLinload, -1e38, 1e38) \
  X(ppMaxTens, "FMaxTens", "| F_max,tens# |", qtForce, 0, 1e38) \
  X(ppMaxComp, "FMaxComp", "| F_max,comp# |", qtForce, 0, 1e38) \
  X(ppMaxTensPerLength, "FMaxTensPerLength", "| F_max,tens# |", qtLinload, 0, 1e38) \
  X(ppMaxCompPerLength, "FMaxCompPerLength", "| F_max,comp# |", qtLinload, 0, 1e38) \
  X(ppPref, "Pref", "p^ref", qtPressure, 0, 1e38) \
  X(ppRf, "Rf", "R_f#", qtDummy, 0.001, 1) \
  X(ppM, "M", "M", qtDummy, 0, 1e38) \
  X(ppKFac, "Kfac", "K_s#/K_c#", qtDummy, 0, 1e38) \
  X(ppGi0Ref, "Gi0ref", "G_i0#^ref#", qtPressure, 0, 1e38) \
  X(ppK0Nc, "K0nc", "K_0#^nc#", qtDummy, 0, 1) \
  X(ppEinit, "einit", "e_init#", qtDummy, 0, 999) \
  X(ppEMin, "emin", "e_min#", qtDummy, 0, 999) \
  X(ppEMax, "emax", "e_max#", qtDummy, 0, 999) \
  X(ppUser, "User", "User", qtDummy, -1e38, 1e38) \
  X(ppAlpha, "alpha1", "α_1# (alpha 1)", qtAngle, -180, 180) \
  X(ppAlpha2, "alpha2", "α_2# (alpha 2)", qtAngle, -180, 180) \
  X(ppG, "G", "G", qtPressure, 0, 1e38) \
  X(ppMuModified, "MuModified", "μ* (mu*)", qtDummy, 0, 1e38) \
  X(ppG0ref, "G0ref", "G_0#^ref#", qtPressure, 0, 1e38) \
  X(ppGamma07, "gamma07", "γ_0.7#", qtDummy, 0, 1) \
  X(ppVerticalRef, "verticalref", "verticalref", qtLength, -1e38, 1e38) \
  X(ppCIncr, "cinc", "c_inc#", qtPressurePerLength, -1e38, 1e38) \
  X(ppK0, "K0", "K_0#", qtDummy, 0, 1e38) \
  X(ppGammaUnsat, "gammaUnsat", "γ_unsat#", qtVolumetricWeight, 0, 1e38) \
  X(ppGammaSat, "gammaSat", "γ_sat#", qtVolumetricWeight, 0, 1e38) \
  X(ppPermPrimaryHorizontal, "perm_primary_horizontal_axis", "k_primary#", qtSpeed, 0, 1e38) \
  X(ppPermVertical, "perm_vertical_axis", "k_vertical#", qtSpeed, 0, 1e38) \
  X(ppPermSecondaryHorizontal, "perm_secondary_horizontal_axis", "k_secondary#", qtSpeed, 0, 1e38) \
  X(ppTension, "TensileStrength", "Tensile strength", qtPressure, 0, 1e38) \
  X(ppUDPower, "UDPower", "UD-Power", qtDummy, 0, 1) \
  X(ppVerticalIncr, "verticalinc", "verticalinc", qtLength, -1e38, 1e38) \
  X(ppGIncr, "Ginc", "G_inc#", qtPressurePerLength, -1e38, 1e38) \
  X(ppNinit, "ninit", "n_init#", qtDummy, 0, 1) \
  X(ppNMin, "nmin", "n_min#", qtDummy, 0, 1) \
  X(ppNMax, "nmax", "n_max#", qtDummy, 0, 1) \
  X(ppGammaPore, "gammaPore", "γ_pore#", qtVolumetricWeight, 0, 1e38) \
  X(ppRayleighAlpha, "RayleighAlpha", "Rayleigh α", qtDummy, -1000, 1000) \
  X(ppRayleighBeta, "RayleighBeta", "Rayleigh β", qtDummy, -1000, 1000) \
  X(ppCk, "ck", "c_k#", qtDummy, 0, 1e38) \
  X(ppNuU, "nuu", "ν_u# (nu)", qtDummy, 0, 0.499) \
  X(ppUDPRef, "UDPRef", "UD-P^ref#", qtPressure, 0, 1e38) \
  X(ppW2d, "w", "w", qtLinloadPerLength, 0, 1e38) \
  X(ppW3d, "w", "γ", qtVolumetricWeight, 0, 1e38) \
  X(ppEAAnchor, "EA", "EA", qtForce, 0, 1e38) \
  X(ppFmaxAnchor, "Fmax", "| F_max# |", qtForce, 0, 1e38) \
  X(ppE, "E", "E", qtPressure, 0, 1e38) \
  X(ppA, "A", "A", qtArea, 0, 1e38) \
  X(ppTtop, "Tstart", "T_skin, start, max#", qtLinload, 0, 1e38) \
  X(ppTbottom, "Tend", "T_skin, end, max#", qtLinload, 0, 1e38) \
  X(ppIyy, "Iyy", "I_3#", qtLength4, 0, 1e38) \
  X(ppIzz, "Izz", "I_2#", qtLength4, 0, 1e38) \
  X(ppIyz, "Iyz", "I_23#", qtLength4, -1e38, 1e38) \
  X(ppEAL, "EA", "EA/L", qtLinload, 0, 1e38) \
  X(ppEA1, "EA1", "EA_1#", qtLinload, 0, 1e38) \
  X(ppEA2, "EA2", "EA_2#", qtLinload, 0, 1e38) \
  X(ppNp1, "Np1", "N_p,1#", qtLinload, -1e38, 1e38) \
  X(ppNp2, "Np2", "N_p,2#", qtLinload, -1e38, 1e38) \
  X(ppGAShearStiffness, "GA", "GA", qtLinload, 0, 1e38) \
  X(ppExx, "E1", "E_1#", qtPressure, 0, 1e38) \
  X(ppEyy, "E2", "E_2#", qtPressure, 0, 1e38) \
  X(ppNuxx, "Nu12", "ν_12#", qtDummy, 0, 0.495) \
  X(ppGxx, "G12", "G_12#", qtPressure, 0, 1e38) \
  X(ppGyy, "G13", "G_13#", qtPressure, 0, 1e38) \
  X(ppGxy, "G23", "G_23#", qtPressure, 0, 1e38) \
  X(ppSize, "Size", "Size", qtLength, 0, 1e38) \
  X(ppDiameter, "Diameter", "Diameter", qtLength, 0, 1e38) \
  X(ppHeight, "Height", "Height", qtLength, 0, 1e38) \
  X(ppWidth, "Width", "Width", qtLength, 0, 1e38) \
  X(ppThickness, "Thickness", "Thickness", qtLength, 0, 1e38) \
  X(ppTmax, "Tmax", "T_max#", qtLinload, 0, 1e38) \
  X(ppFmax, "Fmax", "F_max#", qtForce, 0, 1e38) \
  X(ppVs, "Vs", "V_s#", qtSpeedAlwaysPerSecond, -1e38, 1e38) \
  X(ppVp, "Vp", "V_p#", qtSpeedAlwaysPerSecond, -1e38, 1e38) \
  X(ppEIncr, "Einc", "E_inc#", qtPressurePerLength, -1e38, 1e38) \
  X(ppSkemptonB, "SkemptonB", "Skempton B", qtDummy, 0, 1) \
  X(ppKwRefN, "KwRefN", "K_w,ref#/n", qtPressure, 0, 1e38) \
  X(ppCVRef, "CVRef", "C_v,ref#", qtKinematicViscosity, -1e38, 1e38) \
  X(ppKw, "Kw", "K_w#", qtPressure, 0, 1e38) \
  X(ppColor, "Colour", "Colour", qtDummy, 0, 0) \
  X(ppMaterialName, "MaterialName", "Identification", qtDummy, 0, 0) \
  X(ppMaterialParValue, "MaterialParValue", "Material value", qtDummy, 0, 0) \
  X(ppNormalX, "NormalX", "n_x#", qtDummy, -1e38, 1e38) \
  X(ppNormalY, "NormalY", "n_y#", qtDummy, -1e38, 1e38) \
  X(ppNormalZ, "NormalZ", "n_z#", qtDummy, -1e38, 1e38) \
  X(ppIsLinear, "IsLinear", "Linear", qtDummy, 0, 0) \
  X(ppSkinResistance, "SkinResistance", "Axial skin resistance", qtDummy, 0, 0) \
  X(ppElasticity, "Elasticity", "Material type", qtDummy, 0, 0) \
  X(ppIsIsotropic, "IsIsotropic", "Isotropic", qtDummy, 0, 0) \
  X(ppPreventPunching, "PreventPunching", "Prevent punching", qtDummy, 0, 0) \
  X(ppBeamType, "BeamType", "Beam type", qtDummy, 0, 0) \
  X(ppPredefinedBeamType, "PredefinedBeamType", "Predefined beam type", qtDummy, 0, 0) \
  X(ppUseAlternatives, "UseAlternatives", "Use alternatives", qtDummy, 0, 0) \
  X(ppDilatancyCutOff, "DilatancyCutOff", "Dilatancy cut-off", qtDummy, 0, 0) \
  X(ppSoilModel, "SoilModel", "Material model", qtDummy, 0, 0) \
  X(ppUserDefinedIndex, "UserDefinedIndex", "User-defined index", qtDummy, 0, 0) \
  X(ppDrainage, "DrainageType", "Drainage type", qtDummy, 0, 0) \
  X(ppUndrainedBehaviour, "UndrainedBehaviour", "Undrained behaviour", qtDummy, 0, 0) \
  X(ppInterfaceStrength, "InterfaceStrength", "Strength", qtDummy, 0, 0) \
  X(ppTensionCutOff, "TensionCutOff", "Tension cut-off", qtDummy, 0, 0) \
  X(ppFailureCriterion, "FailureCriterion", "Failure criterion", qtDummy, 0, 0) \
  X(ppNumberOfPlanes, "NumberOfPlanes", "Number of planes", qtDummy, 0, 0) \
  X(ppNumberOfPlanesIndex, "NumberOfPlanesIndex", "Plane", qtDummy, 0, 0) \
  X(ppTensionCutOff1, "TensionCutOff1", "Tension cut-off 1", qtDummy, 0, 0) \
  X(ppTensionCutOff2, "TensionCutOff2", "Tension cut-off 2", qtDummy, 0, 0) \
  X(ppTensionCutOff3, "TensionCutOff3", "Tension cut-off 3", qtDummy, 0, 0) \
  X(ppUserDLLName, "UserDLLName", "DLL file", qtDummy, 0, 0) \
  X(ppUserModel, "UserModel", "Model in DLL", qtDummy, 0, 0) \
  X(ppXYListNu, "XYListNu", "N#-u", qtDummy, 0, 0) \
  X(ppXYListNXXEpsilonXX, "XYListNXXEpsilonXX", "N_1#-ε_1#", qtDummy, 0, 0) \
  X(ppXYListNYYEpsilonYY, "XYListNYYEpsilonYY", "N_2#-ε_2#", qtDummy, 0, 0) \
  X(ppXYListQXYGammaXX, "XYListQXYGammaXX", "Q_12#-γ_12#", qtDummy, 0, 0) \
  X(ppXYListQXZPsiXX, "XYListQXZPsiXX", "Q_13#-γ_13#", qtDummy, 0, 0) \
  X(ppXYListQYZPsiYX, "XYListQYZPsiYX", "Q_23#-γ_23#", qtDummy, 0, 0) \
  X(ppXYListMXXKappaXX, "XYListMXXKappaXX", "M_11#-κ_11#", qtDummy, 0, 0) \
  X(ppXYListMYYKappaYY, "XYListMYYKappaYY", "M_22#-κ_22#", qtDummy, 0, 0) \
  X(ppXYListMXYKappaXY, "XYListMXYKappaXY", "M_12#-κ_12#", qtDummy, 0, 0) \
  X(ppXYListNEpsilon, "XYListNEpsilon", "N-ε", qtDummy, 0, 0) \
  X(ppXYListMYYKappa, "XYListMYYKappa", "M_2#-κ_2#", qtDummy, 0, 0) \
  X(ppXYListMZZKappa, "XYListMZZKappa", "M_3#-κ_3#", qtDummy, 0, 0) \
  X(ppSkinResistanceMultiLinear, "SkinResistanceMultiLinear", "Multi-linear axial skin resistance", qtDummy, 0, 0) \
  X(ppSkinResistanceTable, "SkinResistanceTable", "Skin resistance table", qtDummy, 0, 0) \
  X(ppSetToDefaultsAdvanced, "DefaultValuesAdvanced", "Set to default values", qtDummy, 0, 0) \
  X(ppK0CalculationType, "K0Determination", "K_0# determination", qtDummy, 0, 0) \
  X(ppK0CalculationTypeAssumption, "K0DeterminationAssumption", "K_0# determination assumption", qtDummy, 0, 0) \
  X(ppK0Primary, "K0Primary", "K_0,primary#", qtDummy, 0, 1e38) \
  X(ppK0Secondary, "K0Secondary", "K_0,secondary#", qtDummy, 0, 1e38) \
  X(ppK0PrimaryIsK0Secondary, "K0PrimaryIsK0Secondary", "K_0,primary# = K_0,secondary#", qtDummy, 0, 0) \
  X(ppOCR, "OCR", "OCR", qtDummy, 1, 1e38) \
  X(ppPOP, "POP", "POP", qtPressure, 0, 1e38) \
  X(ppDataSetFlow, "DataSetFlow", "Data set", qtDummy, 0, 0) \
  X(ppModelFlow, "ModelFlow", "Model", qtDummy, 0, 0) \
  X(ppUDModelFlow, "UDModelFlow", "Model", qtDummy, 0, 0) \
  X(ppLowerUpper, "LowerUpper", "Subsoil / Topsoil", qtDummy, 0, 0) \
  X(ppSoilTypeFlow, "SoilTypeFlow", "Type", qtDummy, 0, 0) \
  X(ppUsdaSoilType, "UsdaSoilType", "Type", qtDummy, 0, 0) \
  X(ppStaringUpperSoilType, "StaringUpperSoilType", "Type", qtDummy, 0, 0) \
  X(ppStaringLowerSoilType, "StaringLowerSoilType", "Type", qtDummy, 0, 0) \
  X(ppM50, "M50", "M_50#", qtLengthAlwaysMM, 0, 1e38) \
  X(ppSoilRatioSmall, "SoilRatioSmall", "< 2 μm", qtPercentage, 0, 100) \
  X(ppSoilRatioMedium, "SoilRatioMedium", "2 μm - 50 μm", qtPercentage, 0, 100) \
  X(ppSoilRatioLarge, "SoilRatioLarge", "50 μm - 2 mm", qtPercentage, 0, 100) \
  X(ppStaringSoilRatioSmall, "StaringSoilRatioSmall", "< 2 μm", qtPercentage, 0, 100) \
  X(ppStaringSoilRatioMedium, "StaringSoilRatioMedium", "2 μm - 63 μm", qtPercentage, 0, 100) \
  X(ppStaringSoilRatioLarge, "StaringSoilRatioLarge", "63 μm - 2 mm", qtPercentage, 0, 100) \
  X(ppPsiUnsat, "PsiUnsat", "-@y_unsat#", qtLength, 0, 1e38) \
  X(ppSres, "Sres", "S_res#", qtDummy, 0, 1) \
  X(ppSsat, "Ssat", "S_sat#", qtDummy, 0, 1) \
  X(ppGn, "Gn", "g_n#", qtDummy, 0, 0) \
  X(ppGa, "Ga", "g_a#", qtPerLength, 0, 0) \
  X(ppGl, "Gl", "g_l#", qtDummy, 0, 0) \
  X(ppPsiS, "PsiS", "@y_s#", qtLength, 0, 0) \
  X(ppPsiK, "PsiK", "@y_k#", qtLength, 0, 0) \
  X(ppTablePsiPermSat, "TablePsiPermSat", "Table", qtDummy, 0, 0) \
  X(ppSplinePsiPerm, "SplinePsiPerm", "Permeability spline", qtDummy, 0, 0) \
  X(ppSplinePsiSat, "SplinePsiSat", "Saturation spline", qtDummy, 0, 0) \
  X(ppHydraulicModel, "HydraulicModel", "Hydraulic model", qtDummy, 0, 0) \
  X(ppFlowDataModel, "FlowDataModel", "Flow data model", qtDummy, 0, 0) \
  X(ppSigCi, "UnconfinedCompressiveStrength", "|σ_ci#|", qtPressure, 0, 1e38) \
  X(ppMi, "HoekBrownParameter", "m_i#", qtDummy, 0, 50) \
  X(ppGSI, "GeologicalStrengthIndex", "GSI", qtDummy, 5, 100) \
  X(ppDisturbance, "DisturbanceFactor", "D", qtDummy, 0, 1) \
  X(ppPsiMax, "MaximumDilitationAngle", "ψ_max#", qtAngle, 0, 90) \
  X(ppSigPsi, "MinorPrincipalStress", "σ_ψ#", qtPressure, 0, 1e38) \
  X(ppGIni, "InitialStiffnessAtSigma0", "G_ini#", qtPressure, 0, 1e38) \
  X(ppSigCc, "CrackClosureStress", "σ_cc#", qtPressure, 0, 1e38) \
  X(ppFS, "FactorOfSafety", "FS", qtDummy, 0, 1e38) \
  X(ppXMod, "YieldSurfaceType", "Yield surface type", qtDummy, 0, 0) \
  X(ppIPot, "PotentialFunction", "Potential function", qtDummy, 0, 0) \
  X(ppGurSu, "UnloadingShearStiffness", "G_ur#/s_u#^A", qtDummy, 0, 1e38) \
  X(ppSuCTX, "RelativeTriaxialCompressiveShearStrength", "s_u#^C,TX#/S_u#^A", qtDummy, 0, 0.99) \
  X(ppDSu, "IncreaseOfShearStrengthWithVerticalRef", "s_u#^A#_inc#", qtPressurePerLength, -1e38, 1e38) \
  X(ppSuARef, "ReferenceShearStrength", "s_u,ref#^A", qtPressure, 0, 1e38) \
  X(ppSuDSS, "RelativeDirectShearStrength", "s_u#^DSS#/s_u#^A", qtDummy, 0, 1) \
  X(ppSuP, "RelativePassiveStrength", "s_u#^P#/s_u#^A", qtDummy, 0, 1) \
  X(ppTau0, "InitialMobilization", "τ_0#/s_u#^A", qtDummy, 0, 1) \
  X(ppEps1fCTX, "EpsilonAxialFailureStrainTriaxialCompression", "ε_1f#^C,TX", qtPercentage, 1.0 / 15, 100) \
  X(ppGammafA, "AxialFailureStrainTriaxialCompression", "γ_f#^C", qtPercentage, 0.1, 75) \
  X(ppGammafDSS, "ShearFailureStrainDirectSimpleShear", "γ_f#^DSS", qtPercentage, 0.1, 150) \
  X(ppEps1fETX, "EpsilonAxialFailureStrainTriaxialExtension", "ε_1f#^E,TX", qtPercentage, 2.0 / 15, 100) \
  X(ppGammafP, "AxialFailureStrainTriaxialExtension", "γ_f#^E", qtPercentage, 0.2, 150) \
  X(ppA2, "AdvancedParameterDivFailureStrainTriaxBiax", "a_2#", qtDummy, 0, 1) \
  X(ppAlphaModified, "CoefficientOfSecondaryCompression", "α*", qtDummy, 0, 1e38) \
  X(ppDotV0, "InitialVolumetricStrainRate", "dot V_0#", qtPerTime, 0, 1e38) \
  X(ppI, "I", "I", qtLength4, 0, 1e38) \
  X(ppDefaultStiffnessFactors, "DefaultStiffnessFactors", "Use defaults", qtDummy, 0, 0) \
  X(ppAxialSkinStiffnessFactor, "AxialSkinStiffnessFactor", "Axial skin stiffness factor", qtDummy, 0, 1e38) \
  X(ppLateralSkinStiffnessFactor, "LateralSkinStiffnessFactor", "Lateral skin stiffness factor", qtDummy, 0, 1e38) \
  X(ppPileBaseStiffnessfactor, "PileBaseStiffnessFactor", "Base stiffness factor", qtDummy, 0, 1e38) \
  X(ppAnchrResidualTens, "FResidualTens", "| F_residual,tens# |", qtForce, 0, 1e38) \
  X(ppAnchrResidualComp, "FResidualComp", "| F_residual,comp# |", qtForce, 0, 1e38) \
  X(ppAnchrResidualTensPerLength, "FResidualTensPerLength", "| F_residual,tens# |", qtLinload, 0, 1e38) \
  X(ppAnchrResidualCompPerLength, "FResidualCompPerLength", "| F_residual,comp# |", qtLinload, 0, 1e38) \
  X(ppUseDefaultsFlow, "UseDefaultsFlow", "Use defaults", qtDummy, 0, 0) \
  X(ppDg, "Dg", "d_g#", qtLengthAlwaysMM, 0, 0) \
  X(ppSSA, "SSA", "SSA", qtSpecificSurfaceArea, 0, 0) \
  X(ppThermalParameters, "ThermalParameters", "Thermal parameters", qtDummy, 0, 0) \
  X(ppSpecificHeatCapacity, "SpecificHeatCapacity", "c_s#", qtSpecificHeat, -1e38, 1e38) \
  X(ppThermalConductivity, "ThermalConductivity", "λ_s#", qtThermalConductivity, -1e38, 1e38) \
  X(ppDensity, "Density", "ρ_s#", qtMassDensity, -1e38, 1e38) \
  X(ppSolidThermalExpansion, "SolidThermalExpansion", "Solid thermal expansion", qtDummy, 0, 0) \
  X(ppSolidThermalExpansionTotal, "SolidThermalExpansionTotal", "α_s", qtPerTemperature, -1e38, 1e38) \
  X(ppSolidThermalExpansionX, "SolidThermalExpansionX", "α_x#", qtPerTemperature, -1e38, 1e38) \
  X(ppSolidThermalExpansionY, "SolidThermalExpansionY", "α_y#", qtPerTemperature, -1e38, 1e38) \
  X(ppSolidThermalExpansionZ, "SolidThermalExpansionZ", "α_z#", qtPerTemperature, -1e38, 1e38) \
  X(ppVapourDiffusion, "VapourDiffusion", "D_v#", qtVapourDiffusion, -1e38, 1e38) \
  X(ppVapourDiffusionEnhancementFactor, "VapourDiffusionEnhancementFactor", "f_Tv#", qtDummy, -1e38, 1e38) \
  X(ppUnfrozenWaterContent, "UnfrozenWaterContent", "Unfrozen water content", qtDummy, 0, 0) \
  X(ppTableUnfrozenWaterContent, "TableUnfrozenWaterContent", "Unfrozen water content table", qtDummy, 0, 0) \
  X(ppThermalInsulance, "ThermalInsulance", "R", qtThermalInsulance, -1e38, 1e38) \
  X(ppNonSoilSpecificHeatCapacity, "NonSoilSpecificHeatCapacity", "c", qtSpecificHeat, -1e38, 1e38) \
  X(ppNonSoilThermalConductivity, "ThermalConductivity", "λ", qtThermalConductivity, -1e38, 1e38) \
  X(ppNonSoilDensity, "Density", "ρ", qtMassDensity, -1e38, 1e38) \
  X(ppThermalExpansion, "ThermalExpansion", "α", qtPerTemperature, -1e38, 1e38) \
  X(ppBiotAlpha, "biotalpha", "α_Biot#", qtDummy, 0, 1) \
  X(ppLateralResistance, "LateralResistance", "Lateral resistance", qtDummy, 0, 0) \
  X(ppLateralTStart, "TLateralStart", "T_lat, start, max#", qtLinload, 0, 1e38) \
  X(ppLateralTEnd, "TLateralEnd", "T_lat, end, max#", qtLinload, 0, 1e38) \
  X(ppLateralResistanceMultiLinear, "LateralResistanceMultiLinear", "Multi-linear lateral resistance", qtDummy, 0, 0) \
  X(ppLateralResistanceTable, "LateralResistanceTable", "Lateral resistance table", qtDummy, 0, 0) \
  X(ppElastoplasticMK, "ElastoplasticMK", "M-κ diagram", qtDummy, 0, 0) \
  X(ppElastoplasticMKTable, "ElastoplasticMKTable", "M-κ table", qtDummy, 0, 0) \
  X(ppMpPerPile, "MpPerPile", "M_p#", qtBendingMoment, 0, 1e38) \
  X(ppNpPerPile, "NpPerPile", "N_p#", qtForce, 0, 1e38) \
  X(ppVolumetricSpecificStorage, "VolumetricSpecificStorage", "S_s#", qtPerLength, 0, 1e38) \
  X(ppTableTemperatureDepWater, "", "", qtDummy, 0, 0) \
  X(ppN1Eps1, "N1Eps1", "N_1#-ε_1# diagram", qtDummy, 0, 0) \
  X(ppN2Eps2, "N2Eps2", "N_2#-ε_2# diagram", qtDummy, 0, 0) \
  X(ppN1Eps1Table, "N1Eps1Table", "N_1#-ε_1# table", qtDummy, 0, 0) \
  X(ppN2Eps2Table, "N2Eps2Table", "N_2#-ε_2# table", qtDummy, 0, 0) \
  X(ppGAShort, "GAShort", "GA_short#", qtLinload, 0, 1e38) \
  X(ppEA1Short, "EA1Short", "EA_1,short#", qtLinload, 0, 1e38) \
  X(ppEA2Short, "EA2Short", "EA_2,short#", qtLinload, 0, 1e38) \
  X(ppEA1Long, "EA1Long", "EA_1,long#", qtLinload, 0, 1e38) \
  X(ppEA2Long, "EA2Long", "EA_2,long#", qtLinload, 0, 1e38) \
  X(ppRetardationTime, "RetardationTime", "Retardation time", qtTime, 0, 1e38) \
  X(ppContactPhi, "PhiContact", "φ_contact#", qtAngle, 0, 90) \
  X(ppContactC, "CContact", "C_contact#", qtPressure, 0, 1e38) \
  X(ppCrossPermeability, "CrossPermeability", "Cross permeability", qtDummy, 0, 0) \
  X(ppHydraulicResistance, "HydraulicResistance", "Hydraulic resistance, d/k", qtTime, 0, 1e38) \
  X(ppDrainageConductivity, "DrainageConductivity", "Drainage conductivity, dk", qtDrainageConductivity, 0, 1e38) \
  X(ppDrainageConductivity1, "DrainageConductivity1", "Drainage conductivity_1#, dk", qtDrainageConductivity, 0, 1e38) \
  X(ppDrainageConductivity2, "DrainageConductivity2", "Drainage conductivity_2#, dk", qtDrainageConductivity, 0, 1e38) \
  X(ppSigy, "sigy", "σ_y#", qtPressure, 0, 1e38) \
  X(ppCriticalDirection, "CriticalDirection", "Critical direction", qtDummy, 0, 0) \
  X(ppW2, "W2", "W_2#", qtVolume, 0, 1e38) \
  X(ppW3, "W3", "W_3#", qtVolume, 0, 1e38) \
  X(ppMp2eq, "Mp2eq", "M_p,2,eq#", qtMomentOfForce, 0, 1e38) \
  X(ppMp3eq, "Mp3eq", "M_p,3,eq#", qtMomentOfForce, 0, 1e38) \
  X(ppNpeq, "Npeq", "N_p,eq#", qtForce, 0, 1e38) \
  X(ppW2eq, "W2eq", "W_2,eq#", qtVolume, 0, 1e38) \
  X(ppW3eq, "W3eq", "W_3,eq#", qtVolume, 0, 1e38) \
  X(ppH2eq, "h2eq", "h_2,eq#", qtLength, 0, 1e38) \
  X(ppH3eq, "h3eq", "h_3,eq#", qtLength, 0, 1e38) \
  X(ppSigyeq, "Sigyeq", "σ_y,eq#", qtPressure, 0, 1e38) \
  X(ppAeq, "Aeq", "A_eq#", qtArea, 0, 1e38) \
  X(ppSigy11, "sigy11", "σ_y,11#", qtPressure, 0, 1e38) \
  X(ppSigy22, "sigy22", "σ_y,22#", qtPressure, 0, 1e38) \
  X(ppW11, "W11", "W_11#", qtLength3PerLength, 0, 1e38) \
  X(ppW22, "W22", "W_22#", qtLength3PerLength, 0, 1e38) \
  X(ppAxialStiffness1, "AxialStiffness1", "E_1#d", qtLinload, 0, 1e38) \
  X(ppAxialStiffness2, "AxialStiffness2", "E_2#d", qtLinload, 0, 1e38) \
  X(ppFlexuralRigidity1, "FlexuralRigidity1", "E_1#d^3#/12", qtFlexuralRigidityPerLength, 0, 1e38) \
  X(ppFlexuralRigidity2, "FlexuralRigidity2", "E_2#d^3#/12", qtFlexuralRigidityPerLength, 0, 1e38) \
  X(ppMp11eq, "Mp11eq", "M_p,11,eq#", qtBendingMomentPerLength, 0, 1e38) \
  X(ppMp22eq, "Mp22eq", "M_p,22,eq#", qtBendingMomentPerLength, 0, 1e38) \
  X(ppNp1eq, "Np1eq", "N_p,1,eq#", qtLinload, 0, 1e38) \
  X(ppNp2eq, "Np2eq", "N_p,2,eq#", qtLinload, 0, 1e38) \
  X(ppE28, "ppE28", "E_28", qtPressure, 0, 1e38) \
  X(ppFc28, "fc28", " f_c,28#", qtPressure, 0, 1e38) \
  X(ppFcOn, "fc0n", " f_c0n#", qtDummy, 0, 1) \
  X(ppFcFn, "fcfn", " f_cfn#", qtDummy, 0.05, 1) \
  X(ppFcUn, "fcun", " f_cun#", qtDummy, 0.05, 1) \
  X(ppGc28, "Gc28", " G_c,28#", qtLinload, 0, 1e38) \
  X(ppPhimax, "phimax", " φ_max#", qtAngle, 0, 90) \
  X(ppConcretePsi, "concretePsi", " ψ", qtAngle, 0, 90) \
  X(ppGammaFc, "gammafc", " γ_fc#", qtDummy, 1, 1e38) \
  X(ppFt28, "ft28", " f_t,28#", qtPressure, 0, 1e38) \
  X(ppFtun, "ftun", " f_tun#", qtDummy, 0.001, 1) \
  X(ppGt28, "Gt28", " G_t,28#", qtLinload, 0, 1e38) \
  X(ppGammaFt, "gammaft", " γ_ft#", qtDummy, 1, 1e38) \
  X(ppThyd, "thyd", " t_hyd#", qtTime, 0, 1e38) \
  X(ppE1E28, "E1E28", " E_1#/E_28#", qtDummy, 0, 1) \
  X(ppFc1Fc28, "fc1fc28", " f_c,1#/f_c,28#", qtDummy, 0, 1) \
  X(ppEpsCp1, "epscp1", " ε_cp,1h#^p", qtDummy, -1e38, 0) \
  X(ppEpsCp2, "epscp2", " ε_cp,8h#^p", qtDummy, -1e38, 0) \
  X(ppEpsCp3, "epscp3", " ε_cp,24h#^p", qtDummy, -1e38, 0) \
  X(ppConcreteA, "concreteA", " a", qtDummy, 0, 1e38) \
  X(ppEpsCpp, "epscpp", " ε_cp#^p", qtDummy, -1e38, 0) \
  X(ppEpsShr, "epsshr", " ε_∞#^shr", qtDummy, -1e38, 0) \
  X(ppT50Shr, "t50shr", " t_50#^shr", qtTime, 0, 1e38) \
  X(ppPhiCr, "phicr", " φ^cr", qtDummy, 0, 1e38) \
  X(ppT50Cr, "t50cr", " t_50#^cr", qtTime, 0, 1e38) \
  X(ppStrengthFunction, "StrengthFunction", "Strength function", qtDummy, 0, 0) \
  X(ppIsTimeDependentBehaviour, "IsTimeDependentBehaviour", "Time dependent behaviour", qtDummy, 0, 0) \
  X(ppIsShrinkageBehaviour, "IsShrinkageBehaviour", "Shrinkage", qtDummy, 0, 0) \
  X(ppIsCreepBehaviour, "IsCreepBehaviour", "Creep", qtDummy, 0, 0) \
  X(ppMb, "mb", "m_b#", qtDummy, 0, 1e38) \
  X(ppHBs, "s", "s", qtDummy, 0, 1) \
  X(ppHBa, "a", "a", qtDummy, 0, 1) \
  X(ppSigc, "sigc", "σ_c#", qtPressure, -1e38, 0) \
  X(ppHBEi, "hbEi", "E_i#", qtPressure, 0, 1e38) \
  X(ppMR, "MR", "MR", qtDummy, 0, 1e38) \
  X(ppN160, "N160", "(N_1#)_60#", qtDummy, 0, 1e38) \
  X(ppKBeModified, "kBeModified", "k^*#_B#^e#", qtDummy, 0, 1e38) \
  X(ppKGeModified, "kGeModified", "k^*#_G#^e#", qtDummy, 0, 1e38) \
  X(ppKGpModified, "kGpModified", "k^*#_G#^p#", qtDummy, 0, 1e38) \
  X(ppMe, "me", "m_e#", qtDummy, 0, 1) \
  X(ppNe, "ne", "n_e#", qtDummy, 0, 1) \
  X(ppUBCNp, "ubcnp", "n_p#", qtDummy, 0, 1) \
  X(ppPhiCv, "phicv", "φ_cv#", qtAngle, 0, 90) \
  X(ppPhip, "phip", "φ_p#", qtAngle, 0, 90) \
  X(ppSigt, "sigt", "σ_t#", qtPressure, 0, 1e38) \
  X(ppC, "c", "c", qtPressure, 0, 1e38) \
  X(ppFDens, "fdens", "f_dens#", qtDummy, 0.1, 1e38) \
  X(ppFEPost, "fepost", "f_Epost#", qtDummy, 0, 1e38) \
  X(ppGmaxTauC, "gmaxtauC", "G_max#/τ^C", qtDummy, 0, 1e38) \
  X(ppGammaC, "gammaC", "γ_f#^C#", qtPercentage, 0, 75) \
  X(ppGammaE, "gammaE", "γ_f#^E#", qtPercentage, 0, 150) \
  X(ppGammaDSS, "gammaDSS", "γ_f#^DSS#", qtPercentage, 0, 150) \
  X(ppTauC, "tauC", "τ^C#_ref#", qtPressure, 0, 1e38) \
  X(ppTauCInc, "tauCInc", "τ^C#_inc#", qtPressurePerLength, -1e38, 1e38) \
  X(ppTauETauC, "tauEtauC", "τ^E#/τ^C", qtDummy, 0, 1) \
  X(ppTau0TauC, "tau0tauC", "τ_0#/τ^C", qtDummy, 0, 1) \
  X(ppTauDSSTauC, "tauDSStauC", "τ^DSS#/τ^C", qtDummy, 0, 1) \
  X(ppInterfaceStiffness, "InterfaceStiffness", "Stiffness determination", qtDummy, 0, 0) \
  X(ppInterfaceKn, "InterfaceKn", "K_n#", qtVolumetricWeight, 0, 1e38) \
  X(ppInterfaceKs, "InterfaceKs", "K_s#", qtVolumetricWeight, 0, 1e38)
// clang-format on
// clang-format on

// 365 kinds, stored in 16 bits; collections of kinds are arrays, not sets.
QVX_ENUM(TMatPropKind, std::uint16_t, QVX_MAT_PROP_KINDS)
using enum TMatPropKind;

using TMatPropKinds = std::vector<TMatPropKind>;

// An aggregate filled by position: the row macro puts its five values between braces in exactly
// this member order. Exchanging the two texts or the two bounds here would still compile, and
// would silently swap names with captions or minimum with maximum in the whole table. The row of
// ppNu, for example, becomes {"nu", "ν (nu)", TQuantityType::qtDummy, 0, 0.499}. A new member
// belongs at the end with a default value, so that the present rows keep their meaning. The type
// must also stay usable in constant expressions, because the table is a constexpr array.
struct TParameterInfo {
  // The name is not a unique key. "EA" stands in the rows of ppEAy, ppEA, ppEAAnchor and ppEAL,
  // "w" in those of ppW2d and ppW3d, and "Density" in those of ppDensity and ppNonSoilDensity, so
  // a search from name to kind also has to know which material is meant. Comparison must respect
  // case: ppA has "A" and ppHBa has "a". The name can differ from the enumerator as well, as with
  // ppSigCi, published as "UnconfinedCompressiveStrength". In the table the view refers to a
  // string literal, so a copy of it stays valid; a row built from a temporary string would dangle.
  std::string_view Description;      // the published property name
  // Meant for display, not for identification: ppERef and ppE both show "E", and several flow
  // kinds show "Type". Read with the markup, "E_oed#^ref#" is E, then "oed" as a subscript, back
  // to normal, then "ref" as a superscript, back to normal. Some captions end without the closing
  // "#", such as "G_ur#/s_u#^A", so text appended to them directly would still be in the
  // superscript. Others begin with a space, such as " f_c,28#", which counts in comparisons. Greek
  // letters occur directly as well as in the "@" form, and in UTF-8 each takes more than one byte,
  // so size() is not the number of characters shown.
  std::string_view UserDescription;  // the caption, in caption markup
  // Tells apart kinds whose texts agree: ppEA and ppEAPerLength both show "EA", but the first is a
  // qtForce and the second a qtLinload, so taking the wrong kind converts the number by the wrong
  // unit. In the same way ppW2d and ppW3d are both published as "w" with different quantities. The
  // value qtDummy does not prove that a parameter is a choice or a text, since ppNu is qtDummy and
  // still a number from 0 to 0.499. The rows give the bare enumerator, and the row macro adds the
  // TQuantityType qualifier.
  TQuantityType QuantityType = qtDummy;
  // The lower end of the range, itself an allowed value. A value shown in another unit has to be
  // converted to standard units before it is compared. A minimum of 0 alone does not mean that
  // there is no range: ppERef has 0 and 1e38, so negative values lie outside it. Where a row has
  // 1e-10 instead, as for ppKappa, zero itself is outside. Bounds written as fractions need a
  // floating-point operand: 1.0 / 15 gives about 0.0667, while 1 / 15 would be an integer division
  // and give 0. The struct only stores the bound; comparing with it is up to the caller.
  double MinValue = 0.0;
  // The upper end of the range, also an allowed value: for ppNu 0.499 is inside and 0.5 is
  // outside. Zero can be a real maximum, as for ppSigc with -1e38 and 0, so a test for "no range"
  // has to look at both bounds. Without that test, a plain comparison against the row of ppGa,
  // whose bounds are 0 and 0, would reject every value but 0. The open bound 1e38 is a finite
  // double, so std::isinf does not recognise it. NaN is neither below the minimum nor above the
  // maximum, so a check written with those two comparisons lets it pass.
  double MaxValue = 0.0;
};

// The table of definitions, indexed by kind: ParameterInfoArray[ppNu].Description.
// Every kind indexes it; only ppTableTemperatureDepWater has an empty row, and
// no material may publish a kind with an empty Description.
class TParameterInfoArray {
public:
  // Turns the kind into its ordinal and takes the row at that position: ppNull is 0, ppInitialize
  // 1, ppERef 2 and ppNu 3, so ppNu gives the fourth row, "nu". The index is not checked, so a
  // number read from outside must be compared with Count() before it is cast to a kind. The unset
  // kinds ppNull and ppInitialize do not fail either: they return rows named "Not set", which a
  // test for an empty Description does not catch. The result refers to the constant table, so the
  // reference may be kept. The body is in the source file, which rules out use in constant
  // expressions.
  const TParameterInfo& operator[](TMatPropKind AKind) const;
  // Needs no object and is a constant, so it can size other arrays that are indexed by kind. The
  // table takes its own size from the same EnumCount, so the two cannot drift apart when a row is
  // added. The last valid ordinal is Count() - 1, and a loop over ordinals below Count(), each
  // cast to TMatPropKind, visits the whole table. That loop also meets ppNull, ppInitialize and
  // the empty row of ppTableTemperatureDepWater, so the count is larger than the number of
  // parameters a material can publish, and code that lists parameters has to skip those rows.
  static constexpr std::size_t Count() { return EnumCount<TMatPropKind>(); }
};
// The object has no data of its own; it only gives the lookup the look of an array, and any other
// TParameterInfoArray would reach the same rows. Being constexpr makes it const, which is why
// operator[] has to remain a const member. Being inline gives the whole program one object
// although many sources include this header. It has no begin or end, so a range-based for does not
// work on it; go through the ordinals up to Count() instead. Initialisers of static objects in
// other sources may already use it, since both it and the table are constants.
inline constexpr TParameterInfoArray ParameterInfoArray{};

// True when AKinds holds AKind (a scan from the first element).
bool IsMatPropKindInArray(TMatPropKind AKind, std::span<const TMatPropKind> AKinds);

// The value with the program's default number of significant digits ("N/A" for
// NaN, "INF" and "-INF" for infinities), for values in messages and captions.
std::string FormatMaterialValue(double AValue);

// The classic soil-model numbering; the smNone members are placeholders no
// model takes, smUD1 to smUD10 the slots of user-defined models. Stored files
// hold these ordinals. The data model has its own TSoilModelType (16 kinds of
// another numbering, project/GlobalDataModelDefinitions.h), so this one lives in
// the classic materials' namespace: two enumerations of one name in qvx would be
// two definitions of one type (and of its name table) in the program.
namespace classicmat {
// clang-format off
#define QVX_SOIL_MODEL_TYPE(X)                                                                                     \
  X(smNone0) X(smLE) X(smMC) X(smNone3) X(smSS) X(smMCC) X(smHS) X(smNone7) X(smSSC) X(smNone9) X(smNone10)         \
  X(smNone11) X(smNGIADP) X(smNone13) X(smNone14) X(smHB) X(smNone16) X(smNone17) X(smJR) X(smHSSmall) X(smNone20) \
  X(smUD1) X(smUD2) X(smUD3) X(smUD4) X(smUD5) X(smUD6) X(smUD7) X(smUD8) X(smUD9) X(smUD10) X(smSO) X(smSOV)      \
  X(smConcrete) X(smUBC3DPLM) X(smUDCAMSimplified)
// clang-format on
QVX_ENUM(TSoilModelType, std::uint8_t, QVX_SOIL_MODEL_TYPE)
#undef QVX_SOIL_MODEL_TYPE
}  // namespace classicmat
using enum classicmat::TSoilModelType;

// The order in which a material tree groups its materials, and its captions.
// clang-format off
#define QVX_GROUPING_ORDER(X) X(goModelType, "Model type") X(goMaterialType, "Material type") \
  X(goMaterialName, "Material name") X(goNone, "None")
// clang-format on
QVX_ENUM(TGroupingOrder, std::uint8_t, QVX_GROUPING_ORDER)
using enum TGroupingOrder;
// Indexed by TGroupingOrder.
#define QVX_GROUPING_ORDER_NAME(value, caption) std::string_view{caption},
// Built from the same list as TGroupingOrder, with the macro keeping only the second column, so a
// caption cannot slip away from its value. The positions run from goModelType at 0 with "Model
// type" to goNone at 3 with "None"; goNone has a caption like the others and is a valid index. A
// new grouping order is added as one entry in the list, and enumeration, array size and captions
// follow together. The list macro is undefined right after this array, so another table derived
// from it has to stand before that point. Indexing is unchecked, so a stored number needs a range
// test first.
inline constexpr std::array<std::string_view, EnumCount<TGroupingOrder>()> GroupingOrderNames{
    {QVX_GROUPING_ORDER(QVX_GROUPING_ORDER_NAME)}};
#undef QVX_GROUPING_ORDER_NAME
#undef QVX_GROUPING_ORDER

// The captions of the material groups, in display order.
inline constexpr std::array<std::string_view, 9> MaterialGroupNames{{"Soil and interfaces", "Plates", "Geogrids",
                                                                     "Beams", "Embedded beam row", "Embedded beams",
                                                                     "Ground anchors", "Anchors", "Springs"}};

// Called with the material to fill (the observable material's Read).
using TMaterialReaderMethod = std::function<void(TObject* MaterialObject)>;

}  // namespace qvx
