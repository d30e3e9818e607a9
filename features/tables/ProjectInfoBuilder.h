// Two information trees of an open project: the general information (file,
// title, model kind, element type, gravity, mesh statistics, comments; a
// shorter form for reports) and the calculation information of the loaded
// phase and step (step, settings, reached multipliers, forces, consolidation,
// pseudo-static acceleration). Each call is a snapshot of the project.
//
//   std::unique_ptr<TRootTreeNodeInfo> tree = TProjectInfoBuilder::Build(project);
//   std::unique_ptr<TRootTreeNodeInfo> calc = TCalcInfoBuilder::Build(project);
#pragma once

#include <memory>
#include <string>

#include "features/tables/TreeNodeInfo.h"

namespace qvx {

// What the general information shows of the project's files and texts (the
// project manager's, or a test's).
struct TProjectInfoFacts {
  std::string HomeProjectName;
  std::string HomeProjectDirectoryName;
  std::string ProjectFileExtension;
  std::string ProjectDirectoryExtension;
  std::string Title;
  std::string ProjectTypeName;
  std::string Comment;
  std::string Version;
  // The project manager's facts when it is one; empty texts otherwise.
  static TProjectInfoFacts Of(TVisualizationProject_Abstract* AProjectManager);
};

// The root of the general information: print widths 200 and 350.
class TProjectRootTreeNodeInfo : public TRootTreeNodeInfo {
public:
  TProjectRootTreeNodeInfo(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager);
  std::string ClassName() const override { return "TProjectRootTreeNodeInfo"; }
  // Column 0 200 pixels (scaled), column 1 the rest of the client width but at least 250.
  void ResizeColums(TInfoTreeColumns& ATree) override;
};

// The element-size statistics of the last general information (NaN before).
struct TElementSizeStatistics {
  double Average;
  double Maximum;
  double Minimum;
};
TElementSizeStatistics ElementSizeStatistics();

class TProjectInfoBuilder {
public:
  // "General information": Project, General, Acceleration, Mesh, Comments.
  static std::unique_ptr<TRootTreeNodeInfo> Build(TVisualizationProject_Abstract* AProjectManager);
  static std::unique_ptr<TRootTreeNodeInfo> Build(TVisualizationProject_Abstract* AProjectManager,
                                                  const TProjectInfoFacts& AFacts);
  // Project, General, Comments and the program's version.
  static std::unique_ptr<TRootTreeNodeInfo> BuildForReport(TVisualizationProject_Abstract* AProjectManager);
  static std::unique_ptr<TRootTreeNodeInfo> BuildForReport(TVisualizationProject_Abstract* AProjectManager,
                                                           const TProjectInfoFacts& AFacts);
};

namespace calc_info_builder {

// The root of the calculation information: print widths 200, 125, 75, 125, 75.
class TCalcRootTreeNodeInfoNormal : public TRootTreeNodeInfo {
public:
  TCalcRootTreeNodeInfoNormal(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager);
  std::string ClassName() const override { return "TCalcRootTreeNodeInfoNormal"; }
  // Columns 1 to 4 150, 100, 150, 100 (scaled); column 0 the rest, at least 200.
  void ResizeColums(TInfoTreeColumns& ATree) override;
};

}  // namespace calc_info_builder

class TCalcInfoBuilder {
public:
  // "Calculation information" of the loaded phase and step.
  static std::unique_ptr<TRootTreeNodeInfo> Build(TVisualizationProject_Abstract* AProjectManager);
};

}  // namespace qvx
