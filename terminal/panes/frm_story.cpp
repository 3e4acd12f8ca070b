/*
 * Builds a news-story window: a thin top strip, a header band holding an image with the subject
 * and date labels, and a read-only text box below it at 72 pixels down. The text box follows the
 * window's size, and the subject label stretches to the right edge. Esc closes the window whether
 * the key reaches the window itself or one of the three children the window watches.
 */
#include "terminal/panes/frm_story.h"

#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>

namespace marvane {

frmStory::frmStory(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStory"));
    setWindowTitle(QStringLiteral("Story"));
    resize(560, 420);

    auto *mini = new QLabel(this);
    mini->setObjectName(QStringLiteral("picMINI"));
    mini->setGeometry(0, 0, 560, 24);
    auto *afx = new QLabel(this);
    afx->setObjectName(QStringLiteral("picAFX"));
    afx->setGeometry(0, 24, 560, 48);
    auto *feed = new QLabel(afx);
    feed->setObjectName(QStringLiteral("imgFeed"));
    feed->setGeometry(4, 4, 40, 40);
    m_subject = new QLabel(afx);
    m_subject->setObjectName(QStringLiteral("lblSubject"));
    m_subject->setGeometry(52, 4, 500, 20);
    m_dateTime = new QLabel(afx);
    m_dateTime->setObjectName(QStringLiteral("lblDateTime"));
    m_dateTime->setGeometry(52, 24, 300, 20);
    m_story = new QTextEdit(this);
    m_story->setObjectName(QStringLiteral("txtStory"));
    m_story->setReadOnly(true);
    m_story->move(0, 72);

    // Esc typed into one of these three children closes the window in eventFilter before the child
    // handles it.
    for (QWidget *child : std::initializer_list<QWidget *>{afx, mini, m_story})
        child->installEventFilter(this);

    // The load: the middle of the screen, the text box a little narrower than the window.
    frmMsgBox::CentralizeForm(*this);
    // The margin is 100 twips, about 7 pixels at 96 dpi; the text box fills the height from its
    // top at 72 pixels down.
    m_story->resize(width() - twipsToPixels(100, logicalDpi(this)), height() - m_story->y());
    ExecuteLanguage();
}

void frmStory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize inner = event->size();
    // When the window is not taller than the text box's top, the box keeps its old height instead
    // of going to zero or below.
    const int storyHeight = inner.height() > m_story->y() ? inner.height() - m_story->y() : m_story->height();
    m_story->resize(inner.width(), storyHeight);
    // With a 400-pixel-wide window the subject label gets 348 pixels; at 52 pixels or less it
    // keeps its width.
    const int subjectWidth = inner.width() - m_subject->x();
    if (subjectWidth > 0)
        m_subject->resize(subjectWidth, m_subject->height());
}

void frmStory::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmStory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        // True swallows the key, so the child never sees the Esc.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace marvane
