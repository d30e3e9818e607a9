// The scripting server on a free loopback port over the fake adapters
// (FakeQASAdapters.h), its user-interface calls run by a thread of the
// fixture that stands for the program's event loop, and an HTTP client for it.
//
//   RunningServer running("secret");            // "" for no encryption
//   httplib::Result reply = running.Client().Get("/");
//   running.PausePump(true);                    // the "user-interface thread" stops taking calls
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "scripting/AppServer.h"
#include "scripting/UiDispatcher.h"
#include "tests/support/FakeQASAdapters.h"

namespace qvx::test {

// How long a test waits for an answer that must merely come, the server making no promise of its time: far longer
// than a sanitizer's build takes with every processor of a busy machine taken, and well inside a case's time-out.
// A wait for it ends as soon as the answer is there, so that a quiet machine loses nothing.
inline constexpr std::chrono::seconds kAnswerTime{180};

class RunningServer {
public:
  explicit RunningServer(const std::string& APassword = "", int AItemCount = 10) : Fake(AItemCount) {
    FPump = std::thread([this] {
      Dispatcher.SetUiThread();
      FPumpReady = true;
      while (!FStopPump) {
        if (FPaused) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        else Dispatcher.WaitAndProcess(std::chrono::milliseconds(20));
        ++FRounds;
      }
    });
    while (!FPumpReady) std::this_thread::yield();
    Server =
        std::make_unique<TQvxAppServer>("ResultViewer3D", "test", kDefaultServerPort, DefaultPassword, &Dispatcher);
    Server->SetPassword(APassword);
    Server->AddServerInterface(&Fake.ProjectManager);
    Server->AddServerInterface(&Fake.Interpreter);
    Server->AddServerInterface(&Fake.Registry);
    Server->AddServerInterface(&Fake.Representer);
    StartOnAFreePort();
  }
  // Starts the server again after a change that needs it stopped: on its port, or on another when that was
  // taken meanwhile (a client connection of a test beside this one may be given it as its own port).
  bool Restart() {
    Server->SetActive(true);
    if (!Server->GetActive()) StartOnAFreePort();
    return Server->GetActive();
  }
  ~RunningServer() {
    Server->SetActive(false);
    Server.reset();
    FStopPump = true;
    FPump.join();
  }
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

private:
  void StartOnAFreePort() {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 20 && !Server->GetActive(); ++attempt) {
      const int port = TQvxAppServer::GetAvailablePort(20000 + static_cast<int>(random() % 40000));
      if (port == 0) continue;
      Server->SetPort(port);
      Server->SetActive(true);
    }
  }

public:
  int Port() const { return Server->GetPort(); }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(kAnswerTime);
    return client;
  }
  // While paused, queued user-interface calls wait. Pausing returns once the pump
  // has begun a round after the flag was set (a round already waiting for calls
  // would still take one that arrives in its time).
  void PausePump(bool APaused) {
    FPaused = APaused;
    if (!APaused) return;
    const std::uint64_t seen = FRounds;
    while (FRounds < seen + 2) std::this_thread::yield();
  }

  static inline const std::string DefaultPassword = "the default password";
  FakeQASAdapters Fake;
  TUiDispatcher Dispatcher;
  std::unique_ptr<TQvxAppServer> Server;

private:
  std::thread FPump;
  std::atomic<bool> FPumpReady{false}, FStopPump{false}, FPaused{false};
  std::atomic<std::uint64_t> FRounds{0};
};

}  // namespace qvx::test
