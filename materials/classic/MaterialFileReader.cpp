/*
 * Reads a classic material file into a material list, running its parts in a fixed order over the
 * blocks of one opened file. A part creates or amends materials, taking values at computed
 * positions through checked block access; a position outside a block ends that part with a
 * recorded problem, and the next part still runs. Order matters: units come first because later
 * values are converted with them, materials exist before names and identifiers are matched to them
 * by position, and identifiers precede the extra values, which find their materials by identifier.
 * Materials are numbered last, also after a failure.
 */
#include "materials/classic/MaterialFileReader.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/TextHelpers.h"
#include "core/UniqueID.h"
#include "loaders/BlockFile.h"
#include "materials/classic/LegacyMaterialTools.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/MaterialFileLayout.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/UserDLLs.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace {

using namespace classic_material_file;

// Model types 21 to 30 are the user-defined models. The index set on the soil counts from the
// first of them, so type 23 gives index 2; a type outside the range gives index 0.
constexpr std::int32_t kFirstUserDefinedModelType = 21;
constexpr std::int32_t kLastUserDefinedModelType = 30;
// The soil-model value of the concrete model.
constexpr std::uint8_t kSoilModelValueConcrete = 13;
// The soils' table of suction, permeability and saturation: its rows, and the
// stored row of its first cell.
constexpr std::int32_t kPsiPermSatRows = 20;
// A stored row holds one value for each soil, so a row number has to be multiplied by the number
// of soils to give a position in the block.
constexpr std::int64_t kPsiPermSatFirstRow = 120;
// The default suction of flow values from a data set, and the tolerance the
// stored flow values are compared with (standard units).
constexpr double kDataSetPsiUnsat = 10000.0;
// The comparison is absolute: a difference of 5e-8 counts as equal whatever the size of the two
// values.
constexpr double kFlowDefaultsTolerance = 1e-7;

// Thrown inside a part when a block cannot hold what it is asked for.
struct TShortBlock {
  // The complete text for the problem list. step() stores it unchanged, so whoever throws has to
  // name the block, the file and the material here.
  std::string Message;
};

// Checked access to the values of a block: a position outside ends the part.
template <class Block>
class TChecked {
public:
  // A null block is allowed and counts as 0 values, so At() refuses every position before the null
  // pointer could be used. The file name is kept by reference, so the string must outlive this
  // object; the reader passes its own member.
  TChecked(Block* ABlock, const char* AName, const std::string& AFile)
      : FBlock(ABlock), FName(AName), FFile(AFile), FCount(ABlock ? ABlock->Count() : 0) {}
  // Tells whether the block exists, not whether it holds anything: an existing empty block is true
  // with a count of 0.
  explicit operator bool() const { return FBlock != nullptr; }
  std::int32_t Count() const { return FCount; }
  // AMaterial: the 1-based number of the material in its part.
  auto At(std::int64_t APos, std::int32_t AMaterial) const {
    // Positions are 64-bit because callers multiply record numbers by widths. Once this test is
    // passed the position is below a 32-bit count, so the casts below lose nothing. Position 10 of
    // a block of 10 values is already outside.
    if (APos < 0 || APos >= FCount)
      throw TShortBlock{"Block " + FName + " of " + FFile + " cannot hold the values of material " +
                        std::to_string(AMaterial) + " (position " + std::to_string(APos) + " of " +
                        std::to_string(FCount) + ")"};
    // Float blocks are read as double and other blocks in their own value type, so the return type
    // follows from Block.
    if constexpr (std::is_same_v<Block, TFloatBlock>) return FBlock->GetDoubleValue(static_cast<std::int32_t>(APos));
    else return FBlock->GetValue(static_cast<std::int32_t>(APos));
  }
  // The APairs pairs of values from APos on (all of them inside the block).
  std::vector<double> Pairs(std::int64_t APos, std::int64_t APairs, std::int32_t AMaterial) const {
    std::vector<double> values;
    // Position -1 lies outside every block, so this call serves only to raise the usual
    // TShortBlock. A negative count would otherwise turn into a huge size in reserve().
    if (APairs < 0) At(-1, AMaterial);  // no negative number of points
    if (APairs == 0) return values;
    // Testing the last position first refuses a list that is too long before memory is reserved
    // for it. With APos 14 and 3 pairs, position 14 + 6 - 1 = 19 has to exist.
    At(APos + 2 * APairs - 1, AMaterial);
    values.reserve(static_cast<std::size_t>(2 * APairs));
    for (std::int64_t j = 0; j < 2 * APairs; ++j) values.push_back(At(APos + j, AMaterial));
    return values;
  }
  // Zero beyond the end (the soil parameters' rule).
  double OrZero(std::int64_t APos) const {
    // A missing block has a count of 0 and so gives zeros here, where At() would end the part.
    if (APos < 0 || APos >= FCount) return 0.0;
    return FBlock->GetDoubleValue(static_cast<std::int32_t>(APos));
  }

private:
  Block* FBlock;
  std::string FName;
  const std::string& FFile;
  std::int32_t FCount;
};

// Sets a value of the material's kind: a parameter takes it in the file's
// units; an enumeration its ordinal, a switch (value ≠ 0), a number as it is.
void SetKindValue(TQvxMaterial& AMaterial, TMatPropKind AKind, double AValue, const TSystemOfUnits* AUnits) {
  // A kind that the material has as a parameter never reaches the casts below. If the material has
  // neither a parameter nor a fitting property of this kind, nothing is set and nothing is
  // reported; the readers rely on this when one list of kinds serves several classes.
  if (TMatParameter* parameter = AMaterial.GetParameter(AKind)) {
    AMaterial.SetValueFromSaved(parameter, AUnits, AValue);
    return;
  }
  TQvxIntrinsicProperty* property = AMaterial.GetIntrinsicPropertyByEnum(AKind);
  // NearestInt rounds a code stored as a floating-point number, so 2.9999 becomes 3, and it turns
  // NaN or a magnitude of 2e9 and more into ordinal 0.
  if (auto* enumeration = dynamic_cast<TIPEnumeration*>(property)) enumeration->SetIntValue(NearestInt(AValue));
  else if (auto* flag = dynamic_cast<TIPBoolean*>(property)) flag->SetValue(AValue != 0.0);
  else if (auto* integer = dynamic_cast<TIPInteger*>(property)) integer->SetValue(NearestInt(AValue));
  else if (auto* number = dynamic_cast<TIPDouble*>(property)) number->SetValue(AValue);
}

// A property that is missing or is no text is passed over silently.
void SetKindText(TQvxMaterial& AMaterial, TMatPropKind AKind, const std::string& AValue) {
  if (auto* text = dynamic_cast<TIPText*>(AMaterial.GetIntrinsicPropertyByEnum(AKind))) text->SetValue(AValue);
}

// Gives 0 for a kind the material lacks, so the result alone does not tell a missing parameter
// from a value of zero.
double StandardValue(const TQvxMaterial& AMaterial, TMatPropKind AKind) {
  const TMatParameter* parameter = AMaterial.GetParameter(AKind);
  return parameter ? parameter->Value()->GetValueInStandardUnits() : 0.0;
}

// A table of the material's kind: tables with units take the values in the
// file's units; the unfrozen water content and plain tables take them as they are.
void SetKindTable(TQvxMaterial& AMaterial, TMatPropKind AKind, const std::vector<double>& AValues,
                  const TSystemOfUnits* AUnits) {
  // The unfrozen water content is tested first, so it takes this branch even if one of the later
  // casts would match it too. The values are one flat list, two for each point, in the order of
  // the file. An empty list is passed on like any other.
  TQvxIntrinsicProperty* property = AMaterial.GetIntrinsicPropertyByEnum(AKind);
  if (auto* unfrozen = dynamic_cast<TIPTableUnfrozenWaterContent*>(property)) unfrozen->SetValues(AValues);
  else if (auto* advanced = dynamic_cast<TIPAdvancedTable*>(property))
    TIPAdvancedTableHelper::SetTableSIValues(advanced, AValues, AUnits);
  else if (auto* table = dynamic_cast<TIPTable*>(property)) table->SetValues(AValues);
}

// Fills a material with updating suspended; updating resumes also when filling raises.
template <class Fill>
void Filling(TQvxMaterial& AMaterial, Fill&& AFill) {
  // The values of a record are set one by one; with updating suspended, the update that counts is
  // the one at the end, over the complete set.
  AMaterial.SetSuspendUpdatingParameters(true);
  TryFinally([&] { AFill(); },
             [&] {
               // Because the update belongs to the cleanup, a material whose record broke off
               // halfway is also updated before the exception travels on to step().
               AMaterial.SetSuspendUpdatingParameters(false);
               AMaterial.UpdateParameters(ppInitialize);
             });
}

// Beam shapes 1..3 of the stored piles.
bool PredefinedPileType(std::int32_t ACode, TPredefinedBeamType& AType) {
  // For another code AType stays untouched, so it may be used only when the result is true. Code 3
  // is a square here, while the extra values of beams use shape 3 for a rectangle with width and
  // height.
  switch (ACode) {
    case 1: AType = pptMassiveCircularBeam; return true;
    case 2: AType = pptCircularTube; return true;
    case 3: AType = pptMassiveSquareBeam; return true;
    default: return false;
  }
}

}  // namespace

