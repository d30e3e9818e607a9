/*
 * Holds two program-wide hooks, a factory for center line lists and a segment generator, and
 * forwards center line calls to a list made by that factory. The constructor asks for the list, so
 * the factory has to be installed before the data object is created. Without a list the forwarding
 * calls do nothing.
 */
#include "visualization/core/CenterLineVisualizationData.h"

#include <utility>

namespace qvx {

namespace center_line_visualization_data {

TStructuralForcesCenterLinesList::TFactory& Factory() {
  // Built on the first call, so SetFactory also works during the static initialisation of other
  // source files.
  static TStructuralForcesCenterLinesList::TFactory factory;
  return factory;
}

}  // namespace center_line_visualization_data

void TStructuralForcesCenterLinesList::SetFactory(TFactory AFactory) {
  center_line_visualization_data::Factory() = std::move(AFactory);
}

std::unique_ptr<TStructuralForcesCenterLinesList> TStructuralForcesCenterLinesList::Create() {
  const TFactory& factory = center_line_visualization_data::Factory();
  return factory ? factory() : nullptr;
}

TCenterLineVisualizationData::TCenterLineVisualizationData()
    : FStructuralForcesCenterLines(TStructuralForcesCenterLinesList::Create()) {}

TCenterLineVisualizationData::~TCenterLineVisualizationData() = default;

void TCenterLineVisualizationData::AddCenterLine(TStructuralForcesCenterLine* ACenterLine) {
  // With no list, the pointer is neither kept nor deleted here.
  if (FStructuralForcesCenterLines) FStructuralForcesCenterLines->AddCenterLine(ACenterLine);
}

void TCenterLineVisualizationData::SetContourType(TContourType AContourType) {
  if (FStructuralForcesCenterLines) FStructuralForcesCenterLines->SetContourType(AContourType);
}

namespace center_line_visualization_data {

std::unique_ptr<ICenterLineSegmentGenerator>& Generator() {
  static std::unique_ptr<ICenterLineSegmentGenerator> generator;
  return generator;
}

}  // namespace center_line_visualization_data

ICenterLineSegmentGenerator* CenterLineSegmentGenerator() { return center_line_visualization_data::Generator().get(); }

std::unique_ptr<ICenterLineSegmentGenerator> SetCenterLineSegmentGenerator(
    std::unique_ptr<ICenterLineSegmentGenerator> AGenerator) {
  // After the swap the parameter holds the previous generator, which passes to the caller;
  // discarding the result destroys it and invalidates pointers obtained earlier from
  // CenterLineSegmentGenerator.
  std::swap(center_line_visualization_data::Generator(), AGenerator);
  return AGenerator;
}

}  // namespace qvx
