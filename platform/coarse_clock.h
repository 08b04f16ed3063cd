// A clock for deciding whether it is time to look again (at the keyboard, at the
// terminal): milliseconds that only go forward, read without a system call, at the
// resolution of the system's timer tick.
#pragma once

namespace quillo {

long long CoarseMilliseconds();

}  // namespace quillo
