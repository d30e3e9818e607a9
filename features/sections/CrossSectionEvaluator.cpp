/*
 * Computes result values at points where a cut crosses one soil element.
 * CalculateCrossSectionPointValue takes the values at the element's nodes, weights them with the
 * point's shape values and bounds the sum. NodeValuesOf supplies the node values: quantities that
 * depend on directions are projected here from stress and strain tensors, the others are read from
 * the data model. Node values, stresses and pore pressures are kept after their first use and
 * nothing here clears them, so they stand for the state the data model had then. NaN marks a value
 * that does not exist and passes through the sums.
 */
#include "features/sections/CrossSectionEvaluator.h"

#include <cmath>
#include <tuple>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace cross_section_evaluator {

using enum TContourType;

// These quantities depend on the direction of the cut, so the evaluator has to derive them from
// tensors instead of reading a node value from the data model.
bool IsCutPlaneContourType(TContourType AContourType) {
  switch (AContourType) {
    case ctPhaseNormalStrain:
    case ctPhaseVerticalShearStrain:
    case ctPhaseHorizontalShearStrain:
    case ctIncrementalNormalStrain:
    case ctIncrementalVerticalShearStrain:
    case ctIncrementalHorizontalShearStrain:
    case ctTotalNormalStrain:
    case ctTotalVerticalShearStrain:
    case ctTotalHorizontalShearStrain:
    case ctVerticalShearStress:
    case ctHorizontalShearStress:
    case ctEffNormalStress:
    case ctTotNormalStress:
    case ctTotShearStress:
    case ctTotalShearStrain:
    case ctPhaseShearStrain:
    case ctIncrementalShearStrain:
    // Listed so that it is not asked of the data model; CalculateNodeValues has no case for it and
    // leaves it 0.
    case ctPlasticPoint: return true;
    default: return false;
  }
}

// These types are answered with 0 before the result filter is asked, so they give 0 even in an
// element whose results are hidden.
bool IsAlwaysZero(TContourType AContourType) {
  switch (AContourType) {
    case ctCUx:
    case ctCUy:
    case ctCUz:
    case ctCUtot:
    case ctUndefined:
    case ctNone: return true;
    default: return false;
  }
}

}  // namespace cross_section_evaluator

namespace cse = cross_section_evaluator;

// The product V·S·W of the symmetric tensor: the stress vector on the plane with unit normal W,
// measured along unit vector V. With V = W = (0.6, 0.8, 0), Sxx = 100, Syy = 50 and the rest 0 it
// gives 0.36 * 100 + 0.64 * 50 = 68. Swapping V and W changes nothing.
double StressBetween(const TQvxPointRec& V, const TStressRec& S, const TQvxPointRec& W) {
  return V.X * W.X * S.Sxx + V.Y * W.Y * S.Syy + V.Z * W.Z * S.Szz + (V.X * W.Y + V.Y * W.X) * S.Sxy +
         (V.Y * W.Z + V.Z * W.Y) * S.Syz + (V.Z * W.X + V.X * W.Z) * S.Szx;
}

// The G components are engineering shears, twice the tensor's, hence the factors 0.5. For V along
// x and W along y the result is Gxy / 2; callers that want an engineering shear double it.
double StrainBetween(const TQvxPointRec& V, const TStrainRec& E, const TQvxPointRec& W) {
  return V.X * W.X * E.Exx + V.Y * W.Y * E.Eyy + V.Z * W.Z * E.Ezz + 0.5 * (V.X * W.Y + V.Y * W.X) * E.Gxy +
         0.5 * (V.Y * W.Z + V.Z * W.Y) * E.Gyz + 0.5 * (V.Z * W.X + V.X * W.Z) * E.Gzx;
}

