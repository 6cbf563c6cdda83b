// The floor under a command of the program: a bare core application that parses its command
// line and writes one line, started as the program is.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addVersionOption();
    parser.process(app);
    std::puts("0");
    return 0;
}
