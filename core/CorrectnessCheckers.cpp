/*
 * Runs registered checkers against an object and collects their findings, each a severity, a text
 * and optional repair commands. RunCheckers copies the registry, applies the filter and calls each
 * checker's Check, which goes on to DoCheck only if IsApplicable accepts the target. IsApplicable
 * combines the checker's ignore options with the class that the installed resolver reports for the
 * target. The registry, the resolver and the ignore flag are process-wide; the first two have a
 * mutex each, the flag is atomic. Initialize empties the registry, so checkers have to be
 * registered after it.
 */
#include "core/CorrectnessCheckers.h"

#include <algorithm>
#include <mutex>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace correctness_checkers {

std::mutex registryLock;
// Built on first use, so it exists whichever unit asks first. It holds plain pointers: a
// registered class object must outlive its registration, as the static ones returned by ClassType
// do.
std::vector<TCorrectnessCheckerClass>& registry() {
  static std::vector<TCorrectnessCheckerClass> classes;
  return classes;
}

// IsApplicable does not read this flag itself; an override of IgnoreGlobally or IgnoreLocally that
// should obey it has to ask ConsiderIgnoreSettings.
std::atomic<bool> considerIgnoreSettings{true};

std::mutex resolverLock;
TTargetClassResolver& resolver() {
  static TTargetClassResolver installed;
  return installed;
}

std::string quotedTitle(const std::string& className, const std::string& title) {
  return className + ": \"" + title + "\"";
}

}  // namespace correctness_checkers

// --- Feedback --------------------------------------------------------------------

TFeedbackAction::TFeedbackAction(std::string ATitle, TRunMethod ARunMethod, bool AIsTitleFormatted)
    : FTitle(std::move(ATitle)), FIsTitleFormatted(AIsTitleFormatted), FRunMethod(std::move(ARunMethod)) {}

// std::function accepts only closures callable with its signature, so the number of parameters a
// lambda takes selects the constructor.
TFeedbackAction::TFeedbackAction(std::string ATitle, TRunMethodWithArg ARunMethod, bool AIsTitleFormatted)
    : FTitle(std::move(ATitle)), FIsTitleFormatted(AIsTitleFormatted), FRunMethodWithArg(std::move(ARunMethod)) {}

TFeedbackAction::TFeedbackAction(std::string ATitle, TRunMethodWithTwoArgs ARunMethod, bool AIsTitleFormatted)
    : FTitle(std::move(ATitle)), FIsTitleFormatted(AIsTitleFormatted), FRunMethodWithTwoArgs(std::move(ARunMethod)) {}

void TFeedbackAction::AddExtraParameter(const std::string& ACaption, TObject* AParameter) {
  FExtraParameters.Add(std::make_unique<TExtraParameter>(ACaption, AParameter));
}

void TFeedbackAction::Run() { run(0, nullptr, nullptr); }

void TFeedbackAction::Run(TObject* ATarget) { run(1, ATarget, nullptr); }

void TFeedbackAction::Run(TObject* ATarget0, TObject* ATarget1) { run(2, ATarget0, ATarget1); }

// ACount tells a null target from one not given: Run(nullptr) counts as one target and reaches a
// one-argument closure. For a two-argument closure, Run(a) gives ACount 1 against expected 2 and
// raises; for a one-argument closure, Run(a, b) drops b.
void TFeedbackAction::run(int ACount, TObject* ATarget0, TObject* ATarget1) {
  int expected;
  if (FRunMethodWithTwoArgs) {
    expected = 2;
    if (ACount >= 2) return FRunMethodWithTwoArgs(ATarget0, ATarget1);
  } else if (FRunMethodWithArg) {
    expected = 1;
    if (ACount >= 1) return FRunMethodWithArg(ATarget0);
  } else if (FRunMethod) {
    return FRunMethod();
  } else {
    // Reached when the constructor was given an empty std::function, which leaves all three
    // closures unset.
    throw Exception(correctness_checkers::quotedTitle(ClassName(), FTitle) + ": unhandled run method reference type!");
  }
  // Only the one- and two-argument branches fall through to here, so expected has been set.
  throw ERunMethodParameter(
      correctness_checkers::quotedTitle(ClassName(), FTitle) +
      Format(". Called run method with %d parameters, but expected %d (or more)", {ACount, expected}));
}

TFeedback::TFeedback(TFeedbackSeverity ASeverity, std::string ATitle, std::string ADetails, const TObject* AImage)
    : FSeverity(ASeverity), FTitle(std::move(ATitle)), FDetails(std::move(ADetails)), FImage(AImage) {}

void TFeedback::AddAction(TFeedbackAction* AAction) { FActions.Add(AAction); }

bool TFeedback::IsSame(TFeedbackSeverity ASeverity, const std::string& ATitle, const std::string& ADetails) const {
  return FSeverity == ASeverity && SameTextAscii(FTitle, ATitle) && SameTextAscii(FDetails, ADetails);
}

