// Volume-modelled structures inside the shared box and strip models, with
// analytic stresses in them, for the structural forces of centre lines:
//
// - TPileBox: the 3 × 3 × 3 box whose middle column of 1 × 1 cells (x and y in
//   [1, 2]) is a cluster and material of its own ("Pile"), the rest "Soil";
// - TWallBox: the same box whose middle slab of cells (x in [1, 2]) is the
//   cluster "Wall", a plate in 3D;
// - TWallStrip: the 2D strip of [0, 4] × [0, 1] whose cell x in [1, 2] is the
//   wall, plane strain or axisymmetric.
//
// - TLPileBox: a box whose L-shaped pile (cluster 2, "Pile") rises as one
//   column of cells at x, y in [1, 2] and runs along the bottom layer to the
//   far end in x; for centre-line detection;
//
// - TColumnsBox: the 3 × 3 × 3 box whose columns of cells named by (x, y)
//   are clusters of their own (2, 3, ..., material "Pile 1", ...), the rest
//   cluster 1 ("Soil"): piles joined only through another cluster's column,
//   piles meeting along an edge, piles on the box's faces and corners; a
//   column outside the box is a cluster without elements.
//
// Each holds its data model inside a project as the views see it, the fields
// (TAnalyticFields: every stress component and the pore pressure linear in
// the position, so that the quadratic elements interpolate them exactly) and
// a filter that lets a cut see only the structure's elements. Over a square or
// a straight stretch a linear field f integrates to its value at the middle
// times the size, and f times the lever from the middle to (f(far end) − f(near
// end)) / 12 for a unit stretch: the closed forms the tests compare with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/forces/SoilElemUtils.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/scene/SceneServices.h"

namespace qvx::test {

// Skips every element the predicate does not accept (and those the base skips).
// With candidates (the accepted elements in element order) a cut visits only
// those, as the criteria filters of the structural forces let it.
class TStructureElementFilter final : public TSoilElemFilter {
public:
  explicit TStructureElementFilter(std::function<bool(const TSoilElem&)> AAccepts) : FAccepts(std::move(AAccepts)) {}
  std::string ClassName() const override { return "TStructureElementFilter"; }
  std::unique_ptr<TSoilElemFilter> Clone() const override {
    auto clone = std::make_unique<TStructureElementFilter>(FAccepts);
    clone->FCandidates = FCandidates;
    return clone;
  }
  bool ShouldSkip(const TSoilElem* ASoilElem) const override {
    return TSoilElemFilter::ShouldSkip(ASoilElem) || !FAccepts(*ASoilElem);
  }
  const std::vector<TSoilElem*>* CandidateElements() const override {
    return FCandidates.empty() ? nullptr : &FCandidates;
  }
  // The accepted elements of the model become the candidates.
  void NameCandidates(const TDataModel& AModel) {
    FCandidates.clear();
    const TSoilElemList& elements = AModel.SoilElementList();
    for (int i = 0; i < elements.Count(); ++i)
      if (FAccepts(*elements.Items(i))) FCandidates.push_back(elements.Items(i));
  }

private:
  std::function<bool(const TSoilElem&)> FAccepts;
  std::vector<TSoilElem*> FCandidates;
};

// The elements of one cluster.
inline TStructureElementFilter ClusterFilter(std::int32_t AClusterID) {
  return TStructureElementFilter(
      [AClusterID](const TSoilElem& AElement) { return AElement.ClusterID() == AClusterID; });
}

namespace pile_fixtures {
inline std::unique_ptr<TDataModel> MakeBox(
    TBoxSize ASize, const std::vector<std::string>& AMaterials,
    const std::function<std::int32_t(std::int32_t, std::int32_t, std::int32_t)>& ACluster) {
  auto model = CreateDataModel();
  BuildBoxModel(*model, ASize, AMaterials, ACluster);
  model->InitializeXZDiagonal();
  return model;
}

// The next step: every stress and the pore pressure times the factor, the
// project told of the step change.
inline void NextStep(TAnalyticFields& AFields, TFakeResultData& AResults, FakeVisualizationProject& AProject,
                     double AFactor) {
  TStressRec& s = AFields.Sigma0;
  for (double* v : {&s.Sxx, &s.Syy, &s.Szz, &s.Sxy, &s.Syz, &s.Szx}) *v *= AFactor;
  for (TQvxPointRec& g : AFields.SigmaGradient) g = AFactor * g;
  AFields.P0 *= AFactor;
  AFields.PGradient *= AFactor;
  AFields.Install(AResults);
  AProject.OnStepChanged().Notify(AProject.GetDataModel(), 1, 2);
}
}  // namespace pile_fixtures

struct TColumnsBox {
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();

