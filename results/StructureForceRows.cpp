/*
 * Builds two lookup tables, one for structure nodes and one for stress points, that tell which
 * entry of a force record answers a contour type. A local builder fills an array indexed by
 * contour type, and the two accessors build their table on first use and then hand out the same
 * constant object. A caller picks the row for its contour type, tests whether the row is used and
 * covers the structure type, and passes it to RowValue, which applies the factor and, where the
 * row asks for it, the material spacing. A separate helper turns a structure's material into a
 * plottable number.
 */
#include "results/StructureForceRows.h"

#include "model/datamodel/Structure.h"

namespace qvx::structure_force_rows {

namespace {

using enum TContourType;
using enum TStructureForcesResultType;

// Collects rows through chained Add calls, so that a table reads as a list of contour type,
// structure types and result. It checks nothing: a contour type added twice keeps the row of the
// later call.
class TRowBuilder {
public:
  // Gives the same row to each listed contour type. {ctPlaneStructureN11, ct2DNx} with SetP and
  // rtNxx, for example, fills two array slots that both read rtNxx. Spacing and factor default to
  // None and 1.0, which leaves the record's value unchanged.
  TRowBuilder& Add(std::initializer_list<TContourType> ATypes, TStructureTypeSet AStructures,
                   TStructureForcesResultType AResult, TSpacing ASpacing = TSpacing::None, double AFactor = 1.0) {
    // The enumerator's value is the array index, so it must lie below ContourTypeCount; the array
    // access has no bounds check. The whole row is replaced, with Used set to true.
    for (const TContourType type : ATypes)
      FRows[static_cast<std::size_t>(type)] = {true, AStructures, AResult, ASpacing, AFactor};
    return *this;
  }
  // Refers to the builder's own array, so the result must be copied before the builder goes out of
  // scope, as both build functions do by returning by value.
  const TForceRows& Rows() const { return FRows; }

private:
  // Slots that no Add call reaches keep Used false and an empty default row. This is how a contour
  // type without a structure force is told apart, because Result alone would read as rtN.
  TForceRows FRows{};
};

constexpr TStructureTypeSet OnlyPlate{fsPlate};
constexpr TStructureTypeSet OnlyEmbeddedPile{fsEmbeddedPile};
constexpr TStructureTypeSet OnlyInterface{fsInterface};
constexpr TStructureTypeSet OnlyPileRow{fsEmbeddedPileRow};
constexpr TStructureTypeSet PileRowAndCable2D{fsEmbeddedPileRow, fsCable2D};
constexpr TStructureTypeSet Anchors{fsFixedAnchor, fsNodeToNodeAnchor};
// Equals SetB without fsCable3D. The stress point table uses it for the normal force, while the
// node table uses SetB.
constexpr TStructureTypeSet LinearN{fsBeam, fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor};
// Lets ctCplanar share rtTunnelContraction with ctCtunnel: a stored contraction of 0.8 is shown as
// 0.8 for ctCtunnel and as 0.4 for ctCplanar.
constexpr double HalfOfTunnelContraction = 0.5;

// Fills the table for nodes. Some results serve several contour types: the T1 and M1 envelopes of
// linear structures both read rtT1_EMin or rtT1_EMax. The structure sets of an envelope can differ
// from those of its plain force, for example SetP for rtNxx but SetE, without fsGeoGrid, for its
// envelopes, so a change to one row does not carry over to the other.
TForceRows BuildNodeRows() {
  TRowBuilder b;
  b.Add({ctUrel1}, OnlyEmbeddedPile, rtRelDeformationN)
      .Add({ctUrel2}, OnlyEmbeddedPile, rtRelDeformationS)
      .Add({ctUrel3}, OnlyEmbeddedPile, rtRelDeformationT)
      .Add({ctLinearStructureN}, SetB, rtN)
      .Add({ctLinearStructureQ12}, SetA, rtQz)
      .Add({ctLinearStructureQ13}, SetA, rtQy)
      .Add({ctLinearStructureM2}, SetA, rtMzz)
      .Add({ctLinearStructureM3}, SetA, rtMyy)
      .Add({ctLinearStructureTskin}, OnlyEmbeddedPile, rtTractionN)
      .Add({ctLinearStructureTlat}, OnlyEmbeddedPile, rtTractionS)
      .Add({ctLinearStructureTlat2}, OnlyEmbeddedPile, rtTractionT)
      .Add({ctPlaneStructureN11, ct2DNx}, SetP, rtNxx)
      .Add({ctPlaneStructureN22, ct2DNz}, SetPR, rtNyy)
      .Add({ctPlaneStructureQ12, ct2DQ}, SetQ, rtQxy)
      .Add({ctPlaneStructureQ23}, OnlyPlate, rtQyz)
      .Add({ctPlaneStructureQ13}, OnlyPlate, rtQxz)
      .Add({ctPlaneStructureM22}, OnlyPlate, rtMyy)
      .Add({ctPlaneStructureM12}, OnlyPlate, rtMxy)
      .Add({ct2DNx_EnvelopeMin, ctPlaneStructureN11_EnvelopeMin}, SetE, rtNxx_EMin)
      .Add({ct2DNx_EnvelopeMax, ctPlaneStructureN11_EnvelopeMax}, SetE, rtNxx_EMax)
      .Add({ct2DNz_EnvelopeMin, ctPlaneStructureN22_EnvelopeMin}, SetER, rtNyy_EMin)
      .Add({ct2DNz_EnvelopeMax, ctPlaneStructureN22_EnvelopeMax}, SetER, rtNyy_EMax)
      .Add({ct2DQ_EnvelopeMin, ctPlaneStructureQ12_EnvelopeMin}, SetD, rtQxy_EMin)
      .Add({ct2DQ_EnvelopeMax, ctPlaneStructureQ12_EnvelopeMax}, SetD, rtQxy_EMax)
      .Add({ct2DM_EnvelopeMin, ctPlaneStructureM11_EnvelopeMin}, SetD, rtMxx_EMin)
      .Add({ct2DM_EnvelopeMax, ctPlaneStructureM11_EnvelopeMax}, SetD, rtMxx_EMax)
      .Add({ctPlaneStructureQ23_EnvelopeMin}, OnlyPlate, rtQyz_EMin)
      .Add({ctPlaneStructureQ23_EnvelopeMax}, OnlyPlate, rtQyz_EMax)
      .Add({ctPlaneStructureQ13_EnvelopeMin}, OnlyPlate, rtQxz_EMin)
      .Add({ctPlaneStructureQ13_EnvelopeMax}, OnlyPlate, rtQxz_EMax)
      .Add({ctPlaneStructureM22_EnvelopeMin}, OnlyPlate, rtMyy_EMin)
      .Add({ctPlaneStructureM22_EnvelopeMax}, OnlyPlate, rtMyy_EMax)
      .Add({ctPlaneStructureM12_EnvelopeMin}, OnlyPlate, rtMxy_EMin)
      .Add({ctPlaneStructureM12_EnvelopeMax}, OnlyPlate, rtMxy_EMax)
      .Add({ctLinearStructureN_EnvelopeMin}, SetC, rtN_EMin)
      .Add({ctLinearStructureN_EnvelopeMax}, SetC, rtN_EMax)
      .Add({ctLinearStructureQ12_EnvelopeMin}, SetA, rtQ12_EMin)
      .Add({ctLinearStructureQ12_EnvelopeMax}, SetA, rtQ12_EMax)
      .Add({ctLinearStructureQ13_EnvelopeMin}, SetA, rtQ13_EMin)
      .Add({ctLinearStructureQ13_EnvelopeMax}, SetA, rtQ13_EMax)
      .Add({ctLinearStructureM2_EnvelopeMin}, SetA, rtM2_EMin)
      .Add({ctLinearStructureM2_EnvelopeMax}, SetA, rtM2_EMax)
      .Add({ctLinearStructureM3_EnvelopeMin}, SetA, rtM3_EMin)
      .Add({ctLinearStructureM3_EnvelopeMax}, SetA, rtM3_EMax)
      .Add({ctLinearStructureT1_EnvelopeMin, ctLinearStructureM1_EnvelopeMin}, SetA, rtT1_EMin)
      .Add({ctLinearStructureT1_EnvelopeMax, ctLinearStructureM1_EnvelopeMax}, SetA, rtT1_EMax)
      .Add({ctLinearStructureM1}, SetA, rtTorsionMoment)
      .Add({ctInterfaceEffectiveNormalStress}, OnlyInterface, rtTrn)
      .Add({ctInterfaceShearStress}, OnlyInterface, rtTrs)
      .Add({ctInterfaceShearStress2}, OnlyInterface, rtTrsz)
      .Add({ctDiscontinuityEffectiveNormalStress}, SetX, rtTrn)
      .Add({ctDiscontinuityShearStress}, SetX, rtTrs)
      .Add({ctDiscontinuityShearStress2}, SetX, rtTrsz)
      .Add({ctPExcess}, SetI, rtPExcess)
      .Add({ctPSteadyWithSuction}, SetI, rtPSteadyWithSuction)
      .Add({ctEffSaturationAsRatio}, SetI, rtEffSat)
      .Add({ctTemperature}, SetT, rtTemperature)
      .Add({ctQtTot}, SetH, rtTemperatureFlow)
      .Add({ct3DAnchorForce}, Anchors, rtN)
      .Add({ctTskinMax}, OnlyPileRow, rtTMax, TSpacing::Always)
      .Add({ctCtunnel}, SetP, rtTunnelContraction)
      .Add({ctCplanar}, SetP, rtTunnelContraction, TSpacing::None, HalfOfTunnelContraction)
      .Add({ctTSBond}, Cables, rtTractionN, TSpacing::Cable2DOnly)
      .Add({ctTSBondMax}, TStructureTypeSet{fsCable2D}, rtTMax, TSpacing::Always)
      .Add({ctTNBond}, Cables, rtTractionS, TSpacing::Cable2DOnly)
      .Add({ctTNBond2}, TStructureTypeSet{fsCable3D}, rtTractionT)
      .Add({ctEmbeddedStructureT1}, OnlyPileRow, rtTractionN, TSpacing::Always)
      .Add({ctEmbeddedStructureT2}, OnlyPileRow, rtTractionS, TSpacing::Always)
      .Add({ct2DEmbeddedStructureNx}, PileRowAndCable2D, rtNxx, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowQ}, OnlyPileRow, rtQxy, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowM}, OnlyPileRow, rtMxx, TSpacing::Always)
      .Add({ct2DEmbeddedStructureNx_EnvelopeMin}, PileRowAndCable2D, rtNxx_EMin, TSpacing::Always)
      .Add({ct2DEmbeddedStructureNx_EnvelopeMax}, PileRowAndCable2D, rtNxx_EMax, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowQ_EnvelopeMin}, OnlyPileRow, rtQxy_EMin, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowQ_EnvelopeMax}, OnlyPileRow, rtQxy_EMax, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowM_EnvelopeMin}, OnlyPileRow, rtMxx_EMin, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowM_EnvelopeMax}, OnlyPileRow, rtMxx_EMax, TSpacing::Always);
  return b.Rows();
}