// Builds right-handed axes with the normal last and the given direction, projected into the plane,
// as axis 1. ANormal must have unit length, or the projection leaves a part along the normal.
TLocalAxes CutAxesAlong(const TQvxPointRec& ANormal, const TQvxPointRec& AAlong) {
  const TQvxPointRec inPlane = AAlong - TQvxPointRec::Dot(AAlong, ANormal) * ANormal;
  const double length = inPlane.Length();
  // A direction exactly along the normal has no projection; the zero vector is kept to avoid
  // dividing by 0, and axis 0 then becomes zero too.
  const TQvxPointRec d2 = length > 0.0 ? (1.0 / length) * inPlane : inPlane;
  return TLocalAxes{{TQvxPointRec::Cross(d2, ANormal), d2, ANormal}};
}

// Axis 1 is horizontal and axis 0 points up the plane, whichever way the normal faces. For the
// normal (1, 0, 0) axis 1 is (0, -1, 0) and axis 0 is (0, 0, 1).
TLocalAxes CutAxesOfNormal(const TQvxPointRec& ANormal) {
  const TQvxPointRec horizontal = TQvxPointRec::Cross(ANormal, TQvxPointRec::UnitZ());
  // A normal within 1e-10 of the vertical: a horizontal plane, whose directions are the model's x and y.
  if (!(horizontal.Length() > 1e-10)) {
    // The cross product with z vanishes here, so x takes its place. The normal (0, 0, 1) gives y
    // as axis 1 and x as axis 0; the normal (0, 0, -1) gives -y and again x.
    const TQvxPointRec d2 = TQvxPointRec::Cross(ANormal, TQvxPointRec::UnitX());
    return TLocalAxes{{TQvxPointRec::Cross(d2, ANormal), d2, ANormal}};
  }
  // This direction already lies in the plane, so the call only brings it to unit length and
  // completes the axes.
  return CutAxesAlong(ANormal, horizontal);
}

// --- the base evaluator ---------------------------------------------------------------------

TCrossSectionEvaluator::TCrossSectionEvaluator(TDataModel* ADataModel, const TResultFilter* AResultFilter,
                                               TSoilElem* ASoilElem, const TQvxPointRec& ANormal, bool AUseSmoothing)
    : FDataModel(ADataModel),
      FResultFilter(AResultFilter),
      FSoilElem(ASoilElem),
      FNormal(ANormal),
      FCutAxes(CutAxesOfNormal(ANormal)),
      FUseSmoothing(AUseSmoothing) {}

// For callers that choose the directions in the plane themselves. The third axis is taken as the
// normal, so it has to be the cut's unit normal.
TCrossSectionEvaluator::TCrossSectionEvaluator(TDataModel* ADataModel, const TResultFilter* AResultFilter,
                                               TSoilElem* ASoilElem, const TLocalAxes& ALocalAxes, bool AUseSmoothing)
    : FDataModel(ADataModel),
      FResultFilter(AResultFilter),
      FSoilElem(ASoilElem),
      FNormal(ALocalAxes[2]),
      FCutAxes(ALocalAxes),
      FUseSmoothing(AUseSmoothing) {}

// The shape values must be those of the point in this element, in the element's node order. Node
// values 10 and 20 with shape values 0.25 and 0.75 give 17.5. One NaN node makes the whole point
// NaN, even where its shape value is 0.
double TCrossSectionEvaluator::CalculateCrossSectionPointValue(TContourType AContourType,
                                                               const TShapeArray& AShapeValues,
                                                               std::int32_t AStateParameterIndex) {
  if (cse::IsAlwaysZero(AContourType)) return 0.0;
  // A result the element's material or a rigid body hides is not shown there: the model view leaves the element
  // uncoloured, and the cut's points have no value (not 0) for its tables, pictures, curves and integrals.
  if (FResultFilter && FResultFilter->IsResultFiltered(AContourType, *FSoilElem)) return NAN;
  const TCrossSectionNodeValues& values = NodeValuesOf(AContourType, AStateParameterIndex);
  double value = 0.0;
  const int count = NodeCount();
  for (int k = 0; k < count; ++k)
    value += AShapeValues[static_cast<std::size_t>(k)] * values[static_cast<std::size_t>(k)];
  // A value the step does not hold stays NaN: a bound would make it a number.
  if (std::isnan(value)) return value;
  // Interpolation can leave the range the nodes keep, because shape values of higher-order
  // elements can be negative. Node values 8, 0 and 0 with shape values -0.125, 0.375 and 0.75 give
  // -1, which a fixed minimum of 0 brings back to 0.
  double bound = 0.0;
  if (GetContourTypeFixedMinimum(AContourType, bound) && !(value > bound)) value = bound;
  if (GetContourTypeFixedMaximum(AContourType, bound) && !(bound > value)) value = bound;
  return value;
}

