#pragma once

namespace qvx {

// Start and end of the result data providers (starts the data model and the
// mapping table first):
// the texts of the tracker's result codes, the start-up toggle that makes
// failing queries return their default, the result data the data model makes
// from then on, the contour-type aliases, the value supplier (installed as
// the result-value services of the database result providers), the provider
// chains (installed as the step loaders' provider registry) and the project
// manager's hooks of the database providers.
void initializeResults();
void finalizeResults();

}  // namespace qvx
