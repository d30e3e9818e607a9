// Stored-views files of the two tetrahedra as a project's ".SVS" holds them: a
// model view and a structure view saved by the views themselves, a second model
// view under the same description without "Step" and "Phase", an element of the
// view-data kind 43 (known by name, made by nobody) and one of an unknown kind.
// Needs the scene's view kinds registered (initializeScene).
//
//   test::ViewSetting setting;
//   const std::string file = test::StoredViewsFileText(setting);   // 3 views load, 2 are skipped
#pragma once

#include <pugixml.hpp>

#include <sstream>
#include <string>

#include "core/QvxIntegerList.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/StoredView.h"
#include "visualization/scene/VisualizationDataModel.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx::test {

// The stored-view element of a model view (shaded total displacements) under ADescription.
inline void AppendModelStoredView(pugi::xml_node ARoot, ViewSetting& ASetting, const std::string& ADescription,
                                  std::int32_t AStep, std::int32_t APhase) {
  TStoredView model;
  model.SetStepNr(AStep);
  model.SetPhaseNr(APhase);
  model.SetDescription(ADescription);
  auto view = TVisualizationData::Create<TVisualizationDataModel>(&ASetting.Project(), nullptr,
                                                                  &ASetting.Catalogue()->TotalDisplacements());
  view->DisplayManager()->SetPlotType(TPlotType::ptShadings);
  model.SetVisualizationDataBase(std::move(view));
  model.SaveToXML(ARoot);
}

inline std::string StoredViewsFileText(ViewSetting& ASetting) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("StoredViews");
  AppendModelStoredView(root.append_child("StoredView"), ASetting, "Settlement", 12, 3);
  {
    TStoredView structures;
    structures.SetStepNr(2);
    structures.SetPhaseNr(1);
    structures.SetDescription("Plates");
    TQvxIntegerList shown;
    shown.AddArray({1, 0});
    structures.SetVisualizationDataBase(TVisualizationDataStructures::Create(
        &ASetting.Project(), nullptr, {TModelComponentType::esPlate, TModelComponentType::esInterface}, &shown));
    pugi::xml_node element = root.append_child("StoredView");
    structures.SaveToXML(element);
  }
  {
    pugi::xml_node forces = root.append_child("StoredView");
    forces.append_attribute("Step").set_value(4);
    forces.append_child("Description").text().set("Forces in volumes");
    forces.append_child("VisualizationData").append_attribute("ID").set_value(43);
  }
  {
    pugi::xml_node odd = root.append_child("StoredView");
    odd.append_child("Description").text().set("Unknown kind");
    odd.append_child("VisualizationData").append_attribute("ID").set_value(99);
  }
  pugi::xml_node again = root.append_child("StoredView");
  AppendModelStoredView(again, ASetting, "Settlement", 0, 0);
  again.remove_attribute("Step");
  again.remove_attribute("Phase");
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace qvx::test
