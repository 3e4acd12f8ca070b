#pragma once
// The news-story view: subject, date and the story's text. Nothing opens it; Esc closes it.

#include <QWidget>

class QLabel;
class QTextEdit;

namespace marvane {

class frmStory : public QWidget
{
    Q_OBJECT
public:
    explicit frmStory(QWidget *parent = nullptr);

    void ExecuteLanguage() {}

    QLabel &lblSubject() const { return *m_subject; }
    QLabel &lblDateTime() const { return *m_dateTime; }
    QTextEdit &txtStory() const { return *m_story; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_subject; // children
    QLabel *m_dateTime;
    QTextEdit *m_story;
};

} // namespace marvane