// Node values are worked out once per contour type and state parameter index, then reused for
// further points of the element. The reference points into FNodeValues, which grows with each new
// pair; the caller above is done with it before it asks again.
const TCrossSectionNodeValues& TCrossSectionEvaluator::NodeValuesOf(TContourType AContourType,
                                                                    std::int32_t AStateParameterIndex) {
  for (const TCachedNodeValues& cached : FNodeValues)
    if (cached.ContourType == AContourType && cached.StateParameterIndex == AStateParameterIndex) return cached.Values;
  TCachedNodeValues entry{AContourType, AStateParameterIndex, {}};
  // The choice goes through the evaluator's own list, so a derived evaluator can project other
  // types than the base class does.
  if (IsEvaluatorContourType(AContourType)) {
    entry.Values = CalculateNodeValues(AContourType);
  } else {
    const int count = NodeCount();
    for (int k = 0; k < count; ++k) {
      bool undefined = false;
      const double value = FDataModel->GetSoilNodeContourTypeData(AContourType, FSoilElem, NodeOf(k), nullptr,
                                                                  AStateParameterIndex, 0.0, FUseSmoothing, &undefined);
      // A node value the step does not hold is NaN, never 0: the cut's points there have none either.
      entry.Values[static_cast<std::size_t>(k)] = undefined ? NAN : value;
    }
  }
  // The entry is added only when complete: an exception while the nodes are read leaves no
  // half-filled values to be found later.
  FNodeValues.push_back(entry);
  return FNodeValues.back().Values;
}

// Has to agree with CalculateNodeValues: a type accepted here without a case there comes out as 0,
// not as missing.
bool TCrossSectionEvaluator::IsEvaluatorContourType(TContourType AContourType) const {
  return cse::IsCutPlaneContourType(AContourType);
}

// Strain functions use the node to fetch their tensor, while stress functions use the index k into
// the stored node stresses. Places beyond the element's node count stay 0 and are not read by the
// sum.
TCrossSectionNodeValues TCrossSectionEvaluator::CalculateNodeValues(TContourType AContourType) {
  using enum TContourType;
  TCrossSectionNodeValues values{};
  const int count = NodeCount();
  for (int k = 0; k < count; ++k) {
    const TNode node = NodeOf(k);
    double& v = values[static_cast<std::size_t>(k)];
    switch (AContourType) {
      case ctPhaseNormalStrain: v = CalculatePhaseNormalStrain(node); break;
      case ctPhaseVerticalShearStrain: v = CalculatePhaseVerticalShearStrain(node, k); break;
      case ctPhaseHorizontalShearStrain: v = CalculatePhaseHorizontalShearStrain(node, k); break;
      case ctIncrementalNormalStrain: v = CalculateIncrementalNormalStrain(node); break;
      case ctIncrementalVerticalShearStrain: v = CalculateIncrementalVerticalShearStrain(node, k); break;
      case ctIncrementalHorizontalShearStrain: v = CalculateIncrementalHorizontalShearStrain(node, k); break;
      case ctTotalNormalStrain: v = CalculateTotalNormalStrain(node); break;
      case ctTotalVerticalShearStrain: v = CalculateTotalVerticalShearStrain(node, k); break;
      case ctTotalHorizontalShearStrain: v = CalculateTotalHorizontalShearStrain(node, k); break;
      case ctVerticalShearStress: v = CalculateVerticalShearStress(node, k); break;
      case ctHorizontalShearStress: v = CalculateHorizontalShearStress(node, k); break;
      case ctEffNormalStress: v = CalculateEffectiveNormalStress(node, k); break;
      case ctTotNormalStress: v = CalculateTotalNormalStress(node, k); break;
      case ctTotShearStress: v = CalculateTotalShearStress(node, k); break;
      case ctTotalShearStrain: v = CalculateTotalShearStrain(node, k); break;
      case ctPhaseShearStrain: v = CalculatePhaseShearStrain(node, k); break;
      case ctIncrementalShearStrain: v = CalculateIncrementalShearStrain(node, k); break;
      default: break;  // ctPlasticPoint and the rest stay 0
    }
  }
  return values;
}

