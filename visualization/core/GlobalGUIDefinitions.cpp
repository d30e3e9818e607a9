/*
 * Answers lookups about plot types, supplies the fixed user-interface texts and builds the
 * viewer's registry paths. Lookups turn the enum value into an index into compile-time tables,
 * except for display names, which come from a text store shared with the fixed texts. Registering
 * and unregistering refill that whole store, translated or in English. Registry paths start from a
 * root key supplied by a replaceable function, which is guarded by a mutex.
 */
#include "visualization/core/GlobalGUIDefinitions.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

#include "core/Translate.h"
#include "storage/QueltoRegistry.h"

namespace qvx {

namespace global_gui_definitions {

constexpr std::size_t kPlotTypeCount = EnumCount<TPlotType>();

// Each macro picks one column of QVX_PLOT_TYPE, so the three arrays share the list's row order and
// one index fits them all: index 1, ptNodeArrows, gives "Arrows", 17 and true.
#define QVX_PLOT_TYPE_NAME(id, name, image, scaled) name,
constexpr std::array<std::string_view, kPlotTypeCount> kPlotTypeNames = {QVX_PLOT_TYPE(QVX_PLOT_TYPE_NAME)};
#undef QVX_PLOT_TYPE_NAME
#define QVX_PLOT_TYPE_IMAGE(id, name, image, scaled) image,
constexpr std::array<int, kPlotTypeCount> kPlotTypeImages = {QVX_PLOT_TYPE(QVX_PLOT_TYPE_IMAGE)};
#undef QVX_PLOT_TYPE_IMAGE
#define QVX_PLOT_TYPE_SCALED(id, name, image, scaled) scaled,
constexpr std::array<bool, kPlotTypeCount> kPlotTypeScaled = {QVX_PLOT_TYPE(QVX_PLOT_TYPE_SCALED)};
#undef QVX_PLOT_TYPE_SCALED

constexpr std::string_view kPrintingText = "Printing ...";
constexpr std::string_view kCopyingText = "Copying ...";
constexpr std::string_view kProgramTitle = "QUELTO - Finite Element Code for Soil and Rock Analyses";
constexpr std::string_view kProgramSubTitle = "Finite Element Code for Soil and Rock Analyses";

// The texts as registered; English until RegisterGUIDefinitions runs.
struct TTexts {
  std::array<std::string, kPlotTypeCount> PlotTypeNames;
  std::string Printing, Copying, Title, SubTitle;

