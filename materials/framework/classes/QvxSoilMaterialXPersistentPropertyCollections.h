// The persistent side of the soil property collections: the "Internal" tree
// whose properties are stored with the project. A change of "SoilModel" in any
// of its collections reshapes the whole material for the root group of the new
// model and then tells the material's collection observers.
#pragma once

#include "materials/framework/classes/QvxSoilMaterialXPropertyCollections.h"

namespace qvx {

class TMXPropertyCollection_Soil_Persistent : public TMXPropertyCollection_Soil {
  QVX_METACLASS(TMXPropertyCollection_Soil_Persistent, TMXPropertyCollection_Soil)

public:
  static std::string DoGetPropertyCollectionKind(const TMXPropertyCollectionClass&) { return "Persistent"; }
  static TMXParameterConstructorType DoGetConstructorType(const TMXPropertyCollectionClass&) { return mxpctPersistent; }

protected:
  // "SoilModel" (exactly): the material is rebuilt for the root group of the
  // new model when that differs from its own; EInvalidCast when the property
  // is not the typed soil-model enumeration; the registries' error for a model
  // without root group (the material keeps its trees).
  void DoPropertyChanged(TQvxObject* AObject) override;
  // "SoilModel" (exactly): the material's collection observers are told.
  void DoAfterPropertyChanged(TQvxObject* AObject) override;
};

class TMXPropertyCollection_Soil_Internal : public TMXPropertyCollection_Soil_Persistent {
  QVX_METACLASS(TMXPropertyCollection_Soil_Internal, TMXPropertyCollection_Soil_Persistent)

public:
  static std::string DoGetPropertyCollectionName(const TMXPropertyCollectionClass&) { return "Internal"; }
  static std::string DoGetPropertyCollectionCaption(const TMXPropertyCollectionClass&) { return "Internal"; }
};

// The persistent collections below the top level, in tree order (a collection
// follows its parent): X(class suffix, parent's class suffix, name, caption).
// clang-format off
#define QVX_MX_SOIL_PERSISTENT_COLLECTIONS(X) \
  X(Persistent_General, Internal, "General", "General") \
  X(Persistent_MaterialSet, Persistent_General, "MaterialSet", "Material set") \
  X(Persistent_GeneralProperties, Persistent_General, "UnitWeights", "Unit weights") \
  X(Persistent_VoidRatio, Persistent_General, "VoidRatio", "Void ratio") \
  X(Persistent_Damping, Persistent_General, "RayleighDamping", "Rayleigh damping") \
  X(Persistent_SoilIntrinsic, Internal, "SoilIntrinsicParameters", "Soil intrinsic parameters") \
  X(Persistent_Mechanical, Internal, "Mechanical", "Mechanical") \
  X(Persistent_Stiffness, Persistent_Mechanical, "Stiffness", "Stiffness") \
  X(Persistent_Stiffness_WaveVelocities, Persistent_Stiffness, "WaveVelocities", "Wave velocities") \
  X(Persistent_Stiffness_Alternatives, Persistent_Stiffness, "Alternatives", "Alternatives") \
  X(Persistent_Stiffness_DepthDependency, Persistent_Stiffness, "StiffnessDepthDependency", "Depth-dependency") \
  X(Persistent_Stiffness_StressDependency, Persistent_Stiffness, "StressDependency", "Stress-dependency") \
  X(Persistent_Stiffness_StrainDependencySmallStrain, Persistent_Stiffness, "StrainDependencySmallStrain", "Small-strain") \
  X(Persistent_Miscellaneous, Persistent_Mechanical, "Miscellaneous", "Miscellaneous") \
  X(Persistent_Strength, Persistent_Mechanical, "Strength", "Strength") \
  X(Persistent_Strength_Compression, Persistent_Strength, "Compression", "Compression") \
  X(Persistent_Strength_Tension, Persistent_Strength, "Tension", "Tension") \
  X(Persistent_Strength_Shear, Persistent_Strength, "Shear", "Shear") \
  X(Persistent_Strength_Shear_DilatancyCutoff, Persistent_Strength_Shear, "DilatancyCutoff", "Dilatancy cut-off") \
  X(Persistent_Strength_Shear_DepthDependency, Persistent_Strength, "ShearStrengthDepthDependency", "Depth-dependency") \
  X(Persistent_Strength_UniaxialCompressiveStrengthOfIntactRock, Persistent_Strength, "UniaxialCompressiveStrengthOfIntactRock", "Uniaxial compressive strength of intact rock") \
  X(Persistent_Strength_HoekBrownParameters, Persistent_Strength, "HoekBrownParameters", "Hoek-Brown parameters") \
  X(Persistent_Strength_RockMassParameters, Persistent_Strength, "RockMassParameters", "Rock mass parameters") \
  X(Persistent_Strength_Dilatancy, Persistent_Strength, "Dilatancy", "Dilatancy") \
  X(Persistent_Strength_ActiveUndrainedShearStrength, Persistent_Strength, "ActiveUndrainedShear", "Active undrained shear") \
  X(Persistent_Strength_ActiveUndrainedShearStrength_DepthDependency, Persistent_Strength_ActiveUndrainedShearStrength, "ActiveUndrainedShearDepthDependency", "Depth-dependency") \
  X(Persistent_Strength_StrengthRatio, Persistent_Strength, "StrengthRatio", "Strength ratio") \
  X(Persistent_Strength_FailurePlasticStrains, Persistent_Strength, "FailurePlasticStrains", "Failure plastic strains") \
  X(Persistent_CreepDeformation, Persistent_Mechanical, "CreepDeformation", "Creep deformation") \
  X(Persistent_PlaneStrength, Persistent_Mechanical, "PlaneStrength", "Plane strength") \
  X(Persistent_PlaneOne, Persistent_PlaneStrength, "Plane1", "Plane 1") \
  X(Persistent_PlaneOne_ShearStrength, Persistent_PlaneOne, "Plane1ShearStrength", "Shear strength parameters") \
  X(Persistent_PlaneOne_Orientation, Persistent_PlaneOne, "Plane1Orientation", "Orientation") \
  X(Persistent_PlaneOne_TensileStrength, Persistent_PlaneOne, "Plane1TensileStrength", "Tensile strength parameters") \
  X(Persistent_PlaneTwo, Persistent_PlaneStrength, "Plane2", "Plane 2") \
  X(Persistent_PlaneTwo_ShearStrength, Persistent_PlaneTwo, "Plane2ShearStrength", "Shear strength parameters") \
  X(Persistent_PlaneTwo_Orientation, Persistent_PlaneTwo, "Plane2Orientation", "Orientation") \
  X(Persistent_PlaneTwo_TensileStrength, Persistent_PlaneTwo, "Plane2TensileStrength", "Tensile strength parameters") \
  X(Persistent_PlaneThree, Persistent_PlaneStrength, "Plane3", "Plane 3") \
  X(Persistent_PlaneThree_ShearStrength, Persistent_PlaneThree, "Plane3ShearStrength", "Shear strength parameters") \
  X(Persistent_PlaneThree_Orientation, Persistent_PlaneThree, "Plane3Orientation", "Orientation") \
  X(Persistent_PlaneThree_TensileStrength, Persistent_PlaneThree, "Plane3TensileStrength", "Tensile strength parameters") \
  X(Persistent_ExcessPorePressureCalculation, Persistent_Mechanical, "ExcessPorePressureCalculation", "Excess pore pressure calculation") \
  X(Persistent_UserDefinedModel, Persistent_Mechanical, "UserDefinedModel", "User-defined model") \
  X(Persistent_UserDefinedParameters, Persistent_UserDefinedModel, "UserDefinedParameters", "User-defined parameters") \
  X(Persistent_AdvancedMechanical, Persistent_Mechanical, "AdvancedMechanical", "Advanced") \
  X(Persistent_AdvancedMechanical_Stiffness, Persistent_AdvancedMechanical, "AdvancedMechanicalStiffness", "Stiffness") \
  X(Persistent_AdvancedMechanical_Strength, Persistent_AdvancedMechanical, "AdvancedMechanicalStrength", "Strength") \
  X(Persistent_Ductility, Persistent_Mechanical, "Ductility", "Ductility") \
  X(Persistent_TimeDependency, Persistent_Mechanical, "TimeDependency", "Time dependency") \
  X(Persistent_TimeDependency_Stiffness, Persistent_TimeDependency, "TimeDependencyStiffness", "Stiffness") \
  X(Persistent_TimeDependency_Strength, Persistent_TimeDependency, "TimeDependencyStrength", "Strength") \
  X(Persistent_TimeDependency_Ductility, Persistent_TimeDependency, "TimeDependencyDuctility", "Ductility") \
  X(Persistent_TimeDependency_Shrinkage, Persistent_TimeDependency, "TimeDependencyShrinkage", "Shrinkage") \
  X(Persistent_TimeDependency_Creep, Persistent_TimeDependency, "TimeDependencyCreep", "Creep") \
  X(Persistent_FieldData, Persistent_Mechanical, "FieldData", "Field data") \
  X(Persistent_Groundwater, Internal, "Groundwater", "Groundwater") \
  X(Persistent_FlowParameters, Persistent_Groundwater, "FlowParameters", "Flow parameters") \
  X(Persistent_Permeabilities, Persistent_FlowParameters, "Permeabilities", "Permeabilities") \
  X(Persistent_Porosity, Persistent_FlowParameters, "Porosity", "Porosity") \
  X(Persistent_UnsaturatedZone, Persistent_FlowParameters, "UnsaturatedZone", "Unsaturated zone") \
  X(Persistent_Model, Persistent_Groundwater, "Model", "Model") \
  X(Persistent_ModelParameters, Persistent_Groundwater, "ModelParameters", "Model parameters") \
  X(Persistent_Soil, Persistent_Groundwater, "Soil", "Soil") \
  X(Persistent_Thermal, Internal, "Thermal", "Thermal") \
  X(Persistent_ThermalStrain, Persistent_Thermal, "ThermalStrain", "Thermal strain") \
  X(Persistent_ThermalDiffusion, Persistent_Thermal, "ThermalDiffusion", "Thermal diffusion") \
  X(Persistent_FreezingThawing, Persistent_Thermal, "FreezingThawing", "Freezing thawing") \
  X(Persistent_VapourDiffusion, Persistent_Thermal, "VapourDiffusion", "Vapour diffusion") \
  X(Persistent_Interfaces, Internal, "Interfaces", "Interfaces") \
  X(Persistent_Interfaces_Stiffness, Persistent_Interfaces, "InterfacesStiffness", "Stiffness") \
  X(Persistent_Interfaces_Strength, Persistent_Interfaces, "InterfacesStrength", "Strength") \
  X(Persistent_Interfaces_Thickness, Persistent_Interfaces, "InterfacesThickness", "Real interface thickness") \
  X(Persistent_Interfaces_Groundwater, Persistent_Interfaces, "InterfacesGroundwater", "Groundwater") \
  X(Persistent_Interfaces_Thermal, Persistent_Interfaces, "InterfacesThermal", "Thermal") \
  X(Persistent_Interfaces_ContactProperties, Persistent_Interfaces, "InterfacesContactProperties", "Contact properties") \
  X(Persistent_InitialProperties, Internal, "InitialProperties", "Initial properties") \
  X(Persistent_InitialProperties_K0Settings, Persistent_InitialProperties, "K0Settings", "K0 settings") \
  X(Persistent_InitialProperties_POP_OCR, Persistent_InitialProperties, "Overconsolidation", "Overconsolidation")
// clang-format on

#define QVX_MX_SOIL_PERSISTENT_COLLECTION_CLASS(Suffix, Parent, Name, Caption)                                      \
  QVX_MX_COLLECTION_CLASS(TMXPropertyCollection_Soil_, TMXPropertyCollection_Soil_Persistent, Suffix, Parent, Name, \
                          Caption)
QVX_MX_SOIL_PERSISTENT_COLLECTIONS(QVX_MX_SOIL_PERSISTENT_COLLECTION_CLASS)
#undef QVX_MX_SOIL_PERSISTENT_COLLECTION_CLASS

}  // namespace qvx
