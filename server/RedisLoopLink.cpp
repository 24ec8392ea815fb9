/*
 * Carries pipelined Redis commands over one asynchronous socket and hands the replies back to the
 * requests that asked. Run adds the bytes to an output buffer and a record to the waiting queue;
 * Flush writes the buffer, Read feeds what arrives to a hiredis reader, and Take deals the parsed
 * replies to the front of the queue. Errors and timeouts end in Fail, which closes the socket and
 * answers everything waiting, and the next Run connects again. There are no locks, so all of it
 * has to stay on the loop's thread.
 */
#include "RedisLoopLink.h"

#include "BackendUnavailable.h"
#include "RedisWire.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>

#include <array>
#include <deque>
#include <hiredis/hiredis.h>
#include <hiredis/read.h>
#include <unordered_map>

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

struct ReaderDeleter {
    void operator()(redisReader* reader) const { redisReaderFree(reader); }
};

} // namespace

// Pending handlers hold a shared pointer to this object, so it outlives its link until the last
// cancelled handler has run. It therefore has to be created through a shared pointer.
class RedisLoopLink::State : public std::enable_shared_from_this<RedisLoopLink::State> {
public:
    State(asio::io_context& loop, std::shared_ptr<const Target> target)
        : loop(loop), target(std::move(target)), socket(loop), resolver(loop), timer(loop) {}

    // `count` must match the commands in `wire` exactly: replies carry no request id and are dealt
    // out by counting, so a wrong count would shift the replies of every later request.
    void Run(std::string_view wire, std::size_t count, Done done) {
        // No reply would ever arrive to complete an empty request, so it is answered here, before
        // Run returns.
        if (count == 0) {
            Answer(done, nullptr, {});
            return;
        }
        // Has to come before the append: Open puts AUTH into the empty buffer and queue, which
        // makes it the first command sent and the first reply expected.
        if (phase == Phase::Closed) {
            Open();
        }
        outgoing.append(wire.data(), wire.size());
        waiting.push_back(Pending{count, {}, nullptr, std::move(done)});
        Arm();
        // While connecting or writing, the handler of that operation calls Flush itself, so no
        // post is needed.
        if (phase == Phase::Ready && !flushQueued && !writing) {
            // Everything the loop runs in this turn goes out with one write, once the turn's handlers are done.
            flushQueued = true;
            asio::post(loop, [self = shared_from_this(), round = round] {
                // Cleared even when the round has changed, because Fail leaves this flag alone; if
                // it stayed set, later requests would never post a flush.
                self->flushQueued = false;
                if (round == self->round) {
                    self->Flush();
                }
            });
        }
    }

    void Close() {
        // The loop or the owner is going: nobody is left to answer.
        ++round;
        waiting.clear();
        boost::system::error_code ignored;
        // The overload with an error code does not throw, which matters because the link's
        // destructor calls this.
        socket.close(ignored);
        resolver.cancel();
        timer.cancel();
    }

private:
    enum class Phase { Closed, Connecting, Ready };
    struct Pending {
        std::size_t Count = 0;
        Replies Received;
        std::exception_ptr Error;
        // Empty for the password's reply, which the connection checks itself.
        Done Callback;
    };

    static void Answer(Done& done, std::exception_ptr error, Replies replies) {
        try {
            done(error, std::move(replies));
        } catch (...) {
            // A handler's own failure must not take the connection with it.
        }
    }

    void Open() {
        phase = Phase::Connecting;
        // A fresh reader, so that half a reply left from an earlier connection cannot mix with the
        // new stream.
        reader.reset(redisReaderCreate());
        if (!target->Password.empty()) {
            const std::string_view auth[] = {"AUTH", target->Password};
            outgoing.clear();
            AppendRedisCommand(outgoing, auth);
            waiting.push_back(Pending{1, {}, nullptr, {}});
        }
        const auto current = round;
        boost::system::error_code error;
        // A numeric address connects directly; only a host name goes through the resolver.
        const auto address = asio::ip::make_address(target->Host, error);
        if (!error) {
            Connect({tcp::endpoint(address, static_cast<unsigned short>(target->Port))}, current);
            return;
        }
        resolver.async_resolve(target->Host, std::to_string(target->Port),
                               [self = shared_from_this(), current](const boost::system::error_code& failed,
                                                                    tcp::resolver::results_type results) {
                                   if (current != self->round) {
                                       return;
                                   }
                                   if (failed) {
                                       self->Fail("cannot resolve the host: " + failed.message());
                                       return;
                                   }
                                   std::vector<tcp::endpoint> endpoints;
                                   for (const auto& entry : results) {
                                       endpoints.push_back(entry.endpoint());
                                   }
                                   self->Connect(std::move(endpoints), current);
                               });
    }

