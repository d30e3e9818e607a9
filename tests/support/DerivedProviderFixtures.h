// Local provider chains for tests of the derived providers:
// - the derived providers of each chain in the order the registry asks them,
//   appended after whatever atomic providers a test puts first;
// - a probe that, placed first in a chain, keeps the deepest nesting of root
//   requests at which the chain was asked (a cycle among derived providers
//   shows as a depth that keeps growing);
// - TDerivedChainModel: result data over a data model with calculation
//   information, framework materials and structures of a test's own, and one
//   chain whose first provider answers stored values from tables, so that
//   stress and strain states and other inputs are table rows of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "results/DerivedKinematicDataProviders.h"
#include "results/DerivedSoilDataProvider.h"
#include "results/DerivedStressStrainDataProviders.h"
#include "results/DerivedStructureDataProviders.h"
#include "results/ProviderResultData.h"
#include "results/RootDataProvider.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// --- the derived tails of the chains, in asking order ----------------------------------------

inline void AddSoilNodeDerivedProviders(TRootDataProvider& ARoot) {
  ARoot.AddDataProvider<TDerivedPointDataProvider>();
  ARoot.AddDataProvider<TDerivedNodeDataProvider>();
  ARoot.AddDataProvider<TDerivedDisplacementDataProvider>();
  ARoot.AddDataProvider<TDerivedWaterDataProvider>();
  ARoot.AddDataProvider<TDerivedFlowDataProvider>();
  ARoot.AddDataProvider<TDerivedStressDataProvider>();
  ARoot.AddDataProvider<TDerivedStrainDataProvider>();
  ARoot.AddDataProvider<TDerivedSoilDataProvider>();
}

inline void AddSoilStressPointDerivedProviders(TRootDataProvider& ARoot) {
  ARoot.AddDataProvider<TDerivedPointDataProvider>();
  ARoot.AddDataProvider<TDerivedWaterDataProvider>();
  ARoot.AddDataProvider<TDerivedFlowDataProvider>();
  ARoot.AddDataProvider<TDerivedStressDataProvider>();
  ARoot.AddDataProvider<TDerivedStrainDataProvider>();
  ARoot.AddDataProvider<TDerivedSoilDataProvider>();
  ARoot.AddDataProvider<TDerivedVectorFromScalarDataProvider>();
}

inline void AddStructureNodeDerivedProviders(TRootDataProvider& ARoot) {
  ARoot.AddDataProvider<TDerivedPointDataProvider>();
  ARoot.AddDataProvider<TDerivedStructureNodeDataProvider>();
  ARoot.AddDataProvider<TDerivedDisplacementDataProvider>();
  ARoot.AddDataProvider<TDerivedWaterDataProvider>();
  ARoot.AddDataProvider<TDerivedStructureDataProvider>();
  ARoot.AddDataProvider<TDerivedFlowDataProvider>();
}

inline void AddStructureStressPointDerivedProviders(TRootDataProvider& ARoot) {
  ARoot.AddDataProvider<TDerivedPointDataProvider>();
  ARoot.AddDataProvider<TDerivedWaterDataProvider>();
  ARoot.AddDataProvider<TDerivedStructureDataProvider>();
}

inline void AddWaterLoadDerivedProviders(TRootDataProvider& ARoot) {
  ARoot.AddDataProvider<TDerivedPointDataProvider>();
  ARoot.AddDataProvider<TDerivedStructureNodeDataProvider>();
  ARoot.AddDataProvider<TDerivedStructureWaterDataProvider>();
}

// --- the nesting probe -----------------------------------------------------------------------

class TRootWalkDepthProbe : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view ClassName() const override { return "TRootWalkDepthProbe"; }

  int MaxDepth = 0;
  void Reset() { MaxDepth = 0; }

protected:
  bool DoGetScalarData(const TDataQueryContext&, double&) override { return seen(); }
  bool DoGetVectorData(const TDataQueryContext&, TQvxPointRec&) override { return seen(); }
  bool DoGetStressTensorData(const TDataQueryContext&, TStressRec&) override { return seen(); }
  bool DoGetStrainTensorData(const TDataQueryContext&, TStrainRec&) override { return seen(); }

private:
  bool seen() {
    MaxDepth = std::max(MaxDepth, TDerivedDataProvider::RootWalkDepth());
    return false;
  }
};

// A chain whose first provider is the nesting probe, with the places it is asked at.
struct TProbedChain {
  std::string Name;
  TRootDataProvider Root;
  TRootWalkDepthProbe* Probe = Root.AddDataProvider<TRootWalkDepthProbe>();
  std::vector<TDataQueryContext> Places;
  explicit TProbedChain(std::string AName) : Name(std::move(AName)) {}
};

