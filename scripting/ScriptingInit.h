// Start and end of the scripting server's target: the targets below it, the
// request body parsers and the converter of values objects. The encryption
// provider is loaded by its first use (a server started, a message encrypted),
// so that a program that never serves does not load OpenSSL's providers;
// encryption that cannot be loaded makes the server refuse a password then
// (IsEncryptionAvailable).
#pragma once

namespace qvx {

void initializeScripting();
void finalizeScripting();

}  // namespace qvx
