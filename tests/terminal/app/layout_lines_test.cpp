// The two layout lines: the command interface state, saving and restoring, the reset to the
// default layout, and the default layout file that the build puts beside the program.

#include "shell_fixture.h"

#include "platform/files.h"
#include "terminal/app/dockable.h"
#include "terminal/app/layout_text.h"
#include "terminal/app/ribbon_widget.h"
#include "terminal/app/shell_toolbars.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/layout_lines.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QToolBar>

using namespace marvane;
using shelltest::ShellTest;

namespace {

// One pane's observable placement: its id, dock area, the names in its tab group, and whether it
// is closed. The defaulted equality lets whole arrangements be compared with one EXPECT_EQ.
struct PaneState
{
    int id;
    Qt::DockWidgetArea area;
    // The pane's own object name plus the names of every pane tabbed with it.
    QStringList group;
    bool closed;
    bool operator==(const PaneState &) const = default;
};
// Google Test finds this overload and uses it to print a PaneState in failure messages instead of
// raw bytes.
void PrintTo(const PaneState &pane, std::ostream *out)
{
    *out << pane.id << " area " << pane.area << " [" << pane.group.join(',').toStdString() << "]"
         << (pane.closed ? " closed" : "");
}

// Lists the panes in the dockable's own order, so two shells built the same way give vectors that
// compare element by element.
std::vector<PaneState> arrangement(const MDockableGeneral &shell)
{
    std::vector<PaneState> panes;
    for (DockingPane *pane : shell.dockable()->panes()) {
        QStringList group{pane->objectName()};
        for (const QDockWidget *other : shell.window().tabifiedDockWidgets(pane))
            group.append(other->objectName());
        // Sorting makes the group independent of tab order, so only membership counts.
        group.sort();
        panes.push_back({pane->id(), shell.window().dockWidgetArea(pane), group, pane->isClosed()});
    }
    return panes;
}

// Moves panes away from the default arrangement.
void rearrange(MDockableGeneral &shell)
{
    // Each step leaves one kind of change a restore or reset has to undo: two panes moved to new
    // areas, one closed, one renamed.
    QMainWindow &window = shell.window();
    window.addDockWidget(Qt::LeftDockWidgetArea, shell.GetPane(shellid::MarketWatchPane));
    window.addDockWidget(Qt::RightDockWidgetArea, shell.GetPane(shellid::JournalPane));
    shell.GetPane(shellid::AccountsPane)->Close();
    // The title is not part of PaneState, so the reset tests check it on its own.
    shell.GetPane(shellid::TradePane)->setWindowTitle(QStringLiteral("renamed"));
}

QString shippedLayout()
{
    // Resolves beside the test executable rather than in the fixture's data folder, so it reads
    // the file the build put there.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/manage/InterfaceDefault.kst");
}

} // namespace

TEST(InterfaceState, EncodesAndRefusesWhatItDidNotWrite)
{
    // The round trip covers ribbon with tab 0, ribbon with a later tab, and the simple interface.
    for (const InterfaceState state : {InterfaceState{false, 0}, InterfaceState{false, 2}, InterfaceState{true, 0}}) {
        const std::optional<InterfaceState> back = decodeInterfaceState(encodeInterfaceState(state));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, state);
    }
    // Each damaged copy changes one byte of a valid raw encoding, or its length by one byte. The
    // decoder has to refuse all of them, as well as blank text and text that is not Base64.
    const QByteArray good = QByteArray::fromBase64(encodeInterfaceState({true, 1}).toLatin1());
    QByteArray otherMagic = good;
    otherMagic[0] = 'X';
    QByteArray nextVersion = good;
    nextVersion[5] = 2;
    QByteArray thirdMode = good;
    thirdMode[6] = 2;
    QByteArray negativeTab = good;
    negativeTab[7] = char(0xff);
    // The two entries of changed length show that the decoder wants the exact size: a byte missing
    // or a byte left over are both refused.
    const QString bad[] = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("not Base64 at all!"),
        QString::fromLatin1(otherMagic.toBase64()),
        QString::fromLatin1(nextVersion.toBase64()),
        QString::fromLatin1(thirdMode.toBase64()),
        QString::fromLatin1(negativeTab.toBase64()),
        QString::fromLatin1(good.left(good.size() - 1).toBase64()),
        QString::fromLatin1((good + 'x').toBase64()),
    };
    for (const QString &line : bad) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(decodeInterfaceState(line).has_value());
    }
}

