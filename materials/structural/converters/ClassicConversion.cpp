/*
 * Turns the material data of a classic binary file into framework materials, and back into binary
 * states for comparison. TClassicBinaryStateReader::Read lets its TImpl fill one
 * TClassicBinaryState per material: first the records of each set, then the blocks that span the
 * sets, then extra values and tables, and last the material type.
 * TMaterialXClassicConverter::Convert runs the policy rules over such a state and applies the
 * resulting named values to a new material. Regenerate makes a state from a material, and Compare
 * lists the slots in which two states differ. Values with a listed quantity become SI while they
 * are read.
 */
#include "materials/structural/converters/ClassicConversion.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "core/TextHelpers.h"
#include "core/UniqueID.h"
#include "loaders/BlockFile.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/MaterialFileLayout.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/UserDLLs.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/bindings/MaterialXConverterPolicyGroupCollection.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace {

using namespace classic_material_file;

// The number of value slots of a soil, and also the ceiling for other records: storeRecord and
// storeIntegers stop at it, and readEmbeddedBeams2D and readRecordSets refuse a longer record.
constexpr std::int32_t kSoilSlots = 200;
// The width of one material's extra-value record, real here and integer below. Record i starts at
// i times the width, so the third real record (i = 2) begins at position 100 and the third integer
// record at 20.
constexpr std::int32_t kExtraWidth = 50;
constexpr std::int32_t kExtraIntegerWidth = 10;

// The classes of the classic sets in the order the material-wide blocks
// (NAMES__, COLOURS, COMMENT, GUIDS__) list them.
enum TSetKind : std::int32_t {
  // The numeric order matters: readMaterialWideBlocks sorts the entries by this value and then
  // pairs entry x with line x of those blocks. Moving an enumerator, or inserting one in the wrong
  // place, hands names, colours, comments and identifiers to other materials.
  skSoil,
  skPlate2D,
  skGeoGrid,
  skAnchor2D,
  skAnchor3D,
  skGroundAnchor,
  skSpring,
  skPlate3D,
  skBeam,
  skEmbeddedPile,
  skEmbeddedPile2D,
  // The sets of this system's own blocks (CABLNAM/CABLIPR/CABLRPR, DISCNAM/DISCIPR/DISCRPR), after the classic ones.
  skCable,
  skDiscontinuity
};

// A value's slot and the kind whose quantity converts it; slots not listed are dimensionless or codes.
struct TField {
  // Zero-based position in one material's record. The same number becomes the provider index
  // through IndexOf, while TClassicSlotDifference::Describe prints it counted from 1.
  std::int32_t Offset;
  // Selects the row of ParameterInfoArray whose QuantityType decides the unit in standard().
  TMatPropKind Kind;
};

// Slot 1 is not listed, so storeRecord passes it on as stored; the same holds for the gaps in the
// lists below.
constexpr TField kPlate2DFields[] = {{0, ppGRef},         {2, ppD},   {3, ppW2d},
                                     {4, ppMp},           {5, ppNp},  {6, ppRayleighAlpha},
                                     {7, ppRayleighBeta}, {8, ppEA2}, {9, ppNp2}};
constexpr TField kGeoGridFields[] = {{0, ppEA1}, {1, ppEA2}, {2, ppGAShearStiffness}, {4, ppNp1}, {5, ppNp2}};
// Used for 2D and 3D anchors alike, as both are stored in the ANCHORS block.
constexpr TField kAnchorFields[] = {
    {0, ppEAPerLength}, {1, ppMaxTensPerLength}, {2, ppLSpacing}, {3, ppMaxCompPerLength}};
constexpr TField kPlate3DFields[] = {{0, ppExx}, {1, ppEyy}, {6, ppGxx}, {7, ppGyy}, {8, ppGxy}, {9, ppD}, {10, ppW3d}};
constexpr TField kBeam3DFields[] = {{0, ppE}, {1, ppA}, {2, ppIyy}, {3, ppIzz}, {4, ppIyz}, {6, ppW3d}};
constexpr TField kPileFields[] = {{0, ppE},
                                  {1, ppA},
                                  {2, ppIyy},
                                  {3, ppIzz},
                                  {4, ppIyz},
                                  {6, ppW3d},
                                  {7, ppTtop},
                                  {8, ppTbottom},
                                  {9, ppFmax},
                                  {10, ppTmax},
                                  {12, ppRayleighAlpha},
                                  {13, ppRayleighBeta}};
// The highest offset is 14, so a record needs at least 15 values to hold the listed ones;
// readEmbeddedBeams2D refuses a shorter record.
constexpr TField kEmbeddedBeamFields[] = {{0, ppE},
                                          {1, ppW3d},
                                          {2, ppA},
                                          {3, ppI},
                                          {4, ppMpPerPile},
                                          {5, ppNpPerPile},
                                          {6, ppSize},
                                          {7, ppThickness},
                                          {8, ppLSpacing},
                                          {9, ppRayleighAlpha},
                                          {10, ppRayleighBeta},
                                          {11, ppTtop},
                                          {12, ppTbottom},
                                          {13, ppFmax},
                                          {14, ppTmax}};
// The extra-value records (50 a material).
constexpr TField kSoilExtraFields[] = {{3, ppHydraulicResistance},
                                       {4, ppDrainageConductivity1},
                                       {5, ppDrainageConductivity2},
                                       {6, ppContactPhi},
                                       {7, ppContactC},
                                       {13, ppInterfaceKn},
                                       {14, ppInterfaceKs}};
// Offsets 8, 9 and 10 must stay out of this list: setSubIdentifiers reads 8 as the material type
// code, and 9 and 10 give the row count and the first row of the PLAT_MK table. A kind listed for
// one of them would scale a code or a count.
constexpr TField kPlateExtraFields[] = {{0, ppRayleighAlpha},
                                        {1, ppRayleighBeta},
                                        {4, ppNonSoilDensity},
                                        {5, ppNonSoilSpecificHeatCapacity},
                                        {6, ppNonSoilThermalConductivity},
                                        {7, ppThermalExpansion},
                                        {11, ppSigy11},
                                        {12, ppSigy22},
                                        {13, ppW11},
                                        {14, ppW22}};
// Offsets 6 to 10 are used as plain numbers: 6 is the material type code, 7 and 8 place the
// GEO_NE1 table, 9 and 10 the GEO_NE2 table.
constexpr TField kGeoGridExtraFields[] = {{1, ppNonSoilDensity},
                                          {2, ppNonSoilSpecificHeatCapacity},
                                          {3, ppNonSoilThermalConductivity},
                                          {4, ppThermalExpansion},
                                          {5, ppA},
                                          {11, ppEA1Short},
                                          {12, ppEA2Short},
                                          {13, ppGAShort},
                                          {14, ppEA1Long},
                                          {15, ppEA2Long},
                                          {16, ppRetardationTime}};
// Offset 0, the elasticity setting from which setSubIdentifiers derives the type, is left
// unconverted.
constexpr TField kAnchorExtraFields[] = {{1, ppAnchrResidualTensPerLength},
                                         {2, ppAnchrResidualCompPerLength},
                                         {4, ppNonSoilDensity},
                                         {5, ppNonSoilSpecificHeatCapacity},
                                         {6, ppNonSoilThermalConductivity},
                                         {7, ppThermalExpansion},
                                         {8, ppA}};
// Offset 2 is the material type code and is therefore not listed.
constexpr TField kBeamExtraFields[] = {{0, ppRayleighAlpha}, {1, ppRayleighBeta}, {4, ppDiameter},
                                       {5, ppThickness},     {6, ppSigy},         {8, ppW2}};
// Offset 0 is the material type code and is therefore not listed.
constexpr TField kPileExtraFields[] = {{1, ppSigy}, {3, ppW2}};
// The cables' and discontinuities' real records: the lengths, areas and stresses (the bond's strength and
// stiffness and the discontinuities' transmissivities and thermal resistance as stored).
constexpr TField kCableFields[] = {{0, ppE},         {1, ppA},        {2, ppDiameter},
                                   {3, ppThickness}, {4, ppLSpacing}, {9, ppLSpacing}};
constexpr TField kDiscontinuityFields[] = {{0, ppInterfaceKn}, {1, ppInterfaceKs}, {2, ppCRef}, {5, ppCRef}};
// Offset 0 is the material type code, and offsets 4 to 9 place three tables (PILE_MK, SKINRES,
// LATRES_) by row count and first row, so those stay as stored.
constexpr TField kEmbeddedBeamExtraFields[] = {{2, ppLateralTStart}, {3, ppLateralTEnd}};

// Ground anchors and springs fall to the default and have no framework class; they are entered as
// placeholders instead. The 2D and 3D plates share one class, as do the anchors and the embedded
// piles, so a set kind cannot be told back from its class.
const TQvxMaterialXClass* FrameworkClassOf(TSetKind AKind) {
  switch (AKind) {
    case skSoil: return &TQvxSoilMaterialX::StaticClassType();
    case skPlate2D:
    case skPlate3D: return &TQvxPlateMaterialX::StaticClassType();
    case skGeoGrid: return &TQvxGeogridMaterialX::StaticClassType();
    case skAnchor2D:
    case skAnchor3D: return &TQvxAnchorMaterialX::StaticClassType();
    case skBeam: return &TQvxBeamMaterialX::StaticClassType();
    case skEmbeddedPile:
    case skEmbeddedPile2D: return &TQvxEmbeddedBeamMaterialX::StaticClassType();
    case skCable: return &TQvxCableMaterialX::StaticClassType();
    case skDiscontinuity: return &TQvxDiscontinuityMaterialX::StaticClassType();
    default: return nullptr;
  }
}

// A plain cast without a range check, so the caller keeps the offset within the enumeration: the
// store methods stop at kSoilSlots, and Regenerate drops negative results before it comes here.
TMX_DataProviderIndex IndexOf(std::int32_t AOffset) { return static_cast<TMX_DataProviderIndex>(AOffset); }

// The integer records of the 3D plates, beams and embedded piles and of the 2D embedded beams: the providers
// number a record's values as the first material's values of its block are placed, the block's count and width
// being values 1 and 2; the binary state and the converter's rules number them from the record's first value.
// The providers' value k + 2 is the record's value k. (In the 3D blocks the values of material i begin at
// (i - 1) × width, the first material's first two being the count and width, and its record two values in; in
// the 2D block the records follow the count and width.)
constexpr std::int32_t kIntegerRecordShift = 2;

// Regenerate asks this to bring the providers' numbering back to the record's. For these four
// types provider index 5 becomes record index 3; for the other types, among them CABLIPR and
// DISCIPR, the index is used as it is.
bool IsShiftedIntegerRecord(TMX_DataProviderDataType AType) {
  return AType == mxdpdtEmbeddedBeamEMBEAMN_I || AType == mxdpdtEmbeddedBeamFSEPILP_I ||
         AType == mxdpdtPlateFSPLATP_I || AType == mxdpdtBeamFSBEAMP_I;
}

