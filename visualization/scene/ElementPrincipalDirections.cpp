/*
 * Sorts the displayed contour type into a group, averages that group's components over the stress
 * points with equal weights, and sends up to three axis lines to the scene. PrincipalGroupOf picks
 * the component table, the table drives the averaging loop, and the stress or strain record turns
 * the averaged tensor into directions and values. The averaging comes before the principal solve,
 * so the lines show the principal values of the mean tensor, not the mean of the principal values.
 * Sampling ends before the first line is drawn, so an element rejected half way leaves nothing on
 * the scene.
 */
#include "visualization/scene/ElementPrincipalDirections.h"

#include <array>
#include <cmath>

#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StrainBuffer.h"
#include "model/datamodel/StressPoints.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {
namespace element_principal_directions {

using enum TContourType;

// The six tensor components of a group, in the order xx, yy, zz, xy, yz, zx.
using TComponents = std::array<TContourType, 6>;
constexpr TComponents kStrain = {ctEpsxx, ctEpsyy, ctEpszz, ctGamxy, ctGamyz, ctGamzx};
constexpr TComponents kIncrementalStrain = {ctdEpsxx, ctdEpsyy, ctdEpszz, ctdGamxy, ctdGamyz, ctdGamzx};
constexpr TComponents kPhaseStrain = {ctPEpsxx, ctPEpsyy, ctPEpszz, ctPGamxy, ctPGamyz, ctPGamzx};
// Serves total stresses too: a pore pressure adds the same amount to xx, yy and zz and nothing to
// the shear terms, so the principal axes stay the same and only the values shift.
constexpr TComponents kEffectiveStress = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx};

// Which principal value the contour type shows: 1, 2 or 3, or 0 for all three.
int PrincipalMember(TContourType AContourType) {
  switch (AContourType) {
    case ctEps1:
    case ctdEps1:
    case ctPEps1:
    case ctSigmaEffective1:
    case ctSigmaTotal1: return 1;
    case ctEps2:
    case ctdEps2:
    case ctPEps2:
    case ctSigmaEffective2:
    case ctSigmaTotal2: return 2;
    case ctEps3:
    case ctdEps3:
    case ctPEps3:
    case ctSigmaEffective3:
    case ctSigmaTotal3: return 3;
    // The combined types, such as ctTotPrincipalStrain, end here and get all three axes.
    default: return 0;
  }
}

}  // namespace element_principal_directions

namespace epd = element_principal_directions;

// Must be kept in step with PrincipalMember. A single-value type added only here would draw all
// three axes; one added only there would draw nothing, because pgNone returns first.
TPrincipalGroup PrincipalGroupOf(TContourType AContourType) {
  using enum TContourType;
  switch (AContourType) {
    case ctEps1:
    case ctEps2:
    case ctEps3:
    case ctTotPrincipalStrain: return TPrincipalGroup::pgStrain;
    case ctdEps1:
    case ctdEps2:
    case ctdEps3:
    case ctIncPrincipalStrain: return TPrincipalGroup::pgIncrementalStrain;
    case ctPEps1:
    case ctPEps2:
    case ctPEps3:
    case ctPhasePrincipalStrain: return TPrincipalGroup::pgPhaseStrain;
    case ctSigmaEffective1:
    case ctSigmaEffective2:
    case ctSigmaEffective3:
    case ctPrincipalEffectiveStress: return TPrincipalGroup::pgEffectiveStress;
    case ctSigmaTotal1:
    case ctSigmaTotal2:
    case ctSigmaTotal3:
    case ctPrincipalTotalStress: return TPrincipalGroup::pgTotalStress;
    case ctPExcess:
    case ctPActive:
    case ctPSteady:
    case ctPSteadyWithSuction:
    case ctPActivePhase:
    case ctPWater: return TPrincipalGroup::pgScalar;
    default: return TPrincipalGroup::pgNone;
  }
}

