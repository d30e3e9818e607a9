// What kind of project is open and how it is stored: the project types of the
// suite with their file, folder and zip extensions, display names and input
// programs; project modes, open modes, copy destinations and the outcomes of a
// step change; and the calculation-type codes that phases carry, with their
// captions and fixed identifiers.
//
// Extensions keep the letter case of the tables; whoever compares them with file
// names compares without regard to case. Display names are empty until
// InitializeProjectEnvironmentTexts fills them, once, in the user-interface
// language of that moment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Enum.h"

namespace qvx {

// Columns: value, display name (translated unless the last column is 0),
// project-file extension (plain, material point), data-folder extension (plain,
// material point), zip extension, translate the display name.
#define QVX_PROJECT_TYPE(X)                                                                       \
  X(ptUndefined, "Undefined", "Undefined", "Undefined", "Undefined", "Undefined", "Undefined", 1) \
  X(ptQuelto3DCalora, "Quelto 3D Calora", ".QHF", ".QHF", ".DHF", ".DHF", ".QHDZIP", 1)           \
  X(ptQuelto3DFoundation, "Quelto 3D Foundation", ".QF3", ".QF3", ".DF3", ".DF3", ".QF3ZIP", 1)   \
  X(ptQuelto2DVanilla, "QUELTO 2D Classic", ".QVX", ".QVX", ".DTA", ".DTA", ".QVXZIP", 1)         \
  X(ptQuelto2DKinetra, "QUELTO 2D Classic", ".QVX", ".QVX", ".DTA", ".DTA", ".QVXZIP", 1)         \
  X(ptQuelto2DFlow, "Seepwise", ".QVX", ".QVX", ".DTA", ".DTA", ".QVXZIP", 1)                     \
  X(ptQuelto3DT, "", ".QL3", ".QL3", ".DT3", ".DT3", "", 1)                                       \
  X(ptQuelto3DComplete, "QUELTO 3D", ".q3d", ".qm3d", ".q3dat", ".qm3dat", "", 1)                 \
  X(ptQuelto3DTOVAN, "Quelto-Tovan", ".TVP", ".TVP", ".TVN", ".TVN", "", 1)                       \
  X(ptQuelto3DQSMPM, "", ".TVP", ".TVP", ".TVN", ".TVN", "", 1)                                   \
  X(ptQuelto3DDYNMPM, "", ".TVP", ".TVP", ".TVN", ".TVN", "", 1)                                  \
  X(ptQuelto3DCompleteOld, "Temporary", ".QX3", ".QX3", ".QX3DAT", ".QX3DAT", "", 0)              \
  X(ptQuelto2D2010OrNewer, "", ".Q2D", ".Q2D", ".Q2DAT", ".Q2DAT", "", 1)                         \
  X(ptQuelto2DX, "QUELTO 2D", ".q2dx", ".q2dx", ".q2dxdat", ".q2dxdat", "", 1)
QVX_ENUM(TProjectType, std::uint8_t, QVX_PROJECT_TYPE)
using enum TProjectType;

#define QVX_PROJECT_MODE(X) X(pmFull) X(pmUnknown) X(pmBeta) X(pmDevelopment)
QVX_ENUM(TProjectMode, std::uint8_t, QVX_PROJECT_MODE)
#undef QVX_PROJECT_MODE
using enum TProjectMode;
using TProjectModeSet = EnumSet<TProjectMode>;

// How a project was opened: by the user, or by another program of the suite.
#define QVX_OPEN_MODE(X) X(smStandalone) X(smAutomation)
QVX_ENUM(TOpenMode, std::uint8_t, QVX_OPEN_MODE)
#undef QVX_OPEN_MODE
using enum TOpenMode;

// Where a view is printed or copied to.
#define QVX_COPY_DESTINATION(X) X(cdPrinter) X(cdWMFFile) X(cdEMFFile) X(cdClipBoard) X(cdExport)
QVX_ENUM(TCopyDestination, std::uint8_t, QVX_COPY_DESTINATION)
#undef QVX_COPY_DESTINATION
using enum TCopyDestination;

// Outcome of switching the displayed calculation step.
#define QVX_CHANGE_STEP_ERROR_TYPE(X) X(ceNone) X(ceStepNotFound) X(ceDataModelError) X(ceProjectModified)
QVX_ENUM(TChangeStepErrorType, std::uint8_t, QVX_CHANGE_STEP_ERROR_TYPE)
#undef QVX_CHANGE_STEP_ERROR_TYPE
using enum TChangeStepErrorType;

// --- Project types ----------------------------------------------------------------

// The project-file extension of the type; AIsMPM picks the material-point
// variant, which only ptQuelto3DComplete distinguishes. A value outside the
// enumeration gives an empty text.
std::string_view GetProjectFileExtension(TProjectType AProjectType, bool AIsMPM);
// The data-folder extension of the type, likewise.
std::string_view GetProjectDataDirExtension(TProjectType AProjectType, bool AIsMPM);
// The zip extension (empty for the types that have none).
std::string_view GetProjectZipExtension(TProjectType AProjectType);
// The display name in the user-interface language (empty before
// InitializeProjectEnvironmentTexts, and always empty for the unnamed types).
const std::string& GetProjectTypeDisplayName(TProjectType AProjectType);
// File name of the suite's input program that edits projects of the type, and
// the class name of that program's main window ("Undefined" for ptUndefined; an
// empty file name where the type has no input program).
std::string_view GetProjectTypeInputProgram(TProjectType AProjectType);
std::string_view GetProjectTypeInputProgramWindowClass(TProjectType AProjectType);

// Fills the display-name table in the current user-interface language. The
// program body calls it once during start-up, after the language is set; later
// calls change nothing. Thread-safe.
void InitializeProjectEnvironmentTexts();

// --- Calculation-type codes --------------------------------------------------------

// Phases, calculation information and the project-information file carry the
// calculation type and the loading input of a phase as codes of one code space.
using TCalcTypeCode = std::uint16_t;

inline constexpr std::size_t CalcTypeCodeIdentifierCount = 501;

// The code's caption in the user-interface language; "N/A" for codes without one.
std::string CalcTypeCodeToCaption(TCalcTypeCode ACode);
// True for the dynamic calculation types: dynamic analysis (4) and free vibration (10).
bool IsDynamicCalcTypeCode(TCalcTypeCode ACode);
// The fixed identifier of a code from 0 to 500 (empty for codes without one and
// for every index outside the table). "Consolidation" stands at 2 and at 302.
std::string_view CalcTypeCodeIdentifiers(std::size_t AIndex);

}  // namespace qvx
