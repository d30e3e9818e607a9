// TBaseResultLoader: the common base of the two step-result loaders, the 3D
// one and the 2D one, which read the block files of one calculation step (the
// step file, the phase file and the files they name) into the data model and
// its result buffers.
//
// A loader never raises for bad or missing data: every problem becomes one line
// of its error list, and the first problem stops the later readers of that
// load (nearly every reader asks HasErrors first). The step data loader creates
// one loader per operation, calls it, takes over its ErrorText and frees it.
//
// The base holds the readers that are the same in both dimensions: the
// stress-point walk over the soil elements that most soil readers are built
// on, safety participation, updated node coordinates, preconsolidation and
// OCR, tunnel contraction and per-node vectors of structures. Every read checks
// the block's length against what it indexes before it touches a value.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/QvxPoint.h"
#include "loaders/BaseLoader.h"
#include "model/Nodes.h"
#include "model/datamodel/StructureForces.h"
#include "objects/SystemOfUnits.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"

namespace qvx {

// Gives the records of the lists room for AValues more values and AVectors
// more vectors, on the calling thread and from one block, when AFirst has
// none. The first load of a model sizes the records' storage here, before the
// parallel fill: threads allocating many small blocks at once contend in the
// allocator. Later loads of the same records find the room and skip the walk.
// AVisitLists(visit) calls visit(list) for every record list, the same lists
// in the same order on every call.
template <class TVisitLists>
void ReserveRecordsOnOneThread(const TStructureForces* AFirst, std::size_t AValues, std::size_t AVectors,
                               TVisitLists&& AVisitLists) {
  if (!AFirst || AFirst->HasRoomFor(AValues, AVectors)) return;
  TStructureForcesList::ReserveRecords(AValues, AVectors, AVisitLists);
}

class TBufSPValueData;
class TBufSPVectorData;
class TProjectDir;
class TResultData;
class TSoilElem;
class TStepResult;
class TStressPoint;

// How ReadSoilStress treats a block: loOptional, a missing block is no error;
// loSkipEmpty, a block without values ends the read (false) without an error.
// loDefault has no effect (callers may pass it for "nothing special").
#define QVX_LOAD_OPTION(X) X(loDefault) X(loOptional) X(loSkipEmpty)
QVX_ENUM(TLoadOption, std::uint8_t, QVX_LOAD_OPTION)
#undef QVX_LOAD_OPTION
using enum TLoadOption;
using TLoadOptionsSet = EnumSet<TLoadOption>;

// One stress point of the walk: the block's values (read once, widened to
// double), the element, its zero-based position in the soil element list, the
// stress point and its index within the element.
using TSoilStressConsumer =
    std::function<void(std::span<const double> AValues, TSoilElem& AElement, std::int32_t AElementIndex,
                       TStressPoint& AStressPoint, std::int32_t AStressPointIndex)>;

// The result groups of the stress-point value buffers the step-result loaders fill.
inline constexpr TResultGroup rgSaturation{15};
inline constexpr TResultGroup rgTemperature{16};
inline constexpr TResultGroup rgEffectiveSaturation{17};
inline constexpr TResultGroup rgRelativePermeability{18};
inline constexpr TResultGroup rgIsotropicPreconsolidation{20};
inline constexpr TResultGroup rgCohesion{21};
inline constexpr TResultGroup rgStiffness{22};
inline constexpr TResultGroup rgDuncan{23};
inline constexpr TResultGroup rgGammaP{24};
inline constexpr TResultGroup rgRKappa{25};
inline constexpr TResultGroup rgActivePhasePorePressure{26};
inline constexpr TResultGroup rgIceSaturation{33};

// Result groups the base reads itself.
inline constexpr TResultGroup rgInitialSigma1Effective{34};
inline constexpr TResultGroup rgPreconsolidationStress{35};
inline constexpr TResultGroup rgMaxSigma1{36};
inline constexpr TResultGroup rgOCR{37};

// A displacement component of a fixation record ("DISPLAC", "DISPLA2") this
// close to 0 marks the direction as fixed.
inline constexpr double FixedComponentTolerance = 1e-10;

// The kinds of the records of "GWFBC__" (node, kind, two values not used).
inline constexpr std::int32_t GroundwaterRecordValues = 4;
inline constexpr std::int32_t SeepageKind = 0;
inline constexpr std::int32_t ClosedKind = 1;
inline constexpr std::int32_t HeadKind = 2;

// Values per cluster of "CLUSINF" and the position of the state-parameter count.
inline constexpr std::int32_t ClusterInfoValues = 3;
inline constexpr std::int32_t ClusterInfoStateParameters = 1;

// The state parameters kept per stress point: the most any material declares,
// but never more than the whole block holds, so that a damaged cluster table
// cannot size the buffer beyond what the file can fill.
inline std::int32_t StateParameterStride(std::int32_t ADeclared, std::size_t ABlockValues) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(std::max<std::int32_t>(ADeclared, 0), static_cast<std::int64_t>(ABlockValues)));
}