// The given units are copied, so a units block in the file changes only this reader's system and
// never the caller's. They remain in force when the file has no such block. The file itself is not
// touched before Read().
TMaterialFileReader::TMaterialFileReader(std::string AMaterialFileName, const TSystemOfUnits* ASystemOfUnits)
    : FMaterialFileName(std::move(AMaterialFileName)), FStorageSystemOfUnits(std::make_unique<TSystemOfUnits>()) {
  if (ASystemOfUnits) FStorageSystemOfUnits->CopyUnitsFrom(ASystemOfUnits);
}

// Destroying the unique_ptr members needs the complete types of what they own, and these are known
// in this file.
TMaterialFileReader::~TMaterialFileReader() = default;

// Unlike TShortBlock, this exception is not caught by step(): it ends the whole read and reaches
// the caller, after Read() has released the file and numbered the materials. Callers pass the
// 0-based loop index as ARecord, while the TShortBlock messages count materials from 1.
void TMaterialFileReader::fail(const std::string& AMessage, const char* ABlock, std::int32_t ARecord) const {
  throw EMaterialFileReader(AMessage + " (file " + FMaterialFileName + ", block " + ABlock + ", record " +
                            std::to_string(ARecord) + ")");
}

template <class Step>
void TMaterialFileReader::step(Step&& AStep) {
  // Only TShortBlock stops here; any other exception passes through and ends the read. Nothing is
  // rolled back, so materials the part created before its failure stay in the list.
  try {
    AStep();
  } catch (const TShortBlock& E) {
    FProblems.push_back(E.Message);
  }
}

// The object manager's register goes before the global one. Both readUniqueIDs() and
// readExtraValues() ask here, since identifiers set in one register would not be found in another.
TUniqueIDRegister* TMaterialFileReader::idRegister() const {
  TQvxObjectManager* manager = FMaterials->GetObjectManager();
  return manager ? manager->DefaultUIDRegister() : GlobalUIDRegister();
}

// A missing block and an empty one both give an empty list; callers that must know whether the
// block exists ask GetByName() themselves.
std::vector<std::string> TMaterialFileReader::byteTexts(const char* AName) {
  std::vector<std::string> texts;
  auto* block = dynamic_cast<TByteBlock*>(FMatFile->GetByName(AName, btByte));
  if (!block) return texts;
  const std::int32_t count = block->Count();
  std::string bytes(static_cast<std::size_t>(count), '\0');
  if (count > 0) block->CopyValuesToBuffer(bytes.data(), 0, count);
  // Length-prefixed texts; a text cut by the end of the block is left out.
  for (std::size_t pos = 0; pos < bytes.size();) {
    // Read as unsigned, so that lengths of 128 to 255 stay positive; as a signed char, 200 would
    // become -56 and then a huge size. An entry of length 0 still takes its place in the list,
    // which keeps the later names with their materials.
    const std::size_t length = static_cast<std::uint8_t>(bytes[pos]);
    if (pos + 1 + length > bytes.size()) break;
    texts.push_back(DecodeStoredText(std::string_view(bytes).substr(pos + 1, length)));
    pos += 1 + length;
  }
  return texts;
}

// The result is true on every return, also for a file that does not exist; failures come as
// exceptions, and problems of single parts are collected in FProblems, which starts empty at each
// call. Clearing comes before the look at the file, so a missing file with AClearMaterials leaves
// an empty list.
bool TMaterialFileReader::Read(TQvxMaterialList& AMaterials, bool AClearMaterials,
                               classicmat::TMaterialFileReaderSettings ASettings) {
  FMaterials = &AMaterials;
  FProblems.clear();
  if (AClearMaterials) {
    AMaterials.BeginUpdate();
    TryFinally([&] { AMaterials.Clear(); }, [&] { AMaterials.EndUpdate(); });
  }
  FSettings = ASettings;
  std::error_code error;
  // With the error code argument a path that cannot be examined gives false, like a missing file,
  // and does not raise.
  if (!std::filesystem::is_regular_file(FMaterialFileName, error)) return true;

  TQvxObjectManager* manager = AMaterials.GetObjectManager();
  // The brackets are nested and undone in reverse order: file, undo snapshot, revert lock. The
  // snapshot is begun inside the lock's bracket, so the lock is released even if beginning the
  // snapshot raises.
  if (manager) manager->LockRevert();
  TryFinally(
      [&] {
        if (manager) manager->UndoBeginSnapshot("Read materials");
        TryFinally(
            [&] {
              // Opening stands before the innermost bracket: if it raises, nothing is numbered,
              // but the snapshot is still ended and the lock released.
              FMatFile = std::make_unique<TBinaryFile>(FMaterialFileName, cmInMemory, imFullIndex);
              // Materials read before a failure stay in the list, numbered like the others.
              TryFinally([&] { readAll(AClearMaterials); },
                         [&] {
                           // FMatFile is valid only while readAll() runs; the parts use it without
                           // a test of their own.
                           FMatFile.reset();
                           numberMaterials();
                         });
            },
            [&] {
              if (manager) manager->UndoEndSnapshot();
            });
      },
      [&] {
        if (manager) manager->UnlockRevert();
      });
  return true;
}

// The first and the last call stand outside step(). An unknown unit therefore ends the whole read,
// as no later value could be converted, and readExtraValues() wraps each of its own parts in a
// step.
void TMaterialFileReader::readAll(bool AClearMaterials) {
  readUnits();
  step([&] { readSoils(); });
  const auto platesNames = byteTexts("FSPLATN");
  // The names of the 3D plates decide how plates are read: if there is at least one, the fixed
  // records of 2D plates are left alone. readExtraValues() uses the same flag to choose the class
  // its plate records belong to.
  FPlates2DRead = platesNames.empty();
  if (FPlates2DRead)
    step([&] { readFixedRecords(TMatPlate2D::StaticClassType(), kPlateRecordWidth, "BEAMNAM", "MINDLIN"); });
  step([&] { readFixedRecords(TMatGeoGrid::StaticClassType(), kGeoGridRecordWidth, "GEOTNAM", "GEOTEXT"); });
  step([&] { readAnchors(); });
  step([&] { readSprings(); });
  step([&] { readPlates3D(); });
  step([&] { readBeams3D(); });
  // Has to follow readAnchors(): the number of piles is found by subtracting the ground anchors
  // already in the list.
  step([&] { readEmbeddedPiles(); });
  step([&] { readEmbeddedBeams2D(); });
  step([&] { readMatIndexes(); });
  step([&] { readNamesColoursComments(); });
  // After clearing, the identifiers are read whatever the settings say; frsDontReadGUIDs counts
  // only when materials are added to an existing list. If this part is left out, the extra values
  // reach only materials whose identifiers are registered already.
  if (AClearMaterials || !FSettings.Contains(classicmat::frsDontReadGUIDs)) step([&] { readUniqueIDs(); });
  readExtraValues();
}

// Without the block the units handed to the constructor stay in force.
void TMaterialFileReader::readUnits() {
  auto* block = dynamic_cast<TTextBlock*>(FMatFile->GetByName("UNITS__", btText));
  if (!block) return;
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < block->Count(); ++i) lines.push_back(block->GetStringValue(i));
  ApplyUnitsBlock(*FStorageSystemOfUnits, lines);
}