// Fills the table for stress points, which is shorter than the one for nodes and not a plain
// subset of it. The normal force leaves out fsCable3D, and ct2DEmbeddedStructureNx covers the pile
// row without fsCable2D. Rows that appear in both tables are written twice, so a change meant for
// both has to be made in both.
TForceRows BuildStressPointRows() {
  TRowBuilder b;
  b.Add({ctLinearStructureN}, LinearN, rtN)
      .Add({ctLinearStructureQ12}, SetA, rtQz)
      .Add({ctLinearStructureQ13}, SetA, rtQy)
      .Add({ctLinearStructureM2}, SetA, rtMzz)
      .Add({ctLinearStructureM3}, SetA, rtMyy)
      .Add({ctLinearStructureM1}, SetA, rtTorsionMoment)
      .Add({ctLinearStructureTskin}, OnlyEmbeddedPile, rtTractionN)
      .Add({ctLinearStructureTlat}, OnlyEmbeddedPile, rtTractionS)
      .Add({ctLinearStructureTlat2}, OnlyEmbeddedPile, rtTractionT)
      .Add({ctPlaneStructureN11, ct2DNx}, SetP, rtNxx)
      .Add({ctPlaneStructureN22, ct2DNz}, SetPR, rtNyy)
      .Add({ctPlaneStructureQ12, ct2DQ}, SetQ, rtQxy)
      .Add({ctPlaneStructureQ23}, OnlyPlate, rtQyz)
      .Add({ctPlaneStructureQ13}, OnlyPlate, rtQxz)
      .Add({ctPlaneStructureM22}, OnlyPlate, rtMyy)
      .Add({ctPlaneStructureM12}, OnlyPlate, rtMxy)
      .Add({ctTSBond}, Cables, rtTractionN, TSpacing::Cable2DOnly)
      .Add({ctTNBond}, Cables, rtTractionS, TSpacing::Cable2DOnly)
      .Add({ctTNBond2}, TStructureTypeSet{fsCable3D}, rtTractionT)
      .Add({ctEmbeddedStructureT1}, OnlyPileRow, rtTractionN, TSpacing::Always)
      .Add({ctEmbeddedStructureT2}, OnlyPileRow, rtTractionS, TSpacing::Always)
      .Add({ct2DEmbeddedStructureNx}, OnlyPileRow, rtNxx, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowQ}, OnlyPileRow, rtQxy, TSpacing::Always)
      .Add({ct2DEmbeddedPileRowM}, OnlyPileRow, rtMxx, TSpacing::Always);
  // The sixteen plate envelopes, in the order of the contour types.
  constexpr TStructureForcesResultType envelopes[] = {
      rtNxx_EMin, rtNxx_EMax, rtNyy_EMin, rtNyy_EMax, rtQxy_EMin, rtQxy_EMax, rtQyz_EMin, rtQyz_EMax,
      rtQxz_EMin, rtQxz_EMax, rtMxx_EMin, rtMxx_EMax, rtMyy_EMin, rtMyy_EMax, rtMxy_EMin, rtMxy_EMax};
  // The contour type is computed by counting up from ctPlaneStructureN11_EnvelopeMin, so the
  // sixteen enumerators must stay consecutive and in the array's order. With i = 0 the row reads
  // rtNxx_EMin, and with i = 5 the sixth enumerator gets rtQxy_EMax. An enumerator inserted
  // between them would shift the later rows to wrong results without a compile error.
  for (std::size_t i = 0; i < std::size(envelopes); ++i)
    b.Add({static_cast<TContourType>(static_cast<std::size_t>(ctPlaneStructureN11_EnvelopeMin) + i)}, OnlyPlate,
          envelopes[i]);
  return b.Rows();
}

}  // namespace

