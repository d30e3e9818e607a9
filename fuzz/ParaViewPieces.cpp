// Fuzz target: a project database exported the way the ParaView export builds
// its pieces: for every step of every phase, the nodal pieces of soil and
// structure entities (nodal and smoothed layouts) and the stress-point pieces,
// each written as a .vtu by the built-in writer. Bad bytes must end in a clear
// error (a qvx::Exception), never in a crash, a leak or a hang; a piece that is
// built is written, or refused by the writer with a message.
// The facade loads the database library from "tools/database" beside this program.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Exceptions.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/ProjectDBInit.h"
#include "projectdb/SQLiteApi.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "features/export/ParaViewExportUtils.h"

namespace paraview_pieces_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

// Steps exported per input at most, and meshes of at most so many nodes: a
// damaged database must not make one input run for minutes.
constexpr int MaxSteps = 8;
constexpr std::int32_t MaxNodes = 100'000;

template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {}
}

void Write(const std::unique_ptr<TVtkPieceWithAssociatedMemory>& APiece) {
  if (!APiece) return;
  const TVtkPiece* pieces[] = {&APiece->VtkPiece()};
  Try([&] { WriteVtu({}, pieces, vtkboLittleEndian, qvx::fuzz::TemporaryFolder() + "piece.vtu"); });
}

void ExportStep(TProjectDBFacade& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ACoordinates) {
  for (const TDataLayout layout : {dlNodal, dlSmoothNodal})
    for (const TMeshEntityType kind : {metSoil, metStructure})
      Try([&] { Write(CreateNodalMeshPiece(AFacade, AMesh, AStep, ACoordinates, std::nullopt, kind, false, layout)); });
  Try([&] { Write(CreateStressPointMeshPiece(AFacade, AMesh, AStep, ACoordinates, std::nullopt, metSoil, false)); });
  Try([&] {
    for (const TStructureKind& kind : GetStructureKinds(AFacade, AMesh, AStep, std::nullopt, dlStressPoint, false))
      Try([&] {
        Write(CreateStressPointMeshPiece(AFacade, AMesh, AStep, ACoordinates, std::nullopt, metStructure, false, {},
                                         nullptr, &kind));
      });
  });
}

}  // namespace paraview_pieces_fuzz

QVX_FUZZ_TARGET(ParaViewPieces, AData, ASize) {
  using namespace paraview_pieces_fuzz;
  qvx::fuzz::InitializeOnce([] {
    initializeProjectDB();
    SetHiddenSetting("ENABLE_NDM", true);
    initializeParaViewExport();
    TDorvelDllLoader::LoadDLL(std::nullopt);
    // The database library makes its table of texts handed out on the first
    // release of one and keeps it for the process (so that it outlives every
    // caller): made here, where it is not counted as a leak.
    TSQLiteApi api;
    (void)api.OpenDatabase(qvx::fuzz::TemporaryFolder() + "missing/none.db", true);
    (void)TSQLiteApi::LastErrorMessage();
  });
  const std::string file = qvx::fuzz::WriteTemporaryFile("pieces.db", AData, ASize);
  TProjectDBFacade facade;
  Try([&] {
    if (facade.Connect(file, true) != TDBFacade::dbsConnected) return;
    TFMOProject* project = facade.GetProject();
    if (!project) return;
    int steps = 0;
    for (TFMOMesh* mesh : facade.EnumerateMeshesOfProject(project)) {
      if (mesh->NodeCount() > MaxNodes) continue;
      std::shared_ptr<TFMDNodeCoordinates> coordinates;
      Try([&] { coordinates = facade.CreateNodeCoordinates(mesh); });
      if (!coordinates) continue;
      for (TFMOPhase* phase : facade.EnumeratePhasesOfProject(project))
        for (TFMOStep* step : facade.EnumerateStepsOfPhase(phase)) {
          if (++steps > MaxSteps) return;
          ExportStep(facade, mesh, step, *coordinates);
        }
    }
  });
  return 0;
}
