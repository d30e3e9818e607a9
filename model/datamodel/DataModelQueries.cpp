// The data model's value queries that the result data answers in storage
// units and the model hands on in presentation units: values of soil and
// structural elements, nodes, stress points and material points, vectors and
// tensors, their texts for tables, the calculated results (user formulas over
// other results) and the unit texts of contour types.
#include <cmath>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"

namespace qvx {

namespace DataModelQueries_detail {

// NaN and both infinities read as the translated N/A; a finite number goes to FloatToStr.
std::string ValueText(double AValue) { return std::isfinite(AValue) ? FloatToStr(AValue) : TranslateText("N/A"); }

// A null flag counts as not hidden. When the flag is set the number is dropped by passing NAN on,
// so the hidden text and the no-value text are the same N/A whatever number came with it.
std::string ValueText(double AValue, const bool* AHidden) {
  return AHidden && *AHidden ? ValueText(NAN) : ValueText(AValue);
}

// The text of a stress point's plastic-point contour types; false for any other contour type.
bool PlasticPointText(TContourType AContourType, const TStressPoint* AStressPoint, double AValue, std::string& AText) {
  if (AContourType == TContourType::ctPlasticPoint) {
    // The state the results give (the point's own or the database's); a point whose step states none reads as a
    // value not held, never as elastic.
    if (!AStressPoint || !std::isfinite(AValue) || AValue < 0) {
      // This test has to come before the cast below: converting NaN, an infinity or a value of -1
      // and less to an unsigned integer is undefined in C++. A missing stress point gives N/A too,
      // even when a usable number came along.
      AText = TranslateText("N/A");
      return true;
    }
    // The cast drops any fraction, so 2.0 and 2.7 both give state 2.
    const auto kind = static_cast<std::size_t>(AValue);
    // The bound check keeps the lookup inside the table of state names. A state number at or past
    // PlasticPointStateCount gives an empty text, not N/A.
    AText =
        kind < PlasticPointStateCount ? PlasticPointStateNames()[static_cast<TPlasticPointState>(kind)] : std::string();
    // True means the text is settled, even when it is empty, so the caller does not fall back to
    // printing the state as a number.
    return true;
  }
  if (IsPlasticPointHistoryContourType(AContourType)) {
    // History types are marks, not numbers: 1.0 gives X, while 0, a negative value or NaN leaves
    // the cell empty. N/A is never shown for them.
    AText = std::isfinite(AValue) && AValue > 0.0 ? "X" : "";
    return true;
  }
  // AText is left untouched here; the caller formats the number itself.
  return false;
}

}  // namespace DataModelQueries_detail

namespace dmq = DataModelQueries_detail;

// --- scalars ------------------------------------------------------------------------------

double TDataModel::GetSoilContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, bool* AHidden) {
  // The query writes to a local flag, because the return value depends on it even when the caller
  // passes a null AHidden.
  bool hidden = false;
  const double value = FResultData->GetSoilElementScalarData(AContourType, ASoilElem, &hidden);
  if (AHidden) *AHidden = hidden;
  // A hidden element gives NAN whatever the result data returned, so a caller that ignores the
  // flag still gets no usable number.
  return hidden ? NAN : ToPresentationValue(value, AContourType, 0);
}

