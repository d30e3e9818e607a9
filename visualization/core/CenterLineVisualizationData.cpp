#include "visualization/core/CenterLineVisualizationData.h"

#include <utility>

namespace qvx {

namespace center_line_visualization_data {

TStructuralForcesCenterLinesList::TFactory& Factory() {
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
  if (FStructuralForcesCenterLines) FStructuralForcesCenterLines->AddCenterLine(ACenterLine);
}

void TCenterLineVisualizationData::SetContourType(TContourType AContourType) {
  if (FStructuralForcesCenterLines) FStructuralForcesCenterLines->SetContourType(AContourType);
}

}  // namespace qvx
