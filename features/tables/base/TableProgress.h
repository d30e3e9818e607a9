// The progress reports of table building and filtering: the sender (the
// constructor or the grid), the stage, the percent
// done, whether to redraw at once, a rectangle (empty here) and a message. The
// owning window passes them on to its progress display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ClassesTypes.h"
#include "runtime/Object.h"
#include "runtime/Enum.h"

namespace qvx {

#define QVX_PROGRESS_STAGE(X) X(psStarting) X(psRunning) X(psEnding)
QVX_ENUM(TProgressStage, std::uint8_t, QVX_PROGRESS_STAGE)
#undef QVX_PROGRESS_STAGE

using TTableProgressEvent = std::function<void(const void* ASender, TProgressStage AStage, std::uint8_t APercentDone,
                                               bool ARedrawNow, const TRect& ARect, const std::string& AMessage)>;

}  // namespace qvx
