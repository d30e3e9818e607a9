// What the OpenGL renderer tells the OpenGL properties window about a frame:
// - TGLObjectLedger: the display lists and buffer objects that one renderer's
//   record renderers hold, split into those of the drawing passes and those of
//   the selection pass. The GL helpers that make and delete these objects tell
//   the ledger that is current on the thread; a renderer makes its ledger
//   current while its context is (objects made meanwhile are its own, those
//   made while its render quality is picking belong to the selection pass);
// - CountDrawnRecord: a record's share of the lines, areas, symbols and arrows
//   of a frame (a batch counts its items);
// - ReadGPUMemoryInfo: the graphics memory, where the driver tells it
//   (GL_NVX_gpu_memory_info; never on Mesa).
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

namespace qvx {

class TPlotRec;
struct TOpenGLDisplayInfo;

class TGLObjectLedger {
public:
  struct TCounts {
    std::int32_t CallLists = 0;
    std::int32_t VBOs = 0;
    std::int32_t SelectCallLists = 0;
    std::int32_t SelectVBOs = 0;
  };

  // ASelecting tells whether objects made now belong to the selection pass.
  explicit TGLObjectLedger(std::function<bool()> ASelecting) : FSelecting(std::move(ASelecting)) {}
  ~TGLObjectLedger();
  TGLObjectLedger(const TGLObjectLedger&) = delete;
  TGLObjectLedger& operator=(const TGLObjectLedger&) = delete;

  // The ledger that hears of objects on this thread (null: none).
  static TGLObjectLedger* Current();
  static void SetCurrent(TGLObjectLedger* ALedger);
  // Leaves no ledger current when ALedger is the current one.
  static void Release(const TGLObjectLedger* ALedger);

  // Told by the helpers that make and delete the objects; nothing without a current ledger.
  static void ListMade(std::uint32_t AName);
  static void ListDeleted(std::uint32_t AName);
  static void BuffersMade(std::int32_t ACount, const std::uint32_t* ANames);
  static void BuffersDeleted(std::int32_t ACount, const std::uint32_t* ANames);

  TCounts Counts() const;

private:
  std::function<bool()> FSelecting;
  // Name -> made for the selection pass.
  std::unordered_map<std::uint32_t, bool> FLists;
  std::unordered_map<std::uint32_t, bool> FBuffers;
};

// Adds the record's lines (single lines, pipes, line sections, the pieces of a
// batch), areas (triangles of a batch, single faces, section areas), symbols
// (symbols, members of collections, spheres, disks, glyphs) and arrows (arrows,
// rotation arrows, torus segments) to AInfo; texts, scan lines and axes count as none.
void CountDrawnRecord(const TPlotRec& ARecord, TOpenGLDisplayInfo& AInfo);

// The total and free graphics memory in kilobytes of the current context when
// the driver has GL_NVX_gpu_memory_info; otherwise HasMemoryInfo stays false.
void ReadGPUMemoryInfo(TOpenGLDisplayInfo& AInfo);

}  // namespace qvx
