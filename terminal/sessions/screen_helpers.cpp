/*
 * Gives the cursor position in window or screen pixels, converts twips to pixels at the primary
 * screen's resolution, and centres a window through frmMsgBox.
 */
#include "terminal/sessions/screen_helpers.h"

#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/twips.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace marvane {

namespace {

QPoint cursorIn(const QWidget *window)
{
    const QPoint screen = QCursor::pos();
    // Without a window the global screen position is returned unchanged.
    return window ? window->mapFromGlobal(screen) : screen;
}

// Logical dots per inch of the primary screen along one axis; 96 without a screen.
float dotsPerInch(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return float(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

} // namespace

void CenterFormOnScreen(QWidget &window) { frmMsgBox::CentralizeForm(window); }

qint32 CursorX(const QWidget *window) { return cursorIn(window).x(); }
qint32 CursorY(const QWidget *window) { return cursorIn(window).y(); }

// Twips per pixel is TwipsPerInch over the dots per inch, so a length in twips divided by it gives
// pixels along that axis.
float TwipsToPixelsX(float twips) { return twips / (float(TwipsPerInch) / dotsPerInch(true)); }
float TwipsToPixelsY(float twips) { return twips / (float(TwipsPerInch) / dotsPerInch(false)); }

} // namespace marvane
