/*
 * Answers stress and strain contour types from the tensor that the provider chain returns for the
 * same query. Each provider tests the type against sets built at start-up and hands foreign types
 * to its base class. The scalar and vector sides call each other through the chain: a principal
 * vector is assembled from single principal values, and its scalar is the length of that vector.
 * This ends because a single principal value is computed from the tensor, or from its effective
 * counterpart, and not from a vector. Strain types are looked up in one table that gives their
 * quantity and displacement field.
 */
#include "results/DerivedStressStrainDataProviders.h"

#include <cmath>
#include <numbers>

#include "core/VectorGeometryDouble.h"
#include "model/CalcInfo.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StrainBuffer.h"
#include "results/DerivedProviderSupport.h"

namespace qvx {

namespace derived_stress_strain_data_providers {

using namespace derived_providers;
using enum TContourType;

// The stress slots' own contour types.
const TContourTypeSet StressComponents = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx};
// Normal components only: pore pressure does not act in shear, so the shear components have no
// separate total type.
const TContourTypeSet TotalStressComponents = {ctSigxxT, ctSigyyT, ctSigzzT};
// Types computed straight from the effective stress tensor; membership decides whether
// DoGetScalarData reads that tensor itself.
const TContourTypeSet TensorStressScalars =
    StressComponents | TContourTypeSet{ctMeanEffStress,   ctDeviatoricStress, ctMobilizedShearStrength,
                                       ctSigmaEffective1, ctSigmaEffective2,  ctSigmaEffective3,
                                       ctSigmaTSum2,      ctSigmaTMin2,       ctSigmaESum2,
                                       ctSigmaTAngle,     ctSigmaTRotation};
// Built from the sets above and must stay below them, since objects at namespace scope in one file
// are initialised in order of definition.
const TContourTypeSet StressScalars =
    TensorStressScalars | TotalStressComponents |
    TContourTypeSet{ctMeanTotStress,       ctSigmaTotal1, ctSigmaTotal2, ctSigmaTotal3, ctPrincipalEffectiveStress,
                    ctPrincipalTotalStress};
// These types are also in StressScalars, so each can be asked for as a number and as a vector.
const TContourTypeSet StressVectors = {
    ctSigmaEffective1, ctSigmaEffective2, ctSigmaEffective3,          ctSigmaTotal1,
    ctSigmaTotal2,     ctSigmaTotal3,     ctPrincipalEffectiveStress, ctPrincipalTotalStress};

// What a strain contour type asks of its tensor, the same for each of the three fields.
enum class TStrainQuantity : std::uint8_t {
  // Must stay first: value-initialised table entries are zero and so read as None.
  None,
  Exx,
  Eyy,
  Ezz,
  Gxy,
  Gyz,
  Gzx,
  Eps1,
  Eps2,
  Eps3,
  Volumetric,
  Deviatoric,
  Sum2,
  Min2,
  Angle,
  Rotation,
  // The three principal strains together as a vector; its scalar is the vector's length.
  Principal
};

// One row: the quantity's contour type in the total, incremental and phase field.
struct TStrainRow {
  TStrainQuantity Quantity;
  // The column index is the field number, in the same order as StrainTensors.
  TContourType Types[3];
};
constexpr TContourType StrainTensors[3] = {ctEps, ctdEps, ctPEps};
// A new quantity needs a row here and a case in the scalar switch, whose default answers the
// rotation.
constexpr TStrainRow StrainRows[] = {
    {TStrainQuantity::Exx, {ctEpsxx, ctdEpsxx, ctPEpsxx}},
    {TStrainQuantity::Eyy, {ctEpsyy, ctdEpsyy, ctPEpsyy}},
    {TStrainQuantity::Ezz, {ctEpszz, ctdEpszz, ctPEpszz}},
    {TStrainQuantity::Gxy, {ctGamxy, ctdGamxy, ctPGamxy}},
    {TStrainQuantity::Gyz, {ctGamyz, ctdGamyz, ctPGamyz}},
    {TStrainQuantity::Gzx, {ctGamzx, ctdGamzx, ctPGamzx}},
    {TStrainQuantity::Eps1, {ctEps1, ctdEps1, ctPEps1}},
    {TStrainQuantity::Eps2, {ctEps2, ctdEps2, ctPEps2}},
    {TStrainQuantity::Eps3, {ctEps3, ctdEps3, ctPEps3}},
    {TStrainQuantity::Volumetric, {ctTotalVolumetricStrain, ctIncrementalVolumetricStrain, ctPhaseVolumetricStrain}},
    {TStrainQuantity::Deviatoric, {ctTotalDeviatoricStrain, ctIncrementalDeviatoricStrain, ctPhaseDeviatoricStrain}},
    {TStrainQuantity::Sum2, {ctEpsSum2, ctdEpsSum2, ctPEpsSum2}},
    {TStrainQuantity::Min2, {ctEpsMin2, ctdEpsMin2, ctPEpsMin2}},
    {TStrainQuantity::Angle, {ctEpsAngle, ctdEpsAngle, ctPEpsAngle}},
    {TStrainQuantity::Rotation, {ctEpsRotation, ctdEpsRotation, ctPEpsRotation}},
    {TStrainQuantity::Principal, {ctTotPrincipalStrain, ctIncPrincipalStrain, ctPhasePrincipalStrain}},
};

// Per contour type: its strain quantity and field (0 total, 1 incremental, 2 phase).
struct TStrainTable {
  TContourTypeSet Scalars;
  // A subset of Scalars: the single principal strains and the three-component principal types.
  TContourTypeSet Vectors;
  std::array<TStrainQuantity, ContourTypeCount> QuantityOf{};
  // Zero also means the total field, so an entry says nothing until Scalars has confirmed the
  // type.
  std::array<std::uint8_t, ContourTypeCount> FieldOf{};
  // The principal-strain types of each field, in order.
  TContourType PrincipalOf[3][3] = {};
  // Inverts the rows into arrays indexed by contour type. For example ctdEps2, column 1 of the
  // Eps2 row, gets quantity Eps2 and field 1 and is stored in PrincipalOf[1][1]. A type listed in
  // two rows would keep the last one.
  TStrainTable() {
    for (const TStrainRow& row : StrainRows)
      for (std::uint8_t field = 0; field < 3; ++field) {
        const TContourType type = row.Types[field];
        Scalars.Include(type);
        if (row.Quantity == TStrainQuantity::Eps1 || row.Quantity == TStrainQuantity::Eps2 ||
            row.Quantity == TStrainQuantity::Eps3 || row.Quantity == TStrainQuantity::Principal)
          Vectors.Include(type);
        QuantityOf[static_cast<std::size_t>(type)] = row.Quantity;
        FieldOf[static_cast<std::size_t>(type)] = field;
        if (row.Quantity == TStrainQuantity::Eps1) PrincipalOf[field][0] = type;
        if (row.Quantity == TStrainQuantity::Eps2) PrincipalOf[field][1] = type;
        if (row.Quantity == TStrainQuantity::Eps3) PrincipalOf[field][2] = type;
      }
  }
};
// Filled during static initialisation and constant afterwards. A query made from another file's
// static initialiser could find it still empty.
const TStrainTable Strains;

// A result without calculation info counts as not having an updated mesh.
bool UpdatedMesh(const TResultData& AResultData) {
  const TCalcInfo* calcInfo = AResultData.CalcInfo();
  return calcInfo && calcInfo->UpdatedMesh();
}

}  // namespace derived_stress_strain_data_providers