void DrawElementPrincipalDirections(TVisualizationBase& AScene, TSoilElem* ASoilElem) {
  const TContourType displayed = AScene.DisplayManager()->DisplayType().GetLeadingContourType();
  const TPrincipalGroup group = PrincipalGroupOf(displayed);
  // A null element counts as zero stress points, which also keeps the division for the weight away
  // from zero.
  const std::int32_t n = ASoilElem ? ASoilElem->NrStressPoints() : 0;
  if (group == TPrincipalGroup::pgNone || n <= 0) return;
  TDataModel& model = *AScene.DataModel();
  // Equal weights: with four points w is 0.25, so values 10, 20, 30 and 40 add up to 25.
  const double w = 1.0 / n;
  // The weighted value of one component at a stress point; false when it is missing.
  auto add = [&](TContourType AComponent, TStressPoint* APoint, double& ASum) {
    bool hidden = false;
    const double value = model.GetSoilStressPointContourTypeData(AComponent, ASoilElem, APoint, 0, 0, &hidden);
    if (hidden || !std::isfinite(value)) return false;
    ASum += w * value;
    return true;
  };
  // Stays null for pgScalar, and the loop then skips the tensor part.
  const epd::TComponents* components = nullptr;
  switch (group) {
    case TPrincipalGroup::pgStrain: components = &epd::kStrain; break;
    case TPrincipalGroup::pgIncrementalStrain: components = &epd::kIncrementalStrain; break;
    case TPrincipalGroup::pgPhaseStrain: components = &epd::kPhaseStrain; break;
    case TPrincipalGroup::pgEffectiveStress:
    case TPrincipalGroup::pgTotalStress: components = &epd::kEffectiveStress; break;
    default: break;
  }
  std::array<double, 6> tensor{};
  double scalar = 0;
  TQvxPointRec center;
  for (std::int32_t k = 0; k < n; ++k) {
    TStressPoint* point = ASoilElem->GetStressPoint(k);
    if (!point) return;
    center = center + w * AScene.GetSoilStressPointPosition(ASoilElem, *point);
    if (components)
      for (std::size_t c = 0; c < 6; ++c)
        if (!add((*components)[c], point, tensor[c])) return;
    // The pore pressure is averaged over the same points and with the same weights as the
    // effective components, so the two means can be added afterwards.
    if (group == TPrincipalGroup::pgTotalStress && !add(TContourType::ctPActive, point, scalar)) return;
    if (group == TPrincipalGroup::pgScalar && !add(displayed, point, scalar)) return;
  }
  if (group == TPrincipalGroup::pgScalar) {
    // A scalar has no direction of its own, so the same value is drawn along the three global
    // axes.
    AScene.DrawPrincipalDirection(center, {1, 0, 0}, scalar);
    AScene.DrawPrincipalDirection(center, {0, 1, 0}, scalar);
    AScene.DrawPrincipalDirection(center, {0, 0, 1}, scalar);
    return;
  }
  std::array<TQvxPointRec, 3> directions = {TQvxPointRec{1, 0, 0}, TQvxPointRec{0, 1, 0}, TQvxPointRec{0, 0, 1}};
  std::array<double, 3> values{};
  if (group == TPrincipalGroup::pgEffectiveStress || group == TPrincipalGroup::pgTotalStress) {
    // The field order has to match the component tables: xx, yy, zz, xy, yz, zx.
    const TStressRec stress{tensor[0], tensor[1], tensor[2], tensor[3], tensor[4], tensor[5]};
    stress.DeterminePrincipalDirections(directions[0], directions[1], directions[2]);
    // Values and directions come from separate calls and are paired by index when drawn. For total
    // stresses, effective values -100, -60, -40 with a mean pressure of -20 become -120, -80, -60.
    stress.DeterminePrincipalStresses(values[0], values[1], values[2]);
    // Total stresses: the effective ones plus the pore pressure.
    if (group == TPrincipalGroup::pgTotalStress)
      for (double& value : values) value += scalar;
  } else {
    const TStrainRec strain{tensor[0], tensor[1], tensor[2], tensor[3], tensor[4], tensor[5]};
    strain.DeterminePrincipalDirections(directions[0], directions[1], directions[2]);
    strain.DeterminePrincipalStrains(values[0], values[1], values[2]);
  }
  // For ctEps2 the member is 2, so only directions[1] with values[1] is drawn.
  const int member = epd::PrincipalMember(displayed);
  for (int i = 1; i <= 3; ++i)
    if (member == 0 || member == i)
      AScene.DrawPrincipalDirection(center, directions[static_cast<std::size_t>(i - 1)],
                                    values[static_cast<std::size_t>(i - 1)]);
}

}  // namespace qvx
