#pragma once
// The mailbox view: a band of label buttons over the list of mails. Nothing opens it or fills
// it, and its buttons have no handlers.

#include "terminal/panes/list_view_window.h"

namespace marvane {

class frmMailbox : public ListViewWindow
{
    Q_OBJECT
public:
    // The band above the list, in twips.
    static constexpr int BandTwips = 400;

    explicit frmMailbox(Terminal &terminal, QWidget *parent = nullptr);

    ReportView &lvwMails() const { return list(); }
    // The label used as a button with this name ("lbbNone", ..., "lblSelect"), or nullptr.
    QLabel *label(const QString &name) const;

    // Reads False whatever was written; writing shows or closes the mailbox pane.
    bool Displayed() const { return false; }
    void setDisplayed(bool value);

protected:
    void layoutList(QSize inner) override;

private:
    Terminal &m_terminal;
    bool m_displayed = false; // kept, never read
};

} // namespace marvane
