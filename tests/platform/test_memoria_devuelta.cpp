// test_memoria_devuelta.cpp — what a worker thread freed goes back to the
// system when a command ends (DevuelvaMemoriaLibre), even while the
// allocator keeps the top of its heaps (as it does once a PDF was written,
// which raises its trim threshold): the resident memory of the process
// comes back to within a few megabytes of where it stood.  A program of its
// own, so that no other test's threads or heaps are in it.
#include "platform/Entorno.h"

#include <QFile>

#include "MemoriaResidente.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

using orv::pruebas::Residente;

namespace {

}  // namespace

TEST(MemoriaDevuelta, LoQueUnHiloLiberaVuelveAlSistemaAlTerminarElComando) {
    // As the PDF writer and the effects leave the allocator: large free
    // tops kept.
    orv::ConserveBloquesGrandes();
    constexpr qint64 Mega = 1024 * 1024;
    {
        constexpr int bloque = 16 * 1024;
        orv::DevuelvaMemoriaLibre();
        const qint64 antes = Residente();
        ASSERT_GT(antes, 0);
        qint64 tocado = 0;
        // A worker fills 48 MB in blocks (a page store, a picture read in
        // pieces), touches every byte and frees it all before it ends.
        std::thread obrero([&] {
            std::vector<char*> bloques;
            for (qint64 n = 0; n < 48 * Mega; n += bloque) {
                char* p = static_cast<char*>(std::malloc(static_cast<std::size_t>(bloque)));
                if (!p) break;
                std::memset(p, 1, static_cast<std::size_t>(bloque));
                bloques.push_back(p);
            }
            tocado = Residente() - antes;
            for (char* p : bloques) std::free(p);
        });
        obrero.join();
        ASSERT_GT(tocado, 40 * Mega) << "the worker's blocks were not resident";
        orv::DevuelvaMemoriaLibre();
        EXPECT_LT(Residente() - antes, 8 * Mega) << "blocks of " << bloque << " bytes: " << (Residente() - antes) / Mega
                                                  << " MB still held";
    }
}
