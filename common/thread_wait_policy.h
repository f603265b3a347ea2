#pragma once
// How idle OpenMP threads wait. By default they spin for a long time before
// they sleep; on a desktop where other programs keep some cores busy, the
// spinning threads take the cores their partners need, and every threaded
// loop (OpenBLAS's included) becomes many times slower. libgomp reads its
// settings once, when it is loaded, before main runs: a program that wants
// other settings has to start again with them in its environment.

#include <string>

namespace common {

// Called first thing in main (and by the test and benchmark programs): when
// the user has set no wait policy of their own (OMP_WAIT_POLICY or
// GOMP_SPINCOUNT), starts the program again, with the same arguments, with
// a short spin before idle threads sleep. Returns when nothing needed doing
// or the program could not be started again (it then runs on as it is).
void settleThreadWaitPolicy();

// The setting this process runs with, e.g. "GOMP_SPINCOUNT=1000", for test
// and benchmark reports.
std::string threadWaitPolicy();

// Ends the OpenMP threads that the calling thread's parallel regions started
// and waits until they have ended (a runtime that keeps one pool for the
// whole process puts them to sleep instead); a later region starts them
// anew. A thread that calls it last leaves none of them behind, not even
// one still ending while the program ends.
void endOpenMpThreads();

}  // namespace common
