#include "objects/ObjectAccessors.h"
#include "core/CachedCast.h"

#include <cstdio>

#include "runtime/Format.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

namespace object_accessors_detail {

std::string ReferenceDecimal(const TObject* AObject) {
  return IntToStr(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AObject)));
}

void WriteTextFile(const std::string& AFileName, const std::string& AText) {
  std::FILE* file = std::fopen(AFileName.c_str(), "wb");
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
  const bool written = std::fwrite(AText.data(), 1, AText.size(), file) == AText.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw EWriteError(Format("Cannot write file \"%s\"", {AFileName}));
}

}  // namespace object_accessors_detail

std::string MakeIndentText(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n) * 2, ' ') : std::string(); }

const ClassInfo* ObjectAccessorClassOf(const TObject* AObject) {
  if (const auto* object = CachedDynamicCast<const TQvxObject>(AObject)) return &object->ClassType();
  return nullptr;
}

// ---------------------------------------------------------------------------
// TEasyCommandList

TCommandExternal* TEasyCommandList::addExternal(const TCommandName& ANameStruct,
                                                std::unique_ptr<TQvxParameterPattern> APattern) {
  auto command = TQvxCommand::New<TCommandExternal>(ANameStruct);
  command->AddPattern(std::move(APattern));
  TCommandExternal* result = command.get();
  if (OwnsObjects()) {
    // The list frees a refused command itself.
    Add(command.release());
  } else {
    Add(result);
    command.release();
  }
  return result;
}

TCommandExternal* TEasyCommandList::AddExternal(
    const TCommandName& ANameStruct, std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses,
    TCommandClassMethod ARunner) {
  return addExternal(ANameStruct, std::make_unique<TPatternClassMethod>(
                                      std::span<const TCommandParameterClassRef>(AExpectedParameterClasses.begin(),
                                                                                 AExpectedParameterClasses.size()),
                                      std::move(ARunner)));
}

TCommandExternal* TEasyCommandList::AddExternal(
    const TCommandName& ANameStruct, std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses,
    TCommandClassMethodWithPrediction ARunner) {
  return addExternal(ANameStruct, std::make_unique<TPatternClassMethod>(
                                      std::span<const TCommandParameterClassRef>(AExpectedParameterClasses.begin(),
                                                                                 AExpectedParameterClasses.size()),
                                      std::move(ARunner)));
}

// ---------------------------------------------------------------------------
// TBaseObjectAccessor

TBaseObjectAccessor::~TBaseObjectAccessor() {
  if (FCommands) FCommands->SetOwnsObjects(true);
}

std::string TBaseObjectAccessor::GetTypeName(const ClassInfo& AAccessorClass) {
  const std::string& name = AAccessorClass.ClassName();
  if (!name.empty() && name.front() == 'T') return name.substr(1);
  return name;
}

std::string TBaseObjectAccessor::GetTypeName() const { return GetTypeName(ClassType()); }

void TBaseObjectAccessor::SaveAsParameters(TObject* AObject, TConstArray& AParams, bool ASaveSelfAsFirstParameter) {
  AParams.clear();
  if (ASaveSelfAsFirstParameter) AParams.emplace_back(AObject);
}

std::string TBaseObjectAccessor::ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const {
  std::string text =
      MakeIndentText(ADepth) + Format("Instance of %s", {AObject ? AObject->ClassName() : std::string("<nil>")});
  if (ADetail == odlDebug) text = Format("%s @ %s", {text, object_accessors_detail::ReferenceDecimal(AObject)});
  return text;
}

std::string TBaseObjectAccessor::GetCommandsCompatibleObjectName(TObject* AObject) const {
  return (AObject ? AObject->ClassName() : std::string()) +
         IntToHex(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(AObject)), 16);
}

TQvxCommand* TBaseObjectAccessor::GetCommandByName(const std::string& AName, TCommandErrorCode& AErrorCode) const {
  if (!FCommands) {
    AErrorCode = cecZeroCommandMatches;
    return nullptr;
  }
  return FCommands->GetByName(AName, AErrorCode);
}

bool TBaseObjectAccessor::HasCommandByName(const std::string& AName) const {
  TCommandErrorCode code = cecNoError;
  return GetCommandByName(AName, code) != nullptr || code == cecMultipleCommandMatches;
}

// ---------------------------------------------------------------------------
// TObjectAccessors

TBaseObjectAccessor* TObjectAccessors::RegisterAccessor(std::unique_ptr<TBaseObjectAccessor> AAccessor) {
  if (!AAccessor) return nullptr;
  return static_cast<TBaseObjectAccessor*>(Register(std::move(AAccessor)));
}

void TObjectAccessors::UnregisterAccessor(TBaseObjectAccessor* AAccessor) {
  if (AAccessor) Unregister(AAccessor);
}

void TObjectAccessors::UnregisterAccessor(const ClassInfo* AAccessorClass) { UnregisterClass(AAccessorClass); }

TBaseObjectAccessor* TObjectAccessors::GetAccessorFor(const TObject* AObject) {
  if (!AObject) return nullptr;
  const ClassInfo* objectClass = ObjectAccessorClassOf(AObject);
  if (!objectClass) return nullptr;
  return GetAccessorFor(objectClass);
}

