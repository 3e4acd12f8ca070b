#pragma once
// Recording stand-ins for the terminal's outside services.

#include "platform/fault.h"
#include "terminal/shell/services.h"

#include <QStringList>

#include <memory>

namespace testsupport {

class FakeSoundPlayer final : public marvane::SoundPlayer
{
public:
    void play(const QString &path) override
    {
        if (!failOn.isEmpty() && path.contains(failOn))
            throw platform::Fault(platform::FaultKind::File, QStringLiteral("No sound device for ") + failOn);
        played << path;
    }
    QStringList played;
    // A sound whose path holds this text faults instead (a fault inside a handler that plays it).
    QString failOn;
};

class FakeModalMessenger final : public marvane::ModalMessenger
{
public:
    struct Message
    {
        QString text;
        QString title;
    };
    void inform(const QString &text, const QString &title) override { messages.push_back({text, title}); }
    std::vector<Message> messages;
};

class FakeUrlOpener final : public marvane::UrlOpener
{
public:
    bool open(const QString &address) override
    {
        opened << address;
        return true;
    }
    QStringList opened;
};

class FakeProgramTerminator final : public marvane::ProgramTerminator
{
public:
    void terminate() override { ++calls; }
    int calls = 0;
};

class FakeFileChooser final : public marvane::FileChooser
{
public:
    QString openFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        return record(QStringLiteral("open"), caption, folder, filter);
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter) override
    {
        return record(QStringLiteral("save"), caption, folder, filter);
    }
    QString answer; // what the next dialog "chooses"; empty means cancelled
    QStringList captions;
    // Per dialog: "open" or "save", its starting folder and its filter.
    QStringList kinds;
    QStringList folders;
    QStringList filters;

private:
    QString record(const QString &kind, const QString &caption, const QString &folder, const QString &filter)
    {
        kinds << kind;
        captions << caption;
        folders << folder;
        filters << filter;
        return answer;
    }
};

// One set of fakes; services() hands them to a terminal while the test keeps reading them.
struct FakeServices
{
    std::shared_ptr<FakeSoundPlayer> sounds = std::make_shared<FakeSoundPlayer>();
    std::shared_ptr<FakeModalMessenger> messenger = std::make_shared<FakeModalMessenger>();
    std::shared_ptr<FakeUrlOpener> urls = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeProgramTerminator> terminator = std::make_shared<FakeProgramTerminator>();
    std::shared_ptr<FakeFileChooser> files = std::make_shared<FakeFileChooser>();

    marvane::Services services() const { return {sounds, messenger, urls, terminator, files}; }
};

} // namespace testsupport
