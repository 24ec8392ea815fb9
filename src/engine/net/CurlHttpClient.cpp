/*
 * Runs HTTP GETs over libcurl without blocking the frame loop. Get configures an easy handle and
 * attaches it to the shared multi handle; Poll then lets curl make progress, turns completed
 * transfers into queued responses and delivers the queue to the callbacks. Requests that cannot be
 * started enter the same queue, so success and failure reach the caller the same way. A transfer
 * object owns its easy handle and is also the target of curl's callbacks, so it must be detached
 * from the multi handle before it is destroyed.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

// curl_global_init is safe to call only once before any other libcurl use; the result never changes after.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

long Milliseconds(double seconds) {
    // Written as a negated test so that NaN ends up here too.
    if (!(seconds > 0.0)) {
        return 0; // curl's own default: no total limit, its built-in connect limit
    }
    // Rounded up, because a tiny limit cut to 0 would mean no limit: 0.0004 s gives 0.4, then 1
    // ms.
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= static_cast<double>(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                       : static_cast<long>(ms);
}

std::string Trim(std::string text) {
    // std::isspace is undefined for negative values, hence the unsigned char. All-blank text is
    // emptied by the first erase, and the second then does nothing.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.Error = std::move(error);
    return response;
}

} // namespace

struct CurlHttpClient::Transfer {
    CURL* Easy = nullptr;
    Callback OnDone;
    std::size_t MaxBodyBytes = 0;
    bool BodyTooLarge = false;
    HttpResponse Response;
    char ErrorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (Easy != nullptr) {
            curl_easy_cleanup(Easy);
        }
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // The room left is a subtraction clamped at zero, so nothing can wrap. With a cap of 10
        // and 7 bytes held, a chunk of 3 fits and one of 4 is refused.
        if (bytes > t.MaxBodyBytes - std::min(t.MaxBodyBytes, t.Response.Body.size())) {
            t.BodyTooLarge = true;
            return 0; // makes curl abort the transfer with a write error
        }
        t.Response.Body.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (after "100 Continue", say) starts a new header block.
            t.Response.Headers.clear();
            return bytes;
        }
        const auto colon = line.find(':');
        // The blank line that ends a header block and lines without a name are skipped; returning
        // the full count tells curl to go on.
        if (colon == std::string::npos || colon == 0) {
            return bytes;
        }
        std::string name = Trim(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string value = Trim(line.substr(colon + 1));
        // Names are lower-cased by now, so "Vary: a" followed by "vary: b" is stored as one entry,
        // "a, b".
        auto [it, inserted] = t.Response.Headers.emplace(name, value);
        if (!inserted) {
            it->second += ", " + value; // repeated fields combine as HTTP defines
        }
        return bytes;
    }
};

void CurlHttpClient::MultiDeleter::operator()(void* handle) const {
    curl_multi_cleanup(static_cast<CURLM*>(handle));
}

CurlHttpClient::CurlHttpClient() {
    if (CurlReady()) {
        // If setup fails, multi stays null: Get then queues a failure and Poll makes no curl
        // calls.
        multi.reset(curl_multi_init());
    }
}

CurlHttpClient::~CurlHttpClient() {
    // The handles leave the multi before clear() frees them. Callbacks still waiting are dropped
    // without being called.
    for (auto& [easy, transfer] : transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi.get()), static_cast<CURL*>(easy));
    }
    transfers.clear();
}

std::uint64_t CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options, Callback onDone) {
    const std::uint64_t id = nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->OnDone = std::move(onDone);
    transfer->MaxBodyBytes = options.MaxBodyBytes;
    transfer->Easy = multi ? curl_easy_init() : nullptr;
    if (transfer->Easy == nullptr) {
        // Reported at the next poll like any other failure: callers never see their callback run inside Get.
        finished.push_back(Finished{std::move(transfer->OnDone), Failure("the HTTP client could not be set up")});
        return id;
    }

    CURL* easy = transfer->Easy;
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    // Anything else a URL can name (file:, ftp:, ...) is refused, for the first request and for redirects.
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Returning early is enough: the handle has not been added to the multi, and the local
    // transfer cleans it up.
    if (!ok) {
        finished.push_back(Finished{std::move(transfer->OnDone), Failure("the URL is not a valid http(s) URL")});
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.ConnectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.TotalTimeoutSeconds));
    // A declared length over the cap is refused before any byte arrives; the write callback covers the rest.
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(options.MaxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    // curl keeps this raw pointer. It stays valid when the unique_ptr moves into the map, since
    // the Transfer itself does not move.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Deepdig");

    if (curl_multi_add_handle(static_cast<CURLM*>(multi.get()), easy) != CURLM_OK) {
        finished.push_back(Finished{std::move(transfer->OnDone), Failure("the request could not be started")});
        return id;
    }
    transfers.emplace(easy, std::move(transfer));
    return id;
}

void CurlHttpClient::Finish(Transfer& t, int code) {
    const auto result = static_cast<CURLcode>(code);
    HttpResponse response = std::move(t.Response);
    // An HTTP error status still counts as a completed transfer, so a 404 gives Ok with Status
    // 404.
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
        response.Ok = true;
        response.Status = status;
    } else {
        std::string error;
        // An oversized body shows up in two ways: a declared length gives CURLE_FILESIZE_EXCEEDED,
        // while an undeclared one ends in a plain write error that only the flag tells apart.
        if (t.BodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            error = "the response body is larger than " + std::to_string(t.MaxBodyBytes) + " bytes";
        } else {
            error = curl_easy_strerror(result);
            if (t.ErrorText[0] != '\0') {
                error += std::string(" (") + t.ErrorText + ")";
            }
        }
        // Nothing half-received is passed on.
        response = Failure(std::move(error));
    }
    finished.push_back(Finished{std::move(t.OnDone), std::move(response)});
}

void CurlHttpClient::Poll() {
    if (multi && !transfers.empty()) {
        auto* handle = static_cast<CURLM*>(multi.get());
        int running = 0;
        curl_multi_perform(handle, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The handle and the result are copied out because the message is no longer valid once
            // its handle is removed from the multi.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end()) {
                continue;
            }
            curl_multi_remove_handle(handle, easy);
            // Finish must run before the erase, which frees the Transfer and its easy handle.
            Finish(*it->second, result);
            transfers.erase(it);
        }
    }
    // Callbacks may start new requests; each finished transfer is taken off the queue before its callback runs,
    // so one that throws leaves the rest for the next poll.
    std::size_t deliver = finished.size();
    // The count is fixed up front, so a request that fails at once inside a callback waits for the
    // next poll. The empty test covers a callback that calls Poll itself and drains the queue.
    while (deliver-- > 0 && !finished.empty()) {
        Finished next = std::move(finished.front());
        finished.pop_front();
        if (next.OnDone) {
            next.OnDone(next.Response);
        }
    }
}

} // namespace engine
