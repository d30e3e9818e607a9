// The two tetrahedra of the canonical 3D model (clusters 1 "Sand" and 2
// "Clay", both active) with every soil result group of a step filled
// analytically, as a loader and the data model's processing leave them:
// - a scalar group g holds g in every stress point of the first element and
//   g + 100 in those of the second, so that an element's own node value is
//   the same; state parameter p holds 10 p + 1 and 10 p + 2;
// - the effective stress is (-10, -20, -30, 1, 2, 3) times 1 and 2, the
//   groundwater, heat and other stress-point vectors (1, 2, 3) times 1 and 2;
// - the nodes carry the linear displacement field u = (0.01 x, -0.003 y,
//   0.004 x) in ctUtot (so the total strain is constant), interpolated to the
//   stress points and differentiated, and the node with the largest ID a
//   total-displacement maximum of 0.25;
// - everything smoothed to the nodes.
// Helpers give a cluster a soil model and state parameters, and make contexts
// at nodes and stress points.
#pragma once

#include <memory>

#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePointSupport.h"
#include "results/DataProvider.h"
#include "results/ProviderResultData.h"
#include "model/VistarXInMemory.h"
#include "model/VistarXWrapper.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

// The soil-model numbers of the materials the tests use.
inline constexpr double MohrCoulombModel = 2;
inline constexpr double HSSmallModel = 4;
inline constexpr double NGIADPModel = 9;
inline constexpr double ConcreteModel = 13;
inline constexpr double UBC3DModel = 14;

class TAtomicProviderModel {
public:
  static constexpr std::int32_t MaxStateParameters = 16;
  static constexpr double SecondElementOffset = 100.0;
  static constexpr double MaxUtot = 0.25;

  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TResultData* Data = nullptr;
  TSoilElem* First = nullptr;
  TSoilElem* Second = nullptr;

  TAtomicProviderModel() {
    BuildTwoTetrahedraModel(*Model);
    Model->GenInfo()->SetNrSoilElements(2);
    Model->GenInfo()->SetNrNodes(Model->Nodes().Count());
    Data = Model->ResultData();
    First = Model->SoilElementList()[0];
    Second = Model->SoilElementList()[1];
    Second->SetIsActive(true);
    Fill();
  }

  // The stored value of scalar group g in an element (0: first, 1: second).
  static double GroupValue(std::int32_t AGroup, std::int32_t AElement) {
    return AGroup + SecondElementOffset * AElement;
  }
  static double StateParameterValue(std::int32_t AParameter, std::int32_t AElement) {
    return 10.0 * AParameter + 1.0 + AElement;
  }

  // The node of the first element at the point.
  TNode NodeAt(const TQvxPointRec& APoint) const {
    for (const TNode node : First->Nodes())
      if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node;
    return {};
  }

  // Gives the cluster of AElement a soil material of the model and state parameters.
  void SetSoilModel(TSoilElem* AElement, double AModel, std::int32_t AStateParameterCount = MaxStateParameters,
                    std::int32_t AUDSMOffset = -1) {
    TCluster* cluster = AElement->Cluster();
    auto* material = dynamic_cast<TFakeMaterialX*>(cluster->MaterialX());
    material->Set("SoilModel", AModel);
    // The cluster keeps what it read of its material: make it read again.
    const std::int32_t number = cluster->SoilMatNo();
    cluster->SetSoilMatNo(0);
    cluster->SetSoilMatNo(number);
    cluster->SetStateParameterCount(AStateParameterCount);
    cluster->SetUDSMOffset(AUDSMOffset);
  }

  TDataQueryContext AtNode(TContourType AType, TSoilElem* AElement, const TNode& ANode) const {
    TDataQueryContext context;
    context.InitializeRecord(Data, AType, AElement, ANode, nullptr);
    return context;
  }
  TDataQueryContext AtStressPoint(TContourType AType, TSoilElem* AElement, std::int32_t ALocalIndex = 0) const {
    TDataQueryContext context;
    context.InitializeRecord(Data, AType, AElement, AElement->GetStressPoint(ALocalIndex));
    return context;
  }

