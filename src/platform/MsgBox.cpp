/*
 * Shows a modal message box and returns the code of the button pressed. The low four bits of the
 * style choose the buttons and bits 0x70 choose the icon. In test mode no box appears: each
 * message is logged, handed to an optional hook, and answered from a queue filled by
 * msgbox_prueba. Also turns system error numbers and file errors into Spanish sentences, using one
 * shared table of common causes.
 */
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <cstring>

namespace zul {
namespace {

// This state is shared between MsgBox and the msgbox_prueba functions. mostradas counts every
// call, test mode included.
bool modoPrueba = false;
quint64 mostradas = 0;
QList<int> respuestas;
QList<msgbox_prueba::Mensaje> registro;
std::function<void(const msgbox_prueba::Mensaje&)> alMostrarCaja;

// This is the answer without consequence for a button set: 4 (Sí/No) gives vbNo, 5
// (Reintentar/Cancelar) gives vbCancel, and any other value gives vbOK.
int respuestaNeutra(int botones) {
    switch (botones) {
        case 4:
            return vbNo;
        case 5:
            return vbCancel;
        default:
            return vbOK;
    }
}

}  // namespace

int MsgBox(const QString& texto, int estilo, const std::optional<QString>& titulo) {
    const QString t = titulo.value_or(QApplication::applicationDisplayName());
    // For example, estilo 36 = 32 + 4 gives the question icon with the Sí and No buttons.
    const int botones = estilo & 0x0F;
    ++mostradas;
    if (modoPrueba) {
        registro.append({texto, estilo, t});
        if (alMostrarCaja) alMostrarCaja(registro.last());
        // Queued answers are used in order, one per box. After responder(vbYes), the first box
        // gets vbYes and the next ones get the neutral answer.
        return respuestas.isEmpty() ? respuestaNeutra(botones) : respuestas.takeFirst();
    }
    QMessageBox caja(QApplication::activeWindow());
    caja.setWindowTitle(t);
    caja.setText(texto);
    switch (estilo & 0x70) {
        case 16:
            caja.setIcon(QMessageBox::Critical);
            break;
        case 32:
            caja.setIcon(QMessageBox::Question);
            break;
        case 48:
            caja.setIcon(QMessageBox::Warning);
            break;
        case 64:
            caja.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct Boton {
        QString texto;
        int respuesta;
    };
    QList<Boton> lista;
    if (botones == 4)
        lista = {{"&Sí", vbYes}, {"&No", vbNo}};
    else if (botones == 5)
        lista = {{"&Reintentar", vbRetry}, {"Cancelar", vbCancel}};
    else
        lista = {{"Aceptar", vbOK}};
    QList<QPushButton*> creados;
    // Every button gets AcceptRole, so the answer comes from matching the clicked button against
    // creados, not from its role.
    for (const Boton& b : lista) creados << caja.addButton(b.texto, QMessageBox::AcceptRole);
    // The first button is the default: Sí, Reintentar or Aceptar.
    caja.setDefaultButton(creados.first());
    // Esc answers No / Cancel / OK, as the buttons without consequence.
    caja.setEscapeButton(creados.last());
    caja.exec();
    for (int i = 0; i < creados.size(); ++i)
        if (caja.clickedButton() == creados[i]) return lista[i].respuesta;
    // This runs when the clicked button is none of those created.
    return respuestaNeutra(botones);
}

quint64 CajasMostradas() {
    return mostradas;
}

QString TextoError(int numero, const QString& descripcion) {
    return QStringLiteral("Error Nro.: %1 %2").arg(numero).arg(descripcion);
}

namespace {

// The system's error numbers the clerk may meet, each in one Spanish sentence.
const struct {
    int error;
    const char* causa;
} kCausasComunes[] = {
    {ENOSPC, "El disco está lleno."},
    {EDQUOT, "El disco está lleno."},
    {EROFS, "La unidad es de sólo lectura."},
    {EACCES, "No tiene permiso para usar el archivo."},
    {EPERM, "No tiene permiso para usar el archivo."},
    {EBUSY, "El archivo está en uso."},
    {ETXTBSY, "El archivo está en uso."},
    {EIO, "Error de lectura o escritura en la unidad."},
    {ENOENT, "El archivo o la carpeta no existe."},
    {EISDIR, "La ruta es una carpeta, no un archivo."},
    {ENOTDIR, "Parte de la ruta es un archivo, no una carpeta."},
    {ENAMETOOLONG, "El nombre del archivo es demasiado largo."},
    {EMFILE, "Hay demasiados archivos abiertos."},
    {ENFILE, "Hay demasiados archivos abiertos."},
    {ENOMEM, "No hay memoria suficiente."},
};

}  // namespace

// Returns an empty string when the number is not in the table.
QString CausaComunDelSistema(int error) {
    for (const auto& c : kCausasComunes)
        if (c.error == error) return QString::fromUtf8(c.causa);
    return {};
}

QString CausaDelSistema(int error) {
    const QString comun = CausaComunDelSistema(error);
    return comun.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : comun;
}

QString CausaDeArchivo(const QFileDevice& archivo) {
    // This check comes first, so a directory path gets the EISDIR sentence whatever errorString
    // holds.
    if (QFileInfo(archivo.fileName()).isDir()) return CausaComunDelSistema(EISDIR);
    // Qt keeps only the system's words for the failure: the number behind them is found by them.
    const QString texto = archivo.errorString();
    // When no entry's system text matches, Qt's own text is returned unchanged.
    for (const auto& c : kCausasComunes)
        if (texto == QString::fromLocal8Bit(std::strerror(c.error)))
            return QString::fromUtf8(c.causa);
    return texto;
}

namespace msgbox_prueba {
void activar(bool activo) {
    modoPrueba = activo;
}
void responder(int respuesta) {
    respuestas.append(respuesta);
}
QList<Mensaje> mostrados() {
    return registro;
}
void alMostrar(std::function<void(const Mensaje&)> funcion) {
    alMostrarCaja = std::move(funcion);
}
// The test mode flag and the count of shown boxes are left as they were.
void limpiar() {
    alMostrarCaja = nullptr;
    registro.clear();
    respuestas.clear();
}
}  // namespace msgbox_prueba
}  // namespace zul
