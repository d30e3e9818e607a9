/*
 * Reads curve result files into the step records and value store of a TDataForCurves, then derives
 * further contour values from what was read. Load, LoadPhase and LoadStep find their steps
 * differently, but each hands the blocks of a step to readStep, which fills the record, stores the
 * data blocks and last runs the derivation chain. Data blocks are matched to points by position
 * alone, so the lists filled by readPointLists must be in place first; Load relies on lists read
 * earlier, and so does LoadStep unless told that the step opens its phase. The chain comes from a
 * shared factory behind a mutex and sees the stored values through TAtomicCXXDataProvider.
 */
#include "loaders/resultfiles/CXXLoader.h"

#include <cmath>
#include <mutex>
#include <span>
#include <utility>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx {

namespace cxx_loader {

using enum TContourType;

// Goes through TranslateText before it is formatted, so a translation has to keep the placeholders
// in the order name, expected, actual.
constexpr const char* SizeMismatch = "CXXLoader: Block %s size mismatch (expected: >= %d, actual: %d)";
constexpr std::int32_t GeneralMinCount = 5;
constexpr std::int32_t MultiplierMinCount = 20;
// GENERAL: the value that marks a 3D step, a dynamic step and reset displacements.
constexpr std::int32_t General3D = 3;
constexpr std::int32_t GeneralDynamic = 1;
constexpr std::int32_t GeneralResetDisplacements = 0;
// Project-data item that holds the step number.
constexpr std::size_t StepNumberItem = 1;
// MULTIPL: the values read, and the project-data item each goes to.
struct TMultiplierItem {
  std::int32_t Value;
  std::size_t Item;
};
// The largest index read is 17, which the check against MultiplierMinCount covers; an entry with a
// value index of 20 or more would need that minimum raised too.
constexpr TMultiplierItem MultiplierItems[] = {{3, 11}, {4, 15}, {5, 16}, {6, 17},  {8, 2},   {9, 3},
                                               {10, 5}, {11, 6}, {12, 7}, {13, 19}, {14, 25}, {17, 26}};
// Only 3D steps carry this multiplier.
constexpr std::int32_t MultiplierOnly3D = 12;

// Tells which point lists a block covers. With pkNodesThenStressPoints one block holds the shares
// of all nodes followed by those of all stress points, without a gap.
enum class TPointKind : std::uint8_t { pkNodes, pkStressPoints, pkNodesThenStressPoints };

// Where the values of one data block go: per point, one contour type per
// value (ctNone: skipped) and a scale.
struct TDataBlockLayout {
  // A view, not a copy: the array behind it must outlive the layout, which the namespace-scope
  // arrays below do. It must not be empty either, since readDataBlocks divides by its length.
  std::span<const TContourType> Types;
  double Scale = 1.0;
};

constexpr TContourType Displacement2D[] = {ctUx, ctUy};
constexpr TContourType Displacement3D[] = {ctUx, ctUy, ctUz};
// Per point the file gives displacements, then velocities, then accelerations, so the position of
// a type in the array is the position of its value in the point's share.
constexpr TContourType DisplacementDynamic2D[] = {ctUx, ctUy, ctVx, ctVy, ctAx, ctAy};
constexpr TContourType DisplacementDynamic3D[] = {ctUx, ctUy, ctUz, ctVx, ctVy, ctVz, ctAx, ctAy, ctAz};
constexpr TContourType SteadyPressure[] = {ctPSteadyWithSuction};
constexpr TContourType ExcessPressure[] = {ctPExcess};
// The 2D order is not the 3D order with entries left out: the zz strain comes last here, after the
// shear strain, whereas Stress3D has it before the shear strains.
constexpr TContourType Stress2D[] = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctEpsxx, ctEpsyy, ctGamxy, ctEpszz};
constexpr TContourType Stress3D[] = {ctSigxxE, ctSigyyE, ctSigzzE, ctSigxy, ctSigyz, ctSigzx,
                                     ctEpsxx,  ctEpsyy,  ctEpszz,  ctGamxy, ctGamyz, ctGamzx};
