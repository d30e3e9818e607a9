// Block files: the container format of the suite's legacy files (input, mesh,
// material, per-step calculation and result files).
//
// A block file is an 80-byte header followed by named, typed blocks of values, in
// a binary form (whose body may be one zlib stream) or a readable text form:
//
//   offset 0   80 bytes header text, filled with 0x1A; "ZIP" at 76..78 when compressed
//   offset 80  blocks: "$$" NAME(7) TYPE(1) "##" size(i32) contents(size) ...
//              then the end block "$$ENDOFFI" "I" "##" 0
//
// TBinaryFile reads a file held in memory (editable), or lazily from the open
// file (read-only; values read once, or on every access with in-place stores of
// single values). A named read/write lock keeps readers and writers of one file
// apart across processes. TBlocksContainer is the ordered, name-indexed list of
// blocks of the top level and of container blocks.
//
//   TBinaryFile file("model.msh", cmCacheOnDemand, imIndexOnDemand);
//   auto* coords = dynamic_cast<TFloatBlock*>(file.GetByName("COORDS_", btFloat));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/LargeBlockAllocator.h"
#include "core/MultiReadLocks.h"
#include "core/VersionInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"

namespace qvx {

class TQvxTextFile;

#define QVX_BLOCK_TYPE(X) X(btByte) X(btInteger) X(btFloat) X(btText) X(btContainer)
QVX_ENUM(TBlockType, std::uint8_t, QVX_BLOCK_TYPE)
#undef QVX_BLOCK_TYPE
using enum TBlockType;

#define QVX_STORAGE_MODE(X) X(smBinary) X(smText)
QVX_ENUM(TStorageMode, std::uint8_t, QVX_STORAGE_MODE)
#undef QVX_STORAGE_MODE
using enum TStorageMode;

#define QVX_CACHE_MODE(X) X(cmInMemory) X(cmCacheOnDemand) X(cmNoCache) X(cmIndexOnDemand) X(cmFullIndex)
QVX_ENUM(TCacheMode, std::uint8_t, QVX_CACHE_MODE)
#undef QVX_CACHE_MODE
using enum TCacheMode;

#define QVX_INDEX_MODE(X) X(imIndexOnDemand) X(imFullIndex)
QVX_ENUM(TIndexMode, std::uint8_t, QVX_INDEX_MODE)
#undef QVX_INDEX_MODE
using enum TIndexMode;

QVX_DECLARE_EXCEPTION(EReadApplicationBlock, Exception);
// A container block nested deeper than kMaxBlockNesting.
QVX_DECLARE_EXCEPTION(EBlockNestingTooDeep, EReadError);

inline constexpr std::int32_t kBlockFileHeaderSize = 80;
inline constexpr std::int32_t kBlockHeaderSize = 16;
inline constexpr std::int32_t kBlockNameLength = 7;
inline constexpr char kBlockFileHeaderFiller = '\x1A';
inline constexpr std::string_view kBlockFileTextMarker = "*** QUELTO BINARY FILE - HUMANE REPRESENTATION ***";
inline constexpr std::string_view kEndBlockName = "ENDOFFI";
inline constexpr std::string_view kApplicationBlockName = "_APPINF";
inline constexpr std::int32_t kApplicationBlockLinesPerSave = 5;
// Retries and pause of the file lock.
inline constexpr std::int32_t kBlockFileLockRetries = 10;
inline constexpr std::int32_t kBlockFileLockSleepMs = 200;
// An inflated body is refused beyond this size (positions are signed 32-bit).
inline constexpr std::int64_t kMaxInflatedBodySize = 0x7FFFFFFF;
// Container blocks nest at most this deep. The suite's files nest one level (the
// step containers of calculation files); reading, walking, saving and freeing a
// file take a few stack frames per level, so a crafted file of thousands of
// levels would exhaust the stack. Deeper files are refused on reading, deeper
// containers on adding.
inline constexpr std::int32_t kMaxBlockNesting = 64;

// Where the reader of the text form turns with a value or a block it cannot take.
// The reader never shows anything itself: the program's window asks the user;
// without one, the default skips the value and logs the problem.
struct TBlockTextProblemHandler {
  // "Found invalid value ..." (the full message): true skips the value and reads
  // on, false ends the reading of this block's values.
  std::function<bool(const std::string& AMessage)> OnInvalidValue;
  // A problem of a block that the reader passes over (the full message).
  std::function<void(const std::string& AMessage)> OnError;
};
// Skips and logs (level info).
const TBlockTextProblemHandler& DefaultBlockTextProblemHandler();

// Lines of a text-form file, read one by one.
class TBlockTextReader {
public:
  TBlockTextReader(std::vector<std::string> ALines, const TBlockTextProblemHandler& AHandler)
      : FLines(std::move(ALines)), FHandler(AHandler) {}
  bool EndOf() const { return FPos >= FLines.size(); }
  std::string ReadLine() { return EndOf() ? std::string() : FLines[FPos++]; }
  std::size_t LinesLeft() const { return FLines.size() - FPos; }
  const TBlockTextProblemHandler& Handler() const { return FHandler; }

private:
  std::vector<std::string> FLines;
  std::size_t FPos = 0;
  const TBlockTextProblemHandler& FHandler;
};

class TVirtualBlock;
class TDataBlock;
class TNumericalBlock;
class TByteBlock;
class TIntegerBlock;
class TFloatBlock;
class TSingleBlock;
class TDoubleBlock;
class TTextBlock;
class TContainerBlock;
class TBlocksContainer;

using TBlockNameChangeEvent = std::function<void(TVirtualBlock& ASender)>;

// The stored pair of a requested cache and index mode: cmIndexOnDemand and
// cmFullIndex become cmNoCache with that index; cmInMemory always indexes fully.
void NormalizeCacheMode(TCacheMode& ACacheMode, TIndexMode& AIndexMode);
// The class for a type character (any case); Exception "Unknown block type: %s" otherwise.
std::unique_ptr<TVirtualBlock> CreateBlockOfClass(char ATypeChar, const std::string& AName);

class TVirtualBlock : public TObject {
public:
  explicit TVirtualBlock(std::string AName);
  std::string ClassName() const override { return "TVirtualBlock"; }

