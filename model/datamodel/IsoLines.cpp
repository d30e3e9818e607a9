#include "model/datamodel/IsoLines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/GenInfo.h"
#include "model/SystemOfUnits_DataModel.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace iso_lines {

// The freezing point of water.
constexpr double FreezingPointKelvin = 273.15;

}  // namespace iso_lines

TIsoLineBuilder::TIsoLineBuilder(TDataModel* ADataModel) : FDataModel(ADataModel), FResultFilter(ADataModel) {}

void TIsoLineBuilder::Build(TNodeList& AOutputList, double AIsoValue, TContourType AResultType) {
  FOuputList = &AOutputList;
  FIsoValue = AIsoValue;
  FResultType = AResultType;
  FUpdatedMesh = FDataModel->CalcInfo()->UpdatedMesh();
  for (TSoilElem* element : FDataModel->SoilElementList()) {
    if (!element || FResultFilter.IsResultFiltered(FResultType, *element)) continue;
    traceSubTriangles(*element);
    traceSides(*element);
  }
}

double TIsoLineBuilder::relativeValue(TSoilElem& AElement, std::int32_t ALocalNode) const {
  const TNode node = AElement.Node(ALocalNode);
  bool missing = true;
  const double value =
      node ? FDataModel->GetSoilNodeContourTypeData(FResultType, &AElement, node, nullptr, 0, 0.0, true, &missing)
           : NAN;
  if (missing || std::isnan(value)) return -FIsoValue;
  return value - FIsoValue;
}

TQvxPointRec TIsoLineBuilder::nodePosition(const TSoilElem& AElement, std::int32_t ALocalNode) const {
  const TNode node = AElement.Node(ALocalNode);
  if (!node) return {};
  return FUpdatedMesh ? node.UpdatedCoord() : node.Coord();
}

TQvxPointRec TIsoLineBuilder::crossing(const TSoilElem& AElement, std::int32_t A, std::int32_t B, double C,
                                       double D) const {
  const TQvxPointRec pa = nodePosition(AElement, A);
  if (C == D) return pa;
  const double t = -C / (D - C);
  return (1.0 - t) * pa + t * nodePosition(AElement, B);
}

void TIsoLineBuilder::addSegment(const TQvxPointRec& A, const TQvxPointRec& B) {
  // Points within 1e-10 of each other make no segment.
  if (A == B) return;
  FOuputList->Add(A.X, A.Y, A.Z);
  FOuputList->Add(B.X, B.Y, B.Z);
}

void TIsoLineBuilder::traceSubTriangles(TSoilElem& AElement) {
  const TShapeData* shape = AElement.ShapeData();
  for (std::int32_t face = 0; face < shape->NrFaces(); ++face) {
    struct TCorner {
      std::int32_t Node;
      double Value;
    };
    std::array<TCorner, 3> corners;
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::int32_t node = shape->GetFaceNode(face, k);
      corners[static_cast<std::size_t>(k)] = {node, relativeValue(AElement, node)};
    }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const TCorner& A, const TCorner& B) { return A.Value < B.Value; });
    const TCorner& low = corners[0];
    const TCorner& middle = corners[1];
    const TCorner& high = corners[2];
    if (low.Value > 0.0 || high.Value < 0.0) continue;
    if (low.Value == 0.0 && high.Value == 0.0) continue;
    const TQvxPointRec first = crossing(AElement, low.Node, high.Node, low.Value, high.Value);
    const TQvxPointRec second = middle.Value > 0.0
                                    ? crossing(AElement, low.Node, middle.Node, low.Value, middle.Value)
                                    : crossing(AElement, middle.Node, high.Node, middle.Value, high.Value);
    addSegment(first, second);
  }
}

void TIsoLineBuilder::traceSides(TSoilElem& AElement) {
  const TModelComponentSet sides = AElement.SupportedSideTypes();
  for (std::size_t s = 0; s < EnumCount<TModelComponentType>(); ++s) {
    const auto side = static_cast<TModelComponentType>(s);
    if (!sides.Contains(side)) continue;
    const TSoilElem* across = AElement.GetAdjacentElement(side);
    if (across && across->ClusterID() == AElement.ClusterID()) continue;
    const TShapeData* shape = AElement.GetSideShapeData(side);
    std::vector<TQvxPointRec> crossings;
    for (std::int32_t i = 0; i + 1 < shape->NrNodeIndices(); ++i) {
      const std::int32_t a = shape->GetNodeIndices(i);
      const std::int32_t b = shape->GetNodeIndices(i + 1);
      const double c = relativeValue(AElement, a);
      const double d = relativeValue(AElement, b);
      if (c * d < 0.0) crossings.push_back(crossing(AElement, a, b, c, d));
    }
    // Paired in the order found; a lone last crossing makes nothing.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) addSegment(crossings[i], crossings[i + 1]);
  }
}

void TFrostLineBuilder::Build(TNodeList& AFrostLine) {
  AFrostLine.Clear();
  if (!FDataModel->ResultData()->IsContourTypePresent(TContourType::ctTemperature)) return;
  const double freezing = FDataModel->GenInfo()
                              ->PresentationSystemOfUnits()
                              ->GetUnitFor(TQuantityType_DataModel::qtdmTemperature)
                              ->ToPresentation(iso_lines::FreezingPointKelvin);
  TIsoLineBuilder(FDataModel).Build(AFrostLine, freezing, TContourType::ctTemperature);
}

}  // namespace qvx
