/*
 * Keeps one process-wide question behind a mutex: installing swaps it, asking calls a copy of it.
 */
#include "platform/os/FileDialogs.h"

#include <mutex>
#include <utility>

namespace qvx {

namespace file_dialogs {

std::mutex Mutex;

TSaveFileQuestion& Question() {
  static TSaveFileQuestion question;
  return question;
}

}  // namespace file_dialogs

TSaveFileQuestion SetSaveFileQuestion(TSaveFileQuestion AQuestion) {
  std::lock_guard lock(file_dialogs::Mutex);
  return std::exchange(file_dialogs::Question(), std::move(AQuestion));
}

std::string AskSaveFileName(const TSaveFileRequest& ARequest) {
  // The copy is called unlocked, so a handler may itself install another question without
  // deadlock.
  TSaveFileQuestion question;
  {
    std::lock_guard lock(file_dialogs::Mutex);
    question = file_dialogs::Question();
  }
  return question ? question(ARequest) : std::string();
}

}  // namespace qvx
