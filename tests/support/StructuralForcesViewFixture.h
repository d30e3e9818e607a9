// The structural-forces views of tests: a 3D view over the pile box and a 2D
// view over the wall strip, each with the report catalogue, a recording
// renderer, the entity model and an object manager for centre lines; and a
// recording interpreter. Tests that need a centre-lines manager make theirs
// with the view list it is to follow (tests/forces/ObservablePlotCenterLineCommandsTest.cpp).
//
//   test::TStructuralForcesViewFixture f(test::TStructuralForcesViewFixture::TKind::Piles);
//   f.AddLine({R{1.4, 1.55, 0}, R{1.4, 1.55, 3}});   // a manual line through the pile, with segments
//   f.Data->GetCenterLines()->Count()                  // 1
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/EntityModel.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeRenderers.h"
#include "tests/support/PileFixtures.h"
#include "tests/support/RecordingInterpreter.h"
#include "tests/support/ReportCatalogue.h"
#include "visualization/core/CenterLineVisualizationData.h"

namespace qvx::test {

// What every structural-forces view of a test needs beside its model.
struct TStructuralForcesViewParts {
  ScopedReportCatalogue Catalogue;
  ScopedRecordingRendererClass Renderer;
  TEntityDescriptionFolder Folder;
  std::unique_ptr<TModel> Model;
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};

  void Attach(FakeVisualizationProject& AProject) {
    Model = std::make_unique<TModel>(AProject.GetDataModel(), Folder.ProjectDir());
    AProject.SetModel(Model.get());
  }
  // A manual line through the points with its segments, cut in the project with the filter.
  TStructuralForcesCenterLine* Line(TVisualizationProject_Abstract& AProject, const std::vector<TQvxPointRec>& APoints,
                                    bool AIs3D, const TSoilElemFilter& AFilter) {
    TQvxPointRecList points;
    for (const TQvxPointRec& p : APoints) points.Add(p);
    auto line = TCenterLine::CreateWith(&Objects, TCenterLineType::cltManual, points,
                                        TCenterLineHelper::CreateLocalAxes(points, AIs3D));
    return TStructuralForcesCenterLine::CreateFrom(&Objects, &AProject, *line, false, &AFilter, &AFilter).release();
  }
};

class TStructuralForcesViewFixture {
public:
  enum class TKind { Piles, Plates };

  explicit TStructuralForcesViewFixture(TKind AKind) : Kind(AKind) {
    if (AKind == TKind::Piles) Box.emplace();
    else Strip.emplace(TAnalysisType::atPlaneStrain);
    Parts = std::make_unique<TStructuralForcesViewParts>();
    Parts->Attach(Project());
    if (AKind == TKind::Piles)
      Data = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(&Project(), nullptr, nullptr);
    else Data = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(&Project(), nullptr, nullptr);
  }
  ~TStructuralForcesViewFixture() {
    Data.reset();
    Parts.reset();
  }
  TStructuralForcesViewFixture(const TStructuralForcesViewFixture&) = delete;
  TStructuralForcesViewFixture& operator=(const TStructuralForcesViewFixture&) = delete;

  FakeVisualizationProject& Project() { return Box ? Box->Project : Strip->Project; }
  const TSoilElemFilter& Filter() const {
    return Box ? static_cast<const TSoilElemFilter&>(Box->Filter) : static_cast<const TSoilElemFilter&>(Strip->Filter);
  }
  // A manual line of the view (through the pile or across the wall), with segments.
  TStructuralForcesCenterLine* AddLine(const std::vector<TQvxPointRec>& APoints) {
    TStructuralForcesCenterLine* line = Parts->Line(Project(), APoints, Kind == TKind::Piles, Filter());
    Data->CenterLineVisualizationData().AddCenterLine(line);
    return line;
  }

  const TKind Kind;
  // The model of the kind (the other stays empty).
  std::optional<TPileBox> Box;
  std::optional<TWallStrip> Strip;
  std::unique_ptr<TStructuralForcesViewParts> Parts;
  RecordingInterpreter Interpreter;
  // The view's data until a test hands it to a window (TakeData).
  std::unique_ptr<TVisualizationDataStructuralForces> Data;

  // The view's data as its window takes it (3D for piles, 2D for plates).
  template <class T>
  std::unique_ptr<T> TakeData() {
    return std::unique_ptr<T>(static_cast<T*>(Data.release()));
  }
};

}  // namespace qvx::test
