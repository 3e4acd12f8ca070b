#pragma once
// Typed keys as character codes, for handlers that check or change what is typed into a
// field: a printable character is its code, Enter 13, Backspace 8, Esc 27. The handler returns
// the code to keep (the same one, or another character to type instead) or 0 to drop the key.
// Navigation and editing keys (arrows, Home, End, Page Up/Down, Delete, Tab) pass untouched.

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;

namespace marvane {

class KeyFilter : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<int(int keyCode)>;

    // Filters the key presses of `target`; owned by it.
    static KeyFilter *install(QObject *target, Handler handler);

    KeyFilter(QObject *parent, Handler handler);

    // The character code of a key press, 0 for a key that types nothing (navigation, modifiers).
    static int keyCode(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
    bool m_replaying = false; // a replacement character is being typed
};

// The key filter of the price and amount boxes: digits, Backspace and one "."; a second "."
// also clears the caller's key.
qint16 filterNumberKey(qint16 &keyAscii, const QString &text);

} // namespace marvane