// Takes the stress vector on the cut and measures it along AAxis, which should be a unit vector in
// the plane for the result to be a shear stress.
double TCrossSectionEvaluator::CalculateStressAlong(const TQvxPointRec& AAxis, int ANodeIndex) {
  return StressBetween(AAxis, GetNodeStress(ANodeIndex), FNormal);
}

double TCrossSectionEvaluator::CalculateVerticalShearStress(const TNode&, int ANodeIndex) {
  return CalculateStressAlong(FCutAxes[0], ANodeIndex);
}

double TCrossSectionEvaluator::CalculateHorizontalShearStress(const TNode&, int ANodeIndex) {
  return CalculateStressAlong(FCutAxes[1], ANodeIndex);
}

double TCrossSectionEvaluator::CalculateEffectiveNormalStress(const TNode&, int ANodeIndex) {
  return GetNodeStress(ANodeIndex).CalculateEffectiveNormalStress(FNormal);
}

// The shear on the cut of a plane model has a formula of its own; a cut of a 3D model has none (its shears are those
// in the directions 1 and 2): not held.
double TCrossSectionEvaluator::CalculateTotalShearStress(const TNode&, int) { return NAN; }

// The horizontal and vertical shear strains follow one pattern: fetch the node's total,
// incremental or phase tensor, then project it on cut axis 1 or 0, the same axes the shear
// stresses use.
double TCrossSectionEvaluator::CalculateTotalHorizontalShearStrain(const TNode& ANode, int) {
  return HorizontalShearStrain(GetNodeTotalStrain(ANode));
}
double TCrossSectionEvaluator::CalculateTotalVerticalShearStrain(const TNode& ANode, int) {
  return VerticalShearStrain(GetNodeTotalStrain(ANode));
}
double TCrossSectionEvaluator::CalculateIncrementalHorizontalShearStrain(const TNode& ANode, int) {
  return HorizontalShearStrain(GetNodeIncrementalStrain(ANode));
}
double TCrossSectionEvaluator::CalculateIncrementalVerticalShearStrain(const TNode& ANode, int) {
  return VerticalShearStrain(GetNodeIncrementalStrain(ANode));
}
double TCrossSectionEvaluator::CalculatePhaseHorizontalShearStrain(const TNode& ANode, int) {
  return HorizontalShearStrain(GetNodePhaseStrain(ANode));
}
double TCrossSectionEvaluator::CalculatePhaseVerticalShearStrain(const TNode& ANode, int) {
  return VerticalShearStrain(GetNodePhaseStrain(ANode));
}
// As with the shear stress, a single in-plane shear strain exists only for plane models, whose
// evaluator replaces these three; elsewhere NaN leaves the point without a value.
double TCrossSectionEvaluator::CalculateTotalShearStrain(const TNode&, int) { return NAN; }
double TCrossSectionEvaluator::CalculateIncrementalShearStrain(const TNode&, int) { return NAN; }
double TCrossSectionEvaluator::CalculatePhaseShearStrain(const TNode&, int) { return NAN; }

void TCrossSectionEvaluator::FillStresses() {
  const int count = NodeCount();
  FStress.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const TNode node = NodeOf(k);
    bool undefined = false;
    const TStressRec stress = FDataModel->GetSoilNodeContourTypeStressTensor(
        TContourType::ctSig, FSoilElem, node, nullptr, 0, 0.0, FUseSmoothing, &undefined);
    // All six components become NaN so that every projection is NaN too, whatever the direction: 0
    // * NaN is still NaN.
    FStress[static_cast<std::size_t>(k)] = undefined ? TStressRec{NAN, NAN, NAN, NAN, NAN, NAN} : stress;
  }
}