TEST(DockingLine, CarriesTheSavedRoomAndStillReadsTheFirstVersion)
{
    const QByteArray state("some window state");
    // The saved room holds a window size and a size for each of two pane ids. Both must come back
    // equal after an encode and decode.
    const SavedRoom saved{QSize(1600, 861), {{100000, QSize(820, 290)}, {100004, QSize(1600, 190)}}};
    const std::optional<DockingLayout> back = decodeDockingState(encodeDockingState(state, saved));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->state, state);
    EXPECT_EQ(back->saved, saved);

    // A line of the first version, as the terminal wrote before: the state alone.
    const std::optional<DockingLayout> old = decodeDockingState(testsupport::firstVersionDockingLine(state));
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->state, state);
    EXPECT_FALSE(old->saved.has_value());

    // A room that is no screen's is refused with its line.
    for (const QSize room : {QSize(0, 861), QSize(1600, -1), QSize(1600, 1000000)}) {
        SCOPED_TRACE(testing::Message() << room.width() << "x" << room.height());
        EXPECT_FALSE(decodeDockingState(encodeDockingState(state, {room, saved.panes})).has_value());
    }
}

TEST_F(ShellTest, DamagedDockingLineIsRefused)
{
    show();
    rearrange(shell);
    const std::vector<PaneState> before = arrangement(shell);
    // The first entry is the docking line and the second the interface line. Only the first is
    // damaged below, and the good interface line goes with each damaged one.
    const QStringList good = shell.layoutLines();
    // A docking state cut short: the window's own restore crashed on it.
    const QByteArray cutShort = QByteArray::fromHex("000000ff00000001fd0000000300e40000000000c80000014efc0100000001"
                                                    "fc00000000000000c80000007b00fffffffa0000000001000000");
    const QByteArray envelope = QByteArray::fromBase64(good.at(0).toLatin1());
    QByteArray flipped = envelope;
    // XOR with 0x20 flips one bit of the middle byte. The length stays valid, so only a check of
    // the content can catch it.
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x20);
    for (const QByteArray &damaged : {cutShort, envelope.left(envelope.size() - 7), flipped}) {
        // Each damaged line is wrapped as Base64 again, so it gets past the text decoding and has
        // to be refused further in. The panes must then stay exactly as they were before the
        // restore.
        shell.restoreLayoutLines({base64Line(damaged), good.at(1)});
        EXPECT_EQ(arrangement(shell), before);
    }
}

TEST_F(ShellTest, SavedLayoutRestoresIntoAFreshShell)
{
    show();
    rearrange(shell);
    shell.SwitchToSimpleInterface();
    const QStringList lines = shell.layoutLines();
    ASSERT_EQ(lines.size(), 2);

    // A second window and shell built from scratch, shown and sized like a real start, so the
    // restore does not depend on state shared with the fixture's shell.
    QMainWindow freshWindow;
    MDockableGeneral fresh(freshWindow, nullptr);
    fresh.BuildShell();
    freshWindow.resize(1280, 800);
    freshWindow.show();
    fresh.restoreLayoutLines(lines);
    EXPECT_EQ(arrangement(fresh), arrangement(shell));
    EXPECT_EQ(freshWindow.dockWidgetArea(fresh.GetPane(shellid::MarketWatchPane)), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(fresh.GetPane(shellid::AccountsPane)->isClosed());
    EXPECT_TRUE(fresh.isSimpleInterface());
    // Simple mode brings the standard toolbar with it, so it must not be hidden after the restore.
    EXPECT_FALSE(fresh.toolBar()->StandardToolbar->isHidden());

    // The ribbon comes back on its tab.
    shell.CreateRibbonBar();
    shell.dockable()->RibbonBar->setCurrentTab(1);
    fresh.restoreLayoutLines(shell.layoutLines());
    ASSERT_FALSE(fresh.isSimpleInterface());
    EXPECT_EQ(fresh.dockable()->RibbonBar->currentTab(), 1);
    EXPECT_TRUE(fresh.toolBar()->StandardToolbar->isHidden());
}

TEST_F(ShellTest, ResetRestoresTheDefaultLayoutOnCtrlR)
{
    // The default file is copied into the fixture's data folder under manage/, the same place the
    // damaged-file test writes its variants for the reset to read.
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("manage"))));
    ASSERT_TRUE(QFile::copy(shippedLayout(), folder.filePath(QStringLiteral("manage/InterfaceDefault.kst"))));
    show();
    // The defaults are taken right after show, before anything has been moved.
    const std::vector<PaneState> defaults = arrangement(shell);
    // The command dispatch runs the reset for 100027.
    QObject::connect(&shell, &MDockableGeneral::execute, &shell, [this](int id) {
        // Every other command id is ignored, so the key press can only lead to the reset.
        if (id == shellid::ResetInterface)
            shell.dockable()->ResetInterface();
    });
    for (int command : {100062, 100043, 100061, 100042, 100011})
        shell.GetAction(command)->setChecked(true);

    rearrange(shell);
    shell.SwitchToSimpleInterface();
    ASSERT_NE(arrangement(shell), defaults);
    // The reset runs only if Ctrl+R reaches the shell's execute signal through the window's
    // shortcut handling.
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);

    EXPECT_EQ(arrangement(shell), defaults);
    EXPECT_EQ(shell.GetPane(shellid::TradePane)->windowTitle(), "Trade");
    EXPECT_FALSE(shell.isSimpleInterface());
    // The host's default-shown handler must run exactly once per reset.
    EXPECT_EQ(host.defaultShownCalls, 1);
    EXPECT_TRUE(shell.GetAction(shellid::TradePanel)->isChecked()); // UpdateShowAllCheck ran
}

