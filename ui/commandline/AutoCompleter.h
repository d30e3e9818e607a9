// Completion of the command line: given the line, the caret and the
// selection, an autocompleter fills a results record with the line cut around
// the word at the caret, the typed part, an inline continuation and the
// matches with their information texts.
//
// TQvxAutoCompleter is the command language's: it owns a thesaurus and the
// line's analysis, follows the objects of the project's registry while it is
// subscribed, and runs one request through the analysis, the thesaurus and the
// three search strategies (exact prefix, prefix of the information, fuzzy),
// each offered candidate at most once and in the strategies' order.
//
//   std::unique_ptr<TAutoCompleter> completer = TAutoCompleterFactory::CreateQvxAutoCompleter(
//       interpreter, &TAutoCompleteObjectRegistryVistar::Class(), &TAutoCompleteTypeNameGenerator::Class());
//   TAutoCompleteResults results;
//   completer->GetResults("echo Ph", 7, 7, 7, results);   // Matches Phase_1, Phase_2; InlineText "ase_"
//
// Everything runs on the user-interface thread, the registry's notices too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "project/manager/VistarProjectServices.h"
#include "storage/QueltoRegistry.h"
#include "ui/commandline/AutoCompleteInterpreter.h"
#include "ui/commandline/AutoCompleteObjectRegistry_Virtual.h"
#include "ui/commandline/AutoCompleteResults.h"
#include "ui/commandline/AutoCompleteThesaurus.h"
#include "ui/commandline/AutoCompleteTypeNameGenerator.h"

namespace qvx {

class TQvxInterpreter;
class TQvxObject;
class TQvxObjectRegistry;

class TAutoCompleter : public IVistarAutoCompleter {
public:
  // The caret counts the characters in front of it; the selection's bounds are
  // only compared. The caller clears the results first; when nothing can be
  // completed they stay as they were.
  void GetResults(const std::string& AInputText, std::int32_t ACaretPos, std::int32_t ASelStart, std::int32_t ASelEnd,
                  TAutoCompleteResults& AResults) {
    DoGetResults(AInputText, ACaretPos, ASelStart, ASelEnd, AResults);
  }
  virtual void RebuildThesaurus() = 0;

  bool Enabled() const override { return FEnabled; }
  // Switching on rebuilds the vocabulary, also when it was on; switching off
  // keeps it (and its subscription).
  void SetEnabled(bool AValue) override;

protected:
  virtual void DoGetResults(const std::string& AInputText, std::int32_t ACaretPos, std::int32_t ASelStart,
                            std::int32_t ASelEnd, TAutoCompleteResults& AResults) = 0;

private:
  bool FEnabled = false;
};

class TQvxAutoCompleter : public TAutoCompleter {
public:
  // Owns both; builds the vocabulary when enabled (it starts disabled).
  TQvxAutoCompleter(std::unique_ptr<TAutoCompleteThesaurus> AThesaurus,
                    std::unique_ptr<TAutoCompleteInterpreter> AInterpreter);
  ~TQvxAutoCompleter() override;
  TQvxAutoCompleter(const TQvxAutoCompleter&) = delete;
  TQvxAutoCompleter& operator=(const TQvxAutoCompleter&) = delete;

  TAutoCompleteThesaurus* Thesaurus() const { return FThesaurus.get(); }
  // Frees the thesaurus it had.
  void SetThesaurus(std::unique_ptr<TAutoCompleteThesaurus> AThesaurus) { FThesaurus = std::move(AThesaurus); }
  TAutoCompleteInterpreter* Interpreter() const { return FACInterpreter.get(); }
  void SetInterpreter(std::unique_ptr<TAutoCompleteInterpreter> AInterpreter) {
    FACInterpreter = std::move(AInterpreter);
  }

  // Nothing while disabled or without an environment. Otherwise the environment's
  // default objects (always, with all their commands), then every tracked object
  // of its namespace's registry, which it now follows.
  void RebuildThesaurus() override;

protected:
  // Exception "No Thesaurus assigned" or "No Interpreter assigned" without
  // them. A line beginning with one "_" (not "__") is completed without it and
  // LeftText gets it back.
  void DoGetResults(const std::string& AInputText, std::int32_t ACaretPos, std::int32_t ASelStart, std::int32_t ASelEnd,
                    TAutoCompleteResults& AResults) override;

private:
  bool ShouldTrackObject(TQvxObject* AObject) const;
  void ObjectWasRegistered(TQvxObject* AObject);
  void ObjectWasUnregistered(TQvxObject* AObject);
  void Unsubscribe();

  std::unique_ptr<TAutoCompleteThesaurus> FThesaurus;
  std::unique_ptr<TAutoCompleteInterpreter> FACInterpreter;
  TQvxObjectRegistry* FObjectRegistry = nullptr;  // not owned
  // The environment's default objects as of the last rebuild.
  std::unordered_set<TQvxObject*> FDefaultTargetsTracker;
};

class TAutoCompleterFactory {
public:
  // The command language's completer over the interpreter's environment,
  // offering the whole command catalogue with each command's parameters,
  // enabled as the stored switch of the running product says; null when the
  // interpreter is none of the command language's.
  static std::unique_ptr<TAutoCompleter> CreateQvxAutoCompleter(
      TQvxInterpreter_Virtual* AInterpreter, TAutoCompleteObjectRegistry_VirtualClass ARegistryClass,
      TAutoCompleteTypeNameGenerator_VirtualClass ATypeNameGeneratorClass);
};

// The product whose stored switch enables new completers: this program's
// (ResultViewer3D) unless the program's start names another.
void SetAutoCompleteProductType(TProductType AProductType);
TProductType AutoCompleteProductType();

}  // namespace qvx
