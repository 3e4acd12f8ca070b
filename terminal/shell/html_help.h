#pragma once
// The help viewer. Topics live in a compiled help file named by HelpFile; no such file is
// set in this program and no compiled-help viewer exists here, so a topic is never shown.

#include <QString>

namespace marvane {

class CHTMLHELP
{
public:
    QString HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString &file) { m_helpFile = file; }

    // The viewer window's handle; 0 when nothing is shown, as always here.
    qint32 ShowTopic(const QString &topic) const;

private:
    QString m_helpFile;
};

} // namespace marvane
