// An HTTP client that sends nothing: it records each request and answers from a
// script (a reply per address, else the next queued reply, else "no reply"),
// writing a 200 reply's body into the request's file as the real client does.
#pragma once

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ui/shell/HttpClient.h"

namespace qvx::test {

class FakeHttpClient : public IHttpClient {
public:
  THttpReply Get(const THttpRequest& ARequest) override {
    THttpReply reply;
    {
      std::lock_guard lock(FMutex);
      FRequests.push_back(ARequest);
      if (const auto it = FByUrl.find(ARequest.Url); it != FByUrl.end()) {
        reply = it->second;
      } else if (!FQueue.empty()) {
        reply = FQueue.front();
        FQueue.pop_front();
      } else {
        reply.Error = "no reply scripted";
      }
    }
    if (!ARequest.ToFileName.empty()) {
      if (reply.Status == 200) std::ofstream(ARequest.ToFileName, std::ios::binary | std::ios::trunc) << reply.Body;
      reply.Body.clear();
    }
    return reply;
  }

  // The reply to every request for exactly this address.
  void ReplyTo(const std::string& AUrl, int AStatus, std::string ABody = {}) {
    std::lock_guard lock(FMutex);
    FByUrl[AUrl] = THttpReply{AStatus, std::move(ABody), {}};
  }
  // The reply to the next request that has no reply of its own.
  void QueueReply(int AStatus, std::string ABody = {}) {
    std::lock_guard lock(FMutex);
    FQueue.push_back(THttpReply{AStatus, std::move(ABody), AStatus == 0 ? "no connection" : ""});
  }
  std::vector<THttpRequest> Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const THttpRequest& request : Requests()) urls.push_back(request.Url);
    return urls;
  }

private:
  mutable std::mutex FMutex;
  std::vector<THttpRequest> FRequests;
  std::map<std::string, THttpReply> FByUrl;
  std::deque<THttpReply> FQueue;
};

}  // namespace qvx::test
