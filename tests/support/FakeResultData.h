// A result data that answers fixed values in storage units and counts what the
// data model asks of it; the scoped guard makes every new data model use one
// and keeps a pointer to the last one made.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "model/datamodel/ResultData.h"

namespace qvx::test {

class TFakeResultData : public TResultData {
public:
  using TResultData::TResultData;

  // The answers; a hidden answer sets the error status.
  double Scalar = 0.0;
  TQvxPointRec Vector;
  bool Hidden = false;
  // Node values by place, when set (else Scalar).
  std::function<double(const TSoilElem*, const TNode&)> SoilNodeScalar;
  std::function<double(const TStructure*, const TNode&)> StructureNodeScalar;
  // Answers by contour type, when set: soil node, structure node and
  // stress-point scalars (these win over the above), hidden flags, and the
  // stress tensor at stress points.
  std::function<double(TContourType, const TSoilElem*, const TNode&)> SoilNodeValue;
  std::function<double(TContourType, const TStructure*, const TNode&)> StructureNodeValue;
  std::function<double(TContourType, const TStressPoint*)> StressPointScalar;
  // When set: the state parameters (ctStateParameter) at stress points by
  // index, NaN reported missing; and which contour types the step has.
  std::function<double(const TStressPoint*, std::int32_t)> StateParameterValue;
  std::function<bool(TContourType)> PresentByType;
  std::function<bool(TContourType)> HiddenByType;
  // When set: whether a soil node's scalar is missing (its value still comes back, as the data model's does).
  std::function<bool(const TNode&)> SoilNodeHidden;
  std::function<TStressRec(const TStressPoint*)> StressPointStress;
  // When set: the stress and strain tensors at soil nodes, and the vectors at
  // stress points and material points (else the base class answers).
  std::function<TStressRec(const TNode&)> NodeStress;
  std::function<TStrainRec(const TNode&)> NodeStrain;
  // When set: the strain tensor at soil nodes by contour type (ctEps, ctdEps, ctPEps); wins over NodeStrain.
  std::function<TStrainRec(TContourType, const TNode&)> NodeStrainOf;
  std::function<TQvxPointRec(TContourType)> PointVector;
  // When set: the vector at each stress point (wins over PointVector there).
  std::function<TQvxPointRec(TContourType, const TStressPoint*)> StressPointVector;
  // Node vectors by contour type, when set (else Vector, which ignores
  // HiddenByType): soil nodes and structure nodes. A soil-node vector of the total displacement also answers
  // the scalar of its length, so one field drives both the deformed positions
  // and |u|.
  std::function<TQvxPointRec(TContourType, const TSoilElem*, const TNode&)> SoilNodeVector;
  std::function<TQvxPointRec(TContourType, const TStructure*, const TNode&)> StructureNodeVector;
  // Structure stress-point values by contour type, when set (else the base class answers).
  std::function<double(TContourType, const TStructure*, const TStressPoint*)> StructureStressPointValue;
  // The one value of a structural element by contour type, when set (else the base class answers).
  std::function<double(TContourType, const TStructure*)> StructureElementValue;
  // Material-point scalars by contour type, when set (else the base class answers), and how many were asked.
  std::function<double(TContourType, const TMaterialPoint&)> MaterialPointScalar;
  int MaterialPointScalarCalls = 0;
  // Soil-node vectors asked.
  int SoilNodeVectorCalls = 0;
  // What was asked.
  int UnitsChangedCalls = 0;
  int CacheClears = 0;

