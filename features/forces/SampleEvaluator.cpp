/*
 * Runs the part of a force evaluation that is common to all centre-line evaluators. Evaluate first
 * has the stresses computed at the cut points, then integrates them in a frame made of the sample
 * point and the local axes. Derived classes name the stresses they need and choose an integral;
 * the value index they pass is the position of a stress in that list, and the static helpers turn
 * it into a sampler.
 */
#include "features/forces/SampleEvaluator.h"

#include "core/MulticastEvent.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace sample_evaluator {

// A sampler answering value AValueIndex of a cut point; each call of an
// integral makes its own, so concurrent evaluations share nothing.
TFunctionSampler ValueSampler(int AValueIndex) {
  // Captures the index by value, because the returned sampler outlives this call's parameter.
  return [AValueIndex](const TCrossSectionSoilElemPoint& APoint) { return APoint.GetValue(AValueIndex); };
}

}  // namespace sample_evaluator

TSampleEvaluator::TSampleEvaluator(bool AUseSmoothing) : FUseSmoothing(AUseSmoothing) {
  // Pairs with Unregister in the destructor, so the event manager is not left with a pointer to a
  // destroyed evaluator.
  TMulticastEventManager::Register(this);
}

TSampleEvaluator::~TSampleEvaluator() { TMulticastEventManager::Unregister(this); }

void TSampleEvaluator::SetContourType(TContourType AContourType) {
  // Checked before the assignment, so a rejected type leaves the current one in place.
  if (!IsSupportedContourType(AContourType))
    throw Exception(Format("Contour type provided is not supported %d", {static_cast<int>(AContourType)}));
  FContourType = AContourType;
}

double TSampleEvaluator::Evaluate(const TCrossSectionSoilElemPoint& APoint, const TLocalAxes& ALocalAxes,
                                  TBaseCrossSection& ASecondaryCrossSection, double* AMagnitude) {
  // Must come first: ComputeValue takes the cross section as const and only reads values already
  // calculated there.
  PrepareCrossSection(APoint, ASecondaryCrossSection);
  return ComputeValue(APoint, ALocalAxes, ASecondaryCrossSection, AMagnitude);
}

TSampleEvaluatorCenterLine::TSampleEvaluatorCenterLine(TVisualizationProject_Abstract* AProject, bool AUseSmoothing)
    : TSampleEvaluator(AUseSmoothing), FProject(AProject) {}

void TSampleEvaluatorCenterLine::PrepareCrossSection(const TCrossSectionSoilElemPoint& /*APoint*/,
                                                     TBaseCrossSection& ASecondaryCrossSection) {
  // One list serves both the loading and the calculation, which keeps the value indices in step
  // with GetRequiredContourTypes.
  const std::vector<TContourType> types = GetRequiredContourTypes();
  // Result data is requested before the cut points are calculated from it; without a project this
  // step is skipped and the calculation still runs.
  if (FProject) FProject->PrepareResultData(std::span<const TContourType>(types.data(), types.size()));
  // No state parameter: the stresses do not depend on one.
  ASecondaryCrossSection.CalculateValuesForCrossSectionSoilElemList(types, UseSmoothing(), -1);
}

double TSampleEvaluatorCenterLine::ComputeValue(const TCrossSectionSoilElemPoint& APoint, const TLocalAxes& ALocalAxes,
                                                const TBaseCrossSection& ASecondaryCrossSection, double* AMagnitude) {
  // The sample point becomes the origin, so moments are taken about it. A null AMagnitude is
  // passed on as null.
  return IntegrateCrossSection(ASecondaryCrossSection, TSampleFrame{APoint.Coord(), ALocalAxes, AMagnitude});
}

double TSampleEvaluatorCenterLine::IntegrateLineForce(const TBaseCrossSection& ACrossSection, int AValueIndex,
                                                      double* AMagnitude) {
  return ACrossSection.IntegrateLineValuesForce(sample_evaluator::ValueSampler(AValueIndex), AMagnitude);
}

// AAnchor is the point the moment is taken about; a line integral needs no arm direction, unlike
// IntegratePlaneMoment.
double TSampleEvaluatorCenterLine::IntegrateLineMoment(const TBaseCrossSection& ACrossSection,
                                                       const TQvxPointRec& AAnchor, int AValueIndex,
                                                       double* AMagnitude) {
  return ACrossSection.IntegrateLineValuesMoment(AAnchor, sample_evaluator::ValueSampler(AValueIndex), AMagnitude);
}

double TSampleEvaluatorCenterLine::IntegratePlaneForce(const TBaseCrossSection& ACrossSection, int AValueIndex,
                                                       double* AMagnitude) {
  return ACrossSection.IntegratePlaneValuesForce(sample_evaluator::ValueSampler(AValueIndex), AMagnitude);
}

// AArmDirection selects the axis along which the lever from AAnchor is measured, so one stress can
// give two different moments.
double TSampleEvaluatorCenterLine::IntegratePlaneMoment(const TBaseCrossSection& ACrossSection,
                                                        const TQvxPointRec& AAnchor, const TQvxPointRec& AArmDirection,
                                                        int AValueIndex, double* AMagnitude) {
  return ACrossSection.IntegratePlaneValuesMoment(AAnchor, AArmDirection, sample_evaluator::ValueSampler(AValueIndex),
                                                  AMagnitude);
}

}  // namespace qvx
