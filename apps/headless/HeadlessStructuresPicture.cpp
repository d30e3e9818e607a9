/*
 * Picks one structure kind, builds a view restricted to the structures of that kind, hands it to
 * the plot picture base, then initialises and fits it. Both checks run before any view is made.
 * View() relies on the type attached here.
 */
#include "apps/headless/HeadlessStructuresPicture.h"

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/VistarProjectManager.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {

THeadlessStructuresPicture::THeadlessStructuresPicture(TVistarProjectManager& AManager, std::int32_t AWidth,
                                                       std::int32_t AHeight)
    : THeadlessPlotPicture(AManager, AWidth, AHeight) {
  TDataModel* model = AManager.DataModel();
  if (!model) throw EHeadlessPicture("The project has no model.");
  const TStructureList& structures = model->StructureList();
  if (structures.Count() == 0) throw EHeadlessPicture("The project has no structures.");
  // The plates; without plates the kind of the first structure.
  TStructureType kind = structures.Items(0)->StructureType();
  // The search stops at the first plate of either type, so with both types present only the type
  // met first is drawn.
  for (const TStructure* structure : structures)
    if (structure->StructureType() == TStructureType::fsPlate ||
        structure->StructureType() == TStructureType::fsPlate2D) {
      kind = structure->StructureType();
      break;
    }
  // Never empty, because kind was taken from a structure in this same list.
  TQvxIntegerList indices;
  for (const TStructure* structure : structures)
    if (structure->StructureType() == kind) indices.Add(structure->GlobalID());
  TModelComponentSet types;
  types.Include(StructureTypeToModelComponent(kind));
  std::unique_ptr<TVisualizationDataStructures> view =
      TVisualizationDataStructures::Create(Project(), nullptr, types, &indices);
  // Read before the move below, which leaves view null.
  const TPlotType plotType = view->DisplayManager()->PlotType();
  AttachView(std::unique_ptr<TVisualizationData>(std::move(view)), plotType);
  ViewData().Initialize();
  FitToPage();
}

// The cast is unchecked; it holds because the constructor attaches exactly this type.
TVisualizationDataStructures& THeadlessStructuresPicture::View() const {
  return static_cast<TVisualizationDataStructures&>(ViewData());
}

}  // namespace qvx