// The number of element group codes of the kernel ("SAFETYC" pairs).
inline constexpr std::int32_t KernelElementCodeCount = 9;

class TBaseResultLoader : public TBaseLoader_Virtual {
public:
  explicit TBaseResultLoader(TDataModel* ADataModel);
  ~TBaseResultLoader() override;

  void AddError(const std::string& AMessage) { FErrorList.push_back(AMessage); }
  // Every message followed by CR LF.
  std::string ErrorText() const;
  bool HasErrors() const { return !FErrorList.empty(); }
  const std::vector<std::string>& Errors() const { return FErrorList; }

  // All results of the data model's step; true when no problem was found.
  virtual bool Load() = 0;
  // Only the phase and groundwater file numbers of the data model's step (into
  // the data model's phase and water file numbers).
  virtual void LoadPhaseSettings() = 0;
  // The readers of the result groups for the data model's step.
  virtual bool LoadResultGroups(TResultGroupSet AResultGroups) = 0;
  // The summary of another step (calculation type and information,
  // multipliers, reached values, the phase's enabled structures) into the step result.
  virtual bool LoadStepResults(TStepResult& AStepResult) = 0;
  // The normal stresses (xx, yy, zz) at every stress point of the soil elements in the order of the elements
  // and their points, as the step's stress readers would put them into the stress buffer (0 for a point they
  // give nothing), without the buffer. False, with nothing visited, where the loader reads the stresses
  // otherwise or finds a problem (its readers then tell it).
  using TNormalStressVisitor = std::function<void(const TStressPoint& APoint, const double (&AStresses)[3])>;
  virtual bool VisitNormalStresses(const TNormalStressVisitor&) { return false; }

  // Fills the node vectors of a displacement field of the step (ctUtot, ctPUtot or ctdUtot) from a store of the
  // step's results other than its step file; false where that store does not hold them.
  using TNodeVectorSource = std::function<bool(TContourType AContourType)>;
  // A load beside the project database, from which the views read the step's results (and whose values of the
  // step were checked): the node vectors of the displacement fields come from ASource where it holds them, their
  // blocks of the step file read only where it does not, and the step file's values are checked where they are
  // read (every read of its floats checks them) instead of every block's at the end of Load. The step file's
  // blocks whose results are the database's are then not read at all.
  void ReadBesideDatabase(TNodeVectorSource ASource) {
    FNodeVectorSource = std::move(ASource);
    FChecksWholeStepFile = false;
  }

  // --- readers shared by both dimensions ------------------------------------------------