  // Attaches the block to the `AContainedBytes` bytes at the stream's position and
  // leaves the stream after them; in memory the contents are read at once.
  void LoadFromBinary(TStream& AStream, TCacheMode ACacheMode, TIndexMode AIndexMode, std::int32_t AContainedBytes);
  void SaveToBinary(TStream& AStream);
  void LoadFromText(TBlockTextReader& AReader);
  void SaveToText(TQvxTextFile& AFile, bool AIncludeLineNumbers);

  virtual void LoadContentsFromBinary(TStream& AStream) = 0;
  virtual void SaveContentsToBinary(TStream& AStream) = 0;
  virtual void LoadContentsFromText(TBlockTextReader& AReader, std::int32_t ACount) = 0;
  virtual void SaveContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) = 0;
  virtual std::int32_t GetCount() = 0;
  virtual std::int32_t GetSizeOfContentsInBytes() = 0;
  virtual char GetBlockTypeSuffix() const = 0;
  virtual TBlockType GetBlockType() const = 0;
  virtual bool Equals(TVirtualBlock& AOther) { return this == &AOther; }

  const std::string& Name() const { return FName; }
  // Upper-cased; a changed name notifies the container that made the block.
  void SetName(const std::string& AValue);
  std::string FullName() const;
  std::int32_t Count() { return GetCount(); }
  TCacheMode CacheMode() const { return FCacheMode; }
  TIndexMode IndexMode() const { return FIndexMode; }
  bool ReadOnly() const { return FCacheMode != cmInMemory; }
  bool Cached() const { return FCached; }
  bool BlockIsInMemory() const { return FCached || FCacheMode == cmInMemory; }
  void SetOnChangeName(TBlockNameChangeEvent AEvent) { FOnChangeName = std::move(AEvent); }

protected:
  // Exception "Block "%s" can not be written to!" unless held in memory.
  void CheckWritable() const;
  // Hands a problem of the text form to the reader's handler.
  void ReportTextProblem(TBlockTextReader& AReader, const std::string& AStep, const std::string& AMessage) const;

  std::string FName;
  TBlockNameChangeEvent FOnChangeName;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  bool FCached = false;
  TStream* FReadStream = nullptr;
  std::int64_t FStreamStartPos = 0;
  std::int32_t FSizeOfContentsRead = 0;
};

