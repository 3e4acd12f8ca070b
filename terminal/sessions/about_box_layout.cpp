/*
 * Builds the about box from fixed twip positions. The parts below the note are then moved by how
 * far the note's height differs from its design height.
 */
#include "terminal/sessions/about_box_layout.h"

#include <cmath>

namespace marvane {

namespace {

constexpr int Margin = 240;
constexpr int WindowWidth = 6600;
constexpr int TextLeft = 1920;
// The text width is 6600 − 1920 − 240 = 4440.
constexpr int TextWidth = WindowWidth - TextLeft - Margin;
constexpr int LineHeight = 285;
constexpr int NotesTop = 1920;

// The design: a note of the design height.
AboutBoxLayout design()
{
    AboutBoxLayout l;
    l.image = QRect(Margin, Margin, 1440, 1440);
    l.name = QRect(TextLeft, Margin, TextWidth, 360);
    l.web = QRect(TextLeft, 720, TextWidth, LineHeight);
    l.email = QRect(TextLeft, 1080, TextWidth, LineHeight);
    l.notes = QRect(Margin, NotesTop, AboutBoxMetrics::NoteWidth, AboutBoxMetrics::DesignNoteHeight);
    l.line1 = QLine(Margin, 2160, WindowWidth - Margin, 2160);
    l.version = QRect(Margin, 2280, AboutBoxMetrics::NoteWidth, LineHeight);
    l.website = QRect(Margin, 2640, AboutBoxMetrics::NoteWidth, LineHeight);
    l.line2 = QLine(Margin, 3060, WindowWidth - Margin, 3060);
    l.window = QSize(WindowWidth, 3300);
    return l;
}

} // namespace

AboutBoxLayout layOutAboutBox(int noteHeight)
{
    AboutBoxLayout l = design();
    // For example, a note of 300 gives d = 200, which moves both lines, the version and the
    // website down 200 and makes the window 3300 + 300 = 3600 high. A shorter note gives a
    // negative d and moves them up. An odd d rounds half away from zero, so d = 1 adds 2. The
    // window width never changes.
    const int d = noteHeight - AboutBoxMetrics::DesignNoteHeight;
    l.notes.setHeight(noteHeight);
    l.line1.translate(0, d);
    l.line2.translate(0, d);
    l.version.translate(0, d);
    l.website.translate(0, d);
    l.window.rheight() += int(std::lround(1.5 * d));
    return l;
}

} // namespace marvane
