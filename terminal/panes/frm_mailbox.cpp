/*
 * Builds the mailbox window on ListViewWindow's mail list. A band widget across the top holds an
 * image label and eight caption labels in one row, and layoutList keeps the list below that band.
 * The band's height is BandTwips converted at the window's logical DPI, so it scales with the
 * screen. label() finds any of these labels by object name, and setDisplayed routes showing and
 * hiding through the shell's docking pane.
 */
#include "terminal/panes/frm_mailbox.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/report_view.h"
#include "terminal/shell/twips.h"

#include <QHBoxLayout>
#include <QLabel>

namespace marvane {

namespace {
constexpr int MailboxPane = 100040;
}

frmMailbox::frmMailbox(Terminal &terminal, QWidget *parent)
    : ListViewWindow(terminal, QStringLiteral("lvwMails"),
                     {QStringLiteral("From"), QStringLiteral("Subject"), QStringLiteral("Data/Time"), QStringLiteral("ID")},
                     parent)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmMailbox"));
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("band"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(4, 2, 4, 2);
    auto *image = new QLabel(band);
    image->setObjectName(QStringLiteral("Image1"));
    row->addWidget(image);
    // Object names and captions of the band's labels, in left-to-right order; label() looks them
    // up by these names.
    const struct
    {
        const char *name;
        const char *caption;
    } labels[] = {
        {"lblSelect", "Select"}, {"lbbNone", "None"},   {"lbbUnread", "Unseen"}, {"lbbRead", "Seen"},
        {"lbbAll", "All"},       {"lbbDeleteForEver", "Delete"}, {"lbbNewMail", "New"}, {"lbbReply", "Reply"},
    };
    for (const auto &entry : labels) {
        auto *label = new QLabel(QString::fromLatin1(entry.caption), band);
        label->setObjectName(QString::fromLatin1(entry.name));
        row->addWidget(label);
    }
    // The stretch keeps the labels packed at the left edge however wide the band grows.
    row->addStretch();
    // The band starts 600 pixels wide; layoutList widens it to the window's inner width.
    band->setGeometry(0, 0, 600, twipsToPixels(BandTwips, logicalDpi(this)));
    touchList();
    // One share per column, in caption order.
    setColumnWidthsPer(QStringLiteral("20,35,20,10"));
}

// findChild searches recursively, so it reaches the labels inside the band. "Image1" is a QLabel
// too and is returned as well.
QLabel *frmMailbox::label(const QString &name) const { return findChild<QLabel *>(name); }

void frmMailbox::layoutList(QSize inner)
{
    ReportView &mails = list();
    const int band = twipsToPixels(BandTwips, logicalDpi(this));
    if (QWidget *top = findChild<QWidget *>(QStringLiteral("band"), Qt::FindDirectChildrenOnly))
        top->setGeometry(0, 0, inner.width(), band);
    // A window no higher than the band keeps the list's height.
    const int height = inner.height() > band ? inner.height() - band : mails.height();
    mails.setGeometry(0, band, inner.width(), height);
}

void frmMailbox::setDisplayed(bool value)
{
    m_displayed = value;
    // No view command belongs to the mailbox, and its pane is never created: both steps find
    // nothing in the running terminal.
    if (DockingPane *pane = m_terminal.mainWindow().shell().GetPane(MailboxPane)) {
        if (value)
            pane->Select();
        else
            pane->Close();
    }
}

} // namespace marvane