    void Connect(std::vector<tcp::endpoint> endpoints, unsigned current) {
        asio::async_connect(
            socket, endpoints,
            [self = shared_from_this(), current](const boost::system::error_code& error, const tcp::endpoint&) {
                if (current != self->round) {
                    return;
                }
                if (error) {
                    self->Fail(error.message());
                    return;
                }
                boost::system::error_code ignored;
                // Without this the system may hold back a small write until the previous one is
                // acknowledged.
                self->socket.set_option(tcp::no_delay(true), ignored);
                self->phase = Phase::Ready;
                // From here on a read is outstanding even when nothing is asked, so a close by
                // Redis is noticed on an idle connection as well.
                self->Read();
                self->Flush();
            });
    }

    void Flush() {
        if (writing || outgoing.empty() || phase != Phase::Ready) {
            return;
        }
        writing = true;
        // The buffer of a running write must not change or move, so new commands collect in
        // `outgoing` meanwhile. The swap brings back the bytes of the previous write, which the
        // clear then drops while keeping their memory for reuse.
        sending.swap(outgoing);
        outgoing.clear();
        asio::async_write(
            socket, asio::buffer(sending),
            [self = shared_from_this(), current = round](const boost::system::error_code& error, std::size_t) {
                if (current != self->round) {
                    return;
                }
                self->writing = false;
                if (error) {
                    self->Fail(error.message());
                    return;
                }
                // What came while this write was on its way goes out at once, in one write.
                self->Flush();
            });
    }

    void Read() {
        socket.async_read_some(asio::buffer(input), [self = shared_from_this(), current = round](
                                                        const boost::system::error_code& error, std::size_t size) {
            if (current != self->round) {
                return;
            }
            if (error) {
                self->Fail(error == asio::error::eof ? "connection closed" : error.message());
                return;
            }
            // Callbacks run inside Take and may end this connection, so reading goes on only in
            // the same round.
            if (self->Take(size) && current == self->round) {
                self->Read();
            }
        });
    }

    // Hands the replies in `size` new bytes to their requests; false once the connection failed.
    bool Take(std::size_t size) {
        const auto current = round;
        if (redisReaderFeed(reader.get(), input.data(), size) != REDIS_OK) {
            Fail("unreadable reply");
            return false;
        }
        for (;;) {
            void* raw = nullptr;
            // Leaves raw null when the bytes end inside a reply; the reader keeps the fragment
            // until the next read completes it.
            if (redisReaderGetReply(reader.get(), &raw) != REDIS_OK) {
                Fail("unreadable reply");
                return false;
            }
            if (raw == nullptr) {
                break;
            }
            RedisConnection::Reply reply(static_cast<redisReply*>(raw));
            if (waiting.empty()) {
                Fail("a reply nobody asked for");
                return false;
            }
            auto& pending = waiting.front();
            // Only the first error is kept, and the remaining replies are still counted. If the
            // second of three commands fails, the third reply is read too, and then the callback
            // gets the error with no replies.
            if (reply->type == REDIS_REPLY_ERROR && !pending.Error) {
                pending.Error =
                    std::make_exception_ptr(BackendUnavailable("redis: " + std::string(reply->str, reply->len)));
            }
            pending.Received.push_back(std::move(reply));
            if (pending.Received.size() < pending.Count) {
                continue;
            }
            // Taken off the queue before the callback runs, because the callback may queue more
            // requests or cause the link to be closed.
            auto done = std::move(pending);
            waiting.pop_front();
            if (!done.Callback) {
                if (done.Error) {
                    // Refused password: every request on this connection would fail the same way.
                    Fail("authentication failed");
                    return false;
                }
                continue;
            }
            Answer(done.Callback, done.Error, done.Error ? Replies{} : std::move(done.Received));
            // The callback ended this connection, so the replies still in the reader have no one
            // to go to.
            if (current != round) {
                return false;
            }
        }
        // Redis answered: the time for the rest starts again.
        deadline = SteadyClock::time_point::max();
        // Reached after every successful read, even one that ended inside a reply, so a long reply
        // has to keep moving rather than finish within one timeout.
        Arm();
        return true;
    }

