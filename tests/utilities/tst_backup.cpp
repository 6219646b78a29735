// The backup window and its archive, read back with libarchive as any zip tool would.

#include <archive.h>
#include <archive_entry.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "common/Globales.h"
#include "platform/Database.h"
#include "platform/MsgBox.h"
#include "support/BaseDePrueba.h"
#include "utilities/CopiaSeguridad.h"
#include "utilities/backup.h"

using namespace zul;
using namespace zul::prueba;

namespace {

// The accented letters and the apostrophe must survive both SQL quoting and the trip through the
// archive unchanged.
const QString kEmpresa = QStringLiteral("Núñez D'Alessandro e Hijos S.R.L.");

// An entry's name inside the archive and all of its uncompressed bytes.
struct Entrada {
    QString nombre;
    QByteArray datos;
};

// Every entry of a zip file; an unreadable archive gives none.
QList<Entrada> LeerZip(const QString& ruta) {
    QList<Entrada> entradas;
    archive* a = archive_read_new();
    // Only the zip format is enabled, so a file in any other format fails to open and gives no
    // entries.
    archive_read_support_format_zip(a);
    // The archive is freed whether or not it opened.
    if (archive_read_open_filename(a, QFile::encodeName(ruta).constData(), 65536) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            Entrada entrada{QString::fromUtf8(archive_entry_pathname(e)), {}};
            char bloque[65536];
            la_ssize_t n;
            // Data is read in 64 KiB pieces until a zero (end of entry) or a negative count
            // (error).
            while ((n = archive_read_data(a, bloque, sizeof bloque)) > 0)
                entrada.datos.append(bloque, n);
            // A damaged entry is dropped and reading stops, so the entry count check in
            // EmpresasDeLaCopia fails.
            if (n < 0) break;
            entradas << entrada;
        }
    }
    archive_read_free(a);
    return entradas;
}

// The database inside the archive, checked by SQLite and asked for its companies.
QStringList EmpresasDeLaCopia(const QString& zip, const QString& carpeta) {
    const auto entradas = LeerZip(zip);
    // Anything other than a single ZUL.mdb gives one readable item that makes the caller's
    // comparison fail.
    if (entradas.size() != 1 || entradas[0].nombre != "ZUL.mdb") return {"archivo dañado"};
    const QString ruta = carpeta + "/extraida.mdb";
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return {"no se puede extraer"};
    f.write(entradas[0].datos);
    f.close();
    // The live path is kept so it can be opened again after the extracted copy is read, once the
    // block has ended and its recordsets are gone.
    const QString viva = RutaBase;
    QStringList nombres;
    {
        Database& db = Database::open(ruta);
        if (db.openRecordset("PRAGMA integrity_check").value(0).toString() != "ok")
            nombres << "no pasa la comprobación";
        // Only companies with an id above zero are listed, in id order.
        for (Recordset rs = db.openRecordset("SELECT emp_nombre FROM Empresa WHERE emp_id>0 "
                                             "ORDER BY emp_id");
             !rs.eof(); rs.moveNext())
            nombres << rs.value(0).toString();
    }
    Database::open(viva);
    QFile::remove(ruta);
    return nombres;
}

// Every message shown so far, as "text|style|title" joined by newlines, so that a whole
// conversation is compared in one string.
QString Mensajes() {
    QStringList t;
    for (const auto& m : msgbox_prueba::mostrados())
        t << QStringLiteral("%1|%2|%3").arg(m.texto).arg(m.estilo).arg(m.titulo);
    return t.join('\n');
}

// A window whose only volume is a temporary folder, on the folder `carpeta`.
backup* Ventana(const QString& volumen, const QString& carpeta) {
    // The lambda copies volumen, so the listing stays usable after this function returns.
    backup::ListarUnidades = [volumen] {
        return QList<backup::Unidad>{{volumen, QStringLiteral("RESPALDO"), true}};
    };
    auto* w = new backup;
    w->ElegirCarpeta(carpeta);
    // Messages are cleared after construction because the window shows a warning when it opens,
    // which would otherwise appear in every check.
    msgbox_prueba::limpiar();
    return w;
}

