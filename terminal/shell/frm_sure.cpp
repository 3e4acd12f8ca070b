/*
 * Lays out the confirmation window on a grid: the icon at top left, the message across the two
 * right columns, and Yes and No beneath it. Each button is wired to its click member.
 */
#include "terminal/shell/frm_sure.h"

#include <QGridLayout>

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
    // The Window flag makes it a top-level window of its own even when it has a parent.
    setWindowFlag(Qt::Window);
    lblMsg.setWordWrap(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(&Image1, 0, 0);
    grid->addWidget(&lblMsg, 0, 1, 1, 2);
    grid->addWidget(&cmd1, 1, 1);
    grid->addWidget(&cmd2, 1, 2);
    connect(&cmd1, &QPushButton::clicked, this, &frmSure::cmd1_Click);
    connect(&cmd2, &QPushButton::clicked, this, &frmSure::cmd2_Click);
}

frmSure::~frmSure() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void frmSure::GeneralQuestionMsg(const QString &) {}
void frmSure::cmd1_Click() {}
void frmSure::cmd2_Click() {}

} // namespace marvane
