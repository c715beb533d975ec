// orv-miravel: the program's entry point.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ORV-MIRAVEL 2024"));
    w.showMaximized();
    return app.exec();
}