// Every file under `carpeta`, however deep.
QStringList Archivos(const QString& carpeta) {
    QStringList archivos;
    // Hidden files are included, so dot-named temporaries left behind are found too.
    for (QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        archivos << it.next();
    return archivos;
}

// Megabytes of rows that do not compress, so that writing the archive takes a while.
void Agrandar(int megas) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(RutaBase).constData(), &db);
    // megas * 16 rows of 65536 random bytes is megas MiB. For example, 8 gives 128 rows and 8 MiB,
    // and random bytes do not shrink in the zip.
    const QByteArray sql =
        "CREATE TABLE Relleno (datos BLOB); WITH RECURSIVE n(i) AS (SELECT 1 "
        "UNION ALL SELECT i + 1 FROM n WHERE i < " +
        QByteArray::number(megas * 16) + ") INSERT INTO Relleno SELECT randomblob(65536) FROM n;";
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Backs up again and again in a child process, killed while a file is being written; returns
// what it left in `carpeta` besides the finished archive.
QStringList CopiaInterrumpida(const QString& carpeta) {
    const QString nombre = NombreCopia(QDate::currentDate());
    // Every file in the folder except the finished archive, hidden ones included.
    const auto restos = [&] {
        QStringList archivos = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
        archivos.removeAll(nombre);
        return archivos;
    };
    // Up to 20 attempts, stopping as soon as something has been left behind.
    for (int intento = 0; intento < 20 && restos().isEmpty(); ++intento) {
        const pid_t hijo = fork();
        // The child backs up endlessly, ignoring failed copies, until it is killed.
        if (hijo == 0) {
            for (;;) {
                try {
                    GenerarCopia(RutaBase, carpeta + "/" + nombre);
                } catch (const ErrorCopia&) {
                }
            }
        }
        QElapsedTimer reloj;
        reloj.start();
        // The parent waits up to 10 s for a file to appear, then kills the child at once. If the
        // child renames the file first, nothing is left and another attempt is made.
        while (restos().isEmpty() && reloj.elapsed() < 10000) {
        }
        kill(hijo, SIGKILL);
        // Reaping the child keeps it from lingering as a zombie.
        waitpid(hijo, nullptr, 0);
    }
    return restos();
}

}  // namespace

class TstBackup : public QObject {
    Q_OBJECT

  private slots:
    void copiaLegibleYConsistente() {
        BaseDePrueba base;
        // Single quotes are doubled to form a valid SQL literal.
        base.ejecutar("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (1, '" +
                      QString(kEmpresa).replace("'", "''") + "')");
        QTemporaryDir volumen;
        const QString destino = volumen.path() + "/Copias de Seguridad/2024";
        QVERIFY(QDir().mkpath(destino));

        // The lambda captures volumen by reference, and volumen lives until the test ends.
        backup::ListarUnidades = [&] {
            return QList<backup::Unidad>{{volumen.path(), "RESPALDO", true}};
        };
        // A QPointer lets the test see the window delete itself after Salir.
        QPointer<backup> w = new backup;
        QCOMPARE(w->windowTitle(), QString("Copia de Seguridad"));
        // Opening the window shows this warning, with style 16 and the title Mensaje.
        QCOMPARE(Mensajes(), QString("Asegurarse que ningún usuario\nesté utilizando el "
                                     "sistema.|16|Mensaje"));
        QCOMPARE(w->carpeta(), volumen.path());  // the home folder is on no listed volume
        w->ElegirCarpeta(destino);
        QCOMPARE(w->carpeta(), destino);
        QCOMPARE(w->findChild<QLabel*>("Label1")->text().remove(QChar(0x200B)), destino);
        msgbox_prueba::limpiar();

        // Another window is halfway through a write: the backup holds the committed rows.
        Database& db = Database::open(RutaBase);
        db.beginTrans();
        db.execute("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (2, 'Sin confirmar SA')");
        // The backup runs within the click, while the other transaction is still open, and the
        // rollback comes after it.
        w->findChild<QPushButton*>("confirmar")->click();
        db.rollback();

        QCOMPARE(Mensajes(), QString("La copia de seguridad se ha realizado con éxito|48|"));
        // The name begins with a space: " ZUL", then the day as ddMMyyyy, then ".zip".
        const QString nombre = " ZUL" + QDate::currentDate().toString("ddMMyyyy") + ".zip";
        // Exactly one file, hidden ones included, so no temporary remains next to the archive.
        QCOMPARE(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{nombre});
        QCOMPARE(EmpresasDeLaCopia(destino + "/" + nombre, volumen.path()), QStringList{kEmpresa});
        w->findChild<QPushButton*>("salir")->click();
        // Polls the event loop, so a deletion delivered later still passes.
        QTRY_VERIFY(w.isNull());
    }

