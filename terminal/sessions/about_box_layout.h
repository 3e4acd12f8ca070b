#pragma once
// Where the about box puts its parts, in twips. The design holds a note 100 twips high; a
// taller note pushes the separators, the version and the website line down by the difference
// and makes the window one and a half times that difference taller. Pure, so that the rule can
// be checked without a screen.

#include <QLine>
#include <QRect>
#include <QSize>

namespace marvane {

struct AboutBoxLayout
{
    QRect image;
    QRect name;
    QRect web;
    QRect email;
    QRect notes; // its height is the note's own
    QLine line1;
    QLine line2;
    QRect version;
    QRect website;
    QSize window;
};

struct AboutBoxMetrics
{
    static constexpr int DesignNoteHeight = 100;
    static constexpr int NoteWidth = 6120;
};

AboutBoxLayout layOutAboutBox(int noteHeight);

} // namespace marvane
