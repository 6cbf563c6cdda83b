// What a power cut may leave on the disk, at every point of a save and of a restore: the disk
// log of the program run (a library loaded into it writes down every write, flush and name
// change) is replayed up to each point, and what was not flushed is dropped, applied or torn,
// names changed since their folder's last flush kept or undone. Whatever the disk kept, the
// archive opens sound, with every entry reported saved, and a restore reported done stays done.

#include "support/ArchivioProva.h"
#include "support/SottoSanitizer.h"

#include "cassa/CopieArchivio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

struct Operazione {
    char lettera;
    quint64 inode;
    qint64 dove;
    qint64 lato;
    QString percorso;
    QString verso; // a name change's new name
    QByteArray dati;
};

QList<Operazione> leggiRegistro(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray tutto = f.readAll();
    QList<Operazione> operazioni;
    qsizetype i = 0;
    const auto numero = [&](auto &valore) {
        std::memcpy(&valore, tutto.constData() + i, 8);
        i += 8;
    };
    while (i < tutto.size()) {
        Operazione o;
        o.lettera = tutto.at(i++);
        quint64 lungo = 0;
        numero(o.inode);
        numero(o.dove);
        numero(o.lato);
        numero(lungo);
        const QByteArray percorso = tutto.mid(i, qsizetype(lungo));
        i += qsizetype(lungo);
        const qsizetype zero = percorso.indexOf('\0');
        o.percorso = QFile::decodeName(zero < 0 ? percorso : percorso.left(zero));
        if (zero >= 0)
            o.verso = QFile::decodeName(percorso.mid(zero + 1));
        if (o.lettera == 'W') {
            o.dati = tutto.mid(i, o.lato);
            i += o.lato;
        }
        operazioni << o;
    }
    return operazioni;
}

void applica(QByteArray &contenuto, const Operazione &o, qint64 lato)
{
    if (o.lettera == 'T') {
        contenuto.resize(o.dove, '\0');
        return;
    }
    if (contenuto.size() < o.dove + lato)
        contenuto.resize(o.dove + lato, '\0');
    std::memcpy(contenuto.data() + o.dove, o.dati.constData(), size_t(lato));
}

// What was not flushed at the cut: dropped, applied, or applied but the last write torn after
// its first sector.
enum class NonSalvato { Perso, Scritto, Strappato };