    void dosCopiasElMismoDia() {
        BaseDePrueba base;
        QTemporaryDir volumen;
        std::unique_ptr<backup> w(Ventana(volumen.path(), volumen.path()));
        auto* confirmar = w->findChild<QPushButton*>("confirmar");
        base.ejecutar("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (1, 'Primera SA')");
        confirmar->click();
        base.ejecutar("INSERT INTO Empresa (Emp_Id, Emp_Nombre) VALUES (2, 'Segunda SRL')");
        confirmar->click();
        QCOMPARE(msgbox_prueba::mostrados().size(), 2);
        const QStringList archivos = QDir(volumen.path()).entryList(QDir::Files | QDir::Hidden);
        // The second backup of the day replaces the first under the same name, and it holds both
        // companies.
        QCOMPARE(archivos, QStringList{NombreCopia(QDate::currentDate())});
        QCOMPARE(EmpresasDeLaCopia(volumen.filePath(archivos[0]), volumen.path()),
                 (QStringList{"Primera SA", "Segunda SRL"}));
    }

    void fallaSinDejarNada_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("carpeta reemplazada por un archivo") << "archivo"
                                                            << "Es un archivo, no una carpeta.";
        QTest::newRow("una carpeta con el nombre de la copia")
            << "carpeta"
            << "Ya hay una carpeta con el nombre de la copia.";
        QTest::newRow("base inexistente") << "sin base"
                                          << "No se encuentra la base de datos";
        QTest::newRow("base que no es una base")
            << "no es base"
            << "No se puede leer la base de datos %1: El archivo no es una base de datos.";
    }

    void fallaSinDejarNada() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        BaseDePrueba base;
        QTemporaryDir volumen;
        const QString destino = volumen.path() + "/Copias";
        QVERIFY(QDir().mkpath(destino));
        std::unique_ptr<backup> w(Ventana(volumen.path(), destino));
        const QString archivo = destino + "/" + NombreCopia(QDate::currentDate());
        const QByteArray anterior = "copia de ayer, que debe quedar como estaba";
        auto escribir = [](const QString& ruta, const QByteArray& datos) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(datos);
        };
        if (caso == "archivo") {
            // Even root cannot write below a plain file.
            QVERIFY(QDir(destino).removeRecursively());
            escribir(destino, "no soy una carpeta");
        } else if (caso == "carpeta") {
            // A folder already sits at the archive's path.
            QVERIFY(QDir().mkdir(archivo));
        } else {
            // A previous archive is written so the test can check that a failure leaves it
            // untouched.
            escribir(archivo, anterior);
            // The database path now points into destino: missing for "sin base", and 8192 bytes of
            // 'x' for "no es base".
            RutaBase = destino + "/ZUL.mdb";
            if (caso == "no es base") escribir(RutaBase, QByteArray(8192, 'x'));
        }
        w->findChild<QPushButton*>("confirmar")->click();

        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        const auto m = msgbox_prueba::mostrados()[0];
        QVERIFY2(m.texto.startsWith("Se ha producido un error al copiar\n") &&
                     m.texto.contains(QString(motivo).replace("%1", RutaBase)),
                 qPrintable(m.texto));
        QCOMPARE(m.estilo, 48);
        QCOMPARE(m.titulo, QString("Mensaje"));
        // The busy cursor is put back even when the copy fails.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Nothing half-written, and what was there stays as it was.
        QStringList quedan = QDir(QFileInfo(destino).isDir() ? destino : volumen.path())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Without the fake database, only the one entry each case created must remain: the file,
        // the folder or the previous archive.
        quedan.removeAll("ZUL.mdb");
        QCOMPARE(quedan.size(), 1);
        // Only where a previous archive was written are its bytes compared; in the "carpeta" case
        // the path is a folder.
        if (QFileInfo(archivo).isFile()) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), anterior);
        }
    }

    void unidadNoLista() {
        BaseDePrueba base;
        QTemporaryDir a, b;
        bool bLista = false;
        int consultas = 0;
        // The second volume is never ready here, and every listing is counted.
        backup::ListarUnidades = [&] {
            ++consultas;
            return QList<backup::Unidad>{{a.path(), "SISTEMA", true},
                                         {b.path(), "PENDRIVE", bLista}};
        };
        std::unique_ptr<backup> w(new backup);
        msgbox_prueba::limpiar();
        auto* drive = w->findChild<QComboBox*>("Drive1");
        QCOMPARE(drive->count(), 2);
        QCOMPARE(drive->itemText(1), b.path() + " [PENDRIVE]");
        QCOMPARE(drive->currentIndex(), 0);

        // Retry asks again; Cancel goes back to the volume shown before.
        msgbox_prueba::responder(vbRetry);
        msgbox_prueba::responder(vbCancel);
        drive->setFocus();
        QTest::keyClick(drive, Qt::Key_Down);
        // Style 5 is shown twice, once for each answer queued above.
        QCOMPARE(Mensajes(),
                 QString("Unidad no está lista|5|Mensaje\nUnidad no está lista|5|Mensaje"));
        QCOMPARE(drive->currentIndex(), 0);
        QCOMPARE(w->carpeta(), a.path());

        // Ready once the user has put the drive in: Retry gets there.
        msgbox_prueba::limpiar();
        msgbox_prueba::responder(vbRetry);
        const int antes = consultas;
        // The first listing after this replacement reaches antes + 1 and still reports not ready.
        // Retry's listing exceeds it, so the drive is ready then.
        backup::ListarUnidades = [&] {
            bLista = ++consultas > antes + 1;
            return QList<backup::Unidad>{{a.path(), "SISTEMA", true},
                                         {b.path(), "PENDRIVE", bLista}};
        };
        QTest::keyClick(drive, Qt::Key_Down);
        // Only one warning, because Retry found the drive ready.
        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        QCOMPARE(drive->currentIndex(), 1);
        QCOMPARE(w->carpeta(), b.path());
    }

    // From the volume list, where the window opens: Tab and Enter go down the window, Esc back
    // up, Alt and a button's letter press it. In `teclas` "⇥" is Tab, "⏎" Enter, "⎋" Esc and a
    // letter Alt with it; `quedan` holds, after each key, the control with the focus, the
    // message shown or "cerrada".
    void teclado_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QStringList>("quedan");
        // The tab order runs Drive1, Dir1, confirmar, salir.
        QTest::newRow("Tab") << "⇥⇥⇥" << QStringList{"Dir1", "confirmar", "salir"};
        QTest::newRow("Enter y Esc en la unidad") << "⏎⎋" << QStringList{"Dir1", "Drive1"};
        QTest::newRow("Alt+C") << "C"
                               << QStringList{"La copia de seguridad se ha realizado con éxito"};
        QTest::newRow("Alt+S") << "S" << QStringList{"cerrada"};
    }

    void teclado() {
        QFETCH(QString, teclas);
        QFETCH(QStringList, quedan);
        BaseDePrueba base;
        QTemporaryDir volumen;
        QPointer<backup> w = Ventana(volumen.path(), volumen.path());
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A closed window comes first, then the last message shown, then the name of the focused
        // control.
        const auto estado = [&] {
            if (!w) return QStringLiteral("cerrada");
            if (!msgbox_prueba::mostrados().isEmpty())
                return msgbox_prueba::mostrados().last().texto;
            const QWidget* foco = QApplication::focusWidget();
            return foco ? foco->objectName() : QString();
        };
        // Focus arrives only after activation, so the check is repeated until it does.
        QTRY_COMPARE(estado(), "Drive1");
        for (qsizetype i = 0; i < teclas.size(); ++i) {
            const QChar t = teclas.at(i);
            // Any other character is taken as the key with its Unicode value; letters such as 'C'
            // match Qt::Key_C and are pressed with Alt.
            const Qt::Key tecla = t == u'⇥'   ? Qt::Key_Tab
                                  : t == u'⏎' ? Qt::Key_Return
                                  : t == u'⎋' ? Qt::Key_Escape
                                              : Qt::Key(t.unicode());
            QTest::keyClick(QApplication::focusWidget(), tecla,
                            t.isLetter() ? Qt::AltModifier : Qt::NoModifier);
            QTRY_COMPARE(estado(), quedan.at(i));
        }
        // After Alt+S the pointer is already null, and deleting it does nothing.
        delete w;
    }

    // The archive goes to the folder chosen, on the volume chosen, or nowhere.
    void carpetaElegidaQueCambia_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("borrada") << "borrar"
                                 << "La carpeta no existe.";
        QTest::newRow("renombrada") << "renombrar"
                                    << "La carpeta no existe.";
        QTest::newRow("otra en su lugar") << "reemplazar"
                                          << "fue movida o reemplazada por otra";
        QTest::newRow("la unidad retirada") << "desmontar"
                                            << "la unidad fue retirada o cambiada";
    }

    void carpetaElegidaQueCambia() {
        QFETCH(QString, cambio);
        QFETCH(QString, motivo);
        BaseDePrueba base;
        QTemporaryDir volumen;
        const QString destino = volumen.path() + "/Copias de Seguridad";
        const QString vecina = volumen.path() + "/Balances de Núñez D'Alessandro";
        QVERIFY(QDir().mkpath(destino + "/Enero"));
        QVERIFY(QDir().mkpath(vecina));
        // The original identification is kept so it can be restored right after the click, before
        // the checks.
        const auto identificar = backup::Identificar;
        std::unique_ptr<backup> w(Ventana(volumen.path(), destino));
        const auto lista = [&] {
            return w->findChild<QTreeView*>("Dir1")->currentIndex().data(
                QFileSystemModel::FilePathRole);
        };
        // QFileSystemModel fills in asynchronously, so the test waits until the tree shows destino
        // selected.
        QTRY_COMPARE(lista().toString(), destino);

        if (cambio == "borrar") {
            QVERIFY(QDir(destino).removeRecursively());
        } else if (cambio == "renombrar") {
            QVERIFY(QDir().rename(destino, destino + " 2023"));
        } else if (cambio == "reemplazar") {
            QVERIFY(QDir().rename(destino, destino + " 2023"));
            QVERIFY(QDir().rename(vecina, destino));
        } else {
            // The folder is an empty mount point on the system disk now.
            backup::Identificar = [identificar](const QString& ruta) {
                backup::Identidad otra = identificar(ruta);
                otra.unidad += " (otra)";
                return otra;
            };
        }
        // The folder list follows the disk as the user sees it.
        if (cambio == "borrar" || cambio == "renombrar") QTRY_VERIFY(lista() != destino);
        w->findChild<QPushButton*>("confirmar")->click();
        backup::Identificar = identificar;

        QCOMPARE(msgbox_prueba::mostrados().size(), 1);
        const auto m = msgbox_prueba::mostrados()[0];
        QVERIFY2(m.texto.startsWith("Se ha producido un error al copiar\n") &&
                     m.texto.contains(destino) && m.texto.contains(motivo),
                 qPrintable(m.texto));
        QCOMPARE(w->carpeta(), destino);
        QCOMPARE(w->findChild<QLabel*>("Label1")->text().remove(QChar(0x200B)), destino);
        // Nothing is written anywhere on the volume. Only files are listed, so the folders the
        // test made do not count.
        QCOMPARE(Archivos(volumen.path()), QStringList());
    }

    void mientrasCopia_data() {
        QTest::addColumn<QString>("accion");
        QTest::newRow("cerrar la ventana") << "cerrar";
        QTest::newRow("Salir") << "salir";
        QTest::newRow("Confirmar otra vez") << "confirmar";
        QTest::newRow("el programa termina") << "borrar";
    }

    void mientrasCopia() {
        QFETCH(QString, accion);
        BaseDePrueba base;
        QTemporaryDir volumen;
        QPointer<backup> w = Ventana(volumen.path(), volumen.path());
        w->show();
        auto* instruccion = w->findChild<QLabel*>("Label2");
        auto* confirmar = w->findChild<QPushButton*>("confirmar");
        const QString textoInicial = instruccion->text();
        const QList<QWidget*> controles{w->findChild<QComboBox*>("Drive1"),
                                        w->findChild<QTreeView*>("Dir1"), confirmar,
                                        w->findChild<QPushButton*>("salir")};
        struct {
            bool visto = false;
            QString texto;
            bool reloj = false;
            bool quietos = false;
            bool abierta = false;
        } durante;
        // With a delay of zero, this runs from the event loop. It can run during the click only if
        // the backup processes events while it works, and durante.visto checks that it did.
        QTimer::singleShot(0, [&] {
            durante.visto = true;
            durante.texto = instruccion->text();
            durante.reloj = QApplication::overrideCursor() &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // Each of the four controls must be disabled while the copy runs.
            durante.quietos = std::none_of(controles.begin(), controles.end(),
                                           [](QWidget* c) { return c->isEnabled(); });
            if (accion == "cerrar")
                w->close();
            else if (accion == "salir")
                static_cast<QPushButton*>(controles[3])->click();
            else if (accion == "confirmar")
                confirmar->click();
            else
                delete w;  // as the main window does with what is still open when it closes
            // A closed or Salir-pressed window is expected to stay visible until the copy ends.
            // Only deleting it ends it, which leaves the pointer null.
            durante.abierta = w && w->isVisible();
        });
        confirmar->click();

        QVERIFY(durante.visto);
        QCOMPARE(durante.texto, QString("Generando la copia de seguridad, espere por favor..."));
        QVERIFY(durante.reloj);
        QVERIFY(durante.quietos);
        QCOMPARE(durante.abierta, accion != "borrar");
        // Whatever the action, the copy finishes once, with a single success message.
        QCOMPARE(Mensajes(), QString("La copia de seguridad se ha realizado con éxito|48|"));
        QCOMPARE(QDir(volumen.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{NombreCopia(QDate::currentDate())});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A window that survived has its instruction text restored and its controls enabled again.
        if (w) {
            QCOMPARE(instruccion->text(), textoInicial);
            QVERIFY(std::all_of(controles.begin(), controles.end(),
                                [](QWidget* c) { return c->isEnabled(); }));
            delete w;
        }
    }

    void copiaInterrumpida() {
        BaseDePrueba base;
        // 8 MiB of incompressible rows make the archive slow enough to write that the kill lands
        // in the middle of it.
        Agrandar(8);
        QTemporaryDir volumen;
        const QStringList restos = CopiaInterrumpida(volumen.path());
        QVERIFY(!restos.isEmpty());
        for (const QString& resto : restos)
            QVERIFY2(resto.startsWith('.') && resto.endsWith(".tmp"), qPrintable(resto));

        // The next backup into that folder clears what the killed one left.
        std::unique_ptr<backup> w(Ventana(volumen.path(), volumen.path()));
        w->findChild<QPushButton*>("confirmar")->click();
        QCOMPARE(Mensajes(), QString("La copia de seguridad se ha realizado con éxito|48|"));
        QCOMPARE(QDir(volumen.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{NombreCopia(QDate::currentDate())});
    }

    void restosDeOtrasCopias_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("enUso");
        QTest::addColumn<bool>("queda");
        QTest::newRow("de una copia interrumpida")
            << ".ZUL30112025.zip.1kz9q4.tmp" << false << false;
        QTest::newRow("de una copia que se está escribiendo")
            << ".ZUL30112025.zip.7ab3x.tmp" << true << true;
        QTest::newRow("la copia de otro día") << " ZUL30112025.zip" << false << true;
        QTest::newRow("una copia renombrada") << " ZUL30112025.zip.viejo" << false << true;
        QTest::newRow("un temporal ajeno") << ".Balance 2025.tmp" << false << true;
    }

    void restosDeOtrasCopias() {
        QFETCH(QString, nombre);
        QFETCH(bool, enUso);
        QFETCH(bool, queda);
        BaseDePrueba base;
        QTemporaryDir volumen;
        QFile otro(volumen.filePath(nombre));
        QVERIFY(otro.open(QIODevice::WriteOnly));
        // The content starts like a zip file, so only the name and the lock tell the cases apart.
        otro.write("PK\3\4 una copia a medio escribir");
        otro.flush();
        // An exclusive flock marks the file as one another backup is still writing, and the lock
        // lasts while otro stays open.
        if (enUso) QCOMPARE(flock(otro.handle(), LOCK_EX), 0);
        std::unique_ptr<backup> w(Ventana(volumen.path(), volumen.path()));
        w->findChild<QPushButton*>("confirmar")->click();
        QCOMPARE(Mensajes(), QString("La copia de seguridad se ha realizado con éxito|48|"));
        // Only a stray temporary of a backup that is not locked is expected to disappear.
        QCOMPARE(QFileInfo::exists(volumen.filePath(nombre)), queda);
        QVERIFY(QFileInfo::exists(volumen.filePath(NombreCopia(QDate::currentDate()))));
    }
};

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