// A block of values: numbers or strings.
class TDataBlock : public TVirtualBlock {
public:
  using TVirtualBlock::TVirtualBlock;
  std::string ClassName() const override { return "TDataBlock"; }

  void LoadContentsFromText(TBlockTextReader& AReader, std::int32_t ACount) override;
  void SaveContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) override;

  virtual void SetStringValue(std::int32_t APos, const std::string& AValue) = 0;
  virtual void ResizeStorage(std::int32_t ACount) = 0;
  virtual std::int32_t GetCapacity() = 0;
  virtual std::string GetStringValue(std::int32_t APos) = 0;
  // The value text that reads back to the same value (floats at full precision).
  virtual std::string GetAccurateStringValue(std::int32_t APos) { return GetStringValue(APos); }
  virtual bool IsValid(const std::string& AStr) const = 0;
  void Add(const std::string& AString) { Insert(GetCount(), AString); }
  virtual void AddFromBlock(TDataBlock& ABlock, std::int32_t APos, std::int32_t ACount) = 0;
  void AddZero() { InsertZero(GetCount()); }
  virtual void Insert(std::int32_t AIndex, const std::string& AString) = 0;
  virtual void InsertZero(std::int32_t AIndex) = 0;
  virtual void Delete(std::int32_t AIndex) = 0;

  void Clear() { SetCapacity(0); }
  void SetCapacity(std::int32_t AValue);
  void DuplicateBlockData(TDataBlock& ABlock);

protected:
  // Whether values of the text form are written with line numbers whatever is asked.
  virtual bool AlwaysNumberLines() const { return false; }
};

// Numbers held as one raw little-endian byte array.
class TNumericalBlock : public TDataBlock {
public:
  TNumericalBlock(std::string AName, std::int32_t AItemSize) : TDataBlock(std::move(AName)), FItemSize(AItemSize) {}
  std::string ClassName() const override { return "TNumericalBlock"; }

  void LoadContentsFromBinary(TStream& AStream) override;
  void SaveContentsToBinary(TStream& AStream) override;
  std::int32_t GetCount() override { return FBytesUsed / FItemSize; }
  std::int32_t GetSizeOfContentsInBytes() override;
  std::int32_t GetCapacity() override { return static_cast<std::int32_t>(FBytesArray.size()) / FItemSize; }
  void ResizeStorage(std::int32_t ACount) override;
  void SetStringValue(std::int32_t APos, const std::string& AValue) override;
  void AddFromBlock(TDataBlock& ABlock, std::int32_t APos, std::int32_t ACount) override;
  void Insert(std::int32_t AIndex, const std::string& AString) override;
  void InsertZero(std::int32_t AIndex) override;
  void Delete(std::int32_t AIndex) override;
  bool Equals(TVirtualBlock& AOther) override;

  virtual void ParseAndSetValue(std::int32_t APos, const std::string& AString) = 0;

  // `AValues` values from value `AStartFrom` into `ATarget`; ERangeError for
  // values outside the block.
  void CopyValuesToBuffer(void* ATarget, std::int32_t AStartFrom, std::int32_t AValues);
  // The same, but a block that is not in memory is read from the file without
  // being kept there: large blocks are read part by part, each part once.
  void ReadValuesToBuffer(void* ATarget, std::int32_t AStartFrom, std::int32_t AValues);
  // `AValues` values to value `APos` (-1: after the last), extending the block
  // with zeros as needed. A single value of a block read with cmNoCache is
  // written into the file in place (only within the block's values).
  void CopyValuesFromBuffer(const void* ASource, std::int32_t AValues, std::int32_t APos);
  void InsertValueFromBuffer(const void* ASource, std::int32_t APos);
  void ZeroOut();
  bool SupportsDirectWrites() const { return FCacheMode == cmNoCache; }
  std::int32_t ItemSize() const { return FItemSize; }
  // Whether the block hands out no floating-point value that no writer of results makes (StoredNumbers.h): a read
  // that meets one raises EReadError naming the block and the value. Set on the float blocks of the files of
  // calculated results (TBinaryFile::RefuseValuesNoWriterMakes).
  bool RefusesValuesNoWriterMakes() const { return FRefusesValuesNoWriterMakes; }
  void SetRefusesValuesNoWriterMakes(bool AValue) { FRefusesValuesNoWriterMakes = AValue; }

protected:
  // Raises EReadError for the first of the ACount values read from value AStartFrom on that no writer makes, when
  // the block refuses them and has not judged its values whole yet; CheckValuesInMemory judges those in memory
  // whole, once.
  void CheckValuesHandedOut(const void* AValues, std::int32_t AStartFrom, std::int32_t ACount);
  void CheckValuesInMemory();
  void CacheValues();
  // The values as an array of T (the item size's type), copied once from the
  // bytes in memory, without zeros written first.
  template <class T>
  std::vector<T> ValuesAs();
  // The values of type T in memory without a copy, else copied into AStorage by AToArray.
  template <class T, class TToArray>
  std::span<const T> ValuesInPlace(std::vector<T>& AStorage, TToArray AToArray);
  void OpenGap(std::int32_t AIndex);
  void Grow();
  void WriteValueInPlace(const void* ASource, std::int32_t APos);

