// Start and end of the scripting server's target: the targets below it, the
// encryption provider, the request body parsers and the converter of values
// objects. Encryption that cannot be loaded is no failure here; the server
// refuses a password then (IsEncryptionAvailable).
#pragma once

namespace qvx {

void initializeScripting();
void finalizeScripting();

}  // namespace qvx
