// The annotations shared by all plots of a project, as the viewer's project
// manager holds them (it reads them from the project's annotation file when the
// project is loaded and writes them back on close). The file is XML: a root
// element "PlotAnnotations" with one "Annotation" element per annotation, as
// TPlotAnnotationListPersister writes them.
#pragma once

#include <string>

#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/PlotAnnotations.h"

namespace qvx {

class TProjectPlotAnnotations final : public IVistarPlotAnnotations {
public:
  TPlotAnnotationList& List() { return FList; }
  const TPlotAnnotationList& List() const { return FList; }

  // The document in readable (indented) form, UTF-8.
  std::string SaveToXML() const override;
  // Empties the list, then reads every "Annotation" of the document's root.
  // Exception "XML parse error at offset %d: %s" for text that is no XML, and
  // the persister's errors for annotations it cannot read.
  void LoadFromXML(const std::string& AText, TDataModel* ADataModel) override;

private:
  TPlotAnnotationList FList;
};

// The list behind a project manager's annotations (its GlobalPlotAnnotations;
// null when there are none).
TPlotAnnotationList* ProjectPlotAnnotationsOf(IVistarPlotAnnotations* AAnnotations);

// Unit start and end: installs (and removes) the maker the project managers take their annotations from.
void InitializeProjectPlotAnnotations();
void FinalizeProjectPlotAnnotations();

}  // namespace qvx
