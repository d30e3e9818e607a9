// The start-up registration of the soil and common parameter groups. The
// program's start calls RegisterSoilRootGroups (SoilMX_RootAPGs.h) and then
// RegisterSoilParameterGroups, once, before the first material exists.
#pragma once

namespace qvx {

// The general-properties sequence: GeneralProperties, GeneralPropertiesDamping,
// GeneralPropertiesVoidRatio, Intrinsic, ProjectParameters.
void SoilMX_RegisterGeneralPropertiesSequence();
// The groups every soil material has: the general-properties sequence, then
// Groundwater, Initial, Interfaces, MaterialSet, Thermal, UndrainedBehaviour.
void SoilMX_RegisterAllSoilMaterialsSequence();
// Every soil and common group's registration function, in the fixed order of
// the program's start: the common damping and client-geometry groups, the
// all-soil-materials sequence, then the model groups and the category groups.
void RegisterSoilParameterGroups();

}  // namespace qvx