TEST_F(ShellTest, ResetWithAMissingOrDamagedFileKeepsWhatItCannotRead)
{
    show();
    const QStringList saved = shell.layoutLines(); // the default arrangement, ribbon
    const QString notBase64 = QStringLiteral("@@@ not a layout @@@");
    const QString notAState = QString::fromLatin1(QByteArray("no state in here").toBase64());
    const struct
    {
        const char *name;
        std::optional<QStringList> file; // nullopt: no file
        bool panesRestored;
        bool simpleAfter;
    } rows[] = {
        {"missing file", std::nullopt, false, true},
        {"empty file", QStringList{}, false, true},
        {"one line", QStringList{saved.at(0)}, true, true},
        {"line 1 not Base64", QStringList{notBase64, saved.at(1)}, false, false},
        {"line 1 no state", QStringList{notAState, saved.at(1)}, false, false},
        {"line 2 not Base64", QStringList{saved.at(0), notBase64}, true, true},
        {"line 2 no state", QStringList{saved.at(0), notAState}, true, true},
    };
    const std::vector<PaneState> defaults = arrangement(shell);
    const QString path = folder.filePath(QStringLiteral("manage/InterfaceDefault.kst"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The file is removed before each row, so the "missing file" row really has none and no
        // row sees an earlier row's content.
        QFile::remove(path);
        if (row.file) {
            QDir().mkpath(folder.filePath(QStringLiteral("manage")));
            platform::writeTextLines(path, *row.file);
        }
        rearrange(shell);
        // The previous row may have left either mode, and the reset is always checked starting
        // from simple mode.
        if (!shell.isSimpleInterface())
            shell.SwitchToSimpleInterface();
        const std::vector<PaneState> moved = arrangement(shell);
        const int calls = host.defaultShownCalls;

        shell.dockable()->ResetInterface();

        EXPECT_EQ(arrangement(shell), row.panesRestored ? defaults : moved);
        EXPECT_EQ(shell.isSimpleInterface(), row.simpleAfter);
        EXPECT_EQ(shell.GetPane(shellid::TradePane)->windowTitle(), "Trade");
        // The handler runs once per reset even when the file is missing or damaged.
        EXPECT_EQ(host.defaultShownCalls, calls + 1);
        // Toolbars go with the interface mode, whatever line 1 held.
        EXPECT_EQ(shell.toolBar()->StandardToolbar->isHidden(), !shell.isSimpleInterface());
        // The saved default lines are restored, then Accounts is selected so that it is open again
        // before the next row's rearrange.
        shell.restoreLayoutLines(saved); // back to the defaults for the next row
        shell.GetPane(shellid::AccountsPane)->Select();
    }
}

TEST(ShippedLayout, TwoBase64LinesThatRestore)
{
    QFile file(shippedLayout());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shippedLayout().toStdString();
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting "a\r\nb\r\n" on '\n' gives three parts. An empty third part proves the file ends
    // right after the second line end.
    ASSERT_EQ(lines.size(), 3); // two lines and nothing after the last line end
    EXPECT_TRUE(lines.at(2).isEmpty());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lines.at(i).endsWith('\r'));
        const QByteArray text = lines.at(i).chopped(1);
        EXPECT_FALSE(text.contains('\r'));
        // With AbortOnBase64DecodingErrors the result is false on any illegal character, where the
        // default mode would skip it.
        EXPECT_TRUE(QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors));
    }
    const std::optional<InterfaceState> state = decodeInterfaceState(QString::fromLatin1(lines.at(1).chopped(1)));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, (InterfaceState{false, 0}));

    QMainWindow window;
    MDockableGeneral shell(window, nullptr);
    shell.BuildShell();
    const std::optional<DockingLayout> docking = decodeDockingState(QString::fromLatin1(lines.at(0).chopped(1)));
    ASSERT_TRUE(docking.has_value());
    // QMainWindow::restoreState returns false when the version argument differs from the saved one
    // or the bytes do not parse. A true result shows the shipped bytes fit a freshly built shell,
    // not just the decoder.
    EXPECT_TRUE(window.restoreState(docking->state, 1));
}
