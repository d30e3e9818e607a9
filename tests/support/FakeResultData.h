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
  // Soil node values by contour type, when set (before SoilNodeScalar).
  std::function<double(TContourType, const TSoilElem*, const TNode&)> SoilNodeValue;
  std::function<double(const TStructure*, const TNode&)> StructureNodeScalar;
  // Structure node values by contour type, when set (before StructureNodeScalar).
  std::function<double(TContourType, const TStructure*, const TNode&)> StructureNodeValue;
  // What was asked.
  int UnitsChangedCalls = 0;
  int CacheClears = 0;

  bool UnitsChanged() override {
    ++UnitsChangedCalls;
    return true;
  }
  void ClearMaterialXPropertyCache() override { ++CacheClears; }
  double GetScalarData(TContourType, TSoilElem*, TStressPoint*, std::int32_t, double, bool* APErrorStatus) override {
    return answer(Scalar, APErrorStatus);
  }
  double GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode, std::int32_t,
                               double, bool, bool* APErrorStatus) override {
    if (SoilNodeValue) return answer(SoilNodeValue(AContourType, ASoilElem, ANode), APErrorStatus);
    return answer(SoilNodeScalar ? SoilNodeScalar(ASoilElem, ANode) : Scalar, APErrorStatus);
  }
  TQvxPointRec GetSoilNodeContourTypeVector(TContourType, TSoilElem*, const TNode&, TStructure*, std::int32_t, double,
                                            bool, bool* APErrorStatus) override {
    return answer(Vector, APErrorStatus);
  }
  double GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                           bool, bool* APErrorStatus) override {
    if (StructureNodeValue) return answer(StructureNodeValue(AContourType, AStructure, ANode), APErrorStatus);
    return answer(StructureNodeScalar ? StructureNodeScalar(AStructure, ANode) : Scalar, APErrorStatus);
  }
  TQvxPointRec GetStructureNodeContourTypeVector(TContourType, TStructure*, const TNode&, bool,
                                                 bool* APErrorStatus) override {
    return answer(Vector, APErrorStatus);
  }

private:
  template <class T>
  T answer(const T& AValue, bool* APErrorStatus) const {
    if (APErrorStatus) *APErrorStatus = Hidden;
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