// The first of the two values is not stored, but its ctNone entry has to stay: it makes the share
// of a point two values wide and so keeps the later points aligned.
constexpr TContourType Suction[] = {ctNone, ctSaturation};
constexpr TContourType EffectiveSaturation[] = {ctEffSaturationAsRatio};
constexpr TContourType IceSaturation[] = {ctIceSaturationAsRatio};
constexpr TContourType Flow2D[] = {ctQx, ctQy, ctRelPermeability};
constexpr TContourType Flow3D[] = {ctQx, ctQy, ctQz, ctRelPermeability};
constexpr TContourType Temperature[] = {ctTemperature};
constexpr TContourType HeatFlow[] = {ctQtx, ctQty};
constexpr TContourType VapourFlux2D[] = {ctVapourFluxX, ctVapourFluxY};
constexpr TContourType VapourFlux3D[] = {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ};
// SUC_SAT holds the saturation as a ratio; it is stored in percent.
constexpr double PercentScale = 100.0;

struct TCurveDataBlock {
  const char* Name;
  TPointKind Points;
  // Chosen per step, because the number of values per point can depend on the 3D and dynamic flags
  // that readStep has put in the record.
  TDataBlockLayout (*Layout)(bool AIs3D, bool AIsDynamic);
};

// Takes the array by reference so that its length N is deduced and the count of values per point
// cannot drift from the list of types.
template <std::size_t N>
constexpr TDataBlockLayout Fixed(const TContourType (&ATypes)[N], double AScale = 1.0) {
  return {std::span<const TContourType>(ATypes, N), AScale};
}

// The data blocks in the order they are read.
constexpr TCurveDataBlock DataBlocks[] = {
    {"DISPLAC", TPointKind::pkNodes,
     [](bool A3D, bool ADynamic) {
       if (ADynamic) return A3D ? Fixed(DisplacementDynamic3D) : Fixed(DisplacementDynamic2D);
       return A3D ? Fixed(Displacement3D) : Fixed(Displacement2D);
     }},
    {"WPNDIN_", TPointKind::pkNodes, [](bool, bool) { return Fixed(SteadyPressure); }},
    {"WPINIT_", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(SteadyPressure); }},
    {"WPNODE_", TPointKind::pkNodes, [](bool, bool) { return Fixed(ExcessPressure); }},
    {"SIG_WP0", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(ExcessPressure); }},
    {"STRESS_", TPointKind::pkStressPoints, [](bool A3D, bool) { return A3D ? Fixed(Stress3D) : Fixed(Stress2D); }},
    {"SUC_SAT", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(Suction, PercentScale); }},
    {"SATEFND", TPointKind::pkNodes, [](bool, bool) { return Fixed(EffectiveSaturation); }},
    {"SATEFFE", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(EffectiveSaturation); }},
    {"THFSATI", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(IceSaturation); }},
    {"FLOWRES", TPointKind::pkStressPoints, [](bool A3D, bool) { return A3D ? Fixed(Flow3D) : Fixed(Flow2D); }},
    {"ATEMPER", TPointKind::pkNodesThenStressPoints, [](bool, bool) { return Fixed(Temperature); }},
    {"HEATVEL", TPointKind::pkStressPoints, [](bool, bool) { return Fixed(HeatFlow); }},
    {"VAPOFLX", TPointKind::pkStressPoints,
     [](bool A3D, bool) { return A3D ? Fixed(VapourFlux3D) : Fixed(VapourFlux2D); }},
};

// Pads the number with zeros to six digits: 12 gives S000012.
std::string StepContainerName(std::int32_t AIndex) { return Format("S%.6d", {AIndex}); }

