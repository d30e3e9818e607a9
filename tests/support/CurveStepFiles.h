// Calculation step files for curves, written from the fixture models, and a
// curve data that keeps what a loader stores in memory.
//
// CurveStepOf gives one step of the two tetrahedra or the plane strip with
// every data block filled: the displacements of the analytic field
// (canonical::Displacement) at the curve nodes, velocities and accelerations
// twice and three times them, and for every other value CurveValue of the
// point's number, the value's place and the step (exact in double). The
// writers put the steps into the three arrangements:
//
//   WriteCurveStepFile(path, contents, TCurveFileArrangement::cfaSingle)  S000000, S000001, ...
//   ... cfaPhase   S000000 (a container of its own, GENERAL only), then the steps as S000001, ...
//   ... cfaStep    the first step's blocks at the top level
//
// The points (SOILNOD, SOILSTP) stand at the top level in every arrangement
// unless WithPoints is false; ContainerNames, when given, replace the
// containers' names in order (to leave a gap).
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/Format.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/CurveData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/CanonicalGeometry.h"

namespace qvx::test {

struct TCurveStepBlocks {
  std::optional<std::vector<std::int32_t>> General;
  std::optional<std::vector<double>> Multipliers;
  std::map<std::string, std::vector<double>> Data;
};

struct TCurveStepFileContents {
  bool WithPoints = true;
  std::vector<std::int32_t> SoilNodes;
  std::vector<std::int32_t> SoilStressPoints;
  std::vector<TCurveStepBlocks> Steps;
  std::vector<std::string> ContainerNames;
};

enum class TCurveFileArrangement { cfaSingle, cfaPhase, cfaStep };

// Value AIndex (0-based, within the point's share) of a point numbered ANumber
// in block ABlockSalt at step AStep.
inline double CurveValue(int ABlockSalt, std::int32_t ANumber, std::size_t AIndex, std::int32_t AStep) {
  return -10.0 * ABlockSalt - static_cast<double>(AIndex) - 0.5 * ANumber + 0.25 * AStep;
}

// The multipliers of a step: value i is 1000 + i + the step.
inline std::vector<double> CurveMultipliers(std::int32_t AStep, std::size_t ACount = 20) {
  std::vector<double> values(ACount);
  for (std::size_t i = 0; i < ACount; ++i) values[i] = 1000.0 + static_cast<double>(i) + AStep;
  return values;
}

// Values per point of each data block, for the step kind.
inline std::size_t CurveValuesPerPoint(const std::string& ABlock, bool AIs3D, bool AIsDynamic) {
  if (ABlock == "DISPLAC") return (AIs3D ? 3u : 2u) * (AIsDynamic ? 3u : 1u);
  if (ABlock == "STRESS_") return AIs3D ? 12u : 8u;
  if (ABlock == "SUC_SAT" || ABlock == "HEATVEL") return 2u;
  if (ABlock == "FLOWRES") return AIs3D ? 4u : 3u;
  if (ABlock == "VAPOFLX") return AIs3D ? 3u : 2u;
  return 1u;
}

// The data blocks by the points they run over (ATEMPER: nodes, then stress points).
inline const std::vector<std::string>& CurveNodeBlocks() {
  static const std::vector<std::string> blocks = {"DISPLAC", "WPNDIN_", "WPNODE_", "SATEFND"};
  return blocks;
}
inline const std::vector<std::string>& CurveStressPointBlocks() {
  static const std::vector<std::string> blocks = {"WPINIT_", "SIG_WP0", "STRESS_", "SUC_SAT", "SATEFFE",
                                                  "THFSATI", "FLOWRES", "HEATVEL", "VAPOFLX"};
  return blocks;
}

// One step with every block, over the model's nodes and stress points of
// those numbers (numbers the model lacks take their share with values too).
inline TCurveStepBlocks CurveStepOf(TDataModel& AModel, std::span<const std::int32_t> ANodes,
                                    std::span<const std::int32_t> AStressPoints, std::int32_t AStep,
                                    std::int32_t APhase, bool AIs3D, bool AIsDynamic) {
  TCurveStepBlocks step;
  step.General = std::vector<std::int32_t>{APhase, 0, 1, AIs3D ? 3 : 2, AIsDynamic ? 1 : 0};
  step.Multipliers = CurveMultipliers(AStep);
  const int dimension = AIs3D ? 3 : 2;
  auto& displacements = step.Data["DISPLAC"];
  for (const std::int32_t n : ANodes) {
    const TNode node = n >= 1 && n <= AModel.Nodes().Count() ? AModel.Nodes()[n - 1] : TNode{};
    const TQvxPointRec c = node ? node.Coord() : TQvxPointRec{};
    const canonical::TPoint u = canonical::Displacement({c.X, c.Y, c.Z}, AStep, dimension);
    const double values[] = {u.X, u.Y, u.Z};
    for (const double factor : {1.0, 2.0, 3.0}) {
      for (int d = 0; d < dimension; ++d) displacements.push_back(factor * values[d]);
      if (!AIsDynamic) break;
    }
  }
  int salt = 1;
  for (const std::string& name : CurveNodeBlocks()) {
    if (name == "DISPLAC") continue;
    auto& values = step.Data[name];
    for (const std::int32_t n : ANodes)
      for (std::size_t k = 0; k < CurveValuesPerPoint(name, AIs3D, AIsDynamic); ++k)
        values.push_back(CurveValue(salt, n, k, AStep));
    ++salt;
  }
  for (const std::string& name : CurveStressPointBlocks()) {
    auto& values = step.Data[name];
    for (const std::int32_t s : AStressPoints)
      for (std::size_t k = 0; k < CurveValuesPerPoint(name, AIs3D, AIsDynamic); ++k)
        values.push_back(CurveValue(salt, s, k, AStep));
    ++salt;
  }
  auto& temperatures = step.Data["ATEMPER"];
  for (const std::int32_t n : ANodes) temperatures.push_back(CurveValue(salt, n, 0, AStep));
  for (const std::int32_t s : AStressPoints) temperatures.push_back(CurveValue(salt + 1, s, 0, AStep));
  return step;
}

namespace curve_step_files {

inline void AddStepBlocks(TBlocksContainer& ABlocks, const TCurveStepBlocks& AStep) {
  if (AStep.General) ABlocks.AddIntegerBlock("GENERAL")->Add(*AStep.General);
  if (AStep.Multipliers) {
    auto* block = ABlocks.AddFloatBlock("MULTIPL");
    for (const double v : *AStep.Multipliers) block->Add(v);
  }
  for (const auto& [name, values] : AStep.Data) {
    auto* block = ABlocks.AddFloatBlock(name);
    if (!values.empty()) block->CopyValuesFromBuffer(values.data(), static_cast<std::int32_t>(values.size()), -1);
  }
}

}  // namespace curve_step_files

inline void WriteCurveStepFile(const std::string& AFileName, const TCurveStepFileContents& AContents,
                               TCurveFileArrangement AArrangement) {
  using namespace curve_step_files;
  TBinaryFile file;
  file.SetHeader("Calculation step file for curves of the test fixtures");
  if (AContents.WithPoints) {
    file.AddIntegerBlock("SOILNOD")->Add(AContents.SoilNodes);
    file.AddIntegerBlock("SOILSTP")->Add(AContents.SoilStressPoints);
  }
  if (AArrangement == TCurveFileArrangement::cfaStep) {
    if (!AContents.Steps.empty()) AddStepBlocks(file.Blocks(), AContents.Steps.front());
    file.SaveAsBinary(AFileName, false);
    return;
  }
  std::size_t container = 0;
  const auto nextName = [&](std::size_t ANumber) {
    const std::size_t index = container++;
    return index < AContents.ContainerNames.size() ? AContents.ContainerNames[index]
                                                   : Format("S%.6d", {static_cast<std::int64_t>(ANumber)});
  };
  std::size_t number = 0;
  if (AArrangement == TCurveFileArrangement::cfaPhase) {
    TCurveStepBlocks opening;
    opening.General = std::vector<std::int32_t>{0, 0, 1, 2, 0};
    AddStepBlocks(file.AddContainerBlock(nextName(number++))->Blocks(), opening);
  }
  for (const TCurveStepBlocks& step : AContents.Steps)
    AddStepBlocks(file.AddContainerBlock(nextName(number++))->Blocks(), step);
  file.SaveAsBinary(AFileName, false);
}

// The result store of a curve data in memory, points told apart by kind and number.
class TFakeCurvesData : public TCurvesData_Abstract {
public:
  using TKey = std::tuple<bool, std::int32_t, std::int32_t, TContourType, std::int32_t>;