  explicit TColumnsBox(std::vector<std::pair<int, int>> AColumns, TBoxSize ASize = CrossSectionBox) {
    std::vector<std::string> names{"Soil"};
    for (std::size_t i = 0; i < AColumns.size(); ++i) names.push_back("Pile " + std::to_string(i + 1));
    BuildBoxModel(*Model, ASize, names, [=](std::int32_t X, std::int32_t Y, std::int32_t) {
      for (std::size_t i = 0; i < AColumns.size(); ++i)
        if (AColumns[i] == std::pair<int, int>{X, Y}) return static_cast<std::int32_t>(i + 2);
      return 1;
    });
    Model->InitializeXZDiagonal();
  }
  std::vector<TSoilElem*> All() const {
    std::vector<TSoilElem*> elements;
    for (int i = 0; i < Model->SoilElementList().Count(); ++i) elements.push_back(Model->SoilElementList().Items(i));
    return elements;
  }
  std::vector<TSoilElem*> OfClusters(std::vector<std::int32_t> AClusters) const {
    std::vector<TSoilElem*> elements;
    for (TSoilElem* e : All())
      if (std::find(AClusters.begin(), AClusters.end(), e->ClusterID()) != AClusters.end()) elements.push_back(e);
    return elements;
  }
  TElementDictionary Dictionary(std::vector<std::int32_t> AClusters) const {
    TElementDictionary dictionary;
    for (TSoilElem* e : OfClusters(AClusters)) dictionary.Add(e);
    return dictionary;
  }
};

// A box of ASize cells whose L-shaped pile, cluster 2, is the column of cells
// x, y in [1, 2] and the bottom layer's cells from there to x = NX − 1.
struct TLPileBox {
  static constexpr std::int32_t PileCluster = 2;
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model;

  explicit TLPileBox(TBoxSize ASize = {8, 3, 8})
      : Model(pile_fixtures::MakeBox(ASize, {"Soil", "Pile"}, [=](std::int32_t X, std::int32_t Y, std::int32_t Z) {
          const bool column = X == 1 && Y == 1, leg = Z == 0 && Y == 1 && X >= 1 && X < ASize.NX - 1;
          return column || leg ? PileCluster : 1;
        })) {}
  std::vector<TSoilElem*> All() const {
    std::vector<TSoilElem*> elements;
    for (int i = 0; i < Model->SoilElementList().Count(); ++i) elements.push_back(Model->SoilElementList().Items(i));
    return elements;
  }
  TElementDictionary Pile() const {
    TElementDictionary dictionary;
    for (TSoilElem* e : All())
      if (e->ClusterID() == PileCluster) dictionary.Add(e);
    return dictionary;
  }
};

// The box with the pile column; the pile is cluster 2.
struct TPileBox {
  static constexpr std::int32_t PileCluster = 2;
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  TAnalyticFields Fields;
  FakeVisualizationProject Project;
  TStructureElementFilter Filter = ClusterFilter(PileCluster);

  // APileCells: the pile's width in cells, APileStart its first cell along x and y.
  explicit TPileBox(TBoxSize ASize = CrossSectionBox, std::int32_t APileStart = 1, std::int32_t APileCells = 1)
      : Project(pile_fixtures::MakeBox(ASize, {"Soil", "Pile"},
                                       [=](std::int32_t X, std::int32_t Y, std::int32_t) {
                                         const bool inside = X >= APileStart && X < APileStart + APileCells &&
                                                             Y >= APileStart && Y < APileStart + APileCells;
                                         return inside ? PileCluster : 1;
                                       }),
                TProjectType::ptQuelto3DComplete) {
    Fields.Install(Results.Last());
    Filter.NameCandidates(Model());
  }
  TDataModel& Model() const { return *Project.GetDataModel(); }
  // The next step: every stress and the pore pressure times the factor, the
  // project told of the step change.
  void NextStep(double AFactor) { pile_fixtures::NextStep(Fields, Results.Last(), Project, AFactor); }
};

// The box with the wall slab x in [1, 2]; the wall is cluster 2.
struct TWallBox {
  static constexpr std::int32_t WallCluster = 2;
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  TAnalyticFields Fields;
  FakeVisualizationProject Project{
      pile_fixtures::MakeBox(CrossSectionBox, {"Soil", "Wall"},
                             [](std::int32_t X, std::int32_t, std::int32_t) { return X == 1 ? WallCluster : 1; }),
      TProjectType::ptQuelto3DComplete};
  TStructureElementFilter Filter = ClusterFilter(WallCluster);

  TWallBox() { Fields.Install(Results.Last()); }
  TDataModel& Model() const { return *Project.GetDataModel(); }
  // As the pile box's.
  void NextStep(double AFactor) { pile_fixtures::NextStep(Fields, Results.Last(), Project, AFactor); }
};

// The strip with the wall in the cell x in [1, 2] (its two triangles).
struct TWallStrip {
  ScopedRegistry Registry;
  ScopedFakeResultData Results;
  TAnalyticFields Fields;
  FakeVisualizationProject Project;
  TStructureElementFilter Filter{[](const TSoilElem& AElement) {
    double x = 0;
    for (std::int32_t k = 0; k < 3; ++k) x += AElement.NodeAt(k).Coord().X / 3;
    return x > 1 && x < 2;
  }};

  explicit TWallStrip(TAnalysisType AAnalysis)
      : Project(
            [&] {
              auto model = CreateDataModel();
              BuildCrossSectionStrip2D(*model, AAnalysis);
              return model;
            }(),
            TProjectType::ptQuelto2DX) {
    Fields.Install(Results.Last());
  }
  TDataModel& Model() const { return *Project.GetDataModel(); }
};

}  // namespace qvx::test