// The quantities of the tables' columns, as the framework's tables declare them (the cable's bond angle, in
// degrees, as stored).
constexpr TQuantityType kMKColumns[] = {qtPerLength, qtBendingMomentPerLength};
constexpr TQuantityType kEmbeddedBeamMKColumns[] = {qtPerLength, qtBendingMoment};
constexpr TQuantityType kNEpsColumns[] = {qtDummy, qtLinload};
constexpr TQuantityType kResistanceColumns[] = {qtLength, qtLinload};
constexpr TQuantityType kUnfrozenWaterColumns[] = {qtTemperature, qtDummy};
// Three columns, where the other tables have two. storeTable takes the array's length as the
// column count, so 4 rows of this table occupy 12 values.
constexpr TQuantityType kShearStrengthColumns[] = {qtLength, qtLinload, qtDummy};

// Thrown inside a part when a block cannot hold what it is asked for.
struct TShortBlock {
  // Must be thrown inside TImpl::step, which turns it into a line of Problems and lets the next
  // part run. The struct has no base class, so the handlers for Exception in Read would not catch
  // it.
  std::string Message;
};

}  // namespace

// DLLNAME and SMODNAM stand here twice because the reader stores their text under two data types,
// so a search by name has to expect both rows. Where a name exists as a float and as an integer
// block, the kind in brackets tells them apart. The table is built at the first call and the
// reference stays valid afterwards.
const std::vector<TClassicBlockDataType>& ClassicBlockDataTypes() {
  static const std::vector<TClassicBlockDataType> kTable = {
      {"PROLAYS (float)", mxdpdtProlaysR},
      {"PROLAYS (integer)", mxdpdtProlaysI},
      {"PROLAYD", mxdpdtProlayDI},
      {"DLLNAME", mxdpdtDLLNAME_B},
      {"DLLNAME", mxdpdtDLLNAME_T},
      {"SMODNAM", mxdpdtSMODNAM_B},
      {"SMODNAM", mxdpdtSMODNAM_T},
      {"SOILXVL (float)", mxdpdtXVL_R},
      {"SOILXVL (integer)", mxdpdtXVL_I},
      {"MINDLIN", mxdpdtPlateMINDLIN_R},
      {"PLATXVL", mxdpdtPlatePLATXVL_R},
      {"FSPLATP (integer)", mxdpdtPlateFSPLATP_I},
      {"FSPLATP (float)", mxdpdtPlateFSPLATP_R},
      {"GEOTEXT", mxdpdtGeogridParametersR},
      {"GEOTXVL", mxdpdtGeogridExtraValuesR},
      {"ANCHTYP", mxdpdtAnchorType},
      {"ANCHORS", mxdpdtAnchorParametersR},
      {"ANCHXVL", mxdpdtAnchorExtraValuesR},
      {"FSBEAMP (integer)", mxdpdtBeamFSBEAMP_I},
      {"FSBEAMP (float)", mxdpdtBeamFSBEAMP_R},
      {"BEAMXVL", mxdpdtBeamBEAMXVL_R},
      {"FSEPILP (integer)", mxdpdtEmbeddedBeamFSEPILP_I},
      {"FSEPILP (float)", mxdpdtEmbeddedBeamFSEPILP_R},
      {"FSEPXVL", mxdpdtEmbeddedBeamFSEPXVL_R},
      {"EMBEAMN", mxdpdtEmbeddedBeamEMBEAMN_I},
      {"EMBEAMP", mxdpdtEmbeddedBeamEMBEAMP_R},
      {"EMBEXVL", mxdpdtEmbeddedBeamEMBEXVL_R},
      {"CABLIPR", mxdpdtCableCABLIPR_I},
      {"CABLRPR", mxdpdtCableCABLRPR_R},
      {"DISCIPR", mxdpdtDiscontinuityDISCIPR_I},
      {"DISCRPR", mxdpdtDiscontinuityDISCRPR_R},
  };
  return kTable;
}

// Lives for one Read call. The parts share Entries, Units and the Pending flag, and their order in
// readAll matters: later parts count, sort and look up what earlier ones put into Entries.
struct TClassicBinaryStateReader::TImpl {
  // One material of the file: its set kind and state (none for sets without a framework class).
  struct TEntry {
    TSetKind Kind;
    // Null for a placeholder, which just holds a position in the material-wide order. Loops over
    // Entries have to test it before they use the state.
    std::unique_ptr<TClassicBinaryState> State;
    std::int32_t Number = 0;  // 1-based within its part
    // The type without an extra-value record telling it, from the file's values.
    TMXStructural_MaterialType DefaultType = mxsmtElastic;
  };

  // Both arguments are kept as references and must outlive the object. Read passes its own
  // members, so a problem reaches the reader's list at once, even if the read fails later.
  TImpl(const std::string& AFileName, std::vector<std::string>& AProblems) : FileName(AFileName), Problems(AProblems) {}

  const std::string& FileName;
  std::vector<std::string>& Problems;
  // Set by Read after construction and before readAll; block() relies on it.
  std::unique_ptr<TBinaryFile> File;
  // Changed by readUnits alone, before the first value is converted.
  TSystemOfUnits Units;
  std::vector<TEntry> Entries;
  bool Plates2DRead = false;
  // True from add() to done(), while the last entry is a material whose record is not complete. If
  // the part fails in between, step() removes that entry. A reader that adds a material must
  // therefore call done() once its values are stored, and must not reorder Entries before that.
  bool Pending = false;
  // One classic soil per model ordinal, made when the model first occurs and reused for later
  // soils of it. It tells which slot holds which kind of parameter; its own values are not used.
  std::map<std::int32_t, QvxPtr<TMatSoil>> SoilTemplates;

  // ---- checked block access
  template <class Block>
  Block* block(const char* AName, TBlockType AType) const {
    // Name and type select a block together, since PROLAYS, for one, is both a float and an
    // integer block. The result is null if there is no such block or it is of another class;
    // floatAt and intAt accept that null.
    return dynamic_cast<Block*>(File->GetByName(AName, AType));
  }
  [[noreturn]] void shortBlock(const char* ABlock, std::int32_t AMaterial, std::int64_t APos,
                               std::int32_t ACount) const {
    // The position counts from 0. For an absent block the callers give a count of 0, so the
    // message then ends in, say, "position 0 of 0".
    throw TShortBlock{"Block " + std::string(ABlock) + " of " + FileName + " cannot hold the values of material " +
                      std::to_string(AMaterial) + " (position " + std::to_string(APos) + " of " +
                      std::to_string(ACount) + ")"};
  }
  // For a value that was read but cannot be used; it takes the same way to step() as shortBlock.
  // AWhat follows the word "holds" in the message, so it has to be a noun phrase.
  [[noreturn]] void badCode(const char* ABlock, std::int32_t AMaterial, const std::string& AWhat) const {
    throw TShortBlock{"Block " + std::string(ABlock) + " of " + FileName + " holds " + AWhat + " for material " +
                      std::to_string(AMaterial)};
  }
  // Positions are 64-bit because they are built from counts and widths in the file. The comparison
  // comes before the narrowing cast, so an oversized position is refused instead of wrapping round
  // to a valid one. storeRecord and storeTable also call this just to check their last position.
  double floatAt(TFloatBlock* ABlock, const char* AName, std::int64_t APos, std::int32_t AMaterial) const {
    if (!ABlock || APos < 0 || APos >= ABlock->Count())
      shortBlock(AName, AMaterial, APos, ABlock ? ABlock->Count() : 0);
    return ABlock->GetDoubleValue(static_cast<std::int32_t>(APos));
  }
  // The integer counterpart of floatAt. Header values such as count and width are read with
  // material 1 as well, so a message naming material 1 can be about the header.
  std::int32_t intAt(TIntegerBlock* ABlock, const char* AName, std::int64_t APos, std::int32_t AMaterial) const {
    if (!ABlock || APos < 0 || APos >= ABlock->Count())
      shortBlock(AName, AMaterial, APos, ABlock ? ABlock->Count() : 0);
    return ABlock->GetValue(static_cast<std::int32_t>(APos));
  }
  // Splits a byte block into texts, each led by one byte with its length. The bytes 3 A B C 1 D
  // give "ABC" and "D", with pos going from 0 to 4 to 6. An absent block and an empty one both
  // give an empty list.
  std::vector<std::string> byteTexts(const char* AName) const {
    std::vector<std::string> texts;
    auto* bytesBlock = block<TByteBlock>(AName, btByte);
    if (!bytesBlock) return texts;
    const std::int32_t count = bytesBlock->Count();
    std::string bytes(static_cast<std::size_t>(std::max(count, 0)), '\0');
    if (count > 0) bytesBlock->CopyValuesToBuffer(bytes.data(), 0, count);
    for (std::size_t pos = 0; pos < bytes.size();) {
      // Read as unsigned, since a length of 128 or more would be negative where char is signed.
      const std::size_t length = static_cast<std::uint8_t>(bytes[pos]);
      // A text that would run past the block ends the split; the texts before it are kept.
      if (pos + 1 + length > bytes.size()) break;
      texts.push_back(DecodeStoredText(std::string_view(bytes).substr(pos + 1, length)));
      pos += 1 + length;
    }
    return texts;
  }
  // Unlike byteTexts this tells an absent block (nullopt) from an empty one.
  // readMaterialWideBlocks needs that: an empty NAMES__ block clears the names set earlier, an
  // absent one leaves them.
  std::optional<std::vector<std::string>> lines(const char* AName) const {
    auto* text = block<TTextBlock>(AName, btText);
    if (!text) return std::nullopt;
    std::vector<std::string> result;
    for (std::int32_t i = 0; i < text->Count(); ++i) result.push_back(text->GetStringValue(i));
    return result;
  }

