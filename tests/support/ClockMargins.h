#pragma once
// The margin a test that asserts a time gives its clocks, so that it passes on every run.
//
// The tests time with QElapsedTimer: the monotonic clock, elapsed() the span cut to whole
// milliseconds. The program waits on the same monotonic clock (std::chrono::steady_clock),
// counted in nanoseconds. The database server times on a clock of its own: its wall clock,
// which Firebird reads in whole milliseconds ('NOW', CURRENT_TIMESTAMP, and DATEDIFF of two
// such readings), and which runs apart from the test's clock on another computer or while
// the clock is steered.
//
// A lower bound takes the margin off and stays a lower bound: it still catches a cut that
// comes earlier than the span it waits out. An upper bound needs no margin of the clocks
// (a span cut to milliseconds only shows shorter); it stands well below the hang it must
// catch and leaves room for a loaded machine.

#include <QtGlobal>

namespace ClockMargins {

// How far two clocks that keep time may run apart, per million: NTP steers a clock by at
// most 500 ppm.
inline constexpr qint64 kDriftPerMillion = 500;

// The least the test's timer shows around a wait of waitMs that the program made on the
// monotonic clock after the timer started: the same clock, and the whole wait inside the
// span, so no margin.
constexpr qint64 leastAroundProgramWait(qint64 waitMs)
{
    return waitMs;
}

// The least the test's timer shows around a span that the server counted as spanMs or more
// between two readings of its clock: each reading cut to whole milliseconds, so the span
// may be just over spanMs - 1 ms; the test's timer cuts up to 1 ms more; and the server's
// clock may run ahead of the test's by the drift.
constexpr qint64 leastAroundServerSpan(qint64 spanMs)
{
    return spanMs - 1 - 1 - (spanMs * kDriftPerMillion + 999'999) / 1'000'000;
}

} // namespace ClockMargins
