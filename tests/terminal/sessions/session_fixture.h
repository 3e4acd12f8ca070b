#pragma once
// A terminal with its main window loaded (so the status bar and the accounts popup exist) and
// the sound gate open, and sessions on scripted API objects whose Login and Disconnect raise
// the connection events like a real session.

#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/frm_msg_box.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>
#include <QLabel>

namespace sessiontest {

using marvane::CClientAPIManagers;
using testsupport::FakeClientApi;

inline FakeClientApi &fakeOf(const CClientAPIManagers::Session &session)
{
    return dynamic_cast<FakeClientApi &>(session->ClientAPIF());
}

// The texts of the message windows on screen. A refusal's message waits for the end of what
// the terminal is handling: it is shown first.
inline QStringList messageTexts()
{
    QCoreApplication::sendPostedEvents();
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<marvane::frmMsgBox *>(w); box && box->isVisible())
            texts << box->lblMsg().text();
    return texts;
}

inline void closeMessages()
{
    QCoreApplication::sendPostedEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<marvane::frmMsgBox *>(w))
            box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct SessionFixture
{
    testsupport::TestTerminal t;

    explicit SessionFixture(bool raiseStateEvents = true)
    {
        t->mainWindow().MDIForm_Load();
        t->frmMain().SoundTime = true;
        t.apis().prepare = [raiseStateEvents](FakeClientApi &api) { api.raiseStateEvents = raiseStateEvents; };
    }
    ~SessionFixture() { QCoreApplication::sendPostedEvents(); }

    CClientAPIManagers &clients() { return t->frmMain().Clients(); }
    marvane::ReportModel &rows() { return t->frmMain().lvwClients; }
    int row(const QString &key) { return rows().position(key); }
    QString cell(const QString &key, int column) { return rows().text(row(key), column); }

    CClientAPIManagers::Session add(const QString &user, qint32 account, const QString &password = "pw")
    {
        return clients().Add("127.0.0.1", 4000, user, password, false, account, "");
    }
    // A session whose row reads "Connected" and whose API reports itself logged on.
    CClientAPIManagers::Session connected(const QString &user, qint32 account)
    {
        auto session = add(user, account);
        fakeOf(session).logedOn = true;
        fakeOf(session).raise().ConnectionState(true);
        return session;
    }
    QString readFile(const QString &name) { return QString::fromLatin1(t.folder().read(name)); }
};

} // namespace sessiontest
