// The readers of TResult3DLoader that take the step's own figures and the soil
// state from the block files of a 3D step: load multipliers, pseudo-static
// acceleration, kernel word size, cut-offs, element activity with the
// clusters' materials, and the plastic state of the soil stress points.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "core/Translate.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "loaders/resultfiles/ResultBlockParts.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/Cluster.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"

namespace qvx {

namespace result_3d_step_state {

// "MULTIPN": the count of values and the positions of the figures read.
inline constexpr std::int32_t MultiplierCount = 26;
inline constexpr std::int32_t MultiplierMTime = 3;
inline constexpr std::int32_t MultiplierMDynTime = 5;
inline constexpr std::int32_t MultiplierMStage = 6;
inline constexpr std::int32_t MultiplierMSf = 7;
inline constexpr std::int32_t MultiplierPPmax = 11;
inline constexpr std::int32_t MultiplierSumMTime = 15;
inline constexpr std::int32_t MultiplierSumMWeight = 16;
inline constexpr std::int32_t MultiplierSumMDynTime = 17;
inline constexpr std::int32_t MultiplierSumMArea = 18;
inline constexpr std::int32_t MultiplierSumMSf = 19;
inline constexpr std::int32_t MultiplierSumMStage = 24;
inline constexpr std::int32_t MultiplierMArea = 25;

// The result group whose sole presence at the start lets filtered elements keep their "FSSOILS" state.
inline constexpr std::int32_t StateParameterGroup = 8;

// The plastic-point types of a history record, value by value (the fifth only in records of five).
inline constexpr std::int32_t HistoryMinValues = 4;
inline constexpr std::int32_t HistoryMaxValues = 5;
// Failure (1), TensionCutOff (2), Cap (3), Hardening (5) and Liquefaction (6).
inline constexpr TPlasticPointState HistoryTypes[HistoryMaxValues] = {
    TPlasticPointState{1}, TPlasticPointState{2}, TPlasticPointState{3}, TPlasticPointState{5}, TPlasticPointState{6}};

// The soil material number a state value names: |v|, or 1 for 0.
std::int32_t MaterialOf(std::int32_t AValue) {
  // The smallest integer has no absolute value; it names no material either.
  if (AValue == std::numeric_limits<std::int32_t>::min()) return 1;
  return AValue != 0 ? std::abs(AValue) : 1;
}

}  // namespace result_3d_step_state

using namespace result_3d_step_state;

void TResult3DLoader::ReadMultipliers(TCalcInfo& ACalcInfo, TReached& AReached) {
  TFloatBlock* block = FindFloatBlock("MULTIPN");
  // A step without the block holds none of them: neither start values nor the step read before.
  if (!block) {
    if (!FiguresNotHeldAreNone()) return;
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    ACalcInfo.SetMTime(none);
    ACalcInfo.SetMDynTime(none);
    for (void (TReached::*set)(double) :
         {&TReached::SetMStage, &TReached::SetMSf, &TReached::SetPPMax, &TReached::SetSumMTime,
          &TReached::SetSumMWeight, &TReached::SetSumMDynTime, &TReached::SetSumMArea, &TReached::SetSumMSf,
          &TReached::SetSumMStage, &TReached::SetMArea})
      (AReached.*set)(none);
    return;
  }
  if (block->Count() != MultiplierCount) {
    AddWrongSizeError(BlockLabel("XXX", "MULTIPN", btFloat));
    return;
  }
  const std::vector<double> v = FloatValues(*block);
  ACalcInfo.SetMTime(v[MultiplierMTime]);
  ACalcInfo.SetMDynTime(v[MultiplierMDynTime]);
  AReached.SetMStage(v[MultiplierMStage] * ACalcInfo.FacPre());
  AReached.SetMSf(v[MultiplierMSf]);
  AReached.SetPPMax(v[MultiplierPPmax]);
  AReached.SetSumMTime(v[MultiplierSumMTime]);
  AReached.SetSumMWeight(v[MultiplierSumMWeight]);
  AReached.SetSumMDynTime(v[MultiplierSumMDynTime]);
  AReached.SetSumMArea(v[MultiplierSumMArea]);
  AReached.SetSumMSf(v[MultiplierSumMSf]);
  AReached.SetSumMStage(v[MultiplierSumMStage]);
  AReached.SetMArea(v[MultiplierMArea]);
}

void TResult3DLoader::ReadPseudoStaticAcceleration(TReached& AReached) {
  TFloatBlock* block = FindFloatBlock("PSEUDOA");
  // None (NaN) where the step holds no acceleration, never 0; beside the database, the database's.
  if (!block && !FiguresNotHeldAreNone()) return;
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  AReached.SetPseudoStaticAccelerationX(none);
  AReached.SetPseudoStaticAccelerationY(none);
  AReached.SetPseudoStaticAccelerationZ(none);
  if (!block) return;
  if (block->Count() != 3) {
    AddWrongSizeError(BlockLabel("XXX", "PSEUDOA", btFloat));
    return;
  }
  const std::vector<double> v = FloatValues(*block);
  AReached.SetPseudoStaticAccelerationX(v[0]);
  AReached.SetPseudoStaticAccelerationY(v[1]);
  AReached.SetPseudoStaticAccelerationZ(v[2]);
}

void TResult3DLoader::ReadIs64Bits() {
  if (!FXXXBinFile || HasErrors()) return;
  FDataModel->CalcInfo()->SetIs64Bits(IntegerBlockOf(FXXXBinFile.get(), "64BVERS") != nullptr);
}

void TResult3DLoader::ReadCutOffs() {
  if (!FXXXBinFile || HasErrors()) return;
  TCalcInfo& info = *FDataModel->CalcInfo();
  info.SetUseTensionCutoff(false);
  info.SetUseCavitationCutoff(false);
  if (TFloatBlock* block = FindFloatBlock("PPTCOPC"); block && block->Count() == 1) {
    info.SetUseTensionCutoff(true);
    info.SetTensionCutoffValue(FloatValues(*block)[0]);
  }
  if (TFloatBlock* block = FindFloatBlock("CAVCUTO"); block && block->Count() == 1) {
    info.SetUseCavitationCutoff(true);
    info.SetCavitationCutoffValue(FloatValues(*block)[0]);
  }
}

void TResult3DLoader::ReadSoilActivity() {
  if (HasErrors() || (!FXXXBinFile && !FLXXBinFile)) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "FSSOILS");
  if (!block) block = IntegerBlockOf(FLXXBinFile.get(), "FSSOILS");
  if (!block || block->Count() == 0) return;
  const TSoilElemList& elements = FDataModel->SoilElementList();
  if (block->Count() != elements.Count()) {
    AddWrongSizeError(BlockLabel("XXX", "FSSOILS", btInteger));
    return;
  }
  const std::vector<std::int32_t> values = IntegerValues(*block);
  const std::int32_t first = MaterialOf(values[0]);
  TResultGroupSet stateOnly;
  stateOnly.Include(static_cast<TResultGroup>(StateParameterGroup));
  const bool filteredKeepState = FDataModel->InitialResultGroups() == stateOnly;
  const auto keepsState = [&](const TSoilElem& AElement) { return !AElement.IsFiltered() || filteredKeepState; };
  // The elements' activity over threads, each element by one part; the nodes of
  // active elements are marked by slot, then flagged node by node.
  const TNodeList& nodes = FDataModel->Nodes();
  std::vector<std::atomic<std::uint8_t>> marks(static_cast<std::size_t>(nodes.Count()));
  std::atomic<bool> unmarked{false};
  ForEachInParallel("Soil state", 0, elements.Count(), [&](std::int32_t i) {
    TSoilElem* element = elements.Items(i);
    if (!element) return;
    if (!keepsState(*element)) {
      element->SetIsActive(false);
      return;
    }
    const std::int32_t v = values[static_cast<std::size_t>(i)];
    element->SetIsActive(v >= 0);
    if (v < 0) return;
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const TNode node = element->Node(k);
      if (!node) continue;
      if (static_cast<std::size_t>(node.Slot()) < marks.size())
        marks[static_cast<std::size_t>(node.Slot())].store(1, std::memory_order_relaxed);
      else unmarked.store(true, std::memory_order_relaxed);
    }
  });
  ForEachInParallel("Soil nodes", 0, nodes.Count(), [&](std::int32_t i) {
    const TNode node = nodes.Items(i);
    const auto slot = static_cast<std::size_t>(node.Slot());
    if (slot < marks.size() && marks[slot].load(std::memory_order_relaxed) != 0) node.SetIsSoilNode(true);
  });
  // The clusters in list order: the last element of a cluster decides (and,
  // rarely, the nodes of a list with slots beyond its count). Each cluster's
  // material is set once, to what decides, since each change looks it up.
  std::unordered_map<TCluster*, std::int32_t> deciding;
  TCluster* current = nullptr;
  std::int32_t currentValue = 0;
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    TSoilElem* element = elements.Items(i);
    if (!element || !keepsState(*element)) continue;
    const std::int32_t v = values[static_cast<std::size_t>(i)];
    if (TCluster* cluster = element->Cluster()) {
      if (cluster != current) {
        if (current) deciding[current] = currentValue;
        const TSoilMaterialFillScope readEachMaterialOnce;
        current = cluster;
      }
      currentValue = v;
    }
    if (unmarked.load(std::memory_order_relaxed) && v >= 0)
      for (std::int32_t k = 0; k < element->NodeCount(); ++k)
        if (const TNode node = element->Node(k)) node.SetIsSoilNode(true);
  }
  if (current) deciding[current] = currentValue;
  const TSoilMaterialFillScope readEachMaterialOnce;
  // A cluster without a deciding element is not drawn and takes the first element's material.
  for (TCluster* cluster : FDataModel->Clusters())
    if (!deciding.contains(cluster)) {
      cluster->SetDoDraw(false);
      cluster->SetSoilMatNo(first);
    }
  for (const auto& [cluster, v] : deciding) {
    cluster->SetDoDraw(v > 0);
    cluster->SetSoilMatNo(MaterialOf(v));
  }
}

