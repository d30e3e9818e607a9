// The result data of a loaded project: the store of the loaded step's results
// that the data model creates, owns and drives (prepare, fill by the result
// loaders, interpolate, extrapolate, query; reset and unit changes in between).
//
// The data model knows it through this class and makes it through a factory, so
// that the result subsystem can put its full implementation in place (the
// buffers and the value queries). The class itself keeps what holds without
// buffers: the call type, the initial and loaded result groups, which contour
// types the step has, and the longest line length; its driving operations do
// nothing and its value queries find no value.
//
// Buffers and values are in storage units; the data model converts the answers
// of the queries to presentation units.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>

#include "core/QvxPoint.h"
#include "model/datamodel/StructureFootData.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCalcInfo;
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;
class TGenInfo;
class TNodeList;
class TQvxMaterialList;
class TQvxMaterialXList;
class TSoilElemList;
class TSoilStructureLink;
class TStructureList;

class TResultData {
public:
  // What the data model hands over; nothing of it is owned. One of the two
  // material lists is given (classic or framework materials).
  struct TCreateArgs {
    TGenInfo* GenInfo = nullptr;
    TCalcInfo* CalcInfo = nullptr;
    TQvxMaterialList* Materials = nullptr;
    TQvxMaterialXList* MaterialsX = nullptr;
    const TStructureList* Structures = nullptr;
    bool IsMPM = false;
  };

  explicit TResultData(const TCreateArgs& AArgs) : FArgs(AArgs) { FContourTypePresent.fill(true); }
  TResultData(const TResultData&) = delete;
  TResultData& operator=(const TResultData&) = delete;
  virtual ~TResultData() = default;

  TGenInfo* GenInfo() const { return FArgs.GenInfo; }
  TCalcInfo* CalcInfo() const { return FArgs.CalcInfo; }
  TQvxMaterialList* MaterialList() const { return FArgs.Materials; }
  TQvxMaterialXList* MaterialXList() const { return FArgs.MaterialsX; }
  const TStructureList* Structures() const { return FArgs.Structures; }
  bool IsMPM() const { return FArgs.IsMPM; }

  TCallType CallType() const { return FCallType; }
  void SetCallType(TCallType AValue) { FCallType = AValue; }
  double MaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(double AValue) { FMaxLineLength = AValue; }

  // The groups prepared after a reset.
  void SetInitialResultGroups(TResultGroupSet AValue) { FInitialResultGroups = AValue; }
  TResultGroupSet InitialResultGroups() const { return FInitialResultGroups; }
  TResultGroupSet LoadedResultGroups() const { return FLoadedResultGroups; }
  // Adds the groups of AValue not loaded yet (groups are not released before Reset).
  virtual void SetLoadedResultGroups(TResultGroupSet AValue);

  // Clears the loaded results: every contour type present again, the loaded
  // groups back to the initial ones.
  virtual void Reset();
  // Node vectors to stress points, then strains.
  virtual void InterpolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList, TSoilElemList& ASoilElementList);
  // Smoothing of every loaded buffer to the nodes.
  virtual void ExtrapolateData(TResultGroupSet AResultGroups, TNodeList& ANodeList, TSoilElemList& ASoilElementList,
                               TStructureList* AStructureList, TSoilStructureLink* ASoilStructureLink);
  // The presentation units changed: drops what was computed in them (the
  // buffers stay in storage units); whether anything was dropped.
  virtual bool UnitsChanged();
  // Empties the cache of values computed per framework material.
  virtual void ClearMaterialXPropertyCache() {}

  // Values of a contour type at one place, in storage units. A missing value
  // sets *APErrorStatus (when given); without buffers every value is missing
  // (NaN, or the zero vector).
  virtual double GetScalarData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                               std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                               bool* APErrorStatus);
  virtual TQvxPointRec GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                    const TNode& ANode, TStructure* AContextualStructure,
                                                    std::int32_t AStateParameterIndex,
                                                    double ANoStateParameterDefaultResult, bool ASmoothed,
                                                    bool* APErrorStatus);
  virtual double GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure,
                                                   const TNode& ANode, bool ASmoothed, bool* APErrorStatus);
  virtual TQvxPointRec GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure,
                                                         const TNode& ANode, bool ASmoothed, bool* APErrorStatus);

  // Whether the loaded step has values of the contour type.
  virtual bool IsContourTypePresent(TContourType AContourType) const;
  void SetContourTypeNotPresent(std::span<const TContourType> AContourTypes);

  // The foot forces of the embedded piles and pile rows.
  TStructureFootDataList& EmbeddedPileFootDataList() { return FEmbeddedPileFootDataList; }

protected:
  TCreateArgs FArgs;

private:
  TCallType FCallType = TCallType::cltUndefined;
  TResultGroupSet FInitialResultGroups;
  TResultGroupSet FLoadedResultGroups;
  double FMaxLineLength = 0.0;
  std::array<bool, ContourTypeCount> FContourTypePresent{};
  TStructureFootDataList FEmbeddedPileFootDataList;
};

using TResultDataFactory = std::function<std::unique_ptr<TResultData>(const TResultData::TCreateArgs&)>;

// Puts a factory in place (an empty one restores the default); the previous one.
TResultDataFactory SetResultDataFactory(TResultDataFactory AFactory);
// The result data of a data model, made by the factory in place.
std::unique_ptr<TResultData> CreateResultData(const TResultData::TCreateArgs& AArgs);

}  // namespace qvx
