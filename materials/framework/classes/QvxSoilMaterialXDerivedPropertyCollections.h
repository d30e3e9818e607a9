// The derived side of the soil property collections: the "User" tree that
// users, commands and views see and the "Global" tree of project-wide values.
// A change of the derived "SoilModel" reaches the persistent one through its
// setter; this side has no hooks.
#pragma once

#include "materials/framework/classes/QvxSoilMaterialXPropertyCollections.h"

namespace qvx {

class TMXPropertyCollection_Soil_Derived : public TMXPropertyCollection_Soil {
  QVX_METACLASS(TMXPropertyCollection_Soil_Derived, TMXPropertyCollection_Soil)

public:
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Derived"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctDerived; }
};

class TMXPropertyCollection_Soil_User : public TMXPropertyCollection_Soil_Derived {
  QVX_METACLASS(TMXPropertyCollection_Soil_User, TMXPropertyCollection_Soil_Derived)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "User"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "User"; }
};

class TMXPropertyCollection_Soil_Global : public TMXPropertyCollection_Soil_Derived {
  QVX_METACLASS(TMXPropertyCollection_Soil_Global, TMXPropertyCollection_Soil_Derived)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Global"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Global"; }
};

// The derived collections below the top level, in tree order (a collection
// follows its parent): X(class suffix, parent's class suffix, name, caption).
// clang-format off
#define QVX_MX_SOIL_DERIVED_COLLECTIONS(X) \
  X(Derived_ProjectParameters, Global, "ProjectParameters", "Project parameters") \
  X(Derived_General, User, "General", "General") \
  X(Derived_MaterialSet, Derived_General, "MaterialSet", "Material set") \
  X(Derived_GeneralProperties, Derived_General, "UnitWeights", "Unit weights") \
  X(Derived_VoidRatio, Derived_General, "VoidRatio", "Void ratio") \
  X(Derived_Damping, Derived_General, "RayleighDamping", "Rayleigh damping") \
  X(Derived_SoilIntrinsic, User, "SoilIntrinsicParameters", "Soil intrinsic parameters") \
  X(Derived_Mechanical, User, "Mechanical", "Mechanical") \
  X(Derived_Stiffness, Derived_Mechanical, "Stiffness", "Stiffness") \
  X(Derived_Stiffness_WaveVelocities, Derived_Stiffness, "WaveVelocities", "Wave velocities") \
  X(Derived_Stiffness_Alternatives, Derived_Stiffness, "Alternatives", "Alternatives") \
  X(Derived_Stiffness_DepthDependency, Derived_Stiffness, "StiffnessDepthDependency", "Depth-dependency") \
  X(Derived_Stiffness_StressDependency, Derived_Stiffness, "StressDependency", "Stress-dependency") \
  X(Derived_Stiffness_StrainDependencySmallStrain, Derived_Stiffness, "StrainDependencySmallStrain", "Small-strain") \
  X(Derived_Miscellaneous, Derived_Mechanical, "Miscellaneous", "Miscellaneous") \
  X(Derived_Strength, Derived_Mechanical, "Strength", "Strength") \
  X(Derived_Strength_Compression, Derived_Strength, "Compression", "Compression") \
  X(Derived_Strength_Tension, Derived_Strength, "Tension", "Tension") \
  X(Derived_Strength_Shear, Derived_Strength, "Shear", "Shear") \
  X(Derived_Strength_Shear_DilatancyCutoff, Derived_Strength_Shear, "DilatancyCutoff", "Dilatancy cut-off") \
  X(Derived_Strength_Shear_DepthDependency, Derived_Strength_Shear, "ShearStrengthDepthDependency", "Depth-dependency") \
  X(Derived_Strength_UniaxialCompressiveStrengthOfIntactRock, Derived_Strength, "UniaxialCompressiveStrengthOfIntactRock", "Uniaxial compressive strength of intact rock") \
  X(Derived_Strength_HoekBrownParameters, Derived_Strength, "HoekBrownParameters", "Hoek-Brown parameters") \
  X(Derived_Strength_RockMassParameters, Derived_Strength, "RockMassParameters", "Rock mass parameters") \
  X(Derived_Strength_Dilatancy, Derived_Strength, "Dilatancy", "Dilatancy") \
  X(Derived_Strength_ActiveUndrainedShear, Derived_Strength, "ActiveUndrainedShear", "Active undrained shear") \
  X(Derived_Strength_ActiveUndrainedShear_DepthDependency, Derived_Strength_ActiveUndrainedShear, "ActiveUndrainedShearDepthDependency", "Depth-dependency") \
  X(Derived_Strength_StrengthRatio, Derived_Strength, "StrengthRatio", "Strength ratio") \
  X(Derived_Strength_FailurePlasticStrains, Derived_Strength, "FailurePlasticStrains", "Failure plastic strains") \
  X(Derived_CreepDeformation, Derived_Mechanical, "CreepDeformation", "Creep deformation") \
  X(Derived_PlaneStrength, Derived_Mechanical, "PlaneStrength", "Plane strength") \
  X(Derived_PlaneOne, Derived_PlaneStrength, "Plane1", "Plane 1") \
  X(Derived_PlaneOne_ShearStrength, Derived_PlaneOne, "Plane1ShearStrength", "Shear strength parameters") \
  X(Derived_PlaneOne_Orientation, Derived_PlaneOne, "Plane1Orientation", "Orientation") \
  X(Derived_PlaneOne_TensileStrength, Derived_PlaneOne, "Plane1TensileStrength", "Tensile strength parameters") \
  X(Derived_PlaneTwo, Derived_PlaneStrength, "Plane2", "Plane 2") \
  X(Derived_PlaneTwo_ShearStrength, Derived_PlaneTwo, "Plane2ShearStrength", "Shear strength parameters") \
  X(Derived_PlaneTwo_Orientation, Derived_PlaneTwo, "Plane2Orientation", "Orientation") \
  X(Derived_PlaneTwo_TensileStrength, Derived_PlaneTwo, "Plane2TensileStrength", "Tensile strength parameters") \
  X(Derived_PlaneThree, Derived_PlaneStrength, "Plane3", "Plane 3") \
  X(Derived_PlaneThree_ShearStrength, Derived_PlaneThree, "Plane3ShearStrength", "Shear strength parameters") \
  X(Derived_PlaneThree_Orientation, Derived_PlaneThree, "Plane3Orientation", "Orientation") \
  X(Derived_PlaneThree_TensileStrength, Derived_PlaneThree, "Plane3TensileStrength", "Tensile strength parameters") \
  X(Derived_ExcessPorePressureCalculation, Derived_Mechanical, "ExcessPorePressureCalculation", "Excess pore pressure calculation") \
  X(Derived_UserDefinedModel, Derived_Mechanical, "UserDefinedModel", "User-defined model") \
  X(Derived_UserDefinedParameters, Derived_UserDefinedModel, "UserDefinedParameters", "User-defined parameters") \
  X(Derived_AdvancedMechanical, Derived_Mechanical, "AdvancedMechanical", "Advanced") \
  X(Derived_AdvancedMechanical_Stiffness, Derived_AdvancedMechanical, "AdvancedMechanicalStiffness", "Stiffness") \
  X(Derived_AdvancedMechanical_Strength, Derived_AdvancedMechanical, "AdvancedMechanicalStrength", "Strength") \
  X(Derived_Ductility, Derived_Mechanical, "Ductility", "Ductility") \
  X(Derived_TimeDependency, Derived_Mechanical, "TimeDependency", "Time dependency") \
  X(Derived_TimeDependency_Stiffness, Derived_TimeDependency, "TimeDependencyStiffness", "Stiffness") \
  X(Derived_TimeDependency_Strength, Derived_TimeDependency, "TimeDependencyStrength", "Strength") \
  X(Derived_TimeDependency_Ductility, Derived_TimeDependency, "TimeDependencyDuctility", "Ductility") \
  X(Derived_TimeDependency_Shrinkage, Derived_TimeDependency, "TimeDependencyShrinkage", "Shrinkage") \
  X(Derived_TimeDependency_Creep, Derived_TimeDependency, "TimeDependencyCreep", "Creep") \
  X(Derived_FieldData, Derived_Mechanical, "FieldData", "Field data") \
  X(Derived_Groundwater, User, "Groundwater", "Groundwater") \
  X(Derived_FlowParameters, Derived_Groundwater, "FlowParameters", "Flow parameters") \
  X(Derived_Permeabilities, Derived_FlowParameters, "Permeabilities", "Permeabilities") \
  X(Derived_Porosity, Derived_FlowParameters, "Porosity", "Porosity") \
  X(Derived_UnsaturatedZone, Derived_FlowParameters, "UnsaturatedZone", "Unsaturated zone") \
  X(Derived_Model, Derived_Groundwater, "Model", "Model") \
  X(Derived_ModelParameters, Derived_Groundwater, "ModelParameters", "Model parameters") \
  X(Derived_Soil, Derived_Groundwater, "Soil", "Soil") \
  X(Derived_Thermal, User, "Thermal", "Thermal") \
  X(Derived_ThermalStrain, Derived_Thermal, "ThermalStrain", "Thermal strain") \
  X(Derived_ThermalDiffusion, Derived_Thermal, "ThermalDiffusion", "Thermal diffusion") \
  X(Derived_FreezingThawing, Derived_Thermal, "FreezingThawing", "Freezing thawing") \
  X(Derived_VapourDiffusion, Derived_Thermal, "VapourDiffusion", "Vapour diffusion") \
  X(Derived_Interfaces, User, "Interfaces", "Interfaces") \
  X(Derived_Interfaces_Stiffness, Derived_Interfaces, "InterfacesStiffness", "Stiffness") \
  X(Derived_Interfaces_Strength, Derived_Interfaces, "InterfacesStrength", "Strength") \
  X(Derived_Interfaces_Thickness, Derived_Interfaces, "InterfacesThickness", "Real interface thickness") \
  X(Derived_Interfaces_Groundwater, Derived_Interfaces, "InterfacesGroundwater", "Groundwater") \
  X(Derived_Interfaces_Thermal, Derived_Interfaces, "InterfacesThermal", "Thermal") \
  X(Derived_Interfaces_ContactProperties, Derived_Interfaces, "InterfacesContactProperties", "Contact properties") \
  X(Derived_InitialProperties, User, "InitialProperties", "Initial properties") \
  X(Derived_InitialProperties_K0Settings, Derived_InitialProperties, "K0Settings", "K0 settings") \
  X(Derived_InitialProperties_POP_OCR, Derived_InitialProperties, "Overconsolidation", "Overconsolidation")
// clang-format on

#define QVX_MX_SOIL_DERIVED_COLLECTION_CLASS(Suffix, Parent, Name, Caption)                                      \
  QVX_MX_COLLECTION_CLASS(TMXPropertyCollection_Soil_, TMXPropertyCollection_Soil_Derived, Suffix, Parent, Name, \
                          Caption)
QVX_MX_SOIL_DERIVED_COLLECTIONS(QVX_MX_SOIL_DERIVED_COLLECTION_CLASS)
#undef QVX_MX_SOIL_DERIVED_COLLECTION_CLASS

}  // namespace qvx
