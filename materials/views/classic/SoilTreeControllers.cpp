/*
 * Builds the property trees of the soil controllers and hands the controllers to the registry
 * TMaterialTreeControllers. Most layouts are constexpr row tables that AddTreeDefinitionRows walks
 * while a constructor runs, so the order of the rows is the order in which groups and properties
 * are created. Refined models let the parent's constructor run first and then extend the tree it
 * left, referring to groups and properties by name, which ties them to the parent's table. Two
 * constructors mix tables with loops for numbered properties. SupportedMaterialClass pairs a
 * controller with the class info of a strategy, and RegisterSoilTreeControllers creates the
 * controllers and passes on their ownership.
 */
#include "materials/views/classic/SoilTreeControllers.h"

#include <string>

#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilStrategies.h"
#include "materials/views/classic/StructuralTreeControllers.h"

namespace qvx {

namespace {

// clang-format off
// The undrained behaviour of most models, inside their advanced group.
#define QVX_UNDRAINED_ROWS                                                                                 \
  {"Advanced*/Undrained behaviour", "UndrainedBehaviour"}, {"Advanced*/Undrained behaviour", "SkemptonB"}, \
  {"Advanced*/Undrained behaviour", "nuu"}, {"Advanced*/Undrained behaviour", "biotalpha"},                \
  {"Advanced*/Undrained behaviour", "Kw"}, {"Advanced*/Undrained behaviour", "KwRefN"}
// Used by all four interface tables. Being a macro, the list can be spliced into the middle of an
// array initialiser, which another constexpr array cannot. It ends without a comma, so a table
// that adds more rows after it must write one, as kCommonInterfacesRows does.
#define QVX_GROUNDWATER_ROWS                                                                  \
  {"Groundwater", "CrossPermeability"}, {"Groundwater", "HydraulicResistance"},               \
  {"Groundwater", "DrainageConductivity"}, {"Groundwater", "DrainageConductivity1"},          \
  {"Groundwater", "DrainageConductivity2"}

// Void ratio and Damping share one Advanced group: the first starred row creates it, and the later
// ones find it by its caption without the star. The second path segment has no star, so both are
// ordinary groups inside the advanced one.
constexpr TTreeDefinitionRow kGeneralRows[] = {
  {"Material set", "MaterialName"}, {"Material set", "SoilModel"}, {"Material set", "DrainageType"},
  {"Material set", "Colour"}, {"Material set", "Comments"},
  {"General properties", "gammaUnsat"}, {"General properties", "gammaSat"},
  {"Advanced*/Void ratio", "DilatancyCutOff"}, {"Advanced*/Void ratio", "einit"}, {"Advanced*/Void ratio", "emin"},
  {"Advanced*/Void ratio", "emax"},
  {"Advanced*/Damping", "RayleighAlpha"}, {"Advanced*/Damping", "RayleighBeta"}};
// OCR and POP go one level deeper than the other rows. K0 settings exists by the time their path
// is walked, so only the inner Overconsolidation group is new.
constexpr TTreeDefinitionRow kInitialRows[] = {
  {"K0 settings", "K0Determination"}, {"K0 settings", "K0PrimaryIsK0Secondary"}, {"K0 settings", "K0Primary"},
  {"K0 settings", "K0Secondary"}, {"K0 settings/Overconsolidation", "OCR"}, {"K0 settings/Overconsolidation", "POP"}};
// Property names are plain strings that the compiler cannot check. Here einit is the same name as
// in the Void ratio group of kGeneralRows and in several model tables, so a rename has to reach
// all of them.
constexpr TTreeDefinitionRow kFlowRows[] = {
  {"Model", "DataSetFlow"}, {"Model", "ModelFlow"}, {"Model", "UDModelFlow"},
  {"Soil", "LowerUpper"}, {"Soil", "SoilTypeFlow"}, {"Soil", "UsdaSoilType"}, {"Soil", "StaringUpperSoilType"},
  {"Soil", "StaringLowerSoilType"}, {"Soil", "SoilRatioSmall"}, {"Soil", "SoilRatioMedium"},
  {"Soil", "SoilRatioLarge"},
  {"Model parameters", "Sres"}, {"Model parameters", "Ssat"}, {"Model parameters", "Gn"}, {"Model parameters", "Ga"},
  {"Model parameters", "Gl"}, {"Model parameters", "PsiK"}, {"Model parameters", "PsiS"},
  {"Flow parameters", "UseDefaultsFlow"}, {"Flow parameters", "perm_primary_horizontal_axis"},
  {"Flow parameters", "perm_secondary_horizontal_axis"}, {"Flow parameters", "perm_vertical_axis"},
  {"Flow parameters", "PsiUnsat"}, {"Flow parameters", "einit"}, {"Flow parameters", "VolumetricSpecificStorage"},
  {"Change of permeability", "ck"}};
constexpr TTreeDefinitionRow kSoilThermalRows[] = {
  {"Parameters", "SpecificHeatCapacity"}, {"Parameters", "ThermalConductivity"}, {"Parameters", "Density"},
  {"Parameters", "SolidThermalExpansion"}, {"Parameters", "SolidThermalExpansionTotal"},
  {"Parameters", "SolidThermalExpansionX"}, {"Parameters", "SolidThermalExpansionY"},
  {"Parameters", "SolidThermalExpansionZ"}, {"Parameters", "VapourDiffusion"},
  {"Parameters", "VapourDiffusionEnhancementFactor"}, {"Parameters", "UnfrozenWaterContent"}, {"Parameters", "Dg"},
  {"Parameters", "SSA"}};
constexpr TTreeDefinitionRow kContactRows[] = {{"Parameters", "PhiContact"}, {"Parameters", "CContact"}};

// Paths are resolved level by level. Einc therefore goes into a Stiffness group inside Advanced,
// separate from the top-level Stiffness group that holds Eref and nu.
constexpr TTreeDefinitionRow kLinearElasticRows[] = {
  {"Stiffness", "Eref"}, {"Stiffness", "nu"}, {"Alternatives", "Gref"}, {"Alternatives", "Eoed"},
  {"Velocities", "Vs"}, {"Velocities", "Vp"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "Einc"}, {"Advanced*/Stiffness", "verticalref"},
  QVX_UNDRAINED_ROWS, {"Advanced*/Consolidation", "CVRef"}};
// The name verticalref is listed twice, under Advanced/Stiffness and under Advanced/Strength. Code
// that looks for it by name alone has two candidates in this tree.
constexpr TTreeDefinitionRow kMohrCoulombRows[] = {
  {"Stiffness", "Eref"}, {"Stiffness", "nu"}, {"Alternatives", "Gref"}, {"Alternatives", "Eoed"},
  {"Strength", "cref"}, {"Strength", "phi"}, {"Strength", "psi"}, {"Velocities", "Vs"}, {"Velocities", "Vp"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "Einc"}, {"Advanced*/Stiffness", "verticalref"},
  {"Advanced*/Strength", "cinc"}, {"Advanced*/Strength", "verticalref"}, {"Advanced*/Strength", "TensionCutOff"},
  {"Advanced*/Strength", "TensileStrength"}, QVX_UNDRAINED_ROWS, {"Advanced*/Consolidation", "CVRef"}};
// TSoftSoilCreepParametersTreeController extends this tree and refers to kappaModified and Cs by
// name, so a rename of either row must be made there too. The undrained rows stand before
// Advanced/Strength, so Undrained behaviour is created ahead of that group, whereas in
// kMohrCoulombRows it comes after.
constexpr TTreeDefinitionRow kSoftSoilRows[] = {
  {"Stiffness", "lambdaModified"}, {"Stiffness", "kappaModified"},
  {"Alternatives", "UseAlternatives"}, {"Alternatives", "Cc"}, {"Alternatives", "Cs"}, {"Alternatives", "einit"},
  {"Strength", "cref"}, {"Strength", "phi"}, {"Strength", "psi"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "nu"}, {"Advanced*/Stiffness", "K0nc"},
  {"Advanced*/Stiffness", "M"}, QVX_UNDRAINED_ROWS, {"Advanced*/Strength", "TensionCutOff"},
  {"Advanced*/Strength", "TensileStrength"}};
// M is the only Strength row here; cref, phi and psi are listed in kSekiguchiOhtaInterfacesRows
// instead. The EVP controller extends this tree and relies on the names kappaModified and Cs.
constexpr TTreeDefinitionRow kSekiguchiOhtaRows[] = {
  {"Stiffness", "lambdaModified"}, {"Stiffness", "kappaModified"},
  {"Alternatives", "UseAlternatives"}, {"Alternatives", "Cc"}, {"Alternatives", "Cs"}, {"Alternatives", "einit"},
  {"Strength", "M"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "nu"}, {"Advanced*/Stiffness", "K0nc"},
  QVX_UNDRAINED_ROWS};
// The small strain controller looks up the Advanced group that these rows create. Without that
// group it would leave out its failure criterion and give no sign of it.
constexpr TTreeDefinitionRow kHardeningSoilRows[] = {
  {"Stiffness", "E50ref"}, {"Stiffness", "EoedRef"}, {"Stiffness", "EurRef"}, {"Stiffness", "powerm"},
  {"Alternatives", "UseAlternatives"}, {"Alternatives", "Cc"}, {"Alternatives", "Cs"}, {"Alternatives", "einit"},
  {"Strength", "cref"}, {"Strength", "phi"}, {"Strength", "psi"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "nu"}, {"Advanced*/Stiffness", "Pref"},
  {"Advanced*/Stiffness", "K0nc"}, {"Advanced*/Strength", "cinc"}, {"Advanced*/Strength", "verticalref"},
  {"Advanced*/Strength", "Rf"}, {"Advanced*/Strength", "TensionCutOff"}, {"Advanced*/Strength", "TensileStrength"},
  QVX_UNDRAINED_ROWS};
constexpr TTreeDefinitionRow kModifiedCamClayRows[] = {
  {"Stiffness", "lambda"}, {"Stiffness", "kappa"}, {"Stiffness", "nu"}, {"Stiffness", "einit"},
  {"Strength", "M"}, {"Strength", "K0nc"}, {"Advanced*", ""}, QVX_UNDRAINED_ROWS};
// The third value is the identification that goes to AddIntrinsicProperty with the name, so Eref
// with 1 and Eref with 2 are two entries; G is listed with 2 only. The last row also creates the
// Strength group, which the constructor fetches and uses without a null check, so at least one
// Strength row has to stay in this table.
constexpr TTreeDefinitionRow kJointedRockStiffnessRows[] = {
  {"Stiffness", "Eref", 1}, {"Stiffness", "nu", 1}, {"Stiffness", "Eref", 2}, {"Stiffness", "nu", 2},
  {"Stiffness", "G", 2}, {"Strength", "NumberOfPlanesIndex"}};
// Kept apart from the tables of the jointed rock and user-defined controllers because both add
// groups in code first. Walking this table last puts the advanced group behind those.
constexpr TTreeDefinitionRow kAdvancedUndrainedRows[] = {{"Advanced*", ""}, QVX_UNDRAINED_ROWS};
// The row for nu puts it directly in Advanced, not in a subgroup. It is also the row that creates
// Advanced, before the undrained rows add their own group inside it.
constexpr TTreeDefinitionRow kAnisotropicShearStrengthRows[] = {
  {"Stiffness", "UnloadingShearStiffness"}, {"Stiffness", "AxialFailureStrainTriaxialCompression"},
  {"Stiffness", "AxialFailureStrainTriaxialExtension"}, {"Stiffness", "ShearFailureStrainDirectSimpleShear"},
  {"Strength", "ReferenceShearStrength"}, {"Strength", "RelativeTriaxialCompressiveShearStrength"},
  {"Strength", "verticalref"}, {"Strength", "IncreaseOfShearStrengthWithVerticalRef"},
  {"Strength", "RelativePassiveStrength"}, {"Strength", "InitialMobilization"},
  {"Strength", "RelativeDirectShearStrength"}, {"Advanced*", "nu"}, QVX_UNDRAINED_ROWS};
constexpr TTreeDefinitionRow kUDCAMSimplifiedRows[] = {
  {"Stiffness", "gmaxtauC"}, {"Stiffness", "gammaC"}, {"Stiffness", "gammaE"}, {"Stiffness", "gammaDSS"},
  {"Strength", "tauC"}, {"Strength", "verticalref"}, {"Strength", "tauCInc"}, {"Strength", "tauEtauC"},
  {"Strength", "tau0tauC"}, {"Strength", "tauDSStauC"}, {"Advanced*", "nu"}, QVX_UNDRAINED_ROWS};
// Hoek-Brown parameters holds four properties of its own and three inner groups. The outer group
// is created by the first of the direct rows, and the longer paths then reuse it.
constexpr TTreeDefinitionRow kHoekBrownRows[] = {
  {"Stiffness", "Eref"}, {"Stiffness", "nu"},
  {"Hoek-Brown parameters", "UnconfinedCompressiveStrength"}, {"Hoek-Brown parameters", "HoekBrownParameter"},
  {"Hoek-Brown parameters", "GeologicalStrengthIndex"}, {"Hoek-Brown parameters", "DisturbanceFactor"},
  {"Hoek-Brown parameters/Hoek-Brown criterion", "mb"}, {"Hoek-Brown parameters/Hoek-Brown criterion", "s"},
  {"Hoek-Brown parameters/Hoek-Brown criterion", "a"},
  {"Hoek-Brown parameters/Rock mass parameters", "sigt"}, {"Hoek-Brown parameters/Rock mass parameters", "sigc"},
  {"Hoek-Brown parameters/Dilatancy angle", "MaximumDilitationAngle"},
  {"Hoek-Brown parameters/Dilatancy angle", "MinorPrincipalStress"}, {"Advanced*", ""}, QVX_UNDRAINED_ROWS};
// Strength has no property of its own; it exists only as the step to Compression and Tension. The
// Stiffness and Strength groups under Time dependency are separate from the top-level ones with
// the same captions, because their paths start with another segment.
constexpr TTreeDefinitionRow kConcreteRows[] = {
  {"Stiffness", "ppE28"}, {"Stiffness", "nu"},
  {"Strength/Compression", "fc28"}, {"Strength/Compression", "fc0n"}, {"Strength/Compression", "fcfn"},
  {"Strength/Compression", "fcun"}, {"Strength/Compression", "Gc28"}, {"Strength/Compression", "phimax"},
  {"Strength/Compression", "concretePsi"}, {"Strength/Compression", "gammafc"},
  {"Strength/Tension", "ft28"}, {"Strength/Tension", "ftun"}, {"Strength/Tension", "Gt28"},
  {"Strength/Tension", "gammaft"},
  {"Time dependency", "IsTimeDependentBehaviour"}, {"Time dependency", "thyd"},
  {"Time dependency/Stiffness", "E1E28"}, {"Time dependency/Strength", "StrengthFunction"},
  {"Time dependency/Strength", "fc1fc28"},
  {"Time dependency/Ductility", "epscp1"}, {"Time dependency/Ductility", "epscp2"},
  {"Time dependency/Ductility", "epscp3"}, {"Time dependency/Ductility", "epscpp"},
  {"Time dependency/Ductility", "concreteA"},
  {"Time dependency/Shrinkage", "IsShrinkageBehaviour"}, {"Time dependency/Shrinkage", "epsshr"},
  {"Time dependency/Shrinkage", "t50shr"},
  {"Time dependency/Creep", "IsCreepBehaviour"}, {"Time dependency/Creep", "phicr"},
  {"Time dependency/Creep", "t50cr"}};
constexpr TTreeDefinitionRow kUBC3DRows[] = {
  {"Stiffness", "kBeModified"}, {"Stiffness", "kGeModified"}, {"Stiffness", "kGpModified"}, {"Stiffness", "me"},
  {"Stiffness", "ne"}, {"Stiffness", "ubcnp"},
  {"Strength", "phicv"}, {"Strength", "phip"}, {"Strength", "c"}, {"Strength", "sigt"}, {"Field data", "N160"},
  {"Advanced*", "DefaultValuesAdvanced"}, {"Advanced*/Stiffness", "fdens"}, {"Advanced*/Stiffness", "fepost"},
  {"Advanced*/Stiffness", "Pref"}, {"Advanced*/Strength", "Rf"}, QVX_UNDRAINED_ROWS};
// Only the choice of the model is in a table. The numbered parameters come from a loop in the
// constructor, which runs between this table and kAdvancedUndrainedRows.
constexpr TTreeDefinitionRow kUserDefinedModelRows[] = {
  {"User-defined model", "UserDLLName"}, {"User-defined model", "UserModel"}};

// Paired with TMatSoilStrategy, while each of the three interface tables below is paired with the
// strategy of one model.
constexpr TTreeDefinitionRow kCommonInterfacesRows[] = {
  {"Stiffness", "InterfaceStiffness"}, {"Stiffness", "InterfaceKn"}, {"Stiffness", "InterfaceKs"},
  {"Strength", "InterfaceStrength"}, {"Strength", "Rinter"}, {"Strength", "RinterResidualStrength"},
  {"Strength", "ConsiderGapClosure"}, {"Real interface thickness", "Dinter"}, QVX_GROUNDWATER_ROWS,
  {"Thermal", "ThermalInsulance"}};
// These strength names are missing from kModifiedCamClayRows, so the Interfaces controller is the
// one that lists them for this model.
constexpr TTreeDefinitionRow kModifiedCamClayInterfacesRows[] = {
  {"Interface material properties", "cref"}, {"Interface material properties", "phi"},
  {"Interface material properties", "psi"}, QVX_GROUNDWATER_ROWS};
constexpr TTreeDefinitionRow kSekiguchiOhtaInterfacesRows[] = {
  {"Strength", "cref"}, {"Strength", "phi"}, {"Strength", "psi"}, QVX_GROUNDWATER_ROWS};
// Interface material properties has no direct property; all its rows go on to the inner Stiffness
// or Strength group. Groundwater and Thermal start new paths and so lie beside it at the top
// level.
constexpr TTreeDefinitionRow kUserDefinedInterfacesRows[] = {
  {"Interface material properties/Stiffness", "InterfaceStiffness"},
  {"Interface material properties/Stiffness", "EoedRef"}, {"Interface material properties/Stiffness", "UDPower"},
  {"Interface material properties/Stiffness", "UDPRef"}, {"Interface material properties/Stiffness", "InterfaceKn"},
  {"Interface material properties/Stiffness", "InterfaceKs"},
  {"Interface material properties/Strength", "cref"}, {"Interface material properties/Strength", "phi"},
  {"Interface material properties/Strength", "psi"},
  {"Interface material properties/Strength", "ConsiderGapClosure"}, QVX_GROUNDWATER_ROWS,
  {"Thermal", "ThermalInsulance"}};
#undef QVX_GROUNDWATER_ROWS
#undef QVX_UNDRAINED_ROWS
// clang-format on

}  // namespace

// ---- the shared pages

TSoilGeneralTreeController::TSoilGeneralTreeController() : TSoilGeneralTreeController("General") {
  // The delegated constructor has finished here, so the rows go into the tree of a controller that
  // already has its caption. A constructor that passes a caption directly does not come through
  // this line and must see to its own rows.
  AddTreeDefinitionRows(TreeDefinition(), kGeneralRows);
}
// Adds no rows. The model controllers reach this through their own default constructors, take over
// the caption and then fill the tree. A row added here would come ahead of the rows of each of
// them.
TSoilParametersTreeController::TSoilParametersTreeController() : TSoilParametersTreeController("Parameters") {}
// Works like the "Parameters" base: it gives the caption, and the four derived interface
// controllers bring the rows.
TSoilInterfacesTreeController::TSoilInterfacesTreeController() : TSoilInterfacesTreeController("Interfaces") {}
TSoilInitialTreeController::TSoilInitialTreeController() : TSoilInitialTreeController("Initial") {
  AddTreeDefinitionRows(TreeDefinition(), kInitialRows);
}
// The caption is "Groundwater", the same text as a group in the interface tables. One names a
// controller, the other a level inside a tree, so changing one does not change the other.
TSoilFlowParametersTreeController::TSoilFlowParametersTreeController()
    : TSoilFlowParametersTreeController("Groundwater") {
  AddTreeDefinitionRows(TreeDefinition(), kFlowRows);
}
TSoilThermalParametersTreeController::TSoilThermalParametersTreeController()
    : TSoilThermalParametersTreeController("Thermal") {
  AddTreeDefinitionRows(TreeDefinition(), kSoilThermalRows);
}
TSoilContactTreeController::TSoilContactTreeController() : TSoilContactTreeController("Contact") {
  AddTreeDefinitionRows(TreeDefinition(), kContactRows);
}

// ---- per model

#define QVX_TABLE_CONTROLLER(Name, Rows, Strategy)                \
  Name::Name() { AddTreeDefinitionRows(TreeDefinition(), Rows); } \
  const ClassInfo* Name::SupportedMaterialClass() const { return &Strategy::StaticClassType(); }
// Each use defines a default constructor and SupportedMaterialClass. The constructor names no
// base, so the parent's default constructor runs first and supplies the caption, "Parameters" or
// "Interfaces". The table converts to a span that takes its length from the array, so rows can be
// added without a count to update. The class declarations come from the macro in the header; a
// name used here without a declaration there does not compile.
QVX_TABLE_CONTROLLER(TLinearElasticParametersTreeController, kLinearElasticRows, TMatSoilLinearElasticStrategy)
QVX_TABLE_CONTROLLER(TMohrCoulombParametersTreeController, kMohrCoulombRows, TMatSoilMohrCoulombStrategy)
QVX_TABLE_CONTROLLER(TSoftSoilParametersTreeController, kSoftSoilRows, TMatSoilSoftSoilStrategy)
QVX_TABLE_CONTROLLER(TSekiguchiOhtaParametersTreeController, kSekiguchiOhtaRows, TMatSoilSekiguchiOhtaStrategy)
QVX_TABLE_CONTROLLER(THardeningSoilParametersTreeController, kHardeningSoilRows, TMatSoilHardeningSoilStrategy)
QVX_TABLE_CONTROLLER(TModifiedCamClayParametersTreeController, kModifiedCamClayRows, TMatSoilModifiedCamClayStrategy)
QVX_TABLE_CONTROLLER(TAnisotropicShearStrengthTreeController, kAnisotropicShearStrengthRows,
                     TMatSoilAnisotropicShearStrengthStrategy)
QVX_TABLE_CONTROLLER(TUDCAMSimplifiedTreeController, kUDCAMSimplifiedRows, TMatSoilUDCAMSimplifiedStrategy)
QVX_TABLE_CONTROLLER(THoekBrownParametersTreeController, kHoekBrownRows, TMatSoilHoekBrownStrategy)
QVX_TABLE_CONTROLLER(TConcreteTreeController, kConcreteRows, TMatSoilConcreteStrategy)
QVX_TABLE_CONTROLLER(TUBC3DQLMTreeController, kUBC3DRows, TMatSoilUBC3DPLMStrategy)
QVX_TABLE_CONTROLLER(TCommonSoilInterfacesTreeController, kCommonInterfacesRows, TMatSoilStrategy)
QVX_TABLE_CONTROLLER(TModifiedCamClayInterfacesTreeController, kModifiedCamClayInterfacesRows,
                     TMatSoilModifiedCamClayStrategy)
QVX_TABLE_CONTROLLER(TSekiguchiOhtaInterfacesTreeController, kSekiguchiOhtaInterfacesRows,
                     TMatSoilSekiguchiOhtaStrategy)
QVX_TABLE_CONTROLLER(TUserDefinedInterfacesTreeController, kUserDefinedInterfacesRows, TMatSoilUserDefinedStrategy)
#undef QVX_TABLE_CONTROLLER

TSoftSoilCreepParametersTreeController::TSoftSoilCreepParametersTreeController() {
  // The tree already holds the rows of kSoftSoilRows, since the parent's constructor has run. This
  // overload takes the name of an existing property as its second argument and is called on the
  // root, although kappaModified itself lies in the Stiffness group.
  TreeDefinition()->AddIntrinsicProperty("MuModified", "kappaModified", -1);
  // Cs comes from the Alternatives group of the parent's table.
  TreeDefinition()->AddIntrinsicProperty("Ca", "Cs", -1);
}
// Replaces the parent's answer. Without this override the controller would report the plain soft
// soil strategy that it inherits.
const ClassInfo* TSoftSoilCreepParametersTreeController::SupportedMaterialClass() const {
  return &TMatSoilSoftSoilCreepStrategy::StaticClassType();
}

// The parent's constructor has walked kSekiguchiOhtaRows by now. The four calls form a chain and
// must keep their order: MuModified refers to kappaModified from the table,
// CoefficientOfSecondaryCompression refers to MuModified, and InitialVolumetricStrainRate refers
// to CoefficientOfSecondaryCompression. Moving a call up would make it name a property that has
// not been added yet.
TSekiguchiOhtaEVPParametersTreeController::TSekiguchiOhtaEVPParametersTreeController() {
  TreeDefinition()->AddIntrinsicProperty("MuModified", "kappaModified", -1);
  TreeDefinition()->AddIntrinsicProperty("Ca", "Cs", -1);
  TreeDefinition()->AddIntrinsicProperty("CoefficientOfSecondaryCompression", "MuModified", -1);
  TreeDefinition()->AddIntrinsicProperty("InitialVolumetricStrainRate", "CoefficientOfSecondaryCompression", -1);
}
const ClassInfo* TSekiguchiOhtaEVPParametersTreeController::SupportedMaterialClass() const {
  return &TMatSoilSekiguchiOhtaEVPStrategy::StaticClassType();
}

// Extends the hardening soil tree, so Small strain is created after all groups of
// kHardeningSoilRows.
THardeningSoilSmallStrainParametersTreeController::THardeningSoilSmallStrainParametersTreeController() {
  TTreeDefinitionGroup* small = TreeDefinition()->AddGroup("Small strain");
  small->AddIntrinsicProperty("gamma07", -1);
  small->AddIntrinsicProperty("G0ref", -1);
  // The caption is asked for without a star, because AddTreeDefinitionRows strips the star before
  // it creates the group. If the parent's table had no advanced rows, the block would be skipped.
  if (TTreeDefinitionGroup* advanced = TreeDefinition()->GetGroup("Advanced"))
    advanced->AddGroup("Failure criterion")->AddIntrinsicProperty("FailureCriterion", -1);
}
const ClassInfo* THardeningSoilSmallStrainParametersTreeController::SupportedMaterialClass() const {
  return &TMatSoilHardeningSoilSmallStrainStrategy::StaticClassType();
}

// Built in three steps whose order fixes the layout: the first table creates Stiffness and
// Strength, the loop hangs the planes under Strength, and the last table adds the undrained rows
// at the top level.
TJointedRockParametersTreeController::TJointedRockParametersTreeController() {
  AddTreeDefinitionRows(TreeDefinition(), kJointedRockStiffnessRows);
  TTreeDefinitionGroup* strength = TreeDefinition()->GetGroup("Strength");
  // Plane numbers start at 1 and serve both as part of the caption and as identification. The pass
  // for 2 makes the group "Plane 2" and adds cref, phi, psi, alpha1 and alpha2 with identification
  // 2.
  for (int plane = 1; plane <= 3; ++plane) {
    TTreeDefinitionGroup* group = strength->AddGroup("Plane " + std::to_string(plane));
    for (const char* name : {"cref", "phi", "psi", "alpha1", "alpha2"}) group->AddIntrinsicProperty(name, plane);
    // An advanced group of its own for each plane, inside the plane's group. It is not the
    // top-level Advanced group that the undrained rows use further down.
    TTreeDefinitionGroup* advanced = group->AddAdvancedGroup("Advanced");
    // The two properties tell the planes apart in different ways. The cut-off has the number in
    // its name and takes -1, while the tensile strength keeps one name and takes the number as
    // identification. For plane 3 that gives "TensionCutOff3" with -1 and "TensileStrength" with
    // 3.
    advanced->AddIntrinsicProperty("TensionCutOff" + std::to_string(plane), -1);
    advanced->AddIntrinsicProperty("TensileStrength", plane);
  }
  AddTreeDefinitionRows(TreeDefinition(), kAdvancedUndrainedRows);
}
const ClassInfo* TJointedRockParametersTreeController::SupportedMaterialClass() const {
  return &TMatSoilJointedRockStrategy::StaticClassType();
}

TUserDefinedTreeController::TUserDefinedTreeController() {
  AddTreeDefinitionRows(TreeDefinition(), kUserDefinedModelRows);
  // Created after the User-defined model group and before Advanced, which the last table adds.
  TTreeDefinitionGroup* parameters = TreeDefinition()->AddGroup("Parameters");
  // Fifty entries share the name "User" and differ only in their identification, which runs from 1
  // to 50 inclusive. The tree has all fifty whichever model is chosen, since nothing here looks at
  // a material.
  for (int i = 1; i <= 50; ++i) parameters->AddIntrinsicProperty("User", i);
  AddTreeDefinitionRows(TreeDefinition(), kAdvancedUndrainedRows);
}
const ClassInfo* TUserDefinedTreeController::SupportedMaterialClass() const {
  return &TMatSoilUserDefinedStrategy::StaticClassType();
}

// Creates 25 controllers. TSoilParametersTreeController and TSoilInterfacesTreeController are not
// among them, since they serve here only as bases that bring a caption but no rows. A new
// controller class needs its own line here as well as its declaration and definition.
void RegisterSoilTreeControllers() {
  // Taking the base class pointer by value lets each make_unique result convert on the way in. The
  // move then gives the controller to the registry, so nothing is left to free here.
  auto add = [](std::unique_ptr<TMaterialTreeController> AController) {
    TMaterialTreeControllers::RegisterMaterialTreeController(std::move(AController));
  };
  add(std::make_unique<TSoilGeneralTreeController>());
  add(std::make_unique<TLinearElasticParametersTreeController>());
  add(std::make_unique<TMohrCoulombParametersTreeController>());
  add(std::make_unique<TSoftSoilParametersTreeController>());
  // A refined controller follows its parent, here and for the EVP and small strain variants. Each
  // is a complete object with its own tree, so it does not need the parent's instance to be
  // registered.
  add(std::make_unique<TSoftSoilCreepParametersTreeController>());
  add(std::make_unique<TSekiguchiOhtaParametersTreeController>());
  add(std::make_unique<TSekiguchiOhtaEVPParametersTreeController>());
  add(std::make_unique<THardeningSoilParametersTreeController>());
  add(std::make_unique<THardeningSoilSmallStrainParametersTreeController>());
  add(std::make_unique<TModifiedCamClayParametersTreeController>());
  add(std::make_unique<TJointedRockParametersTreeController>());
  add(std::make_unique<TAnisotropicShearStrengthTreeController>());
  add(std::make_unique<THoekBrownParametersTreeController>());
  add(std::make_unique<TUserDefinedTreeController>());
  add(std::make_unique<TConcreteTreeController>());
  // The controller paired with TMatSoilStrategy goes in ahead of the three interface controllers
  // that are paired with a single model.
  add(std::make_unique<TCommonSoilInterfacesTreeController>());
  add(std::make_unique<TModifiedCamClayInterfacesTreeController>());
  add(std::make_unique<TSekiguchiOhtaInterfacesTreeController>());
  add(std::make_unique<TUserDefinedInterfacesTreeController>());
  add(std::make_unique<TSoilInitialTreeController>());
  add(std::make_unique<TSoilFlowParametersTreeController>());
  add(std::make_unique<TSoilThermalParametersTreeController>());
  add(std::make_unique<TSoilContactTreeController>());
  add(std::make_unique<TUBC3DQLMTreeController>());
  add(std::make_unique<TUDCAMSimplifiedTreeController>());
}

}  // namespace qvx
