// The program's title ("Quelto Viewer 3D Vistar": its name and module), as the
// start sets it and message boxes without a caption of their own show it. It is
// no display name of Qt's: Qt would append that to every window's title
// ("box — Quelto Viewer 3D Vistar"), where the windows name the program already.
//
//   SetApplicationTitle("Quelto Viewer 3D Vistar");
//   ModalMessage(TModalMessageKind::Information, owner, ApplicationTitle(), text);
#pragma once

#include <QString>

namespace qvx {

// Kept on the application object (nothing without one).
void SetApplicationTitle(const QString& ATitle);
// The title set, else the application's name.
QString ApplicationTitle();

}  // namespace qvx
