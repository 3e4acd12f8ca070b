/*
 * Lays the message window out by hand. The text is measured in pixels and converted to twips, then
 * handed to layOutMessageBox, and the twip positions it returns are converted back to pixels for
 * the label, the buttons and the window. Both buttons and Esc end in answer, which emits
 * ButtonPessed and then closes. openMessageWindow is the path with no holder: the window is
 * flagged to be deleted once closed.
 */
#include "terminal/shell/frm_msg_box.h"

#include "terminal/shell/message_box_layout.h"
#include "terminal/shell/twips.h"
#include "terminal/shell/window_top_most.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace marvane {

namespace {

// Numbers 1 to 4 map to the style's standard message-box icons; any other number gives a null
// icon, so the icon label stays empty.
QIcon iconOf(const QStyle &style, int number)
{
    switch (number) {
    case 1:
        return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case 3:
        return style.standardIcon(QStyle::SP_MessageBoxQuestion);
    case 4:
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return {};
    }
}

} // namespace

frmMsgBox::frmMsgBox(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_label(new QLabel(this))
    , m_icon(new QLabel(this))
    , m_button1(new QPushButton(QStringLiteral("OK"), this))
    , m_button2(new QPushButton(QStringLiteral("Cancel"), this))
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setObjectName(QStringLiteral("lblMsg"));
    m_icon->setObjectName(QStringLiteral("img"));
    m_button1->setObjectName(QStringLiteral("cmd1"));
    m_button2->setObjectName(QStringLiteral("cmd2"));
    // Each button hands its own number to answer, which reports it and closes the window.
    connect(m_button1, &QPushButton::clicked, this, [this] { answer(1); });
    connect(m_button2, &QPushButton::clicked, this, [this] { answer(2); });
}

frmMsgBox::~frmMsgBox() = default;

void frmMsgBox::GeneralStopMsg(const QString &text)
{
    // The null button2 makes this the one-button form, by MessageBox's rule for a null second
    // button.
    MessageBox(text, QStringLiteral("Warning"), 4, QStringLiteral("Ok"), QVariant::fromValue(nullptr), false);
    // The signal takes its argument by reference, so it needs a named local; receivers get button
    // 1 here, before the operator answers.
    int button = 1;
    emit ButtonPessed(button);
}

void frmMsgBox::GeneralNoteMsg(const QString &text)
{
    MessageBox(text, QStringLiteral("Note"), 1, QStringLiteral("Ok"), QVariant::fromValue(nullptr), false);
    int button = 1;
    emit ButtonPessed(button);
}

void frmMsgBox::GeneralQuestionMsg(const QString &text)
{
    MessageBox(text, QStringLiteral("Alert"), 3, QStringLiteral("Yes"), QStringLiteral("No"), false);
}

void frmMsgBox::MessageBox(const QString &text, const QString &title, int icon, const QVariant &button1,
                           const QVariant &button2, bool topmost)
{
    Q_UNUSED(topmost); // kept on top in any case
    // The layout values are in twips and the widgets are placed in pixels; the logical dpi of this
    // window converts both ways.
    const double dpi = logicalDpi(this);
    const auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
    const auto tw = [dpi](int pixels) { return int(std::lround(pixelsToTwips(pixels, dpi))); };

    // 1-2. The label: one line as wide as the text, or wrapped at its width and grown downward.
    m_label->setText(text);
    const QFontMetrics metrics = m_label->fontMetrics();
    QSize labelPx;
    // Whether the text wraps is decided by its length alone, not by its measured width.
    if (messageWraps(text.size())) {
        m_label->setWordWrap(true);
        const int wrapPx = px(MessageBoxMetrics::WrapWidth);
        labelPx = QSize(wrapPx, m_label->heightForWidth(wrapPx));
    } else {
        m_label->setWordWrap(false);
        // Unwrapped text is measured with tabs expanded, which gives the width of its single line.
        labelPx = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::TextExpandTabs, text).size();
    }
    // Even an empty text keeps at least one line of height, so the label never collapses to zero.
    labelPx.setHeight(std::max(labelPx.height(), metrics.height()));
    // A wrapped label gives the layout exactly the wrap width constant, not a rounded
    // back-conversion of its pixel width.
    const QSize label(messageWraps(text.size()) ? MessageBoxMetrics::WrapWidth : tw(labelPx.width()),
                      tw(labelPx.height()));

    // 3-7. The window and its buttons.
    const bool second = !button2.isNull();
    // From the label's size in twips, the button width and whether a second button exists, the
    // layout gives the window size and the button positions.
    const MessageBoxLayout layout = layOutMessageBox(label, MessageBoxMetrics::ButtonWidth, second);
    m_label->setGeometry(px(MessageBoxMetrics::LabelLeft), px(MessageBoxMetrics::LabelTop), labelPx.width(),
                         labelPx.height());
    m_button1->setText(button1.toString());
    m_button1->setGeometry(px(layout.button1Left), px(layout.buttonTop), px(MessageBoxMetrics::ButtonWidth),
                           px(MessageBoxMetrics::ButtonHeight));
    // The second button is hidden for one-button messages, so a window that is laid out again does
    // not keep a stale second button.
    m_button2->setVisible(second);
    if (second) {
        m_button2->setText(button2.toString());
        m_button2->setGeometry(px(layout.button2Left), px(layout.buttonTop), px(MessageBoxMetrics::ButtonWidth),
                               px(MessageBoxMetrics::ButtonHeight));
    }
    // A fixed size keeps the window from being resized away from the computed layout.
    setFixedSize(px(layout.window.width()), px(layout.window.height()));

    // 8-9. Title and icon.
    setWindowTitle(title);
    const int iconPx = px(MessageBoxMetrics::IconSize);
    m_icon->setGeometry(px(MessageBoxMetrics::IconLeft), px(MessageBoxMetrics::IconTop), iconPx, iconPx);
    m_icon->setPixmap(iconOf(*style(), icon).pixmap(iconPx, iconPx));

    // 10-11. In the middle of the screen, above all other windows; the call returns at once.
    CentralizeForm(*this);
    SetWindowTopMost(*this, true);
    m_button1->setFocus();
}

void frmMsgBox::CentralizeForm(QWidget &form)
{
    // This falls back to the primary screen when the window has none yet; with no screen at all,
    // the window stays where it is.
    const QScreen *screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // For example, a 1920x1080 screen at the origin and a 400x150 window give the position (760,
    // 465).
    form.move(area.left() + (area.width() - form.width()) / 2, area.top() + (area.height() - form.height()) / 2);
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // Esc answers as the second button even when only one button is shown.
    if (event->key() == Qt::Key_Escape) {
        answer(2);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMsgBox::answer(int button)
{
    // The signal goes out before close, so receivers still see a live window; a window with
    // WA_DeleteOnClose is deleted only after closing.
    emit ButtonPessed(button);
    close();
}

frmMsgBox *openMessageWindow(const QString &text, const QString &title, int icon, const QVariant &button1,
                             const QVariant &button2)
{
    auto *window = new frmMsgBox; // deletes itself when closed
    // This attribute is what makes the window delete itself once it closes, so the returned
    // pointer must not be used after the answer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->MessageBox(text, title, icon, button1, button2, true);
    return window;
}

} // namespace marvane