  // ---- units
  double standard(TMatPropKind AKind, double AValue) const {
    // A quantity without a unit in the system leaves the value as stored. Units must already hold
    // the file's own units, which is why readUnits comes first.
    const TUnit_Abstract* unit = Units.GetUnit(ParameterInfoArray[AKind].QuantityType);
    return unit ? unit->ToSI(AValue) : AValue;
  }
  // Stores the record's AWidth values from APos on at indexes 1 to AWidth, the listed ones in SI units.
  void storeRecord(TClassicBinaryState& AState, TMX_DataProviderDataType AType, TFloatBlock* ABlock, const char* AName,
                   std::int64_t APos, std::int32_t AWidth, std::span<const TField> AFields,
                   std::int32_t AMaterial) const {
    // Called for its check alone: once the record's last position is known to lie in the block,
    // the loop can read without testing each value. An absent block is caught here too.
    floatAt(ABlock, AName, APos + AWidth - 1, AMaterial);
    for (std::int32_t j = 0; j < AWidth && j < kSoilSlots; ++j) {
      double value = ABlock->GetDoubleValue(static_cast<std::int32_t>(APos + j));
      // The offsets within one list must be unique, or a value would be converted twice.
      for (const TField& field : AFields)
        if (field.Offset == j) value = standard(field.Kind, value);
      AState.SetBinaryBlockValue(AType, IndexOf(j), TValue::FromDouble(value));
    }
  }
  // The 3D integer blocks: AWidth values a material from (material - 1) × AWidth on, the first two of the
  // first material's holding the block's count and width; its record is the AWidth - 2 values after those
  // two (the last one may end with the block).
  void storeIntegerRecord(TClassicBinaryState& AState, TMX_DataProviderDataType AType, TIntegerBlock* ABlock,
                          const char* AName, std::int32_t AMaterial, std::int32_t AWidth) const {
    // With a width of 8, material 1 starts at position 2 and material 2 at 10, each with a record
    // of 6 values. If the block has 15 values, the second record shrinks to min(6, 15 - 10) = 5.
    // ABlock must not be null here, as its count is read at once.
    const std::int64_t start = kIntegerRecordShift + static_cast<std::int64_t>(AMaterial - 1) * AWidth;
    const auto width =
        static_cast<std::int32_t>(std::min<std::int64_t>(AWidth - kIntegerRecordShift, ABlock->Count() - start));
    // Nothing is left when the width is 2 or less, or when the record would start at or after the
    // block's end.
    if (width <= 0) shortBlock(AName, AMaterial, start, ABlock->Count());
    storeIntegers(AState, AType, ABlock, AName, start, width, AMaterial);
  }
  void storeIntegers(TClassicBinaryState& AState, TMX_DataProviderDataType AType, TIntegerBlock* ABlock,
                     const char* AName, std::int64_t APos, std::int32_t AWidth, std::int32_t AMaterial) const {
    // The same check of the last position as in storeRecord, but the values go in as stored.
    // AWidth has to be at least 1, or the check would look at the position before the record.
    intAt(ABlock, AName, APos + AWidth - 1, AMaterial);
    for (std::int32_t j = 0; j < AWidth && j < kSoilSlots; ++j)
      AState.SetBinaryBlockValue(AType, IndexOf(j),
                                 TValue::FromInteger(ABlock->GetValue(static_cast<std::int32_t>(APos + j))));
  }
  // A table of APairs rows from APos on, a value a column, each in SI units by its column's quantity.
  void storeTable(TClassicBinaryState& AState, const std::string& AProperty, TFloatBlock* ABlock, const char* AName,
                  std::int64_t APos, std::int64_t APairs, std::int32_t AMaterial,
                  std::span<const TQuantityType> AColumnQuantities) const {
    const auto columns = static_cast<std::int32_t>(AColumnQuantities.size());
    if (columns == 0) return;
    if (APairs < 0) badCode(AName, AMaterial, "a negative number of table rows");
    // Row count and position come from the file, so they are checked before memory is reserved.
    // Three rows of two columns from position 10 need positions 10 to 15, and 15 is the one
    // tested. Without rows there is no position to test, and the block may even be null.
    if (APairs > 0) floatAt(ABlock, AName, APos + columns * APairs - 1, AMaterial);
    if (APos < 0) shortBlock(AName, AMaterial, APos, ABlock ? ABlock->Count() : 0);
    auto data = std::make_shared<std::vector<double>>();
    data->reserve(static_cast<std::size_t>(columns * APairs));
    for (std::int64_t v = 0; v < columns * APairs; ++v) {
      // Values run row by row, so the remainder is the column: with kMKColumns value 5 has
      // remainder 1 and is converted as a bending moment per length.
      const TUnit_Abstract* unit = Units.GetUnit(AColumnQuantities[static_cast<std::size_t>(v % columns)]);
      const double value = ABlock->GetDoubleValue(static_cast<std::int32_t>(APos + v));
      data->push_back(unit ? unit->ToSI(value) : value);
    }
    AState.AddOrSetAdvancedTable(AProperty, static_cast<std::int32_t>(APairs), columns, std::move(data));
  }

  // Opens a material and marks it pending. The returned reference survives the growth of Entries,
  // because the state sits behind a unique_ptr, but not the removal of the entry by step(). A
  // number for which ANames has no text leaves the name unset.
  TClassicBinaryState& add(TSetKind AKind, std::int32_t ANumber, const std::vector<std::string>& ANames) {
    TEntry entry{AKind, nullptr, ANumber};
    entry.State = std::make_unique<TClassicBinaryState>();
    entry.State->SetMaterialClass(FrameworkClassOf(AKind));
    if (static_cast<std::size_t>(ANumber - 1) < ANames.size())
      entry.State->SetMaterialName(ANames[static_cast<std::size_t>(ANumber - 1)]);
    Entries.push_back(std::move(entry));
    Pending = true;
    return *Entries.back().State;
  }
  // The last material added holds its whole record.
  void done() { Pending = false; }
  // Pending is not raised, so a placeholder stays even if the same part fails later.
  void addPlaceholder(TSetKind AKind, std::int32_t ANumber) { Entries.push_back({AKind, nullptr, ANumber}); }

  // Runs one part; a block that cannot hold a record ends it with a problem,
  // and the material whose record it is goes.
  template <class Step>
  void step(Step&& AStep) {
    // Materials finished before the failure are kept: a part that breaks off in its fourth
    // material still gives three. Other exceptions pass on to Read and end the whole read.
    try {
      AStep();
    } catch (const TShortBlock& E) {
      Problems.push_back(E.Message);
      if (Pending) Entries.pop_back();
    }
    // Also cleared after a failure, so that the next part does not start with an open material.
    Pending = false;
  }

  void readAll();
  void readUnits();
  void readSoils();
  void readPlates2D();
  void readGeoGrids();
  void readAnchors();
  void readGroundAnchorPlaceholders();
  void readSpringPlaceholders();
  void readPlates3D();
  void readBeams3D();
  void readEmbeddedPiles();
  void readEmbeddedBeams2D();
  void readRecordSets(TSetKind AKind, const char* ANames, const char* AIntegers, const char* AReals,
                      TMX_DataProviderDataType AIntegerType, TMX_DataProviderDataType ARealType,
                      std::span<const TField> AFields, const char* ATable, std::int32_t ATableRowsAt,
                      std::span<const TQuantityType> ATableColumns);
  void readMaterialWideBlocks();
  void readExtraValues();
  void setSubIdentifiers();
};

// Runs outside step() because a wrong unit would spoil the values read after it: it ends the read
// instead of adding a problem. Without the block the units stay as TSystemOfUnits sets them up.
void TClassicBinaryStateReader::TImpl::readUnits() {
  const auto text = lines("UNITS__");
  if (!text) return;
  try {
    ApplyUnitsBlock(Units, *text);
  } catch (const Exception& E) {
    throw EClassicConversion("Block UNITS__ of " + FileName + " names a unit the system does not know: " + E.Message());
  }
}

// The integer PROLAYS block decides how many soils there are, one code each. Values, drainage,
// names and colours may be absent. A code that gives no model ends the part, and the soils before
// it are kept.
void TClassicBinaryStateReader::TImpl::readSoils() {
  auto* codes = block<TIntegerBlock>("PROLAYS", btInteger);
  if (!codes) return;
  auto* values = block<TFloatBlock>("PROLAYS", btFloat);
  auto* drainage = block<TIntegerBlock>("PROLAYD", btInteger);
  const std::vector<std::string> names = byteTexts("SOILNAM");
  const std::vector<std::string> dllNames = byteTexts("DLLNAME");
  const std::vector<std::string> modelNames = byteTexts("SMODNAM");
  auto* colours = block<TIntegerBlock>("DBASEID", btInteger);
  std::map<std::string, std::string> modelNameOfKey;
  std::size_t nextDll = 0, nextModelName = 0;
  const std::int32_t n = codes->Count();
  const std::int64_t valueCount = values ? values->Count() : 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t code = codes->GetValue(k);
    // The remainder is the ordinal of the classic model type. The whole code is kept in the state
    // under mxdpdtProlaysI.
    const std::int32_t type = code % kSoilModelTypeModulo;
    const auto modelType = EnumFromOrdinal<classicmat::TSoilModelType>(type);
    // The sign is tested on its own, because a negative multiple of the modulo has remainder 0 and
    // would pass as an ordinal.
    if (code < 0 || !modelType) badCode("PROLAYS", k + 1, "the unknown soil model code " + std::to_string(code));
    const auto model = static_cast<TMXSoil_MaterialModel>(SoilModelTypeToEnumerationValue(*modelType));
    if (model == TMXSoil_MaterialModel::mxsmmNone)
      badCode("PROLAYS", k + 1, "the soil model code " + std::to_string(code) + " of no model");
    auto& templateSoil = SoilTemplates[type];
    if (!templateSoil) templateSoil = TMatSoil::CreateSoil(nullptr, *modelType);
    TClassicBinaryState& state = add(skSoil, k + 1, names);
    state.SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(model));
    state.SetBinaryBlockValue(mxdpdtProlaysI, mxdpIndex1, TValue::FromInteger(code));
    if (drainage && k < drainage->Count())
      state.SetBinaryBlockValue(mxdpdtProlayDI, mxdpIndex1, TValue::FromInteger(drainage->GetValue(k)));
    // Parameter-major: slot i of soil k at i × soils + k; beyond the block a slot is zero.
    std::vector<double> slots(kSoilSlots, 0.0);
    // With 3 soils, slot 2 of the second soil (k = 1) lies at 2 × 3 + 1 = 7.
    for (std::int32_t i = 0; i < kSoilSlots; ++i) {
      const std::int64_t pos = static_cast<std::int64_t>(i) * n + k;
      if (pos < valueCount) slots[static_cast<std::size_t>(i)] = values->GetDoubleValue(static_cast<std::int32_t>(pos));
    }
    // Each slot once, in the unit of the first parameter stored there.
    std::vector<bool> converted(kSoilSlots, false);
    for (TMatParameter* parameter : templateSoil->MaterialParameters()) {
      const std::int32_t i = parameter->IndexInArray();
      // The flag keeps a slot shared by several parameters from being converted again; an index
      // outside 0 to 199 has no slot.
      if (i < 0 || i >= kSoilSlots || converted[static_cast<std::size_t>(i)]) continue;
      converted[static_cast<std::size_t>(i)] = true;
      slots[static_cast<std::size_t>(i)] = standard(parameter->ParameterType(), slots[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 0; i < kSoilSlots; ++i)
      state.SetBinaryBlockValue(mxdpdtProlaysR, IndexOf(i), TValue::FromDouble(slots[static_cast<std::size_t>(i)]));
    if (model == TMXSoil_MaterialModel::mxsmmUserDefined) {
      // The libraries are taken in step with the user-defined soils: the second such soil takes
      // the second text, whichever number it has among the soils. If the texts run out, the
      // library is empty.
      const std::string dll = nextDll < dllNames.size() ? dllNames[nextDll] : std::string();
      ++nextDll;
      // SMODNAM goes by pairs of library and model type, not by soils. Three soils of one type
      // with the libraries A, A and B use DLLNAME texts 0, 1 and 2, but SMODNAM texts 0, 0 and 1.
      const std::string key = dll + std::to_string(type);
      auto found = modelNameOfKey.find(key);
      if (found == modelNameOfKey.end()) {
        std::string modelName = nextModelName < modelNames.size() ? modelNames[nextModelName] : std::string();
        if (!modelName.empty()) ++nextModelName;
        found = modelNameOfKey.emplace(key, std::move(modelName)).first;
      }
      // The library under its name on this system, as the classic reader takes it.
      const std::string library = UserDLLs().UnMangleFileName(dll);
      for (TMX_DataProviderDataType type : {mxdpdtDLLNAME_B, mxdpdtDLLNAME_T})
        state.SetBinaryBlockValue(type, mxdpIndex1, TValue::FromString(library));
      for (TMX_DataProviderDataType type : {mxdpdtSMODNAM_B, mxdpdtSMODNAM_T})
        state.SetBinaryBlockValue(type, mxdpIndex1, TValue::FromString(found->second));
    }
    // A COLOURS block may replace this colour later, in readMaterialWideBlocks.
    if (colours && k < colours->Count()) state.SetColorIntValue(colours->GetValue(k));
    done();
  }
}

