/*
 * Answers the time either from the system's clocks or from a virtual count that only Advance moves
 * on. Outside work registers a check with HoldWhile, and WaitUntilIdle polls these checks until
 * none is busy.
 */
#include "engine/base/clock.h"

#include <atomic>
#include <chrono>
#include <list>
#include <thread>

#include "engine/base/log.h"

namespace engine::Clock {
namespace {

using Seconds = std::chrono::duration<double>;

constexpr double kLongestHold = 60;
constexpr std::chrono::microseconds kHoldPoll{50};

std::atomic<bool> isVirtual = false;
std::atomic<double> virtualSeconds = 0;
std::atomic<double> virtualEpoch = 0;

// Shared with the subscriptions, which may be statics that outlive this one.
std::shared_ptr<std::list<std::function<bool()>>> Holds() {
    static const auto holds = std::make_shared<std::list<std::function<bool()>>>();
    return holds;
}

// Asks every check even after one says yes, since a check may also move its own work along.
bool IsHeld() {
    bool held = false;
    for (auto holds = Holds(); const auto& busy : *holds) held |= busy();
    return held;
}

}  // namespace

double Wall() {
    static const auto start = std::chrono::steady_clock::now();
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

double Monotonic() { return isVirtual ? virtualSeconds.load() : Wall(); }

double Unix() {
    if (isVirtual) return virtualEpoch + virtualSeconds;
    return Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

void MakeVirtual(double unixSeconds) {
    virtualSeconds = 0;
    virtualEpoch = unixSeconds;
    // Set last, so that a thread which sees the virtual clock also finds its new start.
    isVirtual = true;
}

bool IsVirtual() { return isVirtual; }

void Advance(double seconds) { virtualSeconds += seconds; }

Keeper::Keeper() : wasVirtual(isVirtual), seconds(virtualSeconds), epoch(virtualEpoch) {}

Keeper::~Keeper() {
    virtualSeconds = seconds;
    virtualEpoch = epoch;
    isVirtual = wasVirtual;
}

Subscription HoldWhile(std::function<bool()> busy) {
    auto holds = Holds();
    auto entry = holds->insert(holds->end(), std::move(busy));
    // A list's iterators survive other insertions and removals, so each subscription can erase its
    // own entry in any order.
    return Subscription([holds, entry] { holds->erase(entry); });
}

void WaitUntilIdle() {
    for (double start = Wall(); IsHeld(); std::this_thread::sleep_for(kHoldPoll)) {
        // Measured on the wall clock, because virtual time stands still here.
        if (Wall() - start > kLongestHold) return LogError("The clock was held for {} s", kLongestHold);
    }
}

}  // namespace engine::Clock
