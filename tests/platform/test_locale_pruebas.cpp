// The suite runs where the program's users run: under es_VE.UTF-8, whose
// decimal separator is the comma.  When the locale data could not be made
// (the Debian package `locales` is missing), this test says so and fails, so
// that a run in the C locale never passes for one in Spanish.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

TEST(Entorno, LasPruebasCorrenEnEspanol)
{
    const char* lcAll = std::getenv("LC_ALL");
    ASSERT_NE(lcAll, nullptr) << "Las pruebas deben correr con LC_ALL=es_VE.UTF-8 (ctest lo fija)";
    EXPECT_EQ(std::string(lcAll), "es_VE.UTF-8");

    const char* puesto = std::setlocale(LC_ALL, "");
    ASSERT_NE(puesto, nullptr) << "No se encuentra el locale es_VE.UTF-8 (LOCPATH="
                               << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "")
                               << "): instale el paquete 'locales' y configure de nuevo";
    const std::lconv* lc = std::localeconv();
    EXPECT_STREQ(lc->decimal_point, ",");
    std::setlocale(LC_ALL, "C");
}