std::string TFeedback::AsString() const {
  if (!FTitle.empty() && !FDetails.empty()) return Format("%s: %s", {FTitle, FDetails});
  return FTitle + FDetails;
}

char TFeedback::SeveritySymbol() const {
  switch (FSeverity) {
    case fsTip: return 'T';
    case fsHint: return 'H';
    case fsWarning: return 'W';
    case fsError: return 'E';
  }
  // Reached only by a value cast from outside the four enumerators.
  throw Exception(Format("Unexpected severity level: %d", {static_cast<int>(Ord(FSeverity))}));
}

// --- Checkers --------------------------------------------------------------------

const ClassInfo& RootObjectClass() {
  // Class references are compared by address, so this single object has to be used wherever the
  // root class is meant; another ClassInfo named "TObject" would not match.
  static const ClassInfo root("TObject", nullptr);
  return root;
}

TTargetClassResolver SetTargetClassResolver(TTargetClassResolver AResolver) {
  std::lock_guard lock(correctness_checkers::resolverLock);
  // After the swap AResolver holds the former resolver, which the caller can keep and install
  // again later.
  std::swap(correctness_checkers::resolver(), AResolver);
  return AResolver;
}

const ClassInfo& TargetClassOf(const TObject& ATarget) {
  TTargetClassResolver resolver;
  {
    std::lock_guard lock(correctness_checkers::resolverLock);
    // The copy is called after the lock is released, so a resolver may itself call
    // SetTargetClassResolver without deadlock, and replacing it meanwhile does not destroy the one
    // in use.
    resolver = correctness_checkers::resolver();
  }
  const ClassInfo* found = resolver ? resolver(ATarget) : nullptr;
  return found ? *found : RootObjectClass();
}

// Ends the parent chain. It must not call ClassType, whose static object is being built by this
// very constructor.
TCorrectnessChecker::TCorrectnessChecker() : ClassInfo("TCorrectnessChecker", nullptr) {}

TCorrectnessChecker::TCorrectnessChecker(std::string AClassName, const TCorrectnessChecker* AParent)
    : ClassInfo(std::move(AClassName), AParent ? AParent : &ClassType()) {}

const TCorrectnessChecker& TCorrectnessChecker::ClassType() {
  static const TCorrectnessChecker base;
  return base;
}

TClassArray TCorrectnessChecker::GetSupportedClasses() const { return {&RootObjectClass()}; }

// A null target counts as the root class, so a checker with the default supported classes accepts
// it and its DoCheck must cope with null.
bool TCorrectnessChecker::IsApplicable(TObject* ATarget) const {
  if (IsIgnoredGlobally() || IsIgnoredLocally(ATarget)) return false;
  const ClassInfo& targetClass = ATarget ? TargetClassOf(*ATarget) : RootObjectClass();
  const bool descendants = AllowDescendantClasses();
  for (const ClassInfo* supported : GetSupportedClasses()) {
    if (!supported) continue;
    if (supported == &targetClass) return true;
    if (!descendants) continue;
    // Every class derives from the root object class, whatever its own root.
    if (supported == &RootObjectClass() || targetClass.InheritsFrom(*supported)) return true;
  }
  return false;
}

void TCorrectnessChecker::DoCheck(TObject*, TFeedbackList&, TFeedbackSeverity) const {
  throw EAbstractError("Abstract Error");
}

// "TCCMissingMaterial" gives "MissingMaterial" and "TMeshChecker" gives "MeshChecker". The single
// "T" is matched in upper case only, so "tMesh" stays whole. "TCC" or "T" alone leaves nothing and
// raises.
std::string TCorrectnessChecker::GetCheckerTypeName() const {
  const std::string& name = ClassName();
  std::string result;
  if (StartsTextAscii("TCC", name)) result = name.substr(3);
  else if (!name.empty() && name[0] == 'T') result = name.substr(1);
  else result = name;
  if (result.empty()) throw Exception(Format("Incorrect checker type name for %s", {name}));
  return result;
}

// "TCCMissingMaterial" yields "IgnoreMissingMaterial". Renaming a checker class therefore changes
// the option it is looked up by, unless this is overridden.
std::string TCorrectnessChecker::GetIgnoreOptionName() const { return "Ignore" + GetCheckerTypeName(); }

bool TCorrectnessChecker::IsIgnoredGlobally() const { return IgnoreGlobally(GetIgnoreOptionName()); }

bool TCorrectnessChecker::IsIgnoredLocally(TObject* ATarget) const {
  return IgnoreLocally(ATarget, GetIgnoreOptionName());
}

void TCorrectnessChecker::Check(TObject* ATarget, TFeedbackList* AFeedbackList,
                                TFeedbackSeverity AMinimumFeedbackLevel) const {
  // Without a list not even the ignore options are consulted.
  if (AFeedbackList && IsApplicable(ATarget)) DoCheck(ATarget, *AFeedbackList, AMinimumFeedbackLevel);
}