// MINDLIN has no header, so the number of plates is the block's length divided by the record
// width, and a remainder is ignored. BEAMNAM has to exist, but it may hold fewer names than there
// are plates.
void TClassicBinaryStateReader::TImpl::readPlates2D() {
  auto* values = block<TFloatBlock>("MINDLIN", btFloat);
  if (!File->GetByName("BEAMNAM", btByte) || !values) return;
  const std::vector<std::string> names = byteTexts("BEAMNAM");
  const std::int32_t n = values->Count() / kPlateRecordWidth;
  for (std::int32_t i = 0; i < n; ++i) {
    TClassicBinaryState& state = add(skPlate2D, i + 1, names);
    const std::int64_t o = static_cast<std::int64_t>(i) * kPlateRecordWidth;
    storeRecord(state, mxdpdtPlateMINDLIN_R, values, "MINDLIN", o, kPlateRecordWidth, kPlate2DFields, i + 1);
    // Unlimited plastic forces (as stored) make an elastic plate.
    const bool unlimited = SameValue(values->GetDoubleValue(static_cast<std::int32_t>(o + 5)), 1e10) &&
                           SameValue(values->GetDoubleValue(static_cast<std::int32_t>(o + 4)), kUnlimitedForce);
    // A provisional type, judged from the values as stored in the block, before conversion.
    // setSubIdentifiers falls back on it when the plate has no code 1, 2 or 3 in an extra-value
    // record.
    Entries.back().DefaultType = unlimited ? mxsmtElastic : mxsmtElastoplastic;
    done();
  }
}

// Laid out like the 2D plates, without a header. No DefaultType is set, since setSubIdentifiers
// does not use it for geogrids: one without an extra-value record becomes elastic.
void TClassicBinaryStateReader::TImpl::readGeoGrids() {
  auto* values = block<TFloatBlock>("GEOTEXT", btFloat);
  if (!File->GetByName("GEOTNAM", btByte) || !values) return;
  const std::vector<std::string> names = byteTexts("GEOTNAM");
  const std::int32_t n = values->Count() / kGeoGridRecordWidth;
  for (std::int32_t i = 0; i < n; ++i) {
    TClassicBinaryState& state = add(skGeoGrid, i + 1, names);
    storeRecord(state, mxdpdtGeogridParametersR, values, "GEOTEXT", static_cast<std::int64_t>(i) * kGeoGridRecordWidth,
                kGeoGridRecordWidth, kGeoGridFields, i + 1);
    done();
  }
}

void TClassicBinaryStateReader::TImpl::readAnchors() {
  // FSANCHN names without an ANCHTYP block send the work to readGroundAnchorPlaceholders.
  // Otherwise ANCHORS is read record by record, and the type byte, where there is one, decides the
  // kind.
  const bool has3DAnchors = !byteTexts("FSANCHN").empty();
  auto* typeBlock = block<TByteBlock>("ANCHTYP", btByte);
  if (has3DAnchors && !typeBlock) {
    readGroundAnchorPlaceholders();
    return;
  }
  auto* values = block<TFloatBlock>("ANCHORS", btFloat);
  if (!File->GetByName("ANCHNAM", btByte) || !values) return;
  const std::vector<std::string> names = byteTexts("ANCHNAM");
  const std::int32_t n = values->Count() / kAnchorRecordWidth;
  for (std::int32_t i = 0; i < n; ++i) {
    TSetKind kind = skAnchor2D;
    std::int32_t typeID = 0;
    if (typeBlock) {
      if (i >= typeBlock->Count()) badCode("ANCHTYP", i + 1, "no type");
      typeID = typeBlock->GetValue(i);
      // The classic anchor classes by type: 0 the 2D anchor, 1 the 3D anchor, 2 the ground anchor.
      if (typeID == 1) kind = skAnchor3D;
      else if (typeID == 2) kind = skGroundAnchor;
      else if (typeID != 0) badCode("ANCHTYP", i + 1, "the unknown anchor type " + std::to_string(typeID));
    }
    // A ground anchor uses up its number and its record, so those after it stay aligned: with the
    // types 1, 2, 1 the third anchor still takes the third name and the third record.
    if (kind == skGroundAnchor) {
      addPlaceholder(kind, i + 1);
      continue;
    }
    TClassicBinaryState& state = add(kind, i + 1, names);
    if (typeBlock) state.SetBinaryBlockValue(mxdpdtAnchorType, mxdpIndex1, TValue::FromInteger(typeID));
    const std::int64_t o = static_cast<std::int64_t>(i) * kAnchorRecordWidth;
    storeRecord(state, mxdpdtAnchorParametersR, values, "ANCHORS", o, kAnchorRecordWidth, kAnchorFields, i + 1);
    // Unlimited tension and compression (as stored) make an elastic anchor.
    const bool unlimited = SameValue(values->GetDoubleValue(static_cast<std::int32_t>(o + 1)), kUnlimitedForce) &&
                           SameValue(values->GetDoubleValue(static_cast<std::int32_t>(o + 3)), kUnlimitedForce);
    // Holds for an anchor without an ANCHXVL record; where there is one, its elasticity setting
    // decides in setSubIdentifiers.
    Entries.back().DefaultType = unlimited ? mxsmtElastic : mxsmtElastoplastic;
    done();
  }
}

void TClassicBinaryStateReader::TImpl::readGroundAnchorPlaceholders() {
  // Makes entries only if the FSEPILP and ANCHORS blocks exist as well. The count matters twice:
  // it keeps the lines of the material-wide blocks in place, and readEmbeddedPiles subtracts these
  // entries from the count in FSEPILP.
  auto* ints = block<TIntegerBlock>("FSANCHP", btInteger);
  if (!ints || !block<TIntegerBlock>("FSEPILP", btInteger) || !block<TFloatBlock>("FSEPILP", btFloat) ||
      !block<TFloatBlock>("ANCHORS", btFloat))
    return;
  const std::int32_t g = intAt(ints, "FSANCHP", 0, 1);
  // The block's own length bounds the count, so a damaged number cannot create entries without
  // end.
  if (g < 0 || g > ints->Count()) badCode("FSANCHP", 1, "the count " + std::to_string(g));
  for (std::int32_t i = 0; i < g; ++i) addPlaceholder(skGroundAnchor, i + 1);
}

void TClassicBinaryStateReader::TImpl::readSpringPlaceholders() {
  auto* ints = block<TIntegerBlock>("FSSUP1P", btInteger);
  if (!File->GetByName("FSSUP1N", btByte) || !ints || !block<TFloatBlock>("FSSUP1P", btFloat)) return;
  const std::int32_t n = intAt(ints, "FSSUP1P", 0, 1);
  if (n < 0 || n > ints->Count()) badCode("FSSUP1P", 1, "the count " + std::to_string(n));
  for (std::int32_t i = 0; i < n; ++i) addPlaceholder(skSpring, i + 1);
}

void TClassicBinaryStateReader::TImpl::readPlates3D() {
  // The integer block has the count and the width in front and records of fixed width. The float
  // records are followed by curve points of varying number, so o is carried along from plate to
  // plate instead of being computed from i.
  auto* ints = block<TIntegerBlock>("FSPLATP", btInteger);
  auto* values = block<TFloatBlock>("FSPLATP", btFloat);
  if (!File->GetByName("FSPLATN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSPLATN");
  const std::int32_t n = intAt(ints, "FSPLATP", 0, 1);
  const std::int32_t w = intAt(ints, "FSPLATP", 1, 1);
  // The curve counts begin at offset 4 of a plate's stretch, so a narrower one has no room for
  // them.
  if (w < 4 + kPlate3DCurveCount) badCode("FSPLATP", 1, "the record width " + std::to_string(w));
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t p = static_cast<std::int64_t>(i) * w;
    TClassicBinaryState& state = add(skPlate3D, i + 1, names);
    storeIntegerRecord(state, mxdpdtPlateFSPLATP_I, ints, "FSPLATP", i + 1, w);
    storeRecord(state, mxdpdtPlateFSPLATP_R, values, "FSPLATP", o, kPlate3DRecordWidth, kPlate3DFields, i + 1);
    o += kPlate3DRecordWidth;
    for (std::int32_t j = 0; j < kPlate3DCurveCount; ++j) {
      // The curve points are passed over, two values a point: counts of 3 and 2 move o on by 10.
      // Offset p + 4 + j is value 2 + j of the record that storeIntegerRecord keeps.
      const std::int32_t c = intAt(ints, "FSPLATP", p + 4 + j, i + 1);
      if (c > 0) o += 2 * static_cast<std::int64_t>(c);
    }
    // After the last plate o may equal the count. If it is larger, the curves run past the block,
    // and since done() has not been called the plate is removed.
    if (o > values->Count()) shortBlock("FSPLATP", i + 1, o - 1, values->Count());
    done();
  }
}