// Serves stored contour types as well as calculated results. For the latter, AParamIndex selects
// the formula, and calcResultAtSoilNode calls back into this method for each variable the
// evaluator asks for.
double TDataModel::GetSoilNodeContourTypeData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                              TStructure* AContextualStructure, std::int32_t AParamIndex,
                                              double ANoStateParameterDefault, bool ASmoothed, bool* AHidden) {
  // Cleared up front because the calculated-result branch returns without touching the flag again;
  // the caller's variable would otherwise keep its old content.
  if (AHidden) *AHidden = false;
  if (AContourType == TContourType::ctCalcParameter)
    return ToPresentationValue(calcResultAtSoilNode(AParamIndex, ASoilElem, ANode, ANoStateParameterDefault, ASmoothed),
                               AContourType, AParamIndex);
  bool hidden = false;
  // The contextual structure is the result data's to use where its providers
  // tell the sides of an interface apart.
  const double value = FResultData->GetSoilNodeContourTypeScalar(
      AContourType, ASoilElem, ANode, AContextualStructure, AParamIndex, ANoStateParameterDefault, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  // A hidden or non-finite value goes back unconverted. Unlike the element query, a hidden node is
  // not turned into NAN, so a caller has to look at the flag before using the number.
  return hidden || !std::isfinite(value) ? value : ToPresentationValue(value, AContourType, AParamIndex);
}

double TDataModel::GetSoilMaterialPointContourTypeData(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                                       std::int32_t AParamIndex, double ANoStateParameterDefault) {
  // Calculated results are not evaluated at material points; the answer is a plain 0.0 and the
  // result data is not asked.
  if (AContourType == TContourType::ctCalcParameter) return 0.0;
  const double value =
      FResultData->GetSoilMaterialPointScalarData(AContourType, AMaterialPoint, AParamIndex, ANoStateParameterDefault);
  return ToPresentationValue(value, AContourType, AParamIndex);
}

// Chooses the node or the stress point query by what APoint holds. AContextualStructure and
// ASmoothed matter for nodes only; the stress point query takes neither.
double TDataModel::GetSoilPointContourTypeData(TContourType AContourType, TSoilElem* ASoilElem,
                                               const TNodeStressPoint& APoint, TStructure* AContextualStructure,
                                               std::int32_t AParamIndex, double ANoStateParameterDefault,
                                               bool ASmoothed, bool* AHidden) {
  if (APoint.IsNode())
    return GetSoilNodeContourTypeData(AContourType, ASoilElem, APoint.Node(), AContextualStructure, AParamIndex,
                                      ANoStateParameterDefault, ASmoothed, AHidden);
  if (APoint.IsStressPoint())
    return GetSoilStressPointContourTypeData(AContourType, ASoilElem, APoint.StressPoint(), AParamIndex,
                                             ANoStateParameterDefault, AHidden);
  // A point that is neither node nor stress point is a caller error and raises an exception, so it
  // cannot be mistaken for a missing value.
  throw Exception("Invalid TNodeStressPoint instance.");
}

double TDataModel::GetStructureContourTypeData(TContourType AContourType, TStructure* AStructure, bool* AHidden) {
  bool hidden = false;
  const double value = FResultData->GetStructureElementScalarData(AContourType, AStructure, &hidden);
  if (AHidden) *AHidden = hidden;
  return hidden ? NAN : ToPresentationValue(value, AContourType, 0);
}

// Gives the value at local coordinates Xi and Eta within the structure; Zeta is accepted but has
// no effect. A null structure gives NAN.
double TDataModel::GetStructureContourTypeDataAt(TContourType AContourType, TStructure* AStructure, double Xi,
                                                 double Eta, double /*Zeta*/, bool ASmoothed) {
  if (!AStructure) return NAN;
  return ToPresentationValue(structureValueAt(AContourType, *AStructure, Xi, Eta, ASmoothed), AContourType, 0);
}

double TDataModel::GetStructureStressPointContourTypeData(TContourType AContourType, TStructure* AStructure,
                                                          TStressPoint* AStressPoint, bool* AHidden) {
  bool hidden = false;
  const double value = FResultData->GetStructureStressPointScalarData(AContourType, AStructure, AStressPoint, &hidden);
  if (AHidden) *AHidden = hidden;
  // A hidden value is passed back as the result data gave it, in storage units, and only the flag
  // marks it. The text method further down replaces it with NAN for that reason.
  return hidden ? value : ToPresentationValue(value, AContourType, 0);
}

double TDataModel::GetStructurePointContourTypeData(TContourType AContourType, TStructure* AStructure,
                                                    const TNodeStressPoint& APoint, bool ASmoothed, bool* AHidden) {
  if (APoint.IsNode())
    return GetStructureNodeContourTypeData(AContourType, AStructure, APoint.Node(), ASmoothed, AHidden);
  if (APoint.IsStressPoint())
    return GetStructureStressPointContourTypeData(AContourType, AStructure, APoint.StressPoint(), AHidden);
  throw Exception("Invalid TNodeStressPoint instance.");
}

// The three foot force queries share one contour type for conversion, so N, S and T come out in
// the same unit. Only N also depends on the structure.
double TDataModel::GetFootForceN(std::int32_t AChainNo, TStructure* AStructure) {
  return ToPresentationValue(FResultData->GetFootForceN(AChainNo, AStructure), TContourType::ctFootForce, 0);
}

double TDataModel::GetFootForceS(std::int32_t AChainNo) {
  return ToPresentationValue(FResultData->GetFootForceS(AChainNo), TContourType::ctFootForce, 0);
}

double TDataModel::GetFootForceT(std::int32_t AChainNo) {
  return ToPresentationValue(FResultData->GetFootForceT(AChainNo), TContourType::ctFootForce, 0);
}

// --- vectors and tensors ------------------------------------------------------------------

std::optional<TQvxPointRec> TDataModel::GetSoilStressPointContourTypeVector(TContourType AContourType,
                                                                            TSoilElem* ASoilElem,
                                                                            TStressPoint* AStressPoint,
                                                                            std::int32_t AParamIndex, double) {
  bool hidden = false;
  const TQvxPointRec value = FResultData->GetSoilStressPointVector(AContourType, ASoilElem, AStressPoint, &hidden);
  // Here hidden is told by an empty optional, so there is no flag argument and no NAN vector.
  if (hidden) return std::nullopt;
  // Converting 1.0 yields the unit factor, which then scales all components: with a factor of
  // 1000, (1, 2, 3) becomes (1000, 2000, 3000). This works for conversions that purely multiply;
  // one with an offset could not be applied this way.
  return ToPresentationValue(1.0, AContourType, AParamIndex) * value;
}

TQvxPointRec TDataModel::GetSoilMaterialPointContourTypeVector(TContourType AContourType,
                                                               const TMaterialPoint& AMaterialPoint,
                                                               double ANoStateParameterDefault) {
  const TQvxPointRec value =
      FResultData->GetSoilMaterialPointVector(AContourType, AMaterialPoint, ANoStateParameterDefault);
  return ToPresentationValue(1.0, AContourType, 0) * value;
}

// Interpolates the nodal vectors with the structure's shape functions at Xi and Eta. A missing
// structure or a hidden contributing node gives a vector of three NANs, as there is no flag
// argument.
TQvxPointRec TDataModel::GetStructureContourTypeVectorAt(TContourType AContourType, TStructure* AStructure, double Xi,
                                                         double Eta, double /*Zeta*/, bool ASmoothed) {
  if (!AStructure) return {NAN, NAN, NAN};
  const TShapeArray shape = AStructure->GetShapeArray(Xi, Eta);
  const TStructureNodeList& nodes = AStructure->Nodes();
  TQvxPointRec value;
  // The loop stops at the shorter of the node list and the shape array, so neither is read past
  // its end.
  for (std::int32_t i = 0; i < nodes.Count() && i < static_cast<std::int32_t>(shape.size()); ++i) {
    const double weight = shape[static_cast<std::size_t>(i)];
    // Nodes with practically no weight are not even queried. At a point that coincides with a
    // node, a hidden neighbour of zero weight therefore does not hide the result. The absolute
    // value matters because shape functions can be negative.
    if (std::fabs(weight) < NegligibleShapeValue) continue;
    bool hidden = false;
    const TQvxPointRec nodeValue =
        FResultData->GetStructureNodeContourTypeVector(AContourType, AStructure, nodes.Items(i), ASmoothed, &hidden);
    // One hidden node that carries weight hides the whole point; a sum without its share would be
    // a wrong value that looks valid.
    if (hidden) return {NAN, NAN, NAN};
    // With weights 0.25 and 0.75 and nodal x components 4 and 8, the sum is 1 + 6 = 7, still in
    // storage units. The unit factor is applied once, after the loop.
    value = value + weight * nodeValue;
  }
  return ToPresentationValue(1.0, AContourType, 0) * value;
}

// The structure and the default for a missing state parameter are accepted but not used. The
// strain variant below works the same way.
TStressRec TDataModel::GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                          const TNode& ANode, TStructure*, std::int32_t AParamIndex,
                                                          double, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  TStressRec value =
      FResultData->GetSoilNodeContourTypeStressTensor(AContourType, ASoilElem, ANode, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  // A hidden tensor is returned unscaled, so its components must not be read as presentation
  // values.
  if (!hidden) value.Multiply(ToPresentationValue(1.0, AContourType, AParamIndex));
  return value;
}

TStrainRec TDataModel::GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                          const TNode& ANode, TStructure*, std::int32_t AParamIndex,
                                                          double, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  TStrainRec value =
      FResultData->GetSoilNodeContourTypeStrainTensor(AContourType, ASoilElem, ANode, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  if (!hidden) value.Multiply(ToPresentationValue(1.0, AContourType, AParamIndex));
  return value;
}

// Unlike the node tensors, this one is returned just as the result data gives it, with no unit
// factor applied.
TTensor TDataModel::GetSoilStressPointContourTypeTensor(TContourType AContourType, TSoilElem* ASoilElem,
                                                        TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                                        double ANoStateParameterDefault) {
  bool hasTensor = false;
  return FResultData->GetSoilStressPointDirectionTensor(AContourType, ASoilElem, AStressPoint, AParamIndex,
                                                        ANoStateParameterDefault, hasTensor);
}

// --- texts --------------------------------------------------------------------------------

std::string TDataModel::GetSoilContourTypeText(TContourType AContourType, TSoilElem* ASoilElem, bool* AHidden) {
  bool hidden = false;
  const double value = GetSoilContourTypeData(AContourType, ASoilElem, &hidden);
  if (AHidden) *AHidden = hidden;
  return dmq::ValueText(value, &hidden);
}

std::string TDataModel::GetStructureContourTypeText(TContourType AContourType, TStructure* AStructure, bool* AHidden) {
  bool hidden = false;
  const double value = GetStructureContourTypeData(AContourType, AStructure, &hidden);
  if (AHidden) *AHidden = hidden;
  return dmq::ValueText(value, &hidden);
}

// The node query may return a finite number for a hidden node, so the flag has to reach ValueText
// for the text to become N/A.
std::string TDataModel::GetSoilNodeContourTypeText(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                   TStructure* AContextualStructure, std::int32_t AParamIndex,
                                                   double ANoStateParameterDefault, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  const double value = GetSoilNodeContourTypeData(AContourType, ASoilElem, ANode, AContextualStructure, AParamIndex,
                                                  ANoStateParameterDefault, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  return dmq::ValueText(value, &hidden);
}

std::string TDataModel::GetStructureNodeContourTypeText(TContourType AContourType, TStructure* AStructure,
                                                        const TNode& ANode, bool ASmoothed, bool* AHidden) {
  bool hidden = false;
  const double value = GetStructureNodeContourTypeData(AContourType, AStructure, ANode, ASmoothed, &hidden);
  if (AHidden) *AHidden = hidden;
  return dmq::ValueText(value, &hidden);
}

// Plastic-point types get a state name or a mark; other types get the number.
std::string TDataModel::GetSoilStressPointContourTypeText(TContourType AContourType, TSoilElem* ASoilElem,
                                                          TStressPoint* AStressPoint, std::int32_t AParamIndex,
                                                          double ANoStateParameterDefault, bool* AHidden) {
  bool hidden = false;
  double value = GetSoilStressPointContourTypeData(AContourType, ASoilElem, AStressPoint, AParamIndex,
                                                   ANoStateParameterDefault, &hidden);
  if (AHidden) *AHidden = hidden;
  // Carries the hidden state into the number, since neither formatter below receives the flag. A
  // hidden point then reads N/A, or stays empty for a history type.
  if (hidden) value = NAN;
  std::string text;
  return dmq::PlasticPointText(AContourType, AStressPoint, value, text) ? text : dmq::ValueText(value);
}

std::string TDataModel::GetStructureStressPointContourTypeText(TContourType AContourType, TStructure* AStructure,
                                                               TStressPoint* AStressPoint, bool* AHidden) {
  bool hidden = false;
  double value = GetStructureStressPointContourTypeData(AContourType, AStructure, AStressPoint, &hidden);
  if (AHidden) *AHidden = hidden;
  if (hidden) value = NAN;
  std::string text;
  return dmq::PlasticPointText(AContourType, AStressPoint, value, text) ? text : dmq::ValueText(value);
}

std::string TDataModel::GetSoilMaterialPointContourTypeText(TContourType AContourType,
                                                            const TMaterialPoint& AMaterialPoint,
                                                            std::int32_t AParamIndex, double ANoStateParameterDefault) {
  return FloatToStr(
      GetSoilMaterialPointContourTypeData(AContourType, AMaterialPoint, AParamIndex, ANoStateParameterDefault));
}

// --- calculated results and units -----------------------------------------------------------

TCalculatedResultsEvaluator& TDataModel::CalcEvaluator() const {
  // Built on first use and kept, so later calls share one evaluator. The returned reference
  // belongs to the model.
  if (!FCalcEvaluator) FCalcEvaluator = std::make_unique<TCalculatedResultsEvaluator>(FCalculatedResults);
  return *FCalcEvaluator;
}

// The callback fetches each variable at the same node, already in presentation units, and without
// a contextual structure. It leaves the stop argument alone and passes no hidden flag, so a hidden
// variable does not end the evaluation here, unlike at stress points.
double TDataModel::calcResultAtSoilNode(std::int32_t AIndex, TSoilElem* ASoilElem, const TNode& ANode,
                                        double ANoStateParameterDefault, bool ASmoothed) {
  return CalcEvaluator().Evaluate(AIndex, [&](const TExtendedContourType& AVariable, bool&) {
    return GetSoilNodeContourTypeData(AVariable.ContourType, ASoilElem, ANode, nullptr, AVariable.ParamIndex,
                                      ANoStateParameterDefault, ASmoothed, nullptr);
  });
}

double TDataModel::calcResultAtStressPoint(std::int32_t AIndex, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                           double ANoStateParameterDefault, bool* AHidden) {
  // A hidden variable ends the evaluation: the result is hidden too.
  bool stopped = false;
  const double value = CalcEvaluator().Evaluate(
      AIndex,
      [&](const TExtendedContourType& AVariable, bool& AStop) {
        // The evaluator's stop argument is handed over as the hidden flag, which is how a hidden
        // variable ends the evaluation.
        return GetSoilStressPointContourTypeData(AVariable.ContourType, ASoilElem, AStressPoint, AVariable.ParamIndex,
                                                 ANoStateParameterDefault, &AStop);
      },
      &stopped);
  if (AHidden) *AHidden = stopped;
  return value;
}

TContourTypeArray TDataModel::GetCalcContourTypes(std::int32_t AIndex) const {
  return CalcEvaluator().GetCalcContourTypes(AIndex);
}

TContourTypeArray TDataModel::GetAllCalcContourTypes() const { return CalcEvaluator().GetAllCalcContourTypes(); }

// AIndex counts from zero. An index outside the list is accepted: the quantity stays undefined,
// its text empty, and only the numbered default name is filled in.
void TDataModel::GetCalcParameterData(std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                                      TQuantityType_DataModel& AQuantityType) const {
  AParamName.clear();
  AParamQuantityType.clear();
  AQuantityType = TQuantityType_DataModel::qtdmUndefined;
  if (AIndex >= 0 && AIndex < FCalculatedResults.Count()) {
    const TCalculatedResult& result = *FCalculatedResults.Items(AIndex);
    AParamName = result.Description();
    AParamQuantityType = result.QuantityType();
    AQuantityType = TGenInfo::GetQuantityTypeFromString(AParamQuantityType);
    // A recognised quantity type has its stored text replaced by the model's text for it; an
    // unrecognised one keeps the text as stored in the result.
    if (AQuantityType != TQuantityType_DataModel::qtdmUndefined)
      AParamQuantityType = FGenInfo->QuantityTypeToString(AQuantityType);
  }
  // The default name counts from one, so index 2 reads "Calculated result 3". Widening to 64 bits
  // before adding keeps the largest 32-bit index from overflowing.
  if (AParamName.empty()) AParamName = TranslateText("Calculated result") + " " + IntToStr(std::int64_t{AIndex} + 1);
}

std::string TDataModel::GetUnit(TContourType AContourType) const {
  // Goes from contour type to quantity kind to text, so contour types of the same kind share one
  // unit text.
  return FGenInfo->QuantityTypeToString(ContourTypeQuantityKinds()[AContourType]);
}

}  // namespace qvx