using namespace derived_stress_strain_data_providers;

double GetSigmaAngle2D(const TStressRec& AStress) {
  // Equal normal stresses within rounding (a K0 = 1 field) have no direction of
  // their own: 0, not the sign of their rounding noise.
  if (geometry_compare::SameValue(AStress.Sxx, AStress.Syy)) return 0.0;
  // The denominator cannot be zero, as equal normal stresses have already returned. The halved
  // arctangent alone stays within π/4 of zero, so it cannot tell which normal stress is larger;
  // the branch below adds that.
  double angle = 0.5 * std::atan(2.0 * AStress.Sxy / (AStress.Syy - AStress.Sxx));
  if (AStress.Syy > AStress.Sxx) {
    // With Sxx = -100, Syy = -50 and Sxy = 10 the angle is 0.190, becomes 1.761 here, and is
    // brought back to -1.381 below. With Sxy = 0 it stays at exactly π/2.
    angle += std::numbers::pi / 2.0;
    if (angle > std::numbers::pi / 2.0) angle -= std::numbers::pi;
  }
  return angle;
}

double GetSigmaRotation(const TStressRec& AStress) {
  constexpr double MinHorizontalLength = 1e-12;
  TQvxPointRec d1, d2, d3;
  AStress.DeterminePrincipalDirections(d1, d2, d3);
  // Y is the vertical axis, so clearing it leaves the part in the horizontal X-Z plane.
  d2.Y = 0.0;
  // A middle direction that is almost vertical has no usable horizontal bearing, only rounding
  // noise.
  if (d2.Length() < MinHorizontalLength) return 0.0;
  return TQvxPointRec::Angle(d2, {1.0, 0.0, 0.0});
}