  TResultGroupSet Groups() const {
    return ResultGroupSetOf(
        {1, 3, 6, 8, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38});
  }

private:
  void Fill() {
    TResultData& data = *Data;
    const TResultGroupSet groups = Groups();
    data.SetLoadedResultGroups(groups);
    data.StateParamData().PrepareStressPointFilling(2 * First->NrStressPoints(), MaxStateParameters);
    TBufNodeSPValueData* nodeBuffers[] = {&data.PExcess(),         &data.PSteadyWithSuction(), &data.PExcessTotalMin(),
                                          &data.PExcessTotalMax(), &data.PExcessPhaseMin(),    &data.PExcessPhaseMax()};
    TBufSPVectorData* vectorBuffers[] = {&data.FlowVectorData(),         &data.HeatFlowVectorData(),
                                         &data.FlowEPPVectorData(),      &data.VapourFluxData(),
                                         &data.ActualPermeabilityData(), &data.HydraulicGradientData()};
    for (std::int32_t e = 0; e < 2; ++e) {
      const TSoilElem* element = e == 0 ? First : Second;
      const double f = e + 1.0;
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
        const std::int32_t id = element->StressPointNumber(k);
        for (std::int32_t g = 15; g <= 37; ++g)
          if (TBufSPValueData* buffer = data.SPValueBuffer(static_cast<TResultGroup>(g)))
            buffer->SetValue(id, GroupValue(g, e));
        for (std::int32_t p = 0; p < MaxStateParameters; ++p)
          data.StateParamData().SetValue(id, p, StateParameterValue(p, e));
        for (std::size_t b = 0; b < std::size(nodeBuffers); ++b)
          nodeBuffers[b]->SetStressPointValue(id, -(static_cast<double>(b) + 1.0) * f);
        for (TBufSPVectorData* buffer : vectorBuffers) buffer->SetVector(id, f, 2 * f, 3 * f);
        data.StressData().SetStress(id, -10 * f, -20 * f, -30 * f, f, 2 * f, 3 * f);
      }
    }
    for (TBufNodeSPValueData* buffer : nodeBuffers) buffer->SetHasValueInStressPoints(true);
    TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
    for (const TNode node : Model->Nodes()) {
      const TQvxPointRec p = node.Coord();
      u.SetVector(node.ID(), 0.01 * p.X, -0.003 * p.Y, 0.004 * p.X);
    }
    data.GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement).PrepareNodeFilling(Model->Nodes().Count());
    data.GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement).SetMaxTot(Model->Nodes().Count(), MaxUtot);
    data.InterpolateData(groups, Model->Nodes(), Model->SoilElementList());
    data.ExtrapolateData(groups, Model->Nodes(), Model->SoilElementList(), &Model->StructureList(),
                         &Model->SoilStructureLink());
  }
};

// Kernel results of the new calculation kernel for the first element of a
// TAtomicProviderModel (element index 0):
// - "Sig", six components, at its stress points (local point k holds
//   (k, 1, 2, 3, 4, 5)) and discontinuously at its nodes (node position i
//   holds (-i, ...));
// - "Eps", three components, at its stress points ((k, 0, 0));
// - "Utot", three components, fully continuous at the global nodes (element
//   -1, node index i holds (i, 2i, 3i)), and "Temperature" smoothed
//   partially continuous at node 0 of the element (17.5);
// - "PExcess" at material points 5 and 6 (-5, -6), with the points' positions.
inline std::shared_ptr<IResults> KernelResults(std::int32_t ANodeCount, std::int32_t AStressPointCount) {
  using TResult = TVistarMemoryResults::TResult;
  const auto result = [](std::string AName, std::uint64_t ASize, std::string ALocation, std::string AContinuity) {
    TResult r;
    r.Name = "ResultTypes.Soil." + std::move(AName);
    r.DataSize = ASize;
    r.Location = std::move(ALocation);
    r.NodalContinuity = std::move(AContinuity);
    return r;
  };
  TVistarMemoryResults* results = TVistarMemoryResults::Create();
  TResult sigAtPoints = result("Sig", 6, "StressPoint", "Discontinuous");
  TResult eps = result("Eps", 3, "StressPoint", "Discontinuous");
  for (std::int32_t k = 0; k < AStressPointCount; ++k) {
    sigAtPoints.StressPointValues[{0, k}] = {double(k), 1, 2, 3, 4, 5};
    eps.StressPointValues[{0, k}] = {double(k), 0, 0};
  }
  TResult sigAtNodes = result("Sig", 6, "Node", "Discontinuous");
  for (std::int32_t i = 0; i < 10; ++i) sigAtNodes.NodeValues[{0, i}] = {-double(i), 1, 2, 3, 4, 5};
  TResult utot = result("Utot", 3, "Node", "FullyContinuous");
  for (std::int32_t i = 0; i < ANodeCount; ++i) utot.NodeValues[{-1, i}] = {double(i), 2.0 * i, 3.0 * i};
  TResult temperature = result("Temperature", 1, "Node", "PartiallyContinuous");
  temperature.NodeValues[{0, 0}] = {17.5};
  TResult pexcess = result("PExcess", 1, "MaterialPoint", "FullyContinuous");
  pexcess.MaterialPointValues[5] = {-5};
  pexcess.MaterialPointValues[6] = {-6};
  results->Results = {sigAtPoints, eps, sigAtNodes, utot, temperature, pexcess};
  results->MaterialPointCoordinates[5] = {0.5, 0.25, 0.125};
  results->MaterialPointCoordinates[6] = {1, 2, 3};
  return AdoptVistarObject<IResults>(results);
}