  // The values' bytes (the block's capacity): grown without zeros where the
  // bytes are written next (a read from the file), with them where asked.
  std::int32_t FItemSize;
  TUnfilledLargeVector<std::uint8_t> FBytesArray;
  std::int32_t FBytesUsed = 0;
  bool FRefusesValuesNoWriterMakes = false;
  // The values as read from the file were judged whole (those before FValuesCheckedUpTo so far): reads need not
  // judge them again.
  bool FValuesChecked = false;
  std::int32_t FValuesCheckedUpTo = 0;
};

class TByteBlock : public TNumericalBlock {
public:
  explicit TByteBlock(std::string AName) : TNumericalBlock(std::move(AName), 1) {}
  std::string ClassName() const override { return "TByteBlock"; }
  char GetBlockTypeSuffix() const override { return 'B'; }
  TBlockType GetBlockType() const override { return btByte; }
  std::string GetStringValue(std::int32_t APos) override;
  bool IsValid(const std::string& AStr) const override;
  void ParseAndSetValue(std::int32_t APos, const std::string& AString) override;
  using TDataBlock::Add;
  using TDataBlock::Insert;

  std::uint8_t GetValue(std::int32_t APos);
  void SetValue(std::int32_t APos, std::uint8_t AValue) { CopyValuesFromBuffer(&AValue, 1, APos); }
  void Add(std::uint8_t AValue) { InsertValueFromBuffer(&AValue, GetCount()); }
  // A string as its length byte and its UTF-7 form cut to at most 255 bytes.
  void AddStringToValues(const std::string& AString);
  // String `AIndexOfString` of the length-prefixed strings; EReadError when the
  // values end inside the strings.
  std::string GetStringFromValues(std::int32_t AIndexOfString);
};

class TIntegerBlock : public TNumericalBlock {
public:
  explicit TIntegerBlock(std::string AName) : TNumericalBlock(std::move(AName), 4) {}
  std::string ClassName() const override { return "TIntegerBlock"; }
  char GetBlockTypeSuffix() const override { return 'I'; }
  TBlockType GetBlockType() const override { return btInteger; }
  std::string GetStringValue(std::int32_t APos) override;
  bool IsValid(const std::string& AStr) const override;
  void ParseAndSetValue(std::int32_t APos, const std::string& AString) override;
  using TDataBlock::Add;
  using TDataBlock::Insert;

  std::int32_t GetValue(std::int32_t APos);
  void SetValue(std::int32_t APos, std::int32_t AValue) { CopyValuesFromBuffer(&AValue, 1, APos); }
  void Add(std::int32_t AValue) { InsertValueFromBuffer(&AValue, GetCount()); }
  void Add(const std::vector<std::int32_t>& AValues);
  void Insert(std::int32_t APos, std::int32_t AValue) { InsertValueFromBuffer(&AValue, APos); }
  std::vector<std::int32_t> ToArray();
  // The values where the block holds them in memory, without a copy (valid
  // while the block's values are), else copied into AStorage.
  std::span<const std::int32_t> Values(std::vector<std::int32_t>& AStorage);
};

