// The views' start-up: the project managers' view lists are TVistarViewLists
// (their main form: the manager's owner application when it answers the view
// list's questions of a main form).
#pragma once

namespace qvx {

void initializeViews();
void finalizeViews();

}  // namespace qvx
