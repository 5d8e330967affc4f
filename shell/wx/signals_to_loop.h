#pragma once
// Signals acted on from the event loop. A signal may come while the loop sleeps, and a handler
// run from the loop would wait for the next input: the signal handler only writes to a pipe, and
// a thread waiting on it queues the action, which wakes the loop.
#include <functional>
#include <initializer_list>

// From now on each of the signals runs the action from the event loop (none once the program is
// ending). False when the pipe could not be made.
bool RunOnSignals(std::initializer_list<int> signals, std::function<void()> action);
