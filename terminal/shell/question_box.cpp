#include "terminal/shell/question_box.h"

namespace marvane {

CQuestionBox::CQuestionBox(Terminal &terminal) : m_terminal(terminal) {}

CQuestionBox::~CQuestionBox() = default;

// Members whose behaviour later work fills in: they do nothing yet.
void CQuestionBox::Show(const QString &, qint32, const QVariant &, const QVariant &, const QVariant &,
                        const QVariant &, const QVariant &)
{
}
void CQuestionBox::Hide() {}
void CQuestionBox::m_oMsgBox_ButtonPessed(int) {}

} // namespace marvane
