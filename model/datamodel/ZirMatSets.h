// Structural material data sets of the older kind, as read with the mesh: one
// TZirMatData per set, with the kind of structure it is for (StrID), its beam,
// plate, anchor and pile values and its nonlinear diagrams; and their list, which
// owns them, counts them per kind, and merges the anchor sets of 3D models with
// the grout-body sets they belong to.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Lists.h"

namespace qvx {

// A nonlinear diagram: its two value rows, indexed 1 and 2.
class TArrNLMat {
public:
  // ERangeError for an index other than 1 or 2.
  std::vector<double>& operator[](int AIndex);
  const std::vector<double>& operator[](int AIndex) const;

private:
  std::array<std::vector<double>, 2> FRows;
};

#define QVX_SKIN_RESISTANCE(X) X(srLinear) X(srMultilinear) X(srLayerDependent)
QVX_ENUM(TSkinResistance, std::uint8_t, QVX_SKIN_RESISTANCE)

#define QVX_EE(X) X(eeElastic) X(eeElastoplastic)
QVX_ENUM(TEE, std::uint8_t, QVX_EE)

// The values are read and written as they are; the material file that fills
// them gives their meaning.
struct TZirMatData {
  std::uint8_t StrID = 0;  // the kind of structure the set is for
  bool Linear = false;
  std::int32_t DefaultVal = 0;
  std::int32_t PrincipalAxisDir = 0;
  std::int32_t UserDefVal = 0;
  double B_A = 0.0;
  double B_Gamma = 0.0;
  double B_Ex = 0.0;
  double B_Iz = 0.0;
  double B_Iy = 0.0;
  double B_Iyz = 0.0;
  double B_vx = 0.0;
  double D = 0.0;
  double Gamma = 0.0;
  double Exx = 0.0;
  double Eyy = 0.0;
  double Exz = 0.0;
  double Gxx = 0.0;
  double Gyy = 0.0;
  double Gxz = 0.0;
  double Vxx = 0.0;
  double Vyy = 0.0;
  double Vxz = 0.0;
  double S_EAL = 0.0;
  std::int32_t CurveID = 0;
  TArrNLMat NxEx;
  TArrNLMat MzKz;
  TArrNLMat MyKy;
  std::int32_t MaxNLP = 0;
  TArrNLMat NxxExx;
  TArrNLMat NyyEyy;
  TArrNLMat QxyPxy;
  TArrNLMat QxzPxz;
  TArrNLMat QyzPyz;
  TArrNLMat MxxKxx;
  TArrNLMat MyyKyy;
  TArrNLMat MxyKxy;
  TArrNLMat NE;
  std::int32_t NPNeCount = 0;
  std::int32_t NPMyKyCount = 0;
  std::int32_t NPMzKzCount = 0;
  std::int32_t ID = 0;
  std::string Name;
  std::int32_t nrNEPoints = 0;
  std::int32_t nrMultilinPoints = 0;
  double P_TTop = 0.0;
  double A_MinForce = 0.0;
  double A_FMAX = 0.0;
  double P_TMax = 0.0;
  double P_Nu = 0.0;
  double A_Spacing = 0.0;
  TSkinResistance SkinResistance = TSkinResistance::srLinear;
  std::int32_t nrMzzKPoints = 0;
  double A_EA = 0.0;
  double P_FMax = 0.0;
  double P_TBottom = 0.0;
  TEE A_EE = TEE::eeElastic;
  std::int32_t nrMyyKPoints = 0;
  std::vector<double> NC_8MK;
  std::vector<double> P_NEValues;
  std::vector<double> P_MyyKValues;
  std::vector<double> P_MzzKValues;
  std::vector<double> P_MultilinPoints;
};

class TZirMatSetList : public TObjectList<TZirMatData> {
public:
  TZirMatSetList() : TObjectList<TZirMatData>(true) {}

  // The set at a 0-based position; EArgumentOutOfRangeException outside the list.
  TZirMatData* GetMaterialSet(std::int32_t AIndex) const { return Items(AIndex); }
  // Sets whose StrID is AStrType.
  std::int32_t CountNrTypes(std::uint8_t AStrType) const;
  // The list position of the AIndex-th (0-based) set of that kind; -1 when there are not that many.
  std::int32_t GetIndexType(std::uint8_t AStrType, std::int32_t AIndex) const;
  // The name of the first set of that kind and ID; the translated "Unknown" when none.
  std::string GetMatDescription(std::uint8_t AStrID, std::int32_t AMatNr) const;
  // With a kind-5 (anchor) and b kind-4 (grout body) sets, 0 < a < b: the last
  // a grout-body sets pair in order with the anchor sets, which take their
  // stiffness, section values and skin values and the diameter of their area;
  // those grout-body sets are freed and removed.
  void MergeAnchorGrout();

  std::int32_t BeamMatCount = 0;
  std::int32_t BeamMatLCount = 0;
  std::int32_t BeamMatNLCount = 0;
  std::int32_t WallPlateMatCount = 0;
  std::int32_t SpringMatCount = 0;
  std::int32_t SpringMatNLCount = 0;
  std::int32_t BeamMaxNLProp = 0;
  std::int32_t WallPlateMaxNLProp = 0;
  std::int32_t SpringMaxNLProp = 0;
};

}  // namespace qvx