// Kernel results with a result whose location the viewer does not know.
inline std::shared_ptr<IResults> KernelResultsOfUnknownLocation() {
  TVistarMemoryResults* results = TVistarMemoryResults::Create();
  TVistarMemoryResults::TResult cell;
  cell.Name = "ResultTypes.Soil.PExcess";
  cell.Location = "Cell";
  results->Results = {cell};
  return AdoptVistarObject<IResults>(results);
}

// A structure of kind T to which a test adds stress points of its own.
template <class T>
class TWithStressPoints : public T {
public:
  using T::T;
  TStructureStressPoint* AddStressPoint(std::int32_t AID, const TQvxPointRec& APosition) {
    auto* point = new TStructureStressPoint(AID, APosition.X, APosition.Y, APosition.Z);
    this->FStressPoints.Add(point);
    return point;
  }
};

// One structure of each kind the structure providers tell apart, each on
// nodes of its own along the x axis with two stress points, all forces filled:
// result r holds ForceValue(r) at nodes and 100 + ForceValue(r) at stress
// points, vector v holds VectorValue(v). The embedded piles form chain 7,
// whose foot is the last node of the pile with foot force FootForce; the
// pile row and the cables use framework material 1 with spacing Spacing. The
// stress points of the interface carry the stress (-5, 6, 7).
class TStructureProviderModel {
public:
  static constexpr double Spacing = 2.0;
  static constexpr double FootForce = -321.0;
  static constexpr std::int32_t PileChain = 7;

  static double ForceValue(TStructureForcesResultType AResult) { return 1.0 + static_cast<double>(AResult); }
  static TQvxPointRec VectorValue(TStructureForcesResultTypeVector AVector) {
    const double v = 1.0 + static_cast<double>(AVector);
    return {v, 10 * v, 100 * v};
  }

  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TFakeMaterialXList MaterialsX;
  std::unique_ptr<TProviderResultData> Data;
  TStructureList Structures;
  TWithStressPoints<TStructurePlate>* Plate = add(new TWithStressPoints<TStructurePlate>(1));
  TWithStressPoints<TStructurePlate2D>* Plate2D = add(new TWithStressPoints<TStructurePlate2D>(2, 3));
  TWithStressPoints<TStructureEmbeddedPile>* Pile = add(new TWithStressPoints<TStructureEmbeddedPile>(3));
  TWithStressPoints<TStructureEmbeddedPile>* UpperPile = add(new TWithStressPoints<TStructureEmbeddedPile>(4));
  TWithStressPoints<TStructureEmbeddedBeam>* PileRow = add(new TWithStressPoints<TStructureEmbeddedBeam>(5, 3));
  TWithStressPoints<TStructureCable2D>* Cable2D = add(new TWithStressPoints<TStructureCable2D>(6, 3));
  TWithStressPoints<TStructureCable3D>* Cable3D = add(new TWithStressPoints<TStructureCable3D>(7));
  TWithStressPoints<TStructureInterface2D>* Interface = add(new TWithStressPoints<TStructureInterface2D>(8, 3));
  TWithStressPoints<TStructureFixedAnchor>* FixedAnchor = add(new TWithStressPoints<TStructureFixedAnchor>(9));
  TWithStressPoints<TStructurePointLoad>* PointLoad = add(new TWithStressPoints<TStructurePointLoad>(10));
  TWithStressPoints<TStructureFixedAnchor3D>* PointSupport = add(new TWithStressPoints<TStructureFixedAnchor3D>(11));

