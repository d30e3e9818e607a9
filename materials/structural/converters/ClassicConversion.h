// Classic material files (.MAT) into framework materials.
//
// TClassicBinaryStateReader reads a material block file into one binary state
// per material: the meta information (framework class from the classic set's
// class, sub-identifier from the soil-model code or the record's material
// type, name, colour, comment, identifier), each block's record of that
// material under its data type with indexes from 1, and the tables under the
// framework's property names. Values with a unit are converted from the
// file's units (UNITS__) into the SI units the framework stores, the tables'
// cells by the quantities of their columns (a cable's bond angle as stored, in
// degrees). Cables and discontinuities, which the classic
// files do not hold, are read from this system's own blocks (CABLNAM, CABLIPR,
// CABLRPR; DISCNAM, DISCIPR, DISCRPR: the count and the widths of the integer
// and the real records, then the records, a cable's strength table after its
// real record); no converter collection takes them, so converting one raises.
//
// TMaterialXClassicConverter turns such states into framework materials
// through the converter policy collections registered for their class and
// sub-identifier.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "runtime/QvxPtr.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;
class TQvxObjectManager;
class TSystemOfUnits;

QVX_DECLARE_EXCEPTION(EClassicConversion, Exception);

using TClassicBinaryState = TMaterialXConverterMaterialBinaryState;
using TClassicBinaryStates = std::vector<std::unique_ptr<TClassicBinaryState>>;

// Where the classic blocks of one data type come from (the listing of the reader's table).
struct TClassicBlockDataType {
  const char* Block;
  TMX_DataProviderDataType DataType;
};
// Every block the reader takes records from, with its data type, in the order read.
const std::vector<TClassicBlockDataType>& ClassicBlockDataTypes();

class TClassicBinaryStateReader {
public:
  explicit TClassicBinaryStateReader(std::string AFileName);
  ~TClassicBinaryStateReader();
  TClassicBinaryStateReader(const TClassicBinaryStateReader&) = delete;
  TClassicBinaryStateReader& operator=(const TClassicBinaryStateReader&) = delete;

  // The file's materials, soils first, then the structural sets in the classic
  // reader's order. Sets without a framework class (springs, ground anchors)
  // are passed over. A file that is not a block file, or whose UNITS__ names a
  // unit the system does not know, raises EClassicConversion naming it (and the
  // block); a record its block cannot hold, or a code outside its list, ends
  // that part with a problem naming file, block and material (Problems()), the
  // materials before it kept.
  TClassicBinaryStates Read();
  const std::vector<std::string>& Problems() const { return FProblems; }
  const std::string& FileName() const { return FFileName; }

private:
  struct TImpl;
  std::string FFileName;
  std::vector<std::string> FProblems;
};

// A framework material made from a binary state, or the message of the rule
// that failed for it.
struct TClassicConversionResult {
  QvxPtr<TQvxMaterialX> Material;
  std::string Error;
};

// A stored slot that the regenerated state gives otherwise.
struct TClassicSlotDifference {
  TMX_DataProviderDataType DataType;
  TMX_DataProviderIndex Index;
  TValue Stored;
  TValue Regenerated;
  // "<data type> <index>: stored <value>, regenerated <value>".
  std::string Describe() const;
};

class TMaterialXClassicConverter {
public:
  // Materials are made under AObjectManager (none: free-standing).
  explicit TMaterialXClassicConverter(TQvxObjectManager* AObjectManager = nullptr);

  // One framework material from the state: the collection registered for its
  // class and sub-identifier, its rules in order on one persistent state, a new
  // material of the class with the root of the sub-identifier, the persistent
  // values applied by name in one update bracket, each value's range checked
  // unless the collection's rule waives it, then name, colour, comment and
  // identifier. "The material framework is not registered" with the legacy
  // materials on; the registry's, the rules' and the properties' exceptions
  // pass on.
  QvxPtr<TQvxMaterialX> Convert(const TClassicBinaryState& AState) const;

  // Every material of the file, in the reader's order: a material whose
  // conversion fails raises EClassicConversion naming file, material and the
  // rule's message; AConverted then holds the ones before it. The reader's
  // problems go to AProblems.
  void ConvertFile(const std::string& AFileName, std::vector<QvxPtr<TQvxMaterialX>>& AConverted,
                   std::vector<std::string>* AProblems = nullptr) const;

  // The binary state the material gives back: every slot of its data-provider
  // collection evaluated (the integer records of the embedded beams, 3D plates
  // and 3D beams taken from the providers' index k + 2 to the record's k), with
  // its class, sub-identifier,
  // name, colour and identifier, and the material's tables under their names. The registry's and the
  // providers' exceptions pass on.
  static std::unique_ptr<TClassicBinaryState> Regenerate(TQvxMaterialX* AMaterial);
  // Every slot both states hold that differs by more than 1e-10 relative (texts:
  // any difference) and that the stored state's converter collection does not
  // accept through its feedback rule.
  static std::vector<TClassicSlotDifference> Compare(const TClassicBinaryState& AStored,
                                                     const TClassicBinaryState& ARegenerated);

private:
  TQvxObjectManager* FObjectManager;
};

}  // namespace qvx
