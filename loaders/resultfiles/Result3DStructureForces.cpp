// The readers of TResult3DLoader that bring the structural results of beams,
// embedded beams (with their grout bodies and cables), geogrids, interfaces
// and 3D discontinuities of a step into the structures' force records.
//
// Interface stress points and nodes are numbered across all interfaces, then
// all 3D discontinuities, each structure contributing its own count. Every
// read checks a block's length before it touches a value.
#include <algorithm>

#include "core/Translate.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureFootData.h"

namespace qvx {

// Short names of the result types and structure types the readers below use.
using RT = TStructureForces::TResultType;
using RV = TStructureForces::TResultTypeVector;
using ST = TStructureType;

namespace result_3d_structure_forces {

// The envelopes of beams and embedded beams, in block order.
const std::vector<RT>& BeamEnvelopeTypes() {
  static const std::vector<RT> types{RT::rtN_EMin,   RT::rtN_EMax,   RT::rtQ13_EMin, RT::rtQ13_EMax,
                                     RT::rtQ12_EMin, RT::rtQ12_EMax, RT::rtM3_EMin,  RT::rtM3_EMax,
                                     RT::rtM2_EMin,  RT::rtM2_EMax,  RT::rtT1_EMin,  RT::rtT1_EMax};
  return types;
}
// ReadBeamForces and ReadEmbeddedBeamForces share this list, so changing its order or length
// changes how "FSBEAMF" and "FSEPILF" are both read.
const std::vector<RT>& BeamForceTypes() {
  static const std::vector<RT> types{RT::rtN, RT::rtQy, RT::rtQz, RT::rtMyy, RT::rtMzz};
  return types;
}

// Values per geogrid in "GTFOR__" (three stress points of three values), per interface node in "FSINTFF".
inline constexpr std::size_t GeogridValues = 9;
// Three points of three values make up GeogridValues; the constants must be changed together,
// since value t of point k is looked up at 3 * k + t inside a geogrid's nine values.
inline constexpr std::size_t GeogridPoints = 3;
inline constexpr std::size_t InterfaceNodeValues = 6;
// The plastic history members an "IPLIHIS" pair sets (bit values 2 and 4).
inline constexpr TPlasticPointState InterfaceHistoryFirst{1};
inline constexpr TPlasticPointState InterfaceHistorySecond{2};

// The interfaces, then the 3D discontinuities.
std::vector<TStructure*> InterfaceWalk(const TInterfaceAndDiscontinuityList& AList) {
  // The order carries meaning: callers advance one running counter along this walk to find a
  // structure's values. Sorting it or dropping an entry would shift the values of the structures
  // behind it.
  std::vector<TStructure*> walk(AList.Interfaces);
  walk.insert(walk.end(), AList.Discontinuities.begin(), AList.Discontinuities.end());
  return walk;
}

}  // namespace result_3d_structure_forces

using namespace result_3d_structure_forces;

void TResult3DLoader::ReadBeamForces() {
  static constexpr ST kinds[] = {ST::fsBeam};
  ReadStructureFloatBlock("FSBEAMF", kinds, GetFloatScalarReaderFunc(BeamForceTypes()));
}

void TResult3DLoader::ReadBeamForceEnvelopes() {
  static constexpr ST kinds[] = {ST::fsBeam};
  ReadStructureFloatBlock("BM3FORX", kinds, GetFloatScalarReaderFunc(BeamEnvelopeTypes()));
}

// Forces, tractions and relative displacements are read with the same three kinds in the same
// order. The envelope, torsion and rotation readers leave out the grout bodies.
void TResult3DLoader::ReadEmbeddedBeamForces() {
  static constexpr ST kinds[] = {ST::fsEmbeddedPile, ST::fsAnchorGroutBody, ST::fsCable3D};
  ReadStructureFloatBlock("FSEPILF", kinds, GetFloatScalarReaderFunc(BeamForceTypes()));
  ReadStructureFloatBlock("TEMBED_", kinds,
                          GetFloatScalarReaderFunc({RT::rtTractionN, RT::rtTractionS, RT::rtTractionT}));
  ReadStructureFloatBlock(
      "UEMBED_", kinds,
      GetFloatScalarReaderFunc({RT::rtRelDeformationN, RT::rtRelDeformationS, RT::rtRelDeformationT}));
}

// Works in two passes: the node numbers of "FOOTFOR" first create the foot records, then "FSEPFOF"
// fills them by position. Without the second block the records stay, with no forces set here.
void TResult3DLoader::ReadEmbeddedBeamFootForces() {
  if (HasErrors() || !FXXXBinFile) return;
  TIntegerBlock* feet = FindIntegerBlock("FOOTFOR");
  if (!feet || feet->Count() == 0) return;
  TStructureFootDataList& list = FResultData->EmbeddedPileFootDataList();
  for (const std::int32_t node : IntegerValues(*feet)) FResultData->AddEmbeddedPileFootDataForNode(node);
  TFloatBlock* forceBlock = FindFloatBlock("FSEPFOF");
  if (!forceBlock) return;
  const std::vector<double> forces = FloatValues(*forceBlock);
  // Foot i takes the triple starting at 3 * i, so the list has to hold the feet in block order
  // from its beginning. Integer division drops an incomplete triple: seven values serve two feet
  // and the last value is unused. Feet beyond the values, or values beyond the feet, are passed
  // over.
  for (std::size_t i = 0; i < forces.size() / 3 && i < static_cast<std::size_t>(list.Count()); ++i) {
    TStructureFootData* foot = list.Items(static_cast<int>(i));
    foot->SetFNValue(forces[3 * i]);
    foot->SetFSValue(forces[3 * i + 1]);
    foot->SetFTValue(forces[3 * i + 2]);
  }
}

void TResult3DLoader::ReadEmbeddedBeamForceEnvelopes() {
  static constexpr ST kinds[] = {ST::fsEmbeddedPile, ST::fsCable3D};
  ReadStructureFloatBlock("EP3FORX", kinds, GetFloatScalarReaderFunc(BeamEnvelopeTypes()));
}

void TResult3DLoader::ReadEmbeddedBeamTorsion() {
  static constexpr ST kinds[] = {ST::fsEmbeddedPile, ST::fsCable3D};
  ReadStructureFloatBlock("EP3TORS", kinds, GetFloatScalarReaderFunc({RT::rtTorsionMoment}));
}

void TResult3DLoader::ReadBeamRotations() {
  static constexpr ST kinds[] = {ST::fsBeam, ST::fsEmbeddedPile, ST::fsCable3D};
  ReadStructureFloatBlock("RTOT_B3", kinds, GetFloatVectorReaderFunc(RV::rtvRot));
  ReadStructureFloatBlock("DRTOTB3", kinds, GetFloatVectorReaderFunc(RV::rtvdRot));
}

// Stores the forces twice: as read at the stress points, and extrapolated from there to the nodes.
// Geogrids are matched to the block by their position in the type list.
void TResult3DLoader::ReadGeogridForces() {
  if (HasErrors() || !FXXXBinFile) return;
  TStructureList& geogrids = FDataModel->GetStructureTypeList(ST::fsGeoGrid);
  if (geogrids.Count() == 0) return;
  TFloatBlock* block = FindFloatBlock("GTFOR__");
  if (!block || block->Count() == 0) return;
  const std::vector<double> values = FloatValues(*block);
  // Row j of the matrix holds the weights of the stress points for node j of a six-node triangle.
  // It does not depend on the geogrid, so it is fetched once before the loop.
  const TExtrapolationMatrix m = GetNodeExtrapolationMatrix(TSoilElemType::set2DTriangle6Nodes);
  static constexpr RT types[3] = {RT::rtNxx, RT::rtNyy, RT::rtQxy};
  for (std::int32_t i = 0; i < geogrids.Count(); ++i) {
    TStructure* geogrid = geogrids.Items(i);
    // Geogrid 1 starts at value 9, and its third stress point's Nyy (k = 2, t = 1) is value 9 + 6
    // + 1 = 16.
    const std::size_t o = GeogridValues * static_cast<std::size_t>(i);
    // A geogrid beyond the block's end keeps what it has.
    if (o + GeogridValues > values.size()) break;
    const std::size_t points = std::min<std::size_t>(GeogridPoints, geogrid->SPForcesList().Count());
    for (std::size_t k = 0; k < points; ++k)
      for (std::size_t t = 0; t < 3; ++t)
        geogrid->GetSPForces(static_cast<std::int32_t>(k))->SetResult(types[t], values[o + 3 * k + t]);
    // MaxExtrapolationNodes also bounds j as a row index of the matrix, so this limit must stay
    // even where a geogrid has more records.
    const std::int32_t nodes = std::min<std::int32_t>(geogrid->Forces().Count(), MaxExtrapolationNodes);
    for (std::int32_t j = 0; j < nodes; ++j) {
      TStructureForces* record = geogrid->Forces().Items(j);
      for (std::size_t t = 0; t < 3; ++t) {
        // The sum uses the block's values and not the stress-point records, so the nodes get their
        // result even when the geogrid has fewer than three of those records.
        double sum = 0.0;
        for (std::size_t k = 0; k < GeogridPoints; ++k)
          sum += m[static_cast<std::size_t>(j)][k] * values[o + 3 * k + t];
        record->SetResult(types[t], sum);
      }
    }
  }
}

// A missing block leaves the histories as they are, while a block that is present but empty passes
// the size check and gives the points an empty history.
void TResult3DLoader::ReadInterfacePlasticHistory() {
  if (!FXXXBinFile || HasErrors()) return;
  const TInterfaceAndDiscontinuityList list = TInterfaceAndDiscontinuityList::Create(*FDataModel);
  if (list.Count == 0) return;
  TIntegerBlock* block = FindIntegerBlock("IPLIHIS");
  if (!block) return;
  const std::vector<std::int32_t> values = IntegerValues(*block);
  if (!values.empty() &&
      static_cast<std::int64_t>(values.size()) != 2 * static_cast<std::int64_t>(list.StressPointCount)) {
    AddWrongSizeError(BlockLabel("XXX", "IPLIHIS", btInteger));
    return;
  }
  // s numbers the stress points across the whole walk and advances for null points too, because
  // the block holds a pair for them as well. Point 3 owns values 6 and 7.
  std::size_t s = 0;
  for (TStructure* structure : InterfaceWalk(list))
    for (std::int32_t k = 0; k < structure->NrStressPoints(); ++k, ++s) {
      TStructureStressPoint* point = structure->GetStressPoints(k);
      if (!point) continue;
      TPlasticPointSet history;
      if (2 * s + 1 < values.size()) {
        if (values[2 * s] != 0) history.Include(InterfaceHistoryFirst);
        if (values[2 * s + 1] != 0) history.Include(InterfaceHistorySecond);
      }
      point->SetIPLHistory(history);
    }
}

// The blocks are optional one by one: a missing or short float block leaves its figure untouched,
// whereas a point without a plastic code has its plastic state cleared.
void TResult3DLoader::ReadInterfaceStresses() {
  if (HasErrors() || !FXXXBinFile) return;
  const TInterfaceAndDiscontinuityList list = TInterfaceAndDiscontinuityList::Create(*FDataModel);
  if (list.Count == 0) return;
  // An absent block becomes an empty vector, which the bounds test in the helper below treats like
  // a block that is too short.
  const auto floats = [this](const char* AName) {
    TFloatBlock* block = FindFloatBlock(AName);
    return block ? FloatValues(*block) : std::vector<double>{};
  };
  const std::vector<double> excess = floats("SIGIEX0");
  const std::vector<double> steady = floats("WP_INTE");
  const std::vector<double> saturation = floats("SATEFFI");
  const std::vector<double> normal = floats("SIGIN00");
  const std::vector<double> shear1 = floats("SIGIS10");
  const std::vector<double> shear2 = floats("SIGIS20");
  TIntegerBlock* plasticBlock = FindIntegerBlock("PLASGPS");
  const std::vector<std::int32_t> plastic = plasticBlock ? IntegerValues(*plasticBlock) : std::vector<std::int32_t>{};
  // "PLASGPS" lists the soil stress points first, and the interface points follow. The product is
  // formed in 64 bits so that a large mesh does not overflow it.
  const std::int64_t soilValues =
      static_cast<std::int64_t>(std::max(FDataModel->GenInfo()->NrStressPointsPerElement(), 0)) *
      FDataModel->SoilElementList().Count();
  // With 10 soil elements of 4 points and 6 interface points the block must hold 46 values. Any
  // other non-empty size ends the reader before a pressure or stress is set, and no error is
  // added.
  if (!plastic.empty() && static_cast<std::int64_t>(plastic.size()) - soilValues != list.StressPointCount) return;
  // Returns false and leaves AValue alone past the end, so a caller must test the result before
  // using v, which may still hold the preceding figure.
  const auto at = [](const std::vector<double>& AValues, std::size_t AIndex, double& AValue) {
    if (AIndex >= AValues.size()) return false;
    AValue = AValues[AIndex];
    return true;
  };
  std::size_t s = 0;
  for (TStructure* structure : InterfaceWalk(list))
    for (std::int32_t k = 0; k < structure->NrStressPoints(); ++k, ++s) {
      double v = 0.0;
      // Pore pressures and saturation go into the force record with the same index k as the stress
      // point; points beyond the number of records get no such figures.
      if (k < structure->Forces().Count()) {
        TStructureForces* record = structure->Forces().Items(k);
        if (at(excess, s, v)) record->SetResult(RT::rtPExcess, v);
        if (at(steady, s, v)) record->SetResult(RT::rtPSteadyWithSuction, v);
        if (at(saturation, s, v)) record->SetResult(RT::rtEffSat, v);
      }
      TStructureStressPoint* point = structure->GetStressPoints(k);
      if (!point) continue;
      // The stress record is reused for interfaces: Sxx holds the normal stress, Syy and Szz the
      // two shear stresses.
      if (at(normal, s, v)) point->Stress().Sxx = v;
      if (at(shear1, s, v)) point->Stress().Syy = v;
      if (at(shear2, s, v)) point->Stress().Szz = v;
      const std::size_t p = static_cast<std::size_t>(soilValues) + s;
      if (p < plastic.size()) point->SetIPL(plastic[p]);
      else point->ClearIPL();
    }
}

// Does not ask for an open step file: without "FSINTFF" the value list is empty and the tractions
// are set to zero, overwriting what a step read before had left.
void TResult3DLoader::ReadInterfaceNodeForces() {
  if (HasErrors()) return;
  const TInterfaceAndDiscontinuityList list = TInterfaceAndDiscontinuityList::Create(*FDataModel);
  if (list.Count == 0) return;
  TFloatBlock* block = FindFloatBlock("FSINTFF");
  const std::vector<double> values = block ? FloatValues(*block) : std::vector<double>{};
  std::size_t t = 0;
  for (TStructure* structure : InterfaceWalk(list)) {
    const std::int32_t nodes = structure->Nodes().Count();
    for (std::int32_t j = 0; j < nodes && j < structure->Forces().Count(); ++j) {
      TStructureForces* record = structure->Forces().Items(j);
      // Six values belong to a node, of which the last three are stored. With t = 12 and j = 1 the
      // node starts at 78 and its tractions are values 81, 82 and 83.
      const std::size_t b = InterfaceNodeValues * (t + static_cast<std::size_t>(j));
      // A mesh preview, or a node beyond the block's end: no traction.
      const bool has = b + InterfaceNodeValues <= values.size();
      record->SetResult(RT::rtTrn, has ? values[b + 3] : 0.0);
      record->SetResult(RT::rtTrsz, has ? values[b + 4] : 0.0);
      record->SetResult(RT::rtTrs, has ? values[b + 5] : 0.0);
    }
    // Advances by the node count and not by the records filled, so a structure with fewer records
    // than nodes does not displace the ones after it.
    t += static_cast<std::size_t>(nodes);
  }
}

}  // namespace qvx
