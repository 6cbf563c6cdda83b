/*
 * Decides from the command line whether the window program starts, and otherwise runs one command
 * and turns its outcome into an exit code. The constructor parses the raw arguments before any
 * application object exists and keeps the window decision and the archive's name. When no window
 * is wanted, esegui() creates the lightest Qt application the command can work with, parses again
 * and hands the result to eseguiComando(), which checks the combination of options and calls the
 * functions of ComandiArchivio. Both parsers are filled by preparaOpzioni(), so the two readings
 * know the same options.
 */
#include "RigaDiComando.h"

#include "ComandiArchivio.h"
#include "OpzioniRiga.h"
#include "avvio/CartellaArchivio.h"
#include "core/Calendario.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Keys for isSet() and value(): each must equal a `nome` in OpzioniRiga, because the parser
// answers false for an option it was never given.
const QString archivio = QStringLiteral("archivio");
const QString esportaCsv = QStringLiteral("esporta-csv");
const QString stampaPdf = QStringLiteral("stampa-pdf");
const QString riepilogo = QStringLiteral("riepilogo");
const QString copia = QStringLiteral("copia");
const QString verifica = QStringLiteral("verifica");
const QString importaJet = QStringLiteral("importa-jet");
const QString ripristina = QStringLiteral("ripristina");
const QString importaCsv = QStringLiteral("importa-csv");
const QString aiuto = QStringLiteral("help");
const QString versione = QStringLiteral("version");

// The options and their texts come from OpzioniRiga, which the manual page is made from too.
void preparaOpzioni(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QString::fromUtf8(DescrizioneRiga));
    for (const OpzioneRiga &opzione : OpzioniRiga) {
        QStringList nomi;
        if (opzione.breve)
            nomi << QString::fromLatin1(opzione.breve);
        nomi << QString::fromLatin1(opzione.nome);
        // An empty value name tells Qt that the option takes no value, so a nullptr `valore`, as
        // for --verifica, makes a plain switch.
        parser.addOption(QCommandLineOption(nomi, QString::fromUtf8(opzione.descrizione),
                                            opzione.valore ? QString::fromLatin1(opzione.valore) : QString()));
    }
    parser.addPositionalArgument(QString::fromLatin1(ArgomentoRiga), QString::fromUtf8(DescrizioneArgomentoRiga));
}

// Qt writes the help's headings in English unless its translations are loaded.
QString aiutoInItaliano(const QCommandLineParser &parser)
{
    // The headings are matched as plain text anywhere in the help, so no description may contain
    // one of the English strings; a heading worded differently stays as it is.
    return parser.helpText()
        .replace(QStringLiteral("Usage:"), QStringLiteral("Uso:"))
        .replace(QStringLiteral("[options]"), QStringLiteral("[opzioni]"))
        .replace(QStringLiteral("Options:"), QStringLiteral("Opzioni:"))
        .replace(QStringLiteral("Arguments:"), QStringLiteral("Argomenti:"));
}

// The parser's own mistakes, said in Italian.
QString erroreDiLettura(const QCommandLineParser &parser)
{
    // Unknown names come without dashes, which are put back by length: x is reported as -x, foo as
    // --foo. Only the first is named.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("opzione sconosciuta: %1%2")
            .arg(parser.unknownOptionNames().constFirst().size() == 1 ? "-" : "--",
                 parser.unknownOptionNames().constFirst());
    const QRegularExpressionMatch opzione = QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
    return QStringLiteral("manca il valore dell'opzione %1").arg(opzione.captured(1));
}

// The command line's output is its report and its one-line errors: Qt's own warnings stay out.
void silenzio(QtMsgType, const QMessageLogContext &, const QString &) {}

void scrivi(FILE *flusso, const QString &testo)
{
    std::fputs(testo.toLocal8Bit().constData(), flusso);
    std::fflush(flusso);
}

// The archive given, or the program's own: ZENTOVO.MDB in the folder CartellaArchivio chooses.
QString percorsoDi(const QString &dato)
{
    // A relative path is resolved against the current directory. With an empty `dato` the
    // program's own folder is asked for, which needs an application object to exist.
    return QFileInfo(dato.isEmpty() ? PercorsoArchivio(CartellaArchivio(QCoreApplication::applicationDirPath())) : dato)
        .absoluteFilePath();
}

