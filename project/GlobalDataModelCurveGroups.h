// The groups in which curves arrange their quantities (axis titles of charts
// whose curves show different results): the curve-quantity sets of the
// contour-type predicates.
#pragma once

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

bool InDisplacementGroup(TContourType AContourType);
bool InVelocityGroup(TContourType AContourType);
bool InAccelerationGroup(TContourType AContourType);
bool InVelocityOrAccelerationGroup(TContourType AContourType);
bool InStrainGroup(TContourType AContourType);
bool InStressGroup(TContourType AContourType);
bool InStateParameterGroup(TContourType AContourType);
bool InPorePressureGroup(TContourType AContourType);
bool InFlowGroup(TContourType AContourType);
bool InStructureForceGroup(TContourType AContourType);
bool InInterfaceStressGroup(TContourType AContourType);

}  // namespace qvx
