// Object accessors: how the text command language reaches objects.
//
// An accessor knows which commands objects of certain classes offer and how to
// show such an object as text. Accessors are association objects: each says how
// well it supports a class, and the process-wide registry TObjectAccessors gives,
// for any object, the best-supporting accessor. A command call on an object finds
// the accessor, finds the command by name in the accessor's command list and
// executes it with the object as target (TObjectAccessorCoupling).
//
// The concrete accessors of the model classes belong to the command interpreter
// and register themselves when its units start. TEasyCommandList builds their
// command lists one call per command; TCommandPatternMapper groups commands by
// name with their distinct patterns for command listings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Associations.h"
#include "runtime/Enum.h"
#include "runtime/VarRec.h"
#include "objects/QvxCommands.h"

namespace qvx {

#define QVX_OBJECT_DETAIL_LEVEL(X) X(odlShallow) X(odlFull) X(odlDebug)
QVX_ENUM(TObjectDetailLevel, std::uint8_t, QVX_OBJECT_DETAIL_LEVEL)
#undef QVX_OBJECT_DETAIL_LEVEL
using enum TObjectDetailLevel;

// n times two blanks (empty for n of 0 or less).
std::string MakeIndentText(int n);

// The class reference under which accessors look an object up: the object
// model's class of the object, null for no object or one outside the object model.
const ClassInfo* ObjectAccessorClassOf(const TObject* AObject);

// A command list built one call per command.
class TEasyCommandList : public TQvxCommandList {
public:
  using TQvxCommandList::TQvxCommandList;
  std::string ClassName() const override { return "TEasyCommandList"; }

  // Makes an external command from the name record with one pattern of the
  // classes bound to the runner, adds it (with the list's clash check) and
  // returns it. A refused command is freed.
  TCommandExternal* AddExternal(const TCommandName& ANameStruct,
                                std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses,
                                TCommandClassMethod ARunner);
  TCommandExternal* AddExternal(const TCommandName& ANameStruct,
                                std::initializer_list<TCommandParameterClassRef> AExpectedParameterClasses,
                                TCommandClassMethodWithPrediction ARunner);

private:
  TCommandExternal* addExternal(const TCommandName& ANameStruct, std::unique_ptr<TQvxParameterPattern> APattern);
};

// The base of every accessor. Subclasses forward the construction key, so that
// they are made only through New, which builds the command list once the object
// is complete:
//   class TPlateAccessor : public TBaseObjectAccessor {
//     QVX_ASSOCIATION_CLASS(TPlateAccessor, TBaseObjectAccessor)
//   public:
//     explicit TPlateAccessor(TConstructKey AKey) : TBaseObjectAccessor(AKey) {}
//     int GetSupportLevel(const ClassInfo* AClass) const override;
//   protected:
//     void InitializeCommands() override;
//   };
//   TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TPlateAccessor>());
class TBaseObjectAccessor : public TAssociation {
  QVX_ASSOCIATION_CLASS(TBaseObjectAccessor, TAssociation)

public:
  class TConstructKey {
    TConstructKey() = default;
    friend class TBaseObjectAccessor;
  };

  explicit TBaseObjectAccessor(TConstructKey) {}
  TBaseObjectAccessor(const TBaseObjectAccessor&) = delete;
  TBaseObjectAccessor& operator=(const TBaseObjectAccessor&) = delete;
  // Frees the command list together with its commands, whether the list was
  // made owning or not.
  ~TBaseObjectAccessor() override;

  template <class A, class... Args>
  static std::unique_ptr<A> New(Args&&... AArgs) {
    std::unique_ptr<A> accessor(new A(TConstructKey{}, std::forward<Args>(AArgs)...));
    static_cast<TBaseObjectAccessor*>(accessor.get())->InitializeCommands();
    return accessor;
  }

  // -1: supports nothing; concrete accessors give their fitness for the class.
  int GetSupportLevel(const ClassInfo* ATargetClass) const override { return -1; }

  // The accessor's class name without its first letter when that is "T";
  // accessors of model classes name themselves after the class they serve.
  virtual std::string GetTypeName() const;
  static std::string GetTypeName(const ClassInfo& AAccessorClass);
  // With ASaveSelfAsFirstParameter: one object entry holding AObject; otherwise empty.
  static void SaveAsParameters(TObject* AObject, TConstArray& AParams, bool ASaveSelfAsFirstParameter);
  virtual bool ShowCommandsAsGlobal() const { return true; }
  // Indent, then "Instance of <class name>"; at odlDebug followed by " @ <reference>".
  virtual std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const;
  // The object's class name followed by its reference as 16 upper-case hexadecimal digits.
  virtual std::string GetCommandsCompatibleObjectName(TObject* AObject) const;
  virtual TObject* GetOwnerObject(TObject* AObject) const { return AObject; }

