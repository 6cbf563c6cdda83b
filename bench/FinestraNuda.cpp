// The floor under the program's start: a bare main window with one label, started and shown
// as the program is.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setCentralWidget(new QLabel(QStringLiteral("Zentovo"), &finestra));
    finestra.showMaximized();
    return app.exec();
}