// The disk as the program found it, then as its log changes it up to a cut.
class Disco {
public:
    explicit Disco(const QString &cartella) : m_cartella(cartella)
    {
        QDirIterator voci(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        while (voci.hasNext()) {
            const QString percorso = voci.next();
            struct stat st;
            if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
                continue;
            const quint64 file = chiave(st.st_ino);
            m_nomiSalvati[percorso] = m_nomi[percorso] = file;
            if (S_ISDIR(st.st_mode)) {
                m_cartelle.insert(file);
            } else {
                QFile f(percorso);
                f.open(QIODevice::ReadOnly);
                m_salvato[file] = f.readAll();
            }
        }
    }

    // The log's operation `o`, the `indice`-th.
    void esegui(const Operazione &o, int indice)
    {
        switch (o.lettera) {
        case 'W':
        case 'T': {
            const quint64 file = chiave(o.inode);
            if (!m_nomi.count(o.percorso))
                m_nomi[o.percorso] = file;
            m_inSospeso[file].append(indice);
            break;
        }
        case 'F': {
            const quint64 file = chiave(o.inode);
            m_salvato[file] = contenuto(file, NonSalvato::Scritto);
            m_inSospeso[file].clear();
            break;
        }
        case 'D':
            // The folder's own entries as they are now; those of other folders as they were.
            for (auto nome = m_nomiSalvati.begin(); nome != m_nomiSalvati.end();)
                nome =
                    QFileInfo(nome->first).absolutePath() == o.percorso ? m_nomiSalvati.erase(nome) : std::next(nome);
            for (const auto &[nome, file] : m_nomi)
                if (QFileInfo(nome).absolutePath() == o.percorso)
                    m_nomiSalvati[nome] = file;
            break;
        case 'U': togliNome(o.percorso); break;
        case 'R': {
            const quint64 file = m_nomi.count(o.percorso) ? m_nomi[o.percorso] : chiave(o.inode);
            m_nomi.erase(o.percorso);
            togliNome(o.verso);
            m_nomi[o.verso] = file;
            break;
        }
        case 'M':
            m_nomi[o.percorso] = chiave(o.inode);
            m_cartelle.insert(chiave(o.inode));
            break;
        case 'X': ++m_fatti; break;
        }
        m_operazioni[indice] = o;
    }

    int fatti() const { return m_fatti; }

    // The folder rebuilt in `dove` as the disk could hold it after the cut.
    void ricostruisci(const QString &dove, NonSalvato nonSalvato, bool nomiSalvati) const
    {
        const std::map<QString, quint64> &nomi = nomiSalvati ? m_nomiSalvati : m_nomi;
        for (const auto &[nome, inode] : nomi) {
            // A name whose folder is gone is gone with it.
            QString su = QFileInfo(nome).absolutePath();
            bool raggiungibile = true;
            for (; su != m_cartella && su.startsWith(m_cartella); su = QFileInfo(su).absolutePath())
                raggiungibile &= nomi.count(su) > 0;
            if (!raggiungibile)
                continue;
            const QString nuovo = dove + nome.mid(m_cartella.size());
            if (m_cartelle.count(inode)) {
                QDir().mkpath(nuovo);
                continue;
            }
            QDir().mkpath(QFileInfo(nuovo).absolutePath());
            QFile f(nuovo);
            f.open(QIODevice::WriteOnly);
            f.write(contenuto(inode, nonSalvato));
        }
    }

private:
    // A file, as its inode number and how many files had that number before it: the system
    // gives a removed file's number to the next one made, which starts empty.
    quint64 chiave(quint64 inode) { return inode << 16 | m_generazione[inode]; }

    void togliNome(const QString &nome)
    {
        const auto trovato = m_nomi.find(nome);
        if (trovato == m_nomi.end())
            return;
        const quint64 file = trovato->second;
        m_nomi.erase(trovato);
        for (const auto &[altro, suo] : m_nomi)
            if (suo == file)
                return;
        if ((file & 0xffff) == m_generazione[file >> 16])
            ++m_generazione[file >> 16];
    }

    QByteArray contenuto(quint64 inode, NonSalvato nonSalvato) const
    {
        QByteArray c = m_salvato.count(inode) ? m_salvato.at(inode) : QByteArray();
        if (nonSalvato == NonSalvato::Perso || !m_inSospeso.count(inode))
            return c;
        const QList<int> &sospese = m_inSospeso.at(inode);
        for (qsizetype k = 0; k < sospese.size(); ++k) {
            const Operazione &o = m_operazioni.at(sospese[k]);
            const bool strappata = nonSalvato == NonSalvato::Strappato && k == sospese.size() - 1;
            applica(c, o, strappata ? std::min<qint64>(o.lato, 512) : o.lato);
        }
        return c;
    }

    QString m_cartella;
    std::map<QString, quint64> m_nomi;
    std::map<QString, quint64> m_nomiSalvati;
    std::set<quint64> m_cartelle;
    std::map<quint64, quint64> m_generazione;
    std::map<quint64, QByteArray> m_salvato;
    std::map<quint64, QList<int>> m_inSospeso;
    std::map<int, Operazione> m_operazioni;
    int m_fatti = 0;
};

// `programma` run with the disk log on `cartella`; its operations, and whether it succeeded.
QList<Operazione> registra(const QString &cartella, const QString &programma, const QStringList &argomenti,
                           bool *riuscito)
{
    const QString registro = cartella + QStringLiteral(".registro");
    QFile::remove(registro);
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZENTOVO_REGISTRO_DISCO));
    ambiente.insert(QStringLiteral("ZENTOVO_REGISTRO"), registro);
    ambiente.insert(QStringLiteral("ZENTOVO_REGISTRO_CARTELLA"), cartella);
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    processo.waitForFinished(60000);
    *riuscito = processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
    return leggiRegistro(registro);
}

} // namespace