  static TKey KeyOf(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AType, std::int32_t AComponent) {
    const bool assigned = APoint.Point().IsAssigned();
    return {APoint.IsNode(), assigned ? APoint.ID() : 0, AStepNr, AType, AComponent};
  }
  void SetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AType, std::int32_t AComponent,
                     double AValue) override {
    Values[KeyOf(APoint, AStepNr, AType, AComponent)] = AValue;
  }
  double GetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AType,
                       std::int32_t AComponent) const override {
    const auto found = Values.find(KeyOf(APoint, AStepNr, AType, AComponent));
    return found == Values.end() ? std::nan("") : found->second;
  }
  // Some step holds a value that is a number.
  bool GetResultDataPresent(const TNodeStressPoint& APoint, TContourType AType,
                            std::int32_t AComponent) const override {
    const TKey first = KeyOf(APoint, 0, AType, AComponent);
    for (const auto& [key, value] : Values)
      if (std::get<0>(key) == std::get<0>(first) && std::get<1>(key) == std::get<1>(first) &&
          std::get<3>(key) == AType && std::get<4>(key) == AComponent && !std::isnan(value))
        return true;
    return false;
  }
  // The value stored for a node (or a stress point) of that number; NaN when none.
  double Node(std::int32_t ANumber, std::int32_t AStep, TContourType AType) const {
    return at(true, ANumber, AStep, AType);
  }
  double StressPoint(std::int32_t ANumber, std::int32_t AStep, TContourType AType) const {
    return at(false, ANumber, AStep, AType);
  }

  std::map<TKey, double> Values;