// --- TDerivedStressDataProvider --------------------------------------------------------------

bool TDerivedStressDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!StressScalars.Contains(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  const auto S = [&](TContourType AType) { return GetRootScalarData(ADQC.CreateModifiedCopy(AType)); };
  // Total stresses: the effective value, then the active pore pressure.
  const auto total = [&](TContourType AEffective) {
    // C++ leaves the order in which the operands of + are evaluated open; the named variable makes
    // the chain see the effective value first. An effective -100 with a pore pressure of -20 gives
    // -120.
    const double effective = S(AEffective);
    return effective + S(ctPActive);
  };
  // These types need no tensor here: the totals reach it through their effective counterpart, the
  // principal vectors through the vector request.
  if (!TensorStressScalars.Contains(type)) {
    switch (type) {
      case ctSigxxT: AResult = total(ctSigxxE); break;
      case ctSigyyT: AResult = total(ctSigyyE); break;
      case ctSigzzT: AResult = total(ctSigzzE); break;
      case ctMeanTotStress: AResult = total(ctMeanEffStress); break;
      case ctSigmaTotal1: AResult = total(ctSigmaEffective1); break;
      case ctSigmaTotal2: AResult = total(ctSigmaEffective2); break;
      case ctSigmaTotal3: AResult = total(ctSigmaEffective3); break;
      // The signs of the components are lost: principal stresses of -30, -40 and 0 give 50.
      default: AResult = GetRootVectorData(ADQC).Length(); break;  // the principal stress vectors
    }
    return true;
  }
  const TStressRec sig = GetRootStressTensorData(ADQC.CreateModifiedCopy(ctSig));
  switch (type) {
    case ctSigxxE: AResult = sig.Sxx; break;
    case ctSigyyE: AResult = sig.Syy; break;
    case ctSigzzE: AResult = sig.Szz; break;
    case ctSigxy: AResult = sig.Sxy; break;
    case ctSigyz: AResult = sig.Syz; break;
    case ctSigzx: AResult = sig.Szx; break;
    case ctMeanEffStress: AResult = sig.GetMeanEffectiveStress(); break;
    case ctDeviatoricStress: AResult = sig.GetDeviatoricStress(); break;
    case ctMobilizedShearStrength: AResult = sig.MobilizedShearStrength(); break;
    case ctSigmaEffective1: AResult = sig.Sigma1(); break;
    case ctSigmaEffective2: AResult = sig.Sigma2(); break;
    case ctSigmaEffective3: AResult = sig.Sigma3(); break;
    // The one case in this switch that needs a second request besides the tensor.
    case ctSigmaTSum2: AResult = sig.GetSigmaTSum2(S(ctPActive)); break;
    case ctSigmaTMin2: AResult = sig.GetSigmaTMin2(); break;
    case ctSigmaESum2: AResult = sig.GetSigmaESum2(); break;
    case ctSigmaTAngle: AResult = GetSigmaAngle2D(sig); break;
    // A type added to TensorStressScalars without a case would end up here and be answered as a
    // rotation.
    default: AResult = GetSigmaRotation(sig); break;  // ctSigmaTRotation
  }
  return true;
}

bool TDerivedStressDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!StressVectors.Contains(type)) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  const auto S = [&](TContourType AType) { return GetRootScalarData(ADQC.CreateModifiedCopy(AType)); };
  AResult = {0.0, 0.0, 0.0};
  switch (type) {
    case ctSigmaEffective1:
    // The unmodified query is sent to the scalar side, which does not come back here for a single
    // principal value. The other two components stay zero, so a second principal stress of -80
    // gives (0, -80, 0).
    case ctSigmaTotal1: AResult.X = GetRootScalarData(ADQC); break;
    case ctSigmaEffective2:
    case ctSigmaTotal2: AResult.Y = GetRootScalarData(ADQC); break;
    case ctSigmaEffective3:
    case ctSigmaTotal3: AResult.Z = GetRootScalarData(ADQC); break;
    case ctPrincipalEffectiveStress:
      AResult.X = S(ctSigmaEffective1);
      AResult.Y = S(ctSigmaEffective2);
      AResult.Z = S(ctSigmaEffective3);
      break;
    default:  // ctPrincipalTotalStress
      AResult.X = S(ctSigmaTotal1);
      AResult.Y = S(ctSigmaTotal2);
      AResult.Z = S(ctSigmaTotal3);
      break;
  }
  return true;
}