  bool UnitsChanged() override {
    ++UnitsChangedCalls;
    return true;
  }
  void ClearMaterialXPropertyCache() override { ++CacheClears; }
  bool IsContourTypePresent(TContourType AContourType) const override {
    return PresentByType ? PresentByType(AContourType) : TResultData::IsContourTypePresent(AContourType);
  }
  double GetScalarData(TContourType AContourType, TSoilElem*, TStressPoint* AStressPoint, std::int32_t AIndex, double,
                       bool* APErrorStatus) override {
    if (StateParameterValue && AContourType == TContourType::ctStateParameter) {
      const double value = StateParameterValue(AStressPoint, AIndex);
      if (APErrorStatus) *APErrorStatus = std::isnan(value);
      return value;
    }
    return answer(AContourType, StressPointScalar ? StressPointScalar(AContourType, AStressPoint) : Scalar,
                  APErrorStatus);
  }
  double GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode, std::int32_t,
                               double, bool, bool* APErrorStatus) override {
    const double value = answer(AContourType,
                                SoilNodeValue    ? SoilNodeValue(AContourType, ASoilElem, ANode)
                                : SoilNodeScalar ? SoilNodeScalar(ASoilElem, ANode)
                                : SoilNodeVector && AContourType == TContourType::ctUtot
                                    ? SoilNodeVector(AContourType, ASoilElem, ANode).Length()
                                    : Scalar,
                                APErrorStatus);
    if (SoilNodeHidden && SoilNodeHidden(ANode) && APErrorStatus) *APErrorStatus = true;
    return value;
  }
  TStressRec GetSoilStressPointStressTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                            bool* APErrorStatus) override {
    if (!StressPointStress)
      return TResultData::GetSoilStressPointStressTensor(AContourType, AStressPoint, APErrorStatus);
    return answer(AContourType, StressPointStress(AStressPoint), APErrorStatus);
  }
  TStressRec GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                bool ASmoothed, bool* APErrorStatus) override {
    if (!NodeStress)
      return TResultData::GetSoilNodeContourTypeStressTensor(AContourType, ASoilElem, ANode, ASmoothed, APErrorStatus);
    return answer(AContourType, NodeStress(ANode), APErrorStatus);
  }
  TStrainRec GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                bool ASmoothed, bool* APErrorStatus) override {
    if (NodeStrainOf) return answer(AContourType, NodeStrainOf(AContourType, ANode), APErrorStatus);
    if (!NodeStrain)
      return TResultData::GetSoilNodeContourTypeStrainTensor(AContourType, ASoilElem, ANode, ASmoothed, APErrorStatus);
    return answer(AContourType, NodeStrain(ANode), APErrorStatus);
  }
  TQvxPointRec GetSoilStressPointVector(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                        bool* APErrorStatus) override {
    if (StressPointVector) return answer(AContourType, StressPointVector(AContourType, AStressPoint), APErrorStatus);
    if (!PointVector)
      return TResultData::GetSoilStressPointVector(AContourType, ASoilElem, AStressPoint, APErrorStatus);
    return answer(AContourType, PointVector(AContourType), APErrorStatus);
  }
  double GetSoilMaterialPointScalarData(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                        std::int32_t AParamIndex, double ANoStateParameterDefaultResult) override {
    ++MaterialPointScalarCalls;
    if (!MaterialPointScalar)
      return TResultData::GetSoilMaterialPointScalarData(AContourType, AMaterialPoint, AParamIndex,
                                                         ANoStateParameterDefaultResult);
    return MaterialPointScalar(AContourType, AMaterialPoint);
  }
  TQvxPointRec GetSoilMaterialPointVector(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                          double ANoStateParameterDefaultResult) override {
    if (!PointVector)
      return TResultData::GetSoilMaterialPointVector(AContourType, AMaterialPoint, ANoStateParameterDefaultResult);
    return PointVector(AContourType);
  }
  TQvxPointRec GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                            TStructure*, std::int32_t, double, bool, bool* APErrorStatus) override {
    ++SoilNodeVectorCalls;
    if (!SoilNodeVector) return answer(Vector, APErrorStatus);
    return answer(AContourType, SoilNodeVector(AContourType, ASoilElem, ANode), APErrorStatus);
  }
  double GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool,
                                           bool* APErrorStatus) override {
    return answer(AContourType,
                  StructureNodeValue    ? StructureNodeValue(AContourType, AStructure, ANode)
                  : StructureNodeScalar ? StructureNodeScalar(AStructure, ANode)
                                        : Scalar,
                  APErrorStatus);
  }
  double GetStructureStressPointScalarData(TContourType AContourType, TStructure* AStructure,
                                           TStressPoint* AStressPoint, bool* APErrorStatus) override {
    if (!StructureStressPointValue)
      return TResultData::GetStructureStressPointScalarData(AContourType, AStructure, AStressPoint, APErrorStatus);
    return answer(AContourType, StructureStressPointValue(AContourType, AStructure, AStressPoint), APErrorStatus);
  }
  double GetStructureElementScalarData(TContourType AContourType, TStructure* AStructure,
                                       bool* APErrorStatus) override {
    if (!StructureElementValue)
      return TResultData::GetStructureElementScalarData(AContourType, AStructure, APErrorStatus);
    return answer(AContourType, StructureElementValue(AContourType, AStructure), APErrorStatus);
  }
  TQvxPointRec GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                                 bool, bool* APErrorStatus) override {
    if (!StructureNodeVector) return answer(Vector, APErrorStatus);
    return answer(AContourType, StructureNodeVector(AContourType, AStructure, ANode), APErrorStatus);
  }

private:
  template <class T>
  T answer(const T& AValue, bool* APErrorStatus) const {
    if (APErrorStatus) *APErrorStatus = Hidden;
    return AValue;
  }
  template <class T>
  T answer(TContourType AContourType, const T& AValue, bool* APErrorStatus) const {
    if (APErrorStatus) *APErrorStatus = HiddenByType ? HiddenByType(AContourType) : Hidden;
    return AValue;
  }
};

class ScopedFakeResultData {
public:
  ScopedFakeResultData()
      : FSaved(SetResultDataFactory([this](const TResultData::TCreateArgs& AArgs) {
          auto data = std::make_unique<TFakeResultData>(AArgs);
          FLast = data.get();
          return std::unique_ptr<TResultData>(std::move(data));
        })) {}
  ~ScopedFakeResultData() { SetResultDataFactory(std::move(FSaved)); }
  ScopedFakeResultData(const ScopedFakeResultData&) = delete;
  ScopedFakeResultData& operator=(const ScopedFakeResultData&) = delete;

  // The result data of the data model made last.
  TFakeResultData& Last() const { return *FLast; }

private:
  TResultDataFactory FSaved;
  TFakeResultData* FLast = nullptr;
};

}  // namespace qvx::test
