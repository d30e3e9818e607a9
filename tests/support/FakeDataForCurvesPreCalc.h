// The curve data of points before the calculation, in place of the curves'
// own: steps grow zeroed and keep what a loader stores. ScopedDataForCurvesPreCalc
// registers its factory for a scope and keeps every curve data it made alive
// until then, so that a test can look at them afterwards.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "project/manager/DataForCurvesPreCalc.h"
#include "tests/support/CurveStepFiles.h"

namespace qvx::test {

class TFakeDataForCurvesPreCalc : public TDataForCurvesPreCalc {
public:
  explicit TFakeDataForCurvesPreCalc(TDataModel& AModel) : FModel(AModel) {}

  std::int32_t GetNumSteps() const override { return static_cast<std::int32_t>(StepRecords.size()); }
  void SetNumSteps(std::int32_t ACount) override { StepRecords.resize(static_cast<std::size_t>(ACount)); }
  std::span<TStepData> GetSteps() override { return StepRecords; }
  TCurvesData_Abstract& GetCurvesData() override { return FStore; }
  TDataModel& DataModel() const override { return FModel; }
  std::int32_t CurvePointCount() const override { return 0; }
  const TNodeStressPoint& CurvePoint(std::int32_t) const override { throw Exception("No curve points"); }
  // Counts the curves it was asked to generate.
  void Generate(TGraph&, TCurve&) override { ++GeneratedCount; }

  std::vector<TStepData> StepRecords;
  std::int32_t GeneratedCount = 0;

private:
  TDataModel& FModel;
  TFakeCurvesData FStore;
};

class ScopedDataForCurvesPreCalc {
public:
  ScopedDataForCurvesPreCalc() {
    FSaved = SetDataForCurvesPreCalcFactory([this](TProjectManager&, TDataModel& AModel, TOnCurvePointAdded) {
      auto data = std::make_unique<TFakeDataForCurvesPreCalc>(AModel);
      Made.push_back(data.get());
      return std::unique_ptr<TDataForCurvesPreCalc>(std::move(data));
    });
  }
  ~ScopedDataForCurvesPreCalc() { SetDataForCurvesPreCalcFactory(std::move(FSaved)); }
  ScopedDataForCurvesPreCalc(const ScopedDataForCurvesPreCalc&) = delete;
  ScopedDataForCurvesPreCalc& operator=(const ScopedDataForCurvesPreCalc&) = delete;

  // Not owned: the caller of the factory frees them.
  std::vector<TFakeDataForCurvesPreCalc*> Made;

private:
  TDataForCurvesPreCalcFactory FSaved;
};

}  // namespace qvx::test