  // Starts from the English constants, not from the stored strings, so repeated calls never
  // translate a translation.
  void Fill(std::string (*translate)(std::string_view)) {
    for (std::size_t i = 0; i < kPlotTypeCount; ++i) PlotTypeNames[i] = translate(kPlotTypeNames[i]);
    Printing = translate(kPrintingText);
    Copying = translate(kCopyingText);
    Title = translate(kProgramTitle);
    SubTitle = translate(kProgramSubTitle);
  }
};

std::string Untranslated(std::string_view AText) { return std::string(AText); }

// Built on first use, so a lookup before registration already finds the English texts, whatever
// the order of static initialisation.
TTexts& Texts() {
  static TTexts texts = [] {
    TTexts t;
    t.Fill(&Untranslated);
    return t;
  }();
  return texts;
}

std::mutex& RootKeyLock() {
  static std::mutex lock;
  return lock;
}

// Hands out a reference to the shared function; hold RootKeyLock while reading or replacing it.
TQueltoRootKeyFunction& RootKeyFunction() {
  static TQueltoRootKeyFunction function;
  return function;
}

// Adds the separating backslash itself: with root key R, "Vistar\FormPos\" becomes
// R\Vistar\FormPos\.
std::string SettingsKey(std::string_view ASubPath) { return GetQueltoRootKey() + "\\" + std::string(ASubPath); }

}  // namespace global_gui_definitions

using namespace global_gui_definitions;

// An unknown text and "ptNone" give the same result, so a caller cannot tell them apart.
TPlotType PlotTypeFromString(std::string_view AText) {
  return EnumFromName<TPlotType>(AText).value_or(TPlotType::ptNone);
}

// The bounds check makes a value cast from an outside number read as false instead of indexing
// past the table.
bool IsScaledPlotType(TPlotType APlotType) {
  const auto i = static_cast<std::size_t>(APlotType);
  return i < kPlotTypeCount && kPlotTypeScaled[i];
}

// This list is separate from the QVX_PLOT_TYPE table: a new plot type reads false until it is
// added here.
bool IsStressPointPlotType(TPlotType APlotType) {
  switch (APlotType) {
    case TPlotType::ptPrincipalDirectionsNoColour:
    case TPlotType::ptStressPointColoring:
    case TPlotType::ptCenterPrincipalDirectionsNoColour:
    case TPlotType::ptStressPointLabels:
    case TPlotType::ptStressPointArrows:
    case TPlotType::ptPrincipalDirections:
    case TPlotType::ptCenterPrincipalDirections: return true;
    default: return false;
  }
}

std::string PlotTypeDisplayName(TPlotType APlotType) {
  const auto i = static_cast<std::size_t>(APlotType);
  return i < kPlotTypeCount ? Texts().PlotTypeNames[i] : std::string();
}

int PlotTypeImageIndex(TPlotType APlotType) {
  const auto i = static_cast<std::size_t>(APlotType);
  return i < kPlotTypeCount ? kPlotTypeImages[i] : -1;
}

std::string PrintingText() { return Texts().Printing; }
std::string CopyingText() { return Texts().Copying; }
std::string ProgramTitle() { return Texts().Title; }
std::string ProgramSubTitle() { return Texts().SubTitle; }

void RegisterGUIDefinitions() { Texts().Fill(&TranslateText); }

void UnregisterGUIDefinitions() { Texts().Fill(&Untranslated); }

std::string GetQueltoRootKey() {
  // The function is copied under the lock but called after its release, so it may itself use the
  // root-key functions without deadlocking, and replacing it meanwhile does not disturb the call.
  TQueltoRootKeyFunction function;
  {
    std::lock_guard lock(RootKeyLock());
    function = RootKeyFunction();
  }
  // Calling an empty std::function would throw, hence the test before falling back to the default
  // key.
  if (function) return function();
  return TQueltoRegistry::GetProductKey(pt3DVistarViewer);
}

// Swapping under one lock returns exactly the function that was replaced; passing it back later
// restores it.
TQueltoRootKeyFunction SetQueltoRootKeyFunction(TQueltoRootKeyFunction AFunction) {
  std::lock_guard lock(RootKeyLock());
  return std::exchange(RootKeyFunction(), std::move(AFunction));
}

// The paths are rebuilt on every call, so a newly installed root-key function takes effect at the
// next request.
std::string TGlobalGUIDefinitionsRegistry::GetVistarKey() { return SettingsKey("Vistar\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetAnimationSettingsKey() {
  return SettingsKey("Vistar\\AnimationSettings\\");
}
std::string TGlobalGUIDefinitionsRegistry::GetColorSettingsKey() { return SettingsKey("Vistar\\ColorSettings\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetFormPosKey() { return SettingsKey("Vistar\\FormPos\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetGeometrySettingsKey() {
  return SettingsKey("Vistar\\GeometrySettings\\");
}
std::string TGlobalGUIDefinitionsRegistry::GetGlobalSettingsKey() { return SettingsKey("Vistar\\SettingsGlobal\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetSettingsFormKey() { return SettingsKey("Vistar\\SettingsForm\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetSettingsManKey() { return SettingsKey("Vistar\\SettingsMan\\"); }
std::string TGlobalGUIDefinitionsRegistry::GetViewSettingsKey() { return SettingsKey("Vistar\\ViewSettings\\"); }

}  // namespace qvx