// 0 done, 1 failed or archive not sound, 2 the command line itself is wrong.
int eseguiComando(const QCommandLineParser &parser)
{
    // Help and version win over everything else on the line, wrong combinations of commands
    // included: --help --copia x prints the help and returns 0.
    if (parser.isSet(aiuto)) {
        scrivi(stdout, aiutoInItaliano(parser));
        return 0;
    }
    if (parser.isSet(versione)) {
        scrivi(stdout, QStringLiteral("Zentovo %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    QStringList comandi;
    for (const QString &comando :
         {esportaCsv, stampaPdf, riepilogo, copia, verifica, importaJet, importaCsv, ripristina})
        if (parser.isSet(comando))
            comandi << comando;
    const QStringList file = parser.positionalArguments();
    // These three take the period as the option's value and the output as the one positional
    // argument: --esporta-csv 2004-03 marzo.csv. The other commands accept no positional argument.
    const bool conFile = comandi.size() == 1 && (comandi.first() == esportaCsv || comandi.first() == stampaPdf ||
                                                 comandi.first() == riepilogo);
    // The order of the tests matters: comandi.first() is used only once exactly one command is
    // left. No command at all gets here as, say, --archivio a.mdb b.mdb, where b.mdb is the
    // unexpected argument.
    QString errore;
    if (comandi.size() > 1)
        errore = QStringLiteral("un solo comando alla volta: --%1.").arg(comandi.join(QStringLiteral(", --")));
    else if (comandi.isEmpty())
        errore = QStringLiteral("argomento inatteso: %1.").arg(file.value(0));
    else if (conFile && file.size() != 1)
        errore = QStringLiteral("--%1 vuole il periodo e poi un solo file da scrivere.").arg(comandi.first());
    else if (!conFile && !file.isEmpty())
        errore = QStringLiteral("argomento inatteso: %1.").arg(file.first());
    if (!errore.isEmpty()) {
        scrivi(stderr, QStringLiteral("zentovo: %1 Vedere zentovo --help.\n").arg(errore));
        return 2;
    }

    const QString percorso = percorsoDi(parser.value(archivio));
    try {
        if (parser.isSet(esportaCsv))
            EsportaCsvDaRiga(percorso, parser.value(esportaCsv), file.first());
        else if (parser.isSet(stampaPdf))
            StampaPdfDaRiga(percorso, parser.value(stampaPdf), file.first());
        else if (parser.isSet(riepilogo))
            RiepilogoPdfDaRiga(percorso, parser.value(riepilogo), file.first());
        else if (parser.isSet(copia))
            CopiaDaRiga(percorso, parser.value(copia));
        else if (parser.isSet(importaJet) || parser.isSet(importaCsv) || parser.isSet(ripristina)) {
            // The report is gathered in memory and printed after the command returns: if it
            // throws, stdout stays empty and only the error line appears.
            QString testo;
            QTextStream rapporto(&testo);
            if (parser.isSet(importaJet))
                ImportaJetDaRiga(percorso, parser.value(importaJet), rapporto);
            else if (parser.isSet(importaCsv))
                ImportaCsvDaRiga(percorso, parser.value(importaCsv), rapporto);
            else
                RipristinaDaRiga(percorso, parser.value(ripristina), rapporto);
            rapporto.flush();
            scrivi(stdout, testo);
        } else {
            QString testo;
            QTextStream rapporto(&testo);
            const bool integro = VerificaDaRiga(percorso, rapporto);
            rapporto.flush();
            scrivi(stdout, testo);
            return integro ? 0 : 1;
        }
    } catch (const ErroreComando &fallito) {
        scrivi(stderr, QStringLiteral("zentovo: %1\n").arg(fallito.testo()));
        return 1;
    }
    return 0;
}

} // namespace

RigaDiComando::RigaDiComando(int argc, char **argv)
{
    for (int i = 0; i < argc; ++i)
        m_argomenti << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    preparaOpzioni(parser);
    // On a parse failure m_senzaFinestra keeps its initial true, so esegui() runs and reports the
    // mistake.
    if (!parser.parse(m_argomenti))
        return;
    m_archivio = parser.value(archivio);
    const QStringList file = parser.positionalArguments();
    const bool soloArchivio = std::all_of(parser.optionNames().cbegin(), parser.optionNames().cend(),
                                          [](const QString &nome) { return nome == archivio; });
    // A file named alone, as the desktop names the file opened with the program, is the archive
    // the window opens.
    if (soloArchivio && file.size() == 1 && m_archivio.isEmpty()) {
        m_archivio = file.first();
        m_senzaFinestra = false;
        return;
    }
    // No arguments gives false, the window; a.mdb b.mdb, or --archivio a.mdb b.mdb, gives true and
    // ends in esegui() as an unexpected argument.
    m_senzaFinestra = !file.isEmpty() || !soloArchivio;
}

int RigaDiComando::esegui(int argc, char **argv) const
{
    // Installed before the application is created, so that what Qt says while starting is dropped
    // too.
    qInstallMessageHandler(silenzio);
    // No window is shown, so no command needs a display: the PDF is drawn with the print's fonts
    // on the offscreen platform, every other command without any window system at all.
    // The overview's chart is a graphics widget, which needs the widget application.
    const auto chiesto = [argc, argv](const char *opzione) {
        // The raw arguments are searched because the application class must be chosen before the
        // parser runs. Only the beginning is compared, so --stampa-pdf=2004-03 counts as well as
        // --stampa-pdf 2004-03.
        return std::any_of(argv + 1, argv + argc, [opzione](const char *argomento) {
            return qstrncmp(argomento, opzione, qstrlen(opzione)) == 0;
        });
    };
    const bool stampa = chiesto("--stampa-pdf");
    const bool grafico = chiesto("--riepilogo");
    // Qt keeps a reference to argc, here this function's own parameter: the application must end
    // with this call, as it does through the local pointer.
    std::unique_ptr<QCoreApplication> app;
    if (grafico) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else if (stampa) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The same name as the window program: it names the data folder the archive may be in.
    QCoreApplication::setApplicationName(QStringLiteral("Zentovo"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(ZENTOVO_VERSIONE_MAGGIORE).arg(ZENTOVO_VERSIONE_MINORE).arg(ZENTOVO_REVISIONE));
    QCommandLineParser parser;
    preparaOpzioni(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        scrivi(stderr, QStringLiteral("zentovo: %1. Vedere zentovo --help.\n").arg(erroreDiLettura(parser)));
        return 2;
    }
    return eseguiComando(parser);
}

QString RigaDiComando::percorsoArchivio() const
{
    return percorsoDi(m_archivio);
}