// PROLAYS exists as two blocks of one name: integers with one model code for each soil, and floats
// with the parameters. The number of codes is the number of soils n. The floats are grouped by
// parameter, not by soil: parameter p of soil k lies at p * n + k, so with 4 soils parameter 10 of
// the third soil (k = 2) is at 42.
void TMaterialFileReader::readSoils() {
  const TChecked<TIntegerBlock> codes(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("PROLAYS", btInteger)),
                                      "PROLAYS", FMaterialFileName);
  if (!codes) return;
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("PROLAYS", btFloat)), "PROLAYS",
                                     FMaterialFileName);
  const TChecked<TIntegerBlock> drainage(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("PROLAYD", btInteger)),
                                         "PROLAYD", FMaterialFileName);
  const std::vector<std::string> names = byteTexts("SOILNAM");
  const std::vector<std::string> dllNames = byteTexts("DLLNAME");
  const std::vector<std::string> modelNames = byteTexts("SMODNAM");
  const bool hasSoilExtras = FMatFile->GetByName("SOILXID", btInteger) != nullptr;
  std::map<std::string, std::string> modelNameOfKey;
  // DLLNAME is counted by user-defined soils, not by k, as the other soils have no entry in it.
  // SMODNAM is counted separately, by new pairs of DLL name and model type.
  std::size_t nextDll = 0, nextModelName = 0;
  const std::int32_t n = codes.Count();
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t code = codes.At(k, k + 1);
    // A code of 312 stands for model type 12 with drainage preference 3. The hundreds are looked
    // at only when PROLAYD has no entry for the soil.
    const std::int32_t type = code % kSoilModelTypeModulo;
    const auto modelType = EnumFromOrdinal<classicmat::TSoilModelType>(type);
    // The soil cannot be created without its model, so an unknown code ends this part; the soils
    // before it stay in the list.
    if (!modelType)
      throw TShortBlock{"Block PROLAYS of " + FMaterialFileName + " holds the unknown soil model code " +
                        std::to_string(code) + " for material " + std::to_string(k + 1)};
    auto* soil = static_cast<TMatSoil*>(FMaterials->CreateMaterial(TMatSoil::StaticClassType(), *modelType));
    if (soil->GetSoilModel() == kSoilModelUserDefined) {
      const std::string dll = nextDll < dllNames.size() ? dllNames[nextDll] : std::string();
      ++nextDll;
      SetKindText(*soil, ppUserDLLName, UserDLLs().UnMangleFileName(dll));
      // Soils with the same DLL name and model type share one model name, taken from SMODNAM at
      // the first of them. The name "abc" with type 22 gives the key "abc22", and a second soil
      // with that key takes nothing further from the block.
      const std::string key = dll + std::to_string(type);
      auto found = modelNameOfKey.find(key);
      if (found == modelNameOfKey.end()) {
        std::string modelName = nextModelName < modelNames.size() ? modelNames[nextModelName] : std::string();
        if (!modelName.empty()) ++nextModelName;
        found = modelNameOfKey.emplace(key, std::move(modelName)).first;
      }
      SetKindText(*soil, ppUserModel, found->second);
    }
    // Soils do not use Filling() because those with a strategy get one more call,
    // ReinitializeManualOrAutomatic(), between resuming and the final update.
    soil->SetSuspendUpdatingParameters(true);
    TryFinally(
        [&] {
          // The table lies behind the parameters, its cells the soils side by side too.
          if (auto* table = dynamic_cast<TIPTable*>(soil->GetIntrinsicPropertyByEnum(ppTablePsiPermSat))) {
            const std::int32_t columns = table->ColCount();
            // The rows have to exist before the cells are written.
            table->SetRowCount(kPsiPermSatRows);
            // For a table of 4 columns and a file of 3 soils, row 2, column 1 is stored row 120 +
            // 2 * 4 + 1 = 129, and the second soil (k = 1) finds its cell at 129 * 3 + 1 = 388.
            // Cells beyond the end of the block become 0.
            for (std::int32_t r = 0; r < kPsiPermSatRows && columns > 0; ++r)
              for (std::int32_t c = 0; c < columns; ++c)
                table->SetValue(r, c, values.OrZero((kPsiPermSatFirstRow + r * columns + c) * n + k));
          }
          // A negative index marks a parameter that has no place in this block. Parameters beyond
          // the end of the block are set to 0.
          for (TMatParameter* parameter : soil->MaterialParameters())
            if (parameter->IndexInArray() >= 0)
              soil->SetValueFromSaved(parameter, FStorageSystemOfUnits.get(),
                                      values.OrZero(static_cast<std::int64_t>(parameter->IndexInArray()) * n + k));
          // The property takes the value of its enumeration, which is not the model type of the
          // file, hence the conversion.
          soil->SetSoilModel(static_cast<std::uint8_t>(SoilModelTypeToEnumerationValue(*modelType)));
          const bool userDefined = type >= kFirstUserDefinedModelType && type <= kLastUserDefinedModelType;
          SetKindValue(*soil, ppUserDefinedIndex, userDefined ? type - kFirstUserDefinedModelType : 0,
                       FStorageSystemOfUnits.get());
          auto* drainageProp = soil->DrainageProp();
          // An entry in PROLAYD states the drainage directly and wins over the preference in the
          // code. A block that is shorter than the list of soils serves the first ones, and the
          // rest take the other branch.
          if (drainage && k < drainage.Count()) {
            if (drainageProp) drainageProp->SetIntValue(drainage.At(k, k + 1));
          } else if (drainageProp) {
            // Each row is an order of preference, and the first setting that is not disabled for
            // this soil is taken. A code of 2xx tries undrained A, then non-porous, then drained.
            // A preference of 0 or above 3 picks nothing.
            static constexpr TDrainageSetting kPreferences[3][3] = {{dsDrained, dsNonPorous, dsUndrainedA},
                                                                    {dsUndrainedA, dsNonPorous, dsDrained},
                                                                    {dsNonPorous, dsDrained, dsUndrainedA}};
            const std::int32_t preference = code / kSoilModelTypeModulo;
            if (preference >= 1 && preference <= 3)
              for (TDrainageSetting setting : kPreferences[preference - 1])
                if (!drainageProp->IsDisabledIntValue(static_cast<std::int32_t>(setting))) {
                  drainageProp->SetValue(setting);
                  break;
                }
            // Runs after the choice above, whether or not a preference was applied, so in this
            // branch the recommended setting has the last word.
            soil->SetDrainage(soil->GetRecommendedDrainageSetting());
          }
          if (static_cast<std::size_t>(k) < names.size()) soil->SetIdentification(names[static_cast<std::size_t>(k)]);
          // The residual interface strength is stored in the extra values. A file without them
          // gets the ordinary interface strength as the residual one, copied in standard units so
          // that no conversion comes between.
          if (!hasSoilExtras)
            if (TMatParameter* residual = soil->GetParameter(ppRInterRsdStrength))
              residual->Value()->SetValueInStandardUnits(StandardValue(*soil, ppRInter));
        },
        [&] {
          // Also done when the soil's values raised, so no soil stays suspended.
          soil->SetSuspendUpdatingParameters(false);
          if (soil->Strategy()) soil->ReinitializeManualOrAutomatic();
          soil->UpdateParameters(ppInitialize);
        });
  }
  // Reached only if all soils were read. The colours go by position among the soils of the list,
  // and the shorter of the two counts ends the loop.
  const TChecked<TIntegerBlock> colours(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("DBASEID", btInteger)),
                                        "DBASEID", FMaterialFileName);
  if (!colours) return;
  const TQvxMaterialListFilter soils(*FMaterials, false, TMatSoil::StaticClassType());
  for (int i = 0; i < soils.Count() && i < colours.Count(); ++i) soils.GetMaterial(i)->SetColor(colours.At(i, i + 1));
}

// Serves the kinds whose records have one fixed width and lie back to back. The number of values,
// not the number of names, gives the number of materials: with a width of 10, 34 values make 3
// records and the last 4 values are ignored. A material without a name in the block keeps the
// identification it was created with.
void TMaterialFileReader::readFixedRecords(const TQvxMaterialClass& AClass, std::int32_t AWidth, const char* ANames,
                                           const char* AValues) {
  auto* nameBlock = FMatFile->GetByName(ANames, btByte);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName(AValues, btFloat)), AValues,
                                     FMaterialFileName);
  // The name block has to exist, but it may hold fewer names than there are records.
  if (!nameBlock || !values) return;
  const std::vector<std::string> names = byteTexts(ANames);
  const std::int32_t n = values.Count() / AWidth;
  std::vector<double> record(static_cast<std::size_t>(AWidth));
  for (std::int32_t i = 0; i < n; ++i) {
    TQvxMaterial* material = FMaterials->CreateMaterial(AClass);
    if (static_cast<std::size_t>(i) < names.size()) material->SetIdentification(names[static_cast<std::size_t>(i)]);
    for (std::int32_t j = 0; j < AWidth; ++j)
      record[static_cast<std::size_t>(j)] = values.At(static_cast<std::int64_t>(i) * AWidth + j, i + 1);
    material->LoadFromArrayOfDoubles(record, FStorageSystemOfUnits.get());
  }
}

void TMaterialFileReader::readAnchors() {
  // Names in FSANCHN without a type block mean that ANCHORS holds ground anchors, whose section
  // values lie in the pile block. With a type block, the anchors are read below and each type byte
  // selects the class.
  const bool has3DAnchors = !byteTexts("FSANCHN").empty();
  auto* typeBlock = dynamic_cast<TByteBlock*>(FMatFile->GetByName("ANCHTYP", btByte));
  if (has3DAnchors && !typeBlock) {
    readGroundAnchors();
    return;
  }
  auto* nameBlock = FMatFile->GetByName("ANCHNAM", btByte);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("ANCHORS", btFloat)), "ANCHORS",
                                     FMaterialFileName);
  if (!nameBlock || !values) return;
  const std::vector<std::string> names = byteTexts("ANCHNAM");
  const bool hasExtras = FMatFile->GetByName("ANCHXVL", btFloat) != nullptr;
  const std::int32_t n = values.Count() / kAnchorRecordWidth;
  for (std::int32_t i = 0; i < n; ++i) {
    // Without a type block every anchor is a 2D one.
    const TQvxMaterialClass* anchorClass = &TMatAnchor2D::StaticClassType();
    if (typeBlock) {
      // A type block that is too short ends only the anchors, and does so before the material is
      // created.
      if (i >= typeBlock->Count())
        throw TShortBlock{"Block ANCHTYP of " + FMaterialFileName + " holds no type of material " +
                          std::to_string(i + 1)};
      const std::int32_t typeID = typeBlock->GetValue(i);
      try {
        anchorClass = &AnchorMaterialTypeIDToClass(typeID);
      } catch (const Exception& E) {
        // An unknown type is graver than a missing one: it ends the whole read. The message is
        // passed on with the block and the record added.
        fail(E.Message(), "ANCHTYP", i);
      }
    }
    TQvxMaterial* anchor = FMaterials->CreateMaterial(*anchorClass);
    if (static_cast<std::size_t>(i) < names.size()) anchor->SetIdentification(names[static_cast<std::size_t>(i)]);
    double x[kAnchorRecordWidth];
    for (std::int32_t j = 0; j < kAnchorRecordWidth; ++j)
      x[j] = values.At(static_cast<std::int64_t>(i) * kAnchorRecordWidth + j, i + 1);
    // Tested before the multiplication below, which would change the mark. The tolerance is
    // relative, about 1000 at 1e15, so slight rounding of the stored number does not hide it.
    const bool tensionUnlimited = SameValue(x[1], kUnlimitedForce);
    const bool compressionUnlimited = SameValue(x[3], kUnlimitedForce);
    // A limited strength is multiplied by the third value of the record: 200 with x[2] = 2.5 is
    // loaded as 500. An unlimited one has to stay at 1e15.
    if (!tensionUnlimited) x[1] *= x[2];
    if (!compressionUnlimited) x[3] *= x[2];
    const TSystemOfUnits* units = FStorageSystemOfUnits.get();
    // Unlimited tension and compression make an elastic anchor; the type is set
    // before the values, so that loading does not overwrite the strengths.
    const bool elastic = tensionUnlimited && compressionUnlimited;
    Filling(*anchor, [&] {
      SetKindValue(*anchor, ppElasticity, static_cast<double>(elastic ? esElastic : esElastoPlastic), units);
      anchor->LoadFromArrayOfDoubles(x, units);
      // The per-length strengths of an elastic anchor are set in standard units, so that 1e15
      // arrives exactly, whatever units the file uses.
      if (hasExtras && elastic)
        for (TMatPropKind kind : {ppMaxTensPerLength, ppMaxCompPerLength})
          if (TMatParameter* parameter = anchor->GetParameter(kind))
            parameter->Value()->SetValueInStandardUnits(kUnlimitedForce);
    });
  }
}

