// EsperasProceso.h — how long a test waits for a program it started, by
// the kind of program: long enough that a machine busy many times over
// never ends a sound run, short enough that a child that hangs fails its
// test by name well before ctest's own timeout.  No test framework needed
// (the hand-run sweeps use it too).
#pragma once

namespace orv::pruebas {

// Twenty minutes: LibreOffice or Chromium converting beside a dozen other
// conversions on a loaded machine has taken over a minute.  A program that
// hangs is still stopped: ctest ends the whole test at its own timeout.
inline constexpr int kEsperaPrograma = 20 * 60 * 1000;

// Fifty seconds: for a child that must answer at once (the program's own
// start, up to its window or its reason for ending), which takes a second
// or two, and some more on a machine busy many times over.  A child still
// at it then hangs: the test ends it and fails naming the case, inside a
// minute rather than at ctest's timeout.
inline constexpr int kEsperaArranque = 50 * 1000;

// Two minutes: for a reader of one file that starts nothing of its own
// (pdftotext, pdfinfo, python3 comparing the parts of two zips), which
// takes a second or two on the largest report and some more on a machine
// busy many times over.
inline constexpr int kEsperaLector = 2 * 60 * 1000;

}  // namespace orv::pruebas
