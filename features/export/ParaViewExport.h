// The ParaView export of a project held in a project database: one folder
// "<project> - ParaViewExport" in the target folder with, per mesh and phase, a
// collection of nodal pieces and one of stress-point pieces, one entry per
// step. Phases come in the order of a walk through the phase tree, each under a
// common name that encodes its place there ("1_2_1_1_0_Phase_3").
//
// With several meshes every file of a mesh carries its prefix ("mesh_2_"), the
// collections as well, so the meshes stand side by side; phase names are made
// fit for file names in the collections and in the step files alike.
//
// The export raises what the writer, the pieces and the database raise. It is
// written beside an earlier export and takes its place only when it is whole: a
// failure (a full disk, say) or an interrupt leaves the earlier export as it was
// and no partial files. With the built-in writer a step's pieces are written on a
// thread of their own while the next ones are gathered, within a budget of bytes
// (the files are those of a serial export); a writer library loaded from outside
// is called from one thread, each piece written before the next is gathered. The
// geometry of the pieces (points, cells, entity names) is built once for the
// phases of the same active entities and kept only as its compressed bytes, which
// every step's file takes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "features/export/ParaViewExportUtils.h"

namespace qvx {

class TFMOProject;
class TPieceWritePipeline;

// One phase in export order.
struct TPhaseExportInformationRec {
  TFMOPhase* Phase = nullptr;  // not owned
  std::string CommonName;
};

// A child phase waiting to be ordered among its siblings.
struct TPhaseWithSequenceNumberRec {
  TFMOPhase* Phase = nullptr;  // not owned
  std::uint64_t SequenceNumber = 0;
};

// Display name to variable, for the export dialog's lists.
using TResultVariableDictionary = std::map<std::string, TProjectDB::TResultVariable>;

// The user's settings of the export (registry values under the viewer's key):
// the zlib level of the .vtu files ("ParaViewExportCompressionLevel", 0 to 9,
// default 1) and whether nodal pieces whose results lie once per node share
// their points ("ParaViewExportSharedNodes", default off).
struct TParaViewExportSettings {
  std::int32_t CompressionLevel = 1;
  bool SharedNodes = false;
  // Each step's data sets in this many pieces of consecutive cells ("ParaViewExportPieces", 1 to 256, default 1):
  // above 1, .pvtu files that a parallel reader (pvserver under MPI) hands out a piece to each process.
  std::int32_t Pieces = 1;
};
TParaViewExportSettings ReadParaViewExportSettings();
void WriteParaViewExportSettings(const TParaViewExportSettings& ASettings);
// The pieces of every export of this run whatever the settings say (the command line's --paraview-pieces=N);
// 0 gives the settings back their say.
void SetParaViewExportPiecesOfThisRun(std::int32_t APieces);

// The bytes of step pieces an export may hold, waiting for or in writing, while it gathers the next one (default
// DefaultParaViewExportWriteBudget); 0 writes each piece before the next is gathered. Process-wide. The program's
// export runs beside the project it has open (some 260 MB for a model of 10^6 elements): with 256 MiB it stays
// under 1 GB, and takes no longer than with twice as much.
inline constexpr std::uint64_t DefaultParaViewExportWriteBudget = std::uint64_t{256} << 20;
void SetParaViewExportWriteBudget(std::uint64_t ABytes);
std::uint64_t ParaViewExportWriteBudget();

// ATargetDirectory, a delimiter, AProjectName with the characters a file name
// cannot hold blanked, and " - ParaViewExport".
std::string GetParaViewExportFolder(const std::string& ATargetDirectory, const std::string& AProjectName);

// Loads the built-in writer when none is loaded and writes every mesh's phases
// into the export folder, replacing an earlier export there. In mesh-entities mode only the first phase
// of the walk and its first step, with every entity whether active or not.
void ExportToParaView(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                      const TOptionalResultVariables& ANodalResultVariables,
                      const TOptionalResultVariables& AStressPointResultVariables, const std::string& ATargetDirectory,
                      const std::string& AProjectName, bool AMeshEntitiesMode);
void ExportToParaView(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                      const TOptionalResultVariables& ANodalResultVariables,
                      const TOptionalResultVariables& AStressPointResultVariables, const std::string& ATargetDirectory,
                      const std::string& AProjectName, bool AMeshEntitiesMode,
                      const TParaViewExportSettings& ASettings);

// The phases in tree-walk order with their common names (appended). Without a
// root phase (none without a parent) nothing is appended; with several roots
// the last one met is the root.
void GetPhasesExportInfoInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                             std::vector<TPhaseExportInformationRec>& AList);

// The variables the dialog lists (the dictionary cleared first): nodal ones,
// smoothed ones too with ENABLE_NDM; stress-point ones. A name keeps the first
// variable that brought it.
void GetNodalResultVariablesInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                                 TResultVariableDictionary& ADictionary);
void GetStressPointResultVariablesInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                                       TResultVariableDictionary& ADictionary);
void GetResultVariablesIntoFromMeshAndStep(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject, TFMOMesh* AMesh,
                                           TFMOStep* AStep, TProjectDB::TDataLayout ADataLayout,
                                           TResultVariableDictionary& ADictionary);

// One phase of one mesh: its nodal and stress-point collections. AGeometries (when given) carries the nodal
// and stress-point geometry from one phase of the mesh to the next; APipeline (when given) writes the step
// pieces and may still be writing them on return (its Finish waits), else they are written one by one.
void ExportPhaseToParaView(TProjectDBFacade_Abstract& AFacade, TFMOPhase* APhase, const std::string& ACommonName,
                           const TOptionalResultVariables& ANodalResultVariables,
                           const TOptionalResultVariables& AStressPointResultVariables,
                           const std::string& AExportFolder, TFMOMesh* AMesh, const std::string& AMeshPrefix,
                           const TFMDNodeCoordinates& ANodeCoordinates, bool AMeshEntitiesMode,
                           const TResultUnitsLabelFunc& AUnits = {}, bool ASharedNodes = false,
                           TPieceGeometries* AGeometries = nullptr, TPieceWritePipeline* APipeline = nullptr);

}  // namespace qvx