// The first request reads the tensors of all nodes, and the shear and normal stresses then share
// them. An empty FStress is the sign that nothing has been read yet.
const TStressRec& TCrossSectionEvaluator::GetNodeStress(int ANodeIndex) {
  if (FStress.empty()) FillStresses();
  CheckIndex(ANodeIndex, FStress.size());
  return FStress[static_cast<std::size_t>(ANodeIndex)];
}

// Read for all nodes at the first request, like the stresses. A missing pressure counts as 0 here,
// whereas a missing stress stays NaN, so a total stress is missing only when its effective part
// is.
double TCrossSectionEvaluator::GetNodeActivePorePressure(int ANodeIndex) {
  if (FPActive.empty()) {
    const int count = NodeCount();
    FPActive.assign(static_cast<std::size_t>(count), 0.0);
    for (int k = 0; k < count; ++k) {
      bool undefined = false;
      const double p = FDataModel->GetSoilNodeContourTypeData(TContourType::ctPActive, FSoilElem, NodeOf(k), nullptr, 0,
                                                              0.0, FUseSmoothing, &undefined);
      // A step without water pressures is a dry one: its total stresses are the effective ones, which the
      // forces of volume piles and walls integrate (whether total stresses are offered is the result data's say).
      FPActive[static_cast<std::size_t>(k)] = undefined ? 0.0 : p;
    }
  }
  CheckIndex(ANodeIndex, FPActive.size());
  return FPActive[static_cast<std::size_t>(ANodeIndex)];
}

// Strain tensors are not stored: each call goes to the data model. NodeValuesOf keeps the
// projected results, so points that share a quantity do not repeat the call.
TStrainRec TCrossSectionEvaluator::GetNodeTotalStrain(const TNode& ANode) const {
  return FDataModel->GetSoilNodeContourTypeStrainTensor(TContourType::ctEps, FSoilElem, ANode, nullptr, 0, 0.0,
                                                        FUseSmoothing, nullptr);
}
TStrainRec TCrossSectionEvaluator::GetNodeIncrementalStrain(const TNode& ANode) const {
  return FDataModel->GetSoilNodeContourTypeStrainTensor(TContourType::ctdEps, FSoilElem, ANode, nullptr, 0, 0.0,
                                                        FUseSmoothing, nullptr);
}
TStrainRec TCrossSectionEvaluator::GetNodePhaseStrain(const TNode& ANode) const {
  return FDataModel->GetSoilNodeContourTypeStrainTensor(TContourType::ctPEps, FSoilElem, ANode, nullptr, 0, 0.0,
                                                        FUseSmoothing, nullptr);
}

// With the normal on both sides the shear terms count in full: a normal (0.6, 0.8, 0) gives 0.36 *
// Exx + 0.64 * Eyy + 0.48 * Gxy.
double TCrossSectionEvaluator::CalculateNormalStrain(const TStrainRec& E) const {
  return StrainBetween(FNormal, E, FNormal);
}

// The engineering shear strains on the cut, in the directions of its shear stresses.
double TCrossSectionEvaluator::HorizontalShearStrain(const TStrainRec& E) const {
  // Doubling turns the tensor shear into the engineering one. For the normal (1, 0, 0), where axis
  // 1 is (0, -1, 0), the result is -Gxy.
  return 2 * StrainBetween(FCutAxes[1], E, FNormal);
}

double TCrossSectionEvaluator::VerticalShearStrain(const TStrainRec& E) const {
  // For the same normal axis 0 is (0, 0, 1), and the result is Gzx.
  return 2 * StrainBetween(FCutAxes[0], E, FNormal);
}

// The shear strain in the direction of the plane model's shear stress t = (-ny, nx, 0).
double TCrossSectionEvaluator::ShearStrain2D(const TStrainRec& E) const {
  // The direction is the normal turned a quarter counter-clockwise in the xy plane: (1, 0, 0)
  // gives (0, 1, 0) and the result Gxy. It has unit length only if the normal has no z part.
  return 2 * StrainBetween(TQvxPointRec{-FNormal.Y, FNormal.X, 0}, E, FNormal);
}

