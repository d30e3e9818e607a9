// Strains of the soil. They are not read from the result files: the viewer
// computes them at the stress points from the node displacements of a step,
// once for each displacement field (total, phase and incremental), then
// extrapolates them to the element nodes and smooths them there like the other
// stress-point results.
//
// TStrainRec is one strain with its derived quantities (principal strains and
// directions, deviatoric and volumetric strain, void ratio, angles);
// TBufStrainData holds the strains of one displacement field.
#pragma once

#include <array>
#include <cstdint>

#include "core/LargeBlockAllocator.h"
#include "core/QvxPoint.h"
#include "model/datamodel/StressPointBuffers.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TBufNodeVectorData;
class TGenInfo;
class TSoilElem;
class TSoilElemList;

// The principal values of the symmetric tensor (a11, a22, a33; a12, a23, a31)
// from its invariants (Lode angle form), in ascending order; the diagonal,
// sorted ascending, when the deviator is below 1e-10 of the largest component
// (a nearly isotropic tensor). The invariants are taken of the tensor divided by its
// largest component, so that tiny tensors (incremental strains) are as exact
// as large ones and huge ones do not overflow.
struct TPrincipalValues {
  std::array<double, 3> Values{};
  double Mean = 0.0;
  // 1.5 times the deviator's radius; 0 for a nearly isotropic tensor.
  double Equivalent = 0.0;
};
TPrincipalValues PrincipalValuesFromInvariants(double A11, double A22, double A33, double A12, double A23, double A31);

// Unit eigenvectors of a symmetric 3 × 3 matrix by cyclic Jacobi rotations (at
// most 50 sweeps), for the smallest, middle and largest eigenvalue; equal
// eigenvalues keep the axis order.
using TSymmetricMatrix3 = std::array<std::array<double, 3>, 3>;
std::array<TQvxPointRec, 3> JacobiPrincipalDirections(const TSymmetricMatrix3& A);

// One strain: normal strains and engineering shear strains (twice the tensor's
// shear components).
struct TStrainRec {
  double Exx = 0.0;
  double Eyy = 0.0;
  double Ezz = 0.0;
  double Gxy = 0.0;
  double Gyz = 0.0;
  double Gzx = 0.0;

  // All six components NaN: the strain of a node that has none.
  static TStrainRec NotANumber();

  void Clear() { *this = TStrainRec{}; }
  void Multiply(double AFactor);
  // Adds AWeight times AStrain, component by component.
  void WeightAdd(double AWeight, const TStrainRec& AStrain);

  // Ascending principal strains (the diagonal as it stands for a nearly isotropic strain).
  void DeterminePrincipalStrains(double& AEigenValue1, double& AEigenValue2, double& AEigenValue3) const;
  // Unit principal directions of the smallest, middle and largest principal strain.
  void DeterminePrincipalDirections(TQvxPointRec& AEigenVector1, TQvxPointRec& AEigenVector2,
                                    TQvxPointRec& AEigenVector3) const;
  double Eps1() const;
  double Eps2() const;
  double Eps3() const;
  TQvxPointRec Dir1() const;
  TQvxPointRec Dir2() const;
  TQvxPointRec Dir3() const;
  // The principal directions as rows T1, T2, T3.
  TTensor Tensor() const;

  // √(2/9 · ((ε1 − ε2)² + (ε2 − ε3)² + (ε3 − ε1)²)).
  double DeviatoricStrain() const;
  // Exx + Eyy + Ezz; in an updated mesh (1 + Exx)(1 + Eyy)(1 + Ezz) − 1.
  double VolumetricStrain(bool AUpdatedMesh) const;
  double GetVoidRatio(double AInitialVoidRatio, bool AUpdatedMesh) const;
  // (ε1 − ε3) / 2 and (ε1 + ε3) / 2.
  double GetEpsMin2() const;
  double GetEpsSum2() const;
  // The angle (radians) of the smallest principal direction, turned upwards,
  // to the vertical; negative when the direction leans to −x.
  double GetAngle() const;
  // The angle (radians) of the middle principal direction's horizontal part to
  // the x axis; 0 when the direction is vertical.
  double GetRotation() const;

  friend bool operator==(const TStrainRec&, const TStrainRec&) = default;
};

namespace stress_point_buffers {
extern template class TSPBuffer<TStrainRec>;
}

// The strains of one displacement field: per stress point, per (element, node
// position) as each element extrapolates them, and smoothed per node (the
// scheme of StressPointBuffers.h; smoothed components below 1e-10 in magnitude
// become 0). Values are dimensionless, so there is no unit conversion.
//
// Stress-point strains are indexed by stress-point ID (entry 0 unused); element
// node entries at GlobalID × nodes per element + position (the first block
// unused). Accesses by ID are bounds-checked (ERangeError "Range check error").
class TBufStrainData : public stress_point_buffers::TSPBuffer<TStrainRec> {
public:
  // The strains at the stress points of every element that is not filtered
  // (inactive ones included), from the node displacements over the undeformed
  // coordinates; in parallel over the elements. Plane elements give no shear
  // out of plane, and Ezz only as the hoop strain of an axisymmetric model.
  // Entries of other stress points keep what they held. An empty list changes
  // nothing. A singular element gives infinite or NaN strains, not an error.
  void CalculateStrains(const TBufNodeVectorData& ADisplacements, const TSoilElemList& ASoilElementList,
                        const TGenInfo& AGenInfo);
  const TStrainRec& StressPointStrain(std::int32_t AStressPointID) const;
  // Six NaN components before smoothing, and for a node that is not one of the
  // element's.
  TStrainRec NodeStrain(std::int32_t ANodeID, const TSoilElem& ASoilElem, bool ASmoothed) const {
    return nodeValue(ANodeID, ASoilElem, ASmoothed, 0, TStrainRec::NotANumber());
  }
  // Extrapolates the strains of the usable elements to their nodes and smooths them.
  void SmoothNodeData(const TNodeSmoothInformation& ANodeSmoothInformation, const TSoilElemList& ASoilElemList);
  // Strains have no unit to convert.
  void ConvertValues(double) = delete;

  // For the tests and the result data's memory figures.
  std::size_t StressPointCapacity() const { return StressPointEntries(); }
};

}  // namespace qvx
