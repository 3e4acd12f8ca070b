// Feeds arbitrary layout files to the shell's layout restore: once as the file's own text, and
// once with the bytes before and after the last line end as the two lines' decoded contents.
// Whatever the file holds, the restore keeps or replaces the layout; a crash or a sanitizer
// report is a bug.
#include "platform/files.h"
#include "terminal/app/layout_text.h"
#include "terminal/app/shell.h"

#include <QApplication>
#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Shell
{
    Shell()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        window = std::make_unique<QMainWindow>();
        shell = std::make_unique<marvane::MDockableGeneral>(*window, nullptr);
        shell->BuildShell();
        window->resize(1024, 768);
        window->show();
        defaults = shell->layoutLines();
    }
    int argc = 1;
    char name[16] = "fuzz_layout";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<marvane::MDockableGeneral> shell;
    QStringList defaults;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Shell fixture;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fixture.shell->restoreLayoutLines(platform::splitTextLines(bytes));

    const qsizetype cut = bytes.lastIndexOf('\n');
    const QByteArray docking = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray interface = cut < 0 ? QByteArray() : bytes.mid(cut + 1);
    fixture.shell->restoreLayoutLines({marvane::base64Line(docking), marvane::base64Line(interface)});
    // Restoring a layout lays out every pane again, the costliest step of a run: the defaults
    // come back only when the input changed the layout.
    if (fixture.shell->layoutLines() != fixture.defaults)
        fixture.shell->restoreLayoutLines(fixture.defaults);
    return 0;
}
