#pragma once
// The confirmation window of Logout All and Remove All: Yes runs the action, No closes.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace marvane {

class Terminal;

class frmSure : public QWidget
{
    Q_OBJECT
public:
    explicit frmSure(Terminal &terminal, QWidget *parent = nullptr);
    ~frmSure() override;

    QLabel Image1;
    QLabel lblMsg;
    QPushButton cmd1;
    QPushButton cmd2;

    // kind: "Logout All" or "Remove All"; shows the window and returns at once.
    void GeneralQuestionMsg(const QString &kind);
    void cmd1_Click();
    void cmd2_Click();
    QString mode() const { return m_mode; }

    // What Yes runs: the main window's Logout All ("L") and Remove All ("R"), wired by the
    // context; tests put their own in their place.
    std::function<void()> logoutAll;
    std::function<void()> removeAll;

private:
    Terminal &m_terminal;
    QString m_mode; // "L" logout all, "R" remove all
};

} // namespace marvane