    // While anything waits for Redis, the connection fails unless Redis answers within the timeout.
    void Arm() {
        // A deadline that is already running is not extended by new requests; otherwise steady
        // traffic could postpone the timeout of a silent Redis forever.
        if (waiting.empty() || deadline != SteadyClock::time_point::max()) {
            return;
        }
        deadline = SteadyClock::now() + target->Timeout;
        // An earlier timer is left to fire and then looks at the current deadline, which saves
        // resetting it for each batch. With a 1000 ms timeout, a request at 0 sets the timer to
        // 1000. If it is answered at 300 and another comes at 400, the deadline becomes 1400; the
        // timer fires at 1000, finds time left and waits until 1400.
        if (timerSet && timer.expiry() <= deadline) {
            return;
        }
        Wait();
    }

    void Wait() {
        timerSet = true;
        timer.expires_at(deadline);
        timer.async_wait([self = shared_from_this(), current = round](const boost::system::error_code& error) {
            if (error || current != self->round) {
                return;
            }
            self->timerSet = false;
            if (self->waiting.empty()) {
                self->deadline = SteadyClock::time_point::max();
            } else if (self->deadline <= SteadyClock::now()) {
                self->Fail("timed out");
            } else {
                self->Wait();
            }
        });
    }

    // Resets everything before it calls anyone back, because a callback may call Run, which must
    // find the phase Closed and an empty queue. The new round comes first of all, so that the
    // handlers cancelled here return early instead of failing the next connection. A request
    // answered with this error may still have been carried out by Redis, since its bytes may
    // already have been sent.
    void Fail(const std::string& what) {
        ++round;
        phase = Phase::Closed;
        writing = false;
        timerSet = false;
        deadline = SteadyClock::time_point::max();
        outgoing.clear();
        sending.clear();
        boost::system::error_code ignored;
        socket.close(ignored);
        resolver.cancel();
        timer.cancel();
        reader.reset();
        // Moved out so that requests queued by the callbacks below belong to the next connection
        // and are not failed in this loop.
        auto failed = std::move(waiting);
        waiting.clear();
        const auto error = std::make_exception_ptr(
            BackendUnavailable("redis " + target->Host + ":" + std::to_string(target->Port) + ": " + what));
        // The handlers may already run new commands, which open a new connection.
        for (auto& pending : failed) {
            // The AUTH entry has no callback and nobody to tell.
            if (pending.Callback) {
                Answer(pending.Callback, error, {});
            }
        }
    }

    asio::io_context& loop;
    std::shared_ptr<const Target> target;
    tcp::socket socket;
    tcp::resolver resolver;
    asio::steady_timer timer;
    std::unique_ptr<redisReader, ReaderDeleter> reader;
    Phase phase = Phase::Closed;
    // Moved on by every failure, so that the handlers of an earlier connection do nothing.
    unsigned round = 0;
    bool writing = false;
    bool flushQueued = false;
    bool timerSet = false;
    // The maximum stands for no deadline.
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    std::string outgoing;
    std::string sending;
    std::array<char, 65536> input{};
    // In the order of their commands on the wire, which is the order of the replies.
    std::deque<Pending> waiting;
};

namespace {

// Keeps every owner's link of one loop, and drops them with the loop.
class LinkService : public asio::execution_context::service {
public:
    using key_type = LinkService;
    static inline asio::execution_context::id id;

    explicit LinkService(asio::execution_context& context) : asio::execution_context::service(context) {}

    struct Entry {
        std::weak_ptr<const RedisLoopLink::Target> Target;
        std::unique_ptr<RedisLoopLink> Link;
    };
    std::unordered_map<const void*, Entry> Links;

private:
    // Asio calls this while the context is going down but still exists, so the links can close
    // their sockets and timers on it.
    void shutdown() override { Links.clear(); }
};

} // namespace

RedisLoopLink& RedisLoopLink::Of(asio::io_context& loop, const void* owner,
                                 const std::shared_ptr<const Target>& target) {
    auto& entry = asio::use_service<LinkService>(loop).Links[owner];
    // Compares the target objects, not their contents. A different object replaces the link, which
    // closes the old one and drops its waiting callbacks uncalled; references handed out for this
    // owner earlier are then invalid.
    if (!entry.Link || entry.Target.lock() != target) {
        entry.Target = target;
        entry.Link = std::make_unique<RedisLoopLink>(loop, target);
    }
    return *entry.Link;
}

RedisLoopLink::RedisLoopLink(asio::io_context& loop, std::shared_ptr<const Target> target)
    : state(std::make_shared<State>(loop, std::move(target))) {}

RedisLoopLink::~RedisLoopLink() {
    // Releasing the pointer alone would not end the connection, because the outstanding read keeps
    // the state alive.
    state->Close();
}

void RedisLoopLink::Run(std::string_view wire, std::size_t count, Done done) {
    state->Run(wire, count, std::move(done));
}
