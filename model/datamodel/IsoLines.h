// Lines of plane models on which a soil result takes one value, traced through
// all soil elements and written as segments into a node list: each pair of
// points (1st-2nd, 3rd-4th, ...) is one straight segment; segments are neither
// joined nor ordered. The frost line is the line of 0 °C of the temperature
// results; the phreatic line builder (PhreaticLine.h) traces the zero line of
// the pore pressure with the same builder.
#pragma once

#include <cstdint>

#include "core/QvxPoint.h"
#include "model/datamodel/ResultFilter.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TNodeList;
class TSoilElem;

class TIsoLineBuilder {
public:
  explicit TIsoLineBuilder(TDataModel* ADataModel);

  // Appends to AOutputList the segments of the line on which AResultType (in
  // presentation units, smoothed at the nodes) equals AIsoValue, over the
  // elements whose value of AResultType is shown. A node without a value counts
  // as 0. Crossings are sought inside each drawing sub-triangle of an element,
  // and along every side whose neighbour is missing or in another cluster.
  void Build(TNodeList& AOutputList, double AIsoValue, TContourType AResultType);

private:
  // The node value minus the iso value.
  double relativeValue(TSoilElem& AElement, std::int32_t ALocalNode) const;
  TQvxPointRec nodePosition(const TSoilElem& AElement, std::int32_t ALocalNode) const;
  // Where the value between the element's local nodes A and B (relative values
  // C and D) reaches the iso value; A's position when C and D are equal.
  TQvxPointRec crossing(const TSoilElem& AElement, std::int32_t A, std::int32_t B, double C, double D) const;
  void addSegment(const TQvxPointRec& A, const TQvxPointRec& B);
  void traceSubTriangles(TSoilElem& AElement);
  void traceSides(TSoilElem& AElement);

  TDataModel* FDataModel;
  TNodeList* FOuputList = nullptr;
  double FIsoValue = 0.0;
  TContourType FResultType = TContourType::ctUndefined;
  bool FUpdatedMesh = false;
  TResultFilter FResultFilter;
};

class TFrostLineBuilder {
public:
  explicit TFrostLineBuilder(TDataModel* ADataModel) : FDataModel(ADataModel) {}

  // Empties AFrostLine; when the loaded step has temperatures, traces into it
  // the iso line of ctTemperature at 273.15 K in the project's presentation
  // unit of temperature.
  void Build(TNodeList& AFrostLine);

private:
  TDataModel* FDataModel;
};

}  // namespace qvx
