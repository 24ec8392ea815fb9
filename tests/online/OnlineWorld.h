/*
 * Gives the online tests a world with a fixed device id and lets them answer or fail requests by
 * the order in which they were sent.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/GameWorldFixture.h"

// The common game World with a few shorthands for the online tests: requests addressed by their order.
class OnlineWorld : public GameWorldFixture {
protected:
    OnlineWorld() { GetPlatform().SetDeviceId("device-1"); }

    void Frames(int count) { RunFrames(count); }
    const std::vector<std::string>& Log() const { return LogLines(); }

    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const auto& r : http.Requests()) {
            urls.push_back(r.Url);
        }
        return urls;
    }
    std::size_t RequestCount() const { return http.Requests().size(); }
    // The index starts at 0 and is turned into the request's Id; `at` throws if no such request
    // was made, so a wrong index cannot pass unnoticed.
    void Answer(std::size_t index, long status, std::string body) {
        http.Respond(http.Requests().at(index).Id, status, std::move(body));
    }
    void Fail(std::size_t index, std::string error) { http.Fail(http.Requests().at(index).Id, std::move(error)); }

    engine::World& world = GetWorld();
    FakeHttpClient& http = Http();
};