class TFloatBlock : public TNumericalBlock {
public:
  using TNumericalBlock::TNumericalBlock;
  std::string ClassName() const override { return "TFloatBlock"; }
  TBlockType GetBlockType() const override { return btFloat; }
  std::string GetStringValue(std::int32_t APos) override;
  std::string GetAccurateStringValue(std::int32_t APos) override;
  bool IsValid(const std::string& AStr) const override;
  void ParseAndSetValue(std::int32_t APos, const std::string& AString) override;
  using TDataBlock::Add;
  using TDataBlock::Insert;

  virtual double GetDoubleValue(std::int32_t APos);
  virtual void SetDoubleValue(std::int32_t APos, double AValue) { CopyValuesFromBuffer(&AValue, 1, APos); }
  virtual void Add(double AValue) { InsertValueFromBuffer(&AValue, GetCount()); }
  virtual void Insert(std::int32_t APos, double AValue) { InsertValueFromBuffer(&AValue, APos); }
  std::vector<double> ToArray();
  // As TIntegerBlock::Values (a copy for values of single precision).
  std::span<const double> Values(std::vector<double>& AStorage);
  // Reads every value once, as a read of them would (a block not in memory part by part, without keeping it),
  // so that a block that refuses values no writer makes raises for the first it holds.
  void CheckValues();
};

class TSingleBlock : public TFloatBlock {
public:
  explicit TSingleBlock(std::string AName) : TFloatBlock(std::move(AName), 4) {}
  std::string ClassName() const override { return "TSingleBlock"; }
  char GetBlockTypeSuffix() const override { return 'S'; }
  double GetDoubleValue(std::int32_t APos) override { return GetSingleValue(APos); }
  void SetDoubleValue(std::int32_t APos, double AValue) override { SetSingleValue(APos, static_cast<float>(AValue)); }
  void Add(double AValue) override { AddSingle(static_cast<float>(AValue)); }
  void Insert(std::int32_t APos, double AValue) override { InsertSingle(APos, static_cast<float>(AValue)); }
  using TDataBlock::Add;
  using TDataBlock::Insert;

  float GetSingleValue(std::int32_t APos);
  void SetSingleValue(std::int32_t APos, float AValue) { CopyValuesFromBuffer(&AValue, 1, APos); }
  void AddSingle(float AValue) { InsertValueFromBuffer(&AValue, GetCount()); }
  void InsertSingle(std::int32_t APos, float AValue) { InsertValueFromBuffer(&AValue, APos); }
};

class TDoubleBlock : public TFloatBlock {
public:
  explicit TDoubleBlock(std::string AName) : TFloatBlock(std::move(AName), 8) {}
  std::string ClassName() const override { return "TDoubleBlock"; }
  char GetBlockTypeSuffix() const override { return 'R'; }
};

// Where one string of a text block lies in the stream.
struct TStringPosition {
  std::int64_t Start = 0;
  std::int32_t Length = 0;
};

// Strings, held in their stored UTF-7 form.
class TTextBlock : public TDataBlock {
public:
  using TDataBlock::TDataBlock;
  std::string ClassName() const override { return "TTextBlock"; }
  char GetBlockTypeSuffix() const override { return 'T'; }
  TBlockType GetBlockType() const override { return btText; }

  void LoadContentsFromBinary(TStream& AStream) override;
  void SaveContentsToBinary(TStream& AStream) override;
  std::int32_t GetCount() override;
  std::int32_t GetSizeOfContentsInBytes() override;
  std::int32_t GetCapacity() override { return GetCount(); }
  void ResizeStorage(std::int32_t ACount) override;
  void SetStringValue(std::int32_t APos, const std::string& AValue) override;
  std::string GetStringValue(std::int32_t APos) override;
  bool IsValid(const std::string&) const override { return true; }
  void AddFromBlock(TDataBlock& ABlock, std::int32_t APos, std::int32_t ACount) override;
  void Insert(std::int32_t AIndex, const std::string& AString) override;
  void InsertZero(std::int32_t AIndex) override { Insert(AIndex, std::string()); }
  void Delete(std::int32_t AIndex) override;
  bool Equals(TVirtualBlock& AOther) override;

  // The stored (UTF-7) bytes of string `APos`.
  std::string GetStoredString(std::int32_t APos);

protected:
  // A value beginning with "#" or holding "n:" must keep its data on a round trip.
  bool AlwaysNumberLines() const override { return true; }

private:
  void CacheStrings();
  void CheckPosition(std::int32_t APos);

