// Start and end of the result tables: the table view data kinds of stored views
// (the model tables, the cross-section and structural-forces tables, the
// structure tables) and the column names of the model-information tables.
#pragma once

namespace qvx {

void initializeTables();
void finalizeTables();

}  // namespace qvx
