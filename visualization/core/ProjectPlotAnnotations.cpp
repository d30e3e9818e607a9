/*
 * Turns a project's shared annotation list into XML text and back with pugixml, leaving the
 * reading and writing of each annotation to TPlotAnnotationListPersister. Callers hold the list
 * through an interface; the installed factory creates the concrete object, and
 * ProjectPlotAnnotationsOf finds the way back to its list.
 */
#include "visualization/core/ProjectPlotAnnotations.h"

#include <pugixml.hpp>

#include <memory>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/PlotAnnotationPersistence.h"

namespace qvx {

namespace project_plot_annotations {

constexpr const char* kRoot = "PlotAnnotations";

// pugixml may deliver a document in several chunks, so each call appends instead of replacing the
// text.
struct TStringWriter : pugi::xml_writer {
  std::string Text;
  void write(const void* AData, std::size_t ASize) override { Text.append(static_cast<const char*>(AData), ASize); }
};

}  // namespace project_plot_annotations

std::string TProjectPlotAnnotations::SaveToXML() const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(project_plot_annotations::kRoot);
  TPlotAnnotationListPersister::SaveToXML(FList, root, "");
  project_plot_annotations::TStringWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return writer.Text;
}

void TProjectPlotAnnotations::LoadFromXML(const std::string& AText, TDataModel* ADataModel) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(AText.data(), AText.size());
  // Thrown before the persister is called, so FList keeps its contents when the text does not
  // parse.
  if (!result)
    throw Exception(Format("XML parse error at offset %d: %s",
                           {static_cast<std::int64_t>(result.offset), std::string(result.description())}));
  TPlotAnnotationListPersister::LoadFromXML(FList, document.document_element(), ADataModel, "");
}

TPlotAnnotationList* ProjectPlotAnnotationsOf(IVistarPlotAnnotations* AAnnotations) {
  // The cast yields null both for a null pointer and for another implementation of the interface,
  // so one test covers both.
  auto* annotations = dynamic_cast<TProjectPlotAnnotations*>(AAnnotations);
  return annotations ? &annotations->List() : nullptr;
}

void InitializeProjectPlotAnnotations() {
  SetVistarPlotAnnotationsFactory([] { return std::make_unique<TProjectPlotAnnotations>(); });
}

void FinalizeProjectPlotAnnotations() { SetVistarPlotAnnotationsFactory(nullptr); }

}  // namespace qvx
