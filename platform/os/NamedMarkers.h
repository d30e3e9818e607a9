// Named markers: system-wide named objects that exist while any holder keeps
// them open, and whose existence every process can test without waiting. They
// stand in for named mutexes that are created, tested for "already exists" and
// closed, but never waited on (the cross-process lock of shared files uses them).
//
// A marker is an flock(2) lock on a lock file named after the marker, in the
// marker folder ($XDG_RUNTIME_DIR/qvx-locks, else qvx-locks-<uid> in the
// temporary folder; every program that shares files with this one must use the
// same folder and names). Opening a marker as new takes an exclusive lock and
// fails while anyone else holds the marker; opening it shared takes a shared lock
// and succeeds while others hold it shared. Locks belong to the open file, so two
// markers opened in one process exclude each other exactly as two processes do,
// and the kernel drops the locks of a process that dies. The last holder to close
// a marker removes its lock file (while holding it exclusively), and an opener
// whose lock file was removed or replaced before it got its lock opens the new
// one: the folder holds the files of markers in use, not of every marker ever
// made. Only a process that dies leaves its (empty) lock file behind.
#pragma once

#include <string>
#include <string_view>

namespace qvx {

class TNamedMarker {
public:
  TNamedMarker() = default;
  TNamedMarker(TNamedMarker&& other) noexcept : FHandle(other.FHandle), FPath(std::move(other.FPath)) {
    other.FHandle = -1;
  }
  TNamedMarker& operator=(TNamedMarker&& other) noexcept;
  TNamedMarker(const TNamedMarker&) = delete;
  TNamedMarker& operator=(const TNamedMarker&) = delete;
  // Closes the marker when held, silently.
  ~TNamedMarker();

  // Creates or opens the marker `name` without waiting. With `mustBeNew`, it is
  // held only when nobody else holds it (and then exclusively); otherwise it is
  // held shared with other shared holders (an exclusive holder keeps it out).
  // The result is not Held() when the marker could not be had or the marker
  // folder or file cannot be used; `alreadyExists` then tells whether someone
  // else holds it.
  static TNamedMarker Open(std::string_view name, bool mustBeNew, bool* alreadyExists = nullptr);

  bool Held() const { return FHandle >= 0; }
  // Releases the marker; raises EOSError when the system refuses to close it.
  // Nothing happens when it is not held.
  void Close();

private:
  TNamedMarker(int handle, std::string path) : FHandle(handle), FPath(std::move(path)) {}
  // Removes the lock file when no one else holds the marker, then closes it;
  // the result of close(2).
  int Release() noexcept;
  int FHandle = -1;
  std::string FPath;  // the lock file
};

// The folder of the lock files, with a trailing "/". It is created (mode 0700)
// on first use; a folder that is not a real folder of the current user is refused.
std::string GetNamedMarkerFolder();
// Points the markers elsewhere (tests; "" restores the default).
void SetNamedMarkerFolder(std::string folder);
// The lock file's name (without folder) for a marker name: letters, digits, ".",
// "-" and "_" are kept, every other byte becomes "%XX"; a name whose file name
// would be too long is cut and ends in a hash of the whole name.
std::string NamedMarkerFileName(std::string_view name);
// The same name without the ".lock" ending: a name part that is safe in a file
// name or a name of a shared-memory object, and tells different names apart.
std::string SafeObjectName(std::string_view name);

}  // namespace qvx
