// A structures view window over the two tetrahedra with their structures (the
// selection model of ModelFixtures.h): the plates and the interface, all of
// them, in the fake project with the test catalogue, drawn by the program's
// OpenGL renderer when shown (on an X server); made and not shown.
//
//   test::StructuresViewWindowFixture f;   // plates and interfaces
//   f.Window().AdjustMenus();
//   f.Window().MenuAction("Interface &stresses")->isVisible();
#pragma once

#include <memory>

#include "core/QvxIntegerList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ModelViewFixtures.h"
#include "tests/support/ModelViewWindowFixture.h"
#include "ui/views/qt/FrmVisualizationStructures.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx::test {

class StructuresViewWindowFixture {
public:
  explicit StructuresViewWindowFixture(TModelComponentSet AKinds = {TModelComponentType::esPlate,
                                                                    TModelComponentType::esInterface})
      : FSetting(
            [](TDataModel& AModel) {
              BuildSelectionModel(AModel);
              AModel.SetIs3D(true);
            },
            TProjectType::ptQuelto3DComplete, 3, false) {
    FModelView = FSetting.MakeView(&FSetting.Catalogue()->TotalDisplacements());
    // Every structure of the kinds (by global identifier; null would mean the selected ones).
    TQvxIntegerList every;
    for (const TStructure* structure : Model().StructureList())
      if (AKinds.Contains(StructureTypeToModelComponent(structure->StructureType()))) every.Add(structure->GlobalID());
    auto data = TVisualizationDataStructures::Create(&FSetting.Project(), FModelView->DisplayManager(), AKinds, &every);
    FData = data.get();
    FWindow = std::make_unique<TFrmVisualizationStructures>(nullptr, std::move(data), nullptr);
    FWindow->resize(900, 600);
  }
  ~StructuresViewWindowFixture() { FWindow.reset(); }
  StructuresViewWindowFixture(const StructuresViewWindowFixture&) = delete;
  StructuresViewWindowFixture& operator=(const StructuresViewWindowFixture&) = delete;

  // The camera over the whole of the shown structures at the plot's present size, drawn at once.
  void FitCamera() {
    TPlot& plot = *FWindow->PlotPanel();
    FData->PlotWorld()->SetDrawingWidth(plot.DrawingWidth());
    FData->PlotWorld()->SetDrawingHeight(plot.DrawingHeight());
    FData->PlotWorld()->ResetZoom();
    FData->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    plot.repaint();
  }

  ModelViewSetting& Setting() { return FSetting; }
  TDataModel& Model() { return FSetting.Model(); }
  TVisualizationDataStructures& Data() { return *FData; }
  TFrmVisualizationStructures& Window() { return *FWindow; }

private:
  ScopedRenderAndScene FStarted;
  ModelViewSetting FSetting;
  std::unique_ptr<TVisualizationDataModel> FModelView;
  TVisualizationDataStructures* FData = nullptr;
  std::unique_ptr<TFrmVisualizationStructures> FWindow;
};

}  // namespace qvx::test