// A ground anchor is put together from three blocks: stiffness and greatest force from ANCHORS,
// elasticity from the integers of FSANCHP, and section and traction values from FSEPILP. All have
// to be there, or no ground anchor is created.
void TMaterialFileReader::readGroundAnchors() {
  const TChecked<TIntegerBlock> pileCounts(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSEPILP", btInteger)),
                                           "FSEPILP", FMaterialFileName);
  const TChecked<TFloatBlock> piles(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("FSEPILP", btFloat)), "FSEPILP",
                                    FMaterialFileName);
  const TChecked<TFloatBlock> anchors(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("ANCHORS", btFloat)), "ANCHORS",
                                      FMaterialFileName);
  const TChecked<TIntegerBlock> anchorInts(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSANCHP", btInteger)),
                                           "FSANCHP", FMaterialFileName);
  if (!pileCounts || !piles || !anchors || !anchorInts) return;
  const std::vector<std::string> names = byteTexts("FSANCHN");
  const std::int32_t g = anchorInts.At(0, 1);
  // The ground anchors are the last g records of the pile block. With 7 records in all and 2
  // ground anchors, reading starts at (7 - 2) * 18 = 90. If g exceeds the total, the start is
  // negative and At() refuses it.
  std::int64_t o = (static_cast<std::int64_t>(pileCounts.At(0, 1)) - g) * kPileRecordWidth;
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  for (std::int32_t i = 0; i < g; ++i, o += kPileRecordWidth) {
    TQvxMaterial* anchor = FMaterials->CreateMaterial(TMatGroundAnchor::StaticClassType());
    if (static_cast<std::size_t>(i) < names.size()) anchor->SetIdentification(names[static_cast<std::size_t>(i)]);
    Filling(*anchor, [&] {
      const std::int64_t a = static_cast<std::int64_t>(i) * kAnchorRecordWidth;
      SetKindValue(*anchor, ppEAAnchor, anchors.At(a, i + 1), units);
      SetKindValue(*anchor, ppFmaxAnchor, anchors.At(a + 1, i + 1), units);
      // The codes begin at the third integer, so the first anchor has its code at position 2. The
      // code is used as the ordinal without translation.
      SetKindValue(*anchor, ppElasticity, anchorInts.At(static_cast<std::int64_t>(i) + 2, i + 1), units);
      const std::pair<TMatPropKind, std::int32_t> fields[] = {{ppE, 0},   {ppA, 1},    {ppIyy, 2},    {ppIzz, 3},
                                                              {ppIyz, 4}, {ppTtop, 7}, {ppTbottom, 8}};
      for (const auto& [kind, offset] : fields) SetKindValue(*anchor, kind, piles.At(o + offset, i + 1), units);
    });
  }
}

// The integers begin with the number of springs and the width of the integer records; the number
// of curve points of spring i is at i * w + 4. The float records differ in length, 4 values plus 2
// for each point, so their start o has to be carried from spring to spring: one with 3 points
// takes 10 values.
void TMaterialFileReader::readSprings() {
  const TChecked<TIntegerBlock> ints(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSSUP1P", btInteger)), "FSSUP1P",
                                     FMaterialFileName);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("FSSUP1P", btFloat)), "FSSUP1P",
                                     FMaterialFileName);
  if (!FMatFile->GetByName("FSSUP1N", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSSUP1N");
  const std::int32_t n = ints.At(0, 1);
  const std::int32_t w = ints.At(1, 1);
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t m = ints.At(static_cast<std::int64_t>(i) * w + 4, i + 1);
    // Refused before the size test below, which for a negative count would look at too early a
    // position and could pass.
    if (m < 0)
      throw TShortBlock{"Block FSSUP1P of " + FMaterialFileName + " gives material " + std::to_string(i + 1) +
                        " a negative number of curve points"};
    // With o = 0 and 2 points the last position is 7. Testing it before CreateMaterial() keeps a
    // record that was cut off from leaving an unfilled spring in the list.
    values.At(o + 3 + 2 * static_cast<std::int64_t>(m), i + 1);  // the whole record lies in the block
    TQvxMaterial* spring = FMaterials->CreateMaterial(TMatSpring::StaticClassType());
    if (static_cast<std::size_t>(i) < names.size()) spring->SetIdentification(names[static_cast<std::size_t>(i)]);
    Filling(*spring, [&] {
      SetKindValue(*spring, ppEAL, values.At(o, i + 1), units);
      SetKindValue(*spring, ppNormalX, values.At(o + 1, i + 1), units);
      SetKindValue(*spring, ppNormalY, values.At(o + 2, i + 1), units);
      SetKindValue(*spring, ppNormalZ, values.At(o + 3, i + 1), units);
      SetKindTable(*spring, ppXYListNu, values.Pairs(o + 4, m, i + 1), units);
      // A spring without curve points is linear; with at least one point the curve applies.
      SetKindValue(*spring, ppIsLinear, m == 0 ? 1.0 : 0.0, units);
    });
    o += 4 + 2 * static_cast<std::int64_t>(m);
  }
}

// A float record is 14 values followed by the points of up to eight curves, whose counts stand in
// the integer block. Record and curves are all read before the plate is created, so a block that
// is too short leaves no unfilled plate behind.
void TMaterialFileReader::readPlates3D() {
  const TChecked<TIntegerBlock> ints(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSPLATP", btInteger)), "FSPLATP",
                                     FMaterialFileName);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("FSPLATP", btFloat)), "FSPLATP",
                                     FMaterialFileName);
  if (!FMatFile->GetByName("FSPLATN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSPLATN");
  const std::int32_t n = ints.At(0, 1);
  const std::int32_t w = ints.At(1, 1);
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    values.At(o + kPlate3DRecordWidth - 1, i + 1);
    // The curve points follow the record.
    std::vector<double> curves[kPlate3DCurveCount];
    std::int64_t next = o + kPlate3DRecordWidth;
    // The counts lie at i * w + 4 to i * w + 11. A count of zero or less means that the curve has
    // no values in the block, so next does not move. For a plate at o = 0 with counts 2 and 3 and
    // otherwise 0, the following record starts at 14 + 4 + 6 = 24.
    for (std::int32_t j = 0; j < kPlate3DCurveCount; ++j) {
      const std::int32_t c = ints.At(static_cast<std::int64_t>(i) * w + 4 + j, i + 1);
      if (c <= 0) continue;
      curves[j] = values.Pairs(next, c, i + 1);
      next += 2 * static_cast<std::int64_t>(c);
    }
    TQvxMaterial* plate = FMaterials->CreateMaterial(TMatPlate3D::StaticClassType());
    if (static_cast<std::size_t>(i) < names.size()) plate->SetIdentification(names[static_cast<std::size_t>(i)]);
    Filling(*plate, [&] {
      const std::pair<TMatPropKind, std::int32_t> fields[] = {
          {ppExx, 0}, {ppEyy, 1},  {ppNuxx, 3},     {ppGxx, 6},      {ppGyy, 7},     {ppGxy, 8},
          {ppD, 9},   {ppW3d, 10}, {ppNormalX, 11}, {ppNormalY, 12}, {ppNormalZ, 13}};
      // Only the listed positions are taken; values 2, 4 and 5 of the record are passed over.
      for (const auto& [kind, offset] : fields) SetKindValue(*plate, kind, values.At(o + offset, i + 1), units);
      // A plate without such lists passes its curves over.
      for (std::int32_t j = 0; j < kPlate3DCurveCount; ++j)
        if (!curves[j].empty()) SetKindTable(*plate, kPlate3DXYListKinds[j], curves[j], units);
    });
    o = next;
  }
}