TBaseObjectAccessor* TObjectAccessors::GetAccessorFor(const ClassInfo* AClass) {
  // Only accessors are registered here.
  return static_cast<TBaseObjectAccessor*>(GetAssociationFor(AClass));
}

TBaseObjectAccessor* TObjectAccessors::GetAccessor(int AIndex) {
  return static_cast<TBaseObjectAccessor*>(Items(AIndex));
}

TObjectAccessorCoupling TObjectAccessors::GetAccessorCoupling(TObject* AObject) {
  return TObjectAccessorCoupling(AObject, GetAccessorFor(AObject));
}

std::vector<std::string> TObjectAccessors::CommandCatalogueLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < Count(); ++i) {
    const TBaseObjectAccessor* accessor = GetAccessor(i);
    lines.push_back(Format("%d. %s", {i + 1, accessor->GetTypeName()}));
    for (int j = 0; j < accessor->CommandCount(); ++j) {
      const TQvxCommand* command = accessor->GetCommand(j);
      lines.push_back(Format("  %d. %s (%s)", {j + 1, command->Name(), command->ShortName()}));
      for (int k = 0; k < command->GetSupportedPatternCount(); ++k)
        lines.push_back(Format("    %s", {command->GetSupportedPattern(k)->AsText()}));
      lines.emplace_back();
    }
    lines.emplace_back();
  }
  return lines;
}

void TObjectAccessors::SaveCommands(const std::string& AFileName) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::string& line : CommandCatalogueLines()) text += line + "\r\n";
  object_accessors_detail::WriteTextFile(AFileName, text);
}

// ---------------------------------------------------------------------------
// TObjectAccessorCoupling

bool TObjectAccessorCoupling::execute(const std::string& ACommandName, TCommandParameterList* AParameters,
                                      std::unique_ptr<TCommandOutput>* AOwnedOutput, TCommandOutput* AOutput,
                                      bool APredictionOnly) {
  if (!FAccessor) return false;
  TCommandErrorCode code = cecNoError;
  TQvxCommand* command = FAccessor->GetCommandByName(ACommandName, code);
  if (!AOutput) {
    if (!*AOwnedOutput) *AOwnedOutput = std::make_unique<TCommandOutput>();
    AOutput = AOwnedOutput->get();
  }
  if (!command) {
    AOutput->InitializeAsError();
    AOutput->ErrorCode = code;
    return false;
  }
  return APredictionOnly ? command->PredictExecuteMaySucceed(FObject, AParameters, *AOutput)
                         : command->Execute(FObject, AParameters, *AOutput);
}

bool TObjectAccessorCoupling::ExecuteCommand(const std::string& ACommandName, TCommandParameterList* AParameters,
                                             std::unique_ptr<TCommandOutput>& AOutput, bool APredictionOnly) {
  return execute(ACommandName, AParameters, &AOutput, nullptr, APredictionOnly);
}

bool TObjectAccessorCoupling::ExecuteCommand(const std::string& ACommandName, TCommandParameterList* AParameters,
                                             TCommandOutput& AOutput, bool APredictionOnly) {
  return execute(ACommandName, AParameters, nullptr, &AOutput, APredictionOnly);
}

bool TObjectAccessorCoupling::ExecuteCommand(const std::string& ACommandName, TCommandParameter* AParameter,
                                             std::unique_ptr<TCommandOutput>& AOutput, bool APredictionOnly) {
  TCommandParameterList parameters(false);
  parameters.Add(AParameter, false);
  return execute(ACommandName, &parameters, &AOutput, nullptr, APredictionOnly);
}

bool TObjectAccessorCoupling::ExecuteCommand(const std::string& ACommandName, TCommandParameter* AParameter,
                                             TCommandOutput& AOutput, bool APredictionOnly) {
  TCommandParameterList parameters(false);
  parameters.Add(AParameter, false);
  return execute(ACommandName, &parameters, nullptr, &AOutput, APredictionOnly);
}

// ---------------------------------------------------------------------------
// Pattern mapping

void TCommandPatternMapping::AddPattern(TQvxParameterPattern* APattern) {
  if (!APattern) return;
  const std::string text = APattern->AsText();
  for (const TQvxParameterPattern* pattern : FPatterns)
    if (pattern->AsText() == text) return;
  FPatterns.push_back(APattern);
}

TQvxParameterPattern* TCommandPatternMapping::GetPattern(int AIndex) const {
  if (AIndex < 0 || AIndex >= PatternsCount()) lists_detail::RaiseListIndexError(AIndex);
  return FPatterns[static_cast<std::size_t>(AIndex)];
}

void TCommandPatternMapper::AddCommand(const TQvxCommand* ACommand) {
  if (!ACommand) return;
  TCommandPatternMapping* mapping = nullptr;
  for (TCommandPatternMapping* candidate : FMappings)
    if (candidate->CommandName() == ACommand->Name()) {
      mapping = candidate;
      break;
    }
  if (!mapping) {
    auto created = std::make_unique<TCommandPatternMapping>(ACommand->Name(), ACommand->ShortName());
    mapping = created.get();
    FMappings.Add(std::move(created));
  }
  for (int i = 0; i < ACommand->GetSupportedPatternCount(); ++i) mapping->AddPattern(ACommand->GetSupportedPattern(i));
}

}  // namespace qvx
