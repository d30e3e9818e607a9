// What names in a command line are resolved against: the project's object
// manager (its registry finds objects by name), the default objects that
// receive commands given without a target (in order: the first that fits
// wins), and the user variables ($name) that code stores for the interpreter.
//
//   TInterpreterEnvironment env(&manager, {plotFactory, helper});
//   env.UserVariables().SetVarData("Depth", &value);   // read back as $depth
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

class TQvxObjectManager;
class TQvxCommand;
class TTokenData;
class TCommandParameterList;

// An object and one of its accessor's commands.
struct TObjectCommand {
  TObject* Object = nullptr;
  TQvxCommand* Command = nullptr;
};

class TObjectCommandList {
public:
  void Add(TObject* AObject, TQvxCommand* ACommand) { FItems.push_back({AObject, ACommand}); }
  // The first pair holding that very command; -1 when none.
  int GetIndexOfCommand(const TQvxCommand* ACommand) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  const TObjectCommand& Items(int AIndex) const { return FItems.at(static_cast<std::size_t>(AIndex)); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<TObjectCommand> FItems;
};

// One stored variable: the name as given and an owned copy of its value.
class TUserVariable {
public:
  TUserVariable(std::string AName, const TTokenData& ATokenData);
  ~TUserVariable();
  TUserVariable(TUserVariable&&) noexcept;
  TUserVariable& operator=(TUserVariable&&) noexcept;
  const std::string& OriginalName() const { return FOriginalName; }
  const TTokenData* TokenData() const { return FTokenData.get(); }

private:
  std::string FOriginalName;
  std::unique_ptr<TTokenData> FTokenData;
};

// Variables by name, compared without regard to case and surrounding blanks.
class TUserVariables {
public:
  TUserVariables();
  ~TUserVariables();
  TUserVariables(const TUserVariables&) = delete;
  TUserVariables& operator=(const TUserVariables&) = delete;

  // The stored value, or null.
  const TTokenData* GetVarData(const std::string& AName) const;
  // Replaces any variable of that name by a copy of ATokenData; null deletes it.
  void SetVarData(const std::string& AName, const TTokenData* ATokenData);
  // The entry, or null.
  const TUserVariable* FindVariable(const std::string& AName) const;
  void Clear() { FVars.clear(); }
  int Count() const { return static_cast<int>(FVars.size()); }

private:
  std::map<std::string, TUserVariable> FVars;  // by normalised name
};

class TInterpreterEnvironment : public TObject {
public:
  TInterpreterEnvironment(TQvxObjectManager* AObjectNamespaceRef, std::span<TObject* const> ADefaultObjects);
  ~TInterpreterEnvironment() override;
  TInterpreterEnvironment(const TInterpreterEnvironment&) = delete;
  TInterpreterEnvironment& operator=(const TInterpreterEnvironment&) = delete;
  std::string ClassName() const override { return "TInterpreterEnvironment"; }

  // New namespace and default objects; the user variables stay.
  void Reinitialize(TQvxObjectManager* AObjectNamespace, std::span<TObject* const> ADefaultObjects);
  void AddDefaultObject(TObject* ADefaultObject) { FDefaultObjects.push_back(ADefaultObject); }
  // Every entry of the object goes; nothing when it is none.
  void RemoveDefaultObject(const TObject* ADefaultObject) { std::erase(FDefaultObjects, ADefaultObject); }
  bool HasDefaultObject(const TObject* AObject) const;
  // Takes the source's namespace and default objects and empties its own
  // variables. Exception "Prediction failed because user variables are
  // present!" when the source holds variables; then nothing is taken over.
  void Assign(const TInterpreterEnvironment& ASource);

  // One pair per default object (in order) whose accessor has a command of
  // that name (one leading "_" ignored).
  void GetDefaultObjectsSupportingCommand(const std::string& ACommandName, TObjectCommandList& ATargetList) const;
  // One pair per command (in accessor order) of each default object, then of
  // AAdditionalDefaultObject, that has a pattern matching AParameters; with
  // AExcludeInvisible, objects whose accessor keeps its commands out of the
  // global ones are skipped.
  void GetDefaultCommandsCompatibleWith(const TCommandParameterList* AParameters, TObjectCommandList& ATargetList,
                                        bool AExcludeInvisible, TObject* AAdditionalDefaultObject = nullptr) const;

  TQvxObjectManager* NameSpace() const { return FObjectNamespaceRef; }
  const std::vector<TObject*>& DefaultObjects() const { return FDefaultObjects; }
  TUserVariables& UserVariables() { return *FUserVariables; }
  const TUserVariables& UserVariables() const { return *FUserVariables; }

private:
  TQvxObjectManager* FObjectNamespaceRef = nullptr;
  std::vector<TObject*> FDefaultObjects;
  std::unique_ptr<TUserVariables> FUserVariables;
};

}  // namespace qvx
