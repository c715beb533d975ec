// ArranquePrograma.h — the steps of the program's start around the making
// of its application object: main takes them, and so does whatever must
// start as the program does (the start-up measure).
#pragma once

namespace orv {

// Before the application object: a file grown past the account's limit
// fails its write instead of ending the program, the helpers' threads are
// checked to be had, and the menu bar stays a widget of the window.  0, or
// the error of the first thread the system refused.
int PrepareProceso();

// After the application object: the painter's one thread, the C library's
// numbers in C form, the program's names and Qt's own texts in Spanish.
// False when the system gave no thread for the painter: the program must
// end at once (see NoPuedeIniciarse), without waiting on Qt's pool.
bool PrepareAplicacion();

// Why the program does not start, on the standard error (nothing can be
// drawn without a thread); the exit status.
int NoPuedeIniciarse(int error);

}  // namespace orv