// The layout resembles that of the 3D plates, with 10 values and three curves for each beam.
void TMaterialFileReader::readBeams3D() {
  const TChecked<TIntegerBlock> ints(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSBEAMP", btInteger)), "FSBEAMP",
                                     FMaterialFileName);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("FSBEAMP", btFloat)), "FSBEAMP",
                                     FMaterialFileName);
  if (!FMatFile->GetByName("FSBEAMN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSBEAMN");
  const std::int32_t n = ints.At(0, 1);
  const std::int32_t w = ints.At(1, 1);
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    values.At(o + kBeam3DRecordWidth - 1, i + 1);
    TQvxMaterial* beam = FMaterials->CreateMaterial(TMatBeam::StaticClassType());
    if (static_cast<std::size_t>(i) < names.size()) beam->SetIdentification(names[static_cast<std::size_t>(i)]);
    Filling(*beam, [&] {
      const std::pair<TMatPropKind, std::int32_t> fields[] = {{ppE, 0},       {ppA, 1},      {ppIyy, 2}, {ppIzz, 3},
                                                              {ppIyz, 4},     {ppNu, 5},     {ppW3d, 6}, {ppNormalX, 7},
                                                              {ppNormalY, 8}, {ppNormalZ, 9}};
      for (const auto& [kind, offset] : fields) SetKindValue(*beam, kind, values.At(o + offset, i + 1), units);
    });
    o += kBeam3DRecordWidth;
    // The curve points are not given to the beam, but they must be counted, since the next record
    // starts behind them. Counts of 1, 0 and 2 move o on by another 6 values.
    for (std::int32_t j = 0; j < kBeam3DCurveCount; ++j) {
      const std::int32_t c = ints.At(static_cast<std::int64_t>(i) * w + 4 + j, i + 1);
      if (c > 0) o += 2 * static_cast<std::int64_t>(c);
    }
  }
}

void TMaterialFileReader::readEmbeddedPiles() {
  const TChecked<TIntegerBlock> ints(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("FSEPILP", btInteger)), "FSEPILP",
                                     FMaterialFileName);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("FSEPILP", btFloat)), "FSEPILP",
                                     FMaterialFileName);
  if (!FMatFile->GetByName("FSEPILN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSEPILN");
  // The first integer counts all records of the pile block, including those of the ground anchors,
  // which lie behind the piles. Taking off the ground anchors keeps the loop to the piles; a
  // result of zero or less reads none.
  const std::int32_t n = ints.At(0, 1) - FMaterials->Count(TMatGroundAnchor::StaticClassType());
  const std::int32_t w = ints.At(1, 1);
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    values.At(o + kPileRecordWidth - 1, i + 1);
    // The skin resistance's points follow the record.
    const std::int32_t m = w == 5 ? 0 : ints.At(static_cast<std::int64_t>(i) * w + 7, i + 1);
    // Read before the pile is created, so that a list running past the end of the block, or a
    // negative count, ends the part without leaving an unfilled pile.
    const std::vector<double> skin = values.Pairs(o + kPileRecordWidth, m, i + 1);
    auto* pile = static_cast<TMatEmbeddedPile*>(FMaterials->CreateMaterial(TMatEmbeddedPile::StaticClassType()));
    if (static_cast<std::size_t>(i) < names.size()) pile->SetIdentification(names[static_cast<std::size_t>(i)]);
    Filling(*pile, [&] {
      const std::pair<TMatPropKind, std::int32_t> fields[] = {{ppE, 0},       {ppA, 1},    {ppIyy, 2},  {ppIzz, 3},
                                                              {ppIyz, 4},     {ppNu, 5},   {ppW3d, 6},  {ppTtop, 7},
                                                              {ppTbottom, 8}, {ppFmax, 9}, {ppTmax, 10}};
      for (const auto& [kind, offset] : fields) SetKindValue(*pile, kind, values.At(o + offset, i + 1), units);
      TPredefinedBeamType predefined{};
      // Any code other than 1 to 3 makes a user-defined section here and raises nothing, whereas
      // the 2D embedded beams accept only 0 for that.
      if (PredefinedPileType(NearestInt(values.At(o + 11, i + 1)), predefined)) {
        pile->SetBeamType(ptPredefined);
        pile->SetPredefinedBeamType(predefined);
      } else {
        pile->SetBeamType(ptUserDefined);
      }
      SetKindValue(*pile, ppRayleighAlpha, values.At(o + 12, i + 1), units);
      SetKindValue(*pile, ppRayleighBeta, values.At(o + 13, i + 1), units);
      // Integer records of width 5 have neither a point count nor a type of skin resistance: the
      // type is then linear and no points follow the record. In wider records they stand at i * w
      // + 7 and i * w + 8.
      if (w == 5) {
        pile->SetSkinResistanceType(ipsrLinear);
      } else {
        const std::int32_t type = ints.At(static_cast<std::int64_t>(i) * w + 8, i + 1);
        pile->SetSkinResistanceType(type == 1 ? ipsrLinear : type == 2 ? ipsrMultiLinear : ipsrLayerDependent);
        if (m >= 0) SetKindTable(*pile, ppSkinResistanceTable, skin, units);
      }
    });
    // A pile with 4 skin points takes 18 + 8 = 26 values.
    o += kPileRecordWidth;
    if (m > 0) o += 2 * static_cast<std::int64_t>(m);
  }
}

// Here the integers and the floats have blocks of different names. Two positions run along: p
// through the integer records, which start after the two header values and are w wide, and o
// through the float records, whose length each beam states itself.
void TMaterialFileReader::readEmbeddedBeams2D() {
  const TChecked<TIntegerBlock> ints(dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("EMBEAMN", btInteger)), "EMBEAMN",
                                     FMaterialFileName);
  const TChecked<TFloatBlock> values(dynamic_cast<TFloatBlock*>(FMatFile->GetByName("EMBEAMP", btFloat)), "EMBEAMP",
                                     FMaterialFileName);
  if (!FMatFile->GetByName("EBEANAM", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("EBEANAM");
  const std::int32_t n = ints.At(0, 1);
  const std::int32_t w = ints.At(1, 1);
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  std::int64_t p = 2, o = 0;
  for (std::int32_t i = 0; i < n; ++i, p += w) {
    // The first two integers of a beam add up to the length of its float record. With 18 and 3, r
    // is 21, the beam uses positions o to o + 20, and the next one starts at o + 21.
    const std::int64_t r = static_cast<std::int64_t>(ints.At(p, i + 1)) + ints.At(p + 1, i + 1);
    const std::int32_t shape = ints.At(p + 2, i + 1);
    const std::int32_t skin = ints.At(p + 7, i + 1);
    // The ninth integer exists only in records at least that wide. The width is tested first, as
    // position p + 8 would otherwise belong to the next beam; a narrower record means default
    // stiffness factors.
    const bool defaultFactors = w < 9 || ints.At(p + 8, i + 1) == 0;
    // The size tests and the checks of the codes all come before CreateMaterial(), so a refused
    // beam never enters the list.
    values.At(o + 14, i + 1);
    if (r > 18) values.At(o + 20, i + 1);
    TPredefinedBeamType predefined{};
    // Shape 0 is a user-defined section and 1 to 3 are predefined ones. Any other shape ends the
    // whole read, as does an unknown skin resistance below.
    if (shape != 0 && !PredefinedPileType(shape, predefined))
      fail("Unexpected pile type: " + std::to_string(shape), "EMBEAMN", i);
    if (skin < 1 || skin > 3) fail("Unexpected skin resistance type: " + std::to_string(skin), "EMBEAMN", i);
    auto* beam = static_cast<TMatEmbeddedPile2D*>(FMaterials->CreateMaterial(TMatEmbeddedPile2D::StaticClassType()));
    Filling(*beam, [&] {
      SetKindValue(*beam, ppDefaultStiffnessFactors, defaultFactors ? 1.0 : 0.0, units);
      if (shape == 0) {
        beam->SetBeamType(ptUserDefined);
      } else {
        beam->SetBeamType(ptPredefined);
        beam->SetPredefinedBeamType(predefined);
      }
      beam->SetSkinResistanceType(skin == 1 ? ipsrLinear : skin == 2 ? ipsrMultiLinear : ipsrLayerDependent);
      if (static_cast<std::size_t>(i) < names.size()) beam->SetIdentification(names[static_cast<std::size_t>(i)]);
      const std::pair<TMatPropKind, std::int32_t> fields[] = {{ppE, 0},
                                                              {ppW3d, 1},
                                                              {ppA, 2},
                                                              {ppI, 3},
                                                              {ppMpPerPile, 4},
                                                              {ppNpPerPile, 5},
                                                              {ppSize, 6},
                                                              {ppThickness, 7},
                                                              {ppLSpacing, 8},
                                                              {ppRayleighAlpha, 9},
                                                              {ppRayleighBeta, 10},
                                                              {ppTtop, 11},
                                                              {ppTbottom, 12},
                                                              {ppFmax, 13},
                                                              {ppTmax, 14}};
      for (const auto& [kind, offset] : fields) SetKindValue(*beam, kind, values.At(o + offset, i + 1), units);
      // Value 3 of the record is used three times, for ppI above and for both axes here.
      SetKindValue(*beam, ppIyy, values.At(o + 3, i + 1), units);
      SetKindValue(*beam, ppIzz, values.At(o + 3, i + 1), units);
      // Records of up to 18 values hold no stiffness factors; a longer one has them at 18 to 20,
      // as tested before the beam was created.
      if (r > 18) {
        SetKindValue(*beam, ppAxialSkinStiffnessFactor, values.At(o + 18, i + 1), units);
        SetKindValue(*beam, ppLateralSkinStiffnessFactor, values.At(o + 19, i + 1), units);
        SetKindValue(*beam, ppPileBaseStiffnessfactor, values.At(o + 20, i + 1), units);
      }
    });
    o += r;
  }
}

// The line number is the index. It is marked as used even if the line has an empty identifier or
// one that no material of the list bears, so gaps in the numbering are kept. An unreadable line
// ends the part, and the lines before it remain applied.
void TMaterialFileReader::readMatIndexes() {
  auto* block = dynamic_cast<TTextBlock*>(FMatFile->GetByName("MATINDX", btText));
  if (!block) return;
  for (std::int32_t x = 0; x < block->Count(); ++x) {
    TUniqueID id;
    try {
      id = TUniqueID::FromText(block->GetStringValue(x));
    } catch (const EConvertError&) {
      throw TShortBlock{"Block MATINDX of " + FMaterialFileName + " holds no identifier in line " +
                        std::to_string(x + 1)};
    }
    FMaterials->MarkMatIndexAsUsed(x);
    if (id.IsEmpty()) continue;
    if (TQvxMaterial* material = FMaterials->GetMaterialByUniqueID(id)) material->SetMatIndex(x);
  }
}

// These blocks carry no identifiers: line x belongs to material x of the sorted view, so all
// materials have to be created before this runs.
void TMaterialFileReader::readNamesColoursComments() {
  const auto sorted = TQvxMaterialListFilter::CreateSorted(*FMaterials);
  const std::int32_t count = sorted->Count();
  // An empty optional stands for a missing block and leaves the materials as they are. A block
  // that is merely short gives a shorter list, and lines beyond the number of materials are
  // dropped.
  const auto lines = [&](const char* AName) {
    std::vector<std::string> result;
    auto* block = dynamic_cast<TTextBlock*>(FMatFile->GetByName(AName, btText));
    if (!block) return std::optional<std::vector<std::string>>();
    for (std::int32_t i = 0; i < block->Count() && i < count; ++i) result.push_back(block->GetStringValue(i));
    return std::optional(std::move(result));
  };
  // With 5 materials and 3 lines, the last two names are set to an empty text. The comments below
  // follow the same rule.
  if (const auto names = lines("NAMES__"))
    for (std::int32_t x = 0; x < count; ++x)
      sorted->GetMaterial(x)->SetName(x < static_cast<std::int32_t>(names->size()) ? (*names)[x] : std::string());
  // COLOURS counts only if there is no COLORS_ block and it covers every material; a shorter one
  // is ignored as a whole.
  auto* colours = dynamic_cast<TIntegerBlock*>(FMatFile->GetByName("COLOURS", btInteger));
  if (colours && !FMatFile->GetByName("COLORS_", btInteger) && colours->Count() >= count)
    for (std::int32_t x = 0; x < count; ++x) sorted->GetMaterial(x)->SetColor(colours->GetValue(x));
  if (const auto comments = lines("COMMENT"))
    for (std::int32_t x = 0; x < count; ++x)
      sorted->GetMaterial(x)->SetComments(x < static_cast<std::int32_t>(comments->size()) ? (*comments)[x]
                                                                                          : std::string());
  // Here materials without a line keep their metadata, in contrast to names and comments.
  if (const auto metadata = lines("METADAT"))
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(metadata->size()); ++x) {
      try {
        sorted->GetMaterial(x)->SetMetadata((*metadata)[x]);
      } catch (const Exception&) {
        throw TShortBlock{"Block METADAT of " + FMaterialFileName + " holds no JSON object for material " +
                          std::to_string(x + 1)};
      }
    }
}

