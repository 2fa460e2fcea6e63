#pragma once

#include <QString>

// What every fuzz target shares.
namespace fuzzSupport {

// A QGuiApplication on the offscreen platform, made once: painters need its
// fonts, the storage and quote readers its event loop. Logging is quiet.
void startApplication();

// Stops the run as a finding (libFuzzer keeps the input) when the check fails.
void require(bool condition, const char *what);

// Faults already found and waiting for their fix elsewhere are named in
// fuzz/known-faults; scripts/fuzz passes them in LUMERON_FUZZ_KNOWN_FAULTS.
// A target skips only an input of the known shape while its fault is named.
bool knownFault(const char *name);

} // namespace fuzzSupport
