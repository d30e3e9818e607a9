// Prescribed displacements: n nodes whose result vectors hold the prescribed
// displacement and its condition per component (1 free, 2 fixed at zero, 3
// prescribed). Values above 10000 stand for a free component: PostProcess turns
// them into 0 with condition 1.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructurePrescribedDisplacement : public TLinearStructure {
public:
  TStructurePrescribedDisplacement(std::int32_t No, std::int32_t NrNodes)
      : TLinearStructure(No, NrNodes, TStructureType::fsPrediscDispl) {}
  std::string ClassName() const override { return "TStructurePrescribedDisplacement"; }

  // Per node entry: each component of the displacement above 10000 becomes 0
  // and its condition 1.
  void PostProcess() override;
  // Point kinds: P within 1e-10 of node 0.
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;

  // The first node's component is free: its displacement is at least 1e20, or
  // its condition exactly 1 or exactly 0.
  bool XFree() const { return isFree(0); }
  bool YFree() const { return isFree(1); }
  bool ZFree() const { return isFree(2); }

  // Some component with 1e-10 <= |value| <= 1e19.
  static bool HasPrescribedValue(const TQvxPointRec& ADisplacement);
  // Per component: 1 above 1e19, else 2 below 1e-10 (signed), else 3.
  static TQvxPointRec ConvertDisplacementToCondition(const TQvxPointRec& ADisplacement);

private:
  bool isFree(int AComponent) const;
};

}  // namespace qvx
