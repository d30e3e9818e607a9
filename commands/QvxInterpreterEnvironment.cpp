/*
 * Turns a command name or a parameter list into pairs of object and command by asking the accessor
 * of each default object, and stores user variables under a normalised name. Both searches append
 * to the caller's list, so the pairs follow the order of the default objects and earlier entries
 * stay. The namespace and the default objects are plain pointers that are not deleted here, while
 * each variable owns a copy of its value.
 */
#include "commands/QvxInterpreterEnvironment.h"

#include "commands/QvxTokenizer.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxCommands.h"

namespace qvx {

int TObjectCommandList::GetIndexOfCommand(const TQvxCommand* ACommand) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Command == ACommand) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------
// User variables

TUserVariable::TUserVariable(std::string AName, const TTokenData& ATokenData)
    : FOriginalName(std::move(AName)), FTokenData(ATokenData.CreateCopy()) {}
// The special members are defaulted here and not in the header, where TTokenData is only
// forward-declared and the unique_ptr could not delete it.
TUserVariable::~TUserVariable() = default;
TUserVariable::TUserVariable(TUserVariable&&) noexcept = default;
TUserVariable& TUserVariable::operator=(TUserVariable&&) noexcept = default;

TUserVariables::TUserVariables() = default;
TUserVariables::~TUserVariables() = default;

const TUserVariable* TUserVariables::FindVariable(const std::string& AName) const {
  const auto it = FVars.find(ConvertObjectNameCase(AName, true));
  return it == FVars.end() ? nullptr : &it->second;
}

const TTokenData* TUserVariables::GetVarData(const std::string& AName) const {
  const TUserVariable* variable = FindVariable(AName);
  return variable ? variable->TokenData() : nullptr;
}

void TUserVariables::SetVarData(const std::string& AName, const TTokenData* ATokenData) {
  const std::string key = ConvertObjectNameCase(AName, true);
  // std::map::emplace leaves an existing entry untouched, so without this erase a second
  // assignment would keep the old value and the old spelling of the name.
  FVars.erase(key);
  if (ATokenData) FVars.emplace(key, TUserVariable(AName, *ATokenData));
}

// ---------------------------------------------------------------------------
// Environment

TInterpreterEnvironment::TInterpreterEnvironment(TQvxObjectManager* AObjectNamespaceRef,
                                                 std::span<TObject* const> ADefaultObjects)
    : FUserVariables(std::make_unique<TUserVariables>()) {
  Reinitialize(AObjectNamespaceRef, ADefaultObjects);
}

TInterpreterEnvironment::~TInterpreterEnvironment() = default;

void TInterpreterEnvironment::Reinitialize(TQvxObjectManager* AObjectNamespace,
                                           std::span<TObject* const> ADefaultObjects) {
  FObjectNamespaceRef = AObjectNamespace;
  FDefaultObjects.assign(ADefaultObjects.begin(), ADefaultObjects.end());
}

bool TInterpreterEnvironment::HasDefaultObject(const TObject* AObject) const {
  for (const TObject* object : FDefaultObjects)
    if (object == AObject) return true;
  return false;
}

void TInterpreterEnvironment::Assign(const TInterpreterEnvironment& ASource) {
  // Checked first, so that a refused source leaves this environment as it was.
  if (ASource.UserVariables().Count() > 0)
    throw Exception(TranslateText("Prediction failed because user variables are present!"));
  // Copies the list of pointers, not the objects: both environments then refer to the same
  // objects, but adding or removing a default object in one leaves the other's list alone.
  Reinitialize(ASource.FObjectNamespaceRef, ASource.FDefaultObjects);
  FUserVariables->Clear();
}

void TInterpreterEnvironment::GetDefaultObjectsSupportingCommand(const std::string& ACommandName,
                                                                 TObjectCommandList& ATargetList) const {
  const std::string name = StripLeadingUnderscore(ACommandName);
  for (TObject* object : FDefaultObjects) {
    // AddDefaultObject stores its argument unchecked, so the list can hold null.
    if (!object) continue;
    TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(object);
    // Pairs found before the throw stay in ATargetList. GetDefaultCommandsCompatibleWith skips an
    // object without accessor instead.
    if (!accessor) throw Exception("No object accessor found for " + object->ClassName());
    TCommandErrorCode code = cecNoError;
    if (TQvxCommand* command = accessor->GetCommandByName(name, code)) ATargetList.Add(object, command);
  }
}

void TInterpreterEnvironment::GetDefaultCommandsCompatibleWith(const TCommandParameterList* AParameters,
                                                               TObjectCommandList& ATargetList, bool AExcludeInvisible,
                                                               TObject* AAdditionalDefaultObject) const {
  auto collect = [&](TObject* AObject) {
    if (!AObject) return;
    TBaseObjectAccessor* accessor = TObjectAccessors::GetAccessorFor(AObject);
    if (!accessor) return;
    if (AExcludeInvisible && !accessor->ShowCommandsAsGlobal()) return;
    for (int i = 0; i < accessor->CommandCount(); ++i) {
      TQvxCommand* command = accessor->GetCommand(i);
      if (command->HasPatternThatMatches(AParameters)) ATargetList.Add(AObject, command);
    }
  };
  for (TObject* object : FDefaultObjects) collect(object);
  // Runs last, so these commands rank behind those of the default objects. An object that is also
  // a default one gets its commands listed twice.
  collect(AAdditionalDefaultObject);
}

}  // namespace qvx
