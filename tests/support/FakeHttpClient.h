#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"

// An HTTP client for unit tests: it records every request and sends nothing. A test answers a request with
// a status, headers and body, or with a transport failure; the answer reaches the caller at the next Poll,
// which the World runs once a frame, as the real client would. A responder can answer requests as they come.
class FakeHttpClient : public engine::HttpClient {
public:
    struct Request {
        std::uint64_t Id = 0;
        std::string Url;
        engine::HttpRequestOptions Options;
        bool Answered = false;
    };
    // Returns the answer for a new request, or nothing to leave it open for the test.
    using Responder = std::function<std::optional<engine::HttpResponse>(const std::string& url)>;

    std::uint64_t Get(const std::string& url, const engine::HttpRequestOptions& options, Callback onDone) override;
    void Poll() override;
    // Requests whose callback has not run yet.
    std::size_t PendingCount() const override;

    const std::vector<Request>& Requests() const { return requests; }
    // Requests not yet answered, oldest first.
    std::vector<Request> Unanswered() const;
    // The newest unanswered request whose URL contains `urlPart`.
    std::optional<std::uint64_t> FindUnanswered(std::string_view urlPart) const;

    // Answer a request; false when there is no such unanswered request. Header names are lower-cased, as
    // the real client gives them.
    bool Respond(std::uint64_t id, long status, std::string body, std::map<std::string, std::string> headers = {});
    bool Fail(std::uint64_t id, std::string error = "Could not connect to server");
    // Answers every unanswered request with the same response; returns how many.
    std::size_t RespondAll(long status, std::string body, std::map<std::string, std::string> headers = {});
    std::size_t FailAll(std::string error = "Could not connect to server");

    void SetResponder(Responder value) { responder = std::move(value); }

private:
    bool Answer(std::uint64_t id, engine::HttpResponse response);

    struct Open {
        std::uint64_t Id;
        Callback OnDone;
    };
    struct Ready {
        Callback OnDone;
        engine::HttpResponse Response;
    };

    std::vector<Request> requests;
    std::vector<Open> open;
    std::deque<Ready> ready;
    Responder responder;
    std::uint64_t nextId = 1;
};