  // Which soil clusters and structure chains take part in a safety calculation
  // ("SAFETYC" of the step file, else of the phase file); nothing on the database route.
  void ReadSafetyData();
  // The walk over the stress points of the unfiltered soil elements: AValuesPerPoint
  // values per point, the points of filtered elements keeping their place. True
  // when the block was read.
  bool ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint, TLoadOptionsSet ALoadOptions,
                      const TSoilStressConsumer& AConsumer);
  // One value per stress point into the buffer, at the point's number.
  bool ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint, TLoadOptionsSet ALoadOptions,
                      TQuantityType AQuantityType, TBufSPValueData& ABuffer);
  // Two or three values per stress point into the vector buffer (z = 0 with two).
  bool ReadSoilStress(const std::string& ABlockName, std::int32_t AValuesPerPoint, TLoadOptionsSet ALoadOptions,
                      TQuantityType AQuantityType, TBufSPVectorData& ABuffer);
  // Preconsolidation stress (35), largest major principal stress (36) and OCR (37).
  void ReadSpatialVariationResults(TResultGroupSet AResultGroups);
  // The OCR of every stress point from group 36 and the current stresses.
  void CalculateOCR1();
  // "CONTRRV": the tunnel contraction at the contraction nodes of plates and geogrids.
  void ReadContraction();
  // "WESMASS" of the groundwater file: the positive and negative water level of
  // every added mass by its chain; a mass without a pair, or with both levels
  // 1e30 (no level), is switched off.
  void ReadAddedMassWaterLevelsOf(TBinaryFile* AWaterFile);
  // One vector per node of every structure of the type (NaN vectors when the block is missing).
  void ReadStructureNodeVectorForceResult(TBinaryFile* ABinaryFile, const std::string& ABlockName,
                                          TStructureType AElementType, TStructureForces::TResultTypeVector AResultType);

  // The label of a block in messages: file kind, ".", name, type letter ("XXX.SIG1MAXR").
  static std::string BlockLabel(std::string_view AFileKind, std::string_view ABlockName, TBlockType AType);
  // The block's values, read in one go (single precision widened once).
  static std::vector<double> FloatValues(TFloatBlock& ABlock);
  static std::vector<std::int32_t> IntegerValues(TIntegerBlock& ABlock);
  // A block that is there and holds at least one value.
  static bool HasValues(TVirtualBlock* ABlock) { return ABlock && ABlock->Count() > 0; }
  // The node of a number read from a file as a float: the nearest integer;
  // false for a value outside the node numbers.
  static bool NodeNumberOf(double AValue, std::int32_t& ANumber);

  // The call types whose step files are read (calculation results, results
  // for curves, intermediate results), and those that read the H00 file in
  // place of the phase file (the views of a generated mesh).
  static bool ReadsStepFile(TCallType ACallType);
  static bool UsesH00(TCallType ACallType);
  // The calculation type a step file's header names: the last of the keywords
  // PLAS, UPDA, ELAS, CONS, VISK, MENU, GWAT, DYNA found in it wins; calInitial without any.
  static TCalculationType CalculationTypeOfHeader(std::string_view AHeader);