// The step containers S<AFirst>, S<AFirst + 1>, ... of a block list, in file
// order; any other block is passed over, and a number out of sequence ends the steps.
std::vector<TContainerBlock*> StepContainers(TBlocksContainer& ABlocks, std::int32_t AFirst) {
  // The pointers are borrowed from ABlocks, so the file must stay open as long as they are used.
  std::vector<TContainerBlock*> result;
  std::string expected = StepContainerName(AFirst);
  for (std::int32_t i = 0; i < ABlocks.Count(); ++i) {
    TVirtualBlock* block = ABlocks.Get(i);
    if (block->GetBlockType() != btContainer || !SameTextAscii(block->Name(), expected)) continue;
    result.push_back(static_cast<TContainerBlock*>(block));
    // The expected name moves on only after a match. With S000000, S000001 and S000003 in the file
    // and AFirst 0, the result holds the first two, since S000002 is still awaited when S000003
    // comes by.
    expected = StepContainerName(AFirst + static_cast<std::int32_t>(result.size()));
  }
  return result;
}

// The values of a float block (single or double precision) into ABuffer.
void ReadFloatValues(TFloatBlock& ABlock, std::vector<double>& ABuffer) {
  const std::int32_t count = ABlock.Count();
  ABuffer.resize(static_cast<std::size_t>(count));
  // Items as wide as a double are copied in one go; others are fetched one by one through
  // GetDoubleValue, so callers get doubles whatever the precision of the file.
  if (ABlock.ItemSize() == static_cast<std::int32_t>(sizeof(double))) {
    ABlock.CopyValuesToBuffer(ABuffer.data(), 0, count);
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) ABuffer[static_cast<std::size_t>(i)] = ABlock.GetDoubleValue(i);
}

// The counts are 64 bits wide because the expected one may be a product of points and values per
// point.
[[noreturn]] void RaiseSizeMismatch(const std::string& ABlockName, std::int64_t AExpected, std::int64_t AActual) {
  throw Exception(Format(TranslateText(SizeMismatch), {ABlockName, AExpected, AActual}));
}

// A curve file of the calculation, whose values a read refuses where no calculation writes them.
std::unique_ptr<TBinaryFile> OpenInMemory(const std::string& AFileName) {
  auto file = std::make_unique<TBinaryFile>(ExistingFileIgnoringCase(AFileName), cmInMemory, imFullIndex);
  file->RefuseValuesNoWriterMakes();
  return file;
}

// What is said of a curve file that cannot be read: its name and the step whose values it could not read (-1: none).
std::string LoadError(const std::string& AFileName, std::int32_t AStepNr, const Exception& AError) {
  // A negative step number means that the failure came before or after the reading of steps, so
  // the message names the file alone.
  const std::string what = AStepNr < 0 ? Format(TranslateText("Could not read %s"), {AFileName})
                                       : Format(TranslateText("Could not read step %d of %s"), {AStepNr, AFileName});
  return what + "\r\n" + AError.Message();
}

void ShowLoadError(const std::string& AFileName, std::int32_t AStepNr, const Exception& AError) {
  ShowErrorMessage(LoadError(AFileName, AStepNr, AError), TranslateText("Error"));
}

// The record of a step whose values could not be read: a step of the curves (of phase APhaseNr, -1: as it stands)
// without values, that keeps why.
void MarkUnreadable(TStepData& ARecord, std::int32_t APhaseNr, const std::string& AProblem) {
  // Set although reading failed: a fault in "GENERAL" is raised before readStep sets the flag
  // itself, and the step is still to count among the curve steps.
  ARecord.ValidData = true;
  if (APhaseNr >= 0) ARecord.PhaseNumber = APhaseNr;
  ARecord.Problem = AProblem;
}

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}

// Holds the one factory shared by all loaders; hold FactoryLock while using the reference. As a
// local static it is constructed at the first call, whatever the order in which other static
// objects start up.
TRootDataProviderForCurvesFactory& Factory() {
  static TRootDataProviderForCurvesFactory factory;
  return factory;
}

}  // namespace cxx_loader

// --- the derivation chain's factory ------------------------------------------------------

TRootDataProviderForCurvesFactory SetRootDataProviderForCurvesFactory(TRootDataProviderForCurvesFactory AFactory) {
  std::lock_guard lock(cxx_loader::FactoryLock());
  // Hands back the factory that was in place, so a caller can put it back later.
  return std::exchange(cxx_loader::Factory(), std::move(AFactory));
}

