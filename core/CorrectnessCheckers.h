// A small framework for checking an object and reporting findings. A finding is
// a TFeedback (severity, title, details, optional picture) with any number of
// TFeedbackActions (a titled command the user can run, for example one that
// repairs the finding). Checkers are classes, never instances: a checker class
// is a class reference (a TCorrectnessChecker object, one per class) whose
// class-level operations are its virtual members; a process-wide registry runs
// every registered checker class against a target.
//
//   class TCCMissingMaterial : public TCorrectnessChecker {
//   public:
//     static const TCCMissingMaterial& ClassType() { static const TCCMissingMaterial c; return c; }
//     TCCMissingMaterial() : TCorrectnessChecker("TCCMissingMaterial", &TCorrectnessChecker::ClassType()) {}
//     void DoCheck(TObject* ATarget, TFeedbackList& AList, TFeedbackSeverity AMin) const override;
//   };
//   TCorrectnessCheckers::RegisterCheckerClass(&TCCMissingMaterial::ClassType());
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_FEEDBACK_SEVERITY(X) X(fsTip) X(fsHint) X(fsWarning) X(fsError)
QVX_ENUM(TFeedbackSeverity, std::uint8_t, QVX_FEEDBACK_SEVERITY)
#undef QVX_FEEDBACK_SEVERITY
using enum TFeedbackSeverity;

QVX_DECLARE_EXCEPTION(ERunMethodParameter, Exception);

using TRunMethod = std::function<void()>;
using TRunMethodWithArg = std::function<void(TObject* ATarget)>;
using TRunMethodWithTwoArgs = std::function<void(TObject* ATarget0, TObject* ATarget1)>;

// A caption and a reference the action's creator attaches (not owned).
class TExtraParameter : public TObject {
public:
  TExtraParameter(std::string ACaption, TObject* AParameter) : FCaption(std::move(ACaption)), FParameter(AParameter) {}
  std::string ClassName() const override { return "TExtraParameter"; }

  const std::string& Caption() const { return FCaption; }
  TObject* Parameter() const { return FParameter; }

private:
  std::string FCaption;
  TObject* FParameter = nullptr;
};

using TExtraParameterList = TObjectList<TExtraParameter>;

// A titled command the user can run. Exactly one of the three closures is set,
// by the constructor used.
class TFeedbackAction : public TObject {
public:
  TFeedbackAction(std::string ATitle, TRunMethod ARunMethod, bool AIsTitleFormatted = false);
  TFeedbackAction(std::string ATitle, TRunMethodWithArg ARunMethod, bool AIsTitleFormatted = false);
  TFeedbackAction(std::string ATitle, TRunMethodWithTwoArgs ARunMethod, bool AIsTitleFormatted = false);
  std::string ClassName() const override { return "TFeedbackAction"; }

  const std::string& Title() const { return FTitle; }
  bool IsTitleFormatted() const { return FIsTitleFormatted; }

  // Adds an owned extra parameter.
  void AddExtraParameter(const std::string& ACaption, TObject* AParameter);
  TExtraParameter* GetExtraParameter(int AIndex) const { return FExtraParameters.Items(AIndex); }
  const TExtraParameterList& ExtraParameters() const { return FExtraParameters; }
  int ExtraParametersCount() const { return FExtraParameters.Count(); }

  // Runs the closure with as many targets as it takes, dropping surplus ones. A
  // closure that takes more targets than given raises ERunMethodParameter
  // "<class>: \"<title>\". Called run method with %d parameters, but expected %d (or more)".
  void Run();
  void Run(TObject* ATarget);
  void Run(TObject* ATarget0, TObject* ATarget1);

private:
  void run(int ACount, TObject* ATarget0, TObject* ATarget1);

  std::string FTitle;
  bool FIsTitleFormatted = false;
  TRunMethod FRunMethod;
  TRunMethodWithArg FRunMethodWithArg;
  TRunMethodWithTwoArgs FRunMethodWithTwoArgs;
  TExtraParameterList FExtraParameters{true};
};

using TFeedbackActionList = TObjectList<TFeedbackAction>;

// One finding.
class TFeedback : public TObject {
public:
  // AImage is a picture object of the user interface, not owned (may be null).
  TFeedback(TFeedbackSeverity ASeverity, std::string ATitle, std::string ADetails, const TObject* AImage = nullptr);
  std::string ClassName() const override { return "TFeedback"; }

  TFeedbackSeverity Severity() const { return FSeverity; }
  const std::string& Title() const { return FTitle; }
  const std::string& Details() const { return FDetails; }
  const TObject* Image() const { return FImage; }

  // Takes ownership of the action.
  void AddAction(TFeedbackAction* AAction);
  TFeedbackAction* GetAction(int AIndex) const { return FActions.Items(AIndex); }
  const TFeedbackActionList& Actions() const { return FActions; }
  int ActionsCount() const { return FActions.Count(); }

