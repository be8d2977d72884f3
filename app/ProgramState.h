// The program's process-wide state in one place: the registries filled at
// start-up, the caches a run fills, the printer and log settings, the last
// status and the hooks tests may install. A run in a new process starts from
// exactly what resetProgramState() leaves, so tests that run the program
// in-process call it before each test.
#pragma once

// Releases what earlier runs made (controllers, the storage library, the
// sockets layer), empties every registry and registers the program's classes
// again, and puts every setting and hook back to its start-up value. The
// operating-system calls it makes reach whatever host is current; reset that
// host afterwards.
void resetProgramState();
