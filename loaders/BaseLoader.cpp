/*
 * Runs a loader's DoLoad on an opened block file, gathers its problems as messages, and moves
 * lists between the data model and the record used for loading a phase. Load creates the file
 * object first, since the block lookups read from it. The lookups return null and the size check
 * returns false after adding a message, so a loader can stop by testing HasErrors. The helper
 * works the other way round the load: it points the record at the model before it and copies the
 * fixations back after it.
 */
#include "loaders/BaseLoader.h"

#include "core/Translate.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "loaders/PhaseLoaderData.h"
#include "model/datamodel/MshGeometry.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

TBaseLoader::TBaseLoader(std::string AFileName, TDataModel* ADataModel)
    : TBaseLoader_Virtual(ADataModel), FFileName(std::move(AFileName)) {}

TBaseLoader::~TBaseLoader() = default;

bool TBaseLoader::Load() {
  try {
    // Opening happens inside the try, so a file that cannot be opened is reported like a reading
    // problem. The message list is not cleared here; a message added before the call also makes
    // the result false.
    FBinFile = std::make_unique<TBinaryFile>(FFileName, FileCacheMode(), imFullIndex);
    DoLoad();
  } catch (const Exception& E) {
    AddError(E.Message());
  }
  return !HasErrors();
}

std::string TBaseLoader::ErrorText() const {
  std::string text;
  for (const auto& message : FErrorList) text += message + "\r\n";
  return text;
}

void TBaseLoader::AddUnableToFind(const std::string& ALabel) {
  AddError(Format(TranslateText("Unable to find %s"), {ALabel}));
}

void TBaseLoader::AddWrongSize(const std::string& ALabel) {
  AddError(Format(TranslateText("Wrong size of %s"), {ALabel}));
}

TIntegerBlock* TBaseLoader::OptionalIntegerBlock(const std::string& AName) {
  // The block belongs to FBinFile, so the pointer ends with the file object, which the next Load
  // replaces.
  return dynamic_cast<TIntegerBlock*>(FBinFile->GetByName(AName, btInteger));
}

TFloatBlock* TBaseLoader::OptionalFloatBlock(const std::string& AName) {
  return dynamic_cast<TFloatBlock*>(FBinFile->GetByName(AName, btFloat));
}

TIntegerBlock* TBaseLoader::RequiredIntegerBlock(const std::string& AName, const std::string& ALabel) {
  auto* block = OptionalIntegerBlock(AName);
  if (!block) AddUnableToFind(ALabel);
  return block;
}

TFloatBlock* TBaseLoader::RequiredFloatBlock(const std::string& AName, const std::string& ALabel) {
  auto* block = OptionalFloatBlock(AName);
  if (!block) AddUnableToFind(ALabel);
  return block;
}

bool TBaseLoader::CheckSize(TNumericalBlock& ABlock, std::int32_t ACount, const std::string& ALabel) {
  if (ABlock.GetCount() == ACount) return true;
  AddWrongSize(ALabel);
  return false;
}

void TDataLoaderHelper::InitializePhaseLoaderData(TPhaseLoaderData& APhaseData, TDataModel& ADataModel,
                                                  TProjectDBFacade_Abstract* AFacade) {
  // Walks the enumeration by number, which needs its values to run from 0 without gaps.
  for (std::size_t i = 0; i < EnumCount<TStructureType>(); ++i) {
    const auto type = static_cast<TStructureType>(i);
    APhaseData.FStructures.Add(type, &ADataModel.GetStructureTypeList(type));
  }
  APhaseData.FIs3D = ADataModel.Is3D();
  APhaseData.FSoils = &ADataModel.Clusters();
  APhaseData.FBoundaryConditions = &ADataModel.BoundaryConditions();
  APhaseData.FPhreaticLines = &ADataModel.IPhreaticLine();
  APhaseData.FSafetyData = &ADataModel.SafetyData();
  APhaseData.FNodes = &ADataModel.Nodes();
  APhaseData.FSoilElemList = &ADataModel.SoilElementList();
  if (AFacade) {
    const auto phaseType = ADataModel.ToReadPreviewPhase() ? TProjectDB::phtPreview : TProjectDB::phtMain;
    APhaseData.FPhase = AFacade->GetPhase(ADataModel.PhaseNr(), phaseType);
  }
  APhaseData.FAllStructures = &ADataModel.StructureList();
  APhaseData.FRotationFixities = &ADataModel.RotFix();
  APhaseData.FRigidBodyInfo = &ADataModel.RigidBodyInfo();
  APhaseData.FCalcInfo = ADataModel.CalcInfo();
  APhaseData.FEmbeddedPileFootDataList = &ADataModel.ResultData()->EmbeddedPileFootDataList();
}

void TDataLoaderHelper::DoAfterLoadingPhaseData(const TPhaseLoaderData& APhaseData, TDataModel& ADataModel) {
  // The order has to match FFixationsArray, where 0 is x, 1 is y and 2 is z.
  TQvxIntegerList* targets[] = {&ADataModel.FixationsX(), &ADataModel.FixationsY(), &ADataModel.FixationsZ()};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const TQvxIntegerList& source = APhaseData.FFixationsArray[axis];
    std::vector<std::int32_t> values(static_cast<std::size_t>(source.Count()));
    // The values are copied out before the target is cleared.
    for (int i = 0; i < source.Count(); ++i) values[static_cast<std::size_t>(i)] = source[i];
    targets[axis]->Clear();
    targets[axis]->AddArray(values);
  }
}

}  // namespace qvx
