// The folders the system names for the program: temporary files, the user's
// configuration and data, and data shared by all users. Every folder is returned
// with a trailing "/"; an empty result means the folder is unknown.
#pragma once

#include <string>

namespace qvx {

// $TMPDIR, else $TEMP, else /tmp when it exists; empty when none of them is set
// or present. Relative values of the variables are ignored.
std::string GetTemporaryFolder();

// The same rule over explicit values (exposed for tests): the first non-empty
// absolute variable value, else `fallback` when it is an existing folder.
std::string TemporaryFolderFrom(const char* tmpdir, const char* temp, const std::string& fallback);

// $XDG_CONFIG_HOME, else ~/.config (roaming application data).
std::string GetUserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share (local application data).
std::string GetUserDataFolder();
// Data shared by all users of the machine: a setting, by default the folder
// "all-users" under the user's data folder.
std::string GetCommonDataFolder();
void SetCommonDataFolder(std::string folder);

// The user's home folder ($HOME, else the password database).
std::string GetHomeFolder();

// `path` with a trailing "/" (unchanged when it has one or is empty).
std::string IncludeTrailingPathDelimiter(std::string path);

}  // namespace qvx
