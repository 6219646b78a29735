#pragma once
// Small services every window uses: twips, centring, the open windows, the MDI frame.

#include <QFont>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zul {

// The sizes of the window layouts are in twips; 15 twips make one pixel.
constexpr int kTwipsPorPixel = 15;
constexpr int Twips(int twips) {
    return twips / kTwipsPorPixel;
}

// The windows' type: the 8-point sans serif the layouts were drawn for, in the face with
// Arial's metrics that the setup installs (Tahoma and MS Sans Serif do not exist here).
QFont FuenteVentana();

// The width a text box needs to show `texto` whole in its own font, the cursor after it
// included; and the width for `letras` characters of ordinary text.
int AnchoParaMostrar(const QLineEdit* caja, const QString& texto);
int AnchoParaLetras(const QLineEdit* caja, int letras);

// The widest a window's contents can be and still show whole: the screen's width less the main
// window's borders and the frame a window gets inside it.
int AnchoMaximoVentana(const QWidget* ventana);

// Centres a window: an MDI child in the frame's work area, any other window on the screen.
void Centrar(QWidget* ventana);
// A control the user types into or acts on: shown, enabled, reached with Tab, and not a box
// that only shows a value.
bool TomaEntrada(const QWidget* control);
// Puts the focus in `control` ready to type over: a text box's whole text selected, as when a
// window opens (also when the focus was already there, and a box of fixed width counts as
// entered again).
void EnfocarParaEscribir(QWidget* control);
// Enter, of either key, on one of the window's command buttons presses it, as Space does.
// Buttons keep no default role: Enter elsewhere in a dialog never presses a button.
void EnterPulsaBotones(QWidget* ventana);
// A box of fixed width, always full of its characters and blanks (an input mask, the date
// template). Entering it selects its whole text, so the digits typed next replace it: Tab,
// Enter, Esc, the program's focus, a click that brings the focus, and the first click after
// the focus came otherwise. A further click puts the caret where it falls, no further than
// after the last character typed, which is where End goes (in a full box after the last
// digit, so BackSpace takes it). The arrows move one place, from a selection's start.
void InstalarCajaFija(QLineEdit* caja);
// The name found for a code, in the label beside it: whole when it fits, else cut with "…"
// where the label ends and whole in its tip; it follows the label's width. "" clears it.
void NombreAlLado(QLabel* etiqueta, const QString& nombre);
// Windows loaded now: the main window and every window open in it or beside it.
int VentanasCargadas();
// The loaded windows other than the main window (the widgets, not their MDI frames).
QList<QWidget*> VentanasAbiertas();
// The main window (objectName "Menu"), or null (tests that open a window alone).
QWidget* VentanaPrincipal();
// Shows a modeless window inside the main window's frame (or on its own when there is none)
// and brings it to the front. The window is destroyed when it is closed. A window opened anew
// is ready to type: the focus in its first control that takes input, its text selected, and
// Enter on a command button presses it.
void MostrarVentana(QWidget* ventana);

// Shows a window modal over `duenio`'s window, ready to type as above, and returns once it is
// closed (and destroyed).
void MostrarModal(QWidget* ventana, QWidget* duenio);

// The loaded window of class T, or null: one instance per window kind.
template <class T>
T* VentanaCargada() {
    for (QWidget* w : VentanasAbiertas())
        if (T* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

}  // namespace zul
