#pragma once
// Yes/no questions whose Yes runs an action chosen by the question's type; the question shows
// in the message window and returns at once.

#include "terminal/sessions/frm_msg_box.h"

#include <QString>
#include <QVariant>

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

private:
    Terminal &m_terminal;
    frmMsgBox m_oMsgBox;
    qint32 m_questionType = 0;
    QVariant m_arguments[5];
};

} // namespace marvane