void TClassicBinaryStateReader::TImpl::readBeams3D() {
  // The same walk as for the 3D plates, with the beams' own record width and number of curves. The
  // curve points are passed over and not stored.
  auto* ints = block<TIntegerBlock>("FSBEAMP", btInteger);
  auto* values = block<TFloatBlock>("FSBEAMP", btFloat);
  if (!File->GetByName("FSBEAMN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSBEAMN");
  const std::int32_t n = intAt(ints, "FSBEAMP", 0, 1);
  const std::int32_t w = intAt(ints, "FSBEAMP", 1, 1);
  if (w < 4 + kBeam3DCurveCount) badCode("FSBEAMP", 1, "the record width " + std::to_string(w));
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t p = static_cast<std::int64_t>(i) * w;
    TClassicBinaryState& state = add(skBeam, i + 1, names);
    storeIntegerRecord(state, mxdpdtBeamFSBEAMP_I, ints, "FSBEAMP", i + 1, w);
    storeRecord(state, mxdpdtBeamFSBEAMP_R, values, "FSBEAMP", o, kBeam3DRecordWidth, kBeam3DFields, i + 1);
    o += kBeam3DRecordWidth;
    for (std::int32_t j = 0; j < kBeam3DCurveCount; ++j) {
      const std::int32_t c = intAt(ints, "FSBEAMP", p + 4 + j, i + 1);
      if (c > 0) o += 2 * static_cast<std::int64_t>(c);
    }
    done();
  }
}

void TClassicBinaryStateReader::TImpl::readEmbeddedPiles() {
  auto* ints = block<TIntegerBlock>("FSEPILP", btInteger);
  auto* values = block<TFloatBlock>("FSEPILP", btFloat);
  if (!File->GetByName("FSEPILN", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("FSEPILN");
  // FSEPILP counts ground anchors and piles together: 7 records with 2 ground anchors leave 5
  // piles, taken from the front of the block. readAnchors must therefore have run before.
  const auto groundAnchors = static_cast<std::int32_t>(
      std::count_if(Entries.begin(), Entries.end(), [](const TEntry& E) { return E.Kind == skGroundAnchor; }));
  const std::int32_t n = intAt(ints, "FSEPILP", 0, 1) - groundAnchors;
  const std::int32_t w = intAt(ints, "FSEPILP", 1, 1);
  if (w < 5) badCode("FSEPILP", 1, "the record width " + std::to_string(w));
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t p = static_cast<std::int64_t>(i) * w;
    TClassicBinaryState& state = add(skEmbeddedPile, i + 1, names);
    storeIntegerRecord(state, mxdpdtEmbeddedBeamFSEPILP_I, ints, "FSEPILP", i + 1, w);
    storeRecord(state, mxdpdtEmbeddedBeamFSEPILP_R, values, "FSEPILP", o, kPileRecordWidth, kPileFields, i + 1);
    // The skin resistance's points follow the record.
    const std::int32_t m = w == 5 ? 0 : intAt(ints, "FSEPILP", p + 7, i + 1);
    if (m > 0)
      storeTable(state, "MultiLinearAxialSkinResistance", values, "FSEPILP", o + kPileRecordWidth, m, i + 1,
                 kResistanceColumns);
    // The maximum keeps a negative count from moving the position backwards into records already
    // read.
    o += kPileRecordWidth + 2 * static_cast<std::int64_t>(std::max(m, 0));
    done();
  }
}

void TClassicBinaryStateReader::TImpl::readEmbeddedBeams2D() {
  // The integer records start behind count and width, at position 2, and are kept in full width,
  // unlike those of the 3D sets. The first two integers of a record add up to the length of the
  // real record: 15 and 5 mean 20 values, and o moves on by 20.
  auto* ints = block<TIntegerBlock>("EMBEAMN", btInteger);
  auto* values = block<TFloatBlock>("EMBEAMP", btFloat);
  if (!File->GetByName("EBEANAM", btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts("EBEANAM");
  const std::int32_t n = intAt(ints, "EMBEAMN", 0, 1);
  const std::int32_t w = intAt(ints, "EMBEAMN", 1, 1);
  if (w < 8) badCode("EMBEAMN", 1, "the record width " + std::to_string(w));
  std::int64_t p = 2, o = 0;
  for (std::int32_t i = 0; i < n; ++i, p += w) {
    const std::int64_t r =
        static_cast<std::int64_t>(intAt(ints, "EMBEAMN", p, i + 1)) + intAt(ints, "EMBEAMN", p + 1, i + 1);
    // Below 15 values kEmbeddedBeamFields would reach past the record, and above kSoilSlots
    // storeRecord would cut it off.
    if (r < 15 || r > kSoilSlots) badCode("EMBEAMN", i + 1, "the record length " + std::to_string(r));
    TClassicBinaryState& state = add(skEmbeddedPile2D, i + 1, names);
    storeIntegers(state, mxdpdtEmbeddedBeamEMBEAMN_I, ints, "EMBEAMN", p, w, i + 1);
    storeRecord(state, mxdpdtEmbeddedBeamEMBEAMP_R, values, "EMBEAMP", o, static_cast<std::int32_t>(r),
                kEmbeddedBeamFields, i + 1);
    o += r;
    done();
  }
}

// This system's own blocks of a set without a classic layout: ANames the names; AIntegers the count, the
// integer records' width wi and the real records' width wr, then each material's integer record of wi
// values; AReals each material's real record of wr values, followed by its table's rows (a value a column
// a row; the count at the integer record's value ATableRowsAt, from 1) where it has one.
void TClassicBinaryStateReader::TImpl::readRecordSets(TSetKind AKind, const char* ANames, const char* AIntegers,
                                                      const char* AReals, TMX_DataProviderDataType AIntegerType,
                                                      TMX_DataProviderDataType ARealType,
                                                      std::span<const TField> AFields, const char* ATable,
                                                      std::int32_t ATableRowsAt,
                                                      std::span<const TQuantityType> ATableColumns) {
  auto* ints = block<TIntegerBlock>(AIntegers, btInteger);
  auto* values = block<TFloatBlock>(AReals, btFloat);
  if (!File->GetByName(ANames, btByte) || !ints || !values) return;
  const std::vector<std::string> names = byteTexts(ANames);
  // Three header values, so the records start at position 3: with wi = 10 the second material's
  // integers begin at 13.
  const std::int32_t n = intAt(ints, AIntegers, 0, 1);
  const std::int32_t wi = intAt(ints, AIntegers, 1, 1);
  const std::int32_t wr = intAt(ints, AIntegers, 2, 1);
  if (n < 0 || n > ints->Count()) badCode(AIntegers, 1, "the count " + std::to_string(n));
  // Within this limit the store methods keep whole records, and the row count read back from the
  // state below is there.
  if (wi < 1 || wi > kSoilSlots) badCode(AIntegers, 1, "the record width " + std::to_string(wi));
  if (wr < 1 || wr > kSoilSlots) badCode(AIntegers, 1, "the record width " + std::to_string(wr));
  std::int64_t o = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    TClassicBinaryState& state = add(AKind, i + 1, names);
    storeIntegers(state, AIntegerType, ints, AIntegers, 3 + static_cast<std::int64_t>(i) * wi, wi, i + 1);
    storeRecord(state, ARealType, values, AReals, o, wr, AFields, i + 1);
    o += wr;
    if (ATable && ATableRowsAt <= wi) {
      // ATableRowsAt counts from 1 and the state from 0, so the cables' 6 reads index 5 of the
      // record just stored.
      const std::int32_t rows = state.GetBinaryBlockValue<std::int32_t>(AIntegerType, IndexOf(ATableRowsAt - 1));
      if (rows > 0) {
        storeTable(state, ATable, values, AReals, o, rows, i + 1, ATableColumns);
        // The position has to pass the table too, or the next material's record would be read out
        // of table values. Four rows of the cables' three columns move it on by 12.
        o += static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(ATableColumns.size());
      }
    }
    done();
  }
}

// Needs the sets with their placeholders in Entries, since an entry left out shifts the lines
// after it. The stable sort keeps the file's order within a kind. The identifiers set here are the
// keys by which readExtraValues finds the materials, so this has to run first.
void TClassicBinaryStateReader::TImpl::readMaterialWideBlocks() {
  // Entry x of each block belongs to material x in the order of the set classes.
  std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& A, const TEntry& B) { return A.Kind < B.Kind; });
  const auto count = static_cast<std::int32_t>(Entries.size());
  // If NAMES__ has too few lines, the remaining names become empty; the ones from the sets' own
  // blocks are not kept.
  if (const auto names = lines("NAMES__"))
    for (std::int32_t x = 0; x < count; ++x)
      if (Entries[x].State)
        Entries[x].State->SetMaterialName(x < static_cast<std::int32_t>(names->size()) ? (*names)[x] : std::string());
  auto* colours = block<TIntegerBlock>("COLOURS", btInteger);
  // Used only if it covers the entries in full and there is no COLORS_ block; otherwise colours
  // set by readSoils stay.
  if (colours && !File->GetByName("COLORS_", btInteger) && colours->Count() >= count)
    for (std::int32_t x = 0; x < count; ++x)
      if (Entries[x].State) Entries[x].State->SetColorIntValue(colours->GetValue(x));
  if (const auto comments = lines("COMMENT"))
    for (std::int32_t x = 0; x < count && x < static_cast<std::int32_t>(comments->size()); ++x)
      if (Entries[x].State) Entries[x].State->SetComment((*comments)[x]);
  if (const auto ids = lines("GUIDS__"))
    for (std::int32_t x = 0; x < count && x < static_cast<std::int32_t>(ids->size()); ++x) {
      // Parsed just to test the line; the state keeps the text. The test also covers the lines of
      // placeholders, and a line that fails it ends this part.
      TUniqueID id;
      try {
        id = TUniqueID::FromText((*ids)[x]);
      } catch (const Exception&) {
        throw TShortBlock{"Block GUIDS__ of " + FileName + " holds no identifier for material " +
                          std::to_string(x + 1)};
      }
      if (Entries[x].State) Entries[x].State->SetMaterialGUID((*ids)[x]);
    }
}

