// Curve points in the project database: the records of one origin read into a
// list of references, and the records made, written and removed for curve
// points. Kind 0 is a node, kind 1 a stress point; material points have no
// records. Writes of a whole origin run in one transaction.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/curves/CurvePointFiles.h"
#include "results/NDMCurvePoints.h"

namespace qvx {

class TCurvePoint;
class TCurvePoints;
class TDataModel;
class TNodeStressPoint;
class TNodeStressPointList;
class TProjectDBFacade_Abstract;
class TStressPoint;

// The stored records of AOrigin read (strategy rcpsOnlyLegacyCompatibleCurvePoints):
// nodes by global node ID, stress points by FindStressPointOfNDMCurvePoint,
// added to AList unless held and reported with the record's name; records of
// other applications, or of points the model lacks, are skipped.
void ReadCurvePointsFromDatabase(TNodeStressPointList& AList, TProjectDBFacade_Abstract& AFacade,
                                 TDataModel& ADataModel, const TCurvePointReadProc& ACurvePointAdded,
                                 TCurvePointCalcOrigin AOrigin);
// The stress point a record addresses: a soil stress point by its cluster's
// element and local number, a structure's by structure and local number; null
// when there is none.
TStressPoint* FindStressPointOfNDMCurvePoint(TDataModel& ADataModel, const TNDMCurvePoint& ARecord);
// The records of ARecords, in order, that address ANSP.
std::vector<TNDMCurvePoint*> FindNDMCurvePointsFor(TDataModel& ADataModel, const TNDMCurvePointList& ARecords,
                                                   const TNodeStressPoint& ANSP);
// The record of a curve point (captioned "name [identification]"); null for
// another kind or a point the creator cannot place.
std::unique_ptr<TNDMCurvePoint> CreateNDMCurvePoint(int AKind, const TCurvePoint& APoint, TDataModel& ADataModel,
                                                    TNDMCurvePointCreator& ACreator);
void WriteNDMCurvePoint(int AKind, const TCurvePoint& APoint, TDataModel& ADataModel, TNDMCurvePointWriter& AWriter,
                        TNDMCurvePointCreator& ACreator);
// Every node curve point of AOrigin as kind 0, then every stress point as kind 1.
void WriteNDMCurvePoints(TCurvePoints& APoints, TDataModel& ADataModel, TNDMCurvePointWriter& AWriter,
                         TNDMCurvePointCreator& ACreator, TCurvePointCalcOrigin AOrigin);
// In one transaction: every record of AOrigin removed, then every curve point
// of AOrigin written.
void SaveToDatabase(TCurvePoints& APoints, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                    TCurvePointCalcOrigin AOrigin);
void WriteSingleNDMCurvePoint(const TCurvePoint& APoint, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                              TCurvePointCalcOrigin AOrigin, int AKind);
// The record of APoint removed from the database (the equal entry of ARecords
// loses its entity).
void RemoveSingleNDMCurvePoint(const TCurvePoint& APoint, TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel,
                               TCurvePointCalcOrigin AOrigin, int AKind, TNDMCurvePointList& ARecords);

}  // namespace qvx