std::unique_ptr<IRootDataProviderForCurves> CreateRootDataProviderForCurves(TResultData& AResultData,
                                                                            TAtomicCXXDataProvider& AAtomicProvider) {
  TRootDataProviderForCurvesFactory factory;
  {
    std::lock_guard lock(cxx_loader::FactoryLock());
    // Copied under the lock and called after its release, so a factory may itself call
    // SetRootDataProviderForCurvesFactory without a deadlock, and a slow one does not hold up
    // other threads.
    factory = cxx_loader::Factory();
  }
  // Without a registered factory the answer is null, which deriveStepResults takes as nothing to
  // derive.
  return factory ? factory(AResultData, AAtomicProvider) : nullptr;
}

// --- the curve data's project quantities -----------------------------------------------------

bool TDataForCurves::GetProjectDataPresent(std::uint8_t AProjectDataType) {
  // Type 0 counts as never present, and the upper bound keeps the index within the ProjectData
  // array. Beyond that, one step with a value that is not NaN is enough.
  if (AProjectDataType == 0 || AProjectDataType >= StepProjectDataCount) return false;
  for (const TStepData& step : GetSteps())
    if (!std::isnan(step.ProjectData[AProjectDataType])) return true;
  return false;
}

// --- the atomic provider -----------------------------------------------------------------

TAtomicCXXDataProvider::TAtomicCXXDataProvider(TDataForCurves& ADataForCurves, const TStepData& AStep)
    : FDataForCurves(&ADataForCurves), FStep(AStep) {}

// Dereferences FNSP, so callers check it for null first. NaN is how an absent value shows itself
// here.
double TAtomicCXXDataProvider::stored(TContourType AContourType) const {
  return FDataForCurves->GetCurvesData().GetResultData(*FNSP, FStep.GlobalStepNr, AContourType, 0);
}

bool TAtomicCXXDataProvider::GetScalarData(TContourType AContourType, double& AValue) const {
  if (!FNSP) return false;
  const double value = stored(AContourType);
  // AValue is left untouched when the value is absent, so a caller must look at the result before
  // using it.
  if (std::isnan(value)) return false;
  AValue = value;
  return true;
}

bool TAtomicCXXDataProvider::GetVectorData(TContourType AContourType, TQvxPointRec& AValue) const {
  using enum TContourType;
  if (!FNSP) return false;
  // Coordinates come from the point itself and not from the value store, so they are available
  // even when no result was stored for the step.
  if (AContourType == ctXYZ) {
    if (!FNSP->Point().IsAssigned()) return false;
    AValue = FDataForCurves->DataModel().CalcInfo()->UpdatedMesh() ? FNSP->UpdatedCoord() : FNSP->Coord();
    return true;
  }
  // Each supported total is mapped to its three component types; the shared code below then reads
  // them. A further vector type needs only a case here.
  TContourType x{}, y{}, z{};
  switch (AContourType) {
    case ctUtot: x = ctUx, y = ctUy, z = ctUz; break;
    case ctVtot: x = ctVx, y = ctVy, z = ctVz; break;
    case ctAtot: x = ctAx, y = ctAy, z = ctAz; break;
    case ctFlowField: x = ctQx, y = ctQy, z = ctQz; break;
    case ctQtTot: x = ctQtx, y = ctQty, z = ctQtz; break;
    case ctHydraulicGradientTot: x = ctHydraulicGradientx, y = ctHydraulicGradienty, z = ctHydraulicGradientz; break;
    default: return false;
  }
  const double vx = stored(x);
  const double vy = stored(y);
  if (std::isnan(vx) || std::isnan(vy)) return false;
  const double vz = stored(z);
  // A missing third component becomes 0, as in a 2D step, where "DISPLAC" holds no z value: stored
  // 0.3 and 0.4 give {0.3, 0.4, 0}.
  AValue = {vx, vy, std::isnan(vz) ? 0.0 : vz};
  return true;
}

