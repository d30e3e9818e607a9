// Drawing a one-dimensional entity (a centre line) as plot records: a
// generator turns the entity into a stream of samples, broken into runs; the
// list pairs each sample with the one before it in its run; the item draws
// one pair at a time. The generator passes the entity's invalidations on, so
// that the item is rebuilt when the entity changes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "runtime/Object.h"
#include "visualization/core/VisualizationItems.h"

namespace qvx {

struct T1DSample {
  TQvxPointRec Coord{};
  // The direction in which the value is drawn away from the entity.
  TQvxPointRec Normal{};
  double Value = 0;
  TColor Color = 0;
  // What the sample belongs to (a segment), for picking; not owned.
  const void* Source = nullptr;
};

template <class T>
using TSamplePair = std::array<T, 2>;

class TSamplesList : public TObject {
public:
  std::string ClassName() const override { return "TSamplesList"; }
  // No pairs; the next sample starts a run.
  void Clear();
  // Pairs the sample with the one before it unless it starts a run.
  void AddSample(const T1DSample& ASample);
  // The next sample starts a new run.
  void AddDiscontinuity() { FShouldCreateDiscontinuity = true; }
  const std::vector<TSamplePair<T1DSample>>& SamplePairs() const { return FSamplePairs; }

private:
  std::vector<TSamplePair<T1DSample>> FSamplePairs;
  T1DSample FPrevSample;
  bool FShouldCreateDiscontinuity = true;
};

class TSamplesGenerator : public TObject {
public:
  TSamplesGenerator();
  ~TSamplesGenerator() override;
  TSamplesGenerator(const TSamplesGenerator&) = delete;
  TSamplesGenerator& operator=(const TSamplesGenerator&) = delete;
  std::string ClassName() const override { return "TSamplesGenerator"; }

  // A new list of the entity's samples; a failure of the generation passes on.
  std::unique_ptr<TSamplesList> CreateSamples();
  TMulticastEventNoArgs& OnInvalidated() { return *FOnInvalidated; }

protected:
  virtual void GenerateSamples(TSamplesList& ASamples) = 0;
  // Tells the item that the entity changed.
  void NotifyInvalidated() { FOnInvalidated->Notify(); }

private:
  std::unique_ptr<TMulticastEventNoArgs> FOnInvalidated;
};

class TVisualizationItem1DEntity : public TVisualizationItem {
public:
  // Takes the generator; the item is invalidated whenever the generator is.
  TVisualizationItem1DEntity(TDisplayManager* ADisplayManager, TColorManager* AColorManager,
                             std::unique_ptr<TSamplesGenerator> ASamplesGenerator);
  ~TVisualizationItem1DEntity() override;
  std::string ClassName() const override { return "TVisualizationItem1DEntity"; }
  TSamplesGenerator& SamplesGenerator() const { return *FSamplesGenerator; }

protected:
  // CreatePlotRecs, then AddSamplePair for every pair of a new samples list.
  void BuildPlotRecs() override;
  virtual void CreatePlotRecs() {}
  virtual void AddSamplePair(const T1DSample& A, const T1DSample& B) = 0;

private:
  void generatorInvalidated() { Invalidate(); }
  std::unique_ptr<TSamplesGenerator> FSamplesGenerator;
};

}  // namespace qvx