// Works in two passes. The first reads the whole block and collects pairs of material and
// identifier, so an unreadable line ends the part before anything is changed. The second works on
// these pointers and not on positions, so taking a material out of the list cannot shift the
// others.
void TMaterialFileReader::readUniqueIDs() {
  auto* block = dynamic_cast<TTextBlock*>(FMatFile->GetByName("GUIDS__", btText));
  if (!block) return;
  const auto sorted = TQvxMaterialListFilter::CreateSorted(*FMaterials);
  TUniqueIDRegister* reg = idRegister();
  // Entry x belongs to material x of the sorted view; an identifier given twice
  // goes to its first material only, and the later one keeps its own.
  std::set<TUniqueID> seen;
  const std::int32_t count = std::min(block->Count(), sorted->Count());
  std::vector<std::pair<TQvxMaterial*, TUniqueID>> assignments;
  for (std::int32_t x = 0; x < count; ++x) {
    TUniqueID id;
    try {
      id = TUniqueID::FromText(block->GetStringValue(x));
    } catch (const EConvertError&) {
      throw TShortBlock{"Block GUIDS__ of " + FMaterialFileName + " holds no identifier for material " +
                        std::to_string(x + 1)};
    }
    if (!seen.insert(id).second) continue;
    assignments.emplace_back(sorted->GetMaterial(x), id);
  }
  for (auto it = assignments.rbegin(); it != assignments.rend(); ++it) {
    auto& [material, id] = *it;
    // This test has to come first: the register would otherwise report the material's own
    // identifier as already in use.
    if (material->UniqueID() == id) continue;
    if (reg->HasID(id)) {
      // With this setting a material whose identifier is in use elsewhere is taken out of the list
      // again; the holder of the identifier is left alone.
      if (FSettings.Contains(classicmat::frsIgnoreMaterialsWithAlreadyUsedUniqueIDs)) {
        QvxPtr<TQvxMaterial> extracted(FMaterials->Extract(material));
        continue;
      }
      // Otherwise the earlier entry is dropped from the register, so that the identifier leads to
      // the material just read.
      reg->Delete(id);
    }
    material->ChangeUniqueID(id);
  }
}

namespace {

// One extra-value record: v(j) is the value at the record's start + j (a
// position outside the block ends the part).
struct TRecordValue {
  // Hides whether the record lies in a float or an integer block, so that one reader type serves
  // both; integers arrive as double.
  std::function<double(std::int64_t)> At;
  std::int64_t Start = 0;
  // The length of the whole block, not of the record; Holds() therefore compares an absolute
  // position with it.
  std::int32_t Count = 0;
  double operator()(std::int32_t AOffset) const { return At(Start + AOffset); }
  // Whether the block holds the value at the record's start + AOffset.
  bool Holds(std::int32_t AOffset) const { return Start + AOffset < Count; }
};
using TRecordReader = std::function<void(TQvxMaterial&, const TRecordValue&)>;

// The flow values of a soil are its data set's defaults: the permeabilities
// are the selected row's saturated one and the suction is the default one.
bool FlowValuesFromDataSet(const TMatSoil& ASoil) {
  // Without a strategy or a selected row there is nothing to compare with, and the answer is no.
  // All three permeabilities are held against the same saturated value of the row, so a soil with
  // differing ones does not qualify.
  const TMatSoilStrategy* strategy = ASoil.Strategy();
  const TFlowPDBrec* row = strategy ? strategy->SelectedFlowDataSetRecord() : nullptr;
  if (!row) return false;
  const auto near = [](double A, double B) { return std::fabs(A - B) <= kFlowDefaultsTolerance; };
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermSecondaryHorizontal, ppPermVertical})
    if (!near(StandardValue(ASoil, kind), row->Ks)) return false;
  return near(StandardValue(ASoil, ppPsiUnsat), kDataSetPsiUnsat);
}

// A material that is not a TMatNonSoil is left as it is.
void SetElasticity(TQvxMaterial& AMaterial, TElasticitySetting AValue) {
  if (auto* nonSoil = dynamic_cast<TMatNonSoil*>(&AMaterial)) nonSoil->SetElasticityType(AValue);
}

// The critical direction of a beam or pile; its strength modulus goes to W3 for
// the local direction 3, else to W2.
void SetCriticalDirectionAndModulus(TQvxMaterial& AMaterial, std::int32_t ADirection, double AModulus,
                                    const TSystemOfUnits* AUnits) {
  // An ordinal that names no direction leaves the beam's direction unchanged, and the modulus then
  // goes to W2, because the comparison with direction 3 is false. A material without predefined
  // types still gets its modulus.
  auto* beam = dynamic_cast<TMatBeamWithPredefinedTypes*>(&AMaterial);
  const auto direction = EnumFromOrdinal<TCriticalDirection>(ADirection);
  if (beam && direction) beam->SetCriticalDirection(*direction);
  SetKindValue(AMaterial, direction == cdLocalDirection3 ? ppW3 : ppW2, AModulus, AUnits);
}

}  // namespace

