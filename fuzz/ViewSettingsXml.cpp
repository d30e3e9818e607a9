// The display settings a view keeps as XML: the document is loaded into a
// legend, into flag managers and into both kinds of camera, which are then used
// and saved; what they save must load again, and the flags and the 2D camera
// must save the same a second time.
#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/LegendData.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisCoreInit.h"

namespace view_settings_xml_fuzz {

using namespace qvx;

std::string Text(const pugi::xml_document& ADocument) {
  std::ostringstream out;
  ADocument.save(out, "", pugi::format_raw);
  return out.str();
}

// Uses the legend as scene builders and the legend drawer do.
void UseLegend(const TLegendData& ALegend) {
  const double lo = ALegend.LegendMinValue(), hi = ALegend.LegendMaxValue();
  for (double value : {lo, hi, (lo + hi) / 2, ALegend.IsoValue()}) {
    ALegend.GetValueColor(value, 0);
    ALegend.InRange(value);
  }
  for (int i = -1; i <= ALegend.NumberIntervals(); ++i) ALegend.MakeLegendColor(i, 0);
  ALegend.GetUnitExponent();
  ALegend.GetPostionValue(0.5);
}

template <class TManager>
void CheckFlags(const pugi::xml_node& ARoot) {
  TManager flags(TCallType::cltCalculationResults, true);
  try {
    flags.LoadFromXML(ARoot);
  } catch (const Exception&) {
    return;  // a malformed value: a clear error
  }
  flags.GetMaterialInfoText();
  pugi::xml_document first;
  pugi::xml_node firstRoot = first.append_child("DisplayManager");
  flags.SaveToXML(firstRoot);
  // What was saved loads into a fresh manager of the same kind and saves the same.
  TManager again(TCallType::cltCalculationResults, true);
  try {
    again.LoadFromXML(firstRoot);
  } catch (const Exception&) {
    __builtin_trap();
  }
  pugi::xml_document second;
  pugi::xml_node secondRoot = second.append_child("DisplayManager");
  again.SaveToXML(secondRoot);
  if (Text(first) != Text(second)) __builtin_trap();
}

// Uses a camera as views and renderers do.
void UseCamera(TPlotWorld& AWorld) {
  AWorld.SetDrawingWidth(64);
  AWorld.SetDrawingHeight(48);
  double fovX = 0, fovY = 0, clipNear = 0, clipFar = 0;
  AWorld.FOV(4.0 / 3, fovX, fovY);
  AWorld.GetClipPlanes(clipNear, clipFar);
  float x = 0, y = 0, z = 0;
  for (int light = 0; light < 3; ++light) AWorld.GetLightPosition(light, x, y, z);
  AWorld.ProjectOnClientRect({1, 2, 3});
  AWorld.GetViewRect(4.0 / 3);
  AWorld.UpdateScreenVectors();
  AWorld.Pan(0.1, -0.2);
  AWorld.Rotate(0.05, 0.05);
  AWorld.BackupZoom();
  AWorld.ZoomToRect({0, 0, 16, 12}, {0, 0, 64, 48});
  AWorld.ZoomPrevious();
}

template <class TWorld>
void CheckCamera(const pugi::xml_node& ARoot, bool AMustSaveAlike) {
  TWorld world(nullptr);
  try {
    world.LoadFromXML(ARoot);
  } catch (const Exception&) {
    return;  // a malformed or non-finite value: a clear error
  }
  pugi::xml_document first;
  pugi::xml_node firstRoot = first.append_child("View");
  world.SaveToXML(firstRoot);
  TWorld again(nullptr);
  try {
    again.LoadFromXML(firstRoot);
  } catch (const Exception&) {
    // The 2D camera saves what it loaded; the 3D one recomputes its eye, which may overflow.
    if (AMustSaveAlike) __builtin_trap();
    return;
  }
  pugi::xml_document second;
  pugi::xml_node secondRoot = second.append_child("View");
  again.SaveToXML(secondRoot);
  if (AMustSaveAlike && Text(first) != Text(second)) __builtin_trap();
  UseCamera(world);
}

}  // namespace view_settings_xml_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace view_settings_xml_fuzz;
  fuzz::InitializeOnce([] {
    // Legends and flag managers read the user's settings: never the real registry here.
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    initializeVisCore();
  });
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;
  const pugi::xml_node root = document.document_element();

  TLegendData legend;
  try {
    legend.LoadFromXML(root);
  } catch (const Exception&) {
    return 0;  // a malformed value: a clear error
  }
  UseLegend(legend);
  // Values of the file as a displayed range: the widening, rounding and rebuilding on any numbers.
  legend.SetMinMaxValues(std::min(legend.IsoValue(), legend.LogScale()), std::max(legend.IsoValue(), legend.LogScale()));
  UseLegend(legend);
  legend.SetMinMaxValues(legend.IsoValue(), legend.IsoValue());
  UseLegend(legend);

  // What the legend saves, it loads.
  pugi::xml_document saved;
  pugi::xml_node savedRoot = saved.append_child("DisplayManager");
  legend.SaveToXML(savedRoot);
  TLegendData reloaded;
  try {
    reloaded.LoadFromXML(savedRoot);
  } catch (const Exception&) {
    __builtin_trap();
  }

  CheckFlags<TFlagManagerModel>(root);
  CheckFlags<TFlagManagerCrossSection>(root);
  CheckCamera<TPlotWorld2D>(root, true);
  CheckCamera<TPlotWorldGimbleLockZTop>(root, false);
  return 0;
}
