// How the display mode is stopped and what it needs of its process: the standard streams,
// the stop signals, and the grace the orderly end gets before the process simply ends.
#pragma once

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null. Call first thing: the X
// connection would otherwise become descriptor 2, and the next message written to standard
// error would go into the X stream.
void reopenClosedStandardStreams();

// SIGTERM, SIGINT and SIGHUP ask the run to stop: stopRequested() turns true, stopWakeFd()
// becomes readable (so a wait on it and the X connection ends at once), and 400 ms later
// (within the half second the documents promise) the process ends with status 0 whatever it
// is doing, which covers an X server that no longer answers (a call into Xlib then never
// returns).
void installStopSignals();
bool stopRequested();
int stopWakeFd();