void TClassicBinaryStateReader::TImpl::readExtraValues() {
  struct TPart {
    // The text block with one identifier a line; line i belongs to record i of the Values block.
    const char* Ids;
    const char* Values;
    TBlockType Kind;
    // The kinds a record of this part may belong to. An identifier of a material of another kind
    // is passed over, so its values do not end up under a foreign data type.
    std::vector<TSetKind> Sets;
    TMX_DataProviderDataType DataType;
    std::span<const TField> Fields;
  };
  const std::vector<TPart> parts = {
      {"PLATXID", "PLATXVL", btFloat, {skPlate2D, skPlate3D}, mxdpdtPlatePLATXVL_R, kPlateExtraFields},
      {"BEAMXID", "BEAMXVL", btFloat, {skBeam}, mxdpdtBeamBEAMXVL_R, kBeamExtraFields},
      {"SOILXID", "SOILXVL", btFloat, {skSoil}, mxdpdtXVL_R, kSoilExtraFields},
      {"SOILXID", "SOILXVL", btInteger, {skSoil}, mxdpdtXVL_I, {}},
      {"GEOTXID", "GEOTXVL", btFloat, {skGeoGrid}, mxdpdtGeogridExtraValuesR, kGeoGridExtraFields},
      {"FSEPXID", "FSEPXVL", btFloat, {skEmbeddedPile}, mxdpdtEmbeddedBeamFSEPXVL_R, kPileExtraFields},
      {"EMBEXID", "EMBEXVL", btFloat, {skEmbeddedPile2D}, mxdpdtEmbeddedBeamEMBEXVL_R, kEmbeddedBeamExtraFields},
      {"ANCHXID", "ANCHXVL", btFloat, {skAnchor2D, skAnchor3D}, mxdpdtAnchorExtraValuesR, kAnchorExtraFields},
  };
  // Holds pointers into Entries, so entries must not be added, removed or sorted while it is in
  // use. step() removes none here, because Pending is false. If an identifier occurs twice,
  // emplace keeps the first material.
  std::map<TUniqueID, TEntry*> byID;
  for (TEntry& entry : Entries)
    if (entry.State && !entry.State->MaterialGUID().empty())
      byID.emplace(TUniqueID::FromText(entry.State->MaterialGUID()), &entry);
  for (const TPart& part : parts) {
    // Each part is a step of its own, so a block that is too short gives one problem and the next
    // part still runs. The materials stay, with the extra values read up to that point.
    step([&] {
      const auto ids = lines(part.Ids);
      const bool integers = part.Kind == btInteger;
      auto* floats = integers ? nullptr : block<TFloatBlock>(part.Values, btFloat);
      auto* intBlock = integers ? block<TIntegerBlock>(part.Values, btInteger) : nullptr;
      if (!ids || !(integers ? intBlock != nullptr : floats != nullptr)) return;
      const std::int32_t width = integers ? kExtraIntegerWidth : kExtraWidth;
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(ids->size()); ++i) {
        TUniqueID id;
        try {
          id = TUniqueID::FromText((*ids)[i]);
        } catch (const Exception&) {
          continue;  // a line that names no material
        }
        const auto found = byID.find(id);
        if (found == byID.end()) continue;
        TEntry& entry = *found->second;
        if (std::find(part.Sets.begin(), part.Sets.end(), entry.Kind) == part.Sets.end()) continue;
        const std::int64_t start = static_cast<std::int64_t>(width) * i;
        if (integers) {
          // An integer record is read only where its block reaches.
          if (start >= intBlock->Count()) continue;
          // The last integer record may be incomplete: in a block of 25 values the record at 20
          // gives 5. The other slots stay absent from the state instead of being set to zero.
          const auto available = static_cast<std::int32_t>(std::min<std::int64_t>(width, intBlock->Count() - start));
          storeIntegers(*entry.State, part.DataType, intBlock, part.Values, start, available, i + 1);
        } else {
          // A real record must be there in full; otherwise the check in storeRecord ends the part.
          storeRecord(*entry.State, part.DataType, floats, part.Values, start, width, part.Fields, i + 1);
        }
      }
    });
  }
  // The tables kept in blocks of their own, placed by the extra-value records: rows, then first row.
  struct TTablePart {
    const char* Block;
    TSetKind Set;
    TMX_DataProviderDataType DataType;
    std::int32_t RowsOffset;
    const char* Property;
    std::span<const TQuantityType> Columns;
  };
  // One record can place several tables through different offsets: the 2D embedded beams have
  // three, at 4, 6 and 8. The first row's number is at the offset after the row count.
  const TTablePart tables[] = {
      {"PLAT_MK", skPlate2D, mxdpdtPlatePLATXVL_R, 9, "MkappaDiagram", kMKColumns},
      {"GEO_NE1", skGeoGrid, mxdpdtGeogridExtraValuesR, 7, "N1eps1", kNEpsColumns},
      {"GEO_NE2", skGeoGrid, mxdpdtGeogridExtraValuesR, 9, "N2eps2", kNEpsColumns},
      {"PILE_MK", skEmbeddedPile2D, mxdpdtEmbeddedBeamEMBEXVL_R, 4, "MkappaDiagram", kEmbeddedBeamMKColumns},
      {"SKINRES", skEmbeddedPile2D, mxdpdtEmbeddedBeamEMBEXVL_R, 6, "MultiLinearAxialSkinResistance",
       kResistanceColumns},
      {"LATRES_", skEmbeddedPile2D, mxdpdtEmbeddedBeamEMBEXVL_R, 8, "MultiLinearLateralResistance", kResistanceColumns},
      {"HTUWCT_", skSoil, mxdpdtXVL_I, 1, "UnfrozenWaterSaturationTable", kUnfrozenWaterColumns},
  };
  for (const TTablePart& table : tables) {
    auto* values = block<TFloatBlock>(table.Block, btFloat);
    if (!values) continue;
    for (TEntry& entry : Entries) {
      if (entry.Kind != table.Set || !entry.State) continue;
      step([&] {
        TClassicBinaryState& state = *entry.State;
        const auto rowsIndex = IndexOf(table.RowsOffset), firstIndex = IndexOf(table.RowsOffset + 1);
        // A material without the extra-value record, or with an integer record that ended early,
        // is passed over without a problem.
        if (!state.ContainsBinaryBlockValue(table.DataType, rowsIndex) ||
            !state.ContainsBinaryBlockValue(table.DataType, firstIndex))
          return;
        // Read as double so that the real records and the soils' integer record go the same way;
        // NearestInt makes whole numbers of them again.
        const double rows = state.GetBinaryBlockValue<double>(table.DataType, rowsIndex);
        const double first = state.GetBinaryBlockValue<double>(table.DataType, firstIndex);
        if (NearestInt(rows) <= 0) return;
        // The tables of this list have two columns, so a first row of 3 means value position 6.
        // The number is the material's place within its set and is used for messages.
        storeTable(state, table.Property, values, table.Block, 2 * static_cast<std::int64_t>(NearestInt(first)),
                   NearestInt(rows), entry.Number, table.Columns);
      });
    }
  }
}

// Comes last because it reads the codes in the extra-value records. A slot that is absent gives
// the default passed with it, so a material without such a record still gets a type. Soils are
// left out, as readSoils has already set their model.
void TClassicBinaryStateReader::TImpl::setSubIdentifiers() {
  const auto value = [](const TClassicBinaryState& S, TMX_DataProviderDataType T, std::int32_t AOffset,
                        double ADefault) {
    return S.ContainsBinaryBlockValue(T, IndexOf(AOffset)) ? S.GetBinaryBlockValue<double>(T, IndexOf(AOffset))
                                                           : ADefault;
  };
  for (TEntry& entry : Entries) {
    if (!entry.State || entry.Kind == skSoil) continue;
    TClassicBinaryState& s = *entry.State;
    TMXStructural_MaterialType type = mxsmtElastic;
    switch (entry.Kind) {
      case skPlate2D: {
        // The default 0 is none of the three codes, so a plate without a record ends at
        // DefaultType. The code is stored as a real number, hence the rounding.
        const std::int32_t code = NearestInt(value(s, mxdpdtPlatePLATXVL_R, 8, 0.0));
        if (code == 1) type = mxsmtElastic;
        else if (code == 2) type = mxsmtElastoplastic;
        else if (code == 3) type = mxsmtElastoplasticMK;
        else type = entry.DefaultType;
        break;
      }
      case skPlate3D:
        // Code 2 alone makes a 3D plate elastoplastic; another code or an absent record means
        // elastic.
        type = NearestInt(value(s, mxdpdtPlatePLATXVL_R, 8, 0.0)) == 2 ? mxsmtElastoplastic : mxsmtElastic;
        break;
      case skGeoGrid: {
        const std::int32_t code = NearestInt(value(s, mxdpdtGeogridExtraValuesR, 6, 1.0));
        type = code == 2   ? mxsmtElastoplastic
               : code == 3 ? mxsmtElastoplasticNEps
               : code == 4 ? mxsmtViscoelastic
                           : mxsmtElastic;
        break;
      }
      case skAnchor2D:
      case skAnchor3D: {
        // Asks for the record itself, because a default of 0 could not be told from a stored 0.
        if (s.ContainsBinaryBlockValue(mxdpdtAnchorExtraValuesR, mxdpIndex1)) {
          // A number outside the enumeration gives no value, equals neither setting below and so
          // ends as elastic.
          const auto elasticity =
              EnumFromOrdinal<TElasticitySetting>(NearestInt(value(s, mxdpdtAnchorExtraValuesR, 0, 0.0)));
          type = elasticity == esElastoPlastic                   ? mxsmtElastoplastic
                 : elasticity == esElstPlstcWithResidualStrength ? mxsmtElastoplasticWithResidualStrength
                                                                 : mxsmtElastic;
        } else {
          type = entry.DefaultType;
        }
        break;
      }
      case skBeam:
        type = NearestInt(value(s, mxdpdtBeamBEAMXVL_R, 2, 1.0)) == 2 ? mxsmtElastoplastic : mxsmtElastic;
        break;
      case skEmbeddedPile:
        type = NearestInt(value(s, mxdpdtEmbeddedBeamFSEPXVL_R, 0, 1.0)) == 2 ? mxsmtElastoplastic : mxsmtElastic;
        break;
      case skEmbeddedPile2D: {
        const std::int32_t code = NearestInt(value(s, mxdpdtEmbeddedBeamEMBEXVL_R, 0, 1.0));
        type = code == 2 ? mxsmtElastoplastic : code == 3 ? mxsmtElastoplasticMK : mxsmtElastic;
        break;
      }
      case skCable:  // the material type at the integer record's value 2: 1 elastic, 2 elastoplastic
        type = NearestInt(value(s, mxdpdtCableCABLIPR_I, 1, 1.0)) == 2 ? mxsmtElastoplastic : mxsmtElastic;
        break;
      case skDiscontinuity: type = mxsmtMohrCoulomb; break;
      default: break;
    }
    // Together with the class this selects the policy rules and the root group in Convert.
    s.SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(type));
  }
}

void TClassicBinaryStateReader::TImpl::readAll() {
  // The order carries dependencies: units before values, ground anchors before embedded piles, the
  // sets before the material-wide blocks, the identifiers there before the extra values, and the
  // types last. The parts run through step() are independent in failure: one that breaks off does
  // not keep the next from running.
  readUnits();
  step([&] { readSoils(); });
  // Names in FSPLATN mean 3D plates, which readPlates3D takes; the 2D plate blocks are then left
  // unread.
  Plates2DRead = byteTexts("FSPLATN").empty();
  if (Plates2DRead) step([&] { readPlates2D(); });
  step([&] { readGeoGrids(); });
  step([&] { readAnchors(); });
  step([&] { readSpringPlaceholders(); });
  step([&] { readPlates3D(); });
  step([&] { readBeams3D(); });
  step([&] { readEmbeddedPiles(); });
  step([&] { readEmbeddedBeams2D(); });
  step([&] {
    readRecordSets(skCable, "CABLNAM", "CABLIPR", "CABLRPR", mxdpdtCableCABLIPR_I, mxdpdtCableCABLRPR_R, kCableFields,
                   "MultiLinearStrength", 6, kShearStrengthColumns);
  });
  step([&] {
    // The null table name turns the table step off, so the row position 0 and the empty column
    // list are not used.
    readRecordSets(skDiscontinuity, "DISCNAM", "DISCIPR", "DISCRPR", mxdpdtDiscontinuityDISCIPR_I,
                   mxdpdtDiscontinuityDISCRPR_R, kDiscontinuityFields, nullptr, 0, {});
  });
  step([&] { readMaterialWideBlocks(); });
  readExtraValues();
  setSubIdentifiers();
}

