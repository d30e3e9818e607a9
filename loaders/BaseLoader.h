// The common ground of the legacy loaders: a loader reads one block file into
// the data model and collects its problems as messages instead of raising.
//
// Every DoLoad works in reading steps; a step returns at once when an earlier
// one found a problem. Blocks are labelled for the messages as the file kind,
// a full stop, the block name and the type letter ("INP.COUNTERI",
// "INP.GENERALR"). A missing required block is "Unable to find %s", a block
// with the wrong number of values "Wrong size of %s"; missing optional blocks
// are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loaders/BlockFile.h"

namespace qvx {

class TDataModel;
class TProjectDBFacade_Abstract;
struct TPhaseLoaderData;

class TBaseLoader_Virtual {
public:
  // The model is not owned.
  explicit TBaseLoader_Virtual(TDataModel* ADataModel) : FDataModel(ADataModel) {}
  virtual ~TBaseLoader_Virtual() = default;
  TBaseLoader_Virtual(const TBaseLoader_Virtual&) = delete;
  TBaseLoader_Virtual& operator=(const TBaseLoader_Virtual&) = delete;

  TDataModel* DataModel() const { return FDataModel; }

protected:
  TDataModel* FDataModel = nullptr;
};

class TBaseLoader : public TBaseLoader_Virtual {
public:
  TBaseLoader(std::string AFileName, TDataModel* ADataModel);
  ~TBaseLoader() override;

  // Opens the file fully indexed in memory and reads it with DoLoad. An
  // Exception from either becomes one message; other kinds pass through.
  // True when no problem was found. Values read before a problem stay.
  bool Load();
  void AddError(const std::string& AText) { FErrorList.push_back(AText); }
  bool HasErrors() const { return !FErrorList.empty(); }
  // Every message followed by CR LF.
  std::string ErrorText() const;
  const std::vector<std::string>& Errors() const { return FErrorList; }
  const std::string& FileName() const { return FFileName; }

protected:
  virtual void DoLoad() = 0;
  // How the file's blocks are read: all into memory as the file opens, unless a
  // loader that reads its large blocks part by part asks for them on demand.
  virtual TCacheMode FileCacheMode() const { return cmInMemory; }

  TBinaryFile& BinFile() { return *FBinFile; }
  // The integer block of that name, or null after "Unable to find <label>".
  TIntegerBlock* RequiredIntegerBlock(const std::string& AName, const std::string& ALabel);
  // The float block (single or double) of that name, or null after "Unable to find <label>".
  TFloatBlock* RequiredFloatBlock(const std::string& AName, const std::string& ALabel);
  // Null when missing, without a message.
  TIntegerBlock* OptionalIntegerBlock(const std::string& AName);
  TFloatBlock* OptionalFloatBlock(const std::string& AName);
  // False after "Wrong size of <label>" when the block does not hold ACount values.
  bool CheckSize(TNumericalBlock& ABlock, std::int32_t ACount, const std::string& ALabel);
  void AddUnableToFind(const std::string& ALabel);
  void AddWrongSize(const std::string& ALabel);

private:
  std::vector<std::string> FErrorList;
  std::unique_ptr<TBinaryFile> FBinFile;
  std::string FFileName;
};

// Moves data between the data model and the per-phase loading record.
class TDataLoaderHelper {
public:
  // Points the record's fields at the model's lists; FPhase is the facade's
  // phase of the model's phase number (its preview phase for call types 3
  // and 4), left null without a facade. The structure dictionary must be
  // empty (EListError "Duplicates not allowed" otherwise, before any other
  // field is set).
  static void InitializePhaseLoaderData(TPhaseLoaderData& APhaseData, TDataModel& ADataModel,
                                        TProjectDBFacade_Abstract* AFacade);
  // Replaces the model's fixations in x, y and z by those of the record.
  static void DoAfterLoadingPhaseData(const TPhaseLoaderData& APhaseData, TDataModel& ADataModel);
};

}  // namespace qvx
