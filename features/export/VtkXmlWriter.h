// The built-in VTK writer library: the entry points of the writer binding
// implemented in the program. It writes VTK XML unstructured grids (.vtu,
// version 1.0, UInt64 headers, appended raw data compressed with zlib in
// blocks of 32 KiB, the blocks of an array compressed in parallel) and
// ParaView data collections (.pvd), and data sets in pieces for parallel
// readers (.pvtu beside its .vtu pieces). Handles are objects of this library; a
// handle it did not make (or made and released) is refused, never followed.
// Arrays made by createAppendedDataArray keep the caller's address: no copy.
//
// Files are written as "<name>.part" and renamed when complete, so a failed
// write leaves no partial file and an earlier file of that name untouched. The
// last error text is kept per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvx::vtk_xml_writer {

// The address of the entry point of that name; nullptr for an unknown name.
void* EntryPoint(const std::string& AName);

// The zlib level of the compressed blocks (0 to 9, default 1); out-of-range
// values are clamped. Process-wide.
void SetCompressionLevel(int ALevel);
int CompressionLevel();

// The pieces of a data set written to a file named "*.pvtu" (1 to MaxPieceCount, default 1; clamped): the
// partitioned form for parallel readers, a .pvtu file of the data set's arrays beside "<name>_<k>.vtu" files of
// consecutive cells (of each group of cells, SetCellGroups), each with one layer of ghost cells (the other pieces'
// cells that share a point with its own), the points these use, VTK's ghost types ("vtkGhostType": a point that an
// earlier piece owns, a ghost cell) and global ids ("GlobalCellIds", and "GlobalPointIds" where some point is used
// by more than one cell: the point's or cell's index in the whole data set), so that ParaView's parallel filters
// see one data set. The units of the arrays are in the .pvtu file's declarations too (the parallel reader keeps
// only those). Process-wide.
inline constexpr int MaxPieceCount = 256;
void SetPieceCount(int ACount);
int PieceCount();

// The size of the uncompressed blocks.
inline constexpr std::size_t BlockSize = 32768;

// The array (a handle of this library) keeps its encoding after its first write: every later file that holds it
// gets the same bytes without compressing them again (at another level or byte order it is encoded anew). Its
// values must not change from then on. False for anything but a live array of this library.
bool KeepEncoding(void* AArray);
// Encodes such an array now, at the current level and in the byte order given (a TVtkByteOrder), as its first
// write would: the encoding every file of that level and byte order takes. False for anything but a live array of
// this library that keeps its encoding, or one whose values are gone.
bool EncodeKept(void* AArray, std::uint8_t AByteOrder);
// The cells of a data set whose connectivity is AConnectivity fall into groups (the end of each, ascending; the
// last the count of cells) whose arrays may give values on some groups only: each of its pieces for parallel
// readers then takes consecutive cells of every group, so that every piece has cells of each group (and there are
// no more pieces than the smallest group has cells). False for anything but a live array of this library.
bool SetCellGroups(void* AConnectivity, std::vector<std::uint64_t> AGroupEnds);
// A data set's geometry (arrays of this library that keep their encoding) and the cell arrays that go with it.
struct TKeptGeometry {
  std::uint64_t NrPoints = 0, NrCells = 0;
  void* Points = nullptr;
  void* Connectivity = nullptr;
  void* Offsets = nullptr;
  void* Types = nullptr;
  std::vector<void*> CellData;
};
// Cuts the geometry now into PieceCount() pieces for parallel readers, as a write of a .pvtu file at the current
// level and in the byte order given would, and keeps the pieces' encodings with it (the ghost cells, ghost types and
// global ids of each piece too): every later .pvtu file over it takes them. Its values may go from then on
// (ForgetValues). False when the arrays are not live arrays of this library that keep their encoding, or their
// values are gone.
bool EncodeKeptInPieces(const TKeptGeometry& AGeometry, std::uint8_t AByteOrder);
// Once such an array has been written (or encoded by EncodeKept), the library reads its values no more (it keeps what
// its checks need): true when it had been written, and then the memory of its values may go. Files of it at another
// level or byte order, and in pieces, are refused from then on. False for anything else, which reads its values as
// before.
bool ForgetValues(void* AArray);

// Called on this thread by each write of a .vtu file (or of a .pvtu file with its pieces) once it has encoded every
// array and reads them no more, before it writes the file: the arrays, their pieces and the memory
// they point into may go from then on. Per thread; an empty function for none.
void SetEncodedCallback(std::function<void()> ACallback);

// Live handles of the library (arrays, pieces, items): tests check that every
// handle made has been released.
std::size_t LiveHandleCount();

}  // namespace qvx::vtk_xml_writer
