// Choosing a folder: a confirmed choice becomes Selection with a trailing "/",
// a cancelled dialog changes nothing, and the status text shows in the dialog.
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ui/commandline/qt/BrowseDirectoryDialog.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {
namespace {

TEST(BrowseDirectoryDialogQt, AChosenFolderEndsWithASlashACancelChangesNothing) {
  EXPECT_EQ(WithTrailingSlash("/home/user"), "/home/user/");
  // A slash already there is not doubled, and an empty path stays empty instead of turning into
  // the root folder.
  EXPECT_EQ(WithTrailingSlash("/"), "/");
  EXPECT_EQ(WithTrailingSlash(""), "");
  EXPECT_EQ(TBrowseDirectoryDlg::RootFolder(TRootID::idDrives), "/");

  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Work")));
  const std::string work = FromQString(root.path()) + "/Work";
  TBrowseDirectoryDlg dialog;
  dialog.SetTitle("Choose work directory");
  dialog.SetRoot(TRootID::idDrives);
  dialog.SetStatusText("The folder new projects are saved in");
  dialog.SetSelection(FromQString(root.path()));
  EXPECT_EQ(dialog.Selection(), FromQString(root.path()) + "/");
  // The handler captures this by reference, so changing it before the second Execute turns the
  // same handler from confirming into cancelling.
  bool accept = true;
  std::string title, status, startedIn;
  // The file dialog exists only during Execute, so its title, folder and status text are copied
  // out here and compared after it has closed.
  dialog.SetOnCreate([&] {
    QFileDialog& open = *dialog.Dialog();
    title = FromQString(open.windowTitle());
    startedIn = FromQString(open.directory().absolutePath());
    status = FromQString(open.findChild<QLabel*>(QStringLiteral("StatusText"))->text());
    const QByteArray folder = qgetenv("QVX_PICTURE_DIR");
    if (!folder.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(folder));
      open.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/browse-directory.png"));
    }
    if (!accept) {
      open.reject();
      return;
    }
    dialog.SetSelection(work);  // moves the open dialog
    open.selectFile(ToQString(work));
    // Queued, so the dialog is confirmed once events are processed after this handler has
    // returned, not in the middle of its creation. It is called by name because accept is
    // protected in QFileDialog.
    QMetaObject::invokeMethod(&open, "accept", Qt::QueuedConnection);
  });
  ASSERT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(title, "Choose work directory");
  EXPECT_EQ(status, "The folder new projects are saved in");
  // Both sides pass through absolutePath, so a different spelling of the temporary folder does not
  // matter.
  EXPECT_EQ(startedIn, FromQString(QDir(root.path()).absolutePath()));
  EXPECT_EQ(dialog.Selection(), work + "/");
  EXPECT_EQ(dialog.Dialog(), nullptr);

  accept = false;
  dialog.SetSelection(FromQString(root.path()));
  EXPECT_FALSE(dialog.Execute(nullptr));
  // The selection set before the cancelled run is still there: neither the earlier choice, Work,
  // nor an empty path takes its place.
  EXPECT_EQ(dialog.Selection(), FromQString(root.path()) + "/");
}

}  // namespace
}  // namespace qvx