// Completes materials that already exist. Each part pairs a text block of identifiers with a value
// block of fixed-width records, line i belonging to the record that starts at i * width. The
// lambdas below are the readers: each takes one material and its record and picks values by
// offset. They capture locals of this function by reference, so they must not outlive the call.
void TMaterialFileReader::readExtraValues() {
  const TSystemOfUnits* units = FStorageSystemOfUnits.get();
  const auto set = [units](TQvxMaterial& AMaterial, TMatPropKind AKind, double AValue) {
    SetKindValue(AMaterial, AKind, AValue, units);
  };
  // Tables of two values a row kept in blocks of their own: ARows rows from row AFirst.
  const auto tableBlock = [&](const char* AName) {
    return TChecked<TFloatBlock>(dynamic_cast<TFloatBlock*>(FMatFile->GetByName(AName, btFloat)), AName,
                                 FMaterialFileName);
  };
  const TChecked<TFloatBlock> plateMK = tableBlock("PLAT_MK"), pileMK = tableBlock("PILE_MK"),
                              skinResistance = tableBlock("SKINRES"), lateralResistance = tableBlock("LATRES_"),
                              geogridNEps1 = tableBlock("GEO_NE1"), geogridNEps2 = tableBlock("GEO_NE2"),
                              unfrozenWater = tableBlock("HTUWCT_");
  // Shared by reference with the table reader and the value access, and set before each record is
  // read. It serves only the error messages.
  std::int32_t line = 0;  // the record's line in its identifier block, from 1
  const auto table = [&](TQvxMaterial& M, TMatPropKind AKind, const TChecked<TFloatBlock>& ABlock, double ARows,
                         double AFirst) {
    // Many records share one table block, and each names its number of rows and its first row: 4
    // rows from row 10 on are the values 20 to 27. A missing block leaves the table as it is,
    // while 0 rows pass on an empty list.
    if (!ABlock) return;
    const std::int64_t rows = NearestInt(ARows);
    SetKindTable(M, AKind, ABlock.Pairs(2 * static_cast<std::int64_t>(NearestInt(AFirst)), rows, line), units);
  };
  // The thermal values, only for 2D models with the advanced features.
  const TMaterialClient* client = MaterialClient();
  const bool thermal = client && client->AllowAdvancedTests() && !client->Is3D();
  const auto thermalRecord = [&](TQvxMaterial& M, const TRecordValue& v, std::int32_t t) {
    // A block that ends before position t has no thermal values for this material, which is then
    // left without them and without an error.
    if (!thermal || !v.Holds(t)) return;
    set(M, ppNonSoilDensity, v(t));
    set(M, ppNonSoilSpecificHeatCapacity, v(t + 1));
    set(M, ppNonSoilThermalConductivity, v(t + 2));
    set(M, ppThermalExpansion, v(t + 3));
    // Only materials with a parameter ppA take the fifth value.
    if (M.GetParameter(ppA)) set(M, ppA, v(t + 4));
  };
  const TRecordReader rayleigh = [&](TQvxMaterial& M, const TRecordValue& v) {
    set(M, ppRayleighAlpha, v(0));
    set(M, ppRayleighBeta, v(1));
  };
  // Serves 2D and 3D plates alike. Up to the thermal values the records agree; from value 8 on the
  // class decides what the positions mean.
  const TRecordReader plate = [&](TQvxMaterial& M, const TRecordValue& v) {
    set(M, ppPreventPunching, NearestInt(v(2)) == 1 ? 1.0 : 0.0);
    thermalRecord(M, v, 4);
    if (&M.MaterialClass() == &TMatPlate2D::StaticClassType() ||
        M.MaterialClass().InheritsFrom(TMatPlate2D::StaticClassType())) {
      // Codes 1 to 3 state the behaviour. For any other code, such as 0, it is inferred: the plate
      // is elastic only if ppNp is 1e10 and ppMp is 1e15 in standard units, and elastoplastic
      // otherwise. This needs the strengths set earlier by readFixedRecords().
      const std::int32_t code = NearestInt(v(8));
      TElasticitySetting elasticity = esElastoPlastic;
      if (code == 1) elasticity = esElastic;
      else if (code == 3) elasticity = esElastoPlasticMK;
      else if (code != 2 && SameValue(StandardValue(M, ppNp), 1e10) &&
               SameValue(StandardValue(M, ppMp), kUnlimitedForce))
        elasticity = esElastic;
      SetElasticity(M, elasticity);
      table(M, ppElastoplasticMKTable, plateMK, v(9), v(10));
    } else {
      // For 3D plates only code 2 means elastoplastic; every other code is elastic.
      SetElasticity(M, NearestInt(v(8)) == 2 ? esElastoPlastic : esElastic);
      set(M, ppSigy11, v(11));
      set(M, ppSigy22, v(12));
      set(M, ppW11, v(13));
      set(M, ppW22, v(14));
    }
  };
  const TRecordReader soil = [&](TQvxMaterial& M, const TRecordValue& v) {
    // The cast holds because the loop below checks each material against the class of the part,
    // which is TMatSoil for this reader.
    auto& soilSet = static_cast<TMatSoil&>(M);
    set(M, ppRInterRsdStrength, v(0));
    set(M, ppConsiderGapClosure, NearestInt(v(1)) != 0 ? 1.0 : 0.0);
    // Codes 2 and 3 are the permeable settings, and every other value counts as impermeable.
    // Further down, value 4 is set for two kinds, ppDrainageConductivity and
    // ppDrainageConductivity1.
    const std::int32_t cross = NearestInt(v(2));
    soilSet.SetCrossPermeability(cross == 2 ? cpSemiPermeable : cross == 3 ? cpFullyPermeable : cpImpermeable);
    set(M, ppHydraulicResistance, v(3));
    set(M, ppDrainageConductivity, v(4));
    set(M, ppDrainageConductivity1, v(4));
    set(M, ppDrainageConductivity2, v(5));
    set(M, ppContactPhi, v(6));
    set(M, ppContactC, v(7));
    // Values 8 to 11 are used for the concrete model only, which relies on the soil model that
    // readSoils() has set.
    if (M.GetSoilModel() == kSoilModelValueConcrete) {
      set(M, ppIsTimeDependentBehaviour, NearestInt(v(8)) != 0 ? 1.0 : 0.0);
      set(M, ppIsShrinkageBehaviour, NearestInt(v(9)) != 0 ? 1.0 : 0.0);
      set(M, ppIsCreepBehaviour, NearestInt(v(10)) != 0 ? 1.0 : 0.0);
      // Codes 1 to 3 select the classes J1 to J3; any other code falls back to tsfCEBFIP.
      const std::int32_t function = NearestInt(v(11));
      const TStrengthFunction strength = function == 1   ? tsfClassJ1
                                         : function == 2 ? tsfClassJ2
                                         : function == 3 ? tsfClassJ3
                                                         : tsfCEBFIP;
      set(M, ppStrengthFunction, static_cast<double>(strength));
    }
    set(M, ppInterfaceStiffness, NearestInt(v(12)));
    set(M, ppInterfaceKn, v(13));
    set(M, ppInterfaceKs, v(14));
  };
  // The record has two optional groups, values 1 to 5 and 6 to 16. A group whose values are all
  // within 1e-9 of zero counts as not stored and is skipped, so that zeros do not replace what
  // readFixedRecords() has loaded.
  const TRecordReader geogrid = [&](TQvxMaterial& M, const TRecordValue& v) {
    const auto anyOf = [&](std::int32_t AFirst, std::int32_t ALast) {
      for (std::int32_t j = AFirst; j <= ALast; ++j)
        if (std::fabs(v(j)) > 1e-9) return true;
      return false;
    };
    if (anyOf(1, 5)) thermalRecord(M, v, 1);
    if (!anyOf(6, 16)) return;
    // The strengths are kept before the elasticity type is changed and written back afterwards, so
    // that the values from the fixed record stand whatever the change of type does to them. Both
    // ways go through standard units.
    const double np1 = StandardValue(M, ppNp1), np2 = StandardValue(M, ppNp2);
    const std::int32_t code = NearestInt(v(6));
    const TElasticitySetting type = code == 2   ? esElastoPlastic
                                    : code == 3 ? esElastoPlasticNEps
                                    : code == 4 ? esViscoElastic
                                                : esElastic;
    SetElasticity(M, type);
    for (auto [kind, value] : {std::pair{ppNp1, np1}, std::pair{ppNp2, np2}})
      if (TMatParameter* parameter = M.GetParameter(kind)) parameter->Value()->SetValueInStandardUnits(value);
    table(M, ppN1Eps1Table, geogridNEps1, v(7), v(8));
    table(M, ppN2Eps2Table, geogridNEps2, v(9), v(10));
    // Values 11 to 16 are used only for a viscoelastic geogrid, in the order of this list.
    if (type == esViscoElastic) {
      const TMatPropKind kinds[] = {ppEA1Short, ppEA2Short, ppGAShort, ppEA1Long, ppEA2Long, ppRetardationTime};
      for (std::int32_t j = 0; j < 6; ++j) set(M, kinds[j], v(11 + j));
    }
  };
  const TRecordReader pile = [&](TQvxMaterial& M, const TRecordValue& v) {
    // The loop below also lets derived classes through; this reader accepts the exact class only.
    if (&M.MaterialClass() != &TMatEmbeddedPile::StaticClassType()) return;
    SetElasticity(M, NearestInt(v(0)) == 2 ? esElastoPlastic : esElastic);
    set(M, ppSigy, v(1));
    // Value 2 is the direction and value 3 the modulus, whose target depends on that direction.
    SetCriticalDirectionAndModulus(M, NearestInt(v(2)), v(3), units);
  };
  // Each of the three tables is given by two values, the number of rows and the first row, and
  // lies in a block of its own kind.
  const TRecordReader embeddedBeam = [&](TQvxMaterial& M, const TRecordValue& v) {
    const std::int32_t code = NearestInt(v(0));
    SetElasticity(M, code == 2 ? esElastoPlastic : code == 3 ? esElastoPlasticMK : esElastic);
    // Only 2 and 3 name a limited lateral resistance; any other code, 0 included, means unlimited.
    const std::int32_t lateral = NearestInt(v(1));
    set(M, ppLateralResistance,
        static_cast<double>(lateral == 2   ? iplrLinear
                            : lateral == 3 ? iplrMultiLinear
                                           : iplrUnlimited));
    set(M, ppLateralTStart, v(2));
    set(M, ppLateralTEnd, v(3));
    table(M, ppElastoplasticMKTable, pileMK, v(4), v(5));
    table(M, ppSkinResistanceTable, skinResistance, v(6), v(7));
    table(M, ppLateralResistanceTable, lateralResistance, v(8), v(9));
  };
  const TRecordReader beam = [&](TQvxMaterial& M, const TRecordValue& v) {
    auto& beamSet = static_cast<TMatBeamWithPredefinedTypes&>(M);
    rayleigh(M, v);
    SetElasticity(M, NearestInt(v(2)) == 2 ? esElastoPlastic : esElastic);
    const std::int32_t shape = NearestInt(v(3));
    // All four measures are cleared first, so those the shape does not use end as 0: a solid
    // circular beam is left with its diameter alone, and a user-defined one with none.
    for (TMatPropKind kind : {ppDiameter, ppThickness, ppWidth, ppHeight}) set(M, kind, 0.0);
    // The meaning of values 4 and 5 follows the shape: 4 is the diameter of a solid circle, both
    // together are diameter and thickness of a tube, or width and height of a rectangle.
    if (shape >= 1 && shape <= 3) {
      beamSet.SetBeamType(ptPredefined);
      if (shape == 1) {
        beamSet.SetPredefinedBeamType(pptMassiveCircularBeam);
        set(M, ppDiameter, v(4));
      } else if (shape == 2) {
        beamSet.SetPredefinedBeamType(pptCircularTube);
        set(M, ppDiameter, v(4));
        set(M, ppThickness, v(5));
      } else {
        beamSet.SetPredefinedBeamType(pptMassiveRectangularBeam);
        set(M, ppWidth, v(4));
        set(M, ppHeight, v(5));
      }
    } else {
      beamSet.SetBeamType(ptUserDefined);
    }
    set(M, ppSigy, v(6));
    SetCriticalDirectionAndModulus(M, NearestInt(v(7)), v(8), units);
  };
  const TRecordReader anchor = [&](TQvxMaterial& M, const TRecordValue& v) {
    const std::int32_t code = NearestInt(v(0));
    // A code that is no valid ordinal leaves the elasticity that readAnchors() has chosen.
    if (const auto elasticity = EnumFromOrdinal<TElasticitySetting>(code)) SetElasticity(M, *elasticity);
    // The residual strengths are stored per length; the value for one anchor is that times the
    // spacing, so 40 at a spacing of 2.5 gives 100. The spacing has to be loaded already, which
    // readAnchors() has done.
    const double spacing = StandardValue(M, ppLSpacing);
    set(M, ppAnchrResidualTens, v(1) * spacing);
    set(M, ppAnchrResidualComp, v(2) * spacing);
    set(M, ppAnchrResidualTensPerLength, v(1));
    set(M, ppAnchrResidualCompPerLength, v(2));
    thermalRecord(M, v, 4);
  };
  const TRecordReader soilFlow = [&](TQvxMaterial& M, const TRecordValue& v) {
    set(M, ppUnfrozenWaterContent, v(0));
    // Value 1 is the number of rows and value 2 the first row in HTUWCT_.
    table(M, ppTableUnfrozenWaterContent, unfrozenWater, v(1), v(2));
    // Value 3 tells whether value 4 holds a stored choice. If it is 0, the choice is inferred by
    // comparing the soil's flow values, read earlier by readSoils(), with the selected data set.
    if (v(3) != 0.0) set(M, ppUseDefaultsFlow, v(4));
    else
      set(M, ppUseDefaultsFlow,
          static_cast<double>(FlowValuesFromDataSet(static_cast<TMatSoil&>(M)) ? udfFromDataSet : udfNone));
  };

  // One row of the work list: which blocks to pair, how wide a record is, the class a material
  // must have or derive from, and the reader to run. The reader is held by pointer and has to live
  // as long as the list.
  struct TExtraValues {
    const char* Ids;
    const char* Values;
    TBlockType Kind;
    std::int32_t Width;
    const ClassInfo* Class;
    const TRecordReader* Reader;
  };
  constexpr std::int32_t kWidth = 50;
  constexpr std::int32_t kIntegerWidth = 10;
  std::vector<TExtraValues> parts;
  // The same PLATXID and PLATXVL blocks serve either class. For 3D plates the record is gone
  // through twice, first for values 0 and 1 by the Rayleigh reader, then from value 2 on by the
  // plate reader.
  if (FPlates2DRead) {
    parts.push_back({"PLATXID", "PLATXVL", btFloat, kWidth, &TMatPlate2D::StaticClassType(), &plate});
  } else {
    parts.push_back({"PLATXID", "PLATXVL", btFloat, kWidth, &TMatPlate3D::StaticClassType(), &rayleigh});
    parts.push_back({"PLATXID", "PLATXVL", btFloat, kWidth, &TMatPlate3D::StaticClassType(), &plate});
  }
  parts.push_back({"BEAMXID", "BEAMXVL", btFloat, kWidth, &TMatBeam::StaticClassType(), &rayleigh});
  parts.push_back({"SOILXID", "SOILXVL", btFloat, kWidth, &TMatSoil::StaticClassType(), &soil});
  // The same identifier lines serve two value blocks of one name, told apart by their type: 50
  // floats and 10 integers for each soil.
  parts.push_back({"SOILXID", "SOILXVL", btInteger, kIntegerWidth, &TMatSoil::StaticClassType(), &soilFlow});
  parts.push_back({"GEOTXID", "GEOTXVL", btFloat, kWidth, &TMatGeoGrid::StaticClassType(), &geogrid});
  parts.push_back({"FSEPXID", "FSEPXVL", btFloat, kWidth, &TMatEmbeddedPile::StaticClassType(), &pile});
  parts.push_back({"EMBEXID", "EMBEXVL", btFloat, kWidth, &TMatEmbeddedPile2D::StaticClassType(), &embeddedBeam});
  parts.push_back({"BEAMXID", "BEAMXVL", btFloat, kWidth, &TMatBeam::StaticClassType(), &beam});
  parts.push_back({"ANCHXID", "ANCHXVL", btFloat, kWidth,
                   client && client->Is3D() ? static_cast<const ClassInfo*>(&TMatAnchor3D::StaticClassType())
                                            : &TMatAnchor2D::StaticClassType(),
                   &anchor});

  TUniqueIDRegister* reg = idRegister();
  for (const TExtraValues& part : parts) {
    // Each part has its own step, so a block that is too short for one kind of material does not
    // keep the others from being completed.
    step([&] {
      auto* ids = dynamic_cast<TTextBlock*>(FMatFile->GetByName(part.Ids, btText));
      const bool integers = part.Kind == btInteger;
      const TChecked<TFloatBlock> floats(
          integers ? nullptr : dynamic_cast<TFloatBlock*>(FMatFile->GetByName(part.Values, btFloat)), part.Values,
          FMaterialFileName);
      const TChecked<TIntegerBlock> ints(
          integers ? dynamic_cast<TIntegerBlock*>(FMatFile->GetByName(part.Values, btInteger)) : nullptr, part.Values,
          FMaterialFileName);
      if (!ids || !(integers ? static_cast<bool>(ints) : static_cast<bool>(floats))) return;
      for (std::int32_t i = 0; i < ids->Count(); ++i) {
        TUniqueID id;
        try {
          id = TUniqueID::FromText(ids->GetStringValue(i));
        } catch (const EConvertError&) {
          continue;  // a line that names no material
        }
        // An identifier that leads to no material, or to one of another class, is passed over
        // without a message. The values of later lines stay in place, since positions are computed
        // from i and not counted along.
        auto* material = dynamic_cast<TQvxMaterial*>(reg->Get(id));
        if (!material || !material->MaterialClass().InheritsFrom(*part.Class)) continue;
        line = i + 1;
        TRecordValue v;
        // With a width of 50 the third line (i = 2) has its record at 100.
        v.Start = static_cast<std::int64_t>(part.Width) * i;
        if (integers) {
          // An integer record is read only where its block reaches.
          if (v.Start >= ints.Count()) continue;
          // From here on a position outside the block raises TShortBlock, which ends this part but
          // not the following ones.
          v.Count = ints.Count();
          v.At = [&](std::int64_t APos) { return static_cast<double>(ints.At(APos, line)); };
        } else {
          v.Count = floats.Count();
          v.At = [&](std::int64_t APos) { return floats.At(APos, line); };
        }
        material->SetSuspendUpdatingParameters(true);
        // Resuming is guaranteed by the bracket, whereas the update stands behind it and runs only
        // for a record that was read in full.
        TryFinally([&] { (*part.Reader)(*material, v); }, [&] { material->SetSuspendUpdatingParameters(false); });
        material->UpdateParameters(ppInitialize);
      }
    });
  }
}

// Numbers start at 1 for each class found in the list, so three soils and two plates get 1, 2, 3
// and 1, 2. The whole list is numbered anew, including materials that were there before the read.
void TMaterialFileReader::numberMaterials() {
  std::vector<const ClassInfo*> classes;
  for (std::int32_t i = 0; i < FMaterials->Count(); ++i) {
    const ClassInfo* materialClass = &FMaterials->GetMaterial(i)->MaterialClass();
    // Classes are told apart by the address of their ClassInfo, and each is entered once, in the
    // order of its first material.
    if (std::find(classes.begin(), classes.end(), materialClass) == classes.end()) classes.push_back(materialClass);
  }
  for (const ClassInfo* materialClass : classes) {
    const auto filter = FMaterials->CreateFilter({materialClass});
    for (int i = 0; i < filter->Count(); ++i) filter->GetMaterial(i)->SetNumber(i + 1);
  }
}

}  // namespace qvx
