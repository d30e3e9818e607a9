// The pattern every structural parameter group follows: that of the soil
// groups (materials/soil/SoilMXGroupPattern.h), with these differences:
//   - constructors derive from TStructMXParametersConstructor;
//   - roots are bound per (material class, material type) through
//     TMaterialXRegisters_Structural::RegisterMaterialToList;
//   - a group registers only the companions it has;
//   - organizers use the structural category texts ("Properties",
//     "Stiffness", "Strength", "UnitWeights", "RayleighDampingStructural",
//     "MaterialSet", ...);
//   - group classes name their dependencies as roots do, several of them the
//     client geometry because their rules read the model dimension.
// A group's tables and file-local helpers live in a namespace named after its
// file (structmx_apg_<g>): the target is built in unity batches.
#pragma once

#include "materials/framework/core/StructuralMaterialXParametersConstructor.h"
#include "materials/soil/SoilMXGroupPattern.h"
