/*
 * A non-modal Yes/No window that confirms Logout All or Remove All before running it.
 * GeneralQuestionMsg sets the text and a one-letter mode, places the window over the main window
 * and shows it. Later, cmd1_Click runs logoutAll or removeAll to match that mode. The constructor
 * points those two at the main window. The mode is the only state shared between the two calls, so
 * a later question replaces an earlier one that was never answered.
 */
#include "terminal/app/frm_sure.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/window_top_most.h"

#include <QGridLayout>
#include <QStyle>

namespace marvane {

frmSure::frmSure(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , Image1(this)
    , lblMsg(this)
    , cmd1(QStringLiteral("Yes"), this)
    , cmd2(QStringLiteral("No"), this)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmSure"));
    setWindowTitle(QStringLiteral("Alert"));
    setWindowFlag(Qt::Window);
    lblMsg.setWordWrap(true);
    lblMsg.setMinimumWidth(260);
    Image1.setObjectName(QStringLiteral("Image1"));
    Image1.setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *grid = new QGridLayout(this);
    grid->addWidget(&Image1, 0, 0);
    grid->addWidget(&lblMsg, 0, 1, 1, 2);
    grid->addWidget(&cmd1, 1, 1);
    grid->addWidget(&cmd2, 1, 2);
    connect(&cmd1, &QPushButton::clicked, this, &frmSure::cmd1_Click);
    connect(&cmd2, &QPushButton::clicked, this, &frmSure::cmd2_Click);
    // The lambdas capture the terminal by reference, so the main window is looked up only when Yes
    // is pressed, not at construction.
    logoutAll = [&terminal] { terminal.mainWindow().mnuLogout_all(); };
    removeAll = [&terminal] { terminal.mainWindow().mnuremove_all(); };
}

frmSure::~frmSure() = default;

void frmSure::GeneralQuestionMsg(const QString &kind)
{
    QString message;
    // Any other kind leaves the message empty and m_mode as it was.
    if (kind == QLatin1String("Logout All")) {
        message = QStringLiteral(" Are you sure to logout all accounts?");
        m_mode = QStringLiteral("L");
    } else if (kind == QLatin1String("Remove All")) {
        message = QStringLiteral(" Are you sure to remove all accounts?");
        m_mode = QStringLiteral("R");
    }
    lblMsg.setText(message);
    // Not modal: the operator goes on working, and a newer question replaces this one.
    // Over the middle of the main window: without a window manager nothing else places it.
    adjustSize();
    const QWidget &main = m_terminal.mainWindow();
    // Example: a 300x120 window has rect().center() at (149,59), so over a main window centred at
    // (800,450) its top-left goes to (651,391). While the main window is hidden, the window keeps
    // its position.
    if (main.isVisible())
        move(main.geometry().center() - rect().center());
    SetWindowTopMost(*this, true);
    show();
    raise();
}

void frmSure::cmd1_Click()
{
    // With no mode ever set, Yes only closes the window.
    if (m_mode == QLatin1String("L"))
        logoutAll();
    else if (m_mode == QLatin1String("R"))
        removeAll();
    close();
}

void frmSure::cmd2_Click() { close(); }

} // namespace marvane