bool TAtomicCXXDataProvider::GetStressTensorData(TContourType AContourType, TStressRec& AValue) const {
  using enum TContourType;
  if (!FNSP || AContourType != ctSig) return false;
  const double xx = stored(ctSigxxE), yy = stored(ctSigyyE), zz = stored(ctSigzzE), xy = stored(ctSigxy);
  if (std::isnan(xx) || std::isnan(yy) || std::isnan(zz) || std::isnan(xy)) return false;
  double yz = stored(ctSigyz), zx = stored(ctSigzx);
  // The two out-of-plane shears are kept or dropped together: if only one of them is stored, it is
  // set to 0 as well.
  if (std::isnan(yz) || std::isnan(zx)) yz = zx = 0.0;
  AValue = {xx, yy, zz, xy, yz, zx};
  return true;
}

bool TAtomicCXXDataProvider::GetStrainTensorData(TContourType AContourType, TStrainRec& AValue) const {
  using enum TContourType;
  if (!FNSP || AContourType != ctEps) return false;
  const double xx = stored(ctEpsxx), yy = stored(ctEpsyy), zz = stored(ctEpszz), xy = stored(ctGamxy);
  if (std::isnan(xx) || std::isnan(yy) || std::isnan(zz) || std::isnan(xy)) return false;
  double yz = stored(ctGamyz), zx = stored(ctGamzx);
  if (std::isnan(yz) || std::isnan(zx)) yz = zx = 0.0;
  // The shear strains go in as stored, without being halved.
  AValue = {xx, yy, zz, xy, yz, zx};
  return true;
}

// --- the loader ----------------------------------------------------------------------------

TCXXLoader::TCXXLoader(TDataModel* ADataModel, TProjectDir* AProjectDir)
    : TBaseLoader_Virtual(ADataModel), FProjectDir(AProjectDir) {}

TCXXLoader::~TCXXLoader() = default;

bool TCXXLoader::Load(TDataForCurves& AData) {
  using namespace cxx_loader;
  const std::string fileName = FProjectDir->CXX();
  if (!FileExistsIgnoringCase(fileName)) return false;
  // Tells the handler how far the load got: while it is -1, no record is marked.
  std::int32_t stepNr = -1;  // the step being read
  try {
    const auto file = OpenInMemory(fileName);
    const std::vector<TContainerBlock*> steps = StepContainers(file->Blocks(), 0);
    const auto count = static_cast<std::int32_t>(steps.size());
    AData.SetNumSteps(count);
    std::span<TStepData> records = AData.GetSteps();
    // All records are reset and numbered before any is read, so a fault in one step leaves the
    // later ones initialised. The number must be set first because readStep stores its values
    // under GlobalStepNr.
    for (std::int32_t i = 0; i < count; ++i) {
      records[static_cast<std::size_t>(i)] = TStepData::Initialized();
      records[static_cast<std::size_t>(i)].GlobalStepNr = i;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      TStepData& record = AData.GetSteps()[static_cast<std::size_t>(i)];
      record.PrevStepNr = i - 1;
      stepNr = i;
      readStep(steps[static_cast<std::size_t>(i)]->Blocks(), record, AData);
    }
    return true;
  } catch (const Exception& e) {
    // Not said here: the step keeps why, for the curve data to say.
    if (stepNr >= 0)
      MarkUnreadable(AData.GetSteps()[static_cast<std::size_t>(stepNr)], -1,
                     LoadError(ExistingFileIgnoringCase(fileName), stepNr, e));
    return false;
  }
}