void TCorrectnessCheckers::RegisterCheckerClass(TCorrectnessCheckerClass AClass) {
  if (!AClass) return;
  std::lock_guard lock(correctness_checkers::registryLock);
  auto& classes = correctness_checkers::registry();
  if (std::find(classes.begin(), classes.end(), AClass) == classes.end()) classes.push_back(AClass);
}

void TCorrectnessCheckers::UnregisterCheckerClass(TCorrectnessCheckerClass AClass) {
  std::lock_guard lock(correctness_checkers::registryLock);
  auto& classes = correctness_checkers::registry();
  classes.erase(std::remove(classes.begin(), classes.end(), AClass), classes.end());
}

int TCorrectnessCheckers::Count() {
  std::lock_guard lock(correctness_checkers::registryLock);
  return static_cast<int>(correctness_checkers::registry().size());
}

TCorrectnessCheckerClass TCorrectnessCheckers::GetItem(int AIndex) {
  std::lock_guard lock(correctness_checkers::registryLock);
  const auto& classes = correctness_checkers::registry();
  if (AIndex < 0 || AIndex >= static_cast<int>(classes.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return classes[static_cast<std::size_t>(AIndex)];
}

void TCorrectnessCheckers::RunCheckers(TObject* ATarget, TFeedbackList* AFeedbackList, bool AConsiderIgnoreSettings,
                                       TFeedbackSeverity AMinimumFeedbackLevel,
                                       const TCheckerFilterFunc& AFilterProcedure) {
  std::vector<TCorrectnessCheckerClass> classes;
  {
    std::lock_guard lock(correctness_checkers::registryLock);
    // Checkers run on this copy with the lock released, so they may register or unregister classes
    // without deadlock. Such changes take effect in the next run; a class removed meanwhile is
    // still called in this one.
    classes = correctness_checkers::registry();
  }
  for (const TCorrectnessCheckerClass checker : classes) {
    // The filter runs before the flag is changed, so it sees the caller's setting.
    if (AFilterProcedure && !AFilterProcedure(checker, ATarget)) continue;
    const bool previous = correctness_checkers::considerIgnoreSettings.exchange(AConsiderIgnoreSettings);
    try {
      checker->Check(ATarget, AFeedbackList, AMinimumFeedbackLevel);
    } catch (...) {
      correctness_checkers::considerIgnoreSettings.store(previous);
      // The remaining checkers are skipped; findings already added stay in the list.
      throw;
    }
    correctness_checkers::considerIgnoreSettings.store(previous);
  }
}

bool TCorrectnessCheckers::ConsiderIgnoreSettings() { return correctness_checkers::considerIgnoreSettings.load(); }

// A value set from inside a checker lasts only until that checker returns, because RunCheckers
// then restores the earlier one.
void TCorrectnessCheckers::SetConsiderIgnoreSettings(bool AValue) {
  correctness_checkers::considerIgnoreSettings.store(AValue);
}

void TCorrectnessCheckers::Initialize() {
  {
    std::lock_guard lock(correctness_checkers::registryLock);
    correctness_checkers::registry().clear();
  }
  correctness_checkers::considerIgnoreSettings.store(true);
}

void TCorrectnessCheckers::Finalize() {
  std::lock_guard lock(correctness_checkers::registryLock);
  // Drops the references only; the checker class objects are not deleted.
  correctness_checkers::registry().clear();
}

// --- Severity captions -------------------------------------------------------------

std::string TFeedbackSeverityTool::GetSingularCaption(TFeedbackSeverity ASeverity) {
  switch (ASeverity) {
    case fsTip: return TranslateText("Tip");
    case fsHint: return TranslateText("Hint");
    case fsWarning: return TranslateText("Warning");
    case fsError: return TranslateText("Error");
  }
  throw Exception(Format("Unhandled severity: %d", {static_cast<int>(Ord(ASeverity))}));
}

std::string TFeedbackSeverityTool::GetPluralCaption(TFeedbackSeverity ASeverity) {
  switch (ASeverity) {
    case fsTip: return TranslateText("Tips");
    case fsHint: return TranslateText("Hints");
    case fsWarning: return TranslateText("Warnings");
    case fsError: return TranslateText("Errors");
  }
  throw Exception(Format("Unhandled severity: %d", {static_cast<int>(Ord(ASeverity))}));
}

std::vector<std::string> TFeedbackSeverityTool::GetAllPluralCaptions() {
  std::vector<std::string> captions;
  // Relies on the severities being numbered from 0 without gaps. A severity added to the enum
  // needs a case in GetPluralCaption, or this loop raises.
  for (std::size_t i = 0; i < EnumCount<TFeedbackSeverity>(); ++i)
    captions.push_back(GetPluralCaption(static_cast<TFeedbackSeverity>(i)));
  return captions;
}

}  // namespace qvx
