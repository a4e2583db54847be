#pragma once
// When a client streams its objects' states: on its room's ticks of the service's clock, so
// that a room's updates reach the relay together and each peer gets the whole room's tick in
// one datagram rather than one datagram per sender. A room's ticks are k × interval + phase;
// the phase comes from the room's name, so that the rooms of one relay spread over the
// interval instead of all sending at once.
#include <string_view>

namespace network {

// The room's phase, in [0, interval): the same on every client and every run.
double StreamPhase(std::string_view roomName, double interval);
// The first of the ticks k × interval + phase after `now`.
double NextStreamTick(double now, double interval, double phase);

}  // namespace network
