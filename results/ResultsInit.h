#pragma once

namespace qvx {

// Start and end of the result data providers (starts the data model first):
// the texts of the tracker's result codes, the start-up toggle that makes
// failing queries return their default, and the result data the data model
// makes from then on.
void initializeResults();
void finalizeResults();

}  // namespace qvx
