// The calculation step files for curves: while the kernel calculates, it writes
// for every step a compact set of results at the points chosen for curves. The
// curve data reads them to draw load-displacement and time curves, also before
// the full step-result files exist. Three arrangements hold the same content,
// all block files:
//
//   one file for all steps   CXX            Load       containers S000000, S000001, ... one per step
//   one file per phase       GetCNN         LoadPhase  S000000 (passed over), then S000001, ...
//   one file per step        GetXXXCXX      LoadStep   none: the step's blocks at the top level
//
// Top level: "SOILNOD" (integer: node numbers) and "SOILSTP" (integer:
// stress-point numbers) name the points of the file. A step: "GENERAL"
// (integer, >= 5 values: phase, -, 0 when displacements are reset, 3 for 3D,
// 1 for dynamic), "MULTIPL" (float, >= 20 step multipliers) and the float data
// blocks, each with a fixed number of values per point, points in list order.
// A step container is named "S%.6d" (any case) and is counted only in
// sequence: a gap ends the steps.
//
// For every step the loader fills one step record of the curve data and stores
// each value read, and everything the result data providers derive from them
// (CurveData.h), per curve point and step.
//
// Bad bytes never stop the program: a missing file answers false without a
// message; a short "GENERAL" or "MULTIPL" gives "CXXLoader: Block %s size
// mismatch (expected: >= %d, actual: %d)", a data block too short for its
// points the same message with the values its points need; either ends the
// load of that file: Load answers false, LoadPhase and LoadStep show the error
// to the user and answer false. Values read before the fault stay stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "loaders/BaseLoader.h"
#include "loaders/resultfiles/CurveData.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/StrainBuffer.h"

namespace qvx {

class TBlocksContainer;
class TProjectDir;

// The values just read, as the first provider of the derivation chain sees
// them: the curve data's stored values of one step at one point.
class TAtomicCXXDataProvider {
public:
  // The curve data is not owned; the step record is copied.
  TAtomicCXXDataProvider(TDataForCurves& ADataForCurves, const TStepData& AStep);

  // The point asked about (not owned); null: none.
  void SetPoint(const TNodeStressPoint* ANodeStressPoint) { FNSP = ANodeStressPoint; }
  const TNodeStressPoint* Point() const { return FNSP; }
  const TStepData& Step() const { return FStep; }

  // The stored value; false when it is absent.
  bool GetScalarData(TContourType AContourType, double& AValue) const;
  // The three stored components of the total displacement, velocity,
  // acceleration, flow field, heat flow and hydraulic gradient (false when the
  // first or second is absent; an absent third is 0), and for ctXYZ the
  // point's coordinates (updated ones with an updated mesh).
  bool GetVectorData(TContourType AContourType, TQvxPointRec& AValue) const;
  // ctSig from the effective stress components; false when a normal or the xy
  // component is absent; absent yz and zx are both 0.
  bool GetStressTensorData(TContourType AContourType, TStressRec& AValue) const;
  // ctEps likewise from the strain components.
  bool GetStrainTensorData(TContourType AContourType, TStrainRec& AValue) const;

private:
  double stored(TContourType AContourType) const;

  TDataForCurves* FDataForCurves = nullptr;
  TStepData FStep;
  const TNodeStressPoint* FNSP = nullptr;
};

class TCXXLoader : public TBaseLoader_Virtual {
public:
  // Neither is owned.
  TCXXLoader(TDataModel* ADataModel, TProjectDir* AProjectDir);
  ~TCXXLoader() override;

  // The single file: as many steps as containers S000000, S000001, ... in
  // sequence; record i gets step number i. The points are those read before.
  bool Load(TDataForCurves& AData);
  // The file of phase APhase: its steps S000001, ... go to the records from
  // AStepOffset, numbered from AFirstStepThisPhase, all with phase APhase.
  bool LoadPhase(std::int32_t APhase, std::int32_t AStepOffset, std::int32_t AFirstStepThisPhase,
                 TDataForCurves& AData);
  // One per-step file into AStep (whose GlobalStepNr is the step's number);
  // the points are read from it when AIsFirstStepOfPhase.
  bool LoadStep(const std::string& AFilename, TStepData& AStep, TDataForCurves& AData, bool AIsFirstStepOfPhase);

  // The points of the file, in file order.
  const std::vector<std::unique_ptr<TNodeStressPoint>>& Nodes() const { return FNodes; }
  const std::vector<std::unique_ptr<TNodeStressPoint>>& StressPoints() const { return FStressPoints; }

private:
  void readPointLists(TBlocksContainer& ABlocks);
  TNode nodeByNumber(std::int32_t ANumber);
  void readStep(TBlocksContainer& ABlocks, TStepData& AStep, TDataForCurves& AData);
  void readDataBlocks(TBlocksContainer& ABlocks, const TStepData& AStep, TDataForCurves& AData);
  void deriveStepResults(const TStepData& AStep, TDataForCurves& AData);

  TProjectDir* FProjectDir = nullptr;
  std::vector<std::unique_ptr<TNodeStressPoint>> FNodes;
  std::vector<std::unique_ptr<TNodeStressPoint>> FStressPoints;
  std::unordered_map<std::int32_t, std::int32_t> FNodeIndexByNumber;  // built at the first node out of place
  std::vector<double> FValues;                                        // the values of the block being read
};

}  // namespace qvx
