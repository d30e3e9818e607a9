/*
 * Routes requests for curve data to one of two owned sources, chosen by calculation origin, and
 * presents the points of both as one sequence. A curve's data origin is first mapped to a
 * calculation origin, which selects the source that then fills the graph. Either source may be
 * absent: counts and enumeration treat it as empty, a presence query answers false, and generating
 * a curve throws. The enumeration and the counts read the sources anew on each call, so they hold
 * no copy that could go stale.
 */
#include "features/curves/CurveDataContainer.h"

#include "features/curves/Curve.h"
#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curve_data_container {

// The points of the data of those kinds.
template <class F>
std::int32_t CountOf(const TDataForCurves* AData, F AAccept) {
  if (!AData) return 0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < AData->CurvePointCount(); ++i)
    if (AAccept(AData->CurvePoint(i).NSPMPType())) ++count;
  return count;
}

bool IsNode(TNSPMPType AType) { return AType == TNSPMPType::nspmpNode || AType == TNSPMPType::nspmpStructureNode; }
bool IsStressPoint(TNSPMPType AType) {
  return AType == TNSPMPType::nspmpStressPoint || AType == TNSPMPType::nspmpStructureStressPoint;
}

}  // namespace curve_data_container

// --- TCurvePointsEnumerable --------------------------------------------------------------------

TCurvePointsEnumerable::const_iterator::const_iterator(const TCurvePointsEnumerable* AOwner, int APart,
                                                       std::int32_t AIndex)
    : FOwner(AOwner), FPart(APart), FIndex(AIndex) {
  skipEmpty();
}

// Moves to the next existing point, or to part 2, index 0, which equals end(). With two pre-calc
// points and no post-calc data, incrementing from part 0, index 1 gives index 2, which is past the
// last point; part 1 is null, so the position becomes the end.
void TCurvePointsEnumerable::const_iterator::skipEmpty() {
  while (FPart < 2) {
    const TDataForCurves* part = FOwner->FParts[FPart];
    if (part && FIndex < part->CurvePointCount()) return;
    ++FPart;
    FIndex = 0;
  }
  // Equality compares the index too, so an end position must have index 0; incrementing the end
  // therefore leaves it at the end.
  FIndex = 0;
}

// Must not be called at the end position, since FParts has no entry 2.
const TNodeStressPoint* TCurvePointsEnumerable::const_iterator::operator*() const {
  return &FOwner->FParts[FPart]->CurvePoint(FIndex);
}

TCurvePointsEnumerable::const_iterator& TCurvePointsEnumerable::const_iterator::operator++() {
  ++FIndex;
  skipEmpty();
  return *this;
}

std::int32_t TCurvePointsEnumerable::Count() const {
  std::int32_t count = 0;
  for (const TDataForCurves* part : FParts)
    if (part) count += part->CurvePointCount();
  return count;
}

// --- TCurveDataContainer -----------------------------------------------------------------------

TCurveDataContainer::TCurveDataContainer(std::unique_ptr<TDataForCurves> ACXXData,
                                         std::unique_ptr<TDataForCurves> AVistarData)
    : FCXXData(std::move(ACXXData)), FVistarData(std::move(AVistarData)) {
  // The pointers come from the members because the parameters are null after the move.
  FCurvePointsEnumerable = std::make_unique<TCurvePointsEnumerable>(FCXXData.get(), FVistarData.get());
}

TCurveDataContainer::~TCurveDataContainer() {
  // The enumerable holds plain pointers into both sources, so it goes before them.
  FCurvePointsEnumerable.reset();
  FVistarData.reset();
  FCXXData.reset();
}

TDataForCurves* TCurveDataContainer::GetDataFor(TCurvePointCalcOrigin AOrigin) const {
  switch (AOrigin) {
    case TCurvePointCalcOrigin::cpcoPreCalc: return FCXXData.get();
    case TCurvePointCalcOrigin::cpcoPostCalc: return FVistarData.get();
  }
  throw Exception(Format("Invalid TCurvePointCalcOrigin: %d", {static_cast<int>(AOrigin)}));
}

bool TCurveDataContainer::DataPresent(TCurvePointCalcOrigin AOrigin, const TNodeStressPoint* ANSP,
                                      TContourType AContourType, std::int32_t AStateParameterIndex,
                                      std::uint8_t AProjectDataType) const {
  TDataForCurves* data = GetDataFor(AOrigin);
  if (!data) return false;
  // Without a point the contour type and index are ignored; with one, the project data type is.
  if (!ANSP) return data->GetProjectDataPresent(AProjectDataType);
  return data->GetCurvesData().GetResultDataPresent(*ANSP, AContourType, AStateParameterIndex);
}

void TCurveDataContainer::Generate(TGraph& AGraph, TCurve& ACurve) const {
  const TCurvePointCalcOrigin origin = DataOriginToCalcOrigin(ACurve.DataOrigin());
  TDataForCurves* data = GetDataFor(origin);
  if (!data)
    throw Exception(Format("No curve data for the %s points",
                           {origin == TCurvePointCalcOrigin::cpcoPreCalc ? "pre-calc" : "post-calc"}));
  data->Generate(AGraph, ACurve);
}

std::int32_t TCurveDataContainer::NodeCount() const {
  using namespace curve_data_container;
  // Structure nodes count here as well, so adding StructureNodeCount to this total would count the
  // post-calc ones twice.
  return CountOf(FCXXData.get(), IsNode) + CountOf(FVistarData.get(), IsNode);
}

std::int32_t TCurveDataContainer::StressPointCount() const {
  using namespace curve_data_container;
  return CountOf(FCXXData.get(), IsStressPoint) + CountOf(FVistarData.get(), IsStressPoint);
}

std::int32_t TCurveDataContainer::MaterialPointCount() const {
  return curve_data_container::CountOf(FVistarData.get(),
                                       [](TNSPMPType AType) { return AType == TNSPMPType::nspmpSoilMaterialPoint; });
}

std::int32_t TCurveDataContainer::StructureNodeCount() const {
  return curve_data_container::CountOf(FVistarData.get(),
                                       [](TNSPMPType AType) { return AType == TNSPMPType::nspmpStructureNode; });
}

}  // namespace qvx
