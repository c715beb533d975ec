// PruebasUi.h — support shared by the widget tests: the gtest main with a
// QApplication (offscreen), the strict dialog script, and small helpers.
#pragma once

#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace orv::pruebas {

// Clears the dialog script (strict, desktop intercepted) between tests.
void ReinicieGuion();

// Waits for pending events (and deferred deletes) to be processed.
void Procese(int milisegundos = 0);

// With ORV_CAPTURAS set to a folder, saves a picture of `w` there as
// `nombre`.png, to be looked at; does nothing otherwise.
void Captura(QWidget* w, const QString& nombre);

}  // namespace orv::pruebas
