#pragma once
// A write past the file-size limit (ulimit -f) fails as a full disk does, with EFBIG, and the
// save reports it; left to SIGXFSZ's default it would end the program with the unsaved diagram.

// Catches SIGXFSZ with a handler that does nothing, unless the program was started with it
// ignored (then writes fail with EFBIG already). A caught signal goes back to its default in a
// program this one starts, where an ignored one would be passed on.
void CatchFileSizeSignal();
