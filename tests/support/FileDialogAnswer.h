// Answers the next file dialog that opens (a non-native QFileDialog, as the
// program's folder pickers are) with a folder, from the event loop: call it
// before the click that opens the dialog.
//
//   test::AnswerFolderDialog("/tmp/out");
//   QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);  // the picker says "/tmp/out"
//
// WhenShown runs a step on the next visible top-level widget of a type (a
// dialog the click opens), from the event loop, as a user would act on it:
//
//   test::WhenShown<QFileDialog>([](QFileDialog& d) { test::TypeFileName(d, "/tmp/out/a.png"); });
//   exportAction->trigger();
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace qvx::test {

inline void AnswerFolderDialog(const std::string& AFolder) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, AFolder] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
        timer->stop();
        timer->deleteLater();
        dialog->setDirectory(QString::fromStdString(AFolder));
        static_cast<QDialog*>(dialog)->accept();
        return;
      }
  });
  timer->start();
}

// The step runs once, on the first visible top-level widget of type T that is not AExcept. It runs from the
// queue of posted events, not from the timer that found the widget: Qt fires no timer made while a timer's
// handler runs, so a dialog the step opens could not be answered by a further WhenShown.
template <class T>
void WhenShown(std::function<void(T&)> AStep, QWidget* AExcept = nullptr) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, AStep = std::move(AStep), AExcept] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = dynamic_cast<T*>(widget); shown && shown != AExcept && shown->isVisible()) {
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> alive(widget);
        QMetaObject::invokeMethod(
            qApp,
            [AStep, alive, shown] {
              if (alive) AStep(*shown);
            },
            Qt::QueuedConnection);
        return;
      }
  });
  timer->start();
}

// Leaves the save dialog choosing exactly AName: the name completer's list closed (as the user's click elsewhere
// would close it), no entry of the folder's list selected (an entry the dialog selects while it reads the folder late
// wins over the typed name, and replaces it while the field has no focus), and the field holding the name.
inline void SettleFileName(QFileDialog& ADialog, const std::string& AName) {
  auto* edit = ADialog.findChild<QLineEdit*>("fileNameEdit");
  if (!edit) return;
  if (QCompleter* completer = edit->completer(); completer && completer->popup()) completer->popup()->hide();
  for (const char* view : {"listView", "treeView"})
    if (auto* list = ADialog.findChild<QAbstractItemView*>(view); list && list->selectionModel())
      list->selectionModel()->clearSelection();
  const QString name = QString::fromStdString(AName);
  if (edit->text() != name) edit->setText(name);
}

// Types the name into the save dialog's name field, keystroke by keystroke, and clicks its accept button ("Save").
inline void TypeFileName(QFileDialog& ADialog, const std::string& AName) {
  auto* edit = ADialog.findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = ADialog.findChild<QDialogButtonBox*>("buttonBox");
  if (!edit || !buttons) return;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(AName));
  QTest::qWait(150);
  SettleFileName(ADialog, AName);
  // The button is pressed as a click does it, not by a mouse event: the completer's list may still open late
  // (the folder read on a busy machine), and a list that is open takes the next mouse press to close itself.
  for (QAbstractButton* button : buttons->buttons())
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      button->click();
      break;
    }
  // A dialog still open a second later with nothing above it took no name (a completer list that opened late over
  // the field can take the press): the name is given again and accepted, a few times, then the dialog is closed,
  // so that the test fails on what was not written instead of waiting for ever.
  QPointer<QFileDialog> dialog = &ADialog;
  auto retry = std::make_shared<std::function<void(int)>>();
  *retry = [dialog, AName, retry](int ALeft) {
    if (!dialog || !dialog->isVisible()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != dialog) {
      QTimer::singleShot(1000, qApp, [retry, ALeft] { (*retry)(ALeft); });
      return;
    }
    if (ALeft == 0) {
      dialog->reject();
      return;
    }
    SettleFileName(*dialog, AName);
    static_cast<QDialog*>(dialog.data())->accept();
    QTimer::singleShot(1000, qApp, [retry, ALeft] { (*retry)(ALeft - 1); });
  };
  QTimer::singleShot(1000, qApp, [retry] { (*retry)(5); });
}

}  // namespace qvx::test