  // Same severity, title and details (texts compared ignoring ASCII letter case).
  bool IsSame(TFeedbackSeverity ASeverity, const std::string& ATitle, const std::string& ADetails) const;
  // "title: details" when both are non-empty, otherwise the two simply joined.
  std::string AsString() const;
  // "T", "H", "W" or "E".
  char SeveritySymbol() const;

private:
  TFeedbackSeverity FSeverity = fsTip;
  std::string FTitle;
  std::string FDetails;
  const TObject* FImage = nullptr;
  TFeedbackActionList FActions{true};
};

using TFeedbackList = TObjectList<TFeedback>;

using TClassArray = std::vector<const ClassInfo*>;

// The class reference of a checker class. Concrete checkers derive from it, with
// one instance per class standing for the class itself.
class TCorrectnessChecker : public ClassInfo {
public:
  TCorrectnessChecker(std::string AClassName, const TCorrectnessChecker* AParent);

  // The base class's own reference.
  static const TCorrectnessChecker& ClassType();

  // The object classes the checker applies to; by default the root object class
  // (RootObjectClass), which every target belongs to.
  virtual TClassArray GetSupportedClasses() const;
  virtual bool AllowDescendantClasses() const { return true; }
  // False when ignored globally or for the target; otherwise whether the target's
  // class is a supported class or (with AllowDescendantClasses) derives from one.
  virtual bool IsApplicable(TObject* ATarget) const;
  // The checker's work: append findings of at least the minimum severity.
  // The base raises EAbstractError.
  virtual void DoCheck(TObject* ATarget, TFeedbackList& AFeedbackList, TFeedbackSeverity AMinimumFeedbackLevel) const;
  // The class name without a leading "TCC" (any letter case), else without a
  // leading "T"; raises Exception "Incorrect checker type name for %s" when nothing is left.
  virtual std::string GetCheckerTypeName() const;
  // "Ignore" followed by GetCheckerTypeName.
  virtual std::string GetIgnoreOptionName() const;
  virtual bool IsIgnoredGlobally() const;
  virtual bool IsIgnoredLocally(TObject* ATarget) const;
  // Where a checker's option is looked up is its own business; false by default.
  virtual bool IgnoreGlobally(const std::string& AOptionName) const { return false; }
  virtual bool IgnoreLocally(TObject* ATarget, const std::string& AOptionName) const { return false; }
  // DoCheck when applicable and a list is given.
  virtual void Check(TObject* ATarget, TFeedbackList* AFeedbackList, TFeedbackSeverity AMinimumFeedbackLevel) const;

protected:
  // For the base class's own reference only.
  TCorrectnessChecker();
};

using TCorrectnessCheckerClass = const TCorrectnessChecker*;

// The class every object belongs to, the default supported class of checkers.
const ClassInfo& RootObjectClass();

// How checkers learn the class of a target: the object model installs a
// resolver that answers its objects' class references. Without one (or for a
// null answer) a target belongs to the root object class only.
using TTargetClassResolver = std::function<const ClassInfo*(const TObject& ATarget)>;
TTargetClassResolver SetTargetClassResolver(TTargetClassResolver AResolver);
const ClassInfo& TargetClassOf(const TObject& ATarget);

using TCheckerFilterFunc = std::function<bool(TCorrectnessCheckerClass AChecker, TObject* ATarget)>;

class TCorrectnessCheckers {
public:
  // Appends the class unless it is already registered.
  static void RegisterCheckerClass(TCorrectnessCheckerClass AClass);
  static void UnregisterCheckerClass(TCorrectnessCheckerClass AClass);
  static int Count();
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  static TCorrectnessCheckerClass GetItem(int AIndex);
  static TCorrectnessCheckerClass Items(int AIndex) { return GetItem(AIndex); }

  // For each registered class in order of registration that the filter (when
  // given) accepts: sets ConsiderIgnoreSettings to AConsiderIgnoreSettings for the
  // checker's Check and then puts the previous value back (also when the checker raises).
  static void RunCheckers(TObject* ATarget, TFeedbackList* AFeedbackList, bool AConsiderIgnoreSettings,
                          TFeedbackSeverity AMinimumFeedbackLevel, const TCheckerFilterFunc& AFilterProcedure = {});

  // Whether checkers consult the ignore settings while they run (true at start).
  static bool ConsiderIgnoreSettings();
  static void SetConsiderIgnoreSettings(bool AValue);

  // Unit start and end: an empty registry, the flag on.
  static void Initialize();
  static void Finalize();
};

class TFeedbackSeverityTool {
public:
  // The translation of "Tip", "Hint", "Warning" or "Error"; another value raises
  // Exception "Unhandled severity: %d".
  static std::string GetSingularCaption(TFeedbackSeverity ASeverity);
  // The translation of "Tips", "Hints", "Warnings" or "Errors".
  static std::string GetPluralCaption(TFeedbackSeverity ASeverity);
  // The four plural captions in severity order.
  static std::vector<std::string> GetAllPluralCaptions();
};

}  // namespace qvx
