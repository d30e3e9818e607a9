// Sample evaluators: turn one secondary cross section of a structural-forces
// segment (the cut across the structure at one sample point) into one number,
// the force or moment of the evaluator's contour type. They have the stresses
// the force needs computed at every cut point, then integrate them along the
// cut line or over the cut plane (in the project's presentation units).
//
// One evaluator per segment: TSampleEvaluatorCenterLine2D for 2D models (a
// plate or wall per unit of thickness), TSampleEvaluatorCenterLine3D for beams
// (piles) and TSampleEvaluatorCenterLine3DCrossSection for plates (walls) in 3D
// per unit width (see SampleEvaluatorCenterLine2D.h and
// SampleEvaluatorCenterLine3D.h).
//
// Threads: Evaluate runs on several workers at once on one evaluator, each for
// its own secondary cross section; it writes nothing of the evaluator (every
// call makes its own value sampler). The contour type must not change while a
// segment computes.
#pragma once

#include <string>
#include <vector>

#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/MshGeometry.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"

namespace qvx {

class TCrossSectionSoilElemPoint;
class TVisualizationProject_Abstract;

// The sample point followed by the segment's local axes: origin O, axes A1, A2, A3. Magnitude, when set, gets
// the integral of the integrand's magnitude added (see TBaseCrossSection's integrals).
struct TSampleFrame {
  TQvxPointRec Origin;
  TLocalAxes Axes;
  double* Magnitude = nullptr;
};

class TSampleEvaluator : public TObject {
public:
  explicit TSampleEvaluator(bool AUseSmoothing);
  ~TSampleEvaluator() override;
  TSampleEvaluator(const TSampleEvaluator&) = delete;
  TSampleEvaluator& operator=(const TSampleEvaluator&) = delete;
  std::string ClassName() const override { return "TSampleEvaluator"; }

  bool UseSmoothing() const { return FUseSmoothing; }
  TContourType ContourType() const { return FContourType; }
  // Exception "Contour type provided is not supported %d" (the ordinal) for a
  // contour type the evaluator does not give; the old one stays.
  void SetContourType(TContourType AContourType);

  // The value of the sample point APoint: PrepareCrossSection, then ComputeValue. AMagnitude, when given, gets the
  // integral of the integrand's magnitude: the scale the value's rounding is measured against.
  double Evaluate(const TCrossSectionSoilElemPoint& APoint, const TLocalAxes& ALocalAxes,
                  TBaseCrossSection& ASecondaryCrossSection, double* AMagnitude = nullptr);

  virtual void PrepareCrossSection(const TCrossSectionSoilElemPoint& APoint,
                                   TBaseCrossSection& ASecondaryCrossSection) = 0;
  virtual double ComputeValue(const TCrossSectionSoilElemPoint& APoint, const TLocalAxes& ALocalAxes,
                              const TBaseCrossSection& ASecondaryCrossSection, double* AMagnitude) = 0;
  virtual bool IsSupportedContourType(TContourType AContourType) const = 0;

protected:
  TContourType FContourType = static_cast<TContourType>(0);

private:
  bool FUseSmoothing = false;
};

// The evaluators of centre-line segments: they have the contour types they need
// loaded by the project and computed at the cut points of the secondary cross
// section (once per cross section, until its evaluation is invalidated), then
// integrate in the sample point's frame.
class TSampleEvaluatorCenterLine : public TSampleEvaluator {
public:
  // AProject (not owned) loads the result data; null loads nothing.
  TSampleEvaluatorCenterLine(TVisualizationProject_Abstract* AProject, bool AUseSmoothing);
  std::string ClassName() const override { return "TSampleEvaluatorCenterLine"; }

  void PrepareCrossSection(const TCrossSectionSoilElemPoint& APoint,
                           TBaseCrossSection& ASecondaryCrossSection) override;
  double ComputeValue(const TCrossSectionSoilElemPoint& APoint, const TLocalAxes& ALocalAxes,
                      const TBaseCrossSection& ASecondaryCrossSection, double* AMagnitude) override;

  // The contour types computed at the cut points, in value-index order.
  virtual std::vector<TContourType> GetRequiredContourTypes() const = 0;
  virtual double IntegrateCrossSection(const TBaseCrossSection& ACrossSection, const TSampleFrame& AFrame) const = 0;

  TVisualizationProject_Abstract* Project() const { return FProject; }

protected:
  // The integrals of value AValueIndex of the cut points.
  static double IntegrateLineForce(const TBaseCrossSection& ACrossSection, int AValueIndex,
                                   double* AMagnitude = nullptr);
  static double IntegrateLineMoment(const TBaseCrossSection& ACrossSection, const TQvxPointRec& AAnchor,
                                    int AValueIndex, double* AMagnitude = nullptr);
  static double IntegratePlaneForce(const TBaseCrossSection& ACrossSection, int AValueIndex,
                                    double* AMagnitude = nullptr);
  static double IntegratePlaneMoment(const TBaseCrossSection& ACrossSection, const TQvxPointRec& AAnchor,
                                     const TQvxPointRec& AArmDirection, int AValueIndex, double* AMagnitude = nullptr);

private:
  TVisualizationProject_Abstract* FProject = nullptr;
};

}  // namespace qvx
