// Access violations inside Open CASCADE as its exceptions. The kernel turns a fault into a
// Standard_Failure only where OCC_CATCH_SIGNALS marks the code and its own signal handlers are
// installed. A shared library must not take the host's signals over for good (the host may
// report crashes, or stop on an interrupt), so the handlers are installed only while a scope
// lives, only for the fault signals, and only where the process has no handler of its own.
#pragma once

namespace qvx {

// While alive, a fault inside `try { OCC_CATCH_SIGNALS ... }` in this process raises a
// Standard_Failure there instead of ending the process. Scopes may nest and overlap across
// threads; the last one to end puts the previous handlers back.
class KernelSignalScope {
public:
  KernelSignalScope();
  ~KernelSignalScope();
  KernelSignalScope(const KernelSignalScope&) = delete;
  KernelSignalScope& operator=(const KernelSignalScope&) = delete;
};

}  // namespace qvx
