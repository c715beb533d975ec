// TeclasMensaje.h — answering a real message box from the keyboard.
#pragma once

#include "PruebasUi.h"
#include "platform/ui/Dialogos.h"

#include <QTest>
#include <QWidget>

namespace orv::pruebas {

// The next message box is shown for real; once it has given its default
// button the focus, Enter is pressed on whatever holds the focus, as a
// keyboard user answers a question.
inline void EnterEnElProximoMensaje() {
    Guion().AlMostrar([](QWidget* w) {
        Procese(30);
        QWidget* destino = w && w->focusWidget() ? w->focusWidget() : w;
        if (destino) QTest::keyClick(destino, Qt::Key_Return);
    });
}

}  // namespace orv::pruebas
