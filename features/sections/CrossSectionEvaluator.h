// The value of a result quantity at a point of a cut polygon: the quantity's
// value at every node of the element, weighted by the element's shape functions
// at the point, then held within the quantity's fixed bounds. Most quantities
// come per node from the data model; those that depend on the orientation of
// the cut (normal and shear stresses and strains on the cut plane, stresses in
// the local axes of a structure) are formed per node from the node's stress or
// strain tensor.
//
// One evaluator serves one soil element for one pass over its polygon: the node
// values of each quantity are fetched once and kept, so a later step or phase
// needs a new evaluator. The base class serves every cut with the cut's own
// frame (d1, d2, n): the horizontal, vertical and line cuts and, through
// TCrossSectionEvaluatorGeneric, the free plane cuts; TCrossSectionEvaluator2D
// adds the shear of a plane model's cut, and
// TCrossSectionEvaluator3DPlaneStructure gives the stresses in the local axes of
// volume piles and walls.
//
// Every quantity on the cut is the node's tensor taken on the cut's own normal
// n and its two directions d1, d2 in the plane (shear strains Gxy, Gyz, Gzx are
// engineering strains, twice the tensor's components; ε the tensor):
//   effective normal stress     n·σ·n
//   shear stress in direction 1 d1·σ·n   (ctVerticalShearStress)
//   shear stress in direction 2 d2·σ·n   (ctHorizontalShearStress)
//   normal strain               n·ε·n
//   shear strain in direction 1 2 d1·ε·n (ctTotalVerticalShearStrain, ...)
//   shear strain in direction 2 2 d2·ε·n (ctTotalHorizontalShearStrain, ...)
//   2D: total shear stress t·σ·n and total shear strain 2 t·ε·n with
//       t = (-ny, nx, 0) (not held on the cuts of 3D models).
// A shear strain thus has the sign of the shear stress in its direction.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StrainBuffer.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"

namespace qvx {

class TDataModel;
class TResultFilter;
class TSoilElem;

// Values of every node of an element, entry k for node k.
using TCrossSectionNodeValues = std::array<double, 15>;

// The frame (d1, d2, n) of a cut with normal ANormal whose direction 2 runs
// along AAlong (its part in the plane): d2 that part over its length, d1 = d2 × n,
// so that d1 × d2 = n.
TLocalAxes CutAxesAlong(const TQvxPointRec& ANormal, const TQvxPointRec& AAlong);
// The frame of a cut with that normal whose direction 2 is horizontal, n × e_z
// (a vertical cut's or a plane model's line from its first point to its second,
// direction 1 then pointing up); for a horizontal plane the model's axes
// (d1 = e_x, d2 = n × e_x: e_y for the normal e_z).
TLocalAxes CutAxesOfNormal(const TQvxPointRec& ANormal);

class TCrossSectionEvaluator : public TObject {
public:
  // AResultFilter may be null (nothing hidden). The normal is used as given,
  // the directions in the plane those of CutAxesOfNormal.
  TCrossSectionEvaluator(TDataModel* ADataModel, const TResultFilter* AResultFilter, TSoilElem* ASoilElem,
                         const TQvxPointRec& ANormal, bool AUseSmoothing);
  // The cut's own frame: directions 1 and 2 in its plane and its normal (ALocalAxes[2]).
  TCrossSectionEvaluator(TDataModel* ADataModel, const TResultFilter* AResultFilter, TSoilElem* ASoilElem,
                         const TLocalAxes& ALocalAxes, bool AUseSmoothing);
  std::string ClassName() const override { return "TCrossSectionEvaluator"; }

  // Makes room for the node values of ACount quantities, so that evaluating
  // them allocates once.
  void ReserveContourTypes(int ACount) { FNodeValues.reserve(static_cast<std::size_t>(ACount)); }
  // The value at a point whose shape values (GetShapeArray of the element at
  // the point's local position) are AShapeValues. 0 for ctCUx .. ctCUtot,
  // ctUndefined and ctNone; NaN (not shown) for a quantity the result filter
  // hides on the element (the views leave such elements out), and NaN (not
  // held) where a node's value or stress is undefined or the evaluator has no
  // formula for the quantity (the shear of a plane model's cut on a cut of a
  // 3D model). A value not above the fixed
  // minimum becomes the minimum, then one not below the fixed maximum the
  // maximum; NaN stays NaN.
  // AStateParameterIndex goes to every data-model query.
  double CalculateCrossSectionPointValue(TContourType AContourType, const TShapeArray& AShapeValues,
                                         std::int32_t AStateParameterIndex);

