#pragma once
// The login dialog: adds an account (or changes the selected one) with its user name,
// password, account number and server, and may save it for the next start.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace marvane {

class Terminal;

class frmaccount : public QWidget
{
    Q_OBJECT
public:
    explicit frmaccount(Terminal &terminal, QWidget *parent = nullptr);
    ~frmaccount() override;

    QLabel lbmDesc;
    QLabel Label10;
    QLineEdit txtusername;
    QLabel Label11;
    QLineEdit txtpassword;
    QLabel Label12;
    QLineEdit txtaccount;
    QLabel Label13;
    QComboBox CBServer;
    QCheckBox chkAutoLogin;
    QCheckBox chkSave;
    QPushButton cmdLoginAA;
    QPushButton cmdcancel;
    QLabel Image1;

    // False when opened for adding, true when changing the selected accounts-list row.
    bool EditMode = false;

    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);

    void cmdLoginAA_Click();
    void cmdcancel_Click();

private:
    Terminal &m_terminal;
    bool m_displayed = true;
};

} // namespace marvane
