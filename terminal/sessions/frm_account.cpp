#include "terminal/sessions/frm_account.h"

#include <QGridLayout>

namespace marvane {

frmaccount::frmaccount(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lbmDesc(QStringLiteral("Enter your username and password"), this)
    , Label10(QStringLiteral("Username"), this)
    , txtusername(this)
    , Label11(QStringLiteral("Password"), this)
    , txtpassword(this)
    , Label12(QStringLiteral("Account ID"), this)
    , txtaccount(this)
    , Label13(QStringLiteral("Server"), this)
    , CBServer(this)
    , chkAutoLogin(QStringLiteral("Auto Account Login "), this)
    , chkSave(QStringLiteral("Save Account Info"), this)
    , cmdLoginAA(QStringLiteral("Add new account"), this)
    , cmdcancel(QStringLiteral("Cancel"), this)
    , Image1(this)
    , m_terminal(terminal)
{
    setObjectName(QStringLiteral("frmaccount"));
    setWindowTitle(QStringLiteral("Add Account Screen"));
    setWindowFlag(Qt::Window);
    // The password is never shown in clear.
    txtpassword.setEchoMode(QLineEdit::Password);
    CBServer.setEditable(true);
    chkAutoLogin.setEnabled(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(&lbmDesc, 0, 0, 1, 2);
    grid->addWidget(&Label10, 1, 0);
    grid->addWidget(&txtusername, 1, 1);
    grid->addWidget(&Label11, 2, 0);
    grid->addWidget(&txtpassword, 2, 1);
    grid->addWidget(&Label12, 3, 0);
    grid->addWidget(&txtaccount, 3, 1);
    grid->addWidget(&Label13, 4, 0);
    grid->addWidget(&CBServer, 4, 1);
    grid->addWidget(&chkAutoLogin, 5, 0, 1, 2);
    grid->addWidget(&chkSave, 6, 0, 1, 2);
    grid->addWidget(&cmdLoginAA, 7, 0);
    grid->addWidget(&cmdcancel, 7, 1);
    connect(&cmdLoginAA, &QPushButton::clicked, this, &frmaccount::cmdLoginAA_Click);
    connect(&cmdcancel, &QPushButton::clicked, this, &frmaccount::cmdcancel_Click);
}

frmaccount::~frmaccount() = default;

void frmaccount::setDisplayed(bool value) { m_displayed = value; }

// Members whose behaviour later work fills in: they do nothing yet.
void frmaccount::cmdLoginAA_Click() {}
void frmaccount::cmdcancel_Click() {}

} // namespace marvane
