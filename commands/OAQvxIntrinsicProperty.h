// Intrinsic properties as objects of the command language, and the handler of
// "setproperties".
//
// A property is named by its owner's command name, a dot and its own name
// ("Soil_1.Gamma") and answers echo, __dump, commands, set, multiply and info.
// TOAQvxIntrinsicProperty serves every property unless a more specific accessor
// is registered; the accessors of the typed properties derive from it, supply
// the value text (_ValueToText) and the real "set" and "multiply".
//
// TComSetPropertiesHandler runs "setproperties Key1 Value1 Key2 Value2 ...": it
// resolves every key to a property and its "set" command and checks them all
// before anything changes, then sets them one by one inside one undo snapshot
// of the target, rolled back when any of them fails.
//
//   TComSetPropertiesHandler handler(parameters, 0);
//   handler.Check(target, output, false);
//   if (output.ErrorCode == cecNoError) handler.InterpretParameters(target, output, false);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/OAQvxBase.h"
#include "runtime/FormatSettings.h"
#include "runtime/SortedDictionary.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxObservableObject;
struct TPropertyWrite;
class TKeyValuePair;
class TKeyValuePairList;
class TComParSpecialClass;

class TOAQvxIntrinsicProperty : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAQvxIntrinsicProperty, TOAQvxObject)

public:
  explicit TOAQvxIntrinsicProperty(TConstructKey AKey) : TOAQvxObject(AKey) {}

  const TQvxObjectClass& AccessedClass() const override;
  // The top owner (through the owners' accessors); none without owner.
  TObject* GetOwnerObject(TObject* AObject) const override;
  // The master's name for an alias; prefixed by the owner's command name and ".".
  std::string DoGetCommandsCompatibleObjectName(TQvxObject* AObject) const override;
  // Either class is or descends from the other.
  bool IsCompatibleSource(TQvxObject* ASource, TQvxObject* ATarget) const override;
  // "<label>: <value text>"; at odlDebug the object head instead of the label.
  std::string ObjectToText(TObject* AObject, TObjectDetailLevel ADetail, int ADepth) const override;
  // Outside prediction: "multiply" inside its undo snapshot when CanMultiply
  // allows, else the error "Cannot multiply this property.".
  void ComMultiply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                   bool APredictionOnly) override;

  // False for unpublished, derived or read-only properties and for the names
  // the non-multipliable registry lists for the owner's class.
  virtual bool CanMultiply(TQvxIntrinsicProperty* AProperty) const;
  // The indent of ADepth levels, then at depth 0 the full command name, else
  // the property's (master's) own name.
  virtual std::string PropertyLabel(TQvxIntrinsicProperty* AProperty, int ADepth) const;
  // The value's text; empty here, the typed accessors write it.
  virtual std::string _ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel ADetail, int ADepth) const {
    return {};
  }
  virtual std::string ValueToPrettyText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings) const;
  virtual std::string ValueToCompactText(TQvxIntrinsicProperty* AProperty, const TFormatSettings& ASettings) const;
  std::string ValueToCompactText(TQvxIntrinsicProperty* AProperty) const;
  // Adds the pair (empty key, compact value text).
  virtual void ValueToTextPairs(TQvxIntrinsicProperty* AProperty, TSimpleSortedDictionaryStrings& AResult) const;

protected:
  // The object commands without "rename".
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
  static TQvxIntrinsicProperty* AsProperty(TObject* AObject);
};

class TComSetPropertiesHandler {
public:
  // The pairs start at AStartPos of the parameters (-1 means 0); nothing is read yet.
  TComSetPropertiesHandler(const TCommandParameterList* AParameters, int AStartPos);
  TComSetPropertiesHandler(const TComSetPropertiesHandler&) = delete;
  TComSetPropertiesHandler& operator=(const TComSetPropertiesHandler&) = delete;
  virtual ~TComSetPropertiesHandler();

  // Resolves every pair and refuses a property named twice; the first problem
  // goes to the output as an error. Changes nothing.
  void Check(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly);
  // Sets the values in order inside one undo snapshot of the target, rolled
  // back when one of them fails. Follows a successful Check.
  void InterpretParameters(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly);
  // The number of pairs (0 before Check, or when they could not be read).
  int KeyValueCount() const;

protected:
  virtual bool IsSameProperty(const TKeyValuePair& ALeft, const TKeyValuePair& ARight) const;
  virtual const TComParSpecialClass& GetKeyValuePairClass() const;

private:
  bool ReadPairs(TCommandOutput& AOutput);
  void ResolveProperties(TObject* ATarget, TCommandOutput& AOutput, bool ASkipReadOnly);
  void CheckDuplicates(TCommandOutput& AOutput);
  void ExecutePair(TKeyValuePair& APair, TQvxIntrinsicProperty* AProperty, TCommandOutput& AOutput);
  std::vector<TPropertyWrite> WritesOf(TQvxObservableObject* ATarget) const;

  const TCommandParameterList* FParameters;
  int FStartPos;
  std::unique_ptr<TKeyValuePairList> FKeyValues;
};

// Registration of the property accessor (unit start and end).
void RegisterIntrinsicPropertyAccessor();
void UnregisterIntrinsicPropertyAccessor();

}  // namespace qvx
