#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"

// A fake HTTP client for unit tests of the online code: it records every request and lets the test answer each
// one with a response or a transport failure; the answers are delivered at the next Poll, as the real one does.
class RecordingHttpClient : public engine::HttpClient {
public:
    struct Request {
        std::string Url;
        engine::HttpRequestOptions Options;
        Callback OnDone;
        bool Answered = false;
    };

    std::uint64_t Get(const std::string& url, const engine::HttpRequestOptions& options, Callback onDone) override {
        Requests.push_back(Request{url, options, std::move(onDone)});
        return Requests.size();
    }

    void Poll() override {
        auto now = std::move(ready);
        ready.clear();
        for (auto& [callback, response] : now) {
            if (callback) {
                callback(response);
            }
        }
    }

    std::size_t PendingCount() const override {
        std::size_t open = ready.size();
        for (const auto& r : Requests) {
            open += r.Answered ? 0 : 1;
        }
        return open;
    }

    void Answer(std::size_t index, long status, std::string body) {
        engine::HttpResponse response;
        response.Ok = true;
        response.Status = status;
        response.Body = std::move(body);
        Deliver(index, std::move(response));
    }

    void Fail(std::size_t index, std::string error) {
        engine::HttpResponse response;
        response.Error = std::move(error);
        Deliver(index, std::move(response));
    }

    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : Requests) {
            urls.push_back(r.Url);
        }
        return urls;
    }

    std::vector<Request> Requests;

private:
    void Deliver(std::size_t index, engine::HttpResponse response) {
        Requests.at(index).Answered = true;
        ready.emplace_back(Requests.at(index).OnDone, std::move(response));
    }

    std::deque<std::pair<Callback, engine::HttpResponse>> ready;
};