class TestMancanzaCorrente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (SottoAddressSanitizer())
            QSKIP("Il programma sotto AddressSanitizer non accetta una libreria caricata prima della sua");
    }

    // Three entries saved one after the other: after a cut anywhere, every one reported saved
    // is there, and at most the one being saved besides.
    void salvataggi()
    {
        constexpr int quante = 3;
        QTemporaryDir base;
        const QString cartella = QDir(base.path()).filePath(QStringLiteral("programma"));
        QVERIFY(QDir().mkpath(cartella));
        const QString archivio = QDir(cartella).filePath(QStringLiteral("ZENTOVO.MDB"));
        RiempiArchivio(archivio, 10);
        const Disco prima(QFileInfo(cartella).canonicalFilePath());
        bool riuscito = false;
        const QList<Operazione> operazioni =
            registra(QFileInfo(cartella).canonicalFilePath(), QStringLiteral(ZENTOVO_SCRIVI_REGISTRAZIONI),
                     {archivio, QString::number(quante)}, &riuscito);
        QVERIFY(riuscito);
        QVERIFY(operazioni.size() > 10);
        ripercorri(prima, operazioni, [quante](const Disco &disco, const QString &ricostruito) {
            const qint64 n = VociArchivioIntegro(QDir(ricostruito).filePath(QStringLiteral("ZENTOVO.MDB")),
                                                 ArchivioDati::Accesso::LetturaScrittura);
            return n >= 10 + disco.fatti() && n <= 10 + std::min(disco.fatti() + 1, quante);
        });
    }

    // A restore over an archive of 40 entries from a copy of 3: at any cut the archive is one
    // or the other, whole; once reported done, the copy's, with the old archive kept in Copie.
    void ripristino()
    {
        QTemporaryDir base;
        const QString cartella = QDir(base.path()).filePath(QStringLiteral("programma"));
        QVERIFY(QDir().mkpath(cartella));
        const QString archivio = QDir(cartella).filePath(QStringLiteral("ZENTOVO.MDB"));
        const QString copia = QDir(cartella).filePath(QStringLiteral("copia.mdb"));
        RiempiArchivio(archivio, 40);
        RiempiArchivio(copia, 3);
        const Disco prima(QFileInfo(cartella).canonicalFilePath());
        bool riuscito = false;
        const QList<Operazione> operazioni =
            registra(QFileInfo(cartella).canonicalFilePath(), QStringLiteral(ZENTOVO_PROGRAMMA),
                     {QStringLiteral("--archivio"), archivio, QStringLiteral("--ripristina"), copia}, &riuscito);
        QVERIFY(riuscito);
        const int ultima = int(operazioni.size());
        int passo = 0;
        ripercorri(prima, operazioni, [&](const Disco &, const QString &ricostruito) {
            const qint64 n = VociArchivioIntegro(QDir(ricostruito).filePath(QStringLiteral("ZENTOVO.MDB")),
                                                 ArchivioDati::Accesso::LetturaScrittura);
            if (++passo <= ultima * 6)
                return n == 40 || n == 3;
            if (n != 3)
                return false;
            // Reported done: the old archive is among the copies, whole.
            const QStringList conservate =
                CopieArchivio(QDir(ricostruito).filePath(QStringLiteral("ZENTOVO.MDB"))).copie();
            return conservate.size() == 1 &&
                   VociArchivioIntegro(QDir(ricostruito).filePath(QStringLiteral("Copie/")) + conservate.first()) == 40;
        });
    }

private:
    // Every cut, from before the first operation to after the last, in every disk state it may
    // leave: `valido` judges each rebuilt folder.
    void ripercorri(Disco disco, const QList<Operazione> &operazioni,
                    const std::function<bool(const Disco &, const QString &)> &valido)
    {
        for (int taglio = 0; taglio <= operazioni.size(); ++taglio) {
            if (taglio > 0)
                disco.esegui(operazioni.at(taglio - 1), taglio - 1);
            for (const NonSalvato nonSalvato : {NonSalvato::Perso, NonSalvato::Scritto, NonSalvato::Strappato})
                for (const bool nomiSalvati : {true, false}) {
                    QTemporaryDir ricostruito;
                    disco.ricostruisci(ricostruito.path(), nonSalvato, nomiSalvati);
                    QVERIFY2(
                        valido(disco, ricostruito.path()),
                        qPrintable(QStringLiteral("taglio dopo l'operazione %1 di %2 (%3), non salvato %4, nomi %5")
                                       .arg(taglio)
                                       .arg(operazioni.size())
                                       .arg(taglio > 0 ? QChar(operazioni.at(taglio - 1).lettera) : QChar(u'-'))
                                       .arg(int(nonSalvato))
                                       .arg(nomiSalvati ? QStringLiteral("salvati") : QStringLiteral("correnti"))));
                }
        }
    }
};

QTEST_MAIN(TestMancanzaCorrente)
#include "tst_mancanza_corrente.moc"
