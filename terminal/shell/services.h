#pragma once
// The outside services the terminal reaches through seams: sounds, the few modal platform
// message boxes, web addresses, the process's end and the file dialogs. The program hands in
// the production classes; tests hand in recording fakes.

#include <QString>

#include <memory>

class QWidget;

namespace marvane {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Plays a wave file once, without waiting. Silent when the file or an audio device is missing.
    virtual void play(const QString &path) = 0;
};

class ModalMessenger
{
public:
    virtual ~ModalMessenger() = default;
    // A platform message box with one OK button; returns once the operator has closed it.
    virtual void inform(const QString &text, const QString &title) = 0;
};

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Opens a web address in the desktop's browser; false when the address is refused.
    virtual bool open(const QString &address) = 0;
};

class ProgramTerminator
{
public:
    virtual ~ProgramTerminator() = default;
    // Ends the process at once, running no clean-up.
    virtual void terminate() = 0;
};

class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen file's path; empty when the operator cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
};

struct Services
{
    std::shared_ptr<SoundPlayer> sounds;
    std::shared_ptr<ModalMessenger> messenger;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<ProgramTerminator> terminator;
    std::shared_ptr<FileChooser> files;

    // The production classes.
    static Services system();
};

} // namespace marvane