  TSoilElem* SoilElem() const { return FSoilElem; }
  const TQvxPointRec& Normal() const { return FNormal; }
  // Directions 1 and 2 in the cut's plane and its normal.
  const TLocalAxes& CutAxes() const { return FCutAxes; }
  // Serves ASoilElem from now on, as a new evaluator of the same section would: what was fetched for the
  // element before is forgotten, its room kept (a section's polygons are evaluated one after another by one
  // evaluator without an allocation each).
  void Rebind(TSoilElem* ASoilElem) {
    FSoilElem = ASoilElem;
    FNodeValues.clear();
    FStress.clear();
    FPActive.clear();
  }

  // Whether the evaluator forms the quantity's node values itself.
  virtual bool IsEvaluatorContourType(TContourType AContourType) const;
  // The node values of such a quantity (entries beyond the element's nodes 0).
  virtual TCrossSectionNodeValues CalculateNodeValues(TContourType AContourType);

  // The node quantities by node and node index (position in the element).
  virtual double CalculateVerticalShearStress(const TNode& ANode, int ANodeIndex);
  virtual double CalculateHorizontalShearStress(const TNode& ANode, int ANodeIndex);
  virtual double CalculateEffectiveNormalStress(const TNode& ANode, int ANodeIndex);
  virtual double CalculateTotalShearStress(const TNode& ANode, int ANodeIndex);
  virtual double CalculateTotalHorizontalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculateTotalVerticalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculateIncrementalHorizontalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculateIncrementalVerticalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculatePhaseHorizontalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculatePhaseVerticalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculateTotalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculateIncrementalShearStrain(const TNode& ANode, int ANodeIndex);
  virtual double CalculatePhaseShearStrain(const TNode& ANode, int ANodeIndex);

  // The node's effective stress and active pore pressure, fetched once per
  // evaluator for all nodes (an undefined stress is NaN, an undefined active
  // pore pressure, a step without water, counts as zero).
  const TStressRec& GetNodeStress(int ANodeIndex);
  double GetNodeActivePorePressure(int ANodeIndex);
  // The node's strain tensors (ctEps, ctdEps, ctPEps) as the data model gives them.
  TStrainRec GetNodeTotalStrain(const TNode& ANode) const;
  TStrainRec GetNodeIncrementalStrain(const TNode& ANode) const;
  TStrainRec GetNodePhaseStrain(const TNode& ANode) const;

  // AAxis·σ·n of the node: the shear (or, along n, the normal stress) on the cut in that direction.
  double CalculateStressAlong(const TQvxPointRec& AAxis, int ANodeIndex);
  // The normal strain on the cut of a strain tensor, n·ε·n.
  double CalculateNormalStrain(const TStrainRec& AStrain) const;
  double CalculateTotalNormalStrain(const TNode& ANode) { return CalculateNormalStrain(GetNodeTotalStrain(ANode)); }
  double CalculateIncrementalNormalStrain(const TNode& ANode) {
    return CalculateNormalStrain(GetNodeIncrementalStrain(ANode));
  }
  double CalculatePhaseNormalStrain(const TNode& ANode) { return CalculateNormalStrain(GetNodePhaseStrain(ANode)); }
  // The effective normal stress plus the active pore pressure.
  double CalculateTotalNormalStress(const TNode& ANode, int ANodeIndex) {
    return CalculateEffectiveNormalStress(ANode, ANodeIndex) + GetNodeActivePorePressure(ANodeIndex);
  }

protected:
  // The cut's shear strains of a strain tensor (see the conventions above).
  double HorizontalShearStrain(const TStrainRec& AStrain) const;
  double VerticalShearStrain(const TStrainRec& AStrain) const;
  double ShearStrain2D(const TStrainRec& AStrain) const;
  // The node of the element at ANodeIndex (range error outside its nodes or beyond 15).
  TNode NodeOf(int ANodeIndex) const;
  int NodeCount() const;

