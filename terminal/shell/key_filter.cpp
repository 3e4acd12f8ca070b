/*
 * Turns the key presses of a watched object into character codes and asks the handler about each
 * one. The filter then lets the key through, types the handler's replacement by sending a new key
 * event to the same object, or swallows the key. filterNumberKey is a check of that kind for
 * number boxes.
 */
#include "terminal/shell/key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace marvane {

KeyFilter *KeyFilter::install(QObject *target, Handler handler)
{
    // The filter is parented to target, so it is deleted along with it.
    auto *filter = new KeyFilter(target, std::move(handler)); // owned by target
    target->installEventFilter(filter);
    return filter;
}

KeyFilter::KeyFilter(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

int KeyFilter::keyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    // A key held with Control, Alt or Meta, or one without exactly one character of text, gives 0,
    // so shortcuts pass untouched; Shift alone is allowed.
    if (text.size() != 1 || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const char16_t c = text.at(0).unicode();
    // Control characters below 32 and DEL give 0; for example, 'a' gives 97.
    return c >= 32 && c != 127 ? int(c) : 0;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // m_replaying stops the replacement event sent below from being filtered a second time.
    if (event->type() != QEvent::KeyPress || !m_handler || m_replaying)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = keyCode(*key);
    if (code == 0)
        return false; // navigation and the like
    const int answer = m_handler(code);
    if (answer == code)
        return false;
    // A code in this range fits one UTF-16 unit; for example, answering 65 to a typed 'a' types
    // "A" in its place.
    if (answer > 0 && answer < 0x10000) {
        // Another character: typed in place of the pressed key.
        const QString replacement{QChar(char16_t(answer))};
        // Only Shift is carried to the replacement, so it cannot be read as a shortcut.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, key->modifiers() & Qt::ShiftModifier, replacement);
        m_replaying = true;
        QCoreApplication::sendEvent(watched, &typed);
        m_replaying = false;
        return true;
    }
    return true; // 0 (or nonsense): the key is dropped
}

qint16 filterNumberKey(qint16 &keyAscii, const QString &text)
{
    constexpr qint16 Backspace = 8;
    constexpr qint16 Point = 46;
    // A second point both clears the caller's key and returns 0: with text "1.5", a '.' gives 0,
    // while the first '.' in "15" passes as 46.
    if (keyAscii == Point && text.contains(QLatin1Char('.')))
        keyAscii = 0;
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // For example, '7' returns 55, while 'a' returns 0 and leaves keyAscii as it was.
    return digit || keyAscii == Point || keyAscii == Backspace ? keyAscii : 0;
}

} // namespace marvane
