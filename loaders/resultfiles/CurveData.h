// What the reader of the calculation step files for curves (CXXLoader.h) needs
// of the curves and of the result data providers, the subsystems above it. The
// curves implement TDataForCurves and TCurvesData_Abstract; the result data providers
// register the factory of the derivation chain at start-up. Without a factory
// the loader stores the values it reads and derives nothing from them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCurve;
class TDataModel;
class TGraph;
class TNodeStressPoint;
class TResultData;
class TAtomicCXXDataProvider;

// Number of project-data items of a step (the kinds of a curve axis without contour type).
inline constexpr std::size_t StepProjectDataCount = 27;

// One step of the curve data.
struct TStepData {
  std::int32_t PrevStepNr = 0;
  std::int32_t GlobalStepNr = 0;
  // NaN: absent.
  std::array<double, StepProjectDataCount> ProjectData{};
  std::int32_t PhaseNumber = 0;
  bool IsResetDisplacementsToZero = false;
  bool Is3D = false;
  bool IsDynamic = false;
  bool ValidData = false;
  // Why the step's values could not be read (a damaged file or database), as the user is told it: "Could not read
  // step 5 of ...", then why; empty when they could. Its values are absent.
  std::string Problem;

  // A fresh record: zeros and every project-data item NaN.
  static TStepData Initialized() {
    TStepData step;
    step.ProjectData.fill(std::nan(""));
    return step;
  }
};

// The result store of the curve data: one value per (point, step number,
// contour type, state-parameter index; the index is 0 for every contour type but
// the state parameters). Points are told apart by what they refer to, not by
// the object that refers.
class TCurvesData_Abstract {
public:
  virtual ~TCurvesData_Abstract() = default;
  virtual void SetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                             std::int32_t AStateParameterIndex, double AValue) = 0;
  // NaN when absent.
  virtual double GetResultData(const TNodeStressPoint& APoint, std::int32_t AStepNr, TContourType AContourType,
                               std::int32_t AStateParameterIndex) const = 0;
  // Whether any meaningful value of the point for the quantity was stored.
  virtual bool GetResultDataPresent(const TNodeStressPoint& APoint, TContourType AContourType,
                                    std::int32_t AStateParameterIndex) const = 0;
};

// The curve data of a project: its steps, their result store and the points
// chosen for curves.
class TDataForCurves {
public:
  virtual ~TDataForCurves() = default;
  virtual std::int32_t GetNumSteps() const = 0;
  // Records beyond the former count are zeroed.
  virtual void SetNumSteps(std::int32_t ACount) = 0;
  virtual std::span<TStepData> GetSteps() = 0;
  virtual TCurvesData_Abstract& GetCurvesData() = 0;
  virtual TDataModel& DataModel() const = 0;
  virtual std::int32_t CurvePointCount() const = 0;
  virtual const TNodeStressPoint& CurvePoint(std::int32_t AIndex) const = 0;
  // Makes the values of the point for the quantity available in the result
  // store, loading them when needed; data that holds every value at once has
  // nothing to do.
  virtual void EnsureDataAvailable(const TNodeStressPoint& APoint, std::int32_t AStateParameter,
                                   TContourType AContourType) {}
  // Whether some step holds the project quantity (an ordinal of
  // TProjectDataType, 1 and above), loading it when needed; by default from
  // the steps held.
  virtual bool GetProjectDataPresent(std::uint8_t AProjectDataType);
  // Fills the curve of the chart with its values over the enabled phases and steps.
  virtual void Generate(TGraph& AGraph, TCurve& ACurve) = 0;
};

// A local chain of the result data providers over the result data: the atomic
// provider of the values just read first, then the derived water,
// displacement, point, flow, stress and strain providers; local caching on,
// the contour-type presence check off.
class IRootDataProviderForCurves {
public:
  virtual ~IRootDataProviderForCurves() = default;
  // The scalar of the contour type at the atomic provider's current point:
  // true only when a provider answered without error.
  virtual bool GetScalarData(TContourType AContourType, double& AValue) = 0;
};

using TRootDataProviderForCurvesFactory = std::function<std::unique_ptr<IRootDataProviderForCurves>(
    TResultData& AResultData, TAtomicCXXDataProvider& AAtomicProvider)>;

// Installs a factory (an empty one removes it) and answers the one before.
TRootDataProviderForCurvesFactory SetRootDataProviderForCurvesFactory(TRootDataProviderForCurvesFactory AFactory);
// The chain the installed factory builds; null without a factory.
std::unique_ptr<IRootDataProviderForCurves> CreateRootDataProviderForCurves(TResultData& AResultData,
                                                                            TAtomicCXXDataProvider& AAtomicProvider);

}  // namespace qvx