// Asks every contour type in every slot at every place of the chains, with the
// error status on so that a value a chain cannot deliver ends quietly; fails
// the test where a request nests deeper than AMaxNesting root walks. The
// deepest nesting seen; ARequests counts the requests.
inline int DeepestNesting(std::vector<std::unique_ptr<TProbedChain>>& AChains, int AMaxNesting,
                          std::size_t& ARequests) {
  static const char* const slots[] = {"scalar", "vector", "stress tensor", "strain tensor"};
  int deepest = 0;
  for (const auto& chain : AChains)
    for (const TDataQueryContext& place : chain->Places)
      for (std::size_t ordinal = 0; ordinal < ContourTypeCount; ++ordinal)
        for (int slot = 0; slot < 4; ++slot) {
          TDataQueryContext context = place;
          context.FContourType = static_cast<TContourType>(ordinal);
          bool status = false;
          context.FErrorReportingMode = ermSetErrorStatus;
          context.SetErrorStatusPointer(&status);
          chain->Probe->Reset();
          TRootDataProvider& root = chain->Root;
          if (slot == 0) {
            double value = 0.0;
            root.GetScalarData(context, value);
          } else if (slot == 1) {
            TQvxPointRec value;
            root.GetVectorData(context, value);
          } else if (slot == 2) {
            TStressRec value;
            root.GetStressTensorData(context, value);
          } else {
            TStrainRec value;
            root.GetStrainTensorData(context, value);
          }
          ++ARequests;
          const int depth = chain->Probe->MaxDepth;
          deepest = std::max(deepest, depth);
          EXPECT_LE(depth, AMaxNesting) << chain->Name << ", " << slots[slot] << " of "
                                        << ContourTypeIdentifierText(context.FContourType);
        }
  return deepest;
}

// --- a chain over stored values as table rows ------------------------------------------------

class TDerivedChainModel {
public:
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TFakeMaterialXList MaterialsX;
  TFakeMaterialList Materials;
  TStructureList Structures;
  std::unique_ptr<TProviderResultData> Data;
  TRootDataProvider Root;
  // The stored values: asked first, answers what its tables hold.
  TRecordingDataProvider* Stored = Root.AddDataProvider<TRecordingDataProvider>("TStoredValues");

  explicit TDerivedChainModel(bool AIs3D = true) {
    Model->GenInfo()->SetIs3D(AIs3D);
    Model->GenInfo()->SetGravity(9.81);
    Model->GenInfo()->SetWWater(10.0);
    TCalcInfo& calcInfo = *Model->CalcInfo();
    if (!calcInfo.Reached()) calcInfo.SetReached(Model->Reached());
    calcInfo.SetIs3D(AIs3D);
    Reached().SetSumMWeight(1.0);
    Reached().SetSumMSf(1.0);
    TResultData::TCreateArgs args;
    args.GenInfo = Model->GenInfo();
    args.CalcInfo = Model->CalcInfo();
    args.Materials = &Materials;
    args.MaterialsX = &MaterialsX;
    args.Structures = &Structures;
    Data = std::make_unique<TProviderResultData>(args);
  }

  TCalcInfo& CalcInfo() { return *Model->CalcInfo(); }
  TReached& Reached() { return *Model->CalcInfo()->Reached(); }

  // A structure of the test's own on nodes at the points; owned by the model.
  template <class T>
  T* AddStructure(std::unique_ptr<T> AStructure, std::initializer_list<TQvxPointRec> APoints) {
    T* structure = AStructure.get();
    Structures.Add(AStructure.release());
    SetStructureNodes(Model->Nodes(), *structure, APoints);
    return structure;
  }

  // A context without location (the stored values do not look at it).
  TDataQueryContext Context(TContourType AType) const {
    TDataQueryContext context;
    context.InitializeRecord(Data.get(), AType);
    return context;
  }
  TDataQueryContext AtNode(TContourType AType, TStructure* AStructure, std::int32_t ANodeIndex = 0) const {
    TDataQueryContext context;
    context.InitializeRecord(Data.get(), AType, AStructure, AStructure->Nodes().Items(ANodeIndex));
    return context;
  }

  double Scalar(const TDataQueryContext& AContext) {
    double value = -12345.0;
    Root.GetScalarData(AContext, value);
    return value;
  }
  double Scalar(TContourType AType) { return Scalar(Context(AType)); }
  TQvxPointRec Vector(const TDataQueryContext& AContext) {
    TQvxPointRec value{-1, -1, -1};
    Root.GetVectorData(AContext, value);
    return value;
  }
  TQvxPointRec Vector(TContourType AType) { return Vector(Context(AType)); }
};

}  // namespace qvx::test