TClassicBinaryStateReader::TClassicBinaryStateReader(std::string AFileName) : FFileName(std::move(AFileName)) {}

TClassicBinaryStateReader::~TClassicBinaryStateReader() = default;

// May be called again, as the problems of an earlier call are cleared first. Trouble with single
// materials is collected in the problems, while an absent or unreadable file and an unknown unit
// raise EClassicConversion.
TClassicBinaryStates TClassicBinaryStateReader::Read() {
  FProblems.clear();
  // With the error code the test does not throw; a path that cannot be examined counts as absent.
  std::error_code error;
  if (!std::filesystem::is_regular_file(FFileName, error))
    throw EClassicConversion("The material file " + FFileName + " does not exist");
  TImpl impl(FFileName, FProblems);
  try {
    impl.File = std::make_unique<TBinaryFile>(FFileName, cmInMemory, imFullIndex);
  } catch (const Exception& E) {
    throw EClassicConversion("The material file " + FFileName + " cannot be read: " + E.Message());
  }
  try {
    impl.readAll();
  } catch (const EClassicConversion&) {
    // Has to come before the handler for Exception, or a message that is already complete would be
    // wrapped a second time.
    throw;
  } catch (const Exception& E) {
    // A unit the system does not know, a text the block file cannot give.
    throw EClassicConversion("The material file " + FFileName + " cannot be read: " + E.Message());
  }
  TClassicBinaryStates states;
  // The placeholders have done their work and are dropped here. The remaining states keep the
  // order of the entries and move to the caller.
  for (TImpl::TEntry& entry : impl.Entries)
    if (entry.State) states.push_back(std::move(entry.State));
  return states;
}

// ---------------------------------------------------------------------------
// TMaterialXClassicConverter

namespace {

std::string ValueText(double AValue) { return FloatToStr(AValue); }

// A persistent value onto the material's property of that name (stored
// properties first, then derived ones): a value outside the property's limits
// raises unless the collection's range-check rule accepts it for the material.
// A finite value outside the limits waits in AHeldBack (its check, then the
// value set) until every other value is applied: a rule judges the converted
// material, whose switches may follow the value.
void ApplyPersistentValue(TQvxMaterialX& AMaterial, const TMaterialXConverterPolicyGroupCollection& ACollection,
                          const std::string& AName, const TValue& AValue,
                          std::vector<std::function<void()>>& AHeldBack) {
  TQvxIntrinsicProperty* property =
      TMaterialXTools::GetPropertyFromRoot(&AMaterial, AName, TGetPropertyFilterRec::Internal());
  if (!property) property = TMaterialXTools::GetPropertyFromRoot(&AMaterial, AName, TGetPropertyFilterRec::User());
  if (!property) throw EClassicConversion(Format("Property \"%s\" cannot be found.", {AName}));
  // This lambda does not return, although its type does not say so. The tvkDouble branch relies on
  // that: it uses number right after the test without a further one.
  const auto wrongKind = [&] {
    throw EClassicConversion(
        Format("Property \"%s\" cannot take a value of kind %s.", {AName, std::string(EnumName(AValue.Kind()))}));
  };
  switch (AValue.Kind()) {
    case tvkBoolean:
      if (auto* flag = dynamic_cast<TIPBoolean*>(property)) flag->SetValue(AValue.AsBoolean());
      else wrongKind();
      return;
    case tvkInteger: {
      // A whole number is offered to an enumeration, then to an integer, then to a real property,
      // so a code and a count take the same way. It is narrowed to 32 bits first.
      const auto value = static_cast<std::int32_t>(AValue.AsInteger());
      if (auto* enumeration = dynamic_cast<TIPEnumeration*>(property)) enumeration->SetIntValue(value);
      else if (auto* integer = dynamic_cast<TIPInteger*>(property)) integer->SetValue(value);
      else if (auto* number = dynamic_cast<TIPDouble*>(property)) number->SetValue(value);
      else wrongKind();
      return;
    }
    case tvkDouble: {
      auto* number = dynamic_cast<TIPDouble*>(property);
      if (!number) wrongKind();
      const double value = AValue.AsDouble();
      const double low = number->MinValue(), high = number->MaxValue();
      // Limits of 0 and 0 mean none, and so does a lower limit above the upper one. With limits 0
      // and 0.5 the value 0.5 is set at once, while 0.7 is held back.
      const bool limited = !(low == 0.0 && high == 0.0) && low <= high;
      // Runs after this function has returned, so name and numbers are captured by value. The
      // collection is captured by reference and the property as a pointer; both must still exist
      // when the list is worked off.
      const auto checkAndSet = [&ACollection, property, number, AName, value, low, high] {
        if (!ACollection.GetRangeCheckRule(AName)(property))
          throw EClassicConversion(Format("The value %s of \"%s\" lies outside its range [%s, %s]",
                                          {ValueText(value), AName, ValueText(low), ValueText(high)}));
        number->SetValue(value);
      };
      // A value that is not finite is checked at once. Comparisons with NaN are false, so the
      // limit test in the next line would let one through.
      if (!std::isfinite(value)) checkAndSet();
      else if (limited && (value < low || value > high)) AHeldBack.push_back(checkAndSet);
      else number->SetValue(value);
      return;
    }
    case tvkString:
      if (auto* text = dynamic_cast<TIPText*>(property)) text->SetValue(AValue.AsString());
      else wrongKind();
      return;
    case tvkArray: {
      std::vector<double> values;
      values.reserve(static_cast<std::size_t>(AValue.GetArrayLength()));
      for (int i = 0; i < AValue.GetArrayLength(); ++i) values.push_back(AValue.GetArrayElement(i).AsDouble());
      if (auto* advanced = dynamic_cast<TIPAdvancedTable*>(property))
        TIPAdvancedTableHelper::SetTableValues(advanced, values);
      else if (auto* table = dynamic_cast<TIPTable*>(property)) table->SetValues(values);
      else wrongKind();
      return;
    }
    default: wrongKind();
  }
}

// The derived choice AChoice set to the entry AText (a user-defined soil's library or model): "" leaves it;
// an entry the choice does not offer raises.
void ChooseEntry(TQvxMaterialX& AMaterial, const std::string& AChoice, const std::string& AText,
                 const std::string& AWhat) {
  if (AText.empty()) return;
  auto* choice = dynamic_cast<TIPEnumeration*>(
      TMaterialXTools::GetPropertyFromRoot(&AMaterial, AChoice, TGetPropertyFilterRec::User()));
  if (!choice) throw EClassicConversion(Format("Property \"%s\" cannot be found.", {AChoice}));
  // The match is exact, upper and lower case included, and the position in the list becomes the
  // value of the choice. The list has to be read after the earlier choice was made, since that one
  // may change what is offered.
  const std::vector<std::string>& entries = choice->EnumerationStrings();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == AText) {
      choice->SetIntValue(static_cast<std::int32_t>(i));
      return;
    }
  throw EClassicConversion(Format("The user-defined soil's %s \"%s\" is not available", {AWhat, AText}));
}

// A name that is absent or holds something other than text gives "", which ChooseEntry takes as
// nothing to choose. If a name occurs more than once, the last text counts.
std::string PersistentText(const TMaterialXConverterMaterialPersistentState& AState, const std::string& AName) {
  std::string text;
  AState.EnumeratePersistentState([&](const std::string& AOther, const TValue& AValue) {
    if (AOther == AName && AValue.Kind() == tvkString) text = AValue.AsString();
  });
  return text;
}

}  // namespace

TMaterialXClassicConverter::TMaterialXClassicConverter(TQvxObjectManager* AObjectManager)
    : FObjectManager(AObjectManager) {}

// Works in three stages: the policy rules turn the binary state into named values, the factory
// makes a material under the root of its class and type, and the values are applied by name. A
// value that cannot be applied raises, so a partly converted material is not returned.
QvxPtr<TQvxMaterialX> TMaterialXClassicConverter::Convert(const TClassicBinaryState& AState) const {
  if (!IsMaterialFrameworkInUse()) throw EClassicConversion("The material framework is not registered");
  // Every value applied and every derived getter looks parameters up by name.
  TMaterialXIPCacheScope caching;
  const TQvxMaterialXClass* materialClass = AState.MaterialClass();
  if (!materialClass) throw EClassicConversion("The material has no framework class");
  const TMaterialXSubIdentifier& subIdentifier = AState.MaterialSubIdentifier();
  TMaterialXConverterPolicyGroupCollectionClass collection =
      TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(materialClass, subIdentifier);
  TMaterialXConverterMaterialPersistentState persistent;
  // The rules work from the binary state to the named values alone; the material does not exist
  // yet.
  collection->EnumerateConversionRules([&](const TConversionRuleProc& ARule) { ARule(AState, persistent); });
  // The sub-identifier set by the reader decides the root here, and with it the parameters the new
  // material starts with.
  TMXAPGClassRef root =
      TMaterialXRegistries::GetRootAPGFor(materialClass, TValue::FromInteger(subIdentifier.Ordinal()));
  // The identifier stored in the file is passed along, so the material can keep its identity.
  QvxPtr<TQvxMaterialX> material = TMaterialXFactory::CreateMaterialXOfClass(
      FObjectManager, AState.MaterialName(), materialClass, root, nullptr, AState.MaterialGUID());
  // A user-defined soil's parameters exist once its library and model are chosen (each a change of its own,
  // which offers the next choices).
  if (subIdentifier.As<TMXSoil_MaterialModel>() == TMXSoil_MaterialModel::mxsmmUserDefined) {
    ChooseEntry(*material, "DllFile", PersistentText(persistent, "DllFileDirect"), "library");
    ChooseEntry(*material, "ModelInDll", PersistentText(persistent, "ModelInDLLDirect"), "model");
  }
  // The two choices above have to stay outside this bracket, because each must take effect before
  // the next one is made.
  material->BeginUpdate();
  std::vector<std::function<void()>> heldBack;
  TryFinally(
      [&] {
        // The material made under the root of its model or type says so itself.
        if (const auto model = subIdentifier.As<TMXSoil_MaterialModel>())
          TMaterialXTools::SetInternalEnumValueFrom(material.get(), "SoilModel", *model);
        else if (const auto type = subIdentifier.As<TMXStructural_MaterialType>())
          TMaterialXTools::SetInternalEnumValueFrom(material.get(), "MaterialType", *type);
        // Comes after the model or type is set, so that names are looked up in a material that
        // already has that choice.
        persistent.EnumeratePersistentState([&](const std::string& AName, const TValue& AValue) {
          ApplyPersistentValue(*material, *collection, AName, AValue, heldBack);
        });
        // By now the other values are in place, so the rules see the finished switches. The values
        // come in the order they were held back, and the first one refused raises.
        for (const auto& checkAndSet : heldBack) checkAndSet();
      },
      [&] { material->EndUpdate(); });
  material->SetIdentification(AState.MaterialName());
  // A material without a Colour or Comments property of the expected class is left as it is,
  // without an error.
  if (auto* colour = dynamic_cast<TIPColor*>(material->GetIntrinsicPropertyByName("Colour")))
    colour->SetValue(AState.MaterialColor());
  if (!AState.MaterialComment().empty())
    if (auto* comments = dynamic_cast<TIPText*>(material->GetSubObjectByIdentifier("Comments")))
      comments->SetValue(AState.MaterialComment());
  return material;
}

