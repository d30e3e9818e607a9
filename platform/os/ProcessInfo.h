// The running process as the operating system sees it: the path of its
// executable and the words of its command line.
#pragma once

#include <string>
#include <vector>

namespace qvx {

// Full path of the running executable (links resolved); empty when the system cannot tell.
std::string GetExecutableFileName();

// Folder of the running executable with a trailing "/"; empty when unknown.
std::string GetExecutableFolder();

// The words of the process's command line exactly as the process received them,
// word 0 being the program as it was started; empty words are kept.
std::vector<std::string> GetProcessCommandLineWords();

// The whole content of a file the system makes up as it is read (such as
// /proc/self/status, whose size says nothing); empty when it cannot be read.
std::string ReadSystemFile(const char* path);

// Number of command-line words after the program itself.
int ParamCount();

// Word `index` of the command line: 0 is the executable's full path, 1 to
// ParamCount() the words after it; empty for any other index.
std::string ParamStr(int index);

}  // namespace qvx
