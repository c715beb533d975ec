/*
 * One- and two-dimensional arrays are shrunk and then grown again, to check that surviving
 * elements keep their values, regained ones come back cleared and indexes past the current bounds
 * throw.
 */
#include "platform/Arreglos.h"

#include <gtest/gtest.h>

#include <QString>

using orv::Arreglo;
using orv::Arreglo2;

TEST(Arreglos, ResizeKeepsWhatRemainsAndClearsWhatIsNew) {
    Arreglo<QString> a(5);
    for (int i = 1; i <= 5; ++i) a(i) = QString::number(i);
    a.RedimensionarPreservando(3);
    a.RedimensionarPreservando(5);
    EXPECT_EQ(a(3), "3");
    EXPECT_TRUE(a(4).isEmpty());
    EXPECT_TRUE(a(5).isEmpty());
    a.Borrar();
    EXPECT_TRUE(a.Vacio());
    EXPECT_EQ(a.Ultimo(), -1);
    EXPECT_THROW(a(0), std::out_of_range);
}

TEST(Arreglos, TwoDimensionalResizeKeepsLinesOfRemainingBranches) {
    Arreglo2<int> m;
    m.Redimensionar(30, 5);
    // Each cell holds its own coordinates as 100 * i + k, so m(30, 3) must be 330 and a shifted
    // cell would show.
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 30; ++k) m(k, i) = 100 * i + k;
    m.RedimensionarPreservando(30, 3);
    m.RedimensionarPreservando(30, 5);
    EXPECT_EQ(m(30, 3), 330);
    EXPECT_EQ(m(1, 4), 0);
    m.RedimensionarPreservando(10, 2);
    EXPECT_EQ(m(10, 2), 210);
    EXPECT_THROW(m(11, 2), std::out_of_range);
    EXPECT_THROW(m(1, 3), std::out_of_range);
}