const TForceRows& NodeForceRows() {
  // A function-local static is built once, on the first call, and the language makes that safe
  // when several threads call at the same time. The returned reference stays valid until program
  // exit.
  static const TForceRows rows = BuildNodeRows();
  return rows;
}

const TForceRows& StressPointForceRows() {
  static const TForceRows rows = BuildStressPointRows();
  return rows;
}

// Does not look at Used or Types, so the caller must have checked both. An unused row would still
// return the rtN value of the record.
double RowValue(const TForceRow& ARow, const TStructureForces& AForces, TStructureType AType,
                const TDataProvider& AProvider, const TDataQueryContext& ADQC) {
  double value = ARow.Factor * AForces.GetResult(ARow.Result);
  // Cable2DOnly serves rows shared by both cable kinds: fsCable2D is multiplied and fsCable3D is
  // not. With a spacing of 2.5 and a record value of 4, a ctTSBond row gives 10 for fsCable2D and
  // 4 for fsCable3D. The material is queried only when the rule applies.
  if (ARow.Spacing == TSpacing::Always || (ARow.Spacing == TSpacing::Cable2DOnly && AType == fsCable2D))
    value *= AProvider.GetMaterialLSpacing(ADQC);
  return value;
}

// Returns a double so that the index can be shown like other scalar results.
double StructureMaterialIndex(const TResultData& AResultData, const TStructure& AStructure) {
  const std::optional<std::int32_t> index =
      AResultData.GetMaterialXIndex(AStructure.StructureType(), AStructure.GetMaterialID());
  // Tests whether an index is present, not whether it is nonzero, so a valid index 0 comes back as
  // 0.0 and stays distinct from the -1.0 for no material.
  return index ? *index : -1.0;
}

}  // namespace qvx::structure_force_rows
