#pragma once
// Yes/no questions whose Yes runs an action chosen by the question's type; the question shows
// in the message window and returns at once.

#include "terminal/shell/frm_msg_box.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace marvane {

class Terminal;

class CQuestionBox
{
public:
    explicit CQuestionBox(Terminal &terminal);
    ~CQuestionBox();
    CQuestionBox(const CQuestionBox &) = delete;
    CQuestionBox &operator=(const CQuestionBox &) = delete;

    void Show(const QString &message, qint32 QuestionType, const QVariant &argument1 = {},
              const QVariant &argument2 = {}, const QVariant &argument3 = {}, const QVariant &argument4 = {},
              const QVariant &argument5 = {});
    qint32 QuestionType() const { return m_questionType; }
    void Hide();
    // The message window's button: 1 for the first ("Yes"), 2 for the second ("No").
    void m_oMsgBox_ButtonPessed(int button);

    frmMsgBox &MsgBox() { return m_oMsgBox; }

    // What Yes runs for each question type. The box wires them to the panes of its context;
    // tests put their own in their place.
    struct Actions
    {
        std::function<void()> closeSelectedTrades;    // 1
        std::function<void()> closeSelectedPositions; // 2
        std::function<void(qint32 account, qint32 order)> cancelOrder; // 3
        std::function<void()> closeSinglePosition;    // 4
    };
    Actions actions;

private:
    Terminal &m_terminal;
    frmMsgBox m_oMsgBox;
    qint32 m_questionType = 0;
    QVariant m_arguments[5];
};

} // namespace marvane
