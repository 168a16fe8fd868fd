#pragma once

#include <functional>

#include "engine/base/subscription.h"

/// The process's clocks, real or virtual. Any thread may read them. Game code wants the frame's time, engine::Time.
namespace engine::Clock {

/// Seconds since the process started.
double Monotonic();
/// Seconds since 1970, UTC.
double Unix();
/// Like Monotonic, but never virtual: for measuring, and for time-outs of real sockets.
double Wall();

/// From now on the clocks move only through Advance.
void MakeVirtual(double unixSeconds);
bool IsVirtual();
void Advance(double seconds);

/// Saves the clocks' state, real or virtual and where, and puts it back when it ends. Whoever turns the clock virtual
/// for a while, a test above all, holds one, so that whatever runs next finds the clock as it was.
class Keeper {
public:
    Keeper();
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

private:
    bool wasVirtual;
    double seconds;
    double epoch;
};

/// Registers outside work, such as a request or a packet, during which virtual time must stand still. The check runs
/// on the main thread; it may pump the work along, and answers true while some is under way.
[[nodiscard]] Subscription HoldWhile(std::function<bool()> busy);
/// Blocks until no check answers true. Work that never ends is logged as an error and given up on.
void WaitUntilIdle();

}  // namespace engine::Clock