bool TCXXLoader::LoadPhase(std::int32_t APhase, std::int32_t AStepOffset, std::int32_t AFirstStepThisPhase,
                           TDataForCurves& AData) {
  using namespace cxx_loader;
  const std::string fileName = FProjectDir->GetCNN(APhase);
  if (!FileExistsIgnoringCase(fileName)) return false;
  std::int32_t stepNr = -1;       // the step being read
  std::int32_t recordIndex = -1;  // and its record
  try {
    // Thrown inside the try block so that a bad offset is shown like any other load failure, and
    // before the offset is used to size or index the records.
    if (AStepOffset < 0) throw EArgumentOutOfRangeException("Argument out of range");
    const auto file = OpenInMemory(fileName);
    // The phase's steps are S000001, ...; S000000 opens the file and is passed over.
    const auto count = static_cast<std::int32_t>(StepContainers(file->Blocks(), 1).size());
    // The phase occupies the records from AStepOffset up; those below it are not written here.
    // With offset 10 and first step 25, S000001 goes to record 10 as step 25 and S000003 to record
    // 12 as step 27.
    AData.SetNumSteps(AStepOffset + count);
    for (std::int32_t k = 0; k < count; ++k) {
      TStepData& record = AData.GetSteps()[static_cast<std::size_t>(AStepOffset + k)];
      record = TStepData::Initialized();
      record.GlobalStepNr = AFirstStepThisPhase + k;
    }
    // Has to come before the first readStep, which hands out values according to these lists.
    readPointLists(file->Blocks());
    const std::vector<TContainerBlock*> containers = StepContainers(file->Blocks(), 0);
    // Counts from S000000 this time, so the index l equals the number in the container's name and
    // l = 0 is skipped. The bound on count keeps the index within the records sized above.
    for (std::size_t l = 1; l < containers.size() && static_cast<std::int32_t>(l) <= count; ++l) {
      const std::int32_t index = AStepOffset + static_cast<std::int32_t>(l) - 1;
      TStepData& record = AData.GetSteps()[static_cast<std::size_t>(index)];
      record.PrevStepNr = index - 1;
      stepNr = record.GlobalStepNr;
      recordIndex = index;
      readStep(containers[l]->Blocks(), record, AData);
    }
    // From here on a failure no longer belongs to a single step, so the handler must not blame the
    // last one read.
    stepNr = -1;
    std::span<TStepData> records = AData.GetSteps();
    // Overrides the phase number that readStep took from "GENERAL": the phase asked for wins over
    // the one written in the file.
    for (std::size_t i = static_cast<std::size_t>(AStepOffset); i < records.size(); ++i)
      records[i].PhaseNumber = APhase;
    // The loop linked each record to the one before it; the first record of the phase would
    // otherwise point into the preceding phase.
    if (count > 0) records[static_cast<std::size_t>(AStepOffset)].PrevStepNr = -1;
    return true;
  } catch (const Exception& e) {
    ShowLoadError(ExistingFileIgnoringCase(fileName), stepNr, e);
    if (stepNr >= 0)
      MarkUnreadable(AData.GetSteps()[static_cast<std::size_t>(recordIndex)], APhase,
                     LoadError(ExistingFileIgnoringCase(fileName), stepNr, e));
    return false;
  }
}

bool TCXXLoader::LoadStep(const std::string& AFilename, TStepData& AStep, TDataForCurves& AData,
                          bool AIsFirstStepOfPhase) {
  using namespace cxx_loader;
  if (!FileExistsIgnoringCase(AFilename)) return false;
  bool opened = false;
  try {
    const auto file = OpenInMemory(AFilename);
    // For later steps of a phase the lists of an earlier call are reused, so the first step's file
    // has to be loaded before the others.
    if (AIsFirstStepOfPhase) readPointLists(file->Blocks());
    // Set only after the point lists are read: a failure up to here concerns the file, and AStep
    // is left unmarked.
    opened = true;
    readStep(file->Blocks(), AStep, AData);
    return true;
  } catch (const Exception& e) {
    ShowLoadError(ExistingFileIgnoringCase(AFilename), opened ? AStep.GlobalStepNr : -1, e);
    if (opened) MarkUnreadable(AStep, -1, LoadError(ExistingFileIgnoringCase(AFilename), AStep.GlobalStepNr, e));
    return false;
  }
}

