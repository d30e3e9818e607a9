// Where the scripting server's password lives: the setting
// RemoteScripting\Password is kept only in the file "remote-scripting.secret"
// beside the registry files of the current user, which its owner alone may
// read (a file others may read, or that belongs to someone else, is refused).
// Without the file the password is the default one, derived from the
// program's English name and the host name (PasswordGen). An empty file means
// no password (unencrypted, loopback only). Never written to the registry's
// JSON, a log or a reply.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qvx {

// "<registry folder of the current user>/../remote-scripting.secret".
std::filesystem::path ScriptingPasswordFile();
// The host name of this computer (empty when unknown).
std::string HostName();
// PasswordGen of "ResultViewer3D" and the host name.
std::string DefaultScriptingPassword();

// The password of the file (trailing line end removed), the default password
// when there is no file, or none with the reason when the file is refused.
std::optional<std::string> ReadScriptingPassword(std::string& AError,
                                                 const std::filesystem::path& AFile = ScriptingPasswordFile());
// Writes the file readable by its owner only; false with the reason.
bool WriteScriptingPassword(const std::string& APassword, std::string& AError,
                            const std::filesystem::path& AFile = ScriptingPasswordFile());

// The current user's setting RemoteScriptingDebugCommands under the viewer's
// product key: whether remote clients may run the diagnostic commands (off
// when missing or unreadable).
bool ScriptingDebugCommandsAllowed();

// The current user's setting RemoteScriptingPort under the viewer's product key:
// the port the window's server listens on (the default port when missing, unreadable
// or out of range); written when the remote-scripting dialog is accepted.
int ScriptingPortSetting();
void SetScriptingPortSetting(int APort);

}  // namespace qvx