// Stops at the first material that cannot be converted and raises with its name; those converted
// before it stay in AConverted. The converter function used when a project opens instead notes the
// problem and goes on. Both lists are appended to, not cleared.
void TMaterialXClassicConverter::ConvertFile(const std::string& AFileName,
                                             std::vector<QvxPtr<TQvxMaterialX>>& AConverted,
                                             std::vector<std::string>* AProblems) const {
  if (!IsMaterialFrameworkInUse()) throw EClassicConversion("The material framework is not registered");
  TClassicBinaryStateReader reader(AFileName);
  const TClassicBinaryStates states = reader.Read();
  // Handed over before the conversion starts, so the caller has the reader's problems even if a
  // material raises.
  if (AProblems) AProblems->insert(AProblems->end(), reader.Problems().begin(), reader.Problems().end());
  for (const auto& state : states) {
    try {
      AConverted.push_back(Convert(*state));
    } catch (const Exception& E) {
      throw EClassicConversion("The material \"" + state->MaterialName() + "\" of " + AFileName +
                               " cannot be converted: " + E.Message());
    }
  }
}

namespace {

// For messages. Text is put in quotes, so the text "5" can be told from the number 5; a kind
// without a case here, such as an array, shows as "?".
std::string DescribeValue(const TValue& AValue) {
  switch (AValue.Kind()) {
    case tvkInteger: return std::to_string(AValue.AsInteger());
    case tvkDouble: return FloatToStr(AValue.AsDouble());
    case tvkString: return "\"" + AValue.AsString() + "\"";
    case tvkBoolean: return AValue.AsBoolean() ? "true" : "false";
    default: return "?";
  }
}

// Booleans count as numbers, so a stored 1 can equal a regenerated true.
bool Numeric(const TValue& AValue) {
  return AValue.Kind() == tvkInteger || AValue.Kind() == tvkDouble || AValue.Kind() == tvkBoolean;
}

// For values that have passed Numeric; what is neither integer nor boolean is read as a double.
double NumberOf(const TValue& AValue) {
  switch (AValue.Kind()) {
    case tvkInteger: return static_cast<double>(AValue.AsInteger());
    case tvkBoolean: return AValue.AsBoolean() ? 1.0 : 0.0;
    default: return AValue.AsDouble();
  }
}

bool SameSlotValue(const TValue& A, const TValue& B) {
  if (Numeric(A) && Numeric(B)) {
    const double a = NumberOf(A), b = NumberOf(B);
    // Two NaNs count as the same slot value, though a plain comparison would call them different.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // The tolerance is relative. 1000 and 1000.00000005 differ by 5e-8, which is within 1e-10 ×
    // 1000 = 1e-7, so they are the same; 0 and 1e-20 are not. The equality test is needed for
    // equal infinities, whose difference is NaN.
    return a == b || std::fabs(a - b) <= 1e-10 * std::max(std::fabs(a), std::fabs(b));
  }
  // A text equals just the same text. A number against a text, or two values of other kinds, count
  // as different.
  if (A.Kind() == tvkString && B.Kind() == tvkString) return A.AsString() == B.AsString();
  return false;
}

}  // namespace

std::string TClassicSlotDifference::Describe() const {
  // The index is printed from 1: a difference at index 4 with 2 stored and 3 regenerated reads,
  // after the data type, "5: stored 2, regenerated 3".
  return DataTypeIdentifier(DataType) + " " + std::to_string(static_cast<int>(Index) + 1) + ": stored " +
         DescribeValue(Stored) + ", regenerated " + DescribeValue(Regenerated);
}

// The way back from a material to a binary state, with the slots numbered as the reader numbers
// them, so that Compare can match the two. AMaterial must not be null.
std::unique_ptr<TClassicBinaryState> TMaterialXClassicConverter::Regenerate(TQvxMaterialX* AMaterial) {
  const auto raise = [](const std::string& AMessage) { throw EClassicConversion(AMessage); };
  // Every slot's value function looks parameters up by name.
  TMaterialXIPCacheScope caching;
  auto state = std::make_unique<TClassicBinaryState>();
  // A class no converter knows (cables, discontinuities) as it is.
  const TQvxMaterialXClass* materialClass = GetConversionMaterialXClassOf(AMaterial, [](const std::string&) {});
  state->SetMaterialClass(materialClass ? materialClass : &AMaterial->MaterialXClassType());
  state->SetMaterialSubIdentifier(GetConversionMaterialXSubIdentifierOf(AMaterial, raise));
  state->SetMaterialName(AMaterial->GetIdentification());
  state->SetColorIntValue(AMaterial->GetColor());
  state->SetMaterialGUID(AMaterial->UniqueID().AsText());
  TMaterialXDataProviderCollectionClass collection =
      TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(AMaterial);
  // Goes through the data types by ordinal, so a type added to the enumeration is asked for
  // without a change here.
  for (std::size_t t = 0; t < EnumCount<TMX_DataProviderDataType>(); ++t) {
    const auto type = static_cast<TMX_DataProviderDataType>(t);
    const bool shifted = IsShiftedIntegerRecord(type);
    collection->EnumerateDataEntriesOfType(
        AMaterial, type, [&](TMX_DataProviderIndex AIndex, const TValueWithQuantityType& AValue) {
          std::int32_t index = static_cast<std::int32_t>(AIndex);
          // Provider index 4 becomes record index 2. Indexes 0 and 1, the block's count and width,
          // turn negative and are dropped, as the reader does not store them for the 3D records
          // either.
          if (shifted) index -= kIntegerRecordShift;
          if (index < 0) return;
          // A fixed-point value is its integer scaled by 10^4.
          if (AValue.Kind == mxdvkCurrency && AValue.Value.Kind() == tvkInteger)
            state->SetBinaryBlockValue(type, IndexOf(index),
                                       TValue::FromDouble(static_cast<double>(AValue.Value.AsInteger()) / 1e4));
          else state->SetBinaryBlockValue(type, IndexOf(index), AValue.Value);
        });
  }
  // A soil's model code and drainage, which no provider gives: the classic code of its model (in the
  // hundreds the classic program writes) and the drainage type's ordinal.
  if (dynamic_cast<TQvxSoilMaterialX*>(AMaterial)) {
    const auto model = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(AMaterial, "SoilModel");
    // Stops at the first classic type that maps to the model, so where several share one, the
    // lowest ordinal is written. Type t gives kSoilModelTypeModulo + t, from which the remainder
    // in readSoils gets t back.
    for (std::size_t t = 0; t < EnumCount<classicmat::TSoilModelType>(); ++t) {
      const auto type = static_cast<classicmat::TSoilModelType>(t);
      if (static_cast<TMXSoil_MaterialModel>(SoilModelTypeToEnumerationValue(type)) != model) continue;
      state->SetBinaryBlockValue(mxdpdtProlaysI, mxdpIndex1,
                                 TValue::FromInteger(kSoilModelTypeModulo + static_cast<std::int32_t>(t)));
      break;
    }
    const auto drainage = TMaterialXTools::GetInternalEnumValueFrom<TMXSoil_DrainageType>(AMaterial, "DrainageType");
    state->SetBinaryBlockValue(mxdpdtProlayDI, mxdpIndex1, TValue::FromInteger(static_cast<std::int32_t>(drainage)));
  }
  // The tables the material holds, two columns a row.
  for (const char* name : {"MkappaDiagram", "N1eps1", "N2eps2", "MultiLinearAxialSkinResistance",
                           "MultiLinearLateralResistance", "UnfrozenWaterSaturationTable", "MultiLinearStrength"}) {
    // The names are those under which the reader stores its tables. A property that is absent or
    // not a table of doubles is passed over below.
    TQvxIntrinsicProperty* property =
        TMaterialXTools::GetPropertyFromRoot(AMaterial, name, TGetPropertyFilterRec::Internal());
    if (!property) property = TMaterialXTools::GetPropertyFromRoot(AMaterial, name, TGetPropertyFilterRec::User());
    auto* table = dynamic_cast<TIPAdvancedTableDoubles*>(property);
    // The column count is a divisor two lines further on, so a table without columns has to leave
    // here.
    if (!table || table->ColCount() <= 0) continue;
    auto values = std::make_shared<std::vector<double>>(TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(table));
    // The values come flat, so 12 values in 3 columns make 4 rows.
    const auto rows = static_cast<std::int32_t>(values->size() / static_cast<std::size_t>(table->ColCount()));
    state->AddOrSetAdvancedTable(name, rows, table->ColCount(), std::move(values));
  }
  return state;
}

// Goes by the stored slots and skips those the regenerated state lacks, so the result covers the
// slots that both have. Names, colours and tables are not compared.
std::vector<TClassicSlotDifference> TMaterialXClassicConverter::Compare(const TClassicBinaryState& AStored,
                                                                        const TClassicBinaryState& ARegenerated) {
  TMaterialXConverterPolicyGroupCollectionClass collection =
      TMaterialXConverterPolicyRegistry::GetPolicyGroupCollectionClassFor(AStored.MaterialClass(),
                                                                          AStored.MaterialSubIdentifier());
  std::vector<TClassicSlotDifference> differences;
  for (TMX_DataProviderDataType type : AStored.GetDataProviderTypes()) {
    for (TMX_DataProviderIndex index : AStored.GetDataProviderIndices(type)) {
      if (!ARegenerated.ContainsBinaryBlockValue(type, index)) continue;
      const TValue& stored = AStored.GetBinaryBlockValueAsTValue(type, index);
      const TValue& regenerated = ARegenerated.GetBinaryBlockValueAsTValue(type, index);
      if (SameSlotValue(stored, regenerated)) continue;
      // Asked only once the values really differ: the rule for this slot sees both states and may
      // accept the difference, which then goes unreported.
      if (collection->GetFeedbackRule(type, index)(AStored, ARegenerated)) continue;
      differences.push_back({type, index, stored, regenerated});
    }
  }
  return differences;
}

}  // namespace qvx
