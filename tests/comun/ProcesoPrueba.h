// ProcesoPrueba.h — how a test waits for a program it started (a reader of
// an exported file, the program itself as a child): long enough that a
// machine busy many times over never ends a sound run, and a run that does
// not end is a failure naming the program, never an empty answer.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "EsperasProceso.h"

#include <string>

#include <gtest/gtest.h>

namespace orv::pruebas {

// Waits for `p` to end.  When it does not end within the wait it is killed
// and the test fails, saying which program and for how long.
inline bool EspereFin(QProcess& p, int espera = kEsperaPrograma) {
    if (p.waitForFinished(espera)) return true;
    const bool empezado = p.state() != QProcess::NotRunning || p.error() != QProcess::FailedToStart;
    ADD_FAILURE() << p.program().toStdString() << ' ' << p.arguments().join(QLatin1Char(' ')).left(300).toStdString()
                  << (empezado ? ": did not end within " + std::to_string(espera / 1000) + " s (ended by the test)"
                               : ": could not be started (" + p.errorString().toStdString() + ")");
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(10000);
    }
    return false;
}

}  // namespace orv::pruebas
