// Commands that work on many objects at once, offered by scripting objects
// every open project holds (the project manager makes one of each from the
// class registry):
//
//   listifier        every command of object lists, run on anything that can be
//                    presented as a list, and "apply" ("map"), which runs one
//                    named command on each item of such a list;
//   groupinfogetter  "info", "echo" and "__dump" on a set of objects;
//   tabulatehelper   "tabulate", "filter" and "count" (TabulateTools.h).
//
//   groupsetter      "set" on a set of objects or properties with one value:
//                    every target takes it, all or nothing, in one undo step
//                    (an edit of a property several selected objects share).
//
// A group metadata setter ("setmetadata" with one value per object) has its
// commands registered, but no project makes one.
//
//   apply listifier Plates echo           // one "Plate_1: ..." block per plate
//   echo groupinfogetter (Plate_1 Soil)
//   set (Soil_1.Depth Soil_2.Depth) 2.5      // through the group setter
//
// The selected curve points convert to a list (nodes, stress points, material
// points chosen before the calculation, then those chosen after it), so all of
// these commands reach them.
#pragma once

#include <memory>
#include <string>

#include "commands/OAQvxBase.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxObjectToListConverters.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxCommands.h"

namespace qvx {

class TListifier : public TQvxObject {
  QVX_METACLASS(TListifier, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Listifier"; }
};

class TGroupInfoGetter : public TQvxObject {
  QVX_METACLASS(TGroupInfoGetter, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GroupInfoGetter"; }
};

class TGroupMetadataSetter : public TQvxObject {
  QVX_METACLASS(TGroupMetadataSetter, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GroupMetadataSetter"; }
};

class TGroupSetter : public TQvxObject {
  QVX_METACLASS(TGroupSetter, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GroupSetter"; }
};

class TTabulateHelper : public TQvxObject {
  QVX_METACLASS(TTabulateHelper, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TabulateHelper"; }
};

// ---------------------------------------------------------------------------
// Parameter kinds

// An object (or object property) that a list converter presents as a list.
class TComParOrIPListlike : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParOrIPListlike, TComParOrIPQvxObject)

public:
  static bool IsAcceptableObject(const TObjectSelf& Self, const TQvxObject* AObject);
  static std::string GetObjectTypeName(const TObjectSelf&) { return "Listable'"; }
};

// An object whose accessor has "info", "echo" and "__dump".
class TComParObjectWithInfoGetters : public TComParObjectWithAccessorSupportingCommand {
  QVX_COMMAND_PARAMETER_CLASS(TComParObjectWithInfoGetters, TComParObjectWithAccessorSupportingCommand)

public:
  static TWantedCommandNames GetWantedCommandNames(const TAccessorSelf&) { return {"info", "echo", "__dump"}; }
  static std::string GetObjectTypeName(const TObjectSelf&) { return "ObjectWithFeedback"; }
};

// One or more objects with feedback, also as one bracketed set.
class TComParObjectWithInfoGettersSet : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TComParObjectWithInfoGettersSet, TComParSequence)

public:
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) {
    return &TComParObjectWithInfoGetters::StaticClassType();
  }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

// An object followed by a text, also as one bracketed set: "<ObjectValue: Object' Text'>'".
class TComParObjectValuePair : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TComParObjectValuePair, TComParCompound)

public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses);
  static std::string GetShortTypeName(const TSpecialSelf&) { return "ObjectValue"; }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

class TComParObjectValuePairSequence : public TComParSequence {
  QVX_COMMAND_PARAMETER_CLASS(TComParObjectValuePairSequence, TComParSequence)

public:
  static TCommandParameterClassRef GetItemClass(const TSequenceSelf&) {
    return &TComParObjectValuePair::StaticClassType();
  }
  // The pair's short type name followed by the range text.
  static std::string GetShortTypeName(const TSequenceSelf& Self);
};

// ---------------------------------------------------------------------------
// Commands and accessors

// One command of the object-list accessor, taking a listable first: the
// listable is converted to a new list and the command runs on that list.
class TListifierCommand : public TCommandStandalone {
public:
  TListifierCommand(TConstructKey AKey, TQvxCommand* ASourceCommand);
  std::string ClassName() const override { return "TListifierCommand"; }
  TQvxCommand* SourceCommand() const { return FSourceCommand; }

  void Run(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);

protected:
  void InitializePatterns() override;

private:
  TQvxCommand* FSourceCommand;
};

class TOAListifier : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAListifier, TOAQvxObject)
public:
  explicit TOAListifier(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TListifier::StaticClassType(); }
  void ComApply(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);

protected:
  // The object-list accessor's commands without "rename" and "set", listified,
  // then "apply". Exception "Unexpected accessor for lists: %s" when object lists
  // are served by another kind of accessor.
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

class TOAGroupInfoGetter : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAGroupInfoGetter, TOAQvxObject)
public:
  explicit TOAGroupInfoGetter(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TGroupInfoGetter::StaticClassType(); }
  void ComGroupInfo(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                    bool APredictionOnly);
  void ComGroupEcho(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                    bool APredictionOnly);
  void ComGroupDump(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                    bool APredictionOnly);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;

private:
  static void RunOnGroup(const std::string& ACommandName, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly);
};

class TOAGroupMetadataSetter : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAGroupMetadataSetter, TOAQvxObject)
public:
  explicit TOAGroupMetadataSetter(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TGroupMetadataSetter::StaticClassType(); }
  // The key, then (object, value) pairs: "setmetadata" with the key and its
  // value on each object, inside one undo snapshot, feedback prefixed with the
  // object's name.
  void ComSetMetadata(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                      bool APredictionOnly);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// The project's curve points as a list: nodes, stress points and material
// points chosen before the calculation, then the same chosen after it.
class TOLCCurvePoints : public TObjectToListConverter {
  QVX_ASSOCIATION_CLASS(TOLCCurvePoints, TObjectToListConverter)
public:
  const ClassInfo& SupportedClass() const override;
  void ConvertTo(TQvxObject* AObject, TQvxObjectList* ATargetList) const override;
};

// "set" on a set of targets (objects or properties) with the value that follows.
class TOAGroupSetter : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAGroupSetter, TOAQvxObject)
public:
  explicit TOAGroupSetter(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TGroupSetter::StaticClassType(); }
  // Runs "set" with the value on every target inside one undo snapshot; a
  // target that refuses undoes the others.
  void ComSetAll(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredictionOnly);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// The unit's start: the five classes in the object class registry, the
// accessors of the listifier, the group information object, the metadata
// setter, the group setter and the tabulate tools, and the curve-point
// converter; and back.
void RegisterSyntacticSugarHelpers();
void UnregisterSyntacticSugarHelpers();

}  // namespace qvx
