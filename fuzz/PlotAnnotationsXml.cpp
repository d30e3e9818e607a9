// A project's annotation file ("PlotAnnotations" in XML) loaded against the two
// tetrahedra: the labels' captions are made as a plot makes them, the list (its
// first 256 annotations) is copied, saved and loaded again. Whatever the bytes, loading either gives a
// list or raises one of the program's exceptions; what was saved loads again
// and saves the same.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/Exceptions.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotAnnotationPersistence.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/VisCoreInit.h"

namespace plot_annotations_xml_fuzz {

using namespace qvx;

constexpr const char* kTag = "PlotAnnotations";
constexpr int kRoundTripAnnotations = 256;

std::string Saved(const TPlotAnnotationList& AList) {
  pugi::xml_document document;
  TPlotAnnotationListPersister::SaveToXML(AList, document, kTag);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

struct TFixture {
  test::ViewSetting Setting;
  std::unique_ptr<TDisplayManager> Display;
};

TFixture& Fixture() {
  static TFixture* fixture = [] {
    auto* made = new TFixture;
    made->Display = TDisplayManager::Create<TDisplayManagerModel>(
        &made->Setting.Catalogue()->TotalDisplacements(), nullptr,
        TDisplayManager::FillDisplayManProjectData(made->Setting.Project(), TCrossSectionType::cstNone));
    made->Setting.Results().Scalar = 0.125;
    return made;
  }();
  return *fixture;
}

}  // namespace plot_annotations_xml_fuzz

QVX_FUZZ_TARGET(PlotAnnotationsXml, AData, ASize) {
  using namespace plot_annotations_xml_fuzz;
  fuzz::InitializeOnce([] {
    initializeVisCore();
    Fixture();
  });
  TFixture& fixture = Fixture();
  TDataModel* model = &fixture.Setting.Model();
  pugi::xml_document document;
  if (!document.load_buffer(AData, ASize)) return 0;

  TPlotAnnotationList list;
  try {
    TPlotAnnotationListPersister::LoadFromXML(list, document, model, kTag);
  } catch (const Exception&) {
    if (list.Count() != 0) __builtin_trap();  // a failed load leaves nothing behind
    return 0;
  }
  for (const TPlotAnnotation* annotation : list) {
    if (annotation->ElemSide()->LinkedItem() != annotation) __builtin_trap();
    if (const auto* label = dynamic_cast<const TLabelAnnotation*>(annotation)) {
      if (!label->Position()) __builtin_trap();  // labels without a point are dropped
      try {
        label->GetDisplayedCaption(model, fixture.Display.get());
      } catch (const Exception&) {
        // a structure index outside the list: a clear error
      }
    }
  }
  // An annotation is written with every one of its settings (a measurement given as 32 bytes writes several
  // hundred): the round trip takes the first annotations, so that a file of many bare ones costs the target
  // no more than the annotations read.
  if (list.Count() > kRoundTripAnnotations)
    list.DeleteRange(kRoundTripAnnotations, list.Count() - kRoundTripAnnotations);
  TPlotAnnotationList copy;
  copy.Assign(list);
  const std::string first = Saved(copy);
  if (first != Saved(list)) __builtin_trap();
  pugi::xml_document again;
  if (!again.load_string(first.c_str())) __builtin_trap();
  TPlotAnnotationList reloaded;
  try {
    TPlotAnnotationListPersister::LoadFromXML(reloaded, again, model, kTag);
  } catch (const Exception&) {
    __builtin_trap();
  }
  if (Saved(reloaded) != first) __builtin_trap();
  return 0;
}