protected:
  // Closes the step's files (each loader keeps its own; none here).
  virtual void CloseFiles() {}
  // Runs ARead; an Exception it raises becomes an error line (what was read before
  // stays). The files are closed afterwards in any case.
  void Guarded(const std::function<void()>& ARead);
  // 3 for the 3D loader, 2 for the 2D loader.
  virtual std::int32_t GetDimension() const = 0;
  // Reads every float block of the open step file that the step's readers have not read whole, once the step has
  // loaded whole (not for curves, which read the few values they take): a value no calculation writes refuses the
  // step, naming its block, also where its result group would be read only later or by none of the step's views.
  // A block a reader reads is refused as it is read.
  void CheckStepFileValues();

  // "Wrong size of %s" with the label.
  void AddWrongSizeError(const std::string& ALabel);
  // "Unable to find %s" with the label.
  void AddUnableToFindError(const std::string& ALabel);
  // The block of that name and kind in the file; null when there is no file,
  // no such block or a block of another kind.
  static TFloatBlock* FloatBlockOf(TBinaryFile* AFile, const std::string& ABlockName);
  static TIntegerBlock* IntegerBlockOf(TBinaryFile* AFile, const std::string& ABlockName);

  // "PHICUMS" into the nodes' updated coordinates.
  void ReadCumulativeNodeCoordinates();
  // Updated coordinates of a safety calculation.
  void SetSafetyNodeCoordinates();
  // Updated coordinates after the total displacements were read.
  void UpdateNodeCoordinates();
  // "SIG1_0E" into result group 34.
  void ReadInitialEffectiveSigma1();
  // GetDimension consecutive values from node index × dimension; a component
  // beyond the values stays 0.
  TQvxPointRec ReadNodePoint(std::span<const double> AValues, std::int32_t ANodeIndex) const;
  // The empty plastic history for stress points 0 .. ACount - 1 of every unfiltered soil element.
  void ResetSoilPlasticHistory(std::int32_t ACount);

  // --- walks over large node and stress-point blocks (ResultLoaderWalks.h) ---
  // When a stress-point block must hold exactly its points' values (else the
  // size error): never (a point beyond the block's end is skipped), when it is
  // not empty, or whenever it is there.
  enum class TSizeCheck : std::uint8_t { scNone, scWhenNotEmpty, scAlways };
  // AValuesPerPoint values per stress point of a float block of AFile into
  // AStore(point ID, the point's values), over the unfiltered elements' own
  // stress points in parallel; size messages name AFileKind. False when nothing
  // was read (no file or block, an empty block, an error).
  template <class F>
  bool ReadStressPointBlock(const std::string& ABlockName, TBinaryFile* AFile, std::int32_t AValuesPerPoint,
                            TSizeCheck ASizeCheck, F&& AStore, std::string_view AFileKind = "XXX");
  // AVisit(node) for the walked nodes, over the task controller's threads.
  template <class F>
  void ForEachWalkedNode(std::string_view AName, F&& AVisit) const;
  // GetDimension values per node of the block (from AOffset) into the node
  // vector buffer of AContourType at the node's number, for the walked nodes
  // (z = 0 in 2D). A node whose values lie beyond the block is not written.
  void CopyNodeVectors(TFloatBlock& ABlock, std::int64_t AOffset, TContourType AContourType);
  // The nodes the readers of node coordinates walk: the filtered nodes of
  // curves, else every node.
  std::vector<TNode> WalkedNodes() const;
  // "EPPEXTP" (APhase) or "EPPEXTR" of the step file: minimum and maximum excess
  // pore pressure per soil stress point.
  void ReadExcessPorePressureExtremes(const std::string& ABlockName, bool APhase);
  // Two values per soil stress point of a step-file block into the stress-point
  // buffers of two result groups, each only when AGroups holds it.
  void ReadStressPointPair(const std::string& ABlockName, TSizeCheck ASizeCheck, TResultGroupSet AGroups,
                           TResultGroup AFirst, TResultGroup ASecond);
  // A prescribed-displacement structure numbered AStructureNumber at ANode, added
  // to the data model, with its force record for node number ANodeNumber (holding
  // the displacement and its condition when one is given), which it returns.
  TStructureForces* AddPrescribedDisplacementStructure(std::int32_t AStructureNumber, const TNode& ANode,
                                                       std::int32_t ANodeNumber, const TQvxPointRec* ADisplacement);

  // Whether the store beside the step file (ReadBesideDatabase) filled the node vectors of the contour type: false
  // without one, or where it does not hold them (then the step file's block is read).
  bool NodeVectorsFromBeside(TContourType AContourType) const {
    return FNodeVectorSource && FNodeVectorSource(AContourType);
  }

  std::unique_ptr<TBinaryFile> FXXXBinFile;  // step file of the step being read; null when none is open
  std::unique_ptr<TBinaryFile> FLXXBinFile;  // phase file (or the H00 file in its place); null when none
  TResultData* FResultData = nullptr;        // the data model's result buffers (set by the derived loader)
  // The structure type of each element group code of the kernel.
  std::array<TStructureType, KernelElementCodeCount> FStructureTypes{};

private:
  std::vector<std::string> FErrorList;
  TNodeVectorSource FNodeVectorSource;
  bool FChecksWholeStepFile = true;
};

// Makes the step-result loader of one dimension for a data model and the
// project directory (neither owned; both outlive the loader).
using TResultLoaderFactory = std::function<std::unique_ptr<TBaseResultLoader>(TDataModel*, TProjectDir*)>;

}  // namespace qvx