  std::vector<std::string> FStrings;
  std::vector<TStringPosition> FStringPositions;
};

class TBlocksContainer : public TObject {
public:
  TBlocksContainer() = default;
  ~TBlocksContainer() override;
  std::string ClassName() const override { return "TBlocksContainer"; }

  TVirtualBlock* Get(std::int32_t ABlockNr);
  TVirtualBlock* GetByName(const std::string& ABlockName, TBlockType ABlockType);
  std::int32_t IndexOf(const std::string& ABlockName, TBlockType ABlockType);
  // All blocks (indexes the rest first).
  std::int32_t Count();
  // Blocks indexed so far.
  std::int32_t IndexedCount() const { return static_cast<std::int32_t>(FBlocksList.size()); }

  TVirtualBlock* AddBlock(const std::string& ABlockName, TBlockType ABlockType);
  TByteBlock* AddByteBlock(const std::string& AName);
  TIntegerBlock* AddIntegerBlock(const std::string& AName);
  TDoubleBlock* AddFloatBlock(const std::string& AName);
  TTextBlock* AddTextBlock(const std::string& AName);
  TContainerBlock* AddContainerBlock(const std::string& AName);
  TSingleBlock* AddSingleBlock(const std::string& AName);
  void Move(std::int32_t AOldPos, std::int32_t ANewPos);
  void Delete(std::int32_t ABlockNr);
  void Delete(const std::string& ABlockName, TBlockType ABlockType);
  void BeginBlocksUpdate() { ++FLockLevel; }
  void EndBlocksUpdate();

  void ReadContentsFromBinary(TStream& AStream, TCacheMode ACacheMode, TIndexMode AIndexMode,
                              std::int32_t AContainedBytes);
  void WriteContentsToBinary(TStream& AStream, bool AShouldCompress);
  // Reads blocks until the text ends, or `ABlocksCount` of them (-1: no limit).
  void ReadContentsFromText(TBlockTextReader& AReader, std::int32_t ABlocksCount);
  void WriteContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers);
  bool IsFullyIndexed() const { return FStreamIndexingPos >= FStreamEndPos; }
  // Whether indexing met the end block (the writer ends every file's top level with it).
  bool EndBlockRead() const { return FEndBlockRead; }
  TCacheMode CacheMode() const { return FCacheMode; }
  // How many container blocks hold this container (0 for a file's top level).
  std::int32_t NestingLevel() const { return FNestingLevel; }
  // Drops every block and forgets the stream.
  void Reset();
  // Its float blocks, and those of its containers, indexed now or later, refuse values no writer makes.
  void RefuseValuesNoWriterMakes();

private:
  template <class T>
  T* AddBlockOfClass(const std::string& AName);
  void CheckWritable() const;
  void RebuildNamedIndex();
  std::int32_t FindIndexedBlock(const std::string& AUpperName, TBlockType ABlockType) const;
  void IndexNextBlocks(std::int32_t AWanted);
  void EnsureIndexedCount(std::int32_t AWanted);
  void IndexUntilFound(const std::string& AUpperName, TBlockType ABlockType);
  bool CanCopyStoredContents() const;
  // Gives a container block about to join this container the level of its own
  // container; EBlockNestingTooDeep when that level would pass kMaxBlockNesting.
  void AdoptNesting(TVirtualBlock& ABlock) const;
  // Gives a block joining this container the container's rule on values no writer makes.
  void AdoptValueRule(TVirtualBlock& ABlock) const;

  std::vector<std::unique_ptr<TVirtualBlock>> FBlocksList;
  std::unordered_map<std::string, std::int32_t> FBlocksListByName;
  TStream* FReadStream = nullptr;
  std::int64_t FStreamStartPos = -1;
  std::int64_t FStreamIndexingPos = -1;
  std::int64_t FStreamEndPos = -1;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  std::int32_t FLockLevel = 0;
  std::int32_t FNestingLevel = 0;
  bool FRebuildOfNamedIndexRequired = false;
  bool FEndBlockRead = false;
  bool FRefusesValuesNoWriterMakes = false;

  friend TSingleBlock* ReplaceBySingleBlock(TBlocksContainer& AContainer, TVirtualBlock& ABlock,
                                            std::unique_ptr<TVirtualBlock>& AReplaced);
};

