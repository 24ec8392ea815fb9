/*
 * Stands in for the network with three lists: a log of requests, the callbacks still open and the
 * answers ready to deliver. Get logs a request and opens its callback; Respond, Fail or a
 * responder hands a response to Answer, which moves the callback to `ready`, and Poll runs it. Log
 * entries stay after the answer, with only their flag changed.
 */
#include "support/FakeHttpClient.h"

#include <algorithm>
#include <cctype>

namespace {

std::map<std::string, std::string> LowerCased(std::map<std::string, std::string> headers) {
    std::map<std::string, std::string> out;
    for (auto& [name, value] : headers) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Names that differ only in case merge, and the last in map order wins: "ETag" sorts
        // before "etag", so the value of "etag" stays.
        out[lower] = std::move(value);
    }
    return out;
}

} // namespace

std::uint64_t FakeHttpClient::Get(const std::string& url, const engine::HttpRequestOptions& options, Callback onDone) {
    const std::uint64_t id = nextId++;
    requests.push_back({id, url, options, false});
    // The callback goes into `open` before the responder is asked, because Answer looks it up
    // there by id.
    open.push_back({id, std::move(onDone)});
    if (responder) {
        if (std::optional<engine::HttpResponse> response = responder(url)) {
            response->Headers = LowerCased(std::move(response->Headers));
            Answer(id, std::move(*response));
        }
    }
    return id;
}

void FakeHttpClient::Poll() {
    // Callbacks may start new requests; those are answered at a later poll, never within this one.
    std::deque<Ready> due;
    // The swap empties `ready` first, so an Answer made inside a callback does not grow the deque
    // being walked.
    due.swap(ready);
    for (Ready& r : due) {
        if (r.OnDone) {
            r.OnDone(r.Response);
        }
    }
}

std::size_t FakeHttpClient::PendingCount() const {
    // An answered request still counts until Poll takes its batch, so the number does not drop on
    // Respond or Fail.
    return open.size() + ready.size();
}

std::vector<FakeHttpClient::Request> FakeHttpClient::Unanswered() const {
    std::vector<Request> out;
    for (const Request& r : requests) {
        if (!r.Answered) {
            out.push_back(r);
        }
    }
    return out;
}

std::optional<std::uint64_t> FakeHttpClient::FindUnanswered(std::string_view urlPart) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
        if (!it->Answered && it->Url.find(urlPart) != std::string::npos) {
            return it->Id;
        }
    }
    return std::nullopt;
}

bool FakeHttpClient::Answer(std::uint64_t id, engine::HttpResponse response) {
    auto it = std::find_if(open.begin(), open.end(), [id](const Open& o) { return o.Id == id; });
    if (it == open.end()) {
        return false;
    }
    // The entry leaves `open` here, so a second answer for the same id finds nothing and returns
    // false.
    ready.push_back({std::move(it->OnDone), std::move(response)});
    open.erase(it);
    for (Request& r : requests) {
        if (r.Id == id) {
            r.Answered = true;
        }
    }
    return true;
}

bool FakeHttpClient::Respond(std::uint64_t id, long status, std::string body,
                             std::map<std::string, std::string> headers) {
    engine::HttpResponse response;
    response.Ok = true;
    response.Status = status;
    response.Headers = LowerCased(std::move(headers));
    response.Body = std::move(body);
    return Answer(id, std::move(response));
}

bool FakeHttpClient::Fail(std::uint64_t id, std::string error) {
    engine::HttpResponse response;
    response.Ok = false;
    response.Status = 0;
    response.Error = std::move(error);
    return Answer(id, std::move(response));
}

std::size_t FakeHttpClient::RespondAll(long status, std::string body, std::map<std::string, std::string> headers) {
    std::size_t count = 0;
    for (const Request& r : Unanswered()) {
        count += Respond(r.Id, status, body, headers) ? 1 : 0;
    }
    return count;
}

std::size_t FakeHttpClient::FailAll(std::string error) {
    std::size_t count = 0;
    for (const Request& r : Unanswered()) {
        count += Fail(r.Id, error) ? 1 : 0;
    }
    return count;
}