  explicit TStructureProviderModel(bool AIs3D = true) {
    Model->GenInfo()->SetIs3D(AIs3D);
    static const ClassInfo cableClass{"TQvxCableMaterialX", &FakeMaterialClasses().MaterialXBase};
    MaterialsX.Add("Pile", 1, &FakeMaterialClasses().EmbeddedBeamMaterialX)->Set("LSpacing", Spacing);
    MaterialsX.Add("Cable", 2, &cableClass)->Set("LSpacing", Spacing);
    TResultData::TCreateArgs args;
    args.GenInfo = Model->GenInfo();
    args.CalcInfo = Model->CalcInfo();
    args.MaterialsX = &MaterialsX;
    args.Structures = &Structures;
    Data = std::make_unique<TProviderResultData>(args);
    double x = 0.0;
    for (TStructure* structure : Structures) {
      const std::int32_t count = std::max<std::int32_t>(structure->Nodes().Count(), 1);
      std::vector<TQvxPointRec> points;
      for (std::int32_t i = 0; i < count; ++i) points.push_back({x + 0.5 * i, 0.0, 0.0});
      SetStructureNodes(Model->Nodes(), *structure, points);
      structure->SetMaterialID(1);
      x += 10.0;
    }
    Cable2D->SetMaterialID(1);
    Cable3D->SetMaterialID(1);
    addStressPoints();
    for (TStructure* structure : Structures) {
      structure->CreateForces();
      for (TStructureForces* forces : structure->Forces()) fill(*forces, 0.0);
      for (TStructureForces* forces : structure->SPForcesList()) fill(*forces, 100.0);
    }
    Pile->SetChainNo(PileChain);
    UpperPile->SetChainNo(PileChain);
    auto* foot = new TStructureFootData(Pile, Pile->LastNode().ID());
    foot->SetFNValue(FootForce);
    Data->EmbeddedPileFootDataList().Add(foot);
    PointSupport->SetPSForce(42.0);
  }

  TDataQueryContext AtNode(TContourType AType, TStructure* AStructure, std::int32_t ANodeIndex = 0) const {
    TDataQueryContext context;
    context.InitializeRecord(Data.get(), AType, AStructure, AStructure->Nodes().Items(ANodeIndex));
    return context;
  }
  TDataQueryContext AtStressPoint(TContourType AType, TStructure* AStructure, std::int32_t AIndex = 0) const {
    TDataQueryContext context;
    context.InitializeRecord(Data.get(), AType, AStructure, AStructure->GetStressPoints(AIndex));
    return context;
  }
  TDataQueryContext OfStructure(TContourType AType, TStructure* AStructure) const {
    TDataQueryContext context;
    context.InitializeRecord(Data.get(), AType, AStructure);
    return context;
  }

private:
  template <class T>
  T* add(T* AStructure) {
    Structures.Add(AStructure);
    return AStructure;
  }
  static void fill(TStructureForces& AForces, double AOffset) {
    for (std::size_t r = 0; r < TStructureForces::ResultCount; ++r)
      AForces.SetResult(static_cast<TStructureForcesResultType>(r),
                        AOffset + ForceValue(static_cast<TStructureForcesResultType>(r)));
    for (std::size_t v = 0; v < TStructureForces::ResultVectorCount; ++v)
      AForces.SetResultVector(static_cast<TStructureForcesResultTypeVector>(v),
                              VectorValue(static_cast<TStructureForcesResultTypeVector>(v)));
  }
  void addStressPoints() {
    std::int32_t id = 1;
    const auto two = [&](auto* AStructure) {
      const TQvxPointRec at = AStructure->FirstNode().Coord();
      AStructure->AddStressPoint(id++, at);
      AStructure->AddStressPoint(id++, at + TQvxPointRec{0.25, 0.0, 0.0});
    };
    two(Plate);
    two(Plate2D);
    two(Pile);
    two(UpperPile);
    two(PileRow);
    two(Cable2D);
    two(Cable3D);
    two(Interface);
    for (TStructureStressPoint* point : Interface->StressPoints()) point->SetStress({-5, 6, 7, 0, 0, 0});
  }
};

}  // namespace qvx::test