class TContainerBlock : public TVirtualBlock {
public:
  explicit TContainerBlock(std::string AName);
  std::string ClassName() const override { return "TContainerBlock"; }
  char GetBlockTypeSuffix() const override { return 'H'; }
  TBlockType GetBlockType() const override { return btContainer; }

  void LoadContentsFromBinary(TStream& AStream) override;
  void SaveContentsToBinary(TStream& AStream) override;
  void LoadContentsFromText(TBlockTextReader& AReader, std::int32_t ACount) override;
  void SaveContentsToText(TQvxTextFile& AFile, bool AIncludeLineNumbers) override;
  std::int32_t GetCount() override { return FBlocksContainer->Count(); }
  std::int32_t GetSizeOfContentsInBytes() override;
  bool Equals(TVirtualBlock& AOther) override;

  TBlocksContainer& Blocks() { return *FBlocksContainer; }

private:
  std::unique_ptr<TBlocksContainer> FBlocksContainer;
};

// Puts an empty single-precision block of the same name in the place of `ABlock`
// (the block itself, wherever it stands) and hands the old block back to the caller through
// `AReplaced`; nothing (and no change) when the block is not in the container.
TSingleBlock* ReplaceBySingleBlock(TBlocksContainer& AContainer, TVirtualBlock& ABlock,
                                   std::unique_ptr<TVirtualBlock>& AReplaced);

struct TApplicationBlockRec {
  std::string WrittenBy;
  TVersionInfo VersionInfo{0, 0, 0, 0};
  std::string AppLocation;
  std::string CurrentDir;
};

class TBinaryFile : public TObject {
public:
  // An empty file held in memory, without a name.
  TBinaryFile();
  // Opens the file; failures raise and no object results. Text-form problems go
  // to `AHandler` (default: skip and log); it must outlive the open.
  TBinaryFile(const std::string& AFileName, TCacheMode ACacheMode, TIndexMode AIndexMode,
              const TBlockTextProblemHandler& AHandler = DefaultBlockTextProblemHandler());
  TBinaryFile(const std::string& AFileName, bool AInMemory);
  ~TBinaryFile() override;
  TBinaryFile(const TBinaryFile&) = delete;
  TBinaryFile& operator=(const TBinaryFile&) = delete;
  std::string ClassName() const override { return "TBinaryFile"; }

  TVirtualBlock* GetByName(const std::string& ABlockName, TBlockType ABlockType) {
    return FBlocksContainer.GetByName(ABlockName, ABlockType);
  }
  std::int32_t IndexOf(const std::string& ABlockName, TBlockType ABlockType) {
    return FBlocksContainer.IndexOf(ABlockName, ABlockType);
  }
  TVirtualBlock* Get(std::int32_t ABlockNr) { return FBlocksContainer.Get(ABlockNr); }
  std::int32_t Count() { return FBlocksContainer.Count(); }
  TBlocksContainer& Blocks() { return FBlocksContainer; }

  TVirtualBlock* AddBlock(const std::string& AName, TBlockType AType) {
    return FBlocksContainer.AddBlock(AName, AType);
  }
  TByteBlock* AddByteBlock(const std::string& AName) { return FBlocksContainer.AddByteBlock(AName); }
  TIntegerBlock* AddIntegerBlock(const std::string& AName) { return FBlocksContainer.AddIntegerBlock(AName); }
  TDoubleBlock* AddFloatBlock(const std::string& AName) { return FBlocksContainer.AddFloatBlock(AName); }
  TTextBlock* AddTextBlock(const std::string& AName) { return FBlocksContainer.AddTextBlock(AName); }
  TContainerBlock* AddContainerBlock(const std::string& AName) { return FBlocksContainer.AddContainerBlock(AName); }
  void Move(std::int32_t AOldPos, std::int32_t ANewPos) { FBlocksContainer.Move(AOldPos, ANewPos); }
  void Delete(std::int32_t ABlockNr) { FBlocksContainer.Delete(ABlockNr); }
  void Delete(const std::string& AName, TBlockType AType) { FBlocksContainer.Delete(AName, AType); }
  void BeginUpdate() { FBlocksContainer.BeginBlocksUpdate(); }
  void EndUpdate() { FBlocksContainer.EndBlocksUpdate(); }
  TDataBlock* GetOrCreateDataBlock(const std::string& ABlockName, TBlockType ABlockType, bool AClearIfNotEmpty);

