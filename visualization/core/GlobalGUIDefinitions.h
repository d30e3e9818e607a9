// What the viewer's forms and plots share: the plot types with their display
// names and toolbar images, the registry keys of every settings area of the
// viewer, the print options of a view, the events of a view that switches its
// contour or plot type, and a few fixed texts.
//
// RegisterGUIDefinitions fills the translated texts once at start-up, after the
// user-interface language is chosen; identifiers are never translated.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Enum.h"
#include "runtime/Method.h"

namespace qvx {

enum class TContourType : std::uint16_t;

// The plot types: identifier, English display name, index of the toolbar image
// (-1: none; the Qt side maps indices to icons), and whether the plot is drawn
// to a length scale (the view form then offers the display type's scale group).
#define QVX_PLOT_TYPE(X)                                                           \
  X(ptNone, "None", -1, true)                                                      \
  X(ptNodeArrows, "Arrows", 17, true)                                              \
  X(ptContourLines, "Contour lines", 19, false)                                    \
  X(ptColorContourLines, "Coloured contour lines", 18, false)                      \
  X(ptShadings, "Shadings", 20, false)                                             \
  X(ptIsoAreas, "Iso surfaces", 48, false)                                         \
  X(ptGradient, "Gradient", 20, false)                                             \
  X(ptGradientWithLines, "Gradient with line", 21, false)                          \
  X(ptPrincipalDirectionsNoColour, "Principal directions", 22, true)               \
  X(ptDeformationsPlane, "Deformations plane", 41, true)                           \
  X(ptDistributionPlane, "Distribution plane", 43, true)                           \
  X(ptDeformation, "Deformations", 40, true)                                       \
  X(ptDistribution, "Distribution", 39, true)                                      \
  X(ptDistributionOpen, "Wireframe distribution", 60, true)                        \
  X(ptStressPointColoring, "Stress point coloring", 24, false)                     \
  X(ptShrinkShading, "Shading in model", 25, false)                                \
  X(ptShrinkContourLines, "Contour lines in model", 25, false)                     \
  X(ptShrinkColorContourLines, "Coloured contour lines in model", 25, false)       \
  X(ptSoilFill, "Colour soil", 25, false)                                          \
  X(ptGridPrincipalBoxes, "Principal boxes", 64, true)                             \
  X(ptGridGradientBoxes, "Grid gradient boxes", 27, false)                         \
  X(ptGridArrows, "Grid arrows", 65, true)                                         \
  X(ptUnused1, "Unused", -1, false)                                                \
  X(ptUnused2, "Unused", -1, false)                                                \
  X(ptPlasticPoints, "Plastic points", 44, false)                                  \
  X(ptCenterPrincipalDirectionsNoColour, "Center principal directions", 47, true)  \
  X(ptNodeLabels, "Node labels", 45, false)                                        \
  X(ptStressPointLabels, "Stress point labels", 45, false)                         \
  X(ptGridGradientGlyphs, "Grid gradient glyphs", 27, true)                        \
  X(ptGridDirGlyphs, "Grid directory glyphs", 27, true)                            \
  X(ptSingleIsoArea, "Iso surface", 18, false)                                     \
  X(ptStressPointArrows, "Arrows", 17, true)                                       \
  X(ptPrincipalDirections, "Coloured Principal directions", 54, true)              \
  X(ptCenterPrincipalDirections, "Coloured center principal directions", 55, true) \
  X(ptGridPrincipalBoxesNoColour, "Grid principal boxes", 26, true)                \
  X(ptFilterShading, "Shadings with cutoff value", 20, false)                      \
  X(ptDistributionEnvelope, "Distribution envelope", 38, true)                     \
  X(ptDistributionEnvelopeOpen, "Wireframe distribution envelope", 59, true)       \
  X(ptDistributionColor, "Colored distribution", 39, true)
QVX_ENUM(TPlotType, std::uint8_t, QVX_PLOT_TYPE)
using TPlotTypes = EnumSet<TPlotType>;

// The plot types offered for a result and the one chosen first.
struct TAvailablePlotTypes {
  TPlotTypes Types;
  TPlotType Default = TPlotType::ptNone;
};

// The identifier whose text equals AText without regard to case; ptNone when none does.
// Used by the text command that switches the plot type.
TPlotType PlotTypeFromString(std::string_view AText);
// Whether plots of the type are drawn to a length scale.
bool IsScaledPlotType(TPlotType APlotType);
// The plot types that show values at stress points (principal directions,
// colours, labels, arrows), whose extremes lie at stress points.
bool IsStressPointPlotType(TPlotType APlotType);
// The display name (translated at registration; English before it).
std::string PlotTypeDisplayName(TPlotType APlotType);
// The index of the type's image in the viewer's image list of plot types; -1 for none.
int PlotTypeImageIndex(TPlotType APlotType);

// The print options of a view.
struct TPrintRecord {
  bool PrintFrame = false;
  bool PrintProjectDirectory = false;
  bool PrintTitle = false;
  bool PrintLegend = false;
  bool PrintRulers = false;
  bool PrintCompanyLogo = false;
  std::int32_t FontScaling = 0;
  std::string ProjectDescription;
};

// What a view tells when it switches the contour it shows.
struct TPlotContourChangeInfo {
  TContourType FContourType{};
  std::int32_t FStateParameterIndex = 0;

  static TPlotContourChangeInfo Create(TContourType AContourType, std::int32_t AStateParameterIndex) {
    return {AContourType, AStateParameterIndex};
  }
};
using TPlotContourTypeChanged = Method<void(const TPlotContourChangeInfo&)>;
using TPlotTypeChanged = Method<void(const TPlotType&)>;

// The fixed texts (translated at registration): "Printing ...", "Copying ...",
// the program title and its subtitle, which is also the title of the plot frame
// that a project's views are drawn in.
std::string PrintingText();
std::string CopyingText();
std::string ProgramTitle();
std::string ProgramSubTitle();

// Start-up: sets the fixed texts and the plot types' display names, translated
// for the chosen language. Running it again registers them again.
void RegisterGUIDefinitions();
// Unit end: the texts are released (the English texts stand again).
void UnregisterGUIDefinitions();

// --- Registry keys -----------------------------------------------------------

// The product's registry root key below HKEY_CURRENT_USER (the start-up
// handler's product key of the running version), to which the viewer's own
// sub-paths are appended. By default the 3D viewer's key of the running version;
// the program's start-up installs its own answer once it knows the product.
std::string GetQueltoRootKey();
using TQueltoRootKeyFunction = std::function<std::string()>;
// Installs the answer of GetQueltoRootKey (an empty function restores the
// default) and returns the previous one.
TQueltoRootKeyFunction SetQueltoRootKeyFunction(TQueltoRootKeyFunction AFunction);

// The key paths of the viewer's settings areas below HKEY_CURRENT_USER: the
// product's root key, a backslash and the area's sub-path ("Vistar\ColorSettings\" ...).
class TGlobalGUIDefinitionsRegistry {
public:
  TGlobalGUIDefinitionsRegistry() = delete;

  static std::string GetVistarKey();
  static std::string GetAnimationSettingsKey();
  static std::string GetColorSettingsKey();
  static std::string GetFormPosKey();
  static std::string GetGeometrySettingsKey();
  static std::string GetGlobalSettingsKey();
  static std::string GetSettingsFormKey();
  static std::string GetSettingsManKey();
  static std::string GetViewSettingsKey();
};

}  // namespace qvx