  int CommandCount() const { return FCommands ? FCommands->Count() : 0; }
  // Null without a list; EListError outside the range.
  TQvxCommand* GetCommand(int AIndex) const { return FCommands ? FCommands->GetItem(AIndex) : nullptr; }
  TQvxCommand* GetCommandByName(const std::string& AName, TCommandErrorCode& AErrorCode) const;
  // Also true when several commands answer to the name.
  bool HasCommandByName(const std::string& AName) const;
  TQvxCommandList* Commands() const { return FCommands.get(); }

protected:
  // Builds FCommands; runs once, when New has made the accessor.
  virtual void InitializeCommands() = 0;

  std::unique_ptr<TQvxCommandList> FCommands;
};

struct TObjectAccessorCoupling;

// The process-wide registry of accessors (owned by it, in registration order).
class TObjectAccessors : public TClassObjectAssociations<TObjectAccessors> {
public:
  // Exception "An association object of type \"%s\" has already been registered"
  // for a second accessor of exactly the same class (the refused one is freed).
  static TBaseObjectAccessor* RegisterAccessor(std::unique_ptr<TBaseObjectAccessor> AAccessor);
  // Removes and frees the accessor.
  static void UnregisterAccessor(TBaseObjectAccessor* AAccessor);
  static void UnregisterAccessor(const ClassInfo* AAccessorClass);
  // The best accessor for the object's class; null for no object or when none supports it.
  static TBaseObjectAccessor* GetAccessorFor(const TObject* AObject);
  static TBaseObjectAccessor* GetAccessorFor(const ClassInfo* AClass);
  // In registration order; EListError outside the range.
  static TBaseObjectAccessor* GetAccessor(int AIndex);
  static TObjectAccessorCoupling GetAccessorCoupling(TObject* AObject);
  // Writes the command catalogue (UTF-8 with a byte-order mark, CR LF lines).
  static void SaveCommands(const std::string& AFileName);
  // The catalogue's lines.
  static std::vector<std::string> CommandCatalogueLines();
};

// An object and its accessor, for one call.
struct TObjectAccessorCoupling {
  TObject* FObject = nullptr;
  TBaseObjectAccessor* FAccessor = nullptr;

  TObjectAccessorCoupling() = default;
  TObjectAccessorCoupling(TObject* AObject, TBaseObjectAccessor* AAccessor) : FObject(AObject), FAccessor(AAccessor) {}

  // Without an accessor: false, the output untouched. Otherwise the command's
  // Execute (or PredictExecuteMaySucceed) on the object; an unknown or ambiguous
  // name gives an error output (made when none is given) with the lookup's code.
  bool ExecuteCommand(const std::string& ACommandName, TCommandParameterList* AParameters,
                      std::unique_ptr<TCommandOutput>& AOutput, bool APredictionOnly);
  bool ExecuteCommand(const std::string& ACommandName, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                      bool APredictionOnly);
  // The same with a temporary list holding the one parameter (not owned).
  bool ExecuteCommand(const std::string& ACommandName, TCommandParameter* AParameter,
                      std::unique_ptr<TCommandOutput>& AOutput, bool APredictionOnly);
  bool ExecuteCommand(const std::string& ACommandName, TCommandParameter* AParameter, TCommandOutput& AOutput,
                      bool APredictionOnly);

private:
  bool execute(const std::string& ACommandName, TCommandParameterList* AParameters,
               std::unique_ptr<TCommandOutput>* AOwnedOutput, TCommandOutput* AOutput, bool APredictionOnly);
};

// One command name with its distinct patterns (the patterns belong to their commands).
class TCommandPatternMapping : public TObject {
public:
  TCommandPatternMapping(std::string ACommandName, std::string ACommandShortName)
      : FCommandName(std::move(ACommandName)), FCommandShortName(std::move(ACommandShortName)) {}
  std::string ClassName() const override { return "TCommandPatternMapping"; }

  const std::string& CommandName() const { return FCommandName; }
  const std::string& CommandShortName() const { return FCommandShortName; }
  // Appends the pattern unless one with the same text (case-sensitive) is there.
  void AddPattern(TQvxParameterPattern* APattern);
  // EListError "List index out of bounds (%d)" outside the range.
  TQvxParameterPattern* GetPattern(int AIndex) const;
  int PatternsCount() const { return static_cast<int>(FPatterns.size()); }

private:
  std::string FCommandName;
  std::string FCommandShortName;
  std::vector<TQvxParameterPattern*> FPatterns;
};

// Commands grouped by exact name, in the order the names were first seen.
class TCommandPatternMapper : public TObject {
public:
  TCommandPatternMapper() = default;
  std::string ClassName() const override { return "TCommandPatternMapper"; }

  void AddCommand(const TQvxCommand* ACommand);
  int Count() const { return FMappings.Count(); }
  void Delete(int AIndex) { FMappings.Delete(AIndex); }
  TCommandPatternMapping* GetMapping(int AIndex) const { return FMappings.Items(AIndex); }

private:
  TClassicObjectList<TCommandPatternMapping> FMappings{true};
};

}  // namespace qvx
