#include "KernelSignals.h"

#include <OSD.hxx>

#include <array>
#include <csignal>
#include <mutex>

namespace qvx {

namespace kernel_signals_detail {

constexpr std::array<int, 4> FaultSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

struct State {
  std::mutex mutex;
  int scopes = 0;
  std::array<bool, FaultSignals.size()> replaced{};
  std::array<struct sigaction, FaultSignals.size()> previous{};
};

State& state() {
  static State value;
  return value;
}

// The kernel's handlers for the fault signals. The kernel installs its handlers for many signals
// at once (the interrupt among them); they are taken for the faults and every handler is put back
// as it was. Floating-point traps are left off.
const std::array<struct sigaction, FaultSignals.size()>& kernelHandlers() {
  static const std::array<struct sigaction, FaultSignals.size()> handlers = [] {
    std::array<struct sigaction, NSIG> saved{};
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, nullptr, &saved[static_cast<std::size_t>(signal)]);
    OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
    std::array<struct sigaction, FaultSignals.size()> result{};
    for (std::size_t i = 0; i < FaultSignals.size(); ++i) sigaction(FaultSignals[i], nullptr, &result[i]);
    for (int signal = 1; signal < NSIG; ++signal)
      if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &saved[static_cast<std::size_t>(signal)], nullptr);
    return result;
  }();
  return handlers;
}

bool isDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace kernel_signals_detail

KernelSignalScope::KernelSignalScope() {
  using namespace kernel_signals_detail;
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (s.scopes++ > 0) return;
  const auto& handlers = kernelHandlers();
  for (std::size_t i = 0; i < FaultSignals.size(); ++i) {
    sigaction(FaultSignals[i], nullptr, &s.previous[i]);
    s.replaced[i] = isDefault(s.previous[i]);
    if (s.replaced[i]) sigaction(FaultSignals[i], &handlers[i], nullptr);
  }
}

KernelSignalScope::~KernelSignalScope() {
  using namespace kernel_signals_detail;
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (--s.scopes > 0) return;
  for (std::size_t i = 0; i < FaultSignals.size(); ++i)
    if (s.replaced[i]) sigaction(FaultSignals[i], &s.previous[i], nullptr);
}

}  // namespace qvx
