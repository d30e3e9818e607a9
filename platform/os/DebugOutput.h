// The debugger channel: texts for a developer watching the running program.
// By default a text goes to standard error, and only while a debugger (any
// tracer) is attached, so that a program run normally writes nothing. Tests and
// tools install a sink of their own.
#pragma once

#include <functional>
#include <string_view>

namespace qvx {

using TDebugOutputSink = std::function<void(std::string_view text)>;

// Sends the text to the installed sink, else to the default channel.
void WriteDebugOutput(std::string_view text);

// Installs a sink (an empty function restores the default) and returns the previous one.
TDebugOutputSink SetDebugOutputSink(TDebugOutputSink sink);

// True while a tracer (a debugger) is attached to the process.
bool IsDebuggerAttached();

}  // namespace qvx