private:
  double at(bool ANode, std::int32_t ANumber, std::int32_t AStep, TContourType AType) const {
    const auto found = Values.find({ANode, ANumber, AStep, AType, 0});
    return found == Values.end() ? std::nan("") : found->second;
  }
};

// A curve data over a model: steps grow zeroed, points are added by the test.
class TFakeDataForCurves : public TDataForCurves {
public:
  explicit TFakeDataForCurves(TDataModel& AModel, std::unique_ptr<TCurvesData_Abstract> AStore = nullptr)
      : FModel(AModel), FStore(AStore ? std::move(AStore) : std::make_unique<TFakeCurvesData>()) {}

  std::int32_t GetNumSteps() const override { return static_cast<std::int32_t>(Steps.size()); }
  void SetNumSteps(std::int32_t ACount) override { Steps.resize(static_cast<std::size_t>(ACount)); }
  std::span<TStepData> GetSteps() override { return Steps; }
  TCurvesData_Abstract& GetCurvesData() override { return *FStore; }
  TDataModel& DataModel() const override { return FModel; }
  std::int32_t CurvePointCount() const override { return static_cast<std::int32_t>(Points.size()); }
  const TNodeStressPoint& CurvePoint(std::int32_t AIndex) const override {
    return *Points[static_cast<std::size_t>(AIndex)];
  }

  // Records what was asked: the points made available, the curves generated.
  void EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t, TContourType AContourType) override {
    Ensured.emplace_back(APoint.Point().IsAssigned() ? APoint.ID() : 0, AContourType);
  }
  void Generate(TGraph& AGraph, TCurve& ACurve) override { Generated.emplace_back(&AGraph, &ACurve); }

  TFakeCurvesData& Store() { return dynamic_cast<TFakeCurvesData&>(*FStore); }
  void AddNode(std::int32_t ANumber) {
    Points.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(FModel.Nodes()[ANumber - 1])));
  }
  void AddStressPoint(std::int32_t ANumber) {
    Points.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(FModel.StressPoints().Get(ANumber))));
  }

  std::vector<TStepData> Steps;
  std::vector<std::unique_ptr<TNodeStressPoint>> Points;
  std::vector<std::pair<std::int32_t, TContourType>> Ensured;
  std::vector<std::pair<TGraph*, TCurve*>> Generated;

private:
  TDataModel& FModel;
  std::unique_ptr<TCurvesData_Abstract> FStore;
};

}  // namespace qvx::test