int TCrossSectionEvaluator::NodeCount() const { return FSoilElem->NodeCount(); }

TNode TCrossSectionEvaluator::NodeOf(int ANodeIndex) const {
  // The limit is the capacity of the node value array, not the element's node count. The node
  // loops call this before they write place k, which guards the array's end.
  CheckIndex(ANodeIndex, std::tuple_size_v<TCrossSectionNodeValues>);
  return FSoilElem->NodeAt(ANodeIndex);
}

// --- 2D ----------------------------------------------------------------------------------------

double TCrossSectionEvaluator2D::CalculateTotalShearStress(const TNode&, int ANodeIndex) {
  // Uses the same turned normal as ShearStrain2D, so the shear stress and shear strain of a plane
  // model share one sign convention.
  return CalculateStressAlong(TQvxPointRec{-FNormal.Y, FNormal.X, 0}, ANodeIndex);
}
double TCrossSectionEvaluator2D::CalculateTotalShearStrain(const TNode& ANode, int) {
  return ShearStrain2D(GetNodeTotalStrain(ANode));
}
double TCrossSectionEvaluator2D::CalculateIncrementalShearStrain(const TNode& ANode, int) {
  return ShearStrain2D(GetNodeIncrementalStrain(ANode));
}
double TCrossSectionEvaluator2D::CalculatePhaseShearStrain(const TNode& ANode, int) {
  return ShearStrain2D(GetNodePhaseStrain(ANode));
}

// --- plane structures --------------------------------------------------------------------------

bool TCrossSectionEvaluator3DPlaneStructure::IsEvaluatorContourType(TContourType AContourType) const {
  using enum TContourType;
  // Just these five components are projected on the structure's axes. Other types, the cut-plane
  // ones of the base class included, are read from the data model as node values.
  return AContourType == ctSigxxT || AContourType == ctSigyyT || AContourType == ctSigxy || AContourType == ctSigyz ||
         AContourType == ctSigzx;
}

double TCrossSectionEvaluator3DPlaneStructure::CalculateStressComponent(const TQvxPointRec& AP, const TQvxPointRec& AQ,
                                                                        int ANodeIndex) {
  // Both directions are given, so the cut's normal plays no part: equal axes give a normal stress,
  // different ones a shear stress.
  return StressBetween(AP, GetNodeStress(ANodeIndex), AQ);
}

TCrossSectionNodeValues TCrossSectionEvaluator3DPlaneStructure::CalculateNodeValues(TContourType AContourType) {
  using enum TContourType;
  // NodeValuesOf asks the same question first and does not get here with another type; the check
  // stops direct calls, since the switch below would treat an unknown type as ctSigzx.
  if (!IsEvaluatorContourType(AContourType))
    throw Exception(Format("Fatal error: wrong contour type for TCrossSectionEvaluator3DPlaneStructure: %d",
                           {static_cast<int>(AContourType)}));
  TCrossSectionNodeValues values{};
  const TLocalAxes& a = FLocalAxes;
  const int count = NodeCount();
  for (int k = 0; k < count; ++k) {
    NodeOf(k);  // the range check of the node loop
    double& v = values[static_cast<std::size_t>(k)];
    switch (AContourType) {
      // Total stress is the effective stress plus the active pore pressure: -80 and -30 give -110.
      // Pressure acts equally in all directions and causes no shear, so the three shear components
      // go without it.
      case ctSigxxT: v = CalculateStressComponent(a[0], a[0], k) + GetNodeActivePorePressure(k); break;
      case ctSigyyT: v = CalculateStressComponent(a[1], a[1], k) + GetNodeActivePorePressure(k); break;
      case ctSigxy: v = CalculateStressComponent(a[0], a[1], k); break;
      case ctSigyz: v = CalculateStressComponent(a[1], a[2], k); break;
      default: v = CalculateStressComponent(a[2], a[0], k); break;  // ctSigzx
    }
  }
  return values;
}

}  // namespace qvx
