#include "visualization/rendering/RenderStatistics.h"

#include <GL/gl.h>

#include <cstring>
#include <string_view>

#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLineBatch.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/OpenGLProp.h"

namespace qvx {

namespace render_statistics {

thread_local TGLObjectLedger* current = nullptr;

constexpr std::string_view kMemoryInfoExtension = "GL_NVX_gpu_memory_info";
constexpr GLenum kTotalAvailableMemory = 0x9048;
constexpr GLenum kCurrentAvailableMemory = 0x9049;

void File(std::unordered_map<std::uint32_t, bool>& AObjects, std::uint32_t AName, bool ASelecting) {
  if (AName > 0) AObjects[AName] = ASelecting;
}

TGLObjectLedger::TCounts CountsOf(const std::unordered_map<std::uint32_t, bool>& AObjects) {
  TGLObjectLedger::TCounts counts;
  for (const auto& [name, selecting] : AObjects) ++(selecting ? counts.SelectCallLists : counts.CallLists);
  return counts;
}

// The extension string holds the name as a whole word.
bool HasExtension(std::string_view AName) {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (text == nullptr) return false;
  const std::string_view all(text);
  for (std::size_t at = all.find(AName); at != std::string_view::npos; at = all.find(AName, at + 1)) {
    const bool starts = at == 0 || all[at - 1] == ' ';
    const std::size_t end = at + AName.size();
    if (starts && (end == all.size() || all[end] == ' ')) return true;
  }
  return false;
}

}  // namespace render_statistics

TGLObjectLedger::~TGLObjectLedger() { Release(this); }

TGLObjectLedger* TGLObjectLedger::Current() { return render_statistics::current; }
void TGLObjectLedger::SetCurrent(TGLObjectLedger* ALedger) { render_statistics::current = ALedger; }
void TGLObjectLedger::Release(const TGLObjectLedger* ALedger) {
  if (render_statistics::current == ALedger) render_statistics::current = nullptr;
}

void TGLObjectLedger::ListMade(std::uint32_t AName) {
  if (TGLObjectLedger* ledger = Current())
    render_statistics::File(ledger->FLists, AName, ledger->FSelecting && ledger->FSelecting());
}

void TGLObjectLedger::ListDeleted(std::uint32_t AName) {
  if (TGLObjectLedger* ledger = Current()) ledger->FLists.erase(AName);
}

void TGLObjectLedger::BuffersMade(std::int32_t ACount, const std::uint32_t* ANames) {
  TGLObjectLedger* ledger = Current();
  if (ledger == nullptr || ANames == nullptr) return;
  const bool selecting = ledger->FSelecting && ledger->FSelecting();
  for (std::int32_t i = 0; i < ACount; ++i) render_statistics::File(ledger->FBuffers, ANames[i], selecting);
}

void TGLObjectLedger::BuffersDeleted(std::int32_t ACount, const std::uint32_t* ANames) {
  TGLObjectLedger* ledger = Current();
  if (ledger == nullptr || ANames == nullptr) return;
  for (std::int32_t i = 0; i < ACount; ++i) ledger->FBuffers.erase(ANames[i]);
}

TGLObjectLedger::TCounts TGLObjectLedger::Counts() const {
  const TCounts lists = render_statistics::CountsOf(FLists);
  const TCounts buffers = render_statistics::CountsOf(FBuffers);
  return {lists.CallLists, buffers.CallLists, lists.SelectCallLists, buffers.SelectCallLists};
}

void CountDrawnRecord(const TPlotRec& ARecord, TOpenGLDisplayInfo& AInfo) {
  const TPlotRec* r = &ARecord;
  if (dynamic_cast<const TPlotRecTriText*>(r) != nullptr || dynamic_cast<const TPlotRecQuadText*>(r) != nullptr) return;
  if (const auto* tris = dynamic_cast<const TPlotRecTris*>(r)) AInfo.AreaCount += tris->Count();
  else if (const auto* indexed = dynamic_cast<const TPlotRecIndexedTris*>(r)) AInfo.AreaCount += indexed->Count();
  else if (dynamic_cast<const TPlotRecTriangle*>(r) != nullptr) ++AInfo.AreaCount;
  else if (const auto* section = dynamic_cast<const TPlotRecCrossSec*>(r))
    ++(section->PRCSType() == TPRCSType::prcsArea ? AInfo.AreaCount : AInfo.LineCount);
  else if (const auto* pieces = dynamic_cast<const TPlotRecLinePieces*>(r)) AInfo.LineCount += pieces->Count();
  else if (const auto* batch = dynamic_cast<const TPlotRecLineBatch*>(r)) AInfo.LineCount += batch->Count();
  else if (const auto* indexed = dynamic_cast<const TPlotRecIndexedLinePieces*>(r)) AInfo.LineCount += indexed->Count();
  else if (dynamic_cast<const TPlotRecLine*>(r) != nullptr || dynamic_cast<const TPlotRecPipe*>(r) != nullptr)
    ++AInfo.LineCount;
  else if (const auto* nodes = dynamic_cast<const TPlotRecNodeCollection*>(r)) AInfo.SymbolCount += nodes->Count();
  else if (const auto* points = dynamic_cast<const TPlotRecStressPointCollection*>(r))
    AInfo.SymbolCount += points->Count();
  else if (dynamic_cast<const TPlotRecArrow*>(r) != nullptr ||
           dynamic_cast<const TPlotRecRotationArrow*>(r) != nullptr ||
           dynamic_cast<const TPlotRecTorusSegmentWithArrows*>(r) != nullptr)
    ++AInfo.ArrowCount;
  else if (dynamic_cast<const TPlotRecSymbol*>(r) != nullptr || dynamic_cast<const TPlotRecSphere*>(r) != nullptr ||
           dynamic_cast<const TPlotRecDisk*>(r) != nullptr ||
           dynamic_cast<const TPlotRecPositionGlyph*>(r) != nullptr ||
           dynamic_cast<const TPlotRecDirectionGlyph*>(r) != nullptr)
    ++AInfo.SymbolCount;
}

void ReadGPUMemoryInfo(TOpenGLDisplayInfo& AInfo) {
  using namespace render_statistics;
  if (!HasExtension(kMemoryInfoExtension)) return;
  GLint total = 0, free = 0;
  glGetIntegerv(kTotalAvailableMemory, &total);
  glGetIntegerv(kCurrentAvailableMemory, &free);
  AInfo.HasMemoryInfo = true;
  AInfo.TotalMemory = total;
  AInfo.FreemMemory = free;
}

}  // namespace qvx
