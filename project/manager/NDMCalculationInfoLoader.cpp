/*
 * Copies the calculation settings of one phase from its database parameters into the phase's
 * TCalcInfo. Load runs three independent parts. The solver part goes through the phase's
 * parameters and reacts to two types, while the deformation and dynamic parts first find a parent
 * parameter and then read its children by the parent's id. All values come through one parameter
 * reader created in the constructor, and without a TCalcInfo each part returns at once.
 */
#include "project/manager/NDMCalculationInfoLoader.h"

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/CalcInfo.h"
#include "loaders/PhaseLoaderData.h"
#include "projectdb/FMOPhaseParameter.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "project/manager/PhaseParameterReader.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_calculation_info_loader {

// The calculation kind a deformation calculation type stands for (updated mesh aside).
TCalculationType CalculationTypeOf(TPhaseParameterType AType) {
  // A type outside the four cases counts as an initial calculation and raises nothing, unlike an
  // unknown solver.
  switch (AType) {
    case ppPlasticCalculation: return TCalculationType::calPlastic;
    case ppConsolidationCalculation: return TCalculationType::calConsolidation;
    case ppDynamicCalculation: return TCalculationType::calDynamic;
    case ppFullyCoupledCalculation: return TCalculationType::calCoupled;
    default: return TCalculationType::calInitial;
  }
}

}  // namespace ndm_calculation_info_loader

using namespace ndm_calculation_info_loader;

// The reader is tied to the phase, and the TCalcInfo pointer is copied, at construction. Both must
// therefore be set in the phase data beforehand; exchanging them later would not reach this
// loader's reader or target.
TNDMCalculationInfoLoader::TNDMCalculationInfoLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade)
    : FFacade(AFacade),
      FPhaseData(&APhaseData),
      FParameterReader(std::make_unique<TPhaseParameterReader>(AFacade, APhaseData.FPhase)),
      FCalcInfo(APhaseData.FCalcInfo) {}

// Defined here because unique_ptr needs the complete TPhaseParameterReader to delete it, and the
// header only declares that class.
TNDMCalculationInfoLoader::~TNDMCalculationInfoLoader() = default;

void TNDMCalculationInfoLoader::Load() {
  LoadSolverSettings();
  LoadDeformationSettings();
  LoadDynamicSettings();
}

TPhaseParameterType TNDMCalculationInfoLoader::ReadPhaseParameterValue(TPhaseParameterType AParameterType,
                                                                       const TPhaseParameterReader& AParameterReader) {
  const TBlobIterator* iterator = nullptr;
  if (!AParameterReader.TryGetIterator(AParameterType, iterator)) return ppNone;
  // The iterator is borrowed from the reader, and only its first element is used.
  return iterator->ToPhaseParameterType(0);
}

void TNDMCalculationInfoLoader::LoadSolverSettings() {
  if (!FFacade || !FPhaseData->FPhase || !FCalcInfo) return;
  // The enumeration shows whether a setting exists; its value is then fetched through the reader
  // by type. A phase that lacks one of the two parameters thus keeps what TCalcInfo already holds
  // for it.
  for (TFMOPhaseParameter* parameter : FFacade->EnumeratePhaseParameters(FPhaseData->FPhase)) {
    if (parameter->ParameterType() == ppSolverType) {
      const TPhaseParameterType solver = ReadPhaseParameterValue(ppSolverType, *FParameterReader);
      switch (solver) {
        case ppClassicSolver: FCalcInfo->SetSolverType(TSolverType::stClassic); break;
        case ppPardisoSolver: FCalcInfo->SetSolverType(TSolverType::stPardiso); break;
        case ppKelvoSolver: FCalcInfo->SetSolverType(TSolverType::stKelvo); break;
        // ppNone, the answer when the reader finds no value, ends here as well.
        default: throw Exception(Format("Unexpected phase calculation type %d", {static_cast<int>(solver)}));
      }
    } else if (parameter->ParameterType() == ppMaximumCPUCount) {
      FCalcInfo->SetMaximumCPUs(TPhaseParameterReader::ReadIntegerParameter(ppMaximumCPUCount, *FParameterReader));
    }
  }
}

void TNDMCalculationInfoLoader::LoadDeformationSettings() {
  if (!FCalcInfo) return;
  const TOptional<TParentParameterKey> parent = FParameterReader->GetParentParameter(ppDeformationCalculationData);
  // Without the parent none of the settings below is touched, including the calculation type and
  // mode.
  if (!parent.HasValue()) return;
  const std::uint64_t parentId = parent.GetValue().Id;
  // Ties each child to this parent's id and to crInput, so that a parameter of the same type under
  // another parent is not picked up.
  const auto key = [parentId](TPhaseParameterType AChild) { return TPhaseParameterKey{AChild, crInput, parentId}; };
  const TPhaseParameterReader& reader = *FParameterReader;
  TCalcInfo& info = *FCalcInfo;
  info.SetIgnoreSuction(TPhaseParameterReader::ReadBooleanParameter(key(ppIgnoreSuction), reader));
  info.SetUseUpdatedWaterPressures(TPhaseParameterReader::ReadBooleanParameter(key(ppUseUpdatedWaterPressure), reader));
  info.SetIgnoreUndrainedBehavior(TPhaseParameterReader::ReadBooleanParameter(key(ppIgnoreUndrainedBehaviour), reader));
  info.SetIgnoreUndrainedActivatedClusters(
      TPhaseParameterReader::ReadBooleanParameter(key(ppIgnoreUndrainedActivatedCluster), reader));
  info.SetMaxStepCount(TPhaseParameterReader::ReadIntegerParameter(key(ppMaximumNumberOfSteps), reader));
  info.SetRelaxationFactor(TPhaseParameterReader::ReadDoubleParameter(key(ppOverRelaxationFactor), reader));
  info.SetTolError(TPhaseParameterReader::ReadDoubleParameter(key(ppToleratedError), reader));
  info.SetUseCavitationCutoff(TPhaseParameterReader::ReadBooleanParameter(key(ppUseCavitationCutOff), reader));
  // Has to precede the choice of calculation type below, which reads this switch back from info.
  info.SetUpdatedMesh(TPhaseParameterReader::ReadBooleanParameter(key(ppUseUpdatedMesh), reader));
  // The stored value is a parameter-table id: its low byte is the parameter type.
  const auto calculation = static_cast<TPhaseParameterType>(static_cast<std::uint8_t>(
      TPhaseParameterReader::ReadUnsignedParameter(key(ppDeformationCalculationType), reader) & 0xFF));
  // An updated mesh overrides the stored type: ppPlasticCalculation gives calUpdatedMesh with the
  // switch on and calPlastic with it off. A stored id of 0x0503 would be compared as 0x03.
  info.SetCalculationType(info.UpdatedMesh() ? TCalculationType::calUpdatedMesh : CalculationTypeOf(calculation));
  // Through the setter: a plane calculation switches both cut-offs on.
  info.SetCalcMode2D(TCalculationMode::cmClassic);
}

void TNDMCalculationInfoLoader::LoadDynamicSettings() {
  if (!FCalcInfo) return;
  const TOptional<TParentParameterKey> parent = FParameterReader->GetParentParameter(ppDynamicCalculationData);
  // A phase without dynamic data keeps its present sub-step count.
  if (!parent.HasValue()) return;
  FCalcInfo->SetSubStepCount(TPhaseParameterReader::ReadIntegerParameter(
      TPhaseParameterKey{ppMaximumNumberOfSubSteps, crInput, parent.GetValue().Id}, *FParameterReader));
}

}  // namespace qvx