TNode TCXXLoader::nodeByNumber(std::int32_t ANumber) {
  TNodeList& nodes = FDataModel->Nodes();
  // Numbers start at 1. One outside 1 to the node count gives an empty node without a search.
  if (ANumber < 1 || ANumber > nodes.Count()) return {};
  const TNode node = nodes[ANumber - 1];
  // The usual case: node n stands at index n - 1, for instance node 7 at index 6. Only when the
  // number found there differs is the index by number consulted.
  if (node.ID() == ANumber) return node;
  if (FNodeIndexByNumber.empty())
    for (std::int32_t i = 0; i < nodes.Count(); ++i) FNodeIndexByNumber.emplace(nodes[i].ID(), i);
  const auto found = FNodeIndexByNumber.find(ANumber);
  return found == FNodeIndexByNumber.end() ? TNode{} : nodes[found->second];
}

void TCXXLoader::readPointLists(TBlocksContainer& ABlocks) {
  // Everything is cleared before the blocks are looked up, so a file lacking either list leaves
  // both empty instead of keeping the points of a previous file.
  FNodes.clear();
  FStressPoints.clear();
  FNodeIndexByNumber.clear();
  auto* nodeNumbers = dynamic_cast<TIntegerBlock*>(ABlocks.GetByName("SOILNOD", btInteger));
  auto* stressPointNumbers = dynamic_cast<TIntegerBlock*>(ABlocks.GetByName("SOILSTP", btInteger));
  if (!nodeNumbers || !stressPointNumbers) return;
  const std::vector<std::int32_t> nodes = nodeNumbers->ToArray();
  FNodes.reserve(nodes.size());
  // A number that matches no node still gets an entry. Skipping it would shift all later nodes by
  // one position and give them their neighbours' values.
  for (const std::int32_t v : nodes)
    FNodes.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(nodeByNumber(v))));
  const std::vector<std::int32_t> points = stressPointNumbers->ToArray();
  FStressPoints.reserve(points.size());
  const TStressPointList& list = FDataModel->StressPoints();
  for (const std::int32_t v : points)
    FStressPoints.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(list.Get(v))));
}

void TCXXLoader::readStep(TBlocksContainer& ABlocks, TStepData& AStep, TDataForCurves& AData) {
  using namespace cxx_loader;
  // NaN marks a quantity as absent, which GetProjectDataPresent relies on; filling first also
  // removes what an earlier read left in the record.
  AStep.ProjectData.fill(std::nan(""));
  AStep.ProjectData[StepNumberItem] = AStep.GlobalStepNr;

  // Read before the other blocks because its 3D and dynamic flags decide on the multiplier kept
  // for 3D and on the layouts of the data blocks. If it is missing, the step is marked invalid,
  // but the remaining blocks are still read with the flags the record already has.
  if (auto* general = dynamic_cast<TIntegerBlock*>(ABlocks.GetByName("GENERAL", btInteger))) {
    if (general->Count() < GeneralMinCount) RaiseSizeMismatch(general->FullName(), GeneralMinCount, general->Count());
    AStep.PhaseNumber = general->GetValue(0);
    AStep.IsResetDisplacementsToZero = general->GetValue(2) == GeneralResetDisplacements;
    AStep.Is3D = general->GetValue(3) == General3D;
    AStep.IsDynamic = general->GetValue(4) == GeneralDynamic;
    AStep.ValidData = true;
  } else {
    AStep.ValidData = false;
  }

  if (auto* multipliers = dynamic_cast<TFloatBlock*>(ABlocks.GetByName("MULTIPL", btFloat))) {
    if (multipliers->Count() < MultiplierMinCount)
      RaiseSizeMismatch(multipliers->FullName(), MultiplierMinCount, multipliers->Count());
    // FValues is a shared buffer that readDataBlocks overwrites, so the multipliers must be taken
    // out of it before that call.
    ReadFloatValues(*multipliers, FValues);
    for (const TMultiplierItem& m : MultiplierItems) {
      const bool present = m.Value != MultiplierOnly3D || AStep.Is3D;
      AStep.ProjectData[m.Item] = present ? FValues[static_cast<std::size_t>(m.Value)] : std::nan("");
    }
  }

  readDataBlocks(ABlocks, AStep, AData);
  // Runs last, since the providers work on the values just stored. A size mismatch above skips it,
  // so such a step gets no derived values.
  deriveStepResults(AStep, AData);
}

