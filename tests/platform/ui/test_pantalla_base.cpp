// Every screen cuts its controls' connections to itself before they are
// taken down: the base does it, and every screen has that base.
#include "platform/ui/Pantalla.h"

#include "../LecturaFuentes.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace fs = std::filesystem;

// A screen that follows a control: the control tells it when it goes, as a
// grid does when it loses the focus to a closing window.
template <class Base>
class Seguidora : public Base {
public:
    explicit Seguidora(bool* avisada) {
        auto* caja = new QLineEdit(this);
        QObject::connect(caja, &QObject::destroyed, this, [avisada] { *avisada = true; });
    }
};

TEST(PantallaBase, NoSlotOfAScreenRunsWhileItsControlsAreTakenDown) {
    bool avisada = false;
    delete new Seguidora<orv::PantallaModal>(&avisada);
    EXPECT_FALSE(avisada);
    delete new Seguidora<orv::VentanaPrincipal>(&avisada);
    EXPECT_FALSE(avisada);
    // Without the base the slot runs on a screen already half destroyed.
    delete new Seguidora<QDialog>(&avisada);
    EXPECT_TRUE(avisada);
}

TEST(PantallaBase, EveryScreenOfTheProgramHasTheBase) {
    // A class whose bases name a Qt window directly.
    const std::regex directa(R"(\b(class|struct)\s+\w+\s*(final\s*)?:[^{;]*\b(QDialog|QMainWindow)\b)");
    const fs::path raiz = fs::path(ORV_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(raiz)) << raiz;
    bool leido = false;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(raiz)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        if (e.path().filename() == "Pantalla.h") continue;   // the base itself
        leido = true;
        const std::string texto = orv::pruebas::SinComentariosNiLiterales(orv::pruebas::TextoDe(e.path()));
        for (auto m = std::sregex_iterator(texto.begin(), texto.end(), directa); m != std::sregex_iterator(); ++m)
            ADD_FAILURE() << fs::relative(e.path(), raiz).string() << ": " << m->str()
                          << "\n  derive from PantallaModal or VentanaPrincipal (platform/ui/Pantalla.h)";
    }
    EXPECT_TRUE(leido);
}

}  // namespace
