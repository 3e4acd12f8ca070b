#pragma once
// The about box's own texts, kept as settings ("Marvane" settings, group "About") so that a
// distributor can put in its own; the defaults are the program's.

#include <QString>

namespace marvane {

struct AboutBoxTexts
{
    QString productTitle;       // in front of the version: "<title> (Marvane 10.5.3)"
    QString distributorAddress; // what the website line opens
    QString note;
    QString website;            // the website line's text

    static AboutBoxTexts fromSettings();
};

// The version label: the product title, then the program's name and version in parentheses.
QString aboutVersionText(const QString &productTitle);

} // namespace marvane