  TDataModel* FDataModel;              // not owned
  const TResultFilter* FResultFilter;  // not owned
  TSoilElem* FSoilElem;                // not owned
  TQvxPointRec FNormal;
  TLocalAxes FCutAxes;
  bool FUseSmoothing;

private:
  // The node values of one quantity, kept once fetched.
  struct TCachedNodeValues {
    TContourType ContourType;
    std::int32_t StateParameterIndex;
    TCrossSectionNodeValues Values;
  };
  const TCrossSectionNodeValues& NodeValuesOf(TContourType AContourType, std::int32_t AStateParameterIndex);
  void FillStresses();

  std::vector<TCachedNodeValues> FNodeValues;
  // The stresses and active pore pressures per node, filled on first use.
  std::vector<TStressRec> FStress;
  std::vector<double> FPActive;
};

class TCrossSectionEvaluator2D : public TCrossSectionEvaluator {
public:
  using TCrossSectionEvaluator::TCrossSectionEvaluator;
  std::string ClassName() const override { return "TCrossSectionEvaluator2D"; }

  double CalculateTotalShearStress(const TNode& ANode, int ANodeIndex) override;
  double CalculateTotalShearStrain(const TNode& ANode, int ANodeIndex) override;
  double CalculateIncrementalShearStrain(const TNode& ANode, int ANodeIndex) override;
  double CalculatePhaseShearStrain(const TNode& ANode, int ANodeIndex) override;
};

// The free plane cut: every quantity on the cut in the plane's local axes
// (shear in direction 1 a0·σ·n, in direction 2 a1·σ·n, normal stress n·σ·n, and
// the strains alike).
class TCrossSectionEvaluatorGeneric : public TCrossSectionEvaluator {
public:
  TCrossSectionEvaluatorGeneric(TDataModel* ADataModel, const TResultFilter* AResultFilter, TSoilElem* ASoilElem,
                                const TQvxPointRec& ANormal, bool AUseSmoothing, const TLocalAxes& ALocalAxes)
      : TCrossSectionEvaluator(ADataModel, AResultFilter, ASoilElem,
                               TLocalAxes{{ALocalAxes[0], ALocalAxes[1], ANormal}}, AUseSmoothing) {}
  std::string ClassName() const override { return "TCrossSectionEvaluatorGeneric"; }
};

// The stresses of a volume-modelled structure in its local axes: ctSigxxT =
// a0·σ·a0 + p, ctSigyyT = a1·σ·a1 + p, ctSigxy = a0·σ·a1, ctSigyz = a1·σ·a2,
// ctSigzx = a2·σ·a0 (p the active pore pressure). Every other quantity comes from
// the data model.
class TCrossSectionEvaluator3DPlaneStructure : public TCrossSectionEvaluator {
public:
  TCrossSectionEvaluator3DPlaneStructure(TDataModel* ADataModel, const TResultFilter* AResultFilter,
                                         TSoilElem* ASoilElem, bool AUseSmoothing, const TLocalAxes& ALocalAxes)
      : TCrossSectionEvaluator(ADataModel, AResultFilter, ASoilElem, TQvxPointRec::Zero(), AUseSmoothing),
        FLocalAxes(ALocalAxes) {}
  std::string ClassName() const override { return "TCrossSectionEvaluator3DPlaneStructure"; }

  bool IsEvaluatorContourType(TContourType AContourType) const override;
  // Exception "Fatal error: wrong contour type for
  // TCrossSectionEvaluator3DPlaneStructure: %d" (the ordinal) for another quantity.
  TCrossSectionNodeValues CalculateNodeValues(TContourType AContourType) override;
  // AP·σ·AQ of the node.
  double CalculateStressComponent(const TQvxPointRec& AP, const TQvxPointRec& AQ, int ANodeIndex);

private:
  TLocalAxes FLocalAxes;
};

// v·σ·w of a stress tensor.
double StressBetween(const TQvxPointRec& V, const TStressRec& AStress, const TQvxPointRec& W);
// v·ε·w of a strain tensor whose shears are engineering strains (the tensor's
// off-diagonal components are half of them).
double StrainBetween(const TQvxPointRec& V, const TStrainRec& AStrain, const TQvxPointRec& W);

}  // namespace qvx
