/*
 * Keeps one pending yes/no question for the terminal. Show stores the question's type and up to
 * five arguments, then puts the text in the message window this box owns. The window's button
 * signal comes back through m_oMsgBox_ButtonPessed, which on Yes runs the Actions entry chosen by
 * the stored type. The constructor points each entry at a pane reached through the terminal
 * reference, so the terminal has to outlive the box.
 */
#include "terminal/app/question_box.h"

#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_trade.h"

namespace marvane {

CQuestionBox::CQuestionBox(Terminal &terminal) : m_terminal(terminal)
{
    actions.closeSelectedTrades = [&terminal] { terminal.frmTrade().closeAllse(); };
    actions.closeSelectedPositions = [&terminal] { terminal.frmClosePos().closepos(); };
    actions.cancelOrder = [&terminal](qint32 account, qint32 order) {
        terminal.frmlimitorder().DeletePendingForAccount(account, order);
    };
    actions.closeSinglePosition = [&terminal] { terminal.frmClosePos().close_single(); };
    // The signal passes its int by reference and the handler takes a copy; the connection's
    // context is the owned window, so the connection ends with the box.
    QObject::connect(&m_oMsgBox, &frmMsgBox::ButtonPessed, &m_oMsgBox,
                     [this](int &button) { m_oMsgBox_ButtonPessed(button); });
}

CQuestionBox::~CQuestionBox() = default;

void CQuestionBox::Show(const QString &message, qint32 QuestionType, const QVariant &argument1,
                        const QVariant &argument2, const QVariant &argument3, const QVariant &argument4,
                        const QVariant &argument5)
{
    m_arguments[0] = argument1;
    m_arguments[1] = argument2;
    m_arguments[2] = argument3;
    m_arguments[3] = argument4;
    m_arguments[4] = argument5;
    m_questionType = QuestionType;
    // One window: a newer question replaces the text and the type of an open one.
    m_oMsgBox.GeneralQuestionMsg(message);
}

void CQuestionBox::Hide() { m_oMsgBox.close(); }

void CQuestionBox::m_oMsgBox_ButtonPessed(int button)
{
    // Any answer but 1 runs nothing and leaves the stored type in place.
    if (button != 1)
        return;
    // The action runs on the state found now, when the operator answers.
    switch (m_questionType) {
    case 1:
        actions.closeSelectedTrades();
        break;
    case 2:
        actions.closeSelectedPositions();
        break;
    case 3:
        actions.cancelOrder(m_terminal.state().CancelOrderAccount, m_terminal.state().CancelOrderNumber);
        break;
    case 4:
        actions.closeSinglePosition();
        break;
    // Type 0 (the value before any Show) and any unknown type run nothing.
    default:
        break;
    }
}

} // namespace marvane
