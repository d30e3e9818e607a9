// The quantity kinds of result values (one byte each), as the data-model tables
// define them. The data model's system of units turns a kind into a unit; the
// core needs it for the quantity kind of box dimensions.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace qvx {

// clang-format off
#define QVX_QUANTITY_TYPE_DATA_MODEL(X)                                                                           \
  X(qtdmUndefined) X(qtdmNone) X(qtdmRatio) X(qtdmPercentage) X(qtdmTemperature) X(qtdmDistance) X(qtdmAngle)      \
  X(qtdmVelocity) X(qtdmAcceleration) X(qtdmDeformation) X(qtdmStrain) X(qtdmStress) X(qtdmRelativeStress)        \
  X(qtdmLinearMoment) X(qtdmPlaneMoment) X(qtdmForce) X(qtdmLinearForce) X(qtdmEnergy) X(qtdmFlowField)            \
  X(qtdmTime) X(qtdmPointForce) X(qtdmVolume) X(qtdmArea) X(qtdmTotalDischarge) X(qtdmDynamicTime)                \
  X(qtdmTemperaturePerLength) X(qtdmVapourflux) X(qtdmGlobalLinearForce) X(qtdmPointLoad) X(qtdmLineLoad)         \
  X(qtdmAreaLoad) X(qtdmTotalDischargeHeatFlux) X(qtdmTotalDischargeVapourFlux) X(qtdmAccelerationInG)            \
  X(qtdmFlowRatePerLength) X(qtdmStressPerLength) X(qtdmRotationalVelocity) X(qtdmRotationalAcceleration)         \
  X(qtdmVolumetricWeight) X(qtdmAtomicAngle)
// clang-format on
QVX_ENUM(TQuantityType_DataModel, std::uint8_t, QVX_QUANTITY_TYPE_DATA_MODEL)

}  // namespace qvx
