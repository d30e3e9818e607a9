// Installs an in-memory libvistar (model/VistarXInMemory.h) for the life of the
// guard and puts the shared library back afterwards. The helpers register
// scripted objects under a file name; the library keeps its own reference.
//
//   ScopedVistarLibrary vistar;
//   auto& results = vistar.AddResults("/p/data.dat");
//   results.ElementActivity[0] = 1;
#pragma once

#include <memory>
#include <string>

#include "model/VistarXInMemory.h"
#include "model/VistarXWrapper.h"

namespace qvx::test {

class ScopedVistarLibrary {
public:
  ScopedVistarLibrary() : FLibrary(std::make_shared<TVistarMemoryLibrary>()) { FPrevious = SetVistarLibrary(FLibrary); }
  ~ScopedVistarLibrary() { SetVistarLibrary(FPrevious); }
  ScopedVistarLibrary(const ScopedVistarLibrary&) = delete;
  ScopedVistarLibrary& operator=(const ScopedVistarLibrary&) = delete;

  TVistarMemoryLibrary& Library() { return *FLibrary; }

  TVistarMemoryMesh& AddMesh(const std::string& AFileName) {
    TVistarMemoryMesh* mesh = TVistarMemoryMesh::Create();
    FLibrary->AddMesh(AFileName, mesh);
    mesh->Release();
    return *mesh;
  }
  TVistarMemoryResults& AddResults(const std::string& AFileName) {
    TVistarMemoryResults* results = TVistarMemoryResults::Create();
    FLibrary->AddResults(AFileName, results);
    results->Release();
    return *results;
  }
  TVistarMemoryProject& AddProject(const std::string& AFileName) {
    TVistarMemoryProject* project = TVistarMemoryProject::Create();
    FLibrary->AddProject(AFileName, project);
    project->Release();
    return *project;
  }

private:
  std::shared_ptr<TVistarMemoryLibrary> FLibrary;
  std::shared_ptr<IVistarLibrary> FPrevious;
};

}  // namespace qvx::test
