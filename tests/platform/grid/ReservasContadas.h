// ReservasContadas.h — the allocations this test program has asked for so
// far (every operator new is counted, test_bordes_spread.cpp), so that a
// test can count the work a step does whatever the machine's load.
#pragma once

long long ReservasContadas();
