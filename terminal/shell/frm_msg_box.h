#pragma once
// The terminal's own message window: a text, a title, an icon by number (1 note, 2 message,
// 3 question, 4 warning) and one or two buttons. It sizes itself to the text, stands in the
// middle of the screen above all other windows and never blocks its caller: the answer comes
// as ButtonPessed (1 first button, 2 second button or Esc), after which the window closes.
// Several can be open at once. The text is shown as plain text, never as markup.

#include <QVariant>
#include <QWidget>

class QLabel;
class QPushButton;

namespace marvane {

class frmMsgBox : public QWidget
{
    Q_OBJECT

public:
    explicit frmMsgBox(QWidget *parent = nullptr);
    ~frmMsgBox() override;

    // "Warning", icon 4, "Ok"; raises ButtonPessed(1) at once and again when answered.
    void GeneralStopMsg(const QString &text);
    // "Note", icon 1, "Ok"; raises ButtonPessed(1) at once and again when answered.
    void GeneralNoteMsg(const QString &text);
    // "Alert", icon 3, "Yes" and "No"; the answer comes when the operator gives it.
    void GeneralQuestionMsg(const QString &text);
    // Lays the window out and shows it; returns at once. A null button2 means one button. The
    // window stays above all others whatever topmost says.
    void MessageBox(const QString &text, const QString &title, int icon, const QVariant &button1,
                    const QVariant &button2, bool topmost);
    // Moves a window to the middle of its screen.
    static void CentralizeForm(QWidget &form);

    // The window's parts, for callers that look at them (and tests).
    QLabel &lblMsg() const { return *m_label; }
    QLabel &img() const { return *m_icon; }
    QPushButton &cmd1() const { return *m_button1; }
    QPushButton &cmd2() const { return *m_button2; }

signals:
    void ButtonPessed(int &button);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(int button);

    QLabel *m_label;       // children, owned by the window
    QLabel *m_icon;
    QPushButton *m_button1;
    QPushButton *m_button2;
};

// Opens a message window that nothing holds: it deletes itself once answered.
frmMsgBox *openMessageWindow(const QString &text, const QString &title, int icon, const QVariant &button1,
                             const QVariant &button2 = QVariant::fromValue(nullptr));

} // namespace marvane
