// Reads the material block file of a project loaded from files (".MAT") into a
// list of classic material sets: soils, plates, geogrids, anchors, springs,
// beams, embedded piles and 2D embedded beams, with their names, colours,
// comments, metadata, identifiers and material indexes, numbered per class.
//
// Missing blocks skip their part without a message. A record or count that its
// block cannot hold ends that part with a problem naming the file, the block and
// the material (Problems()); what was read before stays. Codes outside their
// lists raise EMaterialFileReader, after the file, the undo snapshot and the
// revert lock have been released; the materials made so far stay in the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/SystemOfUnits.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TBinaryFile;
class TFloatBlock;
class TIntegerBlock;
class TQvxMaterial;
class TQvxMaterialClass;
class TQvxMaterialList;
class TUniqueIDRegister;

QVX_DECLARE_EXCEPTION(EMaterialFileReader, Exception);

namespace classicmat {

// frsDontReadGUIDs: GUIDS__ is not applied, unless the list is cleared first;
// frsIgnoreMaterialsWithAlreadyUsedUniqueIDs: a material whose identifier is
// already registered is removed and freed; the other two change nothing here.
#define QVX_MATERIAL_FILE_READER_SETTING(X) \
  X(frsDontReadGUIDs) X(frsIgnoreMaterialsWithAlreadyUsedUniqueIDs) X(frsDontSetNumberOfLoadCases) X(frsExpandLoadCases)
QVX_ENUM(TMaterialFileReaderSetting, std::uint8_t, QVX_MATERIAL_FILE_READER_SETTING)
#undef QVX_MATERIAL_FILE_READER_SETTING
using enum TMaterialFileReaderSetting;
using TMaterialFileReaderSettings = EnumSet<TMaterialFileReaderSetting>;

}  // namespace classicmat

class TMaterialFileReader {
public:
  // The storage units start as those of ASystemOfUnits (defaults without).
  TMaterialFileReader(std::string AMaterialFileName, const TSystemOfUnits* ASystemOfUnits);
  ~TMaterialFileReader();
  TMaterialFileReader(const TMaterialFileReader&) = delete;
  TMaterialFileReader& operator=(const TMaterialFileReader&) = delete;

  // Fills AMaterials (cleared first when asked); true in every case that does not raise.
  bool Read(TQvxMaterialList& AMaterials, bool AClearMaterials, classicmat::TMaterialFileReaderSettings ASettings);

  // The units the file stores its values in (after Read: those of UNITS__).
  const TSystemOfUnits& StorageSystemOfUnits() const { return *FStorageSystemOfUnits; }
  // Parts of the last Read that a too short block ended, one line each.
  const std::vector<std::string>& Problems() const { return FProblems; }
  const std::string& MaterialFileName() const { return FMaterialFileName; }

private:
  void readAll(bool AClearMaterials);
  // Runs one part; a too short block ends it with a problem.
  template <class Step>
  void step(Step&& AStep);
  void readUnits();
  void readSoils();
  void readFixedRecords(const TQvxMaterialClass& AClass, std::int32_t AWidth, const char* ANames, const char* AValues);
  void readAnchors();
  void readGroundAnchors();
  void readSprings();
  void readPlates3D();
  void readBeams3D();
  void readEmbeddedPiles();
  void readEmbeddedBeams2D();
  void readMatIndexes();
  void readNamesColoursComments();
  void readUniqueIDs();
  void readExtraValues();
  void numberMaterials();

  TUniqueIDRegister* idRegister() const;
  // The texts of a byte block; empty without it.
  std::vector<std::string> byteTexts(const char* AName);
  [[noreturn]] void fail(const std::string& AMessage, const char* ABlock, std::int32_t ARecord) const;

  std::string FMaterialFileName;
  std::unique_ptr<TSystemOfUnits> FStorageSystemOfUnits;
  std::unique_ptr<TBinaryFile> FMatFile;
  TQvxMaterialList* FMaterials = nullptr;
  classicmat::TMaterialFileReaderSettings FSettings;
  std::vector<std::string> FProblems;
  bool FPlates2DRead = false;
};

}  // namespace qvx
