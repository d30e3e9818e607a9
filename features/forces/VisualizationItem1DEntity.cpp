/*
 * Turns a stream of samples into pairs of neighbours and hands them one by one to the drawing
 * item. Each build asks the generator for a fresh list, so no samples carry over from an earlier
 * build.
 */
#include "features/forces/VisualizationItem1DEntity.h"

namespace qvx {

void TSamplesList::Clear() {
  FSamplePairs.clear();
  FShouldCreateDiscontinuity = true;
}

// Samples A, B, a discontinuity, then C, D give the pairs (A, B) and (C, D). A run of one sample
// gives none.
void TSamplesList::AddSample(const T1DSample& ASample) {
  if (FShouldCreateDiscontinuity) FShouldCreateDiscontinuity = false;
  else FSamplePairs.push_back({FPrevSample, ASample});
  FPrevSample = ASample;
}

TSamplesGenerator::TSamplesGenerator() {
  TMulticastEventManager::Register(this);
  FOnInvalidated = std::make_unique<TMulticastEventNoArgs>(this);
}

TSamplesGenerator::~TSamplesGenerator() { TMulticastEventManager::Unregister(this); }

std::unique_ptr<TSamplesList> TSamplesGenerator::CreateSamples() {
  auto samples = std::make_unique<TSamplesList>();
  GenerateSamples(*samples);
  return samples;
}

TVisualizationItem1DEntity::TVisualizationItem1DEntity(TDisplayManager* ADisplayManager, TColorManager* AColorManager,
                                                       std::unique_ptr<TSamplesGenerator> ASamplesGenerator)
    : TVisualizationItem(ADisplayManager, AColorManager), FSamplesGenerator(std::move(ASamplesGenerator)) {
  // The generator is used at once, so it must not be null.
  FSamplesGenerator->OnInvalidated().AddHandler({this, &TVisualizationItem1DEntity::generatorInvalidated});
}

TVisualizationItem1DEntity::~TVisualizationItem1DEntity() {
  // The generator goes first, so nothing it raises reaches a half-destroyed item.
  FSamplesGenerator.reset();
}

void TVisualizationItem1DEntity::BuildPlotRecs() {
  // Comes first because AddSamplePair may write into records created here.
  CreatePlotRecs();
  const std::unique_ptr<TSamplesList> samples = FSamplesGenerator->CreateSamples();
  for (const TSamplePair<T1DSample>& pair : samples->SamplePairs()) AddSamplePair(pair[0], pair[1]);
}

}  // namespace qvx
