/*
 * Maps stored constraint types to connection freedoms; the default branch throws, so an unlisted
 * type cannot pass silently as cfFixed, whose value is 0.
 */
#include "project/manager/PhaseLoaderUtils.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

using namespace TProjectDB;

TConnectionFreedom TPhaseLoaderUtils::ConvertToConnectionFreedom(TSUFParameterType AParameterType) {
  switch (AParameterType) {
    case ptNoConstraint: return cfFree;
    case ptRigidConstraint: return cfFixed;
    case ptElasticConstraint: return cfElastic;
    case ptElastoplasticConstraint: return cfElastoplastic;
    default: throw Exception(Format("Could not convert parameter type: %d", {static_cast<int>(AParameterType)}));
  }
}

}  // namespace qvx
