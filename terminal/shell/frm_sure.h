#pragma once
// The confirmation window of Logout All and Remove All: Yes runs the action, No closes.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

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

private:
    Terminal &m_terminal;
    QString m_mode; // "L" logout all, "R" remove all
};

} // namespace marvane
