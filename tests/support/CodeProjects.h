// The harness of the code projects: data models written out as C++ by the
// data-model source export, compiled into the tests and found here by name.
// A code project rebuilds its model statement by statement, with no project
// files.
//
//   const TBaseCodeProject* project = TCodeProjectList::Instance().Find("TwoTetrahedraCodeProject");
//   std::unique_ptr<TDataModel> model = project->CreateDataModel();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

class TBaseCodeProject {
public:
  virtual ~TBaseCodeProject() = default;
  // The module's name (the exported file's name).
  virtual std::string Name() const = 0;
  // The project's title as it was exported.
  virtual std::string Title() const = 0;
  // A new data model with what the project held.
  virtual std::unique_ptr<TDataModel> CreateDataModel() const = 0;
};

class TCodeProjectList {
public:
  static TCodeProjectList& Instance() {
    static TCodeProjectList list;
    return list;
  }
  // Registers a project (the generated modules do at start-up); answers true.
  bool Add(std::unique_ptr<TBaseCodeProject> AProject) {
    FProjects.push_back(std::move(AProject));
    return true;
  }
  const TBaseCodeProject* Find(const std::string& AName) const {
    for (const auto& project : FProjects)
      if (project->Name() == AName) return project.get();
    return nullptr;
  }
  std::size_t Count() const { return FProjects.size(); }

private:
  std::vector<std::unique_ptr<TBaseCodeProject>> FProjects;
};

}  // namespace qvx::test
