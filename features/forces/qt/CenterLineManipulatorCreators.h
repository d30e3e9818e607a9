// The centre-line tools of the views' manipulator lists: the manual centre
// line (its finished points become manual centre lines of the view's plot,
// then the view returns to its default tool) and the radii editing.
#pragma once

namespace qvx {

void InstallCenterLineManipulatorCreators();
void UninstallCenterLineManipulatorCreators();

}  // namespace qvx
