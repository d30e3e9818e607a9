// The files curve points are kept in beside a project, read and written:
// - the CPS text file (".cps": UTF-8 with byte-order mark, CR LF, tab-separated
//   fields), the pre-calc points this program keeps;
// - the blocks "SOILNOD" and "SOILSTP" of the per-phase calculation files, the
//   pre-calc points the suite's input program wrote for the calculation;
// - the NSL file (".nsl", XML), the post-calc points.
// Every point read is added to a list of references (once) and reported to a
// callback (each time it is read), which the project manager turns into
// TCurvePoints::AddPoint. Points whose ID names no node or stress point of the
// data model are dropped without a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "project/GlobalDataModelDefinitions.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TBinaryFile;
class TCurvePoint;
class TCurvePoints;
class TDataModel;
class TNodeStressPoint;
class TNodeStressPointList;
class TPhaseDataList;
class TProjectDir;

// Told of every point read: the reference as the list holds it, the origin,
// and the identification, name and unique ID texts (each may be empty).
using TCurvePointReadProc =
    std::function<void(TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                       const std::string& AName, const std::string& AGUID)>;

// The node (or stress point) numbered AID added to AList unless held, and the
// held reference reported. Nothing for AID < 1 or an ID the model lacks.
// Material points raise Exception "Reading of material points is not yet
// implemented (CPS)"; another type "Invalid curve point type: %d".
void AddCurvePointFromID(TNodeStressPointList& AList, TCurvePointType AType, TDataModel& ADataModel, std::int32_t AID,
                         const std::string& AIdentification, const std::string& AName, const std::string& AGUID,
                         TCurvePointCalcOrigin AOrigin, const TCurvePointReadProc& ACurvePointAdded);
// One CPS data line: ID, identification, and with at least four fields name
// and unique ID. Fewer than two fields, or an ID that is no number, read nothing.
void ParseCurvePointLine(std::string_view ALine, TCurvePointType AType, TNodeStressPointList& AList,
                         TDataModel& ADataModel, const TCurvePointReadProc& ACurvePointAdded);
// The text of a CPS file (with or without its byte-order mark). Lines before
// any section line are nodes.
void ReadCurvePointsFromCPSText(std::string_view AText, TNodeStressPointList& AList, TDataModel& ADataModel,
                                const TCurvePointReadProc& ACurvePointAdded);
// The CPS file; nothing when it does not exist.
void ReadCurvePointsFromCPS(TNodeStressPointList& AList, const std::string& AFileName, TDataModel& ADataModel,
                            const TCurvePointReadProc& ACurvePointAdded);

// One pair of blocks of a phase file: the integer block of the IDs and the text
// block of the same name with k texts per ID (identification, then name, then
// unique ID). Nothing when either is missing, the IDs are none, or the text
// count is no multiple of the ID count.
void ReadCurvePointBlock(TBinaryFile& AFile, TCurvePointType AType, const std::string& ABlockName,
                         TDataModel& ADataModel, TNodeStressPointList& AList,
                         const TCurvePointReadProc& ACurvePointAdded);
// "SOILNOD" and "SOILSTP" of every phase's calculation file that exists, in
// phase order; every name reported becomes a reserved object name of the data
// model, so that generated curve point names never take it.
void ReadCurvePointsFromCXX(const TPhaseDataList& APhases, const TProjectDir& AProjectDir, TDataModel& ADataModel,
                            TNodeStressPointList& AList, const TCurvePointReadProc& ACurvePointAdded);

// "NodeID" or "StressPointID", "StructureType" and "StructureNr" appended to AParent.
void SaveNodeStressPointToXML(const TNodeStressPoint& ANSP, pugi::xml_node& AParent);
// One "NodeStressPointNode" with the point's reference and its three texts.
void SaveCurvePointToXML(TCurvePoint& APoint, pugi::xml_node& AParent);
// The NSL file of the post-calc points: nodes, stress points, then material
// points. Nothing when the folder does not exist; an error while saving is
// ignored (the file is then missing or old).
void SaveNodeStressPointList(TCurvePoints& APoints, const std::string& AFileName);

}  // namespace qvx
