// How prismora-wayland is stopped: SIGTERM, SIGINT and SIGHUP end it with status 0 within a
// second, whatever the compositor does.
#pragma once

// Descriptors 0, 1 and 2 that are closed are opened on /dev/null, so that the compositor's
// connection never becomes standard error. Call first thing.
void reopenClosedStandardStreams();

// A stop signal makes stopRequested() true and stopWakeFd() readable (the event loop polls
// it beside the compositor's connection, so a wait ends at once); 400 ms later the process
// ends with status 0 whatever it is doing, which covers a call into the compositor's
// connection or the GL driver that does not return.
void installStopSignals();
bool stopRequested();
int stopWakeFd();