  std::int32_t GetIntValue(const std::string& AName, std::int32_t I);
  void SetIntValue(const std::string& AName, std::int32_t I, std::int32_t AValue);
  double GetFloatValue(const std::string& AName, std::int32_t I);
  void SetFloatValue(const std::string& AName, std::int32_t I, double AValue);

  const std::string& Header() const { return FHeader; }
  // 80 bytes of 0x1A with at most the first 79 bytes of `AValue` at the start.
  void SetHeader(std::string_view AValue);
  TStorageMode StorageMode() const { return FStorageMode; }
  // A file of the binary form, indexed whole, whose blocks stop without the end
  // block: cut off after its last whole block. The reader takes such a file as
  // it stands; a reader that needs the whole file says so with CutOffProblem.
  bool EndsWithoutEndBlock() {
    return FStorageMode == smBinary && FBlocksContainer.IsFullyIndexed() && !FBlocksContainer.EndBlockRead();
  }
  // "File "X" is damaged: the file ends early, after its last whole block
  // (N bytes), without the end block" for such a file; empty otherwise.
  std::string CutOffProblem();
  // From now on no float block of the file hands out a value that no writer of results makes (an infinity, a NaN
  // with a payload; StoredNumbers.h): a read that meets one raises EReadError naming the block and the value. For
  // the files of calculated results, whose every float a calculation wrote.
  void RefuseValuesNoWriterMakes() { FBlocksContainer.RefuseValuesNoWriterMakes(); }
  // Reads every float block of the file (and of its containers) once, as CheckValues does each.
  void CheckFloatValues();
  const std::string& FileName() const { return FFileName; }
  TCacheMode CacheMode() const { return FCacheMode; }
  TIndexMode IndexMode() const { return FIndexMode; }
  bool ReadOnly() const { return FCacheMode != cmInMemory; }

  void Save();
  void SaveAsBinary(const std::string& AFileName, bool AShouldCompress);
  // Values are written with line numbers when asked; strings of text blocks always.
  void SaveAsText(const std::string& AFileName, bool AIncludeLineNumbers);
  // The header and the blocks in the binary form.
  void WriteToStream(TStream& AStream, bool AShouldCompress);

  TApplicationBlockRec ReadApplicationBlock();
  bool TryReadApplicationBlock(TApplicationBlockRec& AApplicationBlock);
  // Every top-level double block becomes a single block of the same name and place.
  void ConvertDoubleToSinglePrecision();

  // The lock name of a file: its canonical path with every "/" and "\" as "_".
  static std::string LockNameOfFile(const std::string& AFileName);

private:
  void OpenFile(const std::string& AFileName);
  bool LoadFromBinaryFile(const std::string& AFileName);
  bool LoadFromTextFile(const std::string& AFileName);
  // Makes the lock of that name (from LockNameOfFile) this file's lock; called
  // before LoadFromBinaryFile and LoadFromTextFile.
  void PrepareFileLock(const std::string& ALockName);
  bool AcquireFileLock();
  void ReleaseFileLock();
  void CloseStreams();
  void WriteApplicationBlock();
  // Runs `AWrite` on a new file under the write lock of `AFileName`.
  void SaveUnderLock(const std::string& AFileName, const std::function<void(const std::string&)>& AWrite);

  std::unique_ptr<TGlobalMultiReadExclusiveWriteLock> FMutexProvider;
  std::string FHeader;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  std::unique_ptr<TStream> FReadStream;
  std::unique_ptr<TStream> FDecompressedStream;
  TStorageMode FStorageMode = smBinary;
  TBlocksContainer FBlocksContainer;
  std::string FFileName;
  std::string FBinaryFailure;      // why the last binary attempt failed, for the error of a failed open
  bool FBinaryHeaderRead = false;  // the last binary attempt read a header of the binary form
  const TBlockTextProblemHandler* FHandler = &DefaultBlockTextProblemHandler();
};

}  // namespace qvx