void TResult3DLoader::ReadPlasticPoints() {
  if (!FXXXBinFile || HasErrors() || FDataModel->IsTessik()) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  const TSoilElemList& elements = FDataModel->SoilElementList();
  if (points <= 0) return;
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "PLASGPS");
  TIntegerBlock* blocks[1] = {block && block->Count() > 0 ? block : nullptr};
  // Every soil element, filtered or not; a point the block does not reach (every point, without the block) has no
  // state of this step: it is not elastic.
  ForEachBlockPart<TIntegerBlock>(
      std::span<TIntegerBlock* const>(blocks), points, elements.Count(),
      [&](std::span<const TBlockPart<std::int32_t>> AParts, std::int32_t AFrom, std::int32_t ATo) {
        ForEachInParallel("Plastic points", AFrom, ATo, [&](std::int32_t e) {
          const TSoilElem* element = elements.Items(e);
          if (!element) return;
          const std::int32_t own = std::min(points, element->NrStressPoints());
          for (std::int32_t j = 0; j < own; ++j)
            if (TStressPoint* point = element->GetStressPoint(j)) {
              const std::int64_t at = static_cast<std::int64_t>(e) * points + j;
              if (AParts[0].Has(at)) point->SetIPL(AParts[0].Value(at));
              else point->ClearIPL();
            }
        });
      });
}

