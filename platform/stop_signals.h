// How a Linux program of ours (the display mode, the Wayland client) is stopped and what it
// needs of its process: the standard streams, the stop signals, and the grace the orderly end
// gets before the process simply ends.
#pragma once

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null. Call first thing: the
// display server's connection would otherwise become descriptor 2, and the next message
// written to standard error would go into its stream.
void reopenClosedStandardStreams();

// SIGTERM, SIGINT and SIGHUP ask the run to stop: stopRequested() turns true, stopWakeFd()
// becomes readable (so a wait on it and the server's connection ends at once), and 400 ms
// later (within the half second the documents promise) the process ends with status 0
// whatever it is doing, which covers a server that no longer answers (a call into its client
// library or the GL driver then never returns).
void installStopSignals();
bool stopRequested();
int stopWakeFd();