// --- TDerivedStrainDataProvider --------------------------------------------------------------

bool TDerivedStrainDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!Strains.Scalars.Contains(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  const TStrainQuantity quantity = Strains.QuantityOf[static_cast<std::size_t>(type)];
  // Handled before the tensor is read, since the vector request collects the three values itself.
  if (quantity == TStrainQuantity::Principal) {
    AResult = GetRootVectorData(ADQC).Length();
    return true;
  }
  const std::uint8_t field = Strains.FieldOf[static_cast<std::size_t>(type)];
  // The field picks the tensor, so an incremental type such as ctdEpsxx is read from ctdEps and
  // not from the total strain.
  const TStrainRec eps = GetRootStrainTensorData(ADQC.CreateModifiedCopy(StrainTensors[field]));
  switch (quantity) {
    case TStrainQuantity::Exx: AResult = eps.Exx; break;
    case TStrainQuantity::Eyy: AResult = eps.Eyy; break;
    case TStrainQuantity::Ezz: AResult = eps.Ezz; break;
    case TStrainQuantity::Gxy: AResult = eps.Gxy; break;
    case TStrainQuantity::Gyz: AResult = eps.Gyz; break;
    case TStrainQuantity::Gzx: AResult = eps.Gzx; break;
    case TStrainQuantity::Eps1: AResult = eps.Eps1(); break;
    case TStrainQuantity::Eps2: AResult = eps.Eps2(); break;
    case TStrainQuantity::Eps3: AResult = eps.Eps3(); break;
    // The one strain quantity here that depends on whether the calculation updated the mesh.
    case TStrainQuantity::Volumetric: AResult = eps.VolumetricStrain(UpdatedMesh(*ADQC.GetResultData())); break;
    case TStrainQuantity::Deviatoric: AResult = eps.DeviatoricStrain(); break;
    case TStrainQuantity::Sum2: AResult = eps.GetEpsSum2(); break;
    case TStrainQuantity::Min2: AResult = eps.GetEpsMin2(); break;
    case TStrainQuantity::Angle: AResult = eps.GetAngle(); break;
    default: AResult = eps.GetRotation(); break;  // TStrainQuantity::Rotation
  }
  return true;
}

bool TDerivedStrainDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  const TContourType type = ADQC.FContourType;
  if (!Strains.Vectors.Contains(type)) return TDerivedDataProvider::DoGetVectorData(ADQC, AResult);
  const TStrainQuantity quantity = Strains.QuantityOf[static_cast<std::size_t>(type)];
  const std::uint8_t field = Strains.FieldOf[static_cast<std::size_t>(type)];
  AResult = {0.0, 0.0, 0.0};
  if (quantity == TStrainQuantity::Principal) {
    // The field selects the three types to ask for: ctIncPrincipalStrain has field 1 and requests
    // ctdEps1, ctdEps2 and ctdEps3.
    const TContourType* principal = Strains.PrincipalOf[field];
    AResult.X = GetRootScalarData(ADQC.CreateModifiedCopy(principal[0]));
    AResult.Y = GetRootScalarData(ADQC.CreateModifiedCopy(principal[1]));
    AResult.Z = GetRootScalarData(ADQC.CreateModifiedCopy(principal[2]));
    return true;
  }
  // One principal strain: its value in its own component, as the principal stresses give theirs; the
  // directions are the strain tensor's (GetSoilStressPointDirectionTensor). A strain not read is not available.
  const TStrainRec eps = GetRootStrainTensorData(ADQC.CreateModifiedCopy(StrainTensors[field]));
  // Vectors holds no other quantities than Eps1, Eps2, Eps3 and Principal, and Principal has
  // returned, so the last alternative is Eps3.
  const int axis = quantity == TStrainQuantity::Eps1 ? 0 : quantity == TStrainQuantity::Eps2 ? 1 : 2;
  const double value = axis == 0 ? eps.Eps1() : axis == 1 ? eps.Eps2() : eps.Eps3();
  // Rejects infinities as well as NaN. The scalar request for the same type makes no such test and
  // passes the value on as it is.
  if (!std::isfinite(value)) throw EDataProviderResultNotAvailable("Principal strain not available");
  AResult = AlongAxis(axis, value);
  return true;
}

}  // namespace qvx
