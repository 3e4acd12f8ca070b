#pragma once
// Wave sounds over QSoundEffect. One effect per file is kept, so a sound plays from memory the
// next time; a missing file, a broken one or a machine without audio output stays silent.

#include "terminal/shell/services.h"

#include <QHash>

#include <memory>

class QSoundEffect;

namespace marvane {

class QtSoundPlayer final : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(const QString &path) override;

private:
    QHash<QString, std::shared_ptr<QSoundEffect>> m_effects;
};

} // namespace marvane
