// The floor under the program's start with everything the user sees: the mirror of its main
// window (SpecchioFinestra), described in the file given, with the program's fonts, started and
// shown as the program is.
#include "SpecchioFinestra.h"

#include "controls/AiutoPittura.h"
#include "controls/CaratteriSchermo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    LimitaAiutoPittura();
    SostituisciCaratteriMancanti();
    QApplication::setFont(CarattereSchermo(QStringLiteral("MS Sans Serif"), 8.25));
    QFile file(QCoreApplication::arguments().value(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QMainWindow finestra;
    CostruisciSpecchio(finestra, QJsonDocument::fromJson(file.readAll()).object(), QFileInfo(file).dir());
    finestra.showMaximized();
    return app.exec();
}