void TResult3DLoader::ReadPlasticityHistory() {
  if (!FXXXBinFile || HasErrors() || FDataModel->IsTessik()) return;
  const std::int32_t points = FDataModel->GenInfo()->NrStressPointsPerElement();
  TIntegerBlock* block = IntegerBlockOf(FXXXBinFile.get(), "IPLHIST");
  if (!block) {
    ResetSoilPlasticHistory(points);
    return;
  }
  const TSoilElemList& elements = FDataModel->SoilElementList();
  const std::int64_t count = block->Count();
  const std::int64_t stressPoints = static_cast<std::int64_t>(std::max(points, 0)) * elements.Count();
  const std::int64_t perPoint = stressPoints > 0 ? count / stressPoints : 0;
  // A record needs the four values of the first types; one of fewer is outside the format.
  if (count != 0 && (perPoint < HistoryMinValues || count != perPoint * stressPoints)) {
    AddWrongSizeError(BlockLabel("XXX", "IPLHIST", btInteger));
    return;
  }
  if (count == 0) {
    ResetSoilPlasticHistory(points);
    return;
  }
  const std::int64_t used = std::min<std::int64_t>(perPoint, HistoryMaxValues);
  ForEachBlockPart(*block, perPoint * points, elements.Count(),
                   [&](const TBlockPart<std::int32_t>& APart, std::int32_t AFrom, std::int32_t ATo) {
                     ForEachInParallel("Plastic history", AFrom, ATo, [&](std::int32_t e) {
                       const TSoilElem* element = elements.Items(e);
                       if (!element || element->IsFiltered()) return;
                       const std::int32_t own = std::min(points, element->NrStressPoints());
                       for (std::int32_t j = 0; j < own; ++j) {
                         TStressPoint* point = element->GetStressPoint(j);
                         if (!point) continue;
                         const std::int64_t p = perPoint * (static_cast<std::int64_t>(e) * points + j);
                         TPlasticPointSet history;
                         for (std::int64_t k = 0; k < used; ++k)
                           if (APart.Value(p + k) != 0) history.Include(HistoryTypes[k]);
                         point->SetIPLHistory(history);
                       }
                     });
                   });
}

}  // namespace qvx
