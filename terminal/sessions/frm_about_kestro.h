#pragma once
// The about box: the broker's name, web and e-mail address from manage/dat.cmo (its first three
// entries), its picture manage/ufd.jpg, the program's version, a note and a distributor line.
// The web address and the distributor line open the browser. A missing broker file or picture
// leaves those parts empty. The box stands above all other windows and never blocks; closing
// it unloads it, so the next ShowForm fills it afresh.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace kestro {
class CFileProcess;
}

namespace marvane {

class LabelButton;
class UrlOpener;

class frmAboutKestro : public QWidget
{
    Q_OBJECT

public:
    // `FileProcess` is the start-up module's shared file object; both it and `urls` outlive
    // the window.
    frmAboutKestro(UrlOpener &urls, kestro::CFileProcess &FileProcess, QWidget *parent = nullptr);
    ~frmAboutKestro() override;

    // Loads the window when it is not loaded; the end-note flag is never set, so false.
    bool EndNoteLine();
    // Entry 1 of the broker file, read afresh: the broker's name, cut at a comma; empty when
    // the file is missing. The login dialog's server box puts it in front of every server.
    QString CompanyName() const;
    // Takes the distributor's address from the settings, loads the window when needed and shows
    // it above all other windows; returns at once.
    void ShowForm();

    qint16 Release() const { return m_release; }
    void setRelease(qint16 value) { m_release = value; }
    qint16 Version() const { return m_version; }
    void setVersion(qint16 value) { m_version = value; }
    qint16 Patch() const { return m_patch; }
    void setPatch(qint16 value) { m_patch = value; }
    QString NewsServer() const { return m_newsServer; }
    void setNewsServer(const QString &value) { m_newsServer = value; }

    // The window has one language; there is nothing to translate.
    void ExecuteLanguage() {}
    // Hover marks of the link labels: blue and underlined, or the palette's text colour.
    void LabelOn(QLabel &label);
    void LabelOff(QLabel &label);
    // Opens the address in the browser; the URL opener refuses all but http and https.
    void WebBrowse(const QString &address);

    // The window's parts, for callers that look at them (and tests).
    QLabel &Image1() const { return *m_image; }
    QLabel &lblCusName() const { return *m_name; }
    LabelButton &lblCusWeb() const { return *m_web; }
    LabelButton &lblCusEmail() const { return *m_email; }
    LabelButton &lblVersion() const { return *m_versionLabel; }
    QLabel &lblNotes() const { return *m_notes; }
    QFrame &Line1() const { return *m_line1; }
    QFrame &Line2() const { return *m_line2; }
    LabelButton &lbl_website() const { return *m_website; }
    // Closes the box, as Esc does: a window without a window manager has no close box.
    QPushButton &cmdOK() const { return *m_ok; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void fitNote();
    QString brokerFile() const;

    UrlOpener &m_urls;
    kestro::CFileProcess &m_files;

    QLabel *m_image; // children, owned by the window
    QLabel *m_name;
    LabelButton *m_web;
    LabelButton *m_email;
    LabelButton *m_versionLabel;
    QLabel *m_notes;
    QFrame *m_line1;
    QFrame *m_line2;
    LabelButton *m_website;
    QPushButton *m_ok;

    bool m_loaded = false;
    bool m_endNoteLine = false;
    QString m_webAddress;
    QString m_newsServer;
    qint16 m_release = 0;
    qint16 m_version = 0;
    qint16 m_patch = 0;
};

} // namespace marvane