void TCXXLoader::readDataBlocks(TBlocksContainer& ABlocks, const TStepData& AStep, TDataForCurves& AData) {
  using namespace cxx_loader;
  TCurvesData_Abstract& store = AData.GetCurvesData();
  for (const TCurveDataBlock& kind : DataBlocks) {
    auto* block = dynamic_cast<TFloatBlock*>(ABlocks.GetByName(kind.Name, btFloat));
    // An absent or empty block is no error: its contour types just get no value from this file.
    if (!block || block->Count() < 1) continue;
    const TDataBlockLayout layout = kind.Layout(AStep.Is3D, AStep.IsDynamic);
    const std::size_t perPoint = layout.Types.size();
    std::size_t pointCount = 0;
    // Testing for the opposite kind lets pkNodesThenStressPoints pass both conditions. With 3
    // nodes and 5 stress points it expects 8 shares, while pkNodes expects 3.
    if (kind.Points != TPointKind::pkStressPoints) pointCount += FNodes.size();
    if (kind.Points != TPointKind::pkNodes) pointCount += FStressPoints.size();
    ReadFloatValues(*block, FValues);
    // Every point takes its share; a block too short for them ends the load
    // after the points it holds values for.
    const std::size_t complete = std::min(pointCount, FValues.size() / perPoint);
    // Stores one point's share, starting at APosition. Example for a 3D "FLOWRES" with 4 values
    // per point and 10 stress points: 40 values are needed; if the block has 37, then 37 / 4 = 9
    // points are stored before the mismatch is raised with 40 and 37. With 44 values the 4 left
    // over are ignored.
    const auto store_point = [&](const TNodeStressPoint& APoint, std::size_t APosition) {
      for (std::size_t k = 0; k < perPoint; ++k) {
        const TContourType type = layout.Types[k];
        if (type == TContourType::ctNone || type == TContourType::ctUndefined) continue;
        store.SetResultData(APoint, AStep.GlobalStepNr, type, 0, FValues[APosition + k] * layout.Scale);
      }
    };
    // Both counters run on from the node loop into the stress-point loop, so the first stress
    // point of a combined block starts right after the last node.
    std::size_t position = 0;
    std::size_t done = 0;
    if (kind.Points != TPointKind::pkStressPoints)
      for (std::size_t i = 0; i < FNodes.size() && done < complete; ++i, ++done, position += perPoint)
        store_point(*FNodes[i], position);
    if (kind.Points != TPointKind::pkNodes)
      for (std::size_t i = 0; i < FStressPoints.size() && done < complete; ++i, ++done, position += perPoint)
        store_point(*FStressPoints[i], position);
    if (complete < pointCount)
      RaiseSizeMismatch(block->FullName(), static_cast<std::int64_t>(pointCount * perPoint), block->Count());
  }
}

void TCXXLoader::deriveStepResults(const TStepData& AStep, TDataForCurves& AData) {
  // Declared before root so that it is destroyed after it; the providers are given a reference to
  // it.
  TAtomicCXXDataProvider atomic(AData, AStep);
  const std::unique_ptr<IRootDataProviderForCurves> root =
      CreateRootDataProviderForCurves(*FDataModel->ResultData(), atomic);
  if (!root) return;
  TCurvesData_Abstract& store = AData.GetCurvesData();
  for (std::int32_t p = 0; p < AData.CurvePointCount(); ++p) {
    const TNodeStressPoint& point = AData.CurvePoint(p);
    // The providers have no point argument and learn the point through atomic, so it must be set
    // before they are asked.
    atomic.SetPoint(&point);
    // Asks for every contour type and leaves it to the chain to refuse those it cannot supply.
    // Values are stored as they come, so a type asked for later can build on one stored earlier in
    // the same pass.
    for (std::size_t t = 0; t < ContourTypeCount; ++t) {
      const auto type = static_cast<TContourType>(t);
      double value = 0.0;
      if (root->GetScalarData(type, value) && !std::isnan(value))
        store.SetResultData(point, AStep.GlobalStepNr, type, 0, value);
    }
  }
}

}  // namespace qvx
